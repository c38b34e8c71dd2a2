#ifndef VEK_COMMAND_PAYLOAD_LAYOUT_H
#define VEK_COMMAND_PAYLOAD_LAYOUT_H

// Compile-time layouts of the controller payload structures.
//
// Payload::Layout::_IDENTIFY_CONTROLLER describes the registered structure
// IDENTIFY_CONTROLLER: structureName, structureSize, memberCount and one
// Field per member (name, offset, size, registration type).  The layouts
// come from the same table as the run-time registry, so both agree.
//
//   std::vector<unsigned char> buffer(Layout::_LOGICAL_DRIVE_CONFIG::structureSize);
//   Payload::Typed<Layout::_LOGICAL_DRIVE_CONFIG> ld(buffer.data(), buffer.size());
//   ld.set(Layout::_LOGICAL_DRIVE_CONFIG::wBlockSize, 512);

#include <cstdint>

namespace Payload {

// Element kinds of the members.
namespace Kind {
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using QWORD = std::uint64_t;
using CHAR = char;
struct RESERVED {};
// A type name that is no registered structure: raw bytes.
struct OPAQUE {};
} // namespace Kind

namespace Detail {

template <class T, class = void>
struct ElementWidth {
    static constexpr unsigned int value = sizeof(T);
};
template <>
struct ElementWidth<Kind::RESERVED> {
    static constexpr unsigned int value = 1;
};
template <>
struct ElementWidth<Kind::OPAQUE> {
    static constexpr unsigned int value = 1;
};
template <class T>
struct ElementWidth<T, decltype(void(T::structureSize))> {
    static constexpr unsigned int value = T::structureSize;
};

constexpr bool endsWithArrayMark(const char* text) {
    unsigned int n = 0;
    while (text[n] != '\0')
        ++n;
    return n >= 3 && text[n - 3] == ' ' && text[n - 2] == '[' && text[n - 1] == ']';
}

} // namespace Detail

// One member of the structure Owner with elements of type T: a number kind,
// CHAR, RESERVED, OPAQUE or the layout of a nested structure.
template <class Owner, class T>
struct Field {
    using owner = Owner;
    using element = T;
    static constexpr unsigned int width = Detail::ElementWidth<T>::value;

    const char* name;
    unsigned int offset;
    unsigned int size;
    const char* type;

    constexpr unsigned int count() const { return size / width; }
    constexpr bool array() const { return Detail::endsWithArrayMark(type); }
};

namespace Layout {

#define PAYLOAD_STRUCTURE(S, SIZE, COUNT)                                        \
    struct _##S {                                                               \
        static constexpr const char* structureName = #S;                        \
        static constexpr unsigned int structureSize = SIZE;                     \
        static constexpr unsigned int memberCount = COUNT;
#define PAYLOAD_MEMBER(S, M, OFFSET, SIZE, KIND, TYPE)                           \
        static constexpr Field<_##S, Kind::KIND> M{#M, OFFSET, SIZE, TYPE};
#define PAYLOAD_NESTED(S, M, OFFSET, SIZE, NESTED, TYPE)                         \
        static constexpr Field<_##S, _##NESTED> M{#M, OFFSET, SIZE, TYPE};
#define PAYLOAD_OPAQUE(S, M, OFFSET, SIZE, TYPE)                                 \
        static constexpr Field<_##S, Kind::OPAQUE> M{#M, OFFSET, SIZE, TYPE};
#define PAYLOAD_END(S) };

#include "command/payload/Catalogue.def"

#undef PAYLOAD_STRUCTURE
#undef PAYLOAD_MEMBER
#undef PAYLOAD_NESTED
#undef PAYLOAD_OPAQUE
#undef PAYLOAD_END

} // namespace Layout

} // namespace Payload

#endif
