#ifndef VEK_STORAGE_DISCOVERY_DIRECTDRIVEREADERS_H
#define VEK_STORAGE_DISCOVERY_DIRECTDRIVEREADERS_H

// What the identity readers of directly attached drives share.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Device.h"

namespace Operations {
namespace DirectDrive {

// The text only when it is not empty.
void publishField(Core::Device& device, const char* name, const std::string& text);
// Two upper-case hexadecimal digits a byte.
std::string hexBytes(const unsigned char* bytes, std::size_t size);
// A fixed field up to its first NUL, white space and NULs trimmed.
std::string trimmedField(const unsigned char* bytes, std::size_t size);
// Total blocks, block size and the size in KiB.
void publishCapacity(Core::Device& drive, std::uint64_t blocks, std::uint32_t blockSize);
// From the total blocks and block size published before.
void publishMarketingBlocks(Core::Device& drive);

} // namespace DirectDrive
} // namespace Operations

#endif
