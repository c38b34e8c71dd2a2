#ifndef VEK_COMMAND_PAYLOAD_TYPED_H
#define VEK_COMMAND_PAYLOAD_TYPED_H

// Member access to a raw payload through a compile-time layout: the member
// is named by its Field, so a member of another structure does not compile.
// The same checks as Payload::View apply at run time (element index, value
// width, buffer length, read-only buffers).
//
//   std::vector<unsigned char> payload(Layout::_LOGICAL_DRIVE_CONFIG::structureSize);
//   Payload::Typed<Layout::_LOGICAL_DRIVE_CONFIG> ld(payload.data(), payload.size());
//   ld.set(Layout::_LOGICAL_DRIVE_CONFIG::wBlockSize, 512);

#include "command/payload/Bytes.h"
#include "command/payload/Layout.h"

#include <cstring>
#include <string>
#include <type_traits>

namespace Payload {

namespace Detail {
template <class T>
struct IsNumber
    : std::integral_constant<bool, std::is_same<T, Kind::BYTE>::value || std::is_same<T, Kind::WORD>::value ||
                                       std::is_same<T, Kind::DWORD>::value || std::is_same<T, Kind::QWORD>::value> {};
} // namespace Detail

template <class L>
class Typed {
public:
    Typed(void* buffer, std::size_t length)
        : m_buffer(static_cast<unsigned char*>(buffer)), m_length(buffer != nullptr ? length : 0), m_writable(true) {}
    Typed(const void* buffer, std::size_t length)
        : m_buffer(static_cast<unsigned char*>(const_cast<void*>(buffer))),
          m_length(buffer != nullptr ? length : 0),
          m_writable(false) {}

    bool valid() const { return m_buffer != nullptr; }
    unsigned char* data() const { return m_buffer; }
    std::size_t length() const { return m_length; }

    template <class T>
    bool set(const Field<L, T>& field, std::uint64_t value) {
        return setAt(field, 0, value);
    }
    template <class T>
    bool setAt(const Field<L, T>& field, unsigned int index, std::uint64_t value) {
        static_assert(Detail::IsNumber<T>::value, "number members only");
        unsigned char* at = element(field, index);
        if (!m_writable || at == nullptr || !fitsWidth(value, Field<L, T>::width))
            return false;
        storeLE(at, Field<L, T>::width, value);
        return true;
    }

    template <class T>
    bool get(const Field<L, T>& field, std::uint64_t& value) const {
        return getAt(field, 0, value);
    }
    template <class T>
    bool getAt(const Field<L, T>& field, unsigned int index, std::uint64_t& value) const {
        static_assert(Detail::IsNumber<T>::value, "number members only");
        const unsigned char* at = element(field, index);
        if (at == nullptr)
            return false;
        value = loadLE(at, Field<L, T>::width);
        return true;
    }
    template <class T>
    std::uint64_t value(const Field<L, T>& field) const {
        return valueAt(field, 0);
    }
    template <class T>
    std::uint64_t valueAt(const Field<L, T>& field, unsigned int index) const {
        std::uint64_t v = 0;
        return getAt(field, index, v) ? v : 0;
    }

    bool setText(const Field<L, Kind::CHAR>& field, const std::string& text, char pad = '\0') {
        unsigned char* at = whole(field);
        if (!m_writable || at == nullptr || text.size() > field.size)
            return false;
        std::memset(at, static_cast<unsigned char>(pad), field.size);
        if (!text.empty())
            std::memcpy(at, text.data(), text.size());
        return true;
    }
    std::string text(const Field<L, Kind::CHAR>& field) const {
        const unsigned char* at = whole(field);
        if (at == nullptr)
            return "";
        std::size_t n = 0;
        while (n < field.size && at[n] != 0)
            ++n;
        return std::string(reinterpret_cast<const char*>(at), n);
    }

    template <class T>
    bool setBytes(const Field<L, T>& field, const void* source, std::size_t count) {
        unsigned char* at = whole(field);
        if (!m_writable || at == nullptr || count > field.size || (source == nullptr && count > 0))
            return false;
        if (count > 0)
            std::memcpy(at, source, count);
        return true;
    }
    template <class T>
    bool getBytes(const Field<L, T>& field, void* target, std::size_t count) const {
        const unsigned char* at = whole(field);
        if (at == nullptr || count > field.size || (target == nullptr && count > 0))
            return false;
        if (count > 0)
            std::memcpy(target, at, count);
        return true;
    }

    // Element index of a nested-structure member; invalid when refused.
    template <class N>
    Typed<N> at(const Field<L, N>& field, unsigned int index = 0) const {
        const std::size_t start = field.offset + static_cast<std::size_t>(index) * N::structureSize;
        if (m_buffer == nullptr || index >= field.count() || start >= m_length)
            return Typed<N>(static_cast<void*>(nullptr), 0);
        const std::size_t available = m_length - start;
        const std::size_t length = available < N::structureSize ? available : N::structureSize;
        if (m_writable)
            return Typed<N>(static_cast<void*>(m_buffer + start), length);
        return Typed<N>(static_cast<const void*>(m_buffer + start), length);
    }

private:
    template <class T>
    unsigned char* whole(const Field<L, T>& field) const {
        if (m_buffer == nullptr || !insideBuffer(field.offset, field.size, m_length))
            return nullptr;
        return m_buffer + field.offset;
    }
    template <class T>
    unsigned char* element(const Field<L, T>& field, unsigned int index) const {
        unsigned char* at = whole(field);
        if (at == nullptr || index >= field.count())
            return nullptr;
        return at + static_cast<std::size_t>(index) * Field<L, T>::width;
    }

    unsigned char* m_buffer;
    std::size_t m_length;
    bool m_writable;
};

} // namespace Payload

#endif
