#ifndef VEK_COMMAND_PAYLOAD_TYPEPROXY_H
#define VEK_COMMAND_PAYLOAD_TYPEPROXY_H

// Formatters of payload members: each turns a member's bytes into text and
// back, and is found by its type name in the TypeProxyFactory.

#include "command/payload/Bytes.h"

#include "foundation/Conversion.h"

#include <cstddef>
#include <string>
#include <type_traits>

class TypeProxy {
public:
    explicit TypeProxy(const std::string& typeName) : m_typeName(typeName) {}
    virtual ~TypeProxy() {}

    // data: the member's first byte; size: the member's size in bytes.
    virtual void Read(const void* data, const unsigned int& size, std::string& out) const = 0;
    virtual void Write(const void* data, const unsigned int& size, const std::string& text) const = 0;

    const std::string& typeName() const { return m_typeName; }

private:
    std::string m_typeName;
};

namespace TypeProxyDetail {

// Parses one element token of the form that Read writes: an optional
// "0x"/"0X", then hexadecimal digits.  False for an empty token, a
// character that is no digit or a value wider than width bytes.
bool parseHexToken(const std::string& token, unsigned int width, unsigned long long& value);

} // namespace TypeProxyDetail

// A member as consecutive little-endian numbers of type T, each shown as
// "0x" and two upper-case digits per byte, separated by one space.
template <class T, bool LittleEndian>
class NumberArrayTypeProxy : public TypeProxy {
    static_assert(LittleEndian, "payload numbers are little-endian");
    static_assert(std::is_integral<T>::value, "integral elements");

public:
    explicit NumberArrayTypeProxy(const std::string& typeName) : TypeProxy(typeName) {}

    void Read(const void* data, const unsigned int& size, std::string& out) const override { text(data, size, out); }

    // What Read writes, sized once and filled in place.
    static void text(const void* data, unsigned int size, std::string& out) {
        out.clear();
        const std::size_t count = size / sizeof(T);
        if (data == nullptr || count == 0)
            return;
        static const char digits[] = "0123456789ABCDEF";
        out.resize(count * (3 + 2 * sizeof(T)) - 1);
        char* at = &out[0];
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < count; ++i, bytes += sizeof(T)) {
            if (i > 0)
                *at++ = ' ';
            *at++ = '0';
            *at++ = 'x';
            // Little-endian: the most significant byte is the last one.
            for (std::size_t b = sizeof(T); b-- > 0;) {
                *at++ = digits[bytes[b] >> 4];
                *at++ = digits[bytes[b] & 0xF];
            }
        }
    }

    // Reads back the form of Read: one token for each element.  A text that
    // does not hold exactly that many well-formed tokens changes nothing.
    void Write(const void* data, const unsigned int& size, const std::string& text) const override {
        const unsigned int count = size / sizeof(T);
        if (data == nullptr || count == 0)
            return;
        unsigned char* bytes = static_cast<unsigned char*>(const_cast<void*>(data));
        // Parse every token first, then store: all or nothing.
        std::string::size_type position = 0;
        std::string parsed;
        parsed.reserve(static_cast<std::size_t>(count) * sizeof(T));
        for (unsigned int i = 0; i < count; ++i) {
            while (position < text.size() && text[position] == ' ')
                ++position;
            std::string::size_type stop = text.find(' ', position);
            if (stop == std::string::npos)
                stop = text.size();
            unsigned long long value = 0;
            if (!TypeProxyDetail::parseHexToken(text.substr(position, stop - position), sizeof(T), value))
                return;
            unsigned char element[sizeof(T)];
            Payload::storeLE(element, sizeof(T), value);
            parsed.append(reinterpret_cast<const char*>(element), sizeof(T));
            position = stop;
        }
        while (position < text.size() && text[position] == ' ')
            ++position;
        if (position != text.size())
            return;
        parsed.copy(reinterpret_cast<char*>(bytes), parsed.size());
    }
};

// A single number: an array of one element.
template <class T, bool LittleEndian>
class NumberTypeProxy : public NumberArrayTypeProxy<T, LittleEndian> {
public:
    explicit NumberTypeProxy(const std::string& typeName) : NumberArrayTypeProxy<T, LittleEndian>(typeName) {}
};

// The fallback: any member as its bytes.
class HexTypeProxy : public NumberArrayTypeProxy<unsigned char, true> {
public:
    HexTypeProxy() : NumberArrayTypeProxy<unsigned char, true>("[unknown]") {}
};

#endif
