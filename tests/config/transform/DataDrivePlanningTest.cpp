// Expansion and shrink planning and the replacement drive classes of the
// data-drive management operation, on hand-built trees.

#include <gtest/gtest.h>

#include "config/transform/DataDriveNames.h"
#include "config/transform/WriteExpandArray.h"
#include "config/transform/WriteManageDataDrives.h"
#include "core/Capability.h"
#include "foundation/Conversion.h"
#include "storage/schema/LogicalDrive.h"
#include "tests/config/FilterTrees.h"

namespace {

using FilterTrees::Settings;
namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CAP = Interface::ZELTMod::Capability;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
typedef Operations::WriteManageDataDrives MDD;

const char* const SMR = PD::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE;

struct Volume {
    const char* raid;
    const char* stripeKiB;
    const char* groups;  // nullptr: no parity-group count
    const char* usable;
};

// An array of n data drives (numbers 0..n-1) of 2000000 blocks on a
// controller with the given limits, and unassigned drives after them.
struct Planned {
    FilterTrees::Tree tree;
    Schema::DevicePtr array;
    unsigned short next = 0;

    Planned(unsigned short n, const char* maxDrives, const char* safeKiB, const char* cacheKiB) {
        FilterTrees::apply(tree.controller, {{AC::ATTR_NAME_MAX_DRIVES_PER_ARRAY, maxDrives},
                                             {AC::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE_KB, safeKiB},
                                             {AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE_KB, cacheKiB}});
        std::vector<unsigned int> data;
        for (unsigned short i = 0; i < n; ++i)
            data.push_back(i);
        const BMICDevice& access = dynamic_cast<const BMICDevice&>(*tree.controller);
        PhysicalDriveMap map(access);
        for (unsigned int d : data)
            map.set(d);
        PhysicalDriveMap none(access);
        array = Schema::DevicePtr(new Schema::Array(0, LogicalDriveMap(access), map, none, none, none, none,
                                                    Schema::Array::LogicalDriveDetailsList(), Schema::Array::SPARE_TYPE_ROAMING, false));
        tree.controller->receive(array);
        FilterTrees::apply(array, {{AR::ATTR_NAME_INTERFACE, PD::ATTR_VALUE_INTERFACE_SAS},
                                   {AR::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE, "512"},
                                   {AR::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "2000000"},
                                   {AR::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE, "0"},
                                   {AR::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT, SMR}});
        for (unsigned short i = 0; i < n; ++i)
            drive(PD::ATTR_VALUE_DRIVE_TYPE_DATA);
    }
    void volumes(const std::vector<Volume>& list) {
        unsigned short number = 0;
        for (const Volume& v : list) {
            Schema::DevicePtr ld(new Schema::LogicalDrive(number, "LD:" + std::to_string(number)));
            ++number;
            array->receive(ld);
            FilterTrees::apply(ld, {{LD::ATTR_NAME_RAID, v.raid}, {LD::ATTR_NAME_STRIPE_SIZE_KB, v.stripeKiB},
                                    {LD::ATTR_NAME_USEABLE_BLOCKS, v.usable}});
            if (v.groups != nullptr)
                FilterTrees::apply(ld, {{LD::ATTR_NAME_PARITY_GROUP_COUNT, v.groups}});
        }
    }
    Schema::DevicePtr drive(const char* role, const char* driveInterface = PD::ATTR_VALUE_INTERFACE_SAS) {
        return tree.drive(next++, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED,
                          {{PD::ATTR_NAME_DRIVE_TYPE, role}, {PD::ATTR_NAME_INTERFACE, driveInterface},
                           {PD::ATTR_NAME_BLOCK_SIZE, "512"}, {PD::ATTR_NAME_TOTAL_BLOCKS, "2000000"},
                           {PD::ATTR_NAME_RIS_BLOCKS, "0"}, {PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_OK},
                           {PD::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT, SMR}});
    }
    void unassigned(unsigned short count) {
        for (unsigned short i = 0; i < count; ++i)
            drive(PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    }
};

TEST(ExpansionPlanning, StepsAndLimitsByLevelAndParityGroups) {
    struct Case {
        const char* what;
        unsigned short drives, unassigned;
        const char* maxDrives;
        const char* safeKiB;
        std::vector<Volume> volumes;
        bool ndpg;
        std::uint32_t ndpgStep, ndpgMaximum;
        bool npg;
        std::uint32_t npgStep;
        const char* reason;  // of the fewest drives when no expansion is possible
    };
    const char* BIG = "1000000000";
    const Case cases[] = {
        {"RAID 1+0 without parity levels: pairs", 4, 3, "32", BIG, {{LD::ATTR_VALUE_RAID_10, "64", nullptr, "100000"}}, true, 2, 2, false, 2, nullptr},
        {"RAID 1+0 with one drive left", 4, 1, "32", BIG, {{LD::ATTR_VALUE_RAID_10, "64", nullptr, "100000"}}, false, 2, 0, false, 2,
         R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_ENOUGH_DRIVES_FOR_PARITY_GROUPS},
        {"RAID 50 in two groups of four", 8, 8, "32", BIG, {{LD::ATTR_VALUE_RAID_50, "64", "2", "100000"}}, true, 2, 8, true, 4, nullptr},
        {"triple mirror beside RAID 1+0", 6, 6, "32", BIG,
         {{LD::ATTR_VALUE_RAID_1ZUR, "64", nullptr, "100000"}, {LD::ATTR_VALUE_RAID_10, "64", nullptr, "100000"}}, true, 6, 6, false, 6, nullptr},
        {"no unassigned drive", 3, 0, "32", BIG, {{LD::ATTR_VALUE_RAID_5, "64", nullptr, "100000"}}, false, 0, 0, false, 0,
         R::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE},
        {"the array at the controller's maximum", 4, 2, "4", BIG, {{LD::ATTR_VALUE_RAID_5, "64", nullptr, "100000"}}, false, 0, 0, false, 0,
         R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_REACHED_MAXIMUM_PHYSICAL_DRIVES},
        {"a full stripe beyond the safe limit", 3, 2, "32", "192", {{LD::ATTR_VALUE_RAID_5, "64", nullptr, "100000"}}, false, 1, 2, false, 1,
         R::ATTR_VALUE_UNAVAILABLE_REASON_MAX_PHYSICAL_DRIVE_AND_STRIPE_SIZE_REACHED},
        {"the safe limit lowers the maximum", 3, 3, "32", "320", {{LD::ATTR_VALUE_RAID_5, "64", nullptr, "100000"}}, true, 1, 2, false, 1, nullptr},
        // 1024 KiB on 64 drives wraps to 0 in 16 bits and would hide the widest stripe.
        {"stripe products in 64 bits", 64, 1, "128", "66000",
         {{LD::ATTR_VALUE_RAID_5, "1024", nullptr, "100000"}, {LD::ATTR_VALUE_RAID_5, "16", nullptr, "100000"}}, false, 1, 1, false, 1,
         R::ATTR_VALUE_UNAVAILABLE_REASON_MAX_PHYSICAL_DRIVE_AND_STRIPE_SIZE_REACHED},
        // A count of 0 reads as one group of all the drives.
        {"a parity-group count of 0", 4, 4, "32", BIG, {{LD::ATTR_VALUE_RAID_50, "64", "0", "100000"}}, true, 1, 4, true, 4, nullptr},
        {"more parity groups than drives", 4, 4, "32", BIG, {{LD::ATTR_VALUE_RAID_50, "64", "5", "100000"}}, false, 5, 0, false, 1,
         R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_ENOUGH_DRIVES_FOR_PARITY_GROUPS},
    };
    for (const Case& c : cases) {
        Planned p(c.drives, c.maxDrives, c.safeKiB, BIG);
        p.volumes(c.volumes);
        p.unassigned(c.unassigned);
        const ExpansionParams plan = MDD::GetExpansionParams(p.array, p.tree.controller, Common::toWord(c.maxDrives));
        EXPECT_EQ(c.ndpg, plan.ndpgPossible) << c.what;
        EXPECT_EQ(c.ndpgStep, plan.ndpgStep) << c.what;
        EXPECT_EQ(c.ndpgMaximum, plan.ndpgMaximum) << c.what;
        EXPECT_EQ(c.npg, plan.npgPossible) << c.what;
        EXPECT_EQ(c.npgStep, plan.npgStep) << c.what;
        const char* reason = nullptr;
        const std::uint32_t least = MDD::GetMinDrivesRequiredForExpansion(p.array, p.tree.controller, Common::toWord(c.maxDrives), reason);
        if (c.reason == nullptr) {
            EXPECT_NE(0u, least) << c.what;
        } else {
            EXPECT_EQ(0u, least) << c.what;
            EXPECT_STREQ(c.reason, reason) << c.what;
        }
    }
}

// The expand kinds offered and the step of each; a logical drive's multiple
// of 0 (more parity groups than data drives) counts as 1.
TEST(ExpandCapabilities, KindsAndStepsWhereAMultipleOfZeroCountsAsOne) {
    namespace CA = Interface::ConfigMod::Array;
    namespace Why = Interface::ZELTMod::UnavailableOperationReason;
    struct Case {
        const char* what;
        const char* groups;
        std::vector<std::string> kinds;  // "*" marks the default, then the drive class's minimum
        const char* reason;
    };
    const std::string star = "*";
    const Case cases[] = {
        {"two groups over four drives", "2", {star + CA::ATTR_VALUE_EXPAND_TYPE_ORIGINAL + " 2", std::string(CA::ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS) + " 2"},
         nullptr},
        {"five groups over four drives", "5", {star + CA::ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS + " 1"}, nullptr},
        {"a count of 0 leaves the parity-group kind out", "0", {star + CA::ATTR_VALUE_EXPAND_TYPE_ORIGINAL + " 1"}, nullptr},
    };
    for (const Case& c : cases) {
        Planned p(4, "32", "1000000000", "1000000000");
        FilterTrees::apply(p.tree.controller, {{AC::ATTR_NAME_MPG_SUPPORTED, AC::ATTR_VALUE_MPG_SUPPORTED_TRUE},
                                               {AC::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE, "1000000000"}});
        dynamic_cast<Schema::ArrayController&>(*p.tree.controller).setTransformationMemorySize(1000000);
        p.volumes({{LD::ATTR_VALUE_RAID_50, "64", c.groups, "100000"}});
        p.unassigned(4);
        Operations::WriteExpandArray operation;
        const Common::shared_ptr<Core::Capability> root = operation.getCapabilityPtr(p.array);
        std::vector<std::string> kinds;
        for (auto k = root->beginChild(); k != root->endChild(); ++k)
            for (auto i = (*k)->beginChild(); i != (*k)->endChild(); ++i) {
                const Common::shared_ptr<Core::Capability> drives = *(*i)->beginChild();
                kinds.push_back(((*i)->hasAttribute(CAP::ATTR_NAME_DEFAULT_VALUE) ? star : std::string()) + (*i)->getValueFor(CA::ATTR_NAME_EXPAND_TYPE) +
                                " " + drives->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM));
            }
        EXPECT_EQ(c.kinds, kinds) << c.what;
        EXPECT_EQ(c.reason == nullptr ? std::string() : std::string(c.reason), root->getValueFor(Why::ATTR_NAME_UNAVAILABLE_REASON)) << c.what;
    }
}

// A candidate is kept out only for an unsupported or erase status, a
// predictive failure while predictive spare rebuild is on, a locked
// self-encrypting drive or fewer blocks than the array's drives hold; a
// failed drive and one of a size not valid are offered.
TEST(ExpandCapabilities, OnlyTheRefusedStatusesAndTooSmallDrivesAreLeftOut) {
    namespace CA = Interface::ConfigMod::Array;
    struct Case {
        const char* what;
        Settings drive;
        bool predictiveRebuild;
        bool offered;
    };
    const Case cases[] = {
        {"a failed drive", {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_FAILED}}, false, true},
        {"a drive of a size not valid", {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_SIZE_NOT_VALID}}, false, true},
        {"exactly the array's blocks", {{PD::ATTR_NAME_TOTAL_BLOCKS, "2000000"}}, false, true},
        {"one block fewer", {{PD::ATTR_NAME_TOTAL_BLOCKS, "1999999"}}, false, false},
        {"not supported", {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_NOT_SUPPORTED}}, false, false},
        {"queued for erase", {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_QUEUED_FOR_ERASE}}, false, false},
        {"erasing", {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS}}, false, false},
        {"erased", {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_ERASE_COMPLETED}}, false, false},
        {"erase failed", {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_ERASE_FAILED}}, false, false},
        {"erase aborted", {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_ERASE_ABORTED}}, false, false},
        {"predictive failure, rebuild off", {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE}}, false, true},
        {"predictive failure, rebuild on", {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE}}, true, false},
        {"a locked self-encrypting drive",
         {{PD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS, PD::ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED}}, false, false},
    };
    for (const Case& c : cases) {
        Planned p(3, "32", "1000000000", "1000000000");
        FilterTrees::apply(p.tree.controller, {{AC::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE, "1000000000"}});
        if (c.predictiveRebuild)
            FilterTrees::apply(p.tree.controller,
                               {{AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED}});
        dynamic_cast<Schema::ArrayController&>(*p.tree.controller).setTransformationMemorySize(1000000);
        p.volumes({{LD::ATTR_VALUE_RAID_0, "64", nullptr, "100000"}});
        p.unassigned(1);
        const Schema::DevicePtr candidate = p.drive(PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
        FilterTrees::apply(candidate, c.drive);
        Operations::WriteExpandArray operation;
        const Common::shared_ptr<Core::Capability> root = operation.getCapabilityPtr(p.array);
        ASSERT_EQ(1u, root->size()) << c.what;
        const Common::shared_ptr<Core::Capability> kind = *(*root->beginChild())->beginChild();
        const Common::shared_ptr<Core::Capability> drives = *kind->beginChild();
        EXPECT_EQ(c.offered ? "2" : "1", drives->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM)) << c.what;
        EXPECT_EQ(c.offered, drives->size() == 2) << c.what;
        EXPECT_EQ(CA::ATTR_VALUE_EXPAND_TYPE_ORIGINAL, kind->getValueFor(CA::ATTR_NAME_EXPAND_TYPE)) << c.what;
    }
}

TEST(ShrinkPlanning, LimitsByLevelAndParityGroups) {
    struct Case {
        const char* what;
        unsigned short drives;
        std::vector<Volume> volumes;
        bool ndpg;
        std::uint32_t ndpgStep, ndpgMinimum;
        bool npg;
        std::uint32_t npgStep, npgMinimum;
    };
    const Case cases[] = {
        {"RAID 5 of five with room on three", 5, {{LD::ATTR_VALUE_RAID_5, "64", nullptr, "3000000"}}, true, 1, 3, false, 1, 3},
        {"RAID 5 of five with room on four only", 5, {{LD::ATTR_VALUE_RAID_5, "64", nullptr, "5000000"}}, true, 1, 4, false, 1, 3},
        {"RAID 5 of three", 3, {{LD::ATTR_VALUE_RAID_5, "64", nullptr, "100000"}}, false, 1, 3, false, 1, 3},
        {"RAID 1+0 of six", 6, {{LD::ATTR_VALUE_RAID_10, "64", nullptr, "100000"}}, true, 2, 2, false, 2, 2},
        {"RAID 6 beside RAID 1+0", 8, {{LD::ATTR_VALUE_RAID_6, "64", nullptr, "100000"}, {LD::ATTR_VALUE_RAID_10, "64", nullptr, "100000"}},
         true, 2, 4, false, 2, 4},
        {"RAID 50 in two groups of four", 8, {{LD::ATTR_VALUE_RAID_50, "64", "2", "100000"}}, true, 2, 6, false, 4, 8},
        {"RAID 60 in three groups of five", 15, {{LD::ATTR_VALUE_RAID_60, "64", "3", "100000"}}, true, 3, 12, true, 5, 10},
        {"a parity-group count of 0", 8, {{LD::ATTR_VALUE_RAID_50, "64", "0", "100000"}}, true, 1, 1, false, 1, 1},
        {"more parity groups than drives", 4, {{LD::ATTR_VALUE_RAID_60, "64", "5", "100000"}}, false, 5, 4, false, 1, 2},
    };
    for (const Case& c : cases) {
        Planned p(c.drives, "32", "1000000000", "1000000000");
        p.volumes(c.volumes);
        unsigned short n = 0;
        const ShrinkParams plan = GetShrinkParams(p.array, n);
        EXPECT_EQ(c.drives, n) << c.what;
        EXPECT_EQ(c.ndpg, plan.ndpgPossible) << c.what;
        EXPECT_EQ(c.ndpgStep, plan.ndpgStep) << c.what;
        EXPECT_EQ(c.ndpgMinimum, plan.ndpgMinimum) << c.what;
        EXPECT_EQ(c.npg, plan.npgPossible) << c.what;
        EXPECT_EQ(c.npgStep, plan.npgStep) << c.what;
        EXPECT_EQ(c.npgMinimum, plan.npgMinimum) << c.what;
    }
}

// The replacement kinds in table order, each with its drives and the
// array's data-drive count as minimum and maximum.
TEST(ReplacementClasses, KindsWithEnoughDrivesInTableOrder) {
    Planned p(2, "32", "1000000000", "1000000000");
    for (const char* kind : {PD::ATTR_VALUE_INTERFACE_SATA_SSD, PD::ATTR_VALUE_INTERFACE_SAS, PD::ATTR_VALUE_INTERFACE_SATA_SSD,
                             PD::ATTR_VALUE_INTERFACE_SAS, PD::ATTR_VALUE_INTERFACE_SATA_SSD, PD::ATTR_VALUE_INTERFACE_SATA,
                             "ATTR_VALUE_INTERFACE_SATA_UNKNOWN", "ATTR_VALUE_INTERFACE_SATA_UNKNOWN"})
        p.drive(PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, kind);
    Common::shared_ptr<Core::Capability> typeClass(new Core::Capability());
    Common::shared_ptr<Core::Capability> typeInstance(new Core::Capability());
    MDD().replaceArray(dynamic_cast<Schema::Array*>(p.array.get()), p.array, typeInstance, false, typeClass);
    ASSERT_EQ(1u, typeClass->size());
    ASSERT_EQ(1u, typeInstance->size());
    Common::shared_ptr<Core::Capability> interfaces = *typeInstance->beginChild();
    std::vector<std::string> kinds;
    for (auto i = interfaces->beginChild(); i != interfaces->endChild(); ++i) {
        kinds.push_back((*i)->getValueFor(AR::ATTR_NAME_INTERFACE));
        Common::shared_ptr<Core::Capability> drives = *(*i)->beginChild();
        EXPECT_EQ("2", drives->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM));
        EXPECT_EQ("2", drives->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM));
        EXPECT_FALSE(drives->hasAttribute(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT));
        EXPECT_EQ(kinds.size() == 1, (*i)->hasAttribute(CAP::ATTR_NAME_DEFAULT_VALUE));
    }
    // One SATA drive is too few; the unknown kind has no class.
    EXPECT_EQ(std::vector<std::string>({PD::ATTR_VALUE_INTERFACE_SAS, PD::ATTR_VALUE_INTERFACE_SATA_SSD}), kinds);
}

} // namespace
