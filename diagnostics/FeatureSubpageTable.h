#ifndef VEK_DIAGNOSTICS_FEATURESUBPAGETABLE_H
#define VEK_DIAGNOSTICS_FEATURESUBPAGETABLE_H

// The constant tables the feature subpage decoders are made of. One routine
// (ReadDeviceDiagnosticInfo::decodeFeatureSubpages) walks them: a subpage
// row names its codes, its display and registry names and its members; a
// member row its bytes, its length gate and its kind; a bit row one
// defined bit; the sweep the positions whose set bits have no meaning.
// Every quirk of a page is a value in its rows, never code of its own.

#include <cstddef>
#include <cstdint>

#include "diagnostics/FeaturePageNames.h"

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
};

// The unknown-bit sweep: each set bit among the positions (bit p of the
// mask for position p) gets an entry of this pair, after the defined bits.
struct Sweep {
    std::uint32_t positions = 0;
    const char* pair = Interface::DiagnosticMod::ArrayController::ATTR_NAME_FLAG;
    const char* meaning = Interface::DiagnosticMod::ArrayController::ATTR_VALUE_FLAG_UNKNOWN;
};

// What a member that its gate refuses does to the members after it.
enum class OnShort { Stop, Skip };

// How a member is explained below its member composite.
enum class Kind { Bits };

// A decoded member. It is read when wPageLength reaches minLength and its
// bytes lie wholly inside the buffer; otherwise its gate fails.
struct Member {
    const char* name;
    unsigned int offset;      // from the start of the subpage, header included
    unsigned int minLength;   // the least wPageLength that admits it
    Rows<Bit> bits;
    Sweep sweep;
    unsigned int width = 1;   // bytes, little-endian, at most 4
    OnShort onShort = OnShort::Stop;
    Kind kind = Kind::Bits;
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
