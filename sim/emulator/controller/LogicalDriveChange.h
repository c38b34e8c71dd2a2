#ifndef VEK_SIM_EMULATOR_CONTROLLER_LOGICALDRIVECHANGE_H
#define VEK_SIM_EMULATOR_CONTROLLER_LOGICALDRIVECHANGE_H

// The model with a logical drive configuration block applied to the
// logical drive of that (1-based) number; false, with the model in an
// unknown state, when the controller refuses the block: callers apply it to
// a copy first.

#include <cstdint>
#include <string>
#include <vector>

#include "sim/scenario/Scenario.h"

namespace Sim {

bool ApplyLogicalDriveBlock(Controller& c, int number, const std::vector<std::uint8_t>& block);

// The locations of the data drives a block assigns; false when one names no
// drive of the controller.
bool BlockDataDrives(const Controller& c, const std::vector<std::uint8_t>& block, std::vector<std::string>& locations);

// "A" ... "Z", then "AA" ...: the first id no array of the controller has.
std::string FreeArrayId(const Controller& c);

} // namespace Sim

#endif
