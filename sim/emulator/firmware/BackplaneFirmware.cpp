// Backplane microcontroller and drive carrier firmware through the
// controller (6Ch, data out), told apart by address byte 3: 02h the PIC of
// the box whose index (its position in the scenario) is in the top address
// byte, 01h the carrier of the drive whose device number is the top address
// byte and the unit's high byte. The whole image comes in one command; a
// good image's version (a number 0 to 255) becomes the PIC's application or
// the carrier's application version (kept in the state file). A bad image
// is refused with 05/26/00 and keeps the old version; a fault given for 6Ch
// (the box's or the drive's) answers in its place. Other targets pass on to
// what was registered before.

#include <cstdlib>
#include <memory>

#include "sim/host/Host.h"
#include "sim/emulator/firmware/FirmwareImage.h"
#include "sim/emulator/firmware/FirmwareReceiver.h"

namespace Sim {

namespace {

const std::uint8_t kOpcode = 0x6C;
const std::uint8_t kCarrier = 0x01;
const std::uint8_t kBackplanePic = 0x02;
const std::size_t kLargestImage = 65535;

// The version of a good image of that kind; false after answering the refusal.
bool TakeImage(FirmwareReceivers& receivers, Request& r, Answer& a, const std::string& device, FirmwareKind kind,
               const std::string& model, std::uint8_t& version) {
    FirmwareReceiver& receiver = receivers.For(r.controllerIndex, device);
    receiver.Discard();
    if (!receiver.StageAt(0, r.command.data, r.command.dataLength, kLargestImage)) {
        receiver.Discard();
        CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);
        return false;
    }
    std::string text, reason;
    const bool good = ReadFirmwareImage(receiver.Image(), kind, model, text, reason);
    receiver.Discard();
    char* end = nullptr;
    const unsigned long number = good ? std::strtoul(text.c_str(), &end, 10) : 0;
    if (!good || text.empty() || end == nullptr || *end != '\0' || number > 255) {
        CheckCondition(a, kSenseIllegalRequest, 0x26, 0x00);
        return false;
    }
    version = static_cast<std::uint8_t>(number);
    return true;
}

void Keep(Request& r, Answer& a, const std::function<void(Controller&)>& change) {
    std::string error;
    const bool kept = r.host.ChangeController(static_cast<std::size_t>(r.controllerIndex), [&change](Controller& c) {
        change(c);
        return Touched::Model;
    }, error);
    if (!kept) {
        CheckCondition(a, kSenseHardwareError, 0x44, 0x00);
        return;
    }
    Good(a, r.command.dataLength);
}

void FlashPic(FirmwareReceivers& receivers, Request& r, Answer& a) {
    const std::size_t box = r.frame.address >> 24;
    if (box >= r.controller.enclosures.size() || r.controller.enclosures[box].options.picProduct.empty()) {
        InvalidField(a);
        return;
    }
    const Enclosure& e = r.controller.enclosures[box];
    const std::string device = "pic " + std::to_string(box);
    if (receivers.AnswerFault(e.firmwareFaults, r.controllerIndex, device, kOpcode, 0, a))
        return;
    std::uint8_t version = 0;
    if (!TakeImage(receivers, r, a, device, FirmwareKind::Backplane, e.options.picProduct, version))
        return;
    Keep(r, a, [box, version](Controller& c) { c.enclosures[box].options.picApplication = version; });
}

void FlashCarrier(FirmwareReceivers& receivers, Request& r, Answer& a) {
    const std::uint16_t number = static_cast<std::uint16_t>((r.frame.address >> 24) | (r.frame.unit & 0xFF00));
    const int position = r.controller.DriveAt(number);
    if (position < 0) {
        InvalidField(a);
        return;
    }
    const std::size_t at = static_cast<std::size_t>(position);
    const std::string device = "carrier " + std::to_string(number);
    if (receivers.AnswerFault(r.controller.drives[at].firmwareFaults, r.controllerIndex, device, kOpcode, 0, a))
        return;
    std::uint8_t version = 0;
    if (!TakeImage(receivers, r, a, device, FirmwareKind::Carrier, "", version))
        return;
    Keep(r, a, [at, version](Controller& c) { c.drives[at].options.carrierApplication = version; });
}

} // namespace

void InstallBackplaneFirmware(Host& host) {
    Emulator& e = host.Controllers();
    const Handler previous = e.BmicHandler(true, kOpcode);
    auto receivers = std::make_shared<FirmwareReceivers>();
    e.RegisterBmic(true, kOpcode, [previous, receivers](Request& r, Answer& a) {
        const std::uint8_t target = static_cast<std::uint8_t>(r.frame.address >> 16);
        if (target == kBackplanePic)
            FlashPic(*receivers, r, a);
        else if (target == kCarrier)
            FlashCarrier(*receivers, r, a);
        else if (previous)
            previous(r, a);
        else
            InvalidCommand(a);
    });
}

} // namespace Sim
