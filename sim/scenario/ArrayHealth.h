#ifndef VEK_SIM_SCENARIO_ARRAYHEALTH_H
#define VEK_SIM_SCENARIO_ARRAYHEALTH_H

// What the states of an array's drives make of it: the spares standing in
// for its failed data drives, and the unit status they give a logical drive
// whose status the scenario does not state outright.

#include <cstdint>
#include <string>
#include <vector>

#include "sim/scenario/Scenario.h"

namespace Sim {

// A failed data drive and the spare standing in for it.
struct SpareTakeover {
    std::string spare;
    std::string failed;
    bool rebuilt = false;   // the spare holds the failed drive's data
};

// The spares that rebuilt for a data drive still failed keep it; every
// other failed data drive, in the array's order, takes the next spare left.
std::vector<SpareTakeover> ActiveSpares(const Controller& controller, const Array& array);

// Unit status codes (12h bUnitStatus) the drive states give.
const std::uint8_t kUnitOk = 0;
const std::uint8_t kUnitFailed = 1;
const std::uint8_t kUnitInterimRecovery = 3;
const std::uint8_t kUnitRecovering = 5;

// The unit status of a logical drive of the array from its data drives:
// failed beyond what its level tolerates (any failure for RAID 0), else
// recovering while a spare rebuilds, else interim recovery while a failure
// is not made good, else OK.
std::uint8_t UnitStatusFromDrives(const Controller& controller, const Array& array, const LogicalDrive& drive);

// By the next run every spare rebuilding has rebuilt, unless a logical
// drive of its array is told to keep recovering.
void CompleteSpareRebuilds(Controller& controller);

} // namespace Sim

#endif
