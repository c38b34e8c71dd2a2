#ifndef VEK_SIM_EMULATOR_CONTROLLER_LOGICALDRIVECONFIGURATION_H
#define VEK_SIM_EMULATOR_CONTROLLER_LOGICALDRIVECONFIGURATION_H

// The emulated controller's view of one logical drive of the scenario, by
// the controller's logical drive number (the scenario's number less one):
// its drive maps in device indexes, and the configuration, original
// configuration, status and mirror pairing answers built from them.
//
// The logical-drive store answers sense configuration (50h) from what was
// set (51h); until that moves into the model, these builders are what the
// controller answers from the scenario, and the store can call them.

#include <cstdint>
#include <map>
#include <vector>

#include "sim/scenario/Scenario.h"

namespace Sim {

struct LogicalDriveView {
    const Array* array = nullptr;
    const LogicalDrive* drive = nullptr;
    std::vector<std::uint16_t> data;
    std::vector<std::uint16_t> spares;
    std::vector<std::uint16_t> original;
    std::vector<std::uint16_t> failed;
    std::map<std::uint16_t, std::uint16_t> activeSpares;   // spare -> the failed data drive it stands in for
    std::vector<std::uint16_t> rebuildingSpares;           // the active spares not yet rebuilt
};

// False when the controller has no logical drive of that number.
bool ViewLogicalDrive(const Controller& controller, std::uint16_t number, LogicalDriveView& view);

// The unit status stated outright: the scenario's unit status, else the
// code of its status text (0 when it states neither).
std::uint8_t LogicalDriveUnitStatus(const LogicalDrive& drive);

// The unit status the logical drive status (12h) reports: the one stated
// outright, else the one its data drives give.
std::uint8_t AnsweredUnitStatus(const Controller& controller, const LogicalDriveView& view);

// A logical drive whose rebuild starts: recovering, rebuilding the drives
// given (when known), and recovered by the next run unless the scenario
// keeps it recovering.
void StartRecovery(LogicalDrive& drive, const std::vector<std::string>& rebuilding = {});

// The 1024-byte _LOGICAL_DRIVE_CONFIG of the logical drive, or of its
// original configuration (whose data drives are the original ones); all
// zero when there is no such logical drive.
std::vector<std::uint8_t> ModelConfiguration(const Controller& controller, std::uint16_t number, bool original);

} // namespace Sim

#endif
