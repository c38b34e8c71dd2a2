#ifndef VEK_SIM_EMULATOR_CONTROLLERANSWER_H
#define VEK_SIM_EMULATOR_CONTROLLERANSWER_H

// How the emulated controller answers a read of one of its structures: the
// whole of the caller's buffer, the structure first and zeros beyond it, so
// a transfer longer than the structure is accepted.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sim/emulator/Emulator.h"

namespace Sim {

inline void AnswerStructure(Request& r, Answer& a, const std::vector<std::uint8_t>& payload) {
    const Command& c = r.command;
    if (c.data != nullptr && c.dataLength != 0) {
        std::memset(c.data, 0, c.dataLength);
        if (!payload.empty()) std::memcpy(c.data, payload.data(), std::min<std::size_t>(c.dataLength, payload.size()));
    }
    Good(a, c.dataLength);
}

// The structure alone, zeros over the rest of the buffer, reporting only
// the structure's bytes as moved (what the size-probed senses measure).
inline void ReplyStructure(Request& r, Answer& a, const std::vector<std::uint8_t>& payload) {
    const Command& c = r.command;
    const std::uint32_t n = std::min<std::uint32_t>(c.dataLength, static_cast<std::uint32_t>(payload.size()));
    if (c.data != nullptr && c.dataLength != 0) std::memset(c.data, 0, c.dataLength);
    if (c.data != nullptr && n != 0) std::memcpy(c.data, payload.data(), n);
    Good(a, n);
}

// A text cut or blank-padded to an inquiry field's size.
inline std::string Padded(const std::string& text, std::size_t size) {
    std::string out = text.substr(0, size);
    out.resize(size, ' ');
    return out;
}

// The scenario's 32-bit words over an answer, where they fit.
inline void PatchWords(std::vector<std::uint8_t>& payload, const std::vector<RecordWord>& words) {
    for (const RecordWord& w : words)
        if (static_cast<std::size_t>(w.at) + 4 <= payload.size())
            for (unsigned i = 0; i < 4; ++i) payload[w.at + i] = static_cast<std::uint8_t>(w.value >> (8 * i));
}

} // namespace Sim

#endif
