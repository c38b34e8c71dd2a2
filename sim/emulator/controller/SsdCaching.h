#ifndef VEK_SIM_EMULATOR_CONTROLLER_SSDCACHING_H
#define VEK_SIM_EMULATOR_CONTROLLER_SSDCACHING_H

// The SSD caching pairs of the model as the logical drive configuration
// carries them.

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/scenario/Scenario.h"

namespace Sim {

// Bytes 268-299 of a logical drive's configuration: its role in a pair, the
// other member's number and the pair's algorithm, write policy, line,
// command limits and warm depth. A caching logical drive caching nothing is
// still a caching volume, in no pair.
void PutCachingPair(Payload::Typed<Payload::Layout::_LOGICAL_DRIVE_CONFIG>& config, const Controller& controller,
                    const Array& array, const LogicalDrive& drive);

} // namespace Sim

#endif
