#ifndef VEK_FOUNDATION_BYTEORDER_H
#define VEK_FOUNDATION_BYTEORDER_H

// Byte-order helpers for command frames and CDB fields, which carry their
// numbers big-endian.

#include <cstddef>
#include <cstring>
#include <type_traits>

// Writes the value most significant byte first at destination. Nothing is
// written when the value does not fit the destination size.
template <class T>
void ConvertValueToBigEndianByteArray(unsigned char* destination, int destinationSize, T value) {
    static_assert(std::is_integral<T>::value, "integral value");
    using U = typename std::make_unsigned<T>::type;
    unsigned char bytes[sizeof(T)];
    U v = static_cast<U>(value);
    for (std::size_t i = sizeof(T); i > 0; --i) {
        bytes[i - 1] = static_cast<unsigned char>(v & 0xFFu);
        v = static_cast<U>(sizeof(T) > 1 ? (v >> 8) : 0);
    }
    if (destination == nullptr || destinationSize < 0 ||
        static_cast<std::size_t>(destinationSize) < sizeof(T))
        return;
    std::memcpy(destination, bytes, sizeof(T));
}

// Reads sizeof(T) bytes, most significant first.
template <class T>
T ConvertBigEndianByteArrayToValue(const unsigned char* source) {
    static_assert(std::is_integral<T>::value, "integral value");
    using U = typename std::make_unsigned<T>::type;
    U v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v = static_cast<U>((sizeof(T) > 1 ? (v << 8) : 0) | source[i]);
    return static_cast<T>(v);
}

#endif
