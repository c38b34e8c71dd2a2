#ifndef VEK_SIM_EMULATOR_CONTROLLER_DRIVEINFORMATION_H
#define VEK_SIM_EMULATOR_CONTROLLER_DRIVEINFORMATION_H

// The parts of a drive's identify answer (15h) that come from its options:
// flags, speed, unique id, temperatures, connectors, security, sanitize and
// wear fields.

#include "command/payload/Structures.h"
#include "command/payload/Typed.h"
#include "sim/scenario/Scenario.h"

namespace Sim {

void PutDriveOptions(const PhysicalDrive& drive, Payload::Typed<Payload::Layout::_PHYSICAL_DRIVE_STATUS>& id);

} // namespace Sim

#endif
