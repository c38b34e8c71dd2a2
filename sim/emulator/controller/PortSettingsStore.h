#ifndef VEK_SIM_EMULATOR_CONTROLLER_PORTSETTINGSSTORE_H
#define VEK_SIM_EMULATOR_CONTROLLER_PORTSETTINGSSTORE_H

#include "sim/scenario/Scenario.h"

namespace Sim {

// At a reboot: the connector modes of the parameter block and the
// next-reboot backplane protocols become the ports' current ones.
void TakePendingPortSettings(Controller& controller);

} // namespace Sim

#endif
