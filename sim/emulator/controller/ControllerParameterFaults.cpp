// Sense Controller Parameters (64h) failing as a scenario's firmware faults
// for opcode 64h say: a transport error (a low-level status), CHECK
// CONDITION or another SCSI status, each `times` times before the block
// store answers again.

#include <memory>

#include "sim/host/Host.h"
#include "sim/emulator/firmware/FirmwareReceiver.h"

namespace Sim {

namespace {

const std::uint8_t kSenseControllerParameters = 0x64;

} // namespace

void InstallControllerParameterFaults(Host& host) {
    Emulator& e = host.Controllers();
    const Handler stored = e.BmicHandler(false, kSenseControllerParameters);
    if (!stored)
        return;
    auto faults = std::make_shared<FirmwareReceivers>();
    e.RegisterBmic(false, kSenseControllerParameters, [stored, faults](Request& r, Answer& a) {
        if (!faults->AnswerFault(r.controller.firmwareFaults, r.controllerIndex, "", kSenseControllerParameters, 0, a))
            stored(r, a);
    });
}

} // namespace Sim
