// The shared transformation filters on hand-built trees: from the attributes
// set to availability, reason, comment and advice.

#include <gtest/gtest.h>

#include "config/SharedTransformationFilters.h"
#include "config/TransformationNames.h"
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

const char* const NOT_FOUND = "Cannot find the array or logical drive.";
// Also expected when the status attribute is absent, not just when it has another value.
const char* const CACHE_BAD = "The cache status is bad - ATTR_NAME_CACHE_STATUS is not (OK | NOT_CONFIGURED)";
const char* const LOCKED = PD::ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED;

// The size matters just as a text other than "0": even "00" counts as memory.
const Settings MEMORY = {{AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "1024"}};
// MEMORY plus encryption support, so that a refusal in the encryption cases can't come from
// missing memory.
const Settings ENCRYPTING = {{AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "1024"},
                             {AC::ATTR_NAME_ENCRYPTION_SUPPORTED, AC::ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE}};
const Settings CACHE_OK = {{AC::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_OK}};

// Turns encryption on for the logical drive and adds the one attribute under test. The first part
// is needed because the encryption tests leave out a drive whose encryption is off: a status of
// rekeying alone is passed.
Settings encryptedWith(const char* name, const char* value) {
    return {{LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON}, {name, value}};
}

// The device a case asks the filter about.
enum Target { ARRAY, LOGICAL, CONTROLLER, PHYSICAL, DETACHED_ARRAY, DETACHED_LOGICAL, LONE_LOGICAL };

// A controller with array A (data drives 0-2, spare 3): one logical drive,
// data drive 0 and spare 3, both linked to the array.
struct Tree : FilterTrees::Tree {
    // Made after the base constructor has set up the controller. The maps name four drives, but
    // the constructor below makes devices for drives 0 and 3 alone.
    Schema::DevicePtr arrayA = array(0, {0, 1, 2}, {3});
    Schema::DevicePtr ld, data, spare;
    FilterTrees::Detached detached;

    // The spare is the one physical drive a case can set; the data drive has no attributes added,
    // so it serves as the unlocked neighbour.
    Tree(const Settings& controllerSet, const Settings& arraySet, const Settings& logicalSet, const Settings& spareSet = {}) {
        FilterTrees::apply(controller, controllerSet);
        FilterTrees::apply(arrayA, arraySet);
        ld = logicalDrive(arrayA, logicalSet);
        data = drive(0, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {});
        spare = drive(3, Schema::PhysicalDrive::DRIVE_TYPE_SPARE, spareSet);
        // The map numbers given to array() do not lead FilterSEDIssues to the drive devices; these
        // associations do. Without them a locked spare would go unnoticed and its array would be
        // passed.
        associate(arrayA, PD::ASSOCIATION_DATA_DRIVE, {data});
        associate(arrayA, PD::ASSOCIATION_SPARE_DRIVE, {spare});
    }
    Schema::DevicePtr target(Target t) const {
        // Same order as Target. The first four devices are in this tree; the last three have no
        // controller above them.
        const Schema::DevicePtr devices[] = {arrayA, ld, controller, data, detached.array, detached.logicalDrive,
                                             detached.loneLogicalDrive};
        return devices[t];
    }
};

// The tests run in a fixed order and the first to fail gives the verdict: transforming array,
// encryption state, cache memory, locked drives. Cases that fail more than one show it: with a
// transforming array, a drive without key and no memory the answer is transforming; without the
// first it is the encryption reason; with no memory and a locked spare it is the memory reason.
TEST(FilterTransformationCapable, FirstFailingTestDecides) {
    const Expected transforming = {R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING,
                                   "The array is transforming - ATTR_NAME_IS_ARRAY_TRANSFORMING is TRUE",
                                   "Wait for the transformation to complete"};
    const Expected encryptionNotOk = {R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_NOT_OK,
                                      "The logical drive status is not OK", ""};
    // Expected for a size of 0 and for an absent size alike, unless the controller supports
    // powerless transformation, which needs no memory.
    const Expected noMemory = {R::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO,
                               "There is no cache memory - ATTR_NAME_TRANSFORMATION_CACHE_SIZE = 0 or doesn't exist",
                               "Repair or add a cache board"};
    // Given for a device that is neither an array nor a logical drive, and for one that lacks an
    // array or a controller above it.
    const Expected notApplicable = {G::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, NOT_FOUND, ""};
    const Expected available = {nullptr, "", ""};
    const Settings transformingArray = {{AR::ATTR_NAME_IS_ARRAY_TRANSFORMING, AR::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE}};
    const Settings withoutKey = encryptedWith(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY);
    // A logical drive is tested for its own status as well as through its array: NOT_CONFIGURED
    // refuses when the logical drive is asked about, while the array above it passes with the same
    // status below. The array's encryption tests need the controller's support; without it, a
    // drive without key is passed.
    const struct Case {
        const char* what;
        Settings controller, array, logical, spare;
        Target target;
        Expected expected;
    } cases[] = {
        {"settled array with memory", MEMORY, {}, {}, {}, ARRAY, available},
        {"settled logical drive", MEMORY, {}, {}, {}, LOGICAL, available},
        {"transforming before encryption and memory", {{AC::ATTR_NAME_ENCRYPTION_SUPPORTED, AC::ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE}},
         transformingArray, withoutKey, {}, ARRAY, transforming},
        {"a logical drive tests the array above it", MEMORY, transformingArray, {}, {}, LOGICAL, transforming},
        {"without key on an encrypting controller", ENCRYPTING, {}, withoutKey, {}, ARRAY, encryptionNotOk},
        {"encryption before memory", {{AC::ATTR_NAME_ENCRYPTION_SUPPORTED, AC::ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE}}, {},
         withoutKey, {}, ARRAY, encryptionNotOk},
        {"rekey running", ENCRYPTING, {},
         encryptedWith(LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING_TRUE"),
         {}, ARRAY, encryptionNotOk},
        {"key wait false is settled", ENCRYPTING, {},
         encryptedWith(LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_FALSE"), {},
         ARRAY, available},
        {"no encryption tests without controller support", MEMORY, {}, withoutKey, {}, ARRAY, available},
        {"a drive whose encryption is off is not tested", ENCRYPTING, {},
         {{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING}}, {}, ARRAY, available},
        {"encrypted but controller encryption off", MEMORY, {},
         {{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_ENCRYPTION_OFF}}, {}, LOGICAL,
         {R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT, "The logical drive is encrypted but controller encryption is OFF",
          "Enable encryption on the controller"}},
        {"logical drive not configured, before memory", {}, {}, {{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_NOT_CONFIGURED}}, {},
         LOGICAL,
         {R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED,
          "The logical drive status is bad - ATTR_NAME_STATUS = NOT_CONFIGURED", "Can occur when a logical drive is deleted after an erase"}},
        {"the logical drive's own status is not tested on the array", MEMORY, {},
         {{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_NOT_CONFIGURED}}, {}, ARRAY, available},
        {"memory size 0", {{AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "0"}}, {}, {}, {}, ARRAY, noMemory},
        {"memory size absent", {}, {}, {}, {}, ARRAY, noMemory},
        {"\"00\" is not the text 0", {{AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "00"}}, {}, {}, {}, ARRAY, available},
        {"powerless transformation needs no memory",
         {{AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, "0"},
          {AC::ATTR_NAME_POWERLESS_TRANSFORMATION_SUPPORT, AC::ATTR_VALUE_POWERLESS_TRANSFORMATION_SUPPORT_TRUE}},
         {}, {}, {}, ARRAY, available},
        {"powerless support false still needs memory",
         {{AC::ATTR_NAME_POWERLESS_TRANSFORMATION_SUPPORT, "ATTR_VALUE_POWERLESS_TRANSFORMATION_SUPPORT_FALSE"}}, {}, {}, {}, ARRAY,
         noMemory},
        {"a locked spare last", MEMORY, {}, {}, {{PD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS, LOCKED}}, LOGICAL,
         {R::ATTR_VALUE_UNAVAILABLE_REASON_VOLUME_SED_LOCKED, "The array or physical drive is a locked SED",
          "Unlock the SED and warm boot (not cold boot)"}},
        {"no memory before the locked spare", {}, {}, {}, {{PD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS, LOCKED}}, ARRAY, noMemory},
        {"a controller", MEMORY, {}, {}, {}, CONTROLLER, notApplicable},
        {"a physical drive", MEMORY, {}, {}, {}, PHYSICAL, notApplicable},
        {"an array without controller", {}, {}, {}, {}, DETACHED_ARRAY, notApplicable},
        {"a logical drive without controller", {}, {}, {}, {}, DETACHED_LOGICAL, notApplicable},
        {"a logical drive without array", {}, {}, {}, {}, LONE_LOGICAL, notApplicable},
    };
    for (const Case& c : cases) {
        Tree tree(c.controller, c.array, c.logical, c.spare);
        expectVerdict(FilterTransformationCapable().apply(tree.target(c.target)), c.expected, c.what);
    }
}

// Two filters make the same test on the logical drives at or below the device and differ in the
// comment alone. From the controller the search goes down through the array to the logical drive;
// a physical drive has none below it and passes, though the tree does hold a wide one.
TEST(StripeFilters, SameTestTwoComments) {
    const char* const TOO_LARGE = "ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_TRUE";
    const char* const arrayComment = "A logical drive in the array has a stripe size too large to transform";
    const char* const volumeComment = "The volume full stripe size is larger than the controller transformation memory";
    const struct Case {
        const char* what;
        const char* stripe; // nullptr: attribute absent
        Target target;
        // One flag covers both filters; the loop picks the comment for each from it, and no advice
        // is expected.
        bool refused;
    } cases[] = {
        {"attribute absent", nullptr, ARRAY, false},
        {"stripe fits", "ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_FALSE", ARRAY, false},
        {"array with a wide stripe", TOO_LARGE, ARRAY, true},
        {"the logical drive itself", TOO_LARGE, LOGICAL, true},
        {"every logical drive below a controller", TOO_LARGE, CONTROLLER, true},
        {"a physical drive has none below", TOO_LARGE, PHYSICAL, false},
    };
    for (const Case& c : cases) {
        Settings logical;
        if (c.stripe != nullptr)
            logical.push_back({LD::ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM, c.stripe});
        Tree tree(MEMORY, {}, logical);
        const char* reason = c.refused ? R::ATTR_VALUE_UNAVAILABLE_REASON_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM : nullptr;
        expectVerdict(FilterArrayTransformationCapable().apply(tree.target(c.target)),
                      {reason, c.refused ? arrayComment : "", ""}, c.what);
        expectVerdict(FilterArrayLDTransformStatus().apply(tree.target(c.target)),
                      {reason, c.refused ? volumeComment : "", ""}, c.what);
    }
    // The derived Tree makes a logical drive in its constructor, so the base tree is used to get
    // an array with none. With nothing to test, both filters pass it.
    FilterTrees::Tree empty;
    Schema::DevicePtr bare = empty.array(0, {0, 1});
    EXPECT_TRUE(FilterArrayTransformationCapable().apply(bare)) << "no logical drive";
    EXPECT_TRUE(FilterArrayLDTransformStatus().apply(bare)) << "no logical drive";
}

// The failed status is looked for over the logical drives before the encryption states: a
// migrating drive followed by a failed one gives the failed reason. Then come the encryption
// states, then a running key operation, and last the controller's abnormal state, which stays
// hidden in the cases that set it together with an earlier failure.
TEST(FilterArrayLDStatus, FailedFirstThenEncryptionThenKeysThenAbnormalState) {
    // One comment serves the whole group of encryption states and does not tell which was found,
    // so the cases for without key, unknown, rejected plaintext and rekeying expect the same text.
    const char* const lockoutComment =
        "The ATTR_NAME_STATUS attribute is ENCRYPTED_VOLUME_ENCRYPTION_OFF or ENCRYPTED_VOLUME_WITHOUT_KEY or "
        "ENCRYPTION_MIGRATION or ENCRYPTED_VOLUME_REKEYING or PLAINTEXT_VOLUME_REJECTED_IN_ENCRYPTING_MODE or UNKNOWN";
    const Expected lockout = {R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT, lockoutComment, ""};
    const Expected failed = {R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE,
                             "One or more logical drives have failed - ATTR_NAME_STATUS = FAILED",
                             "Replace the failed physical drives or perform Heal Array"};
    // The same reason, comment and advice that FilterAbnormalVolumeState is expected to give; a
    // change to its texts has to be made in both tests.
    const Expected abnormal = {R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_HAS_ABNORMAL_STATE,
                               "A logical drive has an abnormal state - normally caused by an incorrect failed drive replacement.",
                               "Remove the incorrectly replaced drive"};
    const Settings abnormalController = {
        {AC::ATTR_NAME_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE, "ATTR_VALUE_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE_TRUE"}};
    const Expected available = {nullptr, "", ""};
    const struct Case {
        const char* what;
        // One entry for each logical drive, made in this order under the one array; the order
        // matters where the failed drive comes second.
        std::vector<Settings> logical;
        Settings controller;
        Target target;
        Expected expected;
    } cases[] = {
        {"no logical drive", {}, {}, ARRAY, available},
        {"failed beats an earlier encryption transition",
         {{{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION}}, {{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_FAILED}}},
         abnormalController, ARRAY, failed},
        {"failed logical drive itself", {{{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_FAILED}}}, {}, LOGICAL, failed},
        {"without key", {{{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY}}}, {}, ARRAY, lockout},
        {"status unknown", {{{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_UNKNOWN}}}, {}, ARRAY, lockout},
        {"plaintext rejected",
         {{{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_PLAINTEXT_VOLUME_REJECTED_IN_ENCRYPTING_MODE}}}, {}, CONTROLLER, lockout},
        {"lockout before a key backup",
         {{{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING},
           {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_BACKUP"}}},
         {}, ARRAY, lockout},
        {"key backup running",
         {{{LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_BACKUP"}}},
         abnormalController, ARRAY, {G::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, "DEK backup/restore is in progress", ""}},
        {"no key operation",
         {{{LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS,
            LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP}}},
         {}, ARRAY, available},
        {"abnormal state passed through, advice included", {{}}, abnormalController, ARRAY, abnormal},
        {"a physical drive asks only the controller", {{{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_FAILED}}}, abnormalController,
         PHYSICAL, abnormal},
        {"an array without controller", {}, {}, DETACHED_ARRAY, {G::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, NOT_FOUND, ""}},
    };
    for (const Case& c : cases) {
        // The base tree, not the derived one, since the number of logical drives changes from case
        // to case.
        FilterTrees::Tree tree;
        FilterTrees::Detached detached;
        FilterTrees::apply(tree.controller, c.controller);
        Schema::DevicePtr arrayA = tree.array(0, {0, 1, 2});
        // Stays null when a case has no logical drives, so such a case must not use LOGICAL as its
        // target.
        Schema::DevicePtr first;
        for (const Settings& ld : c.logical) {
            Schema::DevicePtr made = tree.logicalDrive(arrayA, ld);
            if (!first.get())
                first = made;
        }
        Schema::DevicePtr drive = tree.drive(0, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {});
        // Ends at DETACHED_ARRAY: the two values after it in Target have no entry and can't be
        // used in this table.
        const Schema::DevicePtr targets[] = {arrayA, first, tree.controller, drive, detached.array};
        expectVerdict(FilterArrayLDStatus().apply(targets[c.target]), c.expected, c.what);
    }
}

// The filter has two modes. With battery false, the expansion, disabled and diagnostic states
// refuse, and the status must be OK or not configured unless transformation is powerless. With
// battery true, the status is asked for even then, and the battery counts are tested as well.
TEST(FilterCacheStatus, CacheAndBatteryRefusals) {
    const Expected cacheBad = {R::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK, CACHE_BAD, ""};
    const Expected available = {nullptr, "", ""};
    // Has a pack count of 1 and no cache status. The count would satisfy the battery test, so the
    // refusal expected in its case comes from the missing status.
    const Settings powerless = {{AC::ATTR_NAME_POWERLESS_TRANSFORMATION_SUPPORT, AC::ATTR_VALUE_POWERLESS_TRANSFORMATION_SUPPORT_TRUE},
                                {AC::ATTR_NAME_BATTERY_PACK_COUNT, "1"}};
    // The expansion case leaves the status absent and still expects the in-progress reason, so
    // that state is tested before the status. In the diagnostics case the status is one that
    // passes, which leaves the state as the cause.
    const struct Case {
        const char* what;
        Settings controller;
        // Passed to the filter's constructor. With a good cache status the counts then work like
        // this: 2 packs with 1 good passes, 1 pack with 0 good is refused, 1 pack with no good
        // count passes as if that pack were good, and an absent pack count is taken as 0.
        bool battery;
        Target target;
        Expected expected;
    } cases[] = {
        {"cache OK", CACHE_OK, false, ARRAY, available},
        {"cache not configured", {{AC::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED}}, false, CONTROLLER, available},
        {"cache status absent", {}, false, ARRAY, cacheBad},
        {"cache status other", {{AC::ATTR_NAME_CACHE_STATUS, "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED"}}, false, PHYSICAL, cacheBad},
        {"expansion in progress", {{AC::ATTR_NAME_CACHE_STATE, AC::ATTR_VALUE_CACHE_STATE_DISABLED_EXPAND_IN_PROGRESS}}, false, ARRAY,
         {R::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_IN_PROGRESS,
          "The cache is disabled - ATTR_VALUE_CACHE_STATE_DISABLED_EXPAND_IN_PROGRESS is TRUE", ""}},
        {"powerless transformation skips the status test",
         {{AC::ATTR_NAME_POWERLESS_TRANSFORMATION_SUPPORT, AC::ATTR_VALUE_POWERLESS_TRANSFORMATION_SUPPORT_TRUE}}, false, ARRAY,
         available},
        {"powerless transformation still fails a disabled cache",
         {{AC::ATTR_NAME_POWERLESS_TRANSFORMATION_SUPPORT, AC::ATTR_VALUE_POWERLESS_TRANSFORMATION_SUPPORT_TRUE},
          {AC::ATTR_NAME_CACHE_DISABLED, AC::ATTR_VALUE_CACHE_DISABLED_TRUE}},
         false, ARRAY,
         {R::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK, "The cache is disabled - ATTR_NAME_CACHE_DISABLED is TRUE", ""}},
        {"diagnostics asked for",
         {{AC::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED},
          {AC::ATTR_NAME_CACHE_STATE, AC::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KDX}},
         false, ARRAY,
         {R::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATE_NOT_OK, "The cache state is bad - ATTR_NAME_CACHE_STATE is RUN_KDX", ""}},
        {"error detected, powerless too",
         {{AC::ATTR_NAME_POWERLESS_TRANSFORMATION_SUPPORT, AC::ATTR_VALUE_POWERLESS_TRANSFORMATION_SUPPORT_TRUE},
          {AC::ATTR_NAME_CACHE_STATE, AC::ATTR_VALUE_CACHE_STATE_ERROR_DETECTED_RUN_KDX}},
         false, ARRAY,
         {R::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATE_NOT_OK, "The cache state is bad - ATTR_NAME_CACHE_STATE is RUN_KDX", ""}},
        {"battery tests off read no battery", CACHE_OK, false, ARRAY, available},
        {"battery count absent", CACHE_OK, true, ARRAY,
         {R::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK, "The Battery Pack Count is 0", ""}},
        {"battery count 0", {{AC::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_OK}, {AC::ATTR_NAME_BATTERY_PACK_COUNT, "0"}},
         true, ARRAY, {R::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK, "The Battery Pack Count is 0", ""}},
        {"battery tests ask the status even when powerless", powerless, true, ARRAY, cacheBad},
        {"no good battery",
         {{AC::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_OK}, {AC::ATTR_NAME_BATTERY_PACK_COUNT, "1"},
          {AC::ATTR_NAME_BATTERY_GOOD_COUNT, "0"}},
         true, ARRAY, {R::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK, "No cache backup battery found", ""}},
        {"the pack count stands in for the good count",
         {{AC::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_OK}, {AC::ATTR_NAME_BATTERY_PACK_COUNT, "1"}}, true, ARRAY,
         available},
        {"a good battery",
         {{AC::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_OK}, {AC::ATTR_NAME_BATTERY_PACK_COUNT, "2"},
          {AC::ATTR_NAME_BATTERY_GOOD_COUNT, "1"}},
         true, ARRAY, available},
        {"no controller", {}, false, DETACHED_LOGICAL, {G::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, NOT_FOUND, ""}},
    };
    for (const Case& c : cases) {
        Tree tree(c.controller, {}, {});
        expectVerdict(FilterCacheStatus(c.battery).apply(tree.target(c.target)), c.expected, c.what);
    }
}

TEST(FilterExpansionMarketingFeature, AvailableOnEveryDevice) {
    // Set up with states that other filters here refuse: the array is transforming and its logical
    // drive has failed. An available verdict thus shows that this filter does not weigh them.
    Tree tree(MEMORY, {{AR::ATTR_NAME_IS_ARRAY_TRANSFORMING, AR::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE}},
              {{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_FAILED}});
    for (Target t : {ARRAY, LOGICAL, CONTROLLER, PHYSICAL, DETACHED_ARRAY, LONE_LOGICAL})
        expectVerdict(FilterExpansionMarketingFeature().apply(tree.target(t)), {nullptr, "", ""}, "any device");
}

// A locked drive refuses itself, its array and the array's logical drive, while the other drive of
// the array and the controller pass. From a logical drive the filter has to go up to the array, so
// one with no array has nothing to test and passes too, unlike in FilterTransformationCapable,
// where it is not applicable.
TEST(FilterSEDIssues, LockedDrivesRefuseTheirArrayAndItsLogicalDrives) {
    const Expected locked = {R::ATTR_VALUE_UNAVAILABLE_REASON_VOLUME_SED_LOCKED, "The array or physical drive is a locked SED",
                             "Unlock the SED and warm boot (not cold boot)"};
    const Expected available = {nullptr, "", ""};
    const Settings lockedDrive = {{PD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS, LOCKED}};
    const struct Case {
        const char* what;
        Settings spare;
        Target target;
        Expected expected;
    } cases[] = {
        {"a locked spare refuses its array", lockedDrive, ARRAY, locked},
        {"and the array's logical drive", lockedDrive, LOGICAL, locked},
        {"an unlocked data drive of that array", lockedDrive, PHYSICAL, available},
        {"a controller passes", lockedDrive, CONTROLLER, available},
        {"an unlocked spare", {{PD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS, "ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_UNLOCKED"}}, ARRAY,
         available},
        {"a logical drive without array", lockedDrive, LONE_LOGICAL, available},
    };
    for (const Case& c : cases) {
        Tree tree(MEMORY, {}, {}, c.spare);
        expectVerdict(FilterSEDIssues().apply(tree.target(c.target)), c.expected, c.what);
    }
    // Kept outside the loop because the checks below use its logical drive and array again. The
    // spare is not among the targets, so it is passed to the filter directly.
    Tree tree(MEMORY, {}, {}, lockedDrive);
    expectVerdict(FilterSEDIssues().apply(tree.spare), locked, "the locked spare itself");

    // Without the associations nothing of the array is measured.
    FilterTrees::Tree bare;
    // The map names spare 1 and the locked device of that number exists, but no association joins
    // them.
    Schema::DevicePtr array = bare.array(0, {0}, {1});
    bare.drive(1, Schema::PhysicalDrive::DRIVE_TYPE_SPARE, lockedDrive);
    // True means available here, while CheckArrayDrives answers true when it finds a locked drive;
    // the two senses are opposite.
    EXPECT_TRUE(FilterSEDIssues().apply(array));
    // A null pointer is accepted and gives false.
    EXPECT_FALSE(FilterSEDIssues().CheckArrayDrives(Common::shared_ptr<Core::Device>()));
    EXPECT_FALSE(FilterSEDIssues().CheckArrayDrives(tree.ld)) << "not an array";
    // The associated spare of this array is locked, which is the one case here that gives true.
    EXPECT_TRUE(FilterSEDIssues().CheckArrayDrives(tree.arrayA));
}

// Reads the controller's attribute from whichever device is asked about; absent and false both
// pass. The controller has to be found first: with none above the device the answer is not
// applicable rather than available.
TEST(FilterAbnormalVolumeState, ControllerAttribute) {
    const struct Case {
        const char* what;
        const char* value; // nullptr: absent
        Target target;
        Expected expected;
    } cases[] = {
        {"absent", nullptr, ARRAY, {nullptr, "", ""}},
        {"false", "ATTR_VALUE_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE_FALSE", LOGICAL, {nullptr, "", ""}},
        {"true", "ATTR_VALUE_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE_TRUE", CONTROLLER,
         {R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_HAS_ABNORMAL_STATE,
          "A logical drive has an abnormal state - normally caused by an incorrect failed drive replacement.",
          "Remove the incorrectly replaced drive"}},
        {"no controller", nullptr, DETACHED_ARRAY, {G::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, NOT_FOUND, ""}},
    };
    for (const Case& c : cases) {
        Settings controller;
        // Null leaves the attribute out, a different case from the false value, though both are
        // expected to be available.
        if (c.value != nullptr)
            controller.push_back({AC::ATTR_NAME_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE, c.value});
        Tree tree(controller, {}, {});
        expectVerdict(FilterAbnormalVolumeState().apply(tree.target(c.target)), c.expected, c.what);
    }
}

} // namespace
