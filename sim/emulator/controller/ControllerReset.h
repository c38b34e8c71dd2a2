#ifndef VEK_SIM_EMULATOR_CONTROLLER_CONTROLLERRESET_H
#define VEK_SIM_EMULATOR_CONTROLLER_CONTROLLERRESET_H

// The host driver's controller reset request: kinds 1 (IOP) and 3 (full)
// reboot the controller, 2 (driver soft) leaves it as it is; every kind
// taken is kept in the state.

#include <cstdint>

#include "sim/host/Host.h"

namespace Sim {

// Answers a reset of a known kind (1 to 3): 0, or -1 with errno EBUSY
// while the scenario's busy answers last, EIO when it refuses resets, or
// the reason the change could not be kept.
int TakeControllerReset(Host& host, int controller, std::uint8_t kind);

// What a reboot does to the run-time state: paused background activity
// resumes, the identification LEDs go dark and the parameter block's
// next-reboot values become current.
void RebootController(Controller& controller);

} // namespace Sim

#endif
