// The controller's debug logs (77h): the unit's low byte names the log, its
// high byte the action (0 the length, 1 a piece from the address on, 2 a
// clear). Only the debug token holds bytes; the other logs are empty. A
// controller without a debug token refuses the command. A scenario may claim
// a length of its own for every log; pieces beyond the bytes are refused.

#include <algorithm>
#include <cstring>
#include <vector>

#include "sim/Host.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

const std::uint8_t kDebugTokenLog = 4;

void DebugLog(Request& r, Answer& a) {
    if (!r.controller.debugToken) {
        InvalidCommand(a);
        return;
    }
    const Command& c = r.command;
    const std::uint8_t log = static_cast<std::uint8_t>(r.frame.unit & 0xFF);
    const std::uint8_t action = static_cast<std::uint8_t>(r.frame.unit >> 8);
    const std::vector<std::uint8_t> bytes =
        log == kDebugTokenLog ? HexToBytes(*r.controller.debugToken) : std::vector<std::uint8_t>();
    if (c.data != nullptr && c.dataLength != 0) std::memset(c.data, 0, c.dataLength);
    switch (action) {
    case 0: {
        if (c.data == nullptr || c.dataLength < 4) {
            InvalidField(a);
            return;
        }
        const std::uint32_t length =
            r.controller.debugLogLength ? *r.controller.debugLogLength : static_cast<std::uint32_t>(bytes.size());
        for (unsigned int i = 0; i < 4; ++i) c.data[i] = static_cast<std::uint8_t>(length >> (8 * i));
        Good(a, 4);
        return;
    }
    case 1: {
        const std::uint32_t offset = r.frame.address;
        if (offset > bytes.size() || c.dataLength > bytes.size() - offset || (c.data == nullptr && c.dataLength != 0)) {
            InvalidField(a);
            return;
        }
        if (c.dataLength != 0) std::memcpy(c.data, bytes.data() + offset, c.dataLength);
        Good(a, c.dataLength);
        return;
    }
    case 2:
        Good(a, c.dataLength);
        return;
    default: InvalidField(a);
    }
}

} // namespace

void InstallDebugLog(Host& host) { host.Controllers().RegisterBmic(false, 0x77, DebugLog); }

} // namespace Sim
