/*
 * Checks what the controller setting operations offer and when they refuse, on hand-built trees,
 * and the byte layout of one registered structure. Most tests build a Controller from a list of
 * attributes and hand its device either to an operation's filter, where reason and message are
 * compared, or to getCapabilityPtr, whose result describe() turns into lines. The expected lines
 * therefore fix the order of classes and instances as well as their default and current flags.
 * Attributes must be on the device before the operation is asked.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "command/payload/Catalogue.h"
#include "command/payload/StructureRegistry.h"
#include "config/settings/ControllerParameterNames.h"
#include "config/settings/ReadBMICData.h"
#include "config/settings/WriteManageAdvancedControllerParameters.h"
#include "config/settings/WriteManageControllerParameters.h"
#include "config/settings/WriteManageExpanderScanDuration.h"
#include "config/settings/WriteManageTasks.h"
#include "config/settings/WritePCIeRelaxedOrdering.h"
#include "tests/config/FilterTrees.h"

namespace {

using FilterTrees::Settings;
namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace CAP = Interface::ZELTMod::Capability;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

// Given to the controller and to its drive, so that a bad status is not what decides a verdict
// unless a test sets one.
const char kOk[] = "ATTR_VALUE_STATUS_OK";

// One line per class: its name, then each instance with its flags; a
// profile's child classes follow it indented.
void describe(const CapabilityPtr& node, const std::string& indent, std::vector<std::string>& out) {
    // Takes two levels at a time: the children of the node are classes, and their children are
    // instances. Going on from an instance therefore meets classes again, such as the settings
    // below a performance profile.
    for (auto c = node->beginChild(); c != node->endChild(); ++c) {
        const CapabilityPtr& cls = *c;
        // The class's attribute name is also the key under which its instances store their value.
        const std::string name = cls->getValueFor(CAP::ATTR_NAME_ATTRIBUTE_NAME);
        std::string line = indent + name;
        // The range is printed as soon as one bound exists; a bound that is missing leaves its
        // side of the comma empty.
        if (cls->hasAttribute(CAP::ATTR_NAME_MINIMUM_VALUE) || cls->hasAttribute(CAP::ATTR_NAME_MAXIMUM_VALUE))
            line += " [" + cls->getValueFor(CAP::ATTR_NAME_MINIMUM_VALUE) + "," + cls->getValueFor(CAP::ATTR_NAME_MAXIMUM_VALUE) + "]";
        line += ":";
        // Lines of nested classes are held back here, because the line of this class is complete
        // only after its last instance has been read.
        std::vector<std::string> children;
        for (auto i = cls->beginChild(); i != cls->endChild(); ++i) {
            // The flags count as set when the attribute is present, whatever its value. An
            // instance with an empty value still leaves its blank and flags, as in "[0,300]: +c
            // 150+d".
            line += " " + (*i)->getValueFor(name) + ((*i)->hasAttribute(CAP::ATTR_NAME_DEFAULT_VALUE) ? "+d" : "") +
                    ((*i)->hasAttribute(CAP::ATTR_NAME_CURRENT_VALUE) ? "+c" : "");
            describe(*i, indent + "  ", children);
        }
        // The class line goes out first and the lines held back follow it, which gives the same
        // order as the tree.
        out.push_back(line);
        out.insert(out.end(), children.begin(), children.end());
    }
}

std::vector<std::string> describe(const CapabilityPtr& root) {
    std::vector<std::string> out;
    // A null capability gives an empty list, so a test that takes the front or the tail of the
    // result checks its size first.
    if (root.get())
        describe(root, "", out);
    return out;
}

// A controller with status OK; configured gives it a logical drive and a working drive.
struct Controller {
    FilterTrees::Tree tree;
    // The settings are applied after the OK status and before the configured part, so a test can
    // pass a status of its own, while a logical drive count it passes is replaced when configured
    // is true.
    explicit Controller(bool configured, const Settings& settings) {
        FilterTrees::apply(tree.controller, {{AC::ATTR_NAME_STATUS, kOk}});
        FilterTrees::apply(tree.controller, settings);
        if (configured) {
            // The logical drive exists as a count on the controller, which is what these tests
            // need for it to pass as configured; the data drive is a real device in the tree.
            FilterTrees::apply(tree.controller, {{AC::ATTR_NAME_LOGICAL_DRIVE_COUNT, "1"}});
            tree.drive(0, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {{"ATTR_NAME_STATUS", kOk}});
        }
    }
    // The cast is to a reference, so a device of another type throws std::bad_cast instead of
    // giving a null pointer.
    Schema::ArrayController& schema() { return dynamic_cast<Schema::ArrayController&>(*tree.controller); }
};

// One expected member of the block; offset and size are in bytes.
struct Member {
    const char* name;
    unsigned int offset, size;
};

// The position of a member decides which bytes of the block it reads, so a wrong size early in the
// table would shift all that follow.
TEST(ControllerParameterBlock, RegistryHoldsTheSixtySevenMembersInOrderWithoutGaps) {
    // The members are packed without alignment: wParityStripes takes bytes 3 and 4, and the next
    // one starts at the odd offset 5.
    const Member kMembers[] = {
        {"bLEDFlag", 0, 1},
        {"bCmdListVerification", 1, 1},
        {"bBackedOutWriteDrives", 2, 1},
        {"wParityStripes", 3, 2},
        {"bControllerConfigurationFlags", 5, 1},
        {"wQueueDepth", 6, 2},
        {"wElevatorTrend", 8, 2},
        {"bElevatorState", 10, 1},
        {"bForceScanComplete", 11, 1},
        {"bForcedTransferMode", 12, 1},
        {"bForcedTransferWidth", 13, 1},
        {"bRebuildPriority", 14, 1},
        {"bExpandPriority", 15, 1},
        {"bHostSdbASICFix", 16, 1},
        {"bPDPIBurstDisabled", 17, 1},
        {"sSoftwareName", 18, 64},
        {"sHardwareName", 82, 32},
        {"bBridgeRevision", 114, 1},
        {"bSnapshotPriority", 115, 1},
        {"dwOSSpecific", 116, 4},
        {"bPOSTPromptTimeout", 120, 1},
        {"bAutomaticDriveSlamming", 121, 1},
        {"bDevicePathSelectionMethod", 122, 1},
        {"bNVRAMFlags", 123, 1},
        {"bCacheNVRAMFlags", 124, 1},
        {"bDriveConfigurationFlags", 125, 1},
        {"reserved2", 126, 2},
        {"bOverTemperatureWarning", 128, 1},
        {"bOverTemperatureShutdown", 129, 1},
        {"bOverTemperatureConditionCancelled", 130, 1},
        {"bMaxCoalesceCommands", 131, 1},
        {"dwMaxCoalesceDelay", 132, 4},
        {"sVELMPassword", 136, 4},
        {"sAccessID", 140, 16},
        {"sPrimaryBootLUN", 156, 16},
        {"sSecondaryBootLUN", 172, 16},
        {"dwTotalStructureLength", 188, 4},
        {"wRAMDriveNumber", 192, 2},
        {"wRAMDriveSizeInMiB", 194, 2},
        {"dwMoreConfigFlags", 196, 4},
        {"dwMoreNVRAMFlags", 200, 4},
        {"wElevatorLatencySetting", 204, 2},
        {"bSASRequestFairnessQueueingMode", 206, 1},
        {"bConnectorMode", 207, 16},
        {"bNumOSBootableDrives", 223, 1},
        {"dwBigBlockCacheLineBypassLimit", 224, 4},
        {"dwRTCCentury", 228, 4},
        {"dwRTCYear", 232, 4},
        {"dwRTCMonth", 236, 4},
        {"dwRTCDay", 240, 4},
        {"dwRTCHour", 244, 4},
        {"dwRTCMinute", 248, 4},
        {"dwRTCSecond", 252, 4},
        {"bDcacheErrorHandling", 256, 1},
        {"bIcacheErrorHandling", 257, 1},
        {"bWriteVerifyStatus", 258, 1},
        {"bConnectorMaxPhyRateLimit", 259, 16},
        {"bPeriodicTimerCount", 275, 1},
        {"wOffsetToPeriodicTimers", 276, 2},
        {"bConnectorModeFlags", 278, 1},
        {"bSanitizePolicy", 279, 1},
        {"bDriveWriteCachePolicy", 280, 6},
        {"wExpanderSpinupMinDuration", 286, 2},
        {"wScanDevicesTimeOutPeriod", 288, 2},
        {"bPCIeRelaxedOrderingCurrent", 290, 1},
        {"bPCIeRelaxedOrderingPending", 291, 1},
        {"reserved1", 292, 220}
    };
    // The catalogue has to be registered before the lookup by name below.
    Payload::EnsureCatalogueRegistered();
    const StructureRegistry& registry = structureRegistry();
    const unsigned int index = registry.findStructure("CONTROLLER_PARAMETERS");
    // Fatal, because npos is not an index and would be used as one in the next line.
    ASSERT_NE(StructureRegistry::npos, index);
    EXPECT_EQ(512u, registry.structureInstances[index].size);
    std::vector<const MemberInstance*> members;
    // The registry keeps the members of its structures in one table, so those of this block are
    // picked by their structure index. Their order in the table is kept, and the comparison below
    // depends on it.
    for (unsigned int m = 0; m < registry.memberInstanceCount; ++m)
        if (registry.memberInstances[m].structureIndex == index)
            members.push_back(&registry.memberInstances[m]);
    // Fatal, since the loop uses the same index for both lists and a longer one would read past
    // the end of kMembers.
    ASSERT_EQ(67u, members.size());
    // The offset at which the next member has to start. Comparing it with the actual offset finds
    // both a gap and an overlap: after dwOSSpecific, 116 + 4 = 120 is where bPOSTPromptTimeout
    // begins.
    unsigned int end = 0;
    for (std::size_t m = 0; m < members.size(); ++m) {
        EXPECT_STREQ(kMembers[m].name, members[m]->name);
        EXPECT_EQ(kMembers[m].offset, members[m]->offset) << kMembers[m].name;
        EXPECT_EQ(kMembers[m].size, members[m]->size) << kMembers[m].name;
        EXPECT_EQ(end, members[m]->offset) << kMembers[m].name;
        end = members[m]->offset + members[m]->size;
    }
    // The last member ends at 292 + 220 = 512, the size of the structure, so no bytes are left
    // over at the end.
    EXPECT_EQ(512u, end);
}

// Each of the three supported switches gets a class, in this order.
TEST(ControllerParametersTree, UnconfiguredControllerOffersOnlyTheSwitchesItSupports) {
    // The POST timeout and the surface analysis delay are given on purpose: they must not appear
    // while the controller is unconfigured.
    Controller c(false, {{AC::ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED, "ATTR_VALUE_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED_TRUE"},
                         {AC::ATTR_NAME_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED,
                          "ATTR_VALUE_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED_TRUE"},
                         {AC::ATTR_NAME_NOTIFY_DRIVER_ON_EVENT_SUPPORTED, "ATTR_VALUE_NOTIFY_DRIVER_ON_EVENT_SUPPORTED_TRUE"},
                         {AC::ATTR_NAME_RIGHT_PHYS_ENABLED, AC::ATTR_VALUE_RIGHT_PHYS_ENABLED_TRUE},
                         {AC::ATTR_NAME_POST_PROMPT_TIMEOUT, "15"},
                         {AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "3"}});
    // Just the right phys state is given, so its TRUE is current against the default FALSE. The
    // two others have no state on the controller and show FALSE as current, which differs from the
    // default for the spares and equals it for the driver notification.
    EXPECT_EQ(std::vector<std::string>({
                  "ATTR_NAME_RIGHT_PHYS_ENABLED: ATTR_VALUE_RIGHT_PHYS_ENABLED_TRUE+c ATTR_VALUE_RIGHT_PHYS_ENABLED_FALSE+d",
                  "ATTR_NAME_LOOK_FOR_MISSING_SPARES_AT_BOOT: ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_TRUE+d "
                  "ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_FALSE+c",
                  "ATTR_NAME_NOTIFY_DRIVER_ON_EVENT: ATTR_VALUE_NOTIFY_DRIVER_ON_EVENT_TRUE ATTR_VALUE_NOTIFY_DRIVER_ON_EVENT_FALSE+d+c"}),
              describe(Operations::WriteManageControllerParameters().getCapabilityPtr(c.tree.controller)));
}

TEST(ControllerParametersTree, ConfiguredControllerOffersItsClassesInOrder) {
    // One controller with the lines expected for it. The transformer flag asks for transformation
    // memory, which is set through the schema type and not as an attribute.
    struct Case {
        const char* what;
        Settings settings;
        bool transformer;
        std::vector<std::string> expected;
    };
    // The first row has 3 and 30 as both default and current surface values, so each pair merges
    // into one instance. The second needs a firmware update, where the defaults are 15 and 150;
    // the current 3 then stands beside 15, and the extended delay, absent on the controller,
    // appears as an empty current value. Its parallel scan count runs from 1 to the given maximum
    // of 4.
    const Case cases[] = {
        {"POST 15 twice, surface values merged, no rapid rebuild current",
         {{AC::ATTR_NAME_RAPID_REBUILD_SUPPORTED, "ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE"},
          {AC::ATTR_NAME_REBUILD_PRIORITY, AC::ATTR_VALUE_REBUILD_PRIORITY_HIGH},
          {AC::ATTR_NAME_POST_PROMPT_TIMEOUT, "15"},
          {AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "3"},
          {AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, "30"},
          {AC::ATTR_NAME_DRIVE_WRITE_CACHE, AC::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED}},
         false,
         {"ATTR_NAME_REBUILD_PRIORITY: ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH+d ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH "
          "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM ATTR_VALUE_REBUILD_PRIORITY_RAPID_LOW",
          // The device model keeps one instance of a value: the default "15" replaces the current one.
          "ATTR_NAME_POST_PROMPT_TIMEOUT [0,255]: 15+d", "ATTR_NAME_SURFACE_ANALYSIS_DELAY [0,30]: 3+d+c",
          "ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED [0,300]: 30+d+c",
          "ATTR_NAME_DRIVE_WRITE_CACHE: ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED+c ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED+d"}},
        {"firmware update: 15 and 150 as defaults; no extended attribute; per-class policies hide the write cache",
         {{AC::ATTR_NAME_REBUILD_PRIORITY, AC::ATTR_VALUE_REBUILD_PRIORITY_MEDIUM},
          {AC::ATTR_NAME_EXPAND_PRIORITY, AC::ATTR_VALUE_EXPAND_PRIORITY_LOW},
          {AC::ATTR_NAME_POST_PROMPT_TIMEOUT, "5"},
          {AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "3"},
          {AC::ATTR_NAME_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE, "ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE"},
          {AC::ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED, AC::ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_TRUE},
          {AC::ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT, "2"},
          {AC::ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT, "4"},
          {AC::ATTR_NAME_DRIVE_WRITE_CACHE, AC::ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED},
          {AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT, "ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_SUPPORT_TRUE"}},
         true,
         {"ATTR_NAME_EXPAND_PRIORITY: ATTR_VALUE_EXPAND_PRIORITY_HIGH ATTR_VALUE_EXPAND_PRIORITY_MEDIUM+d ATTR_VALUE_EXPAND_PRIORITY_LOW+c",
          "ATTR_NAME_REBUILD_PRIORITY: ATTR_VALUE_REBUILD_PRIORITY_HIGH ATTR_VALUE_REBUILD_PRIORITY_MEDIUM+d+c ATTR_VALUE_REBUILD_PRIORITY_LOW",
          "ATTR_NAME_POST_PROMPT_TIMEOUT [0,255]: 5+c 15+d", "ATTR_NAME_SURFACE_ANALYSIS_DELAY [0,30]: 3+c 15+d",
          "ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED [0,300]: +c 150+d",
          "ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT [1,4]: 2+c 1+d"}},
    };
    for (const Case& k : cases) {
        Controller c(true, k.settings);
        // Has to happen before the capability is asked for; the row that sets it is the one that
        // expects the expand priority class.
        if (k.transformer)
            c.schema().setTransformationMemorySize(64);
        EXPECT_EQ(k.expected, describe(Operations::WriteManageControllerParameters().getCapabilityPtr(c.tree.controller))) << k.what;
    }
}

// Either condition is enough: the second controller has no logical drive but supports switching
// the right phys, and the third is the other way round.
TEST(ControllerParametersFilter, ConfigurationOrRightPhysSupportDecides) {
    const FilterTrees::Expected available = {nullptr, "", ""};
    const FilterTrees::Expected unconfigured = {"ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED",
                                                "There are no logical drives on this controller", ""};
    // Neither configured nor with right phys support, so this is the one that must be refused.
    Controller bare(false, {});
    FilterTrees::expectVerdict(Operations::WriteManageControllerParameters().pFilter()->apply(bare.tree.controller), unconfigured, "bare");
    Controller phys(false, {{AC::ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED, "ATTR_VALUE_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED_TRUE"}});
    FilterTrees::expectVerdict(Operations::WriteManageControllerParameters().pFilter()->apply(phys.tree.controller), available, "phys");
    Controller configured(true, {});
    FilterTrees::expectVerdict(Operations::WriteManageControllerParameters().pFilter()->apply(configured.tree.controller), available,
                               "configured");
}

// The bare controller lacks the configuration and both features, yet the reason names the
// configuration, which shows that it is tested first.
TEST(AdvancedParametersFilter, RefusesWithoutVodAndSchedulerAfterTheConfigurationTest) {
    const FilterTrees::Expected unconfigured = {"ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED",
                                                "There are no logical drives on this controller", ""};
    const FilterTrees::Expected unsupported = {R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED, "VOD and FLS are both not supported", ""};
    Controller bare(false, {});
    FilterTrees::expectVerdict(Operations::WriteManageAdvancedControllerParameters().pFilter()->apply(bare.tree.controller), unconfigured,
                               "bare");
    // Configured but without either feature, so the refusal now comes from the second test.
    Controller plain(true, {});
    FilterTrees::expectVerdict(Operations::WriteManageAdvancedControllerParameters().pFilter()->apply(plain.tree.controller), unsupported,
                               "plain");
    // The scheduler alone makes the operation available; VOD support is not given here.
    Controller scheduler(true, {{AC::ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED, AC::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED_TRUE}});
    EXPECT_TRUE(Operations::WriteManageAdvancedControllerParameters().pFilter()->apply(scheduler.tree.controller));
}

TEST(PerformanceProfiles, PresentSettingsPickExactlyOneProfile) {
    // These three values match the default profile, so it must be marked current and the custom
    // one must not.
    const Settings kDefault = {{AC::ATTR_NAME_ELEVATOR_SORT, AC::ATTR_VALUE_ELEVATOR_SORT_ENABLED},
                               {AC::ATTR_NAME_QUEUE_DEPTH, AC::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC},
                               {AC::ATTR_NAME_MNP_DELAY, "60"}};
    Controller plain(true, kDefault);
    // The default and the custom profile each bring the same three setting classes, so those lines
    // appear twice, indented below the profile line. The two classes at the end belong to no
    // profile and start without indent.
    EXPECT_EQ(std::vector<std::string>(
                  {"ATTR_NAME_PERFORMANCE_PROFILE: ATTR_VALUE_PERFORMANCE_PROFILE_DEFAULT+d+c ATTR_VALUE_PERFORMANCE_PROFILE_CUSTOM",
                   "  ATTR_NAME_ELEVATOR_SORT: ATTR_VALUE_ELEVATOR_SORT_ENABLED+d+c ATTR_VALUE_ELEVATOR_SORT_DISABLED",
                   "  ATTR_NAME_QUEUE_DEPTH: ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC+d+c ATTR_VALUE_QUEUE_DEPTH_32 ATTR_VALUE_QUEUE_DEPTH_16 "
                   "ATTR_VALUE_QUEUE_DEPTH_8 ATTR_VALUE_QUEUE_DEPTH_4 ATTR_VALUE_QUEUE_DEPTH_2",
                   "  ATTR_NAME_MNP_DELAY [0,1440]: 60+d+c",
                   "  ATTR_NAME_ELEVATOR_SORT: ATTR_VALUE_ELEVATOR_SORT_ENABLED+d+c ATTR_VALUE_ELEVATOR_SORT_DISABLED",
                   "  ATTR_NAME_QUEUE_DEPTH: ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC+d+c ATTR_VALUE_QUEUE_DEPTH_32 ATTR_VALUE_QUEUE_DEPTH_16 "
                   "ATTR_VALUE_QUEUE_DEPTH_8 ATTR_VALUE_QUEUE_DEPTH_4 ATTR_VALUE_QUEUE_DEPTH_2",
                   "  ATTR_NAME_MNP_DELAY [0,1440]: 60+d+c",
                   "ATTR_NAME_FAIL_DRIVES_WITH_SMART_ERRORS: ATTR_VALUE_FAIL_DRIVES_WITH_SMART_ERRORS_ENABLED "
                   "ATTR_VALUE_FAIL_DRIVES_WITH_SMART_ERRORS_DISABLED+d+c",
                   "ATTR_NAME_FIRMWARE_REQUEST_COALESCING: ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_TRUE+d "
                   "ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_FALSE+c"}),
              describe(Operations::WriteManageAdvancedControllerParameters().getCapabilityPtr(plain.tree.controller)));

    // Which profile is current: (settings, VOD supported) -> the current profile's line.
    const Settings kVod = {{AC::ATTR_NAME_ELEVATOR_SORT, AC::ATTR_VALUE_ELEVATOR_SORT_DISABLED},
                           {AC::ATTR_NAME_QUEUE_DEPTH, AC::ATTR_VALUE_QUEUE_DEPTH_16},
                           {AC::ATTR_NAME_MNP_DELAY, "0"},
                           {AC::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION, AC::ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED}};
    // The delay is a text, and "060" differs from "60" although the number is the same. The tree
    // keeps the two as separate instances, one current and one default.
    const Settings kLeadingZero = {{AC::ATTR_NAME_ELEVATOR_SORT, AC::ATTR_VALUE_ELEVATOR_SORT_ENABLED}, {AC::ATTR_NAME_MNP_DELAY, "060"}};
    const Settings kNoSort = {{AC::ATTR_NAME_MNP_DELAY, "60"}};
    // The first two rows share their settings and differ in VOD support alone. Without it the VOD
    // profile is not offered, and the same settings count as custom.
    const struct {
        const char* what;
        Settings settings;
        bool vod;
        const char* profiles;
    } cases[] = {
        {"VOD settings with support", kVod, true,
         "ATTR_NAME_PERFORMANCE_PROFILE: ATTR_VALUE_PERFORMANCE_PROFILE_DEFAULT+d ATTR_VALUE_PERFORMANCE_PROFILE_VOD+c "
         "ATTR_VALUE_PERFORMANCE_PROFILE_CUSTOM"},
        {"VOD settings without support", kVod, false,
         "ATTR_NAME_PERFORMANCE_PROFILE: ATTR_VALUE_PERFORMANCE_PROFILE_DEFAULT+d ATTR_VALUE_PERFORMANCE_PROFILE_CUSTOM+c"},
        {"060 is not 60", kLeadingZero, true,
         "ATTR_NAME_PERFORMANCE_PROFILE: ATTR_VALUE_PERFORMANCE_PROFILE_DEFAULT+d ATTR_VALUE_PERFORMANCE_PROFILE_VOD "
         "ATTR_VALUE_PERFORMANCE_PROFILE_CUSTOM+c"},
        {"no sort attribute counts as off", kNoSort, false,
         "ATTR_NAME_PERFORMANCE_PROFILE: ATTR_VALUE_PERFORMANCE_PROFILE_DEFAULT+d ATTR_VALUE_PERFORMANCE_PROFILE_CUSTOM+c"},
    };
    for (const auto& k : cases) {
        // A copy, because the table is constant and the support attribute is added for some rows.
        Settings s = k.settings;
        if (k.vod)
            s.push_back({AC::ATTR_NAME_VOD_SUPPORTED, AC::ATTR_VALUE_VOD_SUPPORTED_TRUE});
        Controller c(true, s);
        const std::vector<std::string> tree = describe(Operations::WriteManageAdvancedControllerParameters().getCapabilityPtr(c.tree.controller));
        // front() needs at least one line, so an empty tree ends the test here.
        ASSERT_FALSE(tree.empty()) << k.what;
        // The profile class comes first in the tree, so its line alone tells which profile is
        // current.
        EXPECT_EQ(k.profiles, tree.front()) << k.what;
        // Turned into a std::string so that the text is compared; two character pointers would be
        // compared by address.
        if (std::string(k.what) == "060 is not 60") {
            // Counted from the end: the last two lines are the SMART error and coalescing classes,
            // and the third from last is the delay of the custom profile.
            EXPECT_EQ("  ATTR_NAME_MNP_DELAY [0,1440]: 060+c 60+d", tree[tree.size() - 3]) << k.what;
        }
    }
}

// Each row reports both error handling features as supported, so the firmware family is what makes
// the difference.
TEST(AdvancedParametersTree, CacheErrorClassesOnlyForTwoFamilies) {
    // A value is given for the D-cache but none for the I-cache; the expected lines show 7 for the
    // first and 0 for the missing one.
    const Settings kSupported = {{AC::ATTR_NAME_DCACHE_ERROR_HANDLING_SUPPORTED, AC::ATTR_VALUE_DCACHE_ERROR_HANDLING_SUPPORTED_TRUE},
                                 {AC::ATTR_NAME_ICACHE_ERROR_HANDLING_SUPPORTED, AC::ATTR_VALUE_ICACHE_ERROR_HANDLING_SUPPORTED_TRUE},
                                 {AC::ATTR_NAME_DCACHE_ERROR_HANDLING_VALUE, "7"}};
    // The last two lines of the tree. For the third family these are the SMART error and
    // coalescing classes, which shows that no cache class follows them.
    const struct {
        const char* family;
        std::vector<std::string> tail;
    } cases[] = {
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MILTROVA,
         {"ATTR_NAME_ICACHE_ERROR_HANDLING_VALUE [0,255]: 0+c", "ATTR_NAME_DCACHE_ERROR_HANDLING_VALUE [0,255]: 7+c"}},
        {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH,
         {"ATTR_NAME_ICACHE_ERROR_HANDLING_VALUE [0,255]: 0+c", "ATTR_NAME_DCACHE_ERROR_HANDLING_VALUE [0,255]: 7+c"}},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OTHER",
         {"ATTR_NAME_FAIL_DRIVES_WITH_SMART_ERRORS: ATTR_VALUE_FAIL_DRIVES_WITH_SMART_ERRORS_ENABLED "
          "ATTR_VALUE_FAIL_DRIVES_WITH_SMART_ERRORS_DISABLED+d+c",
          "ATTR_NAME_FIRMWARE_REQUEST_COALESCING: ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_TRUE+d ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_FALSE+c"}},
    };
    for (const auto& k : cases) {
        Settings s = kSupported;
        s.push_back({AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, k.family});
        Controller c(true, s);
        const std::vector<std::string> tree = describe(Operations::WriteManageAdvancedControllerParameters().getCapabilityPtr(c.tree.controller));
        // Keeps tree.end() - 2 inside the vector when the tree comes out shorter than expected.
        ASSERT_GE(tree.size(), 2u);
        EXPECT_EQ(k.tail, std::vector<std::string>(tree.end() - 2, tree.end())) << k.family;
    }
}

// Neither controller is configured, so a logical drive is not a condition for any of these
// operations.
TEST(ControllerSettingFilters, SupportAttributesDecideAfterTheSharedFilters) {
    const FilterTrees::Expected available = {nullptr, "", ""};
    const FilterTrees::Expected noRelaxed = {R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED,
                                             "The controller reports it does not support setting PCIe Relaxed Ordering", ""};
    const FilterTrees::Expected noExpander = {R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED, "Controller does not support this command", ""};
    // Has an OK status but no support attribute, so the two settings are refused while the raw
    // read, asked on the same controller, is available.
    Controller bare(false, {});
    FilterTrees::expectVerdict(Operations::WritePCIeRelaxedOrdering().pFilter()->apply(bare.tree.controller), noRelaxed, "relaxed");
    FilterTrees::expectVerdict(Operations::WriteManageExpanderScanDuration().pFilter()->apply(bare.tree.controller), noExpander, "expander");
    FilterTrees::expectVerdict(Operations::ReadBMICData().pFilter()->apply(bare.tree.controller), available, "raw read");
    // Adds the two support attributes and nothing else, which must be enough to turn both refusals
    // round.
    Controller supported(false, {{AC::ATTR_NAME_PCIE_RELAXED_ORDERING_SUPPORTED, AC::ATTR_VALUE_PCIE_RELAXED_ORDERING_SUPPORTED_TRUE},
                                 {AC::ATTR_NAME_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED, AC::ATTR_VALUE_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED_TRUE}});
    FilterTrees::expectVerdict(Operations::WritePCIeRelaxedOrdering().pFilter()->apply(supported.tree.controller), available, "relaxed");
    FilterTrees::expectVerdict(Operations::WriteManageExpanderScanDuration().pFilter()->apply(supported.tree.controller), available, "expander");
    // A bad status wins over the missing support.
    FilterTrees::apply(bare.tree.controller, {{AC::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"}});
    // The controller still lacks relaxed ordering support, so two reasons apply at once; the one
    // for the status is expected because it is tested earlier.
    EXPECT_EQ(std::string(Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK),
              FilterTrees::reasonOf(Operations::WritePCIeRelaxedOrdering().pFilter()->apply(bare.tree.controller)));
}

// These operations offer a single class each, so one line describes the whole tree.
TEST(ControllerSettingTrees, RelaxedOrderingExpanderAndRawRead) {
    // No relaxed ordering state is given yet, so the first tree has a default but no current
    // instance.
    Controller c(false, {{AC::ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS, "30"}, {AC::ATTR_NAME_EXPANDER_SCAN_TIMEOUT_SECONDS, "120"}});
    EXPECT_EQ(std::vector<std::string>({"ATTR_NAME_PCIE_RELAXED_ORDERING: ATTR_VALUE_PCIE_RELAXED_ORDERING_ENABLE "
                                        "ATTR_VALUE_PCIE_RELAXED_ORDERING_DISABLE+d"}),
              describe(Operations::WritePCIeRelaxedOrdering().getCapabilityPtr(c.tree.controller)));
    // The given duration of 30 is both default and current and appears once; the range ends at
    // 120, the same number as the timeout given above.
    EXPECT_EQ(std::vector<std::string>({"ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS [0,120]: 30+d+c"}),
              describe(Operations::WriteManageExpanderScanDuration().getCapabilityPtr(c.tree.controller)));
    // The raw read offers one command, without a default or current flag and without a range.
    EXPECT_EQ(std::vector<std::string>({"ATTR_NAME_BMIC_COMMAND: ATTR_VALUE_BMIC_COMMAND_0X11_IDENTIFY_CONTROLLER"}),
              describe(Operations::ReadBMICData().getCapabilityPtr(c.tree.controller)));
    // The same controller now reports a state. Its value is named differently from the one
    // offered, so the operation has to map CURRENT_ENABLED to ENABLE for the flag to appear.
    FilterTrees::apply(c.tree.controller, {{AC::ATTR_NAME_PCIE_RELAXED_ORDERING_CURRENT, AC::ATTR_VALUE_PCIE_RELAXED_ORDERING_CURRENT_ENABLED}});
    // The current flag joins ENABLE while the default stays on DISABLE, so the default does not
    // follow the state of the controller.
    EXPECT_EQ(std::vector<std::string>({"ATTR_NAME_PCIE_RELAXED_ORDERING: ATTR_VALUE_PCIE_RELAXED_ORDERING_ENABLE+c "
                                        "ATTR_VALUE_PCIE_RELAXED_ORDERING_DISABLE+d"}),
              describe(Operations::WritePCIeRelaxedOrdering().getCapabilityPtr(c.tree.controller)));
}

} // namespace
