#ifndef VEK_SIM_EMULATOR_CONTROLLER_OUTOFBANDSETTINGS_H
#define VEK_SIM_EMULATOR_CONTROLLER_OUTOFBANDSETTINGS_H

// What a controller reboot does to its out-of-band settings and an injected
// fault: the pending message interface comes into force, the lockup ends.

#include "sim/host/Host.h"

namespace Sim {

void TakeOutOfBandReboot(Controller& controller);

} // namespace Sim

#endif
