#ifndef VEK_COMMAND_CDBFIELDS_H
#define VEK_COMMAND_CDBFIELDS_H

// Big-endian fields of command blocks and returned pages, and in-place
// reversal of returned fields into host order.

#include <cstdint>
#include <cstring>

#include "command/ByteOrder.h"

// Declares a zeroed command block `cdb` of n bytes.
#define VEK_CDB(n)       \
    std::uint8_t cdb[n]; \
    std::memset(cdb, 0, sizeof cdb)

namespace CdbFields {

inline std::uint8_t* bytesOf(void* page) { return static_cast<std::uint8_t*>(page); }

inline void put16(std::uint8_t* at, std::uint32_t v) {
    at[0] = static_cast<std::uint8_t>(v >> 8);
    at[1] = static_cast<std::uint8_t>(v);
}
inline void put24(std::uint8_t* at, std::uint32_t v) {
    at[0] = static_cast<std::uint8_t>(v >> 16);
    at[1] = static_cast<std::uint8_t>(v >> 8);
    at[2] = static_cast<std::uint8_t>(v);
}
inline void put32(std::uint8_t* at, std::uint32_t v) {
    at[0] = static_cast<std::uint8_t>(v >> 24);
    at[1] = static_cast<std::uint8_t>(v >> 16);
    at[2] = static_cast<std::uint8_t>(v >> 8);
    at[3] = static_cast<std::uint8_t>(v);
}
inline void put64(std::uint8_t* at, std::uint64_t v) {
    put32(at, static_cast<std::uint32_t>(v >> 32));
    put32(at + 4, static_cast<std::uint32_t>(v));
}
inline std::uint16_t get16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>((at[0] << 8) | at[1]);
}
inline std::uint32_t get24(const std::uint8_t* at) {
    return (static_cast<std::uint32_t>(at[0]) << 16) | (static_cast<std::uint32_t>(at[1]) << 8) | at[2];
}
inline std::uint32_t get32(const std::uint8_t* at) {
    return (static_cast<std::uint32_t>(at[0]) << 24) | (static_cast<std::uint32_t>(at[1]) << 16) |
           (static_cast<std::uint32_t>(at[2]) << 8) | at[3];
}
inline std::uint64_t get64(const std::uint8_t* at) {
    return (static_cast<std::uint64_t>(get32(at)) << 32) | get32(at + 4);
}

// Reverses a big-endian field of n bytes in place when the host is
// little-endian, so that the field reads in host order.
inline void toHostOrder(std::uint8_t* at, unsigned int n) {
    if (!CommandByteOrder::hostIsLittleEndian())
        return;
    for (unsigned int i = 0; i < n / 2; ++i) {
        std::uint8_t t = at[i];
        at[i] = at[n - 1 - i];
        at[n - 1 - i] = t;
    }
}

} // namespace CdbFields

#endif
