// Controller writes that pause and repair: Pause and Resume Background
// Activity (98h, 99h: the address is the hot-plug flag), Recover Cache
// Module (C3h), Fail Physical Drive (F1h), Change Logical Drive
// Configuration (54h) and Bypass Volume State (52h). A configuration written
// back exactly as the controller reports it (51h or 54h) changes nothing
// stored, so a refresh leaves the state file as it was.

#include <cstring>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/scenario/ArrayHealth.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

typedef Payload::Layout::_FAIL_PHYSICAL_DRIVE_OPERATION Fail;

void Background(Request& r, Answer& a, bool pause) {
    const bool held = pause && r.frame.address != 0;
    if (ChangeController(r, a, Touched::Contents, [&](Controller& c) {
            c.background.paused = pause;
            c.background.hotplugHeld = held;
            return true;
        }))
        Good(a, 0);
}

void RecoverCacheModule(Request& r, Answer& a) {
    if (!r.controller.cacheModuleFailed || r.controller.cacheModuleRecovered) {
        InvalidField(a);
        return;
    }
    if (ChangeController(r, a, Touched::Contents, [](Controller& c) {
            c.cacheModuleRecovered = true;
            return true;
        }))
        Good(a, 0);
}

// The drive of the payload's device index is failed, and the spares that
// take over keep their drives; an unknown index is refused and nothing
// changes.
void FailDrive(Request& r, Answer& a) {
    const Command& c = r.command;
    if (c.data == nullptr || c.dataLength < Fail::structureSize) {
        InvalidField(a);
        return;
    }
    const Payload::Typed<Fail> p(static_cast<const void*>(c.data), c.dataLength);
    const std::uint16_t index = static_cast<std::uint16_t>(p.value(Fail::wPhysicalDrive));
    if (ChangeController(r, a, Touched::Model, [index](Controller& controller) {
            const int at = controller.DriveAt(index);
            if (at < 0) return false;
            // The spares standing in already keep their drives, then the
            // new failure takes the next one left.
            KeepSpareTakeovers(controller);
            controller.drives[static_cast<std::size_t>(at)].state = "Failed";
            KeepSpareTakeovers(controller);
            return true;
        }))
        Good(a, c.dataLength);
}

// What sense logical drive configuration (50h) answers for the frame's unit
// at the written length.
std::vector<std::uint8_t> SensedConfiguration(const Handler& sense, Request& r) {
    std::vector<std::uint8_t> buffer(r.command.dataLength, 0);
    Command read = r.command;
    read.data = buffer.data();
    read.direction = Direction::In;
    BmicFrame frame = r.frame;
    frame.write = false;
    frame.opcode = 0x50;
    Request request{r.host, r.controller, r.controllerIndex, read, frame};
    Answer answer;
    sense(request, answer);
    if (answer.scsiStatus != 0) buffer.clear();
    return buffer;
}

// A configuration write: unchanged bytes are taken without storing them,
// others go to the store's set configuration (51h).
void WriteConfiguration(const Handler& sense, const Handler& store, Request& r, Answer& a) {
    const Command& c = r.command;
    if (c.data != nullptr && c.dataLength != 0 && sense) {
        const std::vector<std::uint8_t> now = SensedConfiguration(sense, r);
        if (now.size() == c.dataLength && std::memcmp(now.data(), c.data, now.size()) == 0) {
            Good(a, c.dataLength);
            return;
        }
    }
    if (store) store(r, a);
    else InvalidCommand(a);
}

void BypassVolumeState(Request& r, Answer& a) {
    if (FindLogicalDrive(r.controller, r.frame.unit) == nullptr) {
        InvalidField(a);
        return;
    }
    Good(a, 0);
}

} // namespace

void InstallBackgroundAndRecovery(Host& host) {
    Emulator& e = host.Controllers();
    e.RegisterBmic(true, 0x98, [](Request& r, Answer& a) { Background(r, a, true); });
    e.RegisterBmic(true, 0x99, [](Request& r, Answer& a) { Background(r, a, false); });
    e.RegisterBmic(true, 0xC3, RecoverCacheModule);
    e.RegisterBmic(true, 0xF1, FailDrive);
    const Handler sense = e.BmicHandler(false, 0x50);
    const Handler store = e.BmicHandler(true, 0x51);
    e.RegisterBmic(true, 0x51, [sense, store](Request& r, Answer& a) { WriteConfiguration(sense, store, r, a); });
    // A changed block of change configuration goes on to the handler that
    // takes it into the model.
    const Handler change = e.BmicHandler(true, 0x54);
    e.RegisterBmic(true, 0x54, [sense, change](Request& r, Answer& a) { WriteConfiguration(sense, change, r, a); });
    e.RegisterBmic(true, 0x52, BypassVolumeState);
}

} // namespace Sim
