/*
 * Checks when the cache operations are available on a controller and which choices they then
 * offer. Each test builds a small device tree from attribute settings, without a simulated host,
 * and applies an operation's filter or asks for its capability. Filter results are compared by
 * reason and comment text, and capabilities are flattened to strings by classOf and instancesOf.
 * RatioDecoder, which splits a cache ratio text into its read and write shares, is tested on its
 * own.
 */
#include <gtest/gtest.h>

#include "config/cache/CacheOperationNames.h"
#include "config/cache/WriteFlushDisableCache.h"
#include "config/cache/WriteManageArrayAccelerator.h"
#include "config/cache/WriteManageDriveWriteCachePolicy.h"
#include "core/CapabilityFinder.h"
#include "tests/config/FilterTrees.h"

namespace {

using FilterTrees::Settings;
namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace CAP = Interface::ZELTMod::Capability;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

const char kOk[] = "ATTR_VALUE_STATUS_OK";

// The baseline for the accelerator tests: caching supported, a battery present and none of the
// 1000 units of cache counted as non-BBBWC. Cases change single attributes on top of it, so a
// changed value here shifts the percentages they expect.
const Settings kCacheController = {{AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED, "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_TRUE"},
                                   {AC::ATTR_NAME_STATUS, kOk},
                                   {AC::ATTR_NAME_LOGICAL_DRIVE_COUNT, "2"},
                                   {AC::ATTR_NAME_BATTERY_PACK_COUNT, "1"},
                                   {AC::ATTR_NAME_BATTERY_STATUS, "ATTR_VALUE_BATTERY_STATUS_OK"},
                                   {AC::ATTR_NAME_HAS_SPLITCACHE, "ATTR_VALUE_HAS_SPLITCACHE_FALSE"},
                                   {AC::ATTR_NAME_CACHE_DISABLED, "ATTR_VALUE_CACHE_DISABLED_FALSE"},
                                   {AC::ATTR_NAME_CACHE_SIZE_TOTAL, "1000"},
                                   {AC::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, "0"}};

// The one kind of drive below that makes the accelerator operation available: a data drive in good
// state with neither I/O bypass nor a primary caching association.
const Settings kCacheable = {{LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA},
                             {LD::ATTR_NAME_STATUS, kOk},
                             {LD::ATTR_NAME_ARRAY_ACCELERATOR, LD::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED}};
const Settings kMisconnected = {{LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA},
                                {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED}};
const Settings kBypass = {{LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA},
                          {LD::ATTR_NAME_STATUS, kOk},
                          {LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS}};
// This and kAccelerated form a caching pair. Neither counts as cacheable: the first is not a data
// drive, and the second is a data drive already tied to a cache volume.
const Settings kCacheVolume = {{LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE}, {LD::ATTR_NAME_STATUS, kOk}};
const Settings kAccelerated = {{LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA},
                               {LD::ATTR_NAME_STATUS, kOk},
                               {LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN}};

// A configured controller with one working drive and the logical drives given.
struct AcceleratorTree {
    FilterTrees::Tree tree;
    Schema::DevicePtr array;

    explicit AcceleratorTree(const std::vector<Settings>& drives, const Settings& extra = {}) {
        // The baseline goes on first so that `extra` can override it, as the case with cache
        // operations unsupported relies on.
        FilterTrees::apply(tree.controller, kCacheController);
        FilterTrees::apply(tree.controller, extra);
        tree.drive(0, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {{"ATTR_NAME_STATUS", kOk}});
        array = tree.array(0, {0});
        // Drives are added in the order given, which the scan order test depends on.
        for (const Settings& d : drives)
            tree.logicalDrive(array, d);
    }
    Core::FilterReturn verdict() const { return Operations::WriteManageArrayAccelerator().pFilter()->apply(tree.controller); }
    CapabilityPtr capability() const { return Operations::WriteManageArrayAccelerator().getCapabilityPtr(tree.controller); }
};

CapabilityPtr classOf(CapabilityPtr root, const char* name) {
    // Searches from the capability's root for the class published under this attribute name. The
    // result is null when the class is not offered.
    Core::CapabilityFinder finder(root);
    finder.Add(Core::Attribute(CAP::ATTR_NAME_ATTRIBUTE_NAME, Core::AttributeValue(std::string(name))));
    return finder.find();
}

// (value, default, current) of each instance in order.
std::vector<std::string> instancesOf(CapabilityPtr cls) {
    std::vector<std::string> out;
    // A missing class gives an empty list, the same as a class without instances. A test that must
    // tell them apart has to check the pointer.
    if (!cls.get())
        return out;
    // The class names the attribute that holds each instance's value. The marks depend only on
    // whether the default and current attributes exist, and default is written first, so one
    // instance can read "65 default current".
    for (auto c = cls->beginChild(); c != cls->endChild(); ++c)
        out.push_back((*c)->getValueFor(cls->getValueFor(CAP::ATTR_NAME_ATTRIBUTE_NAME)) +
                      ((*c)->hasAttribute(CAP::ATTR_NAME_DEFAULT_VALUE) ? " default" : "") +
                      ((*c)->hasAttribute(CAP::ATTR_NAME_CURRENT_VALUE) ? " current" : ""));
    return out;
}

TEST(ArrayAcceleratorFilter, LogicalDriveScanInTreeOrder) {
    struct Case {
        const char* name;
        std::vector<Settings> drives;
        // Empty means the operation is expected to be available; the same field therefore drives
        // both the verdict and the reason checks.
        std::string reason;
        std::string comment;
    };
    // The first two cases hold the same drives in opposite order and get opposite verdicts: a
    // cacheable drive ends the scan with success before the misconnected one is reached. The last
    // two hold no drive that decides the scan, so the reason depends on why none was cacheable.
    const Case cases[] = {
        {"cacheable first", {kCacheable, kMisconnected}, "", ""},
        {"misconnected first", {kMisconnected, kCacheable}, R::ATTR_VALUE_UNAVAILABLE_REASON_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE,
         "The array has a logical volume with a missing or misconnected cable."},
        {"all bypass", {kBypass, kBypass}, R::ATTR_VALUE_UNAVAILABLE_REASON_QUILLET_ENABLED,
         "Quillet is enabled for all volumes on this controller"},
        {"only a caching pair", {kCacheVolume, kAccelerated}, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
         "No cacheable volumes - ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA && !ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN && "
         "!ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS"},
    };
    for (const Case& c : cases) {
        // The tree lives only for this statement; the verdict is held by value for the checks
        // below.
        const Core::FilterReturn verdict = AcceleratorTree(c.drives).verdict();
        EXPECT_EQ(c.reason.empty(), static_cast<bool>(verdict)) << c.name;
        EXPECT_EQ(c.reason, FilterTrees::reasonOf(verdict)) << c.name;
        EXPECT_EQ(c.comment, FilterTrees::commentOf(verdict)) << c.name;
    }
}

TEST(ArrayAcceleratorFilter, CacheOperationsAndMissingBatteryComeFirst) {
    // The only drive is misconnected, which alone would give the abnormal state reason. Getting
    // the cache operations reason instead shows that support is checked before the drives are
    // scanned.
    AcceleratorTree unsupported({kMisconnected}, {{AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED, "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_FALSE"}});
    EXPECT_EQ(R::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_OPERATIONS_NOT_SUPPORTED, FilterTrees::reasonOf(unsupported.verdict()));

    // The no-battery write cache attribute carries a logical drive name but is set on the
    // controller here. The battery status stays OK from the baseline, so the pack count of 0 is
    // what marks the battery as absent.
    const Settings noBattery = {{AC::ATTR_NAME_BATTERY_PACK_COUNT, "0"},
                                {LD::ATTR_NAME_NO_BATTERY_WRITE_CACHE, LD::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED}};
    // The cacheable drive comes first and would satisfy the scan, so this refusal must be decided
    // ahead of it. It needs the cache volume, no battery and the no-battery write cache enabled
    // together.
    const Core::FilterReturn tavrel = AcceleratorTree({kCacheable, kCacheVolume}, noBattery).verdict();
    EXPECT_EQ(R::ATTR_VALUE_UNAVAILABLE_REASON_TAVREL_PRESENT_WITHOUT_BATTERY, FilterTrees::reasonOf(tavrel));
    EXPECT_EQ("Cannot change the array accel settings when Tavrels is ON with no battery and NBWC enabled",
              FilterTrees::commentOf(tavrel));
    EXPECT_EQ("Replace or reconnect the battery", FilterTrees::adviceOf(tavrel));

    const Settings noBatteryNoNbwc = {{AC::ATTR_NAME_BATTERY_PACK_COUNT, "0"},
                                      {LD::ATTR_NAME_NO_BATTERY_WRITE_CACHE, LD::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED}};
    // The same drives and battery count pass once the no-battery write cache is disabled.
    EXPECT_TRUE(AcceleratorTree({kCacheable, kCacheVolume}, noBatteryNoNbwc).verdict());
}

TEST(ArrayAcceleratorCapability, ReadPercentLimitsAndDefaults) {
    struct Case {
        const char* name;
        Settings controller;
        std::vector<std::string> instances;  // empty: the class is not offered
        std::string increment;
    };
    const Settings unbacked = {{AC::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, "1000"}};
    // The lowest read percent follows from the non-BBBWC share of the cache: 250 of 1000 gives 25,
    // so a default of 10 is raised to 25. With 1000 of 1000 the minimum is 100, and a current
    // ratio already at 100 leaves nothing to choose, so the class is left out. A current value of
    // 75 below that minimum is still listed unchanged. The alternate algorithm widens the step
    // from 5 to 50.
    const Case cases[] = {
        {"full read, nothing backed", {{AC::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, "1000"}, {AC::ATTR_NAME_CACHE_RATIO, "ATTR_VALUE_CACHE_RATIO_100_0"}}, {}, ""},
        {"current 75, nothing backed", {{AC::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, "1000"}, {AC::ATTR_NAME_CACHE_RATIO, "ATTR_VALUE_CACHE_RATIO_75_25"}},
         {"75 current", "100 default"}, "5"},
        {"default below the minimum read",
         {{AC::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, "250"}, {AC::ATTR_NAME_CACHE_RATIO, "ATTR_VALUE_CACHE_RATIO_50_50"},
          {AC::ATTR_NAME_DEFAULT_CACHE_RATIO, "ATTR_VALUE_CACHE_RATIO_10_90"}},
         {"50 current", "25 default"}, "5"},
        {"alternate algorithm",
         {{AC::ATTR_NAME_CACHE_RATIO, "ATTR_VALUE_CACHE_RATIO_50_50"},
          {AC::ATTR_NAME_ALTERNATE_ZJM_CACHE_ALGORITHM, AC::ATTR_VALUE_ALTERNATE_ZJM_CACHE_ALGORITHM_TRUE}},
         {"50 current", "100 default"}, "50"},
    };
    for (const Case& c : cases) {
        CapabilityPtr cls = classOf(AcceleratorTree({kCacheable}, c.controller).capability(), AC::ATTR_NAME_CACHE_RATIO_READ_PERCENT);
        EXPECT_EQ(c.instances, instancesOf(cls)) << c.name;
        // A class that is not offered has no increment to read.
        if (cls.get()) {
            EXPECT_EQ(c.increment, cls->getValueFor(AC::ATTR_NAME_CACHE_RATIO_INCREMENT)) << c.name;
        }
    }
}

TEST(ArrayAcceleratorCapability, DrivesAndBypassThreshold) {
    const Settings threshold = {{AC::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SUPPORTED, "ATTR_VALUE_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SUPPORTED_TRUE"},
                                {AC::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE, "65"}};
    // The drive classes differ from the filter's view: the filter needs one cacheable drive, while
    // the capability leaves out each drive that is not, here the bypassed one.
    AcceleratorTree t({kCacheable, kBypass}, threshold);
    CapabilityPtr root = t.capability();
    // The configured 65 is both the default and the current value, so it appears as one instance
    // with both marks.
    EXPECT_EQ(std::vector<std::string>({"65 default current"}),
              instancesOf(classOf(root, CAC::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE)));
    // Only the cacheable drive is offered, flagged by its accelerator.
    EXPECT_EQ(1u, instancesOf(classOf(root, Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID)).size());

    const Settings disabled = {{AC::ATTR_NAME_CACHE_DISABLED, "ATTR_VALUE_CACHE_DISABLED_TRUE"}};
    AcceleratorTree off({kCacheable}, threshold);
    // Threshold support is still reported as true, so the disabled cache alone removes the class.
    FilterTrees::apply(off.tree.controller, disabled);
    EXPECT_FALSE(classOf(off.capability(), CAC::ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE).get());
}

TEST(RatioDecoder, RefusesTextsWithoutPrefixAndReadsBothSharesWithoutSeparator) {
    // Both start at a value that no ratio below contains, so the checks can only pass if the
    // decoder writes them.
    double read = 1, write = 1;
    EXPECT_TRUE(Operations::RatioDecoder("ATTR_VALUE_CACHE_RATIO_25_75", read, write));
    EXPECT_EQ(25.0, read);
    EXPECT_EQ(75.0, write);
    // Without a second number the single one is used for both shares; it is not completed to 100.
    // The write share was 75 from the call before, so reading 25 shows that it was overwritten.
    EXPECT_TRUE(Operations::RatioDecoder("ATTR_VALUE_CACHE_RATIO_25", read, write));
    EXPECT_EQ(25.0, read);
    EXPECT_EQ(25.0, write);
    // An incomplete prefix is refused, and so are numbers with no prefix at all.
    for (const char* bad : {"", "ATTR_VALUE_CACHE", "25_75"})
        EXPECT_FALSE(Operations::RatioDecoder(bad, read, write)) << bad;
}

TEST(DriveWriteCachePolicyCapability, StatesFollowSupport) {
    FilterTrees::Tree tree;
    // Support is reported separately for configured, unconfigured and HBA drives, and only the
    // configured group has a present policy, set through its SAS HDD attribute.
    FilterTrees::apply(tree.controller, {{AC::ATTR_NAME_DWC_UNCHANGED_SUPPORTED, "ATTR_VALUE_DWC_UNCHANGED_SUPPORTED_TRUE"},
                                         {AC::ATTR_NAME_DWC_POLICY_SUPPORTS_CONFIGURED, "ATTR_VALUE_DWC_POLICY_SUPPORTS_CONFIGURED_TRUE"},
                                         {AC::ATTR_NAME_DWC_POLICY_SUPPORTS_UNCONFIGURED, "ATTR_VALUE_DWC_POLICY_SUPPORTS_UNCONFIGURED_TRUE"},
                                         {AC::ATTR_NAME_DWC_POLICY_SUPPORTS_HBA, "ATTR_VALUE_DWC_POLICY_SUPPORTS_HBA_TRUE"},
                                         {AC::ATTR_NAME_DWC_POLICY_SAS_HDD_CONFIGURED, AC::ATTR_VALUE_DWC_POLICY_DWC_ENABLE}});
    CapabilityPtr root = Operations::WriteManageDriveWriteCachePolicy().getCapabilityPtr(tree.controller);
    // The enable policy set above becomes the current action, while the default mark stays on the
    // default action whatever the current one is.
    EXPECT_EQ(std::vector<std::string>({"ATTR_VALUE_ACTION_DEFAULT default", "ATTR_VALUE_ACTION_ENABLE current",
                                        "ATTR_VALUE_ACTION_DISABLE", "ATTR_VALUE_ACTION_UNCHANGED"}),
              instancesOf(classOf(root, AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_CONFIGURED)));
    // One fewer than for configured drives, although the controller reports support for the
    // unchanged state.
    EXPECT_EQ(3u, instancesOf(classOf(root, AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_UNCONFIGURED)).size());
    // No mixed HBA mode: no HBA class.
    EXPECT_FALSE(classOf(root, AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_HBA).get());

    // The filter refuses the very controller whose capability was just built, so building a
    // capability does not depend on the filter's verdict. The three per-group support attributes
    // are not enough to make the operation available.
    const Core::FilterReturn verdict = Operations::WriteManageDriveWriteCachePolicy().pFilter()->apply(tree.controller);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", FilterTrees::reasonOf(verdict));
    EXPECT_EQ("This controller does not support the Drive Write Cache Policy feature", FilterTrees::commentOf(verdict));
}

TEST(FlushDisableCacheFilter, CacheSupportAndSoftwareRaid) {
    struct Case {
        Settings controller;
        bool available;
    };
    // A controller that reports nothing is accepted, so only an explicit false for cache support
    // refuses it. Software RAID is refused without a cache board and accepted with one.
    const Case cases[] = {
        {{}, true},
        {{{AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED, "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_FALSE"}}, false},
        {{{AC::ATTR_NAME_IS_SOFTWARE_RAID, "ATTR_VALUE_IS_SOFTWARE_RAID_TRUE"}, {AC::ATTR_NAME_CACHE_BOARD_PRESENT, "ATTR_VALUE_CACHE_BOARD_PRESENT_FALSE"}}, false},
        {{{AC::ATTR_NAME_IS_SOFTWARE_RAID, "ATTR_VALUE_IS_SOFTWARE_RAID_TRUE"}, {AC::ATTR_NAME_CACHE_BOARD_PRESENT, "ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE"}}, true},
    };
    for (const Case& c : cases) {
        FilterTrees::Tree tree;
        FilterTrees::apply(tree.controller, c.controller);
        const Core::FilterReturn verdict = Operations::WriteFlushDisableCache().pFilter()->apply(tree.controller);
        EXPECT_EQ(c.available, static_cast<bool>(verdict));
        // Both refusals share one reason, and an available operation must report none.
        EXPECT_EQ(c.available ? "" : R::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_OPERATIONS_NOT_SUPPORTED, FilterTrees::reasonOf(verdict));
    }
}

} // namespace
