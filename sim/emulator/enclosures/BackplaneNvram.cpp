// Backplane NVRAM through the controller, NVRAM pass-through (46h): the I2C
// id in the top address byte, 01h in the next byte for a write. A write of
// 1 to 256 bytes replaces the id's NVRAM from its start (kept in the state
// file); a read answers its 256 bytes (zeros where nothing was written)
// over the transfer. A stuck id takes writes and keeps nothing. A firmware fault given for 46h answers instead and
// leaves the NVRAM unchanged.

#include <algorithm>
#include <cstring>
#include <memory>

#include "sim/host/Host.h"
#include "sim/emulator/firmware/FirmwareReceiver.h"

namespace Sim {

namespace {

const std::size_t kNvramBytes = 256;
const std::uint8_t kOpcode = 0x46;

std::uint8_t IdOf(const Request& r) { return static_cast<std::uint8_t>(r.frame.address >> 24); }

void WriteNvram(FirmwareReceivers& faults, Request& r, Answer& a) {
    if (faults.AnswerFault(r.controller.firmwareFaults, r.controllerIndex, "", kOpcode, 0, a))
        return;
    const Command& c = r.command;
    if (((r.frame.address >> 16) & 0xFF) != 0x01 || c.data == nullptr || c.dataLength == 0 ||
        c.dataLength > kNvramBytes) {
        InvalidField(a);
        return;
    }
    const std::uint8_t id = IdOf(r);
    const std::vector<std::uint8_t>& stuck = r.controller.stuckNvram;
    if (std::find(stuck.begin(), stuck.end(), id) != stuck.end()) {
        Good(a, c.dataLength);
        return;
    }
    const std::vector<std::uint8_t> bytes(c.data, c.data + c.dataLength);
    std::string error;
    const bool kept = r.host.ChangeController(static_cast<std::size_t>(r.controllerIndex), [id, &bytes](Controller& k) {
        std::vector<std::uint8_t>& nvram = k.backplaneNvram[id];
        nvram.resize(kNvramBytes, 0);
        std::copy(bytes.begin(), bytes.end(), nvram.begin());
        return Touched::Contents;
    }, error);
    if (!kept) {
        CheckCondition(a, kSenseHardwareError, 0x44, 0x00);
        return;
    }
    Good(a, c.dataLength);
}

void ReadNvram(FirmwareReceivers& faults, Request& r, Answer& a) {
    if (faults.AnswerFault(r.controller.firmwareFaults, r.controllerIndex, "", kOpcode, 0, a))
        return;
    const Command& c = r.command;
    if ((r.frame.address & 0x00FFFFFFu) != 0 || c.data == nullptr || c.dataLength == 0) {
        InvalidField(a);
        return;
    }
    std::memset(c.data, 0, c.dataLength);
    const auto found = r.controller.backplaneNvram.find(IdOf(r));
    if (found != r.controller.backplaneNvram.end())
        std::memcpy(c.data, found->second.data(), std::min<std::size_t>(c.dataLength, found->second.size()));
    Good(a, c.dataLength);
}

} // namespace

void InstallBackplaneNvram(Host& host) {
    Emulator& e = host.Controllers();
    auto faults = std::make_shared<FirmwareReceivers>();
    e.RegisterBmic(true, kOpcode, [faults](Request& r, Answer& a) { WriteNvram(*faults, r, a); });
    e.RegisterBmic(false, kOpcode, [faults](Request& r, Answer& a) { ReadNvram(*faults, r, a); });
}

} // namespace Sim
