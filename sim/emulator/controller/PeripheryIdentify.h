#ifndef VEK_SIM_EMULATOR_CONTROLLER_PERIPHERYIDENTIFY_H
#define VEK_SIM_EMULATOR_CONTROLLER_PERIPHERYIDENTIFY_H

// Identify physical drive (15h) of the devices behind the controller that
// are no drives: enclosure processors, expanders and external controllers.

#include <cstdint>

#include "sim/emulator/Emulator.h"

namespace Sim {

// Answers the identify of a device number that names no drive; false when
// it names nothing the controller knows either.
bool IdentifyPeriphery(Request& r, Answer& a, std::uint16_t number);

} // namespace Sim

#endif
