#ifndef VEK_SIM_EMULATOR_TARGETS_CONTROLLEREVENTLOG_H
#define VEK_SIM_EMULATOR_TARGETS_CONTROLLEREVENTLOG_H

#include <cstdint>
#include <vector>

#include "sim/scenario/Scenario.h"

namespace Sim {

// Writes the controller's event log (count, start slot and the ring of
// 44-byte big-endian records) into a reserved information sector image.
// Leaves the image alone when the scenario gives the controller no event
// log or the image is too small to hold the area.
void PutEventLog(const Controller& controller, std::vector<std::uint8_t>& image);

} // namespace Sim

#endif
