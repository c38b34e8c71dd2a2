#ifndef VEK_SIM_EMULATOR_LOGICALDRIVECHANGE_H
#define VEK_SIM_EMULATOR_LOGICALDRIVECHANGE_H

// The model with a logical drive configuration block applied to the
// logical drive of that (1-based) number; false, with the model in an
// unknown state, when the controller refuses the block: callers apply it to
// a copy first.

#include <cstdint>
#include <vector>

#include "sim/Scenario.h"

namespace Sim {

bool ApplyLogicalDriveBlock(Controller& c, int number, const std::vector<std::uint8_t>& block);

} // namespace Sim

#endif
