// The delays the controller keeps beside its parameter block: Set Surface
// Analysis Delay (60h) keeps the delay in tenths of a second and, when the
// block gives one, the parallel scan count, both read back by the surface
// status (70h); Set MNP Delay (62h) keeps the minutes read back by the MNP
// status (72h).

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

typedef Payload::Layout::_SURFACE_DELAY SD;
typedef Payload::Layout::_MNP_DELAY MD;

bool complete(const Command& c, std::size_t size) { return c.data != nullptr && c.dataLength >= size; }

void SetSurfaceDelay(Request& r, Answer& a) {
    const Command& c = r.command;
    if (!complete(c, SD::reserved.offset)) {
        InvalidField(a);
        return;
    }
    Payload::Typed<SD> block(static_cast<const void*>(c.data), c.dataLength);
    const std::uint16_t delay = static_cast<std::uint16_t>(block.value(SD::wDelay));
    const std::uint8_t count = static_cast<std::uint8_t>(block.value(SD::bParallelScanCount));
    const bool kept = ChangeController(r, a, Touched::Contents, [delay, count](Controller& controller) {
        controller.surfaceDelay = delay;
        // A count of 0 asks for no change of the parallel scans.
        if (count != 0)
            controller.currentParallelScans = count;
        return true;
    });
    if (kept) Good(a, c.dataLength);
}

void SetMnpDelay(Request& r, Answer& a) {
    const Command& c = r.command;
    if (!complete(c, MD::reserved.offset)) {
        InvalidField(a);
        return;
    }
    Payload::Typed<MD> block(static_cast<const void*>(c.data), c.dataLength);
    const std::uint16_t delay = static_cast<std::uint16_t>(block.value(MD::wDelay));
    const bool kept = ChangeController(r, a, Touched::Contents, [delay](Controller& controller) {
        controller.mnpDelay = delay;
        return true;
    });
    if (kept) Good(a, c.dataLength);
}

} // namespace

void InstallParameterDelays(Host& host) {
    Emulator& e = host.Controllers();
    e.RegisterBmic(true, 0x60, SetSurfaceDelay);
    e.RegisterBmic(true, 0x62, SetMnpDelay);
}

} // namespace Sim
