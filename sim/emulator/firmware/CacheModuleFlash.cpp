// Firmware flash through the controller (6Ch, data out), dispatched on the
// top address byte: 00h the cache module, whose whole image comes in one
// command through a firmware receiver; a good image's version becomes the
// cache module's (kept in the state file), a bad one is refused with
// 05/26/00. A controller without a cache module refuses the command.
// Other targets pass on to what was registered before.

#include <memory>

#include "sim/host/Host.h"
#include "sim/emulator/firmware/FirmwareImage.h"
#include "sim/emulator/firmware/FirmwareReceiver.h"

namespace Sim {

namespace {

const std::uint8_t kOpcode = 0x6C;
const std::uint8_t kCacheModule = 0x00;
const std::size_t kLargestImage = 65535;
const char* const kDevice = "cache module";

void FlashCacheModule(FirmwareReceivers& receivers, Request& r, Answer& a) {
    if (receivers.AnswerFault(r.controller.firmwareFaults, r.controllerIndex, kDevice, kOpcode, 0, a))
        return;
    if (r.controller.cacheModuleFirmware.empty()) {
        InvalidCommand(a);
        return;
    }
    FirmwareReceiver& receiver = receivers.For(r.controllerIndex, kDevice);
    if (!receiver.StageAt(0, r.command.data, r.command.dataLength, kLargestImage)) {
        receiver.Discard();
        CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);
        return;
    }
    std::string version, reason;
    const bool good = ReadFirmwareImage(receiver.Image(), FirmwareKind::CacheModule, "", version, reason);
    receiver.Discard();
    if (!good) {
        CheckCondition(a, kSenseIllegalRequest, 0x26, 0x00);
        return;
    }
    std::string error;
    const bool kept = r.host.ChangeController(static_cast<std::size_t>(r.controllerIndex), [&version](Controller& c) {
        c.cacheModuleFirmware = version;
        return Touched::Contents;
    }, error);
    if (!kept) {
        CheckCondition(a, kSenseHardwareError, 0x44, 0x00);
        return;
    }
    Good(a, r.command.dataLength);
}

} // namespace

void InstallCacheModuleFlash(Host& host) {
    Emulator& e = host.Controllers();
    const Handler previous = e.BmicHandler(true, kOpcode);
    auto receivers = std::make_shared<FirmwareReceivers>();
    e.RegisterBmic(true, kOpcode, [previous, receivers](Request& r, Answer& a) {
        if ((r.frame.address >> 24) == kCacheModule)
            FlashCacheModule(*receivers, r, a);
        else if (previous)
            previous(r, a);
        else
            InvalidCommand(a);
    });
}

} // namespace Sim
