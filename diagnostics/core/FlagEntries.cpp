/*
 * Turns the bits of a flag member into child nodes that carry their meaning, driven by a table of
 * rows. The member's bytes are first joined into one value, and then gates and missing meanings
 * decide which rows yield a node.
 */
#include "diagnostics/core/FlagEntries.h"

#include "diagnostics/core/DiagnosticDecoderHelpers.h"

namespace Operations {

std::uint64_t littleEndianAt(const unsigned char* payload, unsigned int length, unsigned int offset,
                             unsigned int size) {
    if (payload == nullptr || size > 8 || !insideReceived(offset, size, 1, length))
        return 0;
    std::uint64_t value = 0;
    // Runs from the last byte down, so the first byte ends lowest: the bytes 34 12 (hex) give
    // 0x1234.
    for (unsigned int i = size; i-- > 0;)
        value = value << 8 | payload[offset + i];
    return value;
}

void appendFlagEntries(DiagnosticNode structure, const unsigned char* payload, unsigned int length,
                       const FlagMember& member) {
    DiagnosticNode node = ReadDeviceDiagnosticInfo::findComposite(structure, member.member);
    const std::uint64_t value = littleEndianAt(payload, length, member.offset, member.size);
    for (std::size_t i = 0; i < member.count; ++i) {
        const FlagBit& bit = member.bits[i];
        // The gate sees the whole member value, so a row can depend on neighbouring bits.
        if (bit.gate != nullptr && !bit.gate(value, payload, length))
            continue;
        const bool set = (value >> bit.position & 1u) != 0;
        const char* meaning = set ? bit.set : bit.clear;
        if (meaning == nullptr)
            continue;
        node->Receive(bitNode(static_cast<unsigned char>(bit.position),
                              meaningKeys(member.meaning, meaning, set ? bit.setStatus : bit.clearStatus)));
    }
}

} // namespace Operations
