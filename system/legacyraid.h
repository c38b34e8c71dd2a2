#ifndef VEK_SYSTEM_LEGACYRAID_H
#define VEK_SYSTEM_LEGACYRAID_H

// The legacy RAID (SIS) driver's own requests: firmware information blocks
// and the adapter information that adapter discovery reads into a handle.

#include <cstdint>
#include <string>

namespace Core {
namespace SysMod {

class OpenDeviceNode;

// A firmware information block: 2048 bytes, of which the first 512 are used.
struct _FIB2 {
    std::uint8_t bytes[2048];
};

// The driver's send-FIB request on the node; the reply overwrites the block.
bool SendFIB2(OpenDeviceNode& node, _FIB2* fib, unsigned int& error);

// Finds the adapter's virtual device address (fields 21 and 24, "SCSI:b:t:l")
// and its driver version (field 13). True when the address was found.
bool GetSISAdapterInfo(std::string (&handle)[28]);

} // namespace SysMod
} // namespace Core

#endif
