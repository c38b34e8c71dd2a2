// The heal's size window, offered drives and availability texts, on
// hand-built trees (no controller answers: status reads fail and count as
// acceptable).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/erase/ArrayRepairNames.h"
#include "config/mirror/WriteHealArray.h"
#include "tests/config/FilterTrees.h"

namespace {

using FilterTrees::Settings;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace SA = Interface::StorageMod::Array;
namespace SAC = Interface::StorageMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Generic = Interface::ZELTMod::UnavailableOperationReason;
typedef Operations::WriteHealArray Heal;
const char* const UNIQUE_ID = Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID;
// The largest value the type holds; SizeWindow expects it as the maximum when an array has no
// spares, meaning no upper limit.
const unsigned long long ALL_ONES = ~0ull;
// Spelled out as a string here; offered() sets it to "NO" on the array and on its candidates
// alike.
const char* const SMR = "ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT";

// Both numbers are block counts on one drive. Their sum is where the logical drive ends:
// extent("1000", "2000") ends at 3000, and that end is what the minimum drive size is tested
// against.
Settings extent(const char* offset, const char* blocks) {
    return {{LD::ATTR_NAME_DATA_OFFSET, offset}, {LD::ATTR_NAME_BLOCKS_PER_DRIVE, blocks}, {LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_1}};
}

// A drive's usable size is the total less the reserved blocks, so sized("4100", "100") stands for
// 4000 usable blocks.
Settings sized(const char* total, const char* reserved = "0") {
    return {{PD::ATTR_NAME_TOTAL_BLOCKS, total}, {PD::ATTR_NAME_RIS_BLOCKS, reserved}};
}

TEST(HealArrayRules, SizeWindow) {
    FilterTrees::Tree tree;
    Schema::DevicePtr array = tree.array(0, {0, 1});
    // With no logical drives and no spares the window is open at both ends: zero below, all ones
    // above.
    EXPECT_EQ(0u, Heal::minimumDriveSize(array));
    EXPECT_EQ(ALL_ONES, Heal::maximumDriveSize(array));
    tree.logicalDrive(array, extent("1000", "2000"));
    tree.logicalDrive(array, extent("0", "1000"));
    // The two extents end at 1000 + 2000 = 3000 and 0 + 1000 = 1000. The smaller one is added last
    // and must not lower the minimum.
    EXPECT_EQ(3000u, Heal::minimumDriveSize(array));

    Schema::DevicePtr large = tree.drive(5, Schema::PhysicalDrive::DRIVE_TYPE_SPARE, sized("5000"));
    Schema::DevicePtr small = tree.drive(6, Schema::PhysicalDrive::DRIVE_TYPE_SPARE, sized("4000"));
    Schema::DevicePtr unsized = tree.drive(7, Schema::PhysicalDrive::DRIVE_TYPE_SPARE, {});
    // The spare without a size must be passed over. Counted as zero blocks it would pull the
    // maximum down to 0 instead of 5000.
    FilterTrees::Tree::associate(array, SA::ASSOCIATION_SPARE_DRIVE, {large, unsized});
    EXPECT_EQ(5000u, Heal::maximumDriveSize(array));
    FilterTrees::Tree::associate(array, SA::ASSOCIATION_SPARE_DRIVE, {large, small, unsized});
    // The smallest sized spare sets the maximum, so adding the 4000 block drive lowers it from
    // 5000.
    EXPECT_EQ(4000u, Heal::maximumDriveSize(array));

    // The window is now 3000 to 4000 with both ends included. 3100 - 101 = 2999 is one block short
    // and 4100 - 99 = 4001 one block over, while 4100 - 100 = 4000 just fits. The last two rows
    // fail if the reserved blocks are not subtracted correctly.
    const struct Case {
        const char* total;
        const char* reserved;
        bool good;
    } cases[] = {{"3000", "0", true}, {"3100", "101", false}, {"4000", "0", true}, {"4100", "99", false}, {"4100", "100", true}};
    for (const Case& c : cases) {
        Schema::DevicePtr candidate = tree.drive(20, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED, sized(c.total, c.reserved));
        EXPECT_EQ(c.good, Heal::hasGoodSize(candidate, array)) << c.total << " - " << c.reserved;
    }
}

// An array of two failed data drives and unassigned candidates of the
// given totals; the offered ids in order with their default marks.
std::string offered(const std::vector<const char*>& totals, bool predictiveOn, const char* predictiveDriveTotal = nullptr) {
    FilterTrees::Tree tree;
    Schema::DevicePtr array = tree.array(0, {0, 1, 2});
    // The candidates below get the same interface, block size and recording support, so that just
    // their size and status, and the controller's predictive setting, differ from case to case.
    FilterTrees::apply(array, {{SA::ATTR_NAME_INTERFACE, "SAS"}, {SA::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE, "512"}, {SMR, "NO"}});
    if (predictiveOn)
        FilterTrees::apply(tree.controller, {{SAC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, SAC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED}});
    // The extent ends at 3000 blocks, the least a replacement must have.
    tree.logicalDrive(array, extent("0", "3000"));
    const Settings failed = {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_FAILED}};
    // Two of the three data drives have failed, which is where the "2-2" in the expected texts
    // comes from: as many replacements as failures, no fewer and no more.
    FilterTrees::Tree::associate(array, SA::ASSOCIATION_DATA_DRIVE,
                                 {tree.drive(0, Schema::PhysicalDrive::DRIVE_TYPE_DATA, failed),
                                  tree.drive(1, Schema::PhysicalDrive::DRIVE_TYPE_DATA, failed),
                                  tree.drive(2, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_OK}})});
    // Candidates are numbered from 10 up, clear of the data drives 0 to 2.
    unsigned short number = 10;
    std::vector<std::pair<const char*, const char*> > extra;
    // The predictive failure drive is put in first. Its place in the output still comes from its
    // size, not from this order.
    if (predictiveDriveTotal != nullptr)
        extra.push_back({predictiveDriveTotal, PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE});
    for (const char* total : totals)
        extra.push_back({total, PD::ATTR_VALUE_STATUS_OK});
    for (const auto& e : extra) {
        // The id is built from the total, so the result reads as a list of sizes. Two equal totals
        // would share one id and could not be told apart in the text.
        const std::string id = std::string("U") + e.first;
        tree.drive(number++, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED,
                   {{PD::ATTR_NAME_TOTAL_BLOCKS, e.first}, {PD::ATTR_NAME_RIS_BLOCKS, "0"}, {PD::ATTR_NAME_STATUS, e.second},
                    {PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED}, {PD::ATTR_NAME_INTERFACE, "SAS"},
                    {PD::ATTR_NAME_BLOCK_SIZE, "512"}, {SMR, "NO"}, {UNIQUE_ID, id.c_str()}});
    }
    Heal heal;
    const Common::shared_ptr<Core::Capability> root = heal.getCapabilityPtr(array);
    // A capability without children carries the reason for it. This has to be tested before
    // beginChild() is dereferenced below, as an empty root has no first child.
    if (root->size() == 0)
        return root->getValueFor(Generic::ATTR_NAME_UNAVAILABLE_REASON);
    const Common::shared_ptr<Core::Capability> cls = *root->beginChild();
    // The text starts with the least and greatest number of drives to choose, such as "2-2:".
    std::string out = cls->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM) + "-" +
                      cls->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM) + ":";
    // A star follows the id of a drive that has the default mark, so "U7000*" is preselected and
    // "U9000" merely offered.
    for (auto i = cls->beginChild(); i != cls->endChild(); ++i)
        out += " " + (*i)->getValueFor(UNIQUE_ID) + ((*i)->hasAttribute(CAP::ATTR_NAME_DEFAULT_VALUE) ? "*" : "");
    return out;
}

TEST(HealArrayRules, OfferedDrivesSmallestFirst) {
    // Given as 9000, 7000, 8000, the drives come back sorted. The two smallest are the defaults
    // for the two failed drives, and the third stays on offer unmarked.
    EXPECT_EQ("2-2: U7000* U8000* U9000", offered({"9000", "7000", "8000"}, false));
    // Too small for the logical drive's extent: left out.
    EXPECT_EQ(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE, offered({"9000", "2999"}, false));
    // Totals beyond 32 bits sort by all 64.
    EXPECT_EQ("2-2: U4294967297* U8589934592*", offered({"8589934592", "4294967297"}, false));
    // With predictive spare rebuild off, the drive with a predicted failure is offered like the
    // others and, being smallest, becomes a default.
    EXPECT_EQ("2-2: U3500* U7000* U9000", offered({"9000", "7000"}, false, "3500"));
    // With the setting on, the same drive is left out, and both remaining drives become defaults.
    EXPECT_EQ("2-2: U7000* U9000*", offered({"9000", "7000"}, true, "3500"));
}

TEST(HealArrayRules, AvailabilityTexts) {
    // Rows give the settings for the three levels of the tree and the verdict expected from the
    // filter. The texts are spelled out in full, down to the two spaces before
    // SPLIT_MIRROR_SET_PRIMARY. Note that the second row's cache size is "00", and the array
    // status is still the reason expected.
    const struct Case {
        const char* what;
        Settings controller;
        Settings array;
        Settings logicalDrive;
        FilterTrees::Expected expected;
    } cases[] = {
        {"no transformation memory", {{SAC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "0"}}, {}, {},
         {Reason::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO,
          "There is no cache memory - ATTR_NAME_TRANSFORMATION_CACHE_SIZE = 0 or doesn't exist", "Repair or add a cache board"}},
        {"an OK array", {{SAC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "00"}}, {{SA::ATTR_NAME_STATUS, SA::ATTR_VALUE_STATUS_OK}}, {},
         {Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_OK, "There are no failed or degraded arrays to heal", ""}},
        {"a split-mirror primary with RAID 5", {{SAC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "8"}},
         {{SA::ATTR_NAME_ARRAY_TYPE, SA::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY}}, {{LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_5}},
         {Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE,
          "Heal Array only supports RAID1 or RAID10 on array type  SPLIT_MIRROR_SET_PRIMARY", ""}},
    };
    for (const Case& c : cases) {
        FilterTrees::Tree tree;
        Schema::DevicePtr array = tree.array(0, {0, 1});
        // The cast is unchecked and relies on tree.array() having made a Schema::Array.
        static_cast<Schema::Array&>(*array).AddLogicalDriveNumber(0);
        // The row's settings go on before the filter runs, on a tree built afresh, so nothing
        // carries over from the row before.
        FilterTrees::apply(tree.controller, c.controller);
        FilterTrees::apply(array, c.array);
        tree.logicalDrive(array, c.logicalDrive);
        Heal heal;
        Common::shared_ptr<Core::Filter> filter = heal.pFilter();
        FilterTrees::expectVerdict(filter->apply(array), c.expected, c.what);
    }
}

} // namespace
