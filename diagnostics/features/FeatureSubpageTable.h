#ifndef VEK_DIAGNOSTICS_FEATURES_FEATURESUBPAGETABLE_H
#define VEK_DIAGNOSTICS_FEATURES_FEATURESUBPAGETABLE_H

// The constant tables the feature subpage decoders are made of. One routine
// (ReadDeviceDiagnosticInfo::decodeFeatureSubpages) walks them: a subpage
// row names its codes, its display and registry names and its members; a
// member row its bytes, its length gate and its kind; a bit row one
// defined bit; the sweep the positions whose set bits have no meaning.
// Every quirk of a page is a value in its rows, never code of its own.

#include <cstddef>
#include <cstdint>

#include "diagnostics/features/FeaturePageNames.h"

namespace Operations {
namespace FeaturePages {

// A constant array and its length.
template <class T>
struct Rows {
    const T* first = nullptr;
    std::size_t count = 0;
    const T* begin() const { return first; }
    const T* end() const { return first + count; }
};

template <class T, std::size_t N>
constexpr Rows<T> rowsOf(const T (&rows)[N]) {
    return Rows<T>{rows, N};
}

// When a defined bit gets its entry.
enum class Added { Always, WhenSet, WhenClear };

// A defined bit: its position in the member's little-endian value, its
// meaning name, the meanings when set and when clear, and the status of its
// entry (none when null).
struct Bit {
    unsigned char position;
    const char* pair;
    const char* set;
    const char* clear;
    Added added = Added::Always;
    const char* status = nullptr;
    bool widePosition = false;   // the position held as unsigned 32-bit, not 8-bit
};

// A bit of the unknown-bit rule standing among the defined bits.
constexpr Bit unknownBit(unsigned char position) {
    return Bit{position,
               Interface::DiagnosticMod::ArrayController::ATTR_NAME_FLAG,
               Interface::DiagnosticMod::ArrayController::ATTR_VALUE_FLAG_UNKNOWN,
               nullptr,
               Added::WhenSet,
               Interface::StorageMod::ArrayController::ATTR_VALUE_STATUS_UNKNOWN_BIT_SET};
}

// The unknown-bit sweep: each set bit among the positions (bit p of the
// mask for position p) gets an entry of this pair, after the defined bits.
struct Sweep {
    std::uint32_t positions = 0;
    const char* pair = Interface::DiagnosticMod::ArrayController::ATTR_NAME_FLAG;
    const char* meaning = Interface::DiagnosticMod::ArrayController::ATTR_VALUE_FLAG_UNKNOWN;
};

// What a member that its gate refuses does to the members after it.
enum class OnShort { Stop, Skip };

// How a member is explained: bit entries below its member composite, or
// a meaning pair in the member composite's own map (no child).
enum class Kind { Bits, Decorated };

// A value and its meaning.
struct ValueMeaning {
    std::uint32_t value;
    const char* meaning;
};

// The meaning of a decorated member's value: the listed values', otherwise
// the fallback.
struct Decoration {
    const char* pair = nullptr;
    Rows<ValueMeaning> values;
    const char* otherwise = nullptr;
};

// A decoded member. It is read when wPageLength reaches minLength, its
// bytes lie wholly inside the buffer and, where nonZeroAt names a byte of
// the subpage, that byte is not 0; otherwise its gate fails. An array
// member's elements share its bits, their entries side by side in element
// order.
struct Member {
    const char* name;
    unsigned int offset;      // from the start of the subpage, header included
    unsigned int minLength;   // the least wPageLength that admits it
    Rows<Bit> bits;
    Sweep sweep;
    unsigned int width = 1;   // bytes of one element, little-endian, at most 8
    OnShort onShort = OnShort::Stop;
    Kind kind = Kind::Bits;
    Decoration decoration = {};
    unsigned int elements = 1;
    unsigned int nonZeroAt = 0;   // 0: no such byte (offset 0 is the header)
};

// Whether a subpage is looked up at all.
enum class Lookup { Always, AfterPrevious };

// A decoded subpage: its codes, the display name of its structure
// composite and the registry name of its member dump.
struct Subpage {
    unsigned char page;
    unsigned char subpage;
    const char* display;
    const char* structure;
    Rows<Member> members;
    Lookup lookup = Lookup::Always;   // AfterPrevious: only when the row before was found
};

} // namespace FeaturePages
} // namespace Operations

#endif
