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

// The spares standing in for the array's failed data drives: those that
// took over one (kept in the array) while both still can, then, for every
// other failed data drive in the array's order, the next spare left. A
// spare shared by arrays stands in for one drive at a time, a failed spare
// for none, and no spare for a drive of an array without redundancy.
std::vector<SpareTakeover> ActiveSpares(const Controller& controller, const Array& array);

// The drives a heal put in that are rebuilding while the logical drive
// recovers: those still data drives of the array and not failed.
std::vector<std::string> RebuildingHealedDrives(const Controller& controller, const Array& array,
                                                const LogicalDrive& drive);

// The drive a recovery that names none rebuilds: the last data drive of
// the array that has not failed ("" when all have).
std::string RecoveryTarget(const Controller& controller, const Array& array);

// Unit status codes (12h bUnitStatus) the drive states give.
const std::uint8_t kUnitOk = 0;
const std::uint8_t kUnitFailed = 1;
const std::uint8_t kUnitInterimRecovery = 3;
const std::uint8_t kUnitRecovering = 5;

// The unit status of a logical drive of the array from its data drives:
// failed beyond what its level tolerates (any failure for RAID 0), else
// recovering while a spare or a drive a heal put in rebuilds, else interim
// recovery while a failure is not made good, else OK. A drive a heal put in
// counts as holding no data until its rebuild is done.
std::uint8_t UnitStatusFromDrives(const Controller& controller, const Array& array, const LogicalDrive& drive);

// Keeps each array's spares with the failed drives they took over, so that
// a later failure does not move them.
void KeepSpareTakeovers(Controller& controller);

// By the next run every spare rebuilding has rebuilt, unless a logical
// drive of its array is told to keep recovering or one it would rebuild has
// failed.
void CompleteSpareRebuilds(Controller& controller);

} // namespace Sim

#endif
