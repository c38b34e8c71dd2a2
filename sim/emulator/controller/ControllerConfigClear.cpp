// Clear Controller Config (6Eh) beyond deleting every array: action bit 1
// clears the reserved information sector of the drive the drive specifier
// names (and with it the drive's hidden-for-a-sector flag), bit 2 restores
// the controller parameters to the scenario's. Bit 0 is passed on to the
// handler that deletes the arrays; no action bits ask for nothing. Other
// bits, or a drive the controller does not have or keeps no sector hidden
// for, are an illegal request and change nothing.

#include <cstdint>
#include <cstring>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

typedef Payload::Layout::_CLEAR_CONTROLLER_CONFIG Clear;

const std::uint32_t kDeleteAll = 0x1;
const std::uint32_t kClearSector = 0x2;
const std::uint32_t kClearParameters = 0x4;
const std::uint32_t kMasked = 0x80;   // hidden from the host for its sector

// The same request with only the delete-all bit, for the handler before.
void DeleteAll(const Handler& previous, Request& r, Answer& a) {
    std::vector<std::uint8_t> payload(r.command.data, r.command.data + r.command.dataLength);
    Payload::Typed<Clear>(payload.data(), payload.size()).set(Clear::dwActionBits, kDeleteAll);
    Command only = r.command;
    only.data = payload.data();
    Request forwarded{r.host, r.controller, r.controllerIndex, only, r.frame};
    previous(forwarded, a);
}

void ClearControllerConfig(const Handler& previous, Request& r, Answer& a) {
    const Command& c = r.command;
    if (c.data == nullptr || c.dataLength < Clear::structureSize) {
        InvalidField(a);
        return;
    }
    const Payload::Typed<Clear> p(c.data, c.dataLength);
    const std::uint64_t bits = p.value(Clear::dwActionBits);
    const std::uint64_t specifier = p.value(Clear::dwDriveSpecifier);
    const int position = specifier > 0xFFFF ? -1 : r.controller.DriveAt(static_cast<std::uint16_t>(specifier));
    const bool sectorless = position < 0 || (r.controller.drives[static_cast<std::size_t>(position)].options.miscFlags & kMasked) == 0;
    if ((bits & ~(kDeleteAll | kClearSector | kClearParameters)) != 0 || ((bits & kClearSector) != 0 && sectorless)) {
        InvalidField(a);
        return;
    }
    if ((bits & kDeleteAll) != 0) {
        DeleteAll(previous, r, a);
        if (a.scsiStatus != kStatusGood || a.error != 0) return;
    }
    if ((bits & (kClearSector | kClearParameters)) != 0 &&
        !ChangeController(r, a, Touched::Model, [&](Controller& controller) {
            if ((bits & kClearSector) != 0) controller.drives.at(static_cast<std::size_t>(position)).ClearReservedSector();
            if ((bits & kClearParameters) != 0) controller.parameters.clear();
            return true;
        }))
        return;
    Good(a, c.dataLength);
}

} // namespace

void InstallControllerConfigClear(Host& host) {
    Emulator& e = host.Controllers();
    const Handler previous = e.BmicHandler(true, 0x6E);
    e.RegisterBmic(true, 0x6E, [previous](Request& r, Answer& a) { ClearControllerConfig(previous, r, a); });
}

} // namespace Sim
