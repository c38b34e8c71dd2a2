#ifndef VEK_SIM_EMULATOR_CONTROLLER_LOGICALDRIVEREMOVAL_H
#define VEK_SIM_EMULATOR_CONTROLLER_LOGICALDRIVEREMOVAL_H

// Taking logical drives out of the emulated controller's model.

#include "sim/scenario/Scenario.h"

namespace Sim {

// Removes logical drive `number` (the scenario's number) and its array when
// that is left empty; the array's drives and spares become unassigned. The
// caller reindexes.
void RemoveLogicalDrive(Controller& controller, int number);

} // namespace Sim

#endif
