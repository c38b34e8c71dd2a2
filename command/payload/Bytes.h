#ifndef VEK_COMMAND_PAYLOAD_BYTES_H
#define VEK_COMMAND_PAYLOAD_BYTES_H

// Little-endian numbers at any byte offset of a packed payload.

#include <cstddef>
#include <cstdint>

namespace Payload {

// The unsigned number of width bytes (1 to 8) at data, lowest byte first.
inline std::uint64_t loadLE(const unsigned char* data, unsigned int width) {
    std::uint64_t value = 0;
    for (unsigned int i = width; i > 0; --i)
        value = (value << 8) | data[i - 1];
    return value;
}

// Stores the low width bytes (1 to 8) of value at data, lowest byte first.
inline void storeLE(unsigned char* data, unsigned int width, std::uint64_t value) {
    for (unsigned int i = 0; i < width; ++i) {
        data[i] = static_cast<unsigned char>(value & 0xFFu);
        value >>= 8;
    }
}

// True when value fits an unsigned number of width bytes.
inline bool fitsWidth(std::uint64_t value, unsigned int width) {
    return width >= 8 || (value >> (8 * width)) == 0;
}

// True when [offset, offset + size) lies inside a buffer of length bytes.
inline bool insideBuffer(std::size_t offset, std::size_t size, std::size_t length) {
    return offset <= length && size <= length - offset;
}

} // namespace Payload

#endif
