#include "sim/scenario/ArrayHealth.h"

#include <algorithm>
#include <cstddef>
#include <set>

namespace Sim {

namespace {

bool Failed(const Controller& controller, const std::string& location) {
    const PhysicalDrive* d = controller.FindDrive(location);
    return d != nullptr && d->state == "Failed";
}

bool Holds(const std::vector<std::string>& list, const std::string& location) {
    return std::find(list.begin(), list.end(), location) != list.end();
}

bool OneOf(const std::string& raid, std::initializer_list<const char*> levels) {
    for (const char* level : levels)
        if (raid == level) return true;
    return false;
}

bool Redundant(const std::string& raid) {
    return OneOf(raid, {"1", "10", "1+0", "1ADM", "10ADM", "1TRIPLE", "10TRIPLE", "4", "5", "6", "50", "60"});
}

// Whether the failures (by data drive position) leave every set of drives
// that mirror one another with a drive, or every parity group within the
// failures it tolerates. The sets are the controller's own pairing: a
// mirror pairs the first half of the drives with the second, triple
// mirrors put three drives in a set, RAID 50 and 60 divide their drives
// into their parity groups. Drive i of a mirror pairs with drive
// (i + n/2) mod n.
bool Tolerated(const LogicalDrive& drive, const std::vector<bool>& failed) {
    const std::size_t n = failed.size();
    const std::size_t failures = static_cast<std::size_t>(std::count(failed.begin(), failed.end(), true));
    if (failures == 0) return true;
    const std::string& raid = drive.raid;
    if (OneOf(raid, {"1", "10", "1+0"})) {
        for (std::size_t i = 0; i < n; ++i)
            if (failed[i] && failed[(i + n / 2) % n]) return false;
        return true;
    }
    if (OneOf(raid, {"1ADM", "10ADM", "1TRIPLE", "10TRIPLE"})) {
        for (std::size_t set = 0; set < n; set += 3) {
            bool kept = false;
            for (std::size_t i = set; i < std::min(set + 3, n); ++i) kept = kept || !failed[i];
            if (!kept) return false;
        }
        return true;
    }
    if (OneOf(raid, {"5", "4"})) return failures <= 1;
    if (raid == "6") return failures <= 2;
    if (OneOf(raid, {"50", "60"})) {
        const std::size_t tolerated = raid == "50" ? 1 : 2;
        const std::size_t groups = std::max<std::size_t>(drive.parityGroups, 1);
        const std::size_t perGroup = std::max<std::size_t>(n / groups, 1);
        std::vector<std::size_t> perGroupFailures(n / perGroup + 1, 0);
        for (std::size_t i = 0; i < n; ++i)
            if (failed[i] && ++perGroupFailures[i / perGroup] > tolerated) return false;
        return true;
    }
    return false;   // RAID 0 and any level without redundancy
}

bool AnyFailed(const Controller& controller, const std::vector<std::string>& locations) {
    return std::any_of(locations.begin(), locations.end(),
                       [&controller](const std::string& location) { return Failed(controller, location); });
}

bool RebuildsAny(const Array& array) {
    return std::any_of(array.logicalDrives.begin(), array.logicalDrives.end(),
                       [](const LogicalDrive& ld) { return Redundant(ld.raid); });
}

// The takeovers of every array of the controller, by array. A spare may be
// shared by arrays: it stands in for one drive of the controller at a time,
// those kept first, then in the arrays' order.
std::vector<std::vector<SpareTakeover>> AllSpareTakeovers(const Controller& controller) {
    std::vector<std::vector<SpareTakeover>> all(controller.arrays.size());
    std::set<std::string> taken, covered;
    for (std::size_t a = 0; a < controller.arrays.size(); ++a) {
        const Array& each = controller.arrays[a];
        for (const SpareTakeover& t : each.spareTakeovers) {
            if (!Holds(each.spares, t.spare) || Failed(controller, t.spare) || !Holds(each.drives, t.failed) ||
                !Failed(controller, t.failed) || taken.count(t.spare) || covered.count(t.failed) || !RebuildsAny(each))
                continue;
            taken.insert(t.spare);
            covered.insert(t.failed);
            all[a].push_back(t);
        }
    }
    for (std::size_t a = 0; a < controller.arrays.size(); ++a) {
        const Array& each = controller.arrays[a];
        if (!RebuildsAny(each)) continue;
        std::size_t next = 0;
        for (const std::string& location : each.drives) {
            if (!Failed(controller, location) || covered.count(location)) continue;
            while (next < each.spares.size() &&
                   (taken.count(each.spares[next]) || Failed(controller, each.spares[next])))
                ++next;
            if (next == each.spares.size()) break;
            taken.insert(each.spares[next]);
            covered.insert(location);
            all[a].push_back({each.spares[next++], location, false});
        }
    }
    return all;
}

} // namespace

std::vector<SpareTakeover> ActiveSpares(const Controller& controller, const Array& array) {
    // Nothing to stand in for, or nothing a spare could rebuild.
    if (array.spares.empty() || !AnyFailed(controller, array.drives) || !RebuildsAny(array)) return {};
    const std::vector<std::vector<SpareTakeover>> all = AllSpareTakeovers(controller);
    for (std::size_t a = 0; a < controller.arrays.size(); ++a)
        if (&controller.arrays[a] == &array) return all[a];
    return {};
}

std::string RecoveryTarget(const Controller& controller, const Array& array) {
    for (auto it = array.drives.rbegin(); it != array.drives.rend(); ++it)
        if (!Failed(controller, *it)) return *it;
    return std::string();
}

std::vector<std::string> RebuildingHealedDrives(const Controller& controller, const Array& array,
                                                const LogicalDrive& drive) {
    std::vector<std::string> rebuilding;
    if (!drive.healing) return rebuilding;
    for (const std::string& location : drive.healedDrives)
        if (Holds(array.drives, location) && !Failed(controller, location)) rebuilding.push_back(location);
    return rebuilding;
}

std::uint8_t UnitStatusFromDrives(const Controller& controller, const Array& array, const LogicalDrive& drive) {
    const bool healing = drive.healing && !drive.healedDrives.empty();
    if (!healing && !AnyFailed(controller, array.drives)) return kUnitOk;
    const std::vector<SpareTakeover> takeovers = ActiveSpares(controller, array);
    std::set<std::string> madeGood;
    bool rebuilding = false;
    for (const SpareTakeover& t : takeovers) {
        if (t.rebuilt) madeGood.insert(t.failed);
        else rebuilding = true;
    }
    // A drive a heal put in holds no data until its rebuild is done.
    const std::vector<std::string> healed = RebuildingHealedDrives(controller, array, drive);
    rebuilding = rebuilding || !healed.empty();
    // No spare makes good a drive of a level without redundancy.
    const bool redundant = Redundant(drive.raid);
    std::vector<bool> failed;
    bool any = false;
    for (const std::string& location : array.drives) {
        const bool lost = (Failed(controller, location) && (!redundant || !madeGood.count(location))) ||
                          (healing && Holds(drive.healedDrives, location));
        failed.push_back(lost);
        any = any || lost;
    }
    if (!any) return kUnitOk;
    if (!Tolerated(drive, failed)) return kUnitFailed;
    return rebuilding ? kUnitRecovering : kUnitInterimRecovery;
}

void KeepSpareTakeovers(Controller& controller) {
    const std::vector<std::vector<SpareTakeover>> kept = AllSpareTakeovers(controller);
    for (std::size_t a = 0; a < kept.size(); ++a) controller.arrays[a].spareTakeovers = kept[a];
}

void CompleteSpareRebuilds(Controller& controller) {
    KeepSpareTakeovers(controller);
    for (Array& array : controller.arrays) {
        bool lost = false, keeps = false;
        for (const LogicalDrive& ld : array.logicalDrives) {
            if (!Redundant(ld.raid)) continue;
            lost = lost || UnitStatusFromDrives(controller, array, ld) == kUnitFailed;
            keeps = keeps || ld.keepsRecovering;
        }
        if (lost || keeps) continue;
        for (SpareTakeover& t : array.spareTakeovers) t.rebuilt = true;
    }
}

} // namespace Sim
