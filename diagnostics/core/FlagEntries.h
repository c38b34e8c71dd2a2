#ifndef VEK_DIAGNOSTICS_CORE_FLAGENTRIES_H
#define VEK_DIAGNOSTICS_CORE_FLAGENTRIES_H

// Flag members named bit by bit: a table of bits per member, each bit with
// the meaning of its set and clear states, their statuses and an optional
// gate that decides whether the bit is looked at. The status decoders and
// the identify decoder walk their tables with one routine.

#include <cstddef>
#include <cstdint>

#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

// Whether a bit is looked at, given its member's value and the payload.
typedef bool (*FlagGate)(std::uint64_t value, const unsigned char* payload, unsigned int length);

// One bit; a state whose meaning is nullptr adds no entry. Several rows of
// one position are sides of one choice, told apart by their gates.
struct FlagBit {
    unsigned int position;
    const char* set;
    const char* clear;
    const char* setStatus;
    const char* clearStatus;
    FlagGate gate;
};

// A member's bits, in the order their entries are appended, and the
// attribute (or label) their meaning pairs carry.
struct FlagMember {
    const char* member;
    unsigned int offset;
    unsigned int size;
    const char* meaning;
    const FlagBit* bits;
    std::size_t count;
};

#define VEK_FLAG_MEMBER(LAYOUT, MEMBER, MEANING, BITS) \
    {#MEMBER, LAYOUT::MEMBER.offset, LAYOUT::MEMBER.size, MEANING, BITS, sizeof BITS / sizeof BITS[0]}

// The little-endian value of size bytes (at most 8) at offset; 0 when they
// do not lie inside the length received.
std::uint64_t littleEndianAt(const unsigned char* payload, unsigned int length, unsigned int offset, unsigned int size);

// Appends the member's bit entries to its node under structure; a member
// the structure lacks (hidden) receives nothing.
void appendFlagEntries(DiagnosticNode structure, const unsigned char* payload, unsigned int length,
                       const FlagMember& member);

} // namespace Operations

#endif
