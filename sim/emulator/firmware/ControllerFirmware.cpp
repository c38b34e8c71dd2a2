// The controller's firmware commands over the firmware receiver: Collect
// Buffer (D2h) stages numbered segments, Free Collected Buffer (D3h)
// discards them, Flash Controller Firmware (F7h, address 0, or 2 for TOFU)
// checks the staged image and makes its version the controller's, and the
// online activation functions of D4h: 1 validate (the scenario's flags),
// 2 initiate (a delay in minutes on the simulated clock, then pending,
// running and done), 3 the status of a started activation, 4 abort,
// 5 soft reset.

#include <algorithm>
#include <memory>

#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/firmware/FirmwareImage.h"
#include "sim/emulator/firmware/FirmwareReceiver.h"

namespace Sim {

namespace {

namespace L = Payload::Layout;

const std::size_t kSegmentBytes = 16384;

// Activation status codes of the initiate status.
const std::uint8_t kRunningStages = 6;   // codes 1 to 6
const std::uint8_t kDelaying = 0xFB;
const std::uint8_t kAborted = 0xFC;
const std::uint8_t kPending = 0xFD;
const std::uint8_t kNotRunning = 0xFF;
const std::uint64_t kPendingMs = 5000;
const std::uint64_t kStageMs = 2000;
const std::uint64_t kMinuteMs = 60000;

// Reply flag of an activation asked for while one is under way (byte 2 bit 2).
const std::uint16_t kActivationRunningFlag = 0x0400;

// One activation started by initiate, timed on the simulated clock.
struct Activation {
    std::uint64_t startMs = 0;
    std::uint16_t delayMinutes = 0;
    bool aborted = false;
};

struct ActivationStatus {
    std::uint8_t code;
    std::uint8_t percent;
    std::uint16_t remainingMinutes;
};

ActivationStatus StatusAt(const Activation& a, std::uint64_t nowMs) {
    if (a.aborted)
        return {kAborted, 0, 0};
    const std::uint64_t elapsed = nowMs - a.startMs;
    const std::uint64_t delayMs = a.delayMinutes * kMinuteMs;
    if (elapsed < delayMs)
        return {kDelaying, 0, static_cast<std::uint16_t>((delayMs - elapsed + kMinuteMs - 1) / kMinuteMs)};
    if (elapsed < delayMs + kPendingMs)
        return {kPending, 0, 0};
    const std::uint64_t stage = (elapsed - delayMs - kPendingMs) / kStageMs;
    if (stage < kRunningStages)
        return {static_cast<std::uint8_t>(stage + 1), static_cast<std::uint8_t>(stage * 100 / kRunningStages), 0};
    return {kNotRunning, 0, 0};
}

bool UnderWay(const ActivationStatus& s) { return s.code != kNotRunning && s.code != kAborted; }

// What the handlers of one host share.
struct FirmwareState {
    FirmwareReceivers receivers;
    std::map<int, Activation> activations;

    std::uint64_t Now(Request& r) { return r.host.SimClock().MonotonicMilliseconds(); }
    bool UnderWayOn(Request& r) {
        auto found = activations.find(r.controllerIndex);
        return found != activations.end() && UnderWay(StatusAt(found->second, Now(r)));
    }
};

typedef std::shared_ptr<FirmwareState> State;

bool Faulted(FirmwareState& s, Request& r, std::uint32_t chunk, Answer& a) {
    return s.receivers.AnswerFault(r.controller.firmwareFaults, r.controllerIndex, "", r.frame.opcode, chunk, a);
}

// Segment n of c in the address: low byte of n, low byte of c, high byte of
// n, high byte of c.
void CollectBuffer(FirmwareState& s, Request& r, Answer& a) {
    const std::uint32_t address = r.frame.address;
    const std::uint32_t n = (address & 0xFF) | ((address >> 16) & 0xFF) << 8;
    const std::uint32_t c = ((address >> 8) & 0xFF) | ((address >> 24) & 0xFF) << 8;
    if (Faulted(s, r, n, a))
        return;
    FirmwareReceiver& receiver = s.receivers.For(r.controllerIndex, "");
    if (!receiver.StageSegment(n, c, r.command.data, r.command.dataLength, kSegmentBytes)) {
        InvalidField(a);
        return;
    }
    Good(a, r.command.dataLength);
}

void FreeCollectedBuffer(FirmwareState& s, Request& r, Answer& a) {
    if (Faulted(s, r, 0, a))
        return;
    s.receivers.For(r.controllerIndex, "").Discard();
    Good(a, 0);
}

// The staged image is checked here; a refused one keeps the running version.
void FlashFirmware(FirmwareState& s, Request& r, Answer& a) {
    if (Faulted(s, r, 0, a))
        return;
    if (r.frame.address != 0 && r.frame.address != 2) {
        InvalidField(a);
        return;
    }
    FirmwareReceiver& receiver = s.receivers.For(r.controllerIndex, "");
    if (!receiver.Complete()) {
        CheckCondition(a, kSenseIllegalRequest, 0x2C, 0x00);   // command sequence error
        return;
    }
    std::string version, reason;
    const bool good = ReadFirmwareImage(receiver.Image(), FirmwareKind::Controller, r.controller.productId, version, reason);
    receiver.Discard();
    if (!good) {
        CheckCondition(a, kSenseIllegalRequest, 0x26, 0x00);   // invalid field in parameter list
        return;
    }
    std::string error;
    const bool kept = r.host.ChangeController(static_cast<std::size_t>(r.controllerIndex), [&version](Controller& c) {
        c.firmware = version;
        return Touched::Model;
    }, error);
    if (!kept) {
        CheckCondition(a, kSenseHardwareError, 0x44, 0x00);
        return;
    }
    Good(a, 0);
}

std::vector<std::uint8_t> ResponseData(std::uint16_t flags) {
    typedef L::_OFA_RESPONSE_DATA R;
    std::vector<std::uint8_t> reply(R::structureSize, 0);
    reply[0] = flags != 0 ? 1 : 0;
    reply[1] = static_cast<std::uint8_t>(flags & 0xFF);
    reply[2] = static_cast<std::uint8_t>(flags >> 8);
    return reply;
}

std::vector<std::uint8_t> AbortData(std::uint8_t code) {
    typedef L::_OFA_ABORT_DATA A;
    std::vector<std::uint8_t> reply(A::structureSize, 0);
    Payload::Typed<A> data(reply.data(), reply.size());
    data.set(A::bResponseCode, code != 0 ? 1 : 0);
    data.set(A::bFailureReason, code);
    return reply;
}

std::vector<std::uint8_t> Initiate(FirmwareState& s, Request& r) {
    typedef L::_OFA_INITIATE_DATA I;
    if (r.controller.ofaValidateFlags != 0)
        return ResponseData(r.controller.ofaValidateFlags);
    if (s.UnderWayOn(r))
        return ResponseData(kActivationRunningFlag);
    std::uint16_t delay = 0;
    if (r.command.data != nullptr && r.command.dataLength >= I::structureSize)
        delay = static_cast<std::uint16_t>(
            Payload::Typed<I>(static_cast<const void*>(r.command.data), r.command.dataLength).value(I::wDelayTimeMinutes));
    Activation started;
    started.startMs = s.Now(r);
    started.delayMinutes = delay;
    s.activations[r.controllerIndex] = started;
    return ResponseData(0);
}

// Only a delayed or pending activation can be stopped.
std::vector<std::uint8_t> Abort(FirmwareState& s, Request& r) {
    if (r.controller.ofaAbortCode)
        return AbortData(*r.controller.ofaAbortCode);
    auto found = s.activations.find(r.controllerIndex);
    if (found == s.activations.end())
        return AbortData(2);
    const ActivationStatus status = StatusAt(found->second, s.Now(r));
    if (!UnderWay(status))
        return AbortData(2);
    if (status.code != kDelaying && status.code != kPending)
        return AbortData(3);
    found->second.aborted = true;
    return AbortData(0);
}

void ActivationWrite(FirmwareState& s, Request& r, Answer& a) {
    if (Faulted(s, r, r.frame.address, a))
        return;
    std::vector<std::uint8_t> reply;
    switch (r.frame.address) {
    case 2: reply = Initiate(s, r); break;
    case 4: reply = Abort(s, r); break;
    case 5: reply = ResponseData(0); break;
    default: InvalidField(a); return;
    }
    AnswerStructure(r, a, reply);
}

void ActivationRead(FirmwareState& s, const Handler& before, Request& r, Answer& a) {
    typedef L::_OFA_INITIATE_STATUS_DATA O;
    if (r.frame.address == 1) {
        if (!Faulted(s, r, 1, a))
            ReplyStructure(r, a, ResponseData(r.controller.ofaValidateFlags));
        return;
    }
    auto found = s.activations.find(r.controllerIndex);
    if (r.frame.address != 3 || found == s.activations.end()) {
        if (before)
            before(r, a);
        else
            InvalidCommand(a);
        return;
    }
    const ActivationStatus status = StatusAt(found->second, s.Now(r));
    std::vector<std::uint8_t> payload(O::structureSize, 0);
    Payload::Typed<O> o(payload.data(), payload.size());
    o.set(O::bCurrentStatus, status.code);
    o.set(O::bPercentComplete, status.percent);
    o.set(O::wDelayTimeSet, found->second.delayMinutes);
    o.set(O::wDelayTimeRemaining, status.remainingMinutes);
    ReplyStructure(r, a, payload);
}

} // namespace

void InstallControllerFirmware(Host& host) {
    Emulator& e = host.Controllers();
    State state = std::make_shared<FirmwareState>();
    const Handler statusBefore = e.BmicHandler(false, 0xD4);
    e.RegisterBmic(true, 0xD2, [state](Request& r, Answer& a) { CollectBuffer(*state, r, a); });
    e.RegisterBmic(true, 0xD3, [state](Request& r, Answer& a) { FreeCollectedBuffer(*state, r, a); });
    e.RegisterBmic(true, 0xF7, [state](Request& r, Answer& a) { FlashFirmware(*state, r, a); });
    e.RegisterBmic(true, 0xD4, [state](Request& r, Answer& a) { ActivationWrite(*state, r, a); });
    e.RegisterBmic(false, 0xD4,
                   [state, statusBefore](Request& r, Answer& a) { ActivationRead(*state, statusBefore, r, a); });
}

} // namespace Sim
