#ifndef VEK_SYSTEM_SYSTEMMEMORY_H
#define VEK_SYSTEM_SYSTEMMEMORY_H

// Reads of physical memory (/dev/mem) and of the host's SMBIOS table device.

#include <cstddef>

namespace Core {
namespace SysMod {
namespace System {

class Memory {
public:
    // Copies length bytes of physical memory at address into buffer; address 0
    // reads the SMBIOS table device from its start instead. The flag is not
    // used. bufferSize is what buffer holds (unbounded when not given); a
    // length beyond it fails before anything is read. True when the memory
    // was mapped, or the table device opened and its start was found (a table
    // shorter than length leaves the rest of buffer as it was).
    static bool Read(const unsigned long long& address, unsigned char* buffer, const unsigned long long& length,
                     bool = false, unsigned long long bufferSize = ~0ULL);
};

} // namespace System
} // namespace SysMod
} // namespace Core

#endif
