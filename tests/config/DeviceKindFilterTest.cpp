// The device-kind and controller filters on hand-built trees: from the
// attributes set to availability, reason, comment and advice.

#include <gtest/gtest.h>

#include "config/DeviceKindFilters.h"
#include "config/TransformationNames.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/schema/StorageModNames.h"
#include "tests/config/FilterTrees.h"

namespace {

using FilterTrees::Expected;
using FilterTrees::Settings;
using FilterTrees::expectVerdict;
namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace G = Interface::ZELTMod::UnavailableOperationReason;
// The two switches that FilterSplitMirrorSupported is tested with are static members, shared by
// the whole test process. A test that changes them has to put them back, or later tests would run
// with its values.
typedef Interface::StorageMod::GlobalCapabilityMaskClass Switches;

// Goes with the not-applicable reason in the cases that ask about the detached logical drive. This
// text and those below are compared in full with the filter's comment, so punctuation counts, down
// to the parentheses in NOT_DATA_VOLUME.
const char* const NOT_FOUND = "Cannot find the array or logical drive.";
const char* const KIND = R::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE;
const char* const NOT_DATA_ARRAY = "This array is not a data array - ATTR_NAME_ARRAY_TYPE != ATTR_VALUE_ARRAY_TYPE_DATA";
const char* const NOT_CACHE_ARRAY = "This array is not a cache array - ATTR_NAME_ARRAY_TYPE != ATTR_VALUE_ARRAY_TYPE_CACHE";
const char* const NOT_DATA_VOLUME =
    "This logical volume is not a data volume - (ATTR_NAME_LOGICAL_DRIVE_TYPE) != ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA";
const char* const BACKUP_ARRAY =
    "This array is a backup array - ATTR_NAME_ARRAY_TYPE == ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP";
const char* const BACKUP_VOLUME = "This logical volume is a backup volume - ATTR_NAME_LOGICAL_DRIVE_TYPE == "
                                  "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP";

// The values index the device list in Tree::target, so the order here and there must stay the
// same: ARRAY is 0 and picks arrayA, DETACHED is 4 and picks the detached logical drive.
enum Target { ARRAY, LOGICAL, CONTROLLER, PHYSICAL, DETACHED };

const Expected AVAILABLE = {nullptr, "", ""};

// A controller with one array, one logical drive and one physical drive,
// each with its own settings, and a logical drive with no controller.
struct Tree : FilterTrees::Tree {
    // Runs after the base constructor, which has already made the controller that array() builds
    // its maps from and attaches to. The map names drives 0 and 1, but the tree makes a device
    // just for drive 0.
    Schema::DevicePtr arrayA = array(0, {0, 1});
    Schema::DevicePtr ld, pd;
    // Has a root of its own, so going up from its logical drive meets no controller even though
    // this tree has one.
    FilterTrees::Detached detached;

    // The controller's settings have no default; the others may be left out, which leaves those
    // devices without the attributes a filter looks for. That is how the absent-attribute cases
    // are made.
    Tree(const Settings& controllerSet, const Settings& arraySet = {}, const Settings& logicalSet = {},
         const Settings& physicalSet = {}) {
        FilterTrees::apply(controller, controllerSet);
        FilterTrees::apply(arrayA, arraySet);
        ld = logicalDrive(arrayA, logicalSet);
        pd = drive(0, Schema::PhysicalDrive::DRIVE_TYPE_DATA, physicalSet);
    }
    Schema::DevicePtr target(Target t) const {
        // Built in the order of Target, then indexed by it. A value added to the enum without an
        // entry here would read past the end.
        const Schema::DevicePtr devices[] = {arrayA, ld, controller, pd, detached.logicalDrive};
        return devices[t];
    }
};

// One table serves two filters, as the same device is put to both. The split-mirror backup array
// shows how they differ: it is refused as not being a data array and, separately, as being a
// backup, while the orphaned backup type fails the first and passes the second. Controllers and
// physical drives pass both.
TEST(DeviceKindFilters, DataAndBackupKinds) {
    const Expected notDataArray = {KIND, NOT_DATA_ARRAY, ""};
    const Expected notDataVolume = {KIND, NOT_DATA_VOLUME, ""};
    const struct Case {
        const char* what;
        Target target;
        const char* type; // array or logical-drive type; nullptr: absent
        // Changes the array test from data to cache: a data array is then refused with
        // NOT_CACHE_ARRAY and a cache array is admitted. Logical drives are unaffected, so with
        // true a cache logical drive is still refused as not being a data volume.
        bool requireCacheArray;
        // isData is the answer of FilterIsDataLogicalDevice, notBackup that of
        // FilterIsNotBackupLogicalDevice. An array or logical drive without a type fails the first
        // and passes the second.
        Expected isData, notBackup;
    } cases[] = {
        {"array without a type", ARRAY, nullptr, false, notDataArray, AVAILABLE},
        {"data array", ARRAY, AR::ATTR_VALUE_ARRAY_TYPE_DATA, false, AVAILABLE, AVAILABLE},
        {"cache array", ARRAY, AR::ATTR_VALUE_ARRAY_TYPE_CACHE, false, notDataArray, AVAILABLE},
        {"split-mirror primary", ARRAY, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY, false, notDataArray, AVAILABLE},
        {"split-mirror backup", ARRAY, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP, false, notDataArray,
         {KIND, BACKUP_ARRAY, ""}},
        {"orphaned backup", ARRAY, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN, false, notDataArray, AVAILABLE},
        {"data array asked for a cache array", ARRAY, AR::ATTR_VALUE_ARRAY_TYPE_DATA, true, {KIND, NOT_CACHE_ARRAY, ""}, AVAILABLE},
        {"cache array asked for a cache array", ARRAY, AR::ATTR_VALUE_ARRAY_TYPE_CACHE, true, AVAILABLE, AVAILABLE},
        {"logical drive without a type", LOGICAL, nullptr, false, notDataVolume, AVAILABLE},
        {"data logical drive", LOGICAL, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA, false, AVAILABLE, AVAILABLE},
        {"data logical drive when cache arrays are asked for", LOGICAL, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA, true, AVAILABLE,
         AVAILABLE},
        {"cache logical drive when cache arrays are asked for", LOGICAL, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE, true, notDataVolume,
         AVAILABLE},
        {"primary logical drive", LOGICAL, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY, false, notDataVolume, AVAILABLE},
        {"backup logical drive", LOGICAL, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP, false, notDataVolume,
         {KIND, BACKUP_VOLUME, ""}},
        {"a controller passes", CONTROLLER, nullptr, false, AVAILABLE, AVAILABLE},
        {"a controller passes when cache arrays are asked for", CONTROLLER, nullptr, true, AVAILABLE, AVAILABLE},
        {"a physical drive passes", PHYSICAL, nullptr, false, AVAILABLE, AVAILABLE},
    };
    for (const Case& c : cases) {
        Settings arraySet, logicalSet;
        if (c.type != nullptr)
            (c.target == ARRAY ? arraySet : logicalSet).push_back({c.target == ARRAY ? AR::ATTR_NAME_ARRAY_TYPE : LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, c.type});
        Tree tree({}, arraySet, logicalSet);
        expectVerdict(FilterIsDataLogicalDevice(c.requireCacheArray).apply(tree.target(c.target)), c.isData, c.what);
        expectVerdict(FilterIsNotBackupLogicalDevice().apply(tree.target(c.target)), c.notBackup, c.what);
    }
}

// The answer is drawn from the controller's two counts, whichever device below it is asked about.
// The array count is the gate: when absent, a logical-drive count of 3 is not read and the verdict
// is available; when 0, a logical-drive count of 1 still refuses; when 1, it refuses by itself.
TEST(FilterIsNotCaching, CacheCounts) {
    const Expected caching = {R::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_CACHE_DRIVE,
                              "The array controller currently has a caching array", "Delete the caching array on this controller"};
    const struct Case {
        const char* what;
        Settings controller;
        Target target;
        Expected expected;
    } cases[] = {
        {"no counts", {}, ARRAY, AVAILABLE},
        {"array count 0, no logical-drive count", {{AC::ATTR_NAME_CACHE_ARRAY_COUNT, "0"}}, LOGICAL, AVAILABLE},
        {"array count 0, one caching logical drive",
         {{AC::ATTR_NAME_CACHE_ARRAY_COUNT, "0"}, {AC::ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT, "1"}}, LOGICAL, caching},
        {"one caching array", {{AC::ATTR_NAME_CACHE_ARRAY_COUNT, "1"}}, PHYSICAL, caching},
        {"without an array count the other count is not read", {{AC::ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT, "3"}}, CONTROLLER,
         AVAILABLE},
        {"no controller", {}, DETACHED, {G::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, NOT_FOUND, ""}},
    };
    for (const Case& c : cases) {
        Tree tree(c.controller);
        expectVerdict(FilterIsNotCaching().apply(tree.target(c.target)), c.expected, c.what);
    }
}

// No reader publishes the enablements: taken literally, every supporting
// controller would be refused, a plainly wrong result; an absent one follows support.
TEST(FilterSplitMirrorSupported, SupportEnablementAndSwitchesWithoutRefusingForAnEnablementNobodyPublishes) {
    const Settings supported = {{AC::ATTR_NAME_SPLIT_MIRROR_SUPPORTED, AC::ATTR_VALUE_SPLIT_MIRROR_SUPPORTED_TRUE}};
    const Settings enabled = {{AC::ATTR_NAME_SPLIT_MIRROR_SUPPORTED, AC::ATTR_VALUE_SPLIT_MIRROR_SUPPORTED_TRUE},
                              {AC::ATTR_NAME_SPLIT_MIRROR_ENABLED, AC::ATTR_VALUE_SPLIT_MIRROR_ENABLED_TRUE}};
    // Has the online enablement but no online support attribute, and is still expected to be
    // available: a published enablement decides without the online support beside it.
    Settings online = enabled;
    online.push_back({AC::ATTR_NAME_ONLINE_SPLIT_MIRROR_ENABLED, AC::ATTR_VALUE_ONLINE_SPLIT_MIRROR_ENABLED_TRUE});
    Settings onlineSupported = supported;
    onlineSupported.push_back({AC::ATTR_NAME_ONLINE_SPLIT_MIRROR_SUPPORTED, AC::ATTR_VALUE_ONLINE_SPLIT_MIRROR_SUPPORTED_TRUE});
    Settings disabled = supported;
    disabled.push_back({AC::ATTR_NAME_SPLIT_MIRROR_ENABLED, "ATTR_VALUE_SPLIT_MIRROR_ENABLED_FALSE"});
    // Here online support is true and the published online enablement false, and the case expects
    // refusal: a published value outranks support. The plain enablement is left absent, so it
    // follows support and the case gets as far as the online test.
    Settings onlineDisabled = onlineSupported;
    onlineDisabled.push_back({AC::ATTR_NAME_ONLINE_SPLIT_MIRROR_ENABLED, "ATTR_VALUE_ONLINE_SPLIT_MIRROR_ENABLED_FALSE"});
    const Expected notSupported = {R::ATTR_VALUE_UNAVAILABLE_REASON_SPLIT_MIRROR_NOT_SUPPORTED, "", ""};
    const Expected notOnline = {R::ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED, "", ""};
    const Expected internal = {R::ATTR_VALUE_UNAVAILABLE_REASON_INTERNAL_ERROR, "", ""};
    const struct Case {
        const char* what;
        Settings controller;
        // offline drops the online requirement, so plain support is enough, yet support itself is
        // still needed. scripting admits even where support or the controller is absent.
        bool offline, scripting;
        Target target;
        Expected expected;
    } cases[] = {
        {"support absent", {}, false, false, ARRAY, notSupported},
        {"support absent, offline", {}, true, false, LOGICAL, notSupported},
        {"enablement not published follows support: online support missing", supported, false, false, ARRAY, notOnline},
        {"enablement not published follows support: offline mode", supported, true, false, ARRAY, AVAILABLE},
        {"enablement not published follows support: online supported", onlineSupported, false, false, LOGICAL,
         AVAILABLE},
        {"enablement published false", disabled, true, false, ARRAY, notSupported},
        {"online enablement published false", onlineDisabled, false, false, ARRAY, notOnline},
        {"enabled, not online", enabled, false, false, PHYSICAL, notOnline},
        {"enabled, not online, offline mode", enabled, true, false, ARRAY, AVAILABLE},
        {"enabled online", online, false, false, CONTROLLER, AVAILABLE},
        {"scripting admits an unsupported controller", {}, false, true, ARRAY, AVAILABLE},
        {"no controller", {}, false, false, DETACHED, internal},
        {"scripting admits even without controller", {}, false, true, DETACHED, AVAILABLE},
    };
    const bool offline = Switches::m_EnableOfflineSupport, scripting = Switches::m_EnableVEKScriptingSplitJoin;
    for (const Case& c : cases) {
        Tree tree(c.controller);
        Switches::m_EnableOfflineSupport = c.offline;
        Switches::m_EnableVEKScriptingSplitJoin = c.scripting;
        // The verdict is kept in a local so that the switches are back at their old values before
        // it is checked. The failed-controller check after the loop runs with those old values
        // too.
        Core::FilterReturn verdict = FilterSplitMirrorSupported().apply(tree.target(c.target));
        Switches::m_EnableOfflineSupport = offline;
        Switches::m_EnableVEKScriptingSplitJoin = scripting;
        expectVerdict(verdict, c.expected, c.what);
        // reasonOf gives an empty text for an available verdict without looking at its attributes,
        // so this separate check is needed to show that such a verdict has no reason left on it.
        EXPECT_EQ(c.expected.reason != nullptr, verdict.hasAttribute(G::ATTR_NAME_UNAVAILABLE_REASON)) << c.what;
    }

    // A failed controller without split-mirror support is an internal error.
    Schema::DevicePtr root = Schema::ModRoot::Create();
    // Not a Schema::ArrayController but a plain device with the failed controller's type. The
    // expected reason is the internal error, as when no controller is found, and not the missing
    // support reported for a working controller.
    Schema::DevicePtr failed = TestKinds::plain(
        Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER, "FAC:1");
    Schema::DevicePtr array = TestKinds::plain(AR::ATTR_VALUE_TYPE_ARRAY, "AR:F");
    root->receive(failed);
    failed->receive(array);
    expectVerdict(FilterSplitMirrorSupported().apply(array), internal, "failed controller");
}

// Two conditions share one refusal: a logical-drive count that is not zero, and a drive whose
// status is OK or predictive failure. So a count of 2 with a failed drive gives the same comment,
// about missing logical drives, as a count of 0. A count without digits is taken as 0, while " -1"
// passes as not zero.
TEST(FilterConfiguredController, LogicalDrivesAndAUsableDrive) {
    const Expected notConfigured = {
        Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED,
        "There are no logical drives on this controller", ""};
    const Settings two = {{AC::ATTR_NAME_LOGICAL_DRIVE_COUNT, "2"}};
    const struct Case {
        const char* what;
        Settings controller;
        const char* driveStatus; // nullptr: no status
        Target target;
        Expected expected;
    } cases[] = {
        {"no logical-drive count", {}, PD::ATTR_VALUE_STATUS_OK, ARRAY, notConfigured},
        {"logical-drive count 0", {{AC::ATTR_NAME_LOGICAL_DRIVE_COUNT, "0"}}, PD::ATTR_VALUE_STATUS_OK, CONTROLLER, notConfigured},
        {"count without digits", {{AC::ATTR_NAME_LOGICAL_DRIVE_COUNT, "none"}}, PD::ATTR_VALUE_STATUS_OK, ARRAY, notConfigured},
        {"only a failed drive", two, PD::ATTR_VALUE_STATUS_FAILED, ARRAY, notConfigured},
        {"a drive without status", two, nullptr, ARRAY, notConfigured},
        {"a drive in predictive failure is enough", two, PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE, LOGICAL, AVAILABLE},
        {"a drive OK", two, PD::ATTR_VALUE_STATUS_OK, PHYSICAL, AVAILABLE},
        {"a signed count is not 0", {{AC::ATTR_NAME_LOGICAL_DRIVE_COUNT, " -1"}}, PD::ATTR_VALUE_STATUS_OK, ARRAY, AVAILABLE},
        {"no controller", {}, nullptr, DETACHED, {G::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, NOT_FOUND, ""}},
    };
    for (const Case& c : cases) {
        Settings physical;
        if (c.driveStatus != nullptr)
            physical.push_back({PD::ATTR_NAME_STATUS, c.driveStatus});
        Tree tree(c.controller, {}, {}, physical);
        Core::FilterReturn verdict = FilterConfiguredController().apply(tree.target(c.target));
        expectVerdict(verdict, c.expected, c.what);
        EXPECT_EQ(c.expected.reason != nullptr, verdict.hasAttribute(G::ATTR_NAME_UNAVAILABLE_REASON)) << c.what;
    }
}

// The usable drive may come after drives that are not: every drive of the
// controller counts, whatever its place among them.
TEST(FilterConfiguredController, AUsableDriveAfterOthers) {
    const Settings two = {{AC::ATTR_NAME_LOGICAL_DRIVE_COUNT, "2"}};
    const struct Case {
        const char* what;
        const char* laterStatus; // nullptr: no later drive
        Expected expected;
    } cases[] = {
        {"failed, then OK", PD::ATTR_VALUE_STATUS_OK, AVAILABLE},
        {"failed, then predictive failure", PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE, AVAILABLE},
        {"failed, then failed", PD::ATTR_VALUE_STATUS_FAILED,
         {Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED,
          "There are no logical drives on this controller", ""}},
    };
    for (const Case& c : cases) {
        // The constructor makes drive 0 failed; drive 1 is failed and unassigned, and drive 2 has
        // the status under test. The first case gives failed, failed, OK, so a search that stopped
        // at the first drive would refuse where available is expected.
        Tree tree(two, {}, {}, {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_FAILED}});
        tree.drive(1, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED, {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_FAILED}});
        tree.drive(2, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {{PD::ATTR_NAME_STATUS, c.laterStatus}});
        expectVerdict(FilterConfiguredController().apply(tree.target(LOGICAL)), c.expected, c.what);
    }
}

} // namespace
