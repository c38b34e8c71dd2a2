#ifndef VEK_SIM_EMULATOR_CONTROLLERPORTS_H
#define VEK_SIM_EMULATOR_CONTROLLERPORTS_H

// The controller's connectors as its senses report them: the port tables
// of Sense Subsystem Information (66h) and the connector modes of Sense
// Controller Parameters (64h).

#include <cstdint>
#include <vector>

#include "sim/Scenario.h"

namespace Sim {

// Fills the port counts, port and additional port tables, long names and
// managed cables into a 66h answer and sets its total length.
void FillPortTables(const Controller& controller, std::vector<std::uint8_t>& subsystem);

// The 64h answer of a controller whose parameters were never set: zero but
// for the pending mode of each connector.
std::vector<std::uint8_t> DefaultControllerParameters(const Controller& controller);

} // namespace Sim

#endif
