#include "sim/Roads.h"

namespace Sim {

// Transports, one line each (defined in their own sim files).
void InstallScsiGeneric(Host& host);   // SG_IO with sg_io_hdr and sg_io_v4
void InstallCissPassthru(Host& host);  // CISS regular and big pass-through, register new disk, reset
void InstallCsmi(Host& host);          // CSMI information, SSP and SMP pass-through, pause and resume

// Roads, one line each.
void BuildNativePassthru(Host& host);  // pass-through and register-new-disk callbacks of the native drivers

const std::vector<Builder>& Transports() {
    static const std::vector<Builder> list = {
        InstallScsiGeneric,
        InstallCissPassthru,
        InstallCsmi,
    };
    return list;
}

const std::vector<Builder>& Roads() {
    static const std::vector<Builder> list = {
        BuildNativePassthru,
    };
    return list;
}

} // namespace Sim
