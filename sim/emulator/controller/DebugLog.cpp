// The controller's debug logs (77h): the unit's low byte names the log, its
// high byte the action (0 the length, 1 a piece from the address on, 2 a
// clear). The scenario gives each log's bytes; the debug token, when given,
// is log 4, and a log it does not give is empty. A clear empties the log for
// good (the state file keeps it). A controller with no log at all refuses
// the command. A scenario may claim a length of its own for every log;
// pieces beyond the bytes are refused.

#include <algorithm>
#include <cstring>
#include <vector>

#include "sim/host/Host.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

const std::uint8_t kDebugTokenLog = 4;

bool Cleared(const Controller& c, std::uint8_t log) {
    return std::find(c.clearedDebugLogs.begin(), c.clearedDebugLogs.end(), log) != c.clearedDebugLogs.end();
}

std::vector<std::uint8_t> LogBytes(const Controller& c, std::uint8_t log) {
    std::vector<std::uint8_t> bytes;
    if (Cleared(c, log)) return bytes;
    if (log == kDebugTokenLog && c.debugToken) return HexToBytes(*c.debugToken);
    for (const DebugLogContent& content : c.debugLogs) {
        if (content.type != log) continue;
        const std::vector<std::uint8_t> once = HexToBytes(content.hex);
        // At most an answer's worth of bytes, however often it repeats.
        for (std::uint32_t i = 0; i < content.repeat && bytes.size() + once.size() <= kMaxAnswerBytes; ++i)
            bytes.insert(bytes.end(), once.begin(), once.end());
    }
    return bytes;
}

void ClearLog(Request& r, Answer& a, std::uint8_t log) {
    if (Cleared(r.controller, log)) {
        Good(a, r.command.dataLength);
        return;
    }
    const std::uint32_t length = r.command.dataLength;
    if (ChangeController(r, a, Touched::Contents, [log](Controller& c) {
            c.clearedDebugLogs.push_back(log);
            std::sort(c.clearedDebugLogs.begin(), c.clearedDebugLogs.end());
            return true;
        }))
        Good(a, length);
}

void DebugLog(Request& r, Answer& a) {
    if (!r.controller.debugToken && r.controller.debugLogs.empty()) {
        InvalidCommand(a);
        return;
    }
    const Command& c = r.command;
    const std::uint8_t log = static_cast<std::uint8_t>(r.frame.unit & 0xFF);
    const std::uint8_t action = static_cast<std::uint8_t>(r.frame.unit >> 8);
    const std::vector<std::uint8_t> bytes = LogBytes(r.controller, log);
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
    case 2: ClearLog(r, a, log); return;
    default: InvalidField(a);
    }
}

} // namespace

void InstallDebugLog(Host& host) { host.Controllers().RegisterBmic(false, 0x77, DebugLog); }

} // namespace Sim
