// The controller's two ROM images and its soft reset. Toggle Active ROM
// Image (FCh, no data) flips the active image of a controller with two,
// kept in the state file; identify (11h) publishes it in bActiveROMStatus
// (bit 0 image B, bit 4 no recovery ROM). Soft reset (40h, no data)
// reboots the controller, taking what waits for a reboot. Firmware faults
// given for either opcode answer instead.

#include "command/payload/Typed.h"
#include <memory>

#include "sim/host/Host.h"
#include "sim/emulator/firmware/FirmwareReceiver.h"
#include "sim/emulator/controller/ControllerReset.h"

namespace Sim {

namespace {

typedef Payload::Layout::_IDENTIFY_CONTROLLER Identify;

const std::uint8_t kImageB = 0x01;
const std::uint8_t kNoRecoveryRom = 0x10;

void ToggleActiveRom(FirmwareReceivers& faults, Request& r, Answer& a) {
    if (faults.AnswerFault(r.controller.firmwareFaults, r.controllerIndex, "", r.frame.opcode, 0, a))
        return;
    if (r.controller.noRecoveryRom) {
        InvalidCommand(a);
        return;
    }
    std::string error;
    const bool kept = r.host.ChangeController(static_cast<std::size_t>(r.controllerIndex), [](Controller& c) {
        c.activeRomImage = c.activeRomImage == 0 ? 1 : 0;
        return Touched::Contents;
    }, error);
    if (!kept) {
        CheckCondition(a, kSenseHardwareError, 0x44, 0x00);
        return;
    }
    Good(a, 0);
}

void SoftReset(FirmwareReceivers& faults, Request& r, Answer& a) {
    if (faults.AnswerFault(r.controller.firmwareFaults, r.controllerIndex, "", r.frame.opcode, 0, a))
        return;
    std::string error;
    const bool kept = r.host.ChangeController(static_cast<std::size_t>(r.controllerIndex), [](Controller& c) {
        RebootController(c);
        return Touched::Contents;
    }, error);
    if (!kept) {
        CheckCondition(a, kSenseHardwareError, 0x44, 0x00);
        return;
    }
    Good(a, 0);
}

void IdentifyWithRom(const Handler& previous, Request& r, Answer& a) {
    previous(r, a);
    const Command& c = r.command;
    if (c.data == nullptr || c.dataLength < Identify::structureSize)
        return;
    Payload::Typed<Identify> id(c.data, c.dataLength);
    std::uint8_t status = static_cast<std::uint8_t>(id.value(Identify::bActiveROMStatus) & ~(kImageB | kNoRecoveryRom));
    if (r.controller.noRecoveryRom)
        status |= kNoRecoveryRom;
    else if (r.controller.activeRomImage != 0)
        status |= kImageB;
    id.set(Identify::bActiveROMStatus, status);
}

} // namespace

void InstallControllerRomImage(Host& host) {
    Emulator& e = host.Controllers();
    const Handler identify = e.BmicHandler(false, 0x11);
    if (identify)
        e.RegisterBmic(false, 0x11, [identify](Request& r, Answer& a) { IdentifyWithRom(identify, r, a); });
    auto faults = std::make_shared<FirmwareReceivers>();
    e.RegisterBmic(true, 0xFC, [faults](Request& r, Answer& a) { ToggleActiveRom(*faults, r, a); });
    e.RegisterBmic(true, 0x40, [faults](Request& r, Answer& a) { SoftReset(*faults, r, a); });
}

} // namespace Sim
