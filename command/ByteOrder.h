#ifndef VEK_COMMAND_BYTEORDER_H
#define VEK_COMMAND_BYTEORDER_H

// Byte order of command fields: CDB fields are big-endian, controller
// payloads little-endian.

#include <cstring>
#include <type_traits>

namespace CommandByteOrder {
inline bool hostIsLittleEndian() {
    const unsigned int one = 1;
    unsigned char first;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

template <class T>
T reversed(T value) {
    static_assert(std::is_integral<T>::value, "integers only");
    T out = 0;
    for (unsigned int i = 0; i < sizeof(T); ++i) {
        out = static_cast<T>((out << 8) | (value & 0xFF));
        value = static_cast<T>(value >> 8);
    }
    return out;
}
} // namespace CommandByteOrder

// The value with its bytes reversed: host order to big-endian and back.
template <class T>
T ConvertValueToBigEndian(T value) {
    return CommandByteOrder::reversed(value);
}

// Writes the value most significant byte first; nothing when it does not fit.
template <class T>
void ConvertValueToBigEndianByteArray(unsigned char* destination, int size, T value) {
    static_assert(std::is_unsigned<T>::value, "unsigned values only");
    if (destination == nullptr || size < static_cast<int>(sizeof(T)))
        return;
    for (unsigned int i = 0; i < sizeof(T); ++i)
        destination[i] = static_cast<unsigned char>(value >> (8 * (sizeof(T) - 1 - i)));
}

// Reads sizeof(T) bytes most significant first; value unchanged when they are not there.
template <class T>
void ConvertBigEndianByteArrayToValue(unsigned char* source, int size, T& value) {
    static_assert(std::is_unsigned<T>::value, "unsigned values only");
    if (source == nullptr || size < static_cast<int>(sizeof(T)))
        return;
    T v = 0;
    for (unsigned int i = 0; i < sizeof(T); ++i)
        v = static_cast<T>((v << 8) | source[i]);
    value = v;
}

// The value in controller (little-endian) byte order.
template <class T>
T ConvertValueToLittleEndian(T value) {
    return CommandByteOrder::hostIsLittleEndian() ? value : CommandByteOrder::reversed(value);
}

#endif
