#ifndef VEK_SIM_EMULATOR_CONTROLLER_CONTROLLERPORTS_H
#define VEK_SIM_EMULATOR_CONTROLLER_CONTROLLERPORTS_H

// The controller's connectors as its senses report them: the port tables
// of Sense Subsystem Information (66h) and the connector modes of Sense
// Controller Parameters (64h).

#include <cstdint>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/scenario/Scenario.h"

namespace Sim {

// Fills the port counts, port and additional port tables, long names and
// managed cables into a 66h answer and sets its total length.
void FillPortTables(const Controller& controller, std::vector<std::uint8_t>& subsystem);

// The 64h answer of a controller whose parameters were never set: zero but
// for the pending mode of each connector.
std::vector<std::uint8_t> DefaultControllerParameters(const Controller& controller);

// The connection numbers of the ports a drive is reached through (its own
// port and its paths' ports) for its identify answer; the unused entries
// hold FFh. Nothing on a controller without ports.
std::vector<std::uint8_t> ConnectorInfo(const Controller& controller, const PhysicalDrive& drive);

// Fills the phy tables of an identify answer from a device's phys.
void PutPhys(const std::vector<DevicePhy>& phys, std::optional<std::uint16_t> count,
             Payload::Typed<Payload::Layout::_PHYSICAL_DRIVE_STATUS>& id);

} // namespace Sim

#endif
