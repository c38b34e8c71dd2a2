// Erase Drive (E4h): an erase-state table of one word per device index; a
// drive whose word is not 0 starts the erase it describes (pattern and
// method kept, state erasing, no progress yet), which the erase progress
// answer (E5h) then reports. Words of unknown indexes are refused.

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/DriveMapForms.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

typedef Payload::Layout::_ERASE_STATE E;

const std::uint16_t kErasing = 2;
const std::uint16_t kStateBits = 7;
const std::uint16_t kPercentBits = 0x7F00;

void EraseDrive(Request& r, Answer& a) {
    const Command& c = r.command;
    if (c.data == nullptr || c.dataLength < E::structureSize) {
        InvalidField(a);
        return;
    }
    const Payload::Typed<E> p(static_cast<const void*>(c.data), c.dataLength);
    const std::uint64_t offset = p.value(E::wOffsetToPhysicalDriveEraseState);
    std::uint64_t words = p.value(E::wMaximumPhysicalDevicesSupported);
    if (offset < 8 || offset > c.dataLength || words > (c.dataLength - offset) / 2) {
        InvalidField(a);
        return;
    }
    std::vector<std::pair<std::size_t, std::uint16_t>> started;
    for (std::uint64_t n = 0; n < words; ++n) {
        const std::uint16_t word = static_cast<std::uint16_t>(c.data[offset + 2 * n] | c.data[offset + 2 * n + 1] << 8);
        if (word == 0) continue;
        const int position = r.controller.DriveAt(static_cast<std::uint16_t>(n));
        if (position < 0) {
            InvalidField(a);
            return;
        }
        started.emplace_back(static_cast<std::size_t>(position),
                             static_cast<std::uint16_t>((word & ~(kStateBits | kPercentBits)) | kErasing));
    }
    if (ChangeController(r, a, Touched::Contents, [&](Controller& controller) {
            for (const auto& s : started) controller.drives.at(s.first).options.eraseWord = s.second;
            return true;
        }))
        Good(a, c.dataLength);
}

} // namespace

void InstallDriveErase(Host& host) { host.Controllers().RegisterBmic(true, 0xE4, EraseDrive); }

} // namespace Sim
