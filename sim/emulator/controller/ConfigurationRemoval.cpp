// Removing configuration from the emulated controller: a set logical drive
// configuration (51h) assigning no drive deletes that logical drive (and its
// array with its last one); clear controller config (6Eh) with bit 0 of its
// action bits deletes every array. Other action bits are an illegal request.

#include <cstdint>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/controller/LogicalDriveRemoval.h"
#include "sim/emulator/ScsiTarget.h"
#include "sim/state/RunTimeState.h"

namespace Sim {

namespace {

typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG Config;
typedef Payload::Layout::_CLEAR_CONTROLLER_CONFIG Clear;

const std::uint32_t kClearAll = 0x1;

void SetConfiguration(const Handler& previous, Request& r, Answer& a) {
    const Command& c = r.command;
    LogicalDrive* drive = FindLogicalDrive(r.controller, r.frame.unit);
    const bool emptied = c.data != nullptr && c.dataLength >= kLogicalDriveConfigurationBytes && drive != nullptr &&
                         Payload::Typed<Config>(c.data, c.dataLength).value(Config::wAssignedDrives) == 0;
    if (!emptied) {
        if (previous) previous(r, a);
        else InvalidCommand(a);
        return;
    }
    const int number = drive->number;
    const bool saved = ChangeController(r, a, Touched::Model, [number](Controller& controller) {
        if (controller.FindLogicalDrive(number) == nullptr) return false;
        RemoveLogicalDrive(controller, number);
        controller.Reindex();
        return true;
    });
    if (saved) Good(a, c.dataLength);
}

void ClearConfiguration(Request& r, Answer& a) {
    const Command& c = r.command;
    if (c.data == nullptr || c.dataLength < Clear::structureSize) {
        InvalidField(a);
        return;
    }
    const std::uint64_t bits = Payload::Typed<Clear>(c.data, c.dataLength).value(Clear::dwActionBits);
    if (bits != kClearAll) {
        InvalidField(a);
        return;
    }
    const bool saved = ChangeController(r, a, Touched::Model, [](Controller& controller) {
        controller.arrays.clear();
        controller.Reindex();
        return true;
    });
    if (saved) Good(a, c.dataLength);
}

} // namespace

void InstallConfigurationRemoval(Host& host) {
    Emulator& e = host.Controllers();
    const Handler previous = e.BmicHandler(true, 0x51);
    e.RegisterBmic(true, 0x51, [previous](Request& r, Answer& a) { SetConfiguration(previous, r, a); });
    e.RegisterBmic(true, 0x6E, ClearConfiguration);
}

} // namespace Sim
