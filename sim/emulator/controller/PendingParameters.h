#ifndef VEK_SIM_EMULATOR_CONTROLLER_PENDINGPARAMETERS_H
#define VEK_SIM_EMULATOR_CONTROLLER_PENDINGPARAMETERS_H

// What a controller reboot makes current of the values its parameter block
// holds for the next reboot: the pending PCIe relaxed ordering and the
// requested sanitize lock.

#include "sim/host/Host.h"

namespace Sim {

void TakePendingParameters(Controller& controller);

// Reboots the controller as a reset of kind 1 or 3 does; false with the
// reason when the change could not be kept.
bool RebootNow(Host& host, std::size_t controller, std::string& error);

} // namespace Sim

#endif
