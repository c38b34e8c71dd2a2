#include "command/payload/Catalogue.h"

#include "command/payload/Layout.h"

namespace Payload {

namespace {

const CatalogueEntry entries[] = {
#define PAYLOAD_STRUCTURE(S, SIZE, COUNT) {#S, nullptr, 0, SIZE, nullptr, COUNT},
#define PAYLOAD_MEMBER(S, M, OFFSET, SIZE, KIND, TYPE) {#S, #M, OFFSET, SIZE, TYPE, 0},
#define PAYLOAD_NESTED(S, M, OFFSET, SIZE, NESTED, TYPE) {#S, #M, OFFSET, SIZE, TYPE, 0},
#define PAYLOAD_OPAQUE(S, M, OFFSET, SIZE, TYPE) {#S, #M, OFFSET, SIZE, TYPE, 0},
#define PAYLOAD_END(S)
#include "command/payload/Catalogue.def"
#undef PAYLOAD_STRUCTURE
#undef PAYLOAD_MEMBER
#undef PAYLOAD_NESTED
#undef PAYLOAD_OPAQUE
#undef PAYLOAD_END
};

// ---- Build-time checks of the table.

constexpr bool sameText(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// type is base, or base followed by " []".
constexpr bool isTypeOf(const char* type, const char* base) {
    while (*base != '\0' && *type == *base) {
        ++type;
        ++base;
    }
    return *base == '\0' && (*type == '\0' || sameText(type, " []"));
}

template <class F>
constexpr bool sizeAgrees(const F& field) {
    return field.size % F::width == 0 && (field.array() || field.size == F::width);
}

template <class T>
constexpr const char* registrationName();
template <> constexpr const char* registrationName<Kind::BYTE>() { return "DV_BYTE"; }
template <> constexpr const char* registrationName<Kind::WORD>() { return "DV_WORD"; }
template <> constexpr const char* registrationName<Kind::DWORD>() { return "DV_DWORD"; }
template <> constexpr const char* registrationName<Kind::QWORD>() { return "DV_QWORD"; }
template <> constexpr const char* registrationName<Kind::RESERVED>() { return "DV_RESERVED"; }
template <> constexpr const char* registrationName<Kind::CHAR>() { return "char"; }

template <class F>
constexpr bool kindAgrees(const F& field) {
    return isTypeOf(field.type, registrationName<typename F::element>()) && sizeAgrees(field);
}

template <class F>
constexpr bool nestedAgrees(const F& field) {
    return isTypeOf(field.type, F::element::structureName) && sizeAgrees(field);
}

struct Span {
    unsigned int offset;
    unsigned int size;
};

// Ascending, not overlapping, each inside the structure.
template <unsigned int N>
constexpr bool ordered(const Span (&spans)[N], unsigned int structureSize) {
    unsigned int end = 0;
    for (unsigned int i = 0; i < N; ++i) {
        if (spans[i].offset < end || spans[i].offset > structureSize || spans[i].size > structureSize - spans[i].offset)
            return false;
        end = spans[i].offset + spans[i].size;
    }
    return true;
}

namespace Check {
#define PAYLOAD_STRUCTURE(S, SIZE, COUNT) constexpr Span S[] = {
#define PAYLOAD_MEMBER(S, M, OFFSET, SIZE, KIND, TYPE) {OFFSET, SIZE},
#define PAYLOAD_NESTED(S, M, OFFSET, SIZE, NESTED, TYPE) {OFFSET, SIZE},
#define PAYLOAD_OPAQUE(S, M, OFFSET, SIZE, TYPE) {OFFSET, SIZE},
#define PAYLOAD_END(S)                                                                            \
    };                                                                                            \
    static_assert(sizeof(S) / sizeof(Span) == Layout::_##S::memberCount, #S ": member count");    \
    static_assert(ordered(S, Layout::_##S::structureSize), #S ": members ascending and inside");
#include "command/payload/Catalogue.def"
#undef PAYLOAD_STRUCTURE
#undef PAYLOAD_MEMBER
#undef PAYLOAD_NESTED
#undef PAYLOAD_OPAQUE
#undef PAYLOAD_END
} // namespace Check

#define PAYLOAD_STRUCTURE(S, SIZE, COUNT)
#define PAYLOAD_MEMBER(S, M, OFFSET, SIZE, KIND, TYPE) \
    static_assert(kindAgrees(Layout::_##S::M), #S "." #M ": type and size");
#define PAYLOAD_NESTED(S, M, OFFSET, SIZE, NESTED, TYPE) \
    static_assert(nestedAgrees(Layout::_##S::M), #S "." #M ": nested type and size");
#define PAYLOAD_OPAQUE(S, M, OFFSET, SIZE, TYPE) \
    static_assert(Layout::_##S::M.size > 0, #S "." #M ": size");
#define PAYLOAD_END(S)
#include "command/payload/Catalogue.def"
#undef PAYLOAD_STRUCTURE
#undef PAYLOAD_MEMBER
#undef PAYLOAD_NESTED
#undef PAYLOAD_OPAQUE
#undef PAYLOAD_END

} // namespace

const CatalogueEntry* catalogue() {
    return entries;
}

unsigned int catalogueLength() {
    return sizeof(entries) / sizeof(entries[0]);
}

void RegisterCatalogue(StructureRegistry& registry) {
    const char* open = nullptr;
    unsigned int size = 0;
    for (const CatalogueEntry& entry : entries) {
        if (entry.member == nullptr) {
            if (open != nullptr)
                registry.SetStructureSize(open, size);
            registry.AddStructure(entry.structure);
            open = entry.structure;
            size = entry.size;
        } else {
            registry.AddStructureMember(entry.structure, entry.member, entry.offset, entry.size, entry.type);
        }
    }
    if (open != nullptr)
        registry.SetStructureSize(open, size);
}

void EnsureCatalogueRegistered() {
    static const bool registered = (RegisterCatalogue(structureRegistry()), true);
    (void)registered;
}

} // namespace Payload
