#ifndef VEK_SIM_EMULATOR_CONTROLLER_LOGICALDRIVEEXTENT_H
#define VEK_SIM_EMULATOR_CONTROLLER_LOGICALDRIVEEXTENT_H

// Where a logical drive lies on each data drive of its array: the offset
// and blocks per drive the scenario gives, else packed after the logical
// drives before it, with its blocks shared by the drives that hold data.

#include <cstdint>

#include "sim/scenario/Scenario.h"

namespace Sim {

struct Extent {
    std::uint64_t offset = 0;
    std::uint64_t blocksPerDrive = 0;
};

Extent LogicalDriveExtent(const Array& array, const LogicalDrive& drive);

} // namespace Sim

#endif
