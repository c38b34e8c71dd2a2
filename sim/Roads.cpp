#include "sim/Roads.h"

namespace Sim {

// Transports, one line each (defined in their own sim files).
void InstallScsiGeneric(Host& host);   // SG_IO with sg_io_hdr and sg_io_v4
void InstallCissPassthru(Host& host);  // CISS regular and big pass-through, register new disk, reset

// Roads, one line each.

const std::vector<Builder>& Transports() {
    static const std::vector<Builder> list = {
        InstallScsiGeneric,
        InstallCissPassthru,
    };
    return list;
}

const std::vector<Builder>& Roads() {
    static const std::vector<Builder> list = {
    };
    return list;
}

} // namespace Sim
