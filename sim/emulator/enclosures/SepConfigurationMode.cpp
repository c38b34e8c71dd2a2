// The enclosure processor's configuration modes behind its vendor commands:
// 26h with byte 6 = 11h reads the stored (NVRAM) and current modes (4 bytes,
// the last two reserved), 27h with byte 6 = 10h stores the mode of byte 2
// (0 to 7). Other forms, and these sent to anything but an enclosure
// processor, are refused.

#include <algorithm>
#include <vector>

#include "sim/host/Host.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

const std::uint8_t kReadModes = 0x11;
const std::uint8_t kWriteMode = 0x10;
const std::uint8_t kHighestMode = 7;
const std::size_t kModeBytes = 4;

void ReadModes(Request& r, Answer& a) {
    Target t = FindTarget(r);
    if (t.kind != Target::EnclosureProcessor || CdbField(r.command, 6, 1) != kReadModes) {
        InvalidCommand(a);
        return;
    }
    const EnclosureOptions& o = t.enclosure->options;
    std::vector<std::uint8_t> reply(kModeBytes, 0);
    reply[0] = o.nvramConfigurationMode;
    reply[1] = o.currentConfigurationMode;
    const std::uint32_t allocation = static_cast<std::uint32_t>(CdbField(r.command, 7, 2));
    const std::uint32_t n = std::min<std::uint32_t>({allocation, r.command.dataLength, static_cast<std::uint32_t>(kModeBytes)});
    if (r.command.data != nullptr && n != 0) std::copy(reply.begin(), reply.begin() + n, r.command.data);
    Good(a, n);
}

void WriteMode(Request& r, Answer& a) {
    Target t = FindTarget(r);
    if (t.kind != Target::EnclosureProcessor || CdbField(r.command, 6, 1) != kWriteMode) {
        InvalidCommand(a);
        return;
    }
    const std::uint8_t mode = static_cast<std::uint8_t>(CdbField(r.command, 2, 1));
    if (mode > kHighestMode) {
        InvalidField(a);
        return;
    }
    const std::size_t position = t.position;
    const bool kept = ChangeController(r, a, Touched::Contents, [position, mode](Controller& c) {
        if (position >= c.enclosures.size()) return false;
        c.enclosures[position].options.nvramConfigurationMode = mode;
        return true;
    });
    if (kept) Good(a, 0);
}

} // namespace

void InstallSepConfigurationMode(Host& host) {
    Emulator& e = host.Controllers();
    e.RegisterScsi(0x26, ReadModes);
    e.RegisterScsi(0x27, WriteMode);
}

} // namespace Sim
