/*
 * Takes a host's reset request and applies its effect to the controller's state. A request passes
 * the index check, the busy answers and the refusal in that order; only then is the controller
 * changed through the host, and the reset is recorded once that change is kept.
 */
#include "sim/emulator/controller/ControllerReset.h"

#include <cerrno>

#include "sim/emulator/controller/OutOfBandSettings.h"
#include "sim/emulator/controller/PendingParameters.h"
#include "sim/emulator/controller/PortSettingsStore.h"

namespace Sim {

void RebootController(Controller& controller) {
    controller.background = BackgroundPause();
    controller.maintenance.duration = 0;
    controller.maintenance.flags.clear();
    TakePendingParameters(controller);
    TakePendingPortSettings(controller);
    TakeOutOfBandReboot(controller);
}

int TakeControllerReset(Host& host, int controller, std::uint8_t kind) {
    Scenario& model = host.Model();
    if (controller < 0 || static_cast<std::size_t>(controller) >= model.controllers.size()) {
        errno = ENODEV;
        return -1;
    }
    const Controller& current = model.controllers[static_cast<std::size_t>(controller)];
    std::uint32_t& busy = host.ResetBusyGiven(controller);
    // Busy answers are counted per controller: with resetBusy at 2, two requests get EBUSY and the
    // third goes on.
    if (busy < current.resetBusy) {
        ++busy;
        errno = EBUSY;
        return -1;
    }
    if (current.resetFails) {
        errno = EIO;
        return -1;
    }
    std::string error;
    const bool kept = host.ChangeController(static_cast<std::size_t>(controller), [kind](Controller& c) {
        // The oldest entry makes room, so the history holds at most kMaxResets kinds.
        if (c.resets.size() >= Controller::kMaxResets)
            c.resets.erase(c.resets.begin());
        c.resets.push_back(kind);
        if (kind != 2)
            RebootController(c);
        return Touched::Contents;
    }, error);
    if (!kept) {
        errno = EIO;
        return -1;
    }
    host.RecordReset(controller, kind);
    return 0;
}

} // namespace Sim
