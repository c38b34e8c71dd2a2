// The shared transformation, device-kind and controller filters and the
// shrink arithmetic, on hand-built trees.

#include <gtest/gtest.h>

#include "config/DeviceKindFilters.h"
#include "config/SharedTransformationFilters.h"
#include "config/ShrinkRules.h"
#include "config/TransformationNames.h"
#include "storage/operations/GlobalCapabilityMask.h"
#include "tests/config/FilterTrees.h"

namespace {

using FilterTrees::Settings;
namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace G = Interface::ZELTMod::UnavailableOperationReason;

const Settings MEMORY = {{AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "1024"}};

struct Tree : FilterTrees::Tree {
    Schema::DevicePtr arrayA = array(0, {0, 1, 2}, {3});
};

TEST(FilterTransformationCapable, RefusalsInOrder) {
    struct Case {
        const char* what;
        Settings controller, array, logical;
        bool onLogical;
        const char* reason;
        const char* advice;
    } cases[] = {
        {"settled array with memory", MEMORY, {}, {}, false, nullptr, ""},
        {"transforming before encryption", MEMORY,
         {{AR::ATTR_NAME_IS_ARRAY_TRANSFORMING, AR::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE}},
         {{LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON},
          {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY}},
         false, R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING, "Wait for the transformation to complete"},
        {"encrypted drive without key on an encrypting controller",
         {{AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "1024"}, {AC::ATTR_NAME_ENCRYPTION_SUPPORTED, AC::ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE}},
         {},
         {{LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON},
          {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY}},
         false, R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_NOT_OK, ""},
        {"the same drive when the controller does not support encryption", MEMORY, {},
         {{LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON},
          {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY}},
         false, nullptr, ""},
        {"logical drive not configured", MEMORY, {}, {{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_NOT_CONFIGURED}}, true,
         R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED, "Can occur when a logical drive is deleted after an erase"},
        {"no transformation memory", {{AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "0"}}, {}, {}, false,
         R::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO, "Repair or add a cache board"},
        {"memory size absent", {}, {}, {}, false, R::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO,
         "Repair or add a cache board"},
        {"only the exact text 0 is no memory", {{AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "00"}}, {}, {}, false, nullptr, ""},
        {"powerless transformation needs no memory",
         {{AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "0"}, {AC::ATTR_NAME_POWERLESS_TRANSFORMATION_SUPPORT, AC::ATTR_VALUE_POWERLESS_TRANSFORMATION_SUPPORT_TRUE}},
         {}, {}, false, nullptr, ""},
    };
    for (const Case& c : cases) {
        Tree tree;
        FilterTrees::apply(tree.controller, c.controller);
        FilterTrees::apply(tree.arrayA, c.array);
        Schema::DevicePtr ld = tree.logicalDrive(tree.arrayA, c.logical);
        Core::FilterReturn verdict = FilterTransformationCapable().apply(c.onLogical ? ld : tree.arrayA);
        EXPECT_EQ(c.reason ? c.reason : "", FilterTrees::reasonOf(verdict)) << c.what;
        EXPECT_EQ(c.advice, FilterTrees::adviceOf(verdict)) << c.what;
    }
    Tree tree;
    Core::FilterReturn verdict = FilterTransformationCapable().apply(tree.controller);
    EXPECT_EQ(G::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, FilterTrees::reasonOf(verdict));
    EXPECT_EQ("Cannot find the array or logical drive.", FilterTrees::commentOf(verdict));
}

TEST(FilterSEDIssues, LockedSpareRefusesTheArrayAndItsLogicalDrives) {
    Tree tree;
    FilterTrees::apply(tree.controller, MEMORY);
    Schema::DevicePtr data = tree.drive(0, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {});
    Schema::DevicePtr spare = tree.drive(3, Schema::PhysicalDrive::DRIVE_TYPE_SPARE,
                                         {{PD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS, PD::ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED}});
    Schema::DevicePtr ld = tree.logicalDrive(tree.arrayA, {});
    EXPECT_TRUE(FilterSEDIssues().apply(tree.arrayA)) << "no association yet";
    FilterTrees::Tree::associate(tree.arrayA, PD::ASSOCIATION_DATA_DRIVE, {data});
    FilterTrees::Tree::associate(tree.arrayA, PD::ASSOCIATION_SPARE_DRIVE, {spare});
    for (Schema::DevicePtr device : {tree.arrayA, ld, spare}) {
        Core::FilterReturn verdict = FilterSEDIssues().apply(device);
        EXPECT_EQ(R::ATTR_VALUE_UNAVAILABLE_REASON_VOLUME_SED_LOCKED, FilterTrees::reasonOf(verdict));
        EXPECT_EQ("Unlock the SED and warm boot (not cold boot)", FilterTrees::adviceOf(verdict));
    }
    EXPECT_EQ(R::ATTR_VALUE_UNAVAILABLE_REASON_VOLUME_SED_LOCKED,
              FilterTrees::reasonOf(FilterTransformationCapable().apply(tree.arrayA)));
    EXPECT_TRUE(FilterSEDIssues().apply(data));
    EXPECT_TRUE(FilterSEDIssues().apply(tree.controller));
}

TEST(FilterArrayLDStatus, FailedFirstThenEncryptionThenKeysThenAbnormalState) {
    struct Case {
        const char* what;
        std::vector<Settings> logical;
        Settings controller;
        const char* reason;
        const char* comment;
    } cases[] = {
        {"no logical drive", {}, {}, nullptr, ""},
        {"failed beats an encryption transition",
         {{{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION}}, {{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_FAILED}}},
         {}, R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE,
         "One or more logical drives have failed - ATTR_NAME_STATUS = FAILED"},
        {"without key", {{{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY}}}, {},
         R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT,
         "The ATTR_NAME_STATUS attribute is ENCRYPTED_VOLUME_ENCRYPTION_OFF or ENCRYPTED_VOLUME_WITHOUT_KEY or "
         "ENCRYPTION_MIGRATION or ENCRYPTED_VOLUME_REKEYING or PLAINTEXT_VOLUME_REJECTED_IN_ENCRYPTING_MODE or UNKNOWN"},
        {"key backup running",
         {{{LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_BACKUP"}}},
         {}, G::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, "DEK backup/restore is in progress"},
        {"no key operation",
         {{{LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS,
            LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP}}},
         {}, nullptr, ""},
        {"abnormal state passed through", {}, {{AC::ATTR_NAME_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE, "ATTR_VALUE_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE_TRUE"}},
         R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_HAS_ABNORMAL_STATE,
         "A logical drive has an abnormal state - normally caused by an incorrect failed drive replacement."},
    };
    for (const Case& c : cases) {
        Tree tree;
        FilterTrees::apply(tree.controller, c.controller);
        for (const Settings& ld : c.logical)
            tree.logicalDrive(tree.arrayA, ld);
        Core::FilterReturn verdict = FilterArrayLDStatus().apply(tree.arrayA);
        EXPECT_EQ(c.reason ? c.reason : "", FilterTrees::reasonOf(verdict)) << c.what;
        EXPECT_EQ(c.comment, FilterTrees::commentOf(verdict)) << c.what;
    }
}

TEST(StripeFilters, SameTestTwoComments) {
    Tree tree;
    EXPECT_TRUE(FilterArrayTransformationCapable().apply(tree.arrayA));
    tree.logicalDrive(tree.arrayA, {{LD::ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM, "ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_TRUE"}});
    Core::FilterReturn array = FilterArrayTransformationCapable().apply(tree.arrayA);
    Core::FilterReturn volume = FilterArrayLDTransformStatus().apply(tree.controller);
    EXPECT_EQ(R::ATTR_VALUE_UNAVAILABLE_REASON_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM, FilterTrees::reasonOf(array));
    EXPECT_EQ(R::ATTR_VALUE_UNAVAILABLE_REASON_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM, FilterTrees::reasonOf(volume));
    EXPECT_EQ("A logical drive in the array has a stripe size too large to transform", FilterTrees::commentOf(array));
    EXPECT_EQ("The volume full stripe size is larger than the controller transformation memory", FilterTrees::commentOf(volume));
    EXPECT_TRUE(FilterExpansionMarketingFeature().apply(tree.arrayA));
}

TEST(FilterCacheStatus, CacheAndBatteryRefusals) {
    struct Case {
        const char* what;
        Settings controller;
        bool battery;
        const char* reason;
        const char* comment;
    } cases[] = {
        {"cache OK", {{AC::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_OK}}, false, nullptr, ""},
        {"cache status absent", {}, false, R::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK,
         "The cache status is bad - ATTR_NAME_CACHE_STATUS is not (OK | NOT_CONFIGURED)"},
        {"expansion in progress", {{AC::ATTR_NAME_CACHE_STATE, AC::ATTR_VALUE_CACHE_STATE_DISABLED_EXPAND_IN_PROGRESS}}, false,
         R::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_IN_PROGRESS,
         "The cache is disabled - ATTR_VALUE_CACHE_STATE_DISABLED_EXPAND_IN_PROGRESS is TRUE"},
        {"powerless transformation still fails a disabled cache",
         {{AC::ATTR_NAME_POWERLESS_TRANSFORMATION_SUPPORT, AC::ATTR_VALUE_POWERLESS_TRANSFORMATION_SUPPORT_TRUE},
          {AC::ATTR_NAME_CACHE_DISABLED, AC::ATTR_VALUE_CACHE_DISABLED_TRUE}},
         false, R::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK, "The cache is disabled - ATTR_NAME_CACHE_DISABLED is TRUE"},
        {"diagnostics asked for",
         {{AC::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED},
          {AC::ATTR_NAME_CACHE_STATE, AC::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KDX}},
         false, R::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATE_NOT_OK, "The cache state is bad - ATTR_NAME_CACHE_STATE is RUN_KDX"},
        {"battery count absent", {{AC::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_OK}}, true,
         R::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK, "The Battery Pack Count is 0"},
        {"no good battery",
         {{AC::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_OK}, {AC::ATTR_NAME_BATTERY_PACK_COUNT, "1"},
          {AC::ATTR_NAME_BATTERY_GOOD_COUNT, "0"}},
         true, R::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK, "No cache backup battery found"},
        {"a good battery",
         {{AC::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_OK}, {AC::ATTR_NAME_BATTERY_PACK_COUNT, "1"}}, true, nullptr, ""},
    };
    for (const Case& c : cases) {
        Tree tree;
        FilterTrees::apply(tree.controller, c.controller);
        Core::FilterReturn verdict = FilterCacheStatus(c.battery).apply(tree.arrayA);
        EXPECT_EQ(c.reason ? c.reason : "", FilterTrees::reasonOf(verdict)) << c.what;
        EXPECT_EQ(c.comment, FilterTrees::commentOf(verdict)) << c.what;
    }
}

TEST(DeviceKindFilters, KindsAndControllers) {
    Tree tree;
    Schema::DevicePtr ld = tree.logicalDrive(tree.arrayA, {{LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA}});
    EXPECT_EQ(R::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE,
              FilterTrees::reasonOf(FilterIsDataLogicalDevice().apply(tree.arrayA))) << "no array type";
    EXPECT_TRUE(FilterIsNotBackupLogicalDevice().apply(tree.arrayA));
    FilterTrees::apply(tree.arrayA, {{AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_DATA}});
    EXPECT_TRUE(FilterIsDataLogicalDevice().apply(tree.arrayA));
    EXPECT_EQ("This array is not a cache array - ATTR_NAME_ARRAY_TYPE != ATTR_VALUE_ARRAY_TYPE_CACHE",
              FilterTrees::commentOf(FilterIsDataLogicalDevice(true).apply(tree.arrayA)));
    EXPECT_TRUE(FilterIsDataLogicalDevice(true).apply(ld));
    EXPECT_TRUE(FilterIsDataLogicalDevice().apply(tree.controller));
    FilterTrees::apply(tree.arrayA, {{AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP}});
    EXPECT_FALSE(FilterIsDataLogicalDevice().apply(tree.arrayA));
    EXPECT_FALSE(FilterIsNotBackupLogicalDevice().apply(tree.arrayA));

    EXPECT_TRUE(FilterIsNotCaching().apply(ld));
    FilterTrees::apply(tree.controller, {{AC::ATTR_NAME_CACHE_ARRAY_COUNT, "0"}, {AC::ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT, "1"}});
    Core::FilterReturn caching = FilterIsNotCaching().apply(ld);
    EXPECT_EQ(R::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_CACHE_DRIVE, FilterTrees::reasonOf(caching));
    EXPECT_EQ("Delete the caching array on this controller", FilterTrees::adviceOf(caching));
}

TEST(DeviceKindFilters, ConfiguredControllerNeedsLogicalDrivesAndAUsableDrive) {
    Tree tree;
    Core::FilterReturn verdict = FilterConfiguredController().apply(tree.arrayA);
    EXPECT_EQ(Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED,
              FilterTrees::reasonOf(verdict));
    EXPECT_EQ("There are no logical drives on this controller", FilterTrees::commentOf(verdict));
    FilterTrees::apply(tree.controller, {{AC::ATTR_NAME_LOGICAL_DRIVE_COUNT, "2"}});
    tree.drive(0, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_FAILED}});
    EXPECT_FALSE(FilterConfiguredController().apply(tree.arrayA));
    tree.drive(1, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE}});
    verdict = FilterConfiguredController().apply(tree.arrayA);
    EXPECT_TRUE(verdict);
    EXPECT_EQ("", FilterTrees::reasonOf(verdict));
}

TEST(DeviceKindFilters, SplitMirrorSupportAndSwitches) {
    typedef Interface::StorageMod::GlobalCapabilityMaskClass Switches;
    Tree tree;
    EXPECT_EQ(R::ATTR_VALUE_UNAVAILABLE_REASON_SPLIT_MIRROR_NOT_SUPPORTED,
              FilterTrees::reasonOf(FilterSplitMirrorSupported().apply(tree.arrayA)));
    FilterTrees::apply(tree.controller, {{AC::ATTR_NAME_SPLIT_MIRROR_SUPPORTED, AC::ATTR_VALUE_SPLIT_MIRROR_SUPPORTED_TRUE},
                                         {AC::ATTR_NAME_SPLIT_MIRROR_ENABLED, AC::ATTR_VALUE_SPLIT_MIRROR_ENABLED_TRUE}});
    EXPECT_EQ(R::ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED,
              FilterTrees::reasonOf(FilterSplitMirrorSupported().apply(tree.arrayA)));
    const bool offline = Switches::m_EnableOfflineSupport, scripting = Switches::m_EnableVEKScriptingSplitJoin;
    Switches::m_EnableOfflineSupport = true;
    EXPECT_TRUE(FilterSplitMirrorSupported().apply(tree.arrayA));
    Switches::m_EnableOfflineSupport = offline;
    Tree unsupported;
    Switches::m_EnableVEKScriptingSplitJoin = true;
    Core::FilterReturn verdict = FilterSplitMirrorSupported().apply(unsupported.arrayA);
    Switches::m_EnableVEKScriptingSplitJoin = scripting;
    EXPECT_TRUE(verdict);
    EXPECT_EQ("", FilterTrees::textOf(verdict, G::ATTR_NAME_UNAVAILABLE_REASON));
}

TEST(ShrinkRules, StepsMinimumsAndBlocks) {
    struct Case {
        const char* raid;
        const char* groups;
        unsigned short drives;
        bool removeGroups;
        unsigned short step, minimum;
    } cases[] = {
        {LD::ATTR_VALUE_RAID_0, "", 4, false, 1, 1},         {LD::ATTR_VALUE_RAID_1, "", 4, false, 2, 2},
        {LD::ATTR_VALUE_RAID_10ZUR, "", 6, false, 3, 3},     {LD::ATTR_VALUE_RAID_6, "", 6, false, 1, 4},
        {LD::ATTR_VALUE_RAID_50, "3", 12, false, 3, 9},      {LD::ATTR_VALUE_RAID_50, "3", 12, true, 4, 8},
        {LD::ATTR_VALUE_RAID_60, "2", 8, false, 2, 8},       {LD::ATTR_VALUE_RAID_60, "2", 8, true, 4, 8},
        {"ATTR_VALUE_RAID_UNKNOWN", "", 4, false, 1, 0xFFFF}, {LD::ATTR_VALUE_RAID_50, "0", 4, true, 0, 0},
    };
    for (const Case& c : cases) {
        Tree tree;
        Schema::DevicePtr ld =
            tree.logicalDrive(tree.arrayA, {{LD::ATTR_NAME_RAID, c.raid}, {LD::ATTR_NAME_PARITY_GROUP_COUNT, c.groups}});
        EXPECT_EQ(c.step, moduloDriveCount(ld, c.drives, c.removeGroups)) << c.raid << c.removeGroups;
        EXPECT_EQ(c.minimum, minimumDriveCount(ld, c.drives, c.removeGroups)) << c.raid << c.removeGroups;
    }

    Tree raid5;
    raid5.logicalDrive(raid5.arrayA, {{LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_5}, {LD::ATTR_NAME_USEABLE_BLOCKS, "1000"}});
    EXPECT_EQ(1336u, totalBlocksForDriveCount(raid5.arrayA, 4, 4, false));
    EXPECT_EQ(1500u, totalBlocksForDriveCount(raid5.arrayA, 4, 3, false));

    Tree mixed;
    mixed.logicalDrive(mixed.arrayA, {{LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_1}, {LD::ATTR_NAME_USEABLE_BLOCKS, "600"}});
    mixed.logicalDrive(mixed.arrayA, {{LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_0}, {LD::ATTR_NAME_USEABLE_BLOCKS, "100"}});
    mixed.logicalDrive(mixed.arrayA, {{LD::ATTR_NAME_RAID, "ATTR_VALUE_RAID_UNKNOWN"}, {LD::ATTR_NAME_USEABLE_BLOCKS, "100"}});
    for (unsigned short n : {2, 5, 9})
        EXPECT_EQ(1300u, totalBlocksForDriveCount(mixed.arrayA, 4, n, false));

    Tree raid50;
    raid50.logicalDrive(raid50.arrayA, {{LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_50},
                                        {LD::ATTR_NAME_PARITY_GROUP_COUNT, "3"},
                                        {LD::ATTR_NAME_USEABLE_BLOCKS, "600"}});
    EXPECT_EQ(100u * 9, totalBlocksForDriveCount(raid50.arrayA, 12, 9, false)); // D = 6
    EXPECT_EQ(100u * 8, totalBlocksForDriveCount(raid50.arrayA, 12, 8, true));  // G = 2, D = 6
}

TEST(ShrinkRules, SparesAgainstTheSmallestRemainingDataDrive) {
    struct Case {
        const char* spareBlocks; // nullptr: no spare
        std::initializer_list<unsigned int> removed;
        bool ok;
    } cases[] = {
        {nullptr, {}, true}, {"1000", {}, true}, {"999", {}, false}, {"2000", {0}, true}, {"1999", {0}, false},
        {"5000", {0, 1, 2}, false},
    };
    for (const Case& c : cases) {
        Tree tree;
        tree.drive(0, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {{PD::ATTR_NAME_TOTAL_BLOCKS, "1000"}});
        tree.drive(1, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {{PD::ATTR_NAME_TOTAL_BLOCKS, "2000"}});
        tree.drive(2, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {{PD::ATTR_NAME_TOTAL_BLOCKS, "3000"}});
        tree.drive(9, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {{PD::ATTR_NAME_TOTAL_BLOCKS, "10"}}); // another array's
        if (c.spareBlocks != nullptr)
            tree.drive(3, Schema::PhysicalDrive::DRIVE_TYPE_SPARE, {{PD::ATTR_NAME_TOTAL_BLOCKS, c.spareBlocks}});
        const Schema::Array& array = dynamic_cast<const Schema::Array&>(*tree.arrayA);
        EXPECT_EQ(c.ok, isSpareDriveSizeOK(array, tree.controller, tree.map(c.removed)))
            << (c.spareBlocks ? c.spareBlocks : "none") << " removed " << c.removed.size();
    }
}

} // namespace
