// A tape drive's Quick Boot Restore mode behind MODE SELECT(6) of the
// vendor page 3Eh: its first byte switches the mode, kept as the inquiry's
// "BR-" signature and, while on, the CD-ROM device type the drive then
// presents (saved). Every other MODE SELECT(6) goes on to the handler
// registered before.

#include "sim/host/Host.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

const std::uint8_t kQBRPage = 0x3E;
const std::uint8_t kHeaderBytes = 4;
const std::uint8_t kCdRom = 0x05;

// The page's QBR byte; false when the list holds no page 3Eh.
bool QBRByte(const Command& c, std::uint8_t& value) {
    if (c.data == nullptr || c.dataLength < kHeaderBytes) return false;
    const std::uint32_t page = kHeaderBytes + c.data[3];   // past the block descriptors
    if (page + 3 > c.dataLength || (c.data[page] & 0x3F) != kQBRPage || c.data[page + 1] < 1) return false;
    value = c.data[page + 2];
    return true;
}

void ModeSelect6(const Handler& next, Request& r, Answer& a) {
    Target t = FindTarget(r);
    std::uint8_t value = 0;
    if (t.kind != Target::Drive || !t.drive->tape || !QBRByte(r.command, value)) {
        if (next) next(r, a);
        else InvalidCommand(a);
        return;
    }
    if (value > 1) {
        InvalidField(a);
        return;
    }
    const std::size_t position = t.position;
    const bool on = value == 1;
    const bool kept = ChangeController(r, a, Touched::Model, [position, on](Controller& c) {
        if (position >= c.drives.size()) return false;
        PhysicalDrive& d = c.drives[position];
        d.quickBootRestore = on;
        // Off, the drive presents its own type again (a tape's when none was given).
        if (on) d.deviceType = kCdRom;
        else if (d.deviceType == kCdRom) d.deviceType.reset();
        return true;
    });
    if (kept) Good(a, r.command.dataLength);
}

} // namespace

void InstallTapeQuickBootRestore(Host& host) {
    Emulator& e = host.Controllers();
    Handler next = e.ScsiHandler(0x15);
    e.RegisterScsi(0x15, [next](Request& r, Answer& a) { ModeSelect6(next, r, a); });
}

} // namespace Sim
