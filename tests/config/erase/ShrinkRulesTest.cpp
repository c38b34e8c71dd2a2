// The drive-count and size arithmetic of removing drives from an array, on
// hand-built trees.

#include <gtest/gtest.h>

#include <vector>

#include "config/erase/ShrinkRules.h"
#include "config/TransformationNames.h"
#include "tests/config/FilterTrees.h"

namespace {

using FilterTrees::Settings;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;

const unsigned long long ALL_ONES = ~0ull;
const char* const OTHER_LEVEL = "ATTR_VALUE_RAID_UNKNOWN";

Settings level(const char* raid, const char* groups = "", const char* usable = "") {
    return {{LD::ATTR_NAME_RAID, raid}, {LD::ATTR_NAME_PARITY_GROUP_COUNT, groups}, {LD::ATTR_NAME_USEABLE_BLOCKS, usable}};
}

TEST(ShrinkRules, StepsAndMinimums) {
    const struct Case {
        const char* raid;
        const char* groups;
        unsigned short drives;
        bool removeGroups;
        unsigned short step, minimum;
    } cases[] = {
        {LD::ATTR_VALUE_RAID_0, "", 4, false, 1, 1},
        {LD::ATTR_VALUE_RAID_1, "", 4, false, 2, 2},
        {LD::ATTR_VALUE_RAID_10, "", 6, true, 2, 2},
        {LD::ATTR_VALUE_RAID_1ZUR, "", 3, false, 3, 3},
        {LD::ATTR_VALUE_RAID_10ZUR, "", 6, false, 3, 3},
        {LD::ATTR_VALUE_RAID_5, "", 5, false, 1, 3},
        {LD::ATTR_VALUE_RAID_6, "", 6, false, 1, 4},
        {LD::ATTR_VALUE_RAID_50, "3", 12, false, 3, 9},
        {LD::ATTR_VALUE_RAID_50, "3", 12, true, 4, 8},
        {LD::ATTR_VALUE_RAID_60, "2", 8, false, 2, 8},
        {LD::ATTR_VALUE_RAID_60, "2", 8, true, 4, 8},
        {OTHER_LEVEL, "", 4, false, 1, 0xFFFF},
        {"", "", 4, true, 1, 0xFFFF},
        // A layout with no parity group, or fewer drives than groups, admits no shrink.
        {LD::ATTR_VALUE_RAID_50, "0", 4, true, 1, 0xFFFF},
        {LD::ATTR_VALUE_RAID_50, "", 4, false, 1, 0xFFFF},
        {LD::ATTR_VALUE_RAID_60, "5", 4, true, 1, 0xFFFF},
        {LD::ATTR_VALUE_RAID_60, "5", 4, false, 1, 0xFFFF},
    };
    for (const Case& c : cases) {
        FilterTrees::Tree tree;
        Schema::DevicePtr ld = tree.logicalDrive(tree.array(0, {0, 1}), level(c.raid, c.groups));
        EXPECT_EQ(c.step, moduloDriveCount(ld, c.drives, c.removeGroups)) << c.raid << " P=" << c.groups << " " << c.removeGroups;
        EXPECT_EQ(c.minimum, minimumDriveCount(ld, c.drives, c.removeGroups)) << c.raid << " P=" << c.groups << " " << c.removeGroups;
    }
}

TEST(ShrinkRules, BlocksForDriveCount) {
    const struct Case {
        const char* what;
        std::vector<Settings> logicalDrives;
        unsigned short current, next;
        bool removeGroups;
        unsigned long long blocks;
    } cases[] = {
        {"no logical drive", {}, 4, 3, false, 0},
        {"RAID 5 of 1,000 at 4 drives", {level(LD::ATTR_VALUE_RAID_5, "", "1000")}, 4, 4, false, 1336},
        {"RAID 5 of 1,000 at 3 drives", {level(LD::ATTR_VALUE_RAID_5, "", "1000")}, 4, 3, false, 1500},
        {"RAID 6 at 5 drives", {level(LD::ATTR_VALUE_RAID_6, "", "1000")}, 6, 5, false, 334 * 5},
        {"RAID 50, P = 3, 12 to 9 drives keeping the layout", {level(LD::ATTR_VALUE_RAID_50, "3", "600")}, 12, 9, false, 100 * 9},
        {"RAID 50, P = 3, 12 to 8 drives removing groups", {level(LD::ATTR_VALUE_RAID_50, "3", "600")}, 12, 8, true, 100 * 8},
        {"RAID 60, P = 2, 8 drives", {level(LD::ATTR_VALUE_RAID_60, "2", "400")}, 8, 8, false, 100 * 8},
        {"RAID 60, P = 3, 12 to 8 drives removing groups", {level(LD::ATTR_VALUE_RAID_60, "3", "400")}, 12, 8, true, 100 * 8},
        {"RAID 1 + RAID 0 + a level outside the rules",
         {level(LD::ATTR_VALUE_RAID_1, "", "600"), level(LD::ATTR_VALUE_RAID_0, "", "100"), level(OTHER_LEVEL, "", "100")}, 4, 2,
         false, 1300},
        {"the same at 9 drives",
         {level(LD::ATTR_VALUE_RAID_1, "", "600"), level(LD::ATTR_VALUE_RAID_0, "", "100")}, 4, 9, false, 1300},
        {"RAID 1ZUR keeps three copies", {level(LD::ATTR_VALUE_RAID_1ZUR, "", "50")}, 3, 3, false, 150},
        // No data drive left: a need no capacity passes.
        {"RAID 5 at 1 drive", {level(LD::ATTR_VALUE_RAID_5, "", "1000")}, 3, 1, false, ALL_ONES},
        {"RAID 5 at 0 drives", {level(LD::ATTR_VALUE_RAID_5, "", "1000")}, 3, 0, false, ALL_ONES},
        {"RAID 6 at 2 drives", {level(LD::ATTR_VALUE_RAID_6, "", "1000")}, 4, 2, false, ALL_ONES},
        {"RAID 50 with N = G", {level(LD::ATTR_VALUE_RAID_50, "3", "600")}, 12, 3, false, ALL_ONES},
        {"RAID 60 with N = 2G", {level(LD::ATTR_VALUE_RAID_60, "2", "400")}, 8, 4, false, ALL_ONES},
        {"RAID 50 with no parity group, removing groups", {level(LD::ATTR_VALUE_RAID_50, "0", "600")}, 12, 8, true, ALL_ONES},
        {"RAID 50 with fewer drives than groups, removing groups", {level(LD::ATTR_VALUE_RAID_50, "5", "600")}, 4, 3, true,
         ALL_ONES},
        {"an impossible need swallows the others",
         {level(LD::ATTR_VALUE_RAID_0, "", "100"), level(LD::ATTR_VALUE_RAID_6, "", "100")}, 4, 2, false, ALL_ONES},
    };
    for (const Case& c : cases) {
        FilterTrees::Tree tree;
        Schema::DevicePtr array = tree.array(0, {0, 1, 2});
        for (const Settings& ld : c.logicalDrives)
            tree.logicalDrive(array, ld);
        EXPECT_EQ(c.blocks, totalBlocksForDriveCount(array, c.current, c.next, c.removeGroups)) << c.what;
    }
}

// A wrapped minimum or block need would be small enough to pass a count or
// capacity test the layout cannot meet: both stop at their limit instead.
TEST(ShrinkRules, MinimumsAndBlockNeedsStopAtTheirLimitInsteadOfWrapping) {
    const struct {
        const char* raid;
        const char* groups;
        unsigned short drives;
        bool removeGroups;
        unsigned short step;
    } minimums[] = {
        {LD::ATTR_VALUE_RAID_50, "30000", 60000, false, 30000},
        {LD::ATTR_VALUE_RAID_60, "20000", 60000, false, 20000},
        {LD::ATTR_VALUE_RAID_50, "1", 40000, true, 40000},
    };
    for (const auto& c : minimums) {
        FilterTrees::Tree tree;
        Schema::DevicePtr ld = tree.logicalDrive(tree.array(0, {0, 1}), level(c.raid, c.groups));
        EXPECT_EQ(c.step, moduloDriveCount(ld, c.drives, c.removeGroups)) << c.raid << " P=" << c.groups;
        EXPECT_EQ(0xFFFF, minimumDriveCount(ld, c.drives, c.removeGroups)) << c.raid << " P=" << c.groups;
    }
    const struct {
        const char* what;
        std::vector<Settings> logicalDrives;
        unsigned short current, next;
    } needs[] = {
        {"mirror copies beyond 64 bits", {level(LD::ATTR_VALUE_RAID_1, "", "9223372036854775809")}, 2, 2},
        {"a sum beyond 64 bits",
         {level(LD::ATTR_VALUE_RAID_0, "", "18446744073709551615"), level(LD::ATTR_VALUE_RAID_0, "", "1")}, 1, 1},
        {"parity product beyond 64 bits", {level(LD::ATTR_VALUE_RAID_5, "", "18446744073709551615")}, 3, 3},
    };
    for (const auto& c : needs) {
        FilterTrees::Tree tree;
        Schema::DevicePtr array = tree.array(0, {0, 1, 2});
        for (const Settings& ld : c.logicalDrives)
            tree.logicalDrive(array, ld);
        EXPECT_EQ(ALL_ONES, totalBlocksForDriveCount(array, c.current, c.next, false)) << c.what;
    }
}

TEST(ShrinkRules, SparesAgainstTheSmallestRemainingDataDrive) {
    const struct Case {
        const char* spareBlocks; // nullptr: no spare
        std::initializer_list<unsigned int> removed;
        bool ok;
    } cases[] = {
        {nullptr, {}, true},      {"1000", {}, true},       {"999", {}, false},         {"2000", {0}, true},
        {"1999", {0}, false},     {"5000", {0, 1, 2}, false}, {nullptr, {0, 1, 2}, true}, {"", {}, false},
    };
    for (const Case& c : cases) {
        FilterTrees::Tree tree;
        Schema::DevicePtr arrayDevice = tree.array(0, {0, 1, 2, 4}, {3, 5});
        tree.drive(0, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {{PD::ATTR_NAME_TOTAL_BLOCKS, "1000"}});
        tree.drive(1, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {{PD::ATTR_NAME_TOTAL_BLOCKS, "2000"}});
        tree.drive(2, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {{PD::ATTR_NAME_TOTAL_BLOCKS, "3000"}});
        tree.drive(4, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {}); // no size: not measured
        tree.drive(5, Schema::PhysicalDrive::DRIVE_TYPE_SPARE, {}); // no size: not measured
        tree.drive(9, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {{PD::ATTR_NAME_TOTAL_BLOCKS, "10"}});  // another array's
        tree.drive(10, Schema::PhysicalDrive::DRIVE_TYPE_SPARE, {{PD::ATTR_NAME_TOTAL_BLOCKS, "1"}}); // another array's
        if (c.spareBlocks != nullptr)
            tree.drive(3, Schema::PhysicalDrive::DRIVE_TYPE_SPARE, {{PD::ATTR_NAME_TOTAL_BLOCKS, c.spareBlocks}});
        const Schema::Array& array = dynamic_cast<const Schema::Array&>(*arrayDevice);
        EXPECT_EQ(c.ok, isSpareDriveSizeOK(array, tree.controller, tree.map(c.removed)))
            << (c.spareBlocks ? c.spareBlocks : "none") << " removed " << c.removed.size();
    }
}

} // namespace
