/*
 * Checks which status messages a device's published attributes lead to, and how a status
 * collection counts and groups them. A rule case pairs a set of attributes with the messages
 * expected; a device is built from the attributes, run through the status check, and its messages
 * are flattened to strings for comparison. Whole lists are compared, so an extra, missing or
 * reordered message fails a case. Levels in those strings run from 0 for information through 1 for
 * a warning and 2 for a failure to 3 for fatal. Tests whose rules look at other devices build a
 * tree from root() downwards, parents before children.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Status.h"
#include "tests/common/DeviceFixtures.h"

namespace {

using namespace DeviceFixtures;
using VEKCOMMON::_DeviceStatus;
using VEKCOMMON::_StatusMessage;
namespace AC = Interface::StorageMod::ArrayController;
namespace FAC = Interface::StorageMod::FailedArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace SE = Interface::StorageMod::StorageEnclosure;
namespace TD = Interface::StorageMod::TapeDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
// The operation whose offer or refusal decides the delete messages. Tests record one or the other
// on a drive under this name, and the refusal reason then selects the message.
const char* const DELETE_LD = Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_DELETE_LOGICAL_DRIVE;

// The messages of one check as "key level number", in the order added.
std::vector<std::string> check(const DevicePtr& device, const std::string& label = "L") {
    // A fresh collection per call, because messages accumulate in it and the highest level does
    // not fall. The default label "L" is too short to carry a suffix such as ":EM", so the rules
    // are chosen by the device's type unless the caller passes a label of its own.
    _DeviceStatus status;
    VEKCOMMON::SALDeviceStatus(label, device, status, true);
    std::vector<std::string> found;
    // Reads messages() and not GetMessages(), because the latter sorts by level into four groups
    // and would lose the order between levels. The encryption test depends on that order: it
    // expects levels 2, 1, 2, 1 in a row.
    for (unsigned int i = 0; i < status.messages().size(); ++i) {
        const _StatusMessage& m = status.messages()[i];
        // The key may carry an argument after a bar, as in
        // "STR_CONTROLLER_LOCKUP_ERROR_WITH_CODE|1A2Bh 3 851". An empty key leaves the string
        // starting with a space, as in " 3 851", so that leading space in an expected value
        // matters.
        found.push_back(m.key + " " + std::to_string(m.level) + " " + std::to_string(m.number));
    }
    return found;
}

// One row of a rule table: what the device publishes and what the check must answer. An empty
// attribute list tests that a missing attribute is not taken for a bad one; an empty message list
// means that the device must pass without remark.
struct RuleCase {
    // Printed when the row fails. The rows share one comparison line, so this text is what tells
    // them apart in the output.
    const char* what;
    Attributes attributes;
    // Expected strings in the format built by check(), in the order in which the rules add them,
    // which need not be the order of the attributes beside them.
    std::vector<std::string> messages;
};

// Builds a new device for each row, so no attribute carries over from one row to the next. A
// failed row does not stop the loop, and the remaining rows are still reported. Labels cannot be
// given here: the rows run under check()'s default label, and therefore under the rules for the
// type.
void expectCases(const char* type, const std::vector<RuleCase>& cases, const DevicePtr& parent = DevicePtr()) {
    for (const RuleCase& c : cases)
        EXPECT_EQ(c.messages, check(make(type, c.attributes, parent))) << c.what;
}

// Adds messages out of level order and with a repeat, then reads the collection through its
// counters, its groups and its plain list, which must all agree.
TEST(StatusCollection, WorstLevelCountsAndGroups) {
    _DeviceStatus status;
    VEKCOMMON::StatusMessageGroups empty = status.GetMessages();
    // An empty collection still gives one group per level, so callers may index 0 to 3 without
    // testing first. The fatal assertion stops the test before the loop below could index past a
    // shorter result.
    ASSERT_EQ(4u, empty.size());
    for (unsigned int level = 0; level < 4; ++level)
        EXPECT_TRUE(empty[level].empty());
    // Level 0 is also the level of an information message, so a highest level of 0 does not tell
    // an empty collection from one holding only information. The counters do: after the first
    // message below, the level is still 0 but levelsCounted() is 1.
    EXPECT_EQ(0, status.highestLevel());

    // The arguments are label, key, level and number. The label comes first here but last in the
    // grouped text.
    status.AddMessage(_StatusMessage("ABC", "STR_INFO", VEKCOMMON::STATUS_INFO, 1));
    EXPECT_EQ(0, status.highestLevel());
    EXPECT_EQ(1u, status.count(VEKCOMMON::STATUS_INFO));
    EXPECT_EQ(1u, status.levelsCounted());

    status.AddMessage(_StatusMessage("ABC", "STR_MSG_ENCRYPTION_BUSY_TRUE", VEKCOMMON::STATUS_WARN, 909));
    status.AddMessage(_StatusMessage("ABC", "STR_FATAL", VEKCOMMON::STATUS_FATAL, 3));
    // Two lesser messages follow the fatal one, so a collection that merely kept the level of the
    // last message would report 2 here instead of 3. They are also identical, which checks that
    // repeats are kept and counted twice.
    status.AddMessage(_StatusMessage("", "STR_FAIL", VEKCOMMON::STATUS_FAIL, 2));
    status.AddMessage(_StatusMessage("", "STR_FAIL", VEKCOMMON::STATUS_FAIL, 2));
    EXPECT_EQ(3, status.highestLevel()); // never goes down
    EXPECT_EQ(2u, status.count(VEKCOMMON::STATUS_FAIL));
    EXPECT_EQ(4u, status.levelsCounted());

    // The group index is the level, and each entry pairs the number with the text
    // "key|LABEL|label". An empty label still leaves the separator, hence the trailing bar in
    // "STR_FAIL|LABEL|".
    VEKCOMMON::StatusMessageGroups groups = status.GetMessages();
    ASSERT_EQ(4u, groups.size());
    EXPECT_EQ(909, groups[1][0].first);
    EXPECT_EQ("STR_MSG_ENCRYPTION_BUSY_TRUE|LABEL|ABC", groups[1][0].second);
    // The size is asserted first because the second entry of this group is read next.
    ASSERT_EQ(2u, groups[2].size());
    EXPECT_EQ("STR_FAIL|LABEL|", groups[2][1].second);
    EXPECT_EQ("STR_FATAL|LABEL|ABC", groups[3][0].second);
    EXPECT_EQ(5u, status.messages().size()); // listing leaves the collection as it was
}

TEST(StatusCheck, RuleSetChosenByLabelThenType) {
    // This controller has one fault for the general controller rules, no drives, and one for the
    // encryption rules, busy. Each rule set reports only its own, so the message returned shows
    // which set ran for a given label.
    DevicePtr controller = make(Types::CONTROLLER, {{AC::ATTR_NAME_PHYSICAL_DRIVE_COUNT, "0"},
                                                    {AC::ATTR_NAME_ENCRYPTION_BUSY, AC::ATTR_VALUE_ENCRYPTION_BUSY_TRUE}});
    EXPECT_EQ((std::vector<std::string>{"STR_ERR_NO_DRIVES 1 267"}), check(controller, "AC:1"));
    EXPECT_EQ((std::vector<std::string>{"STR_MSG_ENCRYPTION_BUSY_TRUE 1 909"}), check(controller, "AC:1:EM"));
    // The CC suffix chooses a rule set too: neither of the two faults is reported, whereas falling
    // back to the type would have given 267.
    EXPECT_TRUE(check(controller, "AC:1:CC").empty());
    EXPECT_EQ(1u, check(controller, "EM").size()); // too short for a suffix: by type
    EXPECT_EQ(1u, check(controller, "").size());

    // A port has no rules, so even an attribute that raises 267 on a controller is ignored. The
    // same holds for a failed status on a device with an empty type. The enclosure differs: it
    // does have rules, but nothing is published for them to match.
    EXPECT_TRUE(check(make(Types::PORT, {{AC::ATTR_NAME_PHYSICAL_DRIVE_COUNT, "0"}})).empty());
    EXPECT_TRUE(check(make("", {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_FAILED}})).empty());
    EXPECT_TRUE(check(make(Types::ENCLOSURE)).empty());
}

// Three conditions must hold together: the drive is the primary of a caching pair, deletion is not
// offered, and the recorded reason is that it is not the last one in the cache array. Each later
// drive breaks one of them and must give false.
TEST(StatusCheck, UndeletablePrimaryDrive) {
    Attributes primary = {{LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN}};
    DevicePtr refused = make(Types::LOGICAL_DRIVE, primary);
    stand(refused).refuse(DELETE_LD, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_CACHE_LOGICAL_DRIVE_IN_CACHE_ARRAY);
    EXPECT_TRUE(VEKCOMMON::IsUndeletablePrimaryDrive(refused));

    // Has both a refusal and an offer for the same operation. The offer wins, so a reason left on
    // record does not make a deletable drive look undeletable.
    DevicePtr offered = make(Types::LOGICAL_DRIVE, primary);
    stand(offered).refuse(DELETE_LD, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_CACHE_LOGICAL_DRIVE_IN_CACHE_ARRAY);
    stand(offered).offer(DELETE_LD);
    EXPECT_FALSE(VEKCOMMON::IsUndeletablePrimaryDrive(offered));

    // Same refusal and same reason as the first drive; only the caching association differs. The
    // reason alone is therefore not enough.
    DevicePtr cacheLun = make(Types::LOGICAL_DRIVE, {{LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN}});
    stand(cacheLun).refuse(DELETE_LD, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_CACHE_LOGICAL_DRIVE_IN_CACHE_ARRAY);
    EXPECT_FALSE(VEKCOMMON::IsUndeletablePrimaryDrive(cacheLun));

    DevicePtr otherReason = make(Types::LOGICAL_DRIVE, primary);
    stand(otherReason).refuse(DELETE_LD, Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_IS_WRITEBACK);
    EXPECT_FALSE(VEKCOMMON::IsUndeletablePrimaryDrive(otherReason));
    EXPECT_FALSE(VEKCOMMON::IsUndeletablePrimaryDrive(make(Types::LOGICAL_DRIVE, primary))); // no reason recorded
}

TEST(ControllerStatusRules, EncryptionManager) {
    // Some rules need two attributes: disabled encryption is reported only with the officer
    // password set, and locked volumes only with a non-zero count of encrypted drives, so "0"
    // gives nothing and "2" gives 912. In the row on order, the initial key status is published
    // first but reported last, which shows that the order comes from the rules. Message keys are
    // spelt independently of attribute names: 920 says MISSKING where the attribute says MISSING,
    // and expected keys must match letter for letter.
    const std::vector<RuleCase> cases = {
        {"nothing published", {}, {}},
        {"disabled with officer password", {{AC::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET, AC::ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE}, {AC::ATTR_NAME_ENCRYPTION_ENABLED, AC::ATTR_VALUE_ENCRYPTION_ENABLED_FALSE}}, {"STR_MSG_ENCRYPTION_DISABLED 1 960"}},
        {"disabled without officer password", {{AC::ATTR_NAME_ENCRYPTION_ENABLED, AC::ATTR_VALUE_ENCRYPTION_ENABLED_FALSE}}, {}},
        {"locked volumes need encrypted drives", {{AC::ATTR_NAME_ENCRYPTED_DATA_LOGICAL_DRIVE_COUNT, "0"}, {AC::ATTR_NAME_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD, AC::ATTR_VALUE_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD_TRUE}}, {}},
        {"in table order", {{AC::ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY, AC::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NOT_FOUND}, {AC::ATTR_NAME_ENCRYPTED_DATA_LOGICAL_DRIVE_COUNT, "2"}, {AC::ATTR_NAME_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD, AC::ATTR_VALUE_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD_TRUE}, {AC::ATTR_NAME_ENCRYPTION_SELFTEST_STATUS, AC::ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED}, {AC::ATTR_NAME_ENCRYPTION_REASON_RTF, AC::ATTR_VALUE_ENCRYPTION_REASON_RTF_CORRUPT_CSP_NVRAM}},
         {"STR_MSG_ENCRYPTION_SELFTEST_STATUS_FAILED 2 903", "STR_MSG_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD_TRUE 1 912", "STR_MSG_ENCRYPTION_REASON_RTF_CORRUPT_CSP_NVRAM 2 913", "STR_MSG_ENCRYPTION_INITIAL_STATUS_NOT_FOUND 2 901"}},
        // The names the readers publish: under the misspelt names no reader
        // publishes, these published failures would be reported as no problem.
        {"published key missing from the key manager is not lost to a misspelt name", {{AC::ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_MISSING_FROM_KMV, AC::ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_KEY_MISSING_FROM_KMV_TRUE}}, {"STR_MSG_ENCRYPTION_LDRIVES_DISABLED_KEY_MISSKING_FROM_KMV 2 920"}},
        {"published key needing verification is not lost to another value name", {{AC::ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY, AC::ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_KEY_NEEDS_VERIFY}}, {"STR_MSG_ENCRYPTION_INITIAL_STATUS_NEEDS_VERIFICATION 1 925"}},
        {"the misspelt names, which no reader publishes, add nothing", {{"ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_KEY_MISSKING_FROM_KMV", "ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_KEY_MISSKING_FROM_KMV_TRUE"}, {AC::ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY, "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NEEDS_VERIFICATION"}}, {}},
    };
    // Loops here instead of calling expectCases(), since the encryption rules are reached through
    // the EM suffix. Under the default label the general controller rules would run on the same
    // attributes.
    for (const RuleCase& c : cases)
        EXPECT_EQ(c.messages, check(make(Types::CONTROLLER, c.attributes), "AC:7:EM")) << c.what;
}

TEST(ControllerStatusRules, CacheBatteryAndStates) {
    // Rows with several attributes check how rules affect each other. A dirty cache reports 305
    // and suppresses the general cache problem 351. The run-kdx state works the other way: it adds
    // 857 only beside a cache problem and is silent alone. A count that does not parse, "x2", is
    // treated as nothing to report, and values are compared with their letter case.
    const std::vector<RuleCase> cases = {
        {"nothing published", {}, {}},
        {"caching arrays", {{AC::ATTR_NAME_CACHE_ARRAY_COUNT, "2"}}, {"STR_MSG_CONTROLLER_ENABLED_FOR_CACHORA 0 813"}},
        {"caching array count not a number", {{AC::ATTR_NAME_CACHE_ARRAY_COUNT, "x2"}}, {}},
        {"dirty cache hides the cache problem", {{AC::ATTR_NAME_CACHE_STATE, AC::ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_OSTREL_CACHE}, {AC::ATTR_NAME_CONTROLLER_STATE, AC::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM}}, {"STR_MSG_CACHE_DISABLED_DIRTY_OSTREL_CACHE 2 305"}},
        {"cache problem with its run-kdx state", {{AC::ATTR_NAME_CACHE_STATE, AC::ATTR_VALUE_CACHE_STATE_ERROR_DETECTED_RUN_KDX}, {AC::ATTR_NAME_CONTROLLER_STATE, AC::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM}, {AC::ATTR_NAME_FLASH_MEMORY_DETACHED, AC::ATTR_VALUE_FLASH_MEMORY_DETACHED_TRUE}, {AC::ATTR_NAME_BATTERY_STATUS, AC::ATTR_VALUE_BATTERY_STATUS_NOT_FULLY_CHARGED}},
         {"STR_MSG_CONTROLLER_CACHE_STATUS_PROBLEM 3 351", "STR_MSG_BATTERY_RECHARGING 1 772", "STR_MSG_CACHE_ERROR_DETECTED_RUN_KDX 3 857", "STR_MSG_FLASH_MEMORY_DETACHED 1 794"}},
        {"run-kdx state alone", {{AC::ATTR_NAME_CACHE_STATE, AC::ATTR_VALUE_CACHE_STATE_ERROR_DETECTED_RUN_KDX}}, {}},
        {"cache supported, not installed", {{AC::ATTR_NAME_OSTREL_CACHE_SUPPORTED, AC::ATTR_VALUE_OSTREL_CACHE_SUPPORTED_TRUE}, {AC::ATTR_NAME_OSTREL_CACHE_INSTALLED, AC::ATTR_VALUE_OSTREL_CACHE_INSTALLED_FALSE}}, {"STR_MSG_CACHE_SUPPORTED_NOT_INSTALLED 1 306"}},
        {"nvram and wrong board", {{AC::ATTR_NAME_NVRAM_CHECKSUM_STATUS, AC::ATTR_VALUE_NVRAM_CHECKSUM_STATUS_USING_BACKUP}, {AC::ATTR_NAME_CACHE_STATE, AC::ATTR_VALUE_CACHE_STATE_DISABLED_WRONG_BOARD}}, {"STR_MSG_NVRAM_CHECKSUM_STATUS_USING_BACKUP 1 251", "STR_MSG_CACHE_DISABLED_WRONG_BOARD 1 346"}},
        {"valid data in cache", {{AC::ATTR_NAME_CACHE_STATE, AC::ATTR_VALUE_CACHE_STATE_VALID_DATA_FOUND_IN_CACHE}}, {"STR_MSG_CACHE_DISABLED_VALID_DATA 1 771"}},
        {"states, redundancy, config and power", {{AC::ATTR_NAME_CONTROLLER_STATE, AC::ATTR_VALUE_CONTROLLER_STATE_WENDRAKE_204_FIRMWARE_NEEDS_UPGRADE}, {AC::ATTR_NAME_REDUNDANCY_STATE, AC::ATTR_VALUE_REDUNDANCY_STATE_FAIL_ICL_NOT_ESTABLISHED}, {AC::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS, AC::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_REDUNDANT_PATHS_NOT_SUPPORTED}, {AC::ATTR_NAME_POWER_MODE_WARNING_REBOOT, AC::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_PERFORMANCE}},
         {"STR_MSG_CONTROLLER_WENDRAKE_204_FIRMWARE_NEEDS_UPGRADE 3 345", "STR_MSG_REDUNDANCY_FAIL_ICL_NOT_ESTABLISHED 1 293", "STR_MSG_CONTROLLER_DISABLED_CONFIG_STATUS_REDUNDANT_PATHS_NOT_SUPPORTED 2 731", "STR_WARNING_POWER_MODE_REBOOT_COLD_REQUIRED_PERFORMANCE 0 849"}},
        {"letter case counts", {{AC::ATTR_NAME_BATTERY_STATUS, "attr_value_battery_status_failed"}}, {}},
    };
    expectCases(Types::CONTROLLER, cases);
}

TEST(ControllerStatusRules, ModeMessages) {
    const char* MODE = AC::ATTR_NAME_CONTROLLER_MODE;
    const char* ENABLED = AC::ATTR_NAME_HBA_MODE_ENABLED;
    // The adapter type changes only the key of the two mismatch messages; level and number stay
    // the same. Kept as a pair so that it can be added to a row as it is.
    const std::pair<const char*, std::string> korhba = {AC::ATTR_NAME_ADAPTER_TYPE, AC::ATTR_VALUE_ADAPTER_TYPE_KORHBA};
    // The message depends on whether mode and enabled flag agree. HBA mode with the flag true is
    // plain information, 835. A disagreement is a warning: 838 for HBA mode with the flag false,
    // 837 for RAID mode with it true. With no mode published the flag alone gives 834, which
    // shares its key with 835, so only the number separates the two. An unknown mode gives
    // nothing.
    const std::vector<RuleCase> cases = {
        {"HBA mode, enabled", {{MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA}, {ENABLED, AC::ATTR_VALUE_HBA_MODE_ENABLED_TRUE}}, {"STR_WARNING_CONTROLLER_MODE_HBA 0 835"}},
        {"no mode, enabled", {{ENABLED, AC::ATTR_VALUE_HBA_MODE_ENABLED_TRUE}}, {"STR_WARNING_CONTROLLER_MODE_HBA 0 834"}},
        {"HBA mode, disabled", {{MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA}, {ENABLED, AC::ATTR_VALUE_HBA_MODE_ENABLED_FALSE}}, {"STR_WARNING_HBA_MODE_DISABLE 1 838"}},
        {"KorHBA in HBA mode, disabled", {{MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA}, {ENABLED, AC::ATTR_VALUE_HBA_MODE_ENABLED_FALSE}, korhba}, {"STR_WARNING_HBA_MODE_DISABLE_RAID 1 838"}},
        {"RAID mode, enabled", {{MODE, AC::ATTR_VALUE_CONTROLLER_MODE_DRAVIN}, {ENABLED, AC::ATTR_VALUE_HBA_MODE_ENABLED_TRUE}}, {"STR_WARNING_HBA_MODE_ENABLE 1 837"}},
        {"KorHBA in RAID mode, enabled", {{MODE, AC::ATTR_VALUE_CONTROLLER_MODE_DRAVIN}, {ENABLED, AC::ATTR_VALUE_HBA_MODE_ENABLED_TRUE}, korhba}, {"STR_WARNING_HBA_RAID_MODE_ENABLE 1 837"}},
        {"other mode", {{MODE, "ATTR_VALUE_CONTROLLER_MODE_MIXED"}, {ENABLED, AC::ATTR_VALUE_HBA_MODE_ENABLED_TRUE}}, {}},
    };
    expectCases(Types::CONTROLLER, cases);
}

TEST(ControllerStatusRules, CacheNotConfigured) {
    const std::pair<const char*, std::string> unconfigured = {AC::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED};
    const std::string message = "STR_MSG_CACHE_NOT_CONFIGURED 1 347";
    // A missing count and a count of "0" are not the same: without the attribute the message
    // appears, while "0" two checks further down suppresses it.
    EXPECT_EQ(std::vector<std::string>{message}, check(make(Types::CONTROLLER, {unconfigured}))); // no data drive count
    // With no physical drives the cache message gives way to 267, so the user sees one cause and
    // not its consequence as well.
    EXPECT_EQ(std::vector<std::string>{"STR_ERR_NO_DRIVES 1 267"}, check(make(Types::CONTROLLER, {unconfigured, {AC::ATTR_NAME_PHYSICAL_DRIVE_COUNT, "0"}})));
    EXPECT_TRUE(check(make(Types::CONTROLLER, {unconfigured, {AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA}})).size() == 1); // only 835
    EXPECT_TRUE(check(make(Types::CONTROLLER, {unconfigured, {AC::ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT, "0"}})).empty());

    // Counted drives: the published data count plus split-mirror primaries below.
    const Attributes bypass = {{LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS}};
    // The published count of 1 covers the data drive; the split-mirror primary adds one more,
    // making two drives to account for. The drives hang below an array, not directly below the
    // controller, so the check has to walk down the tree to find them.
    DevicePtr controller = make(Types::CONTROLLER, {unconfigured, {AC::ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT, "1"}}, root());
    DevicePtr array = make(Types::ARRAY, {}, controller);
    DevicePtr data = make(Types::LOGICAL_DRIVE, {{LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA}, bypass[0]}, array);
    DevicePtr mirror = make(Types::LOGICAL_DRIVE, {{LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY}}, array);
    EXPECT_EQ(std::vector<std::string>{message}, check(controller)); // the primary does not bypass
    set(mirror, LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS);
    // Both counted drives now bypass the cache, so an unconfigured cache has nothing to serve and
    // the message disappears.
    EXPECT_TRUE(check(controller).empty());
    set(data, LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE");
    // One drive off the bypass path is enough to bring the message back, here the data drive while
    // the mirror primary still bypasses.
    EXPECT_EQ(std::vector<std::string>{message}, check(controller));
}

TEST(ControllerStatusRules, FailedController) {
    // The lockup code is published in decimal and shown as at least four hexadecimal digits: 6699
    // is 1A2Bh and 10 is 000Ah. A code of 0 counts as no code. Codes matter only for a lockup, so
    // the driver conflict ignores its 5. An unlisted or missing status is still fatal, with number
    // 851 but an empty key, because a failed controller must not pass as healthy.
    const std::vector<RuleCase> cases = {
        {"locked up with code", {{FAC::ATTR_NAME_STATUS, FAC::ATTR_VALUE_STATUS_LOCKED_UP}, {FAC::ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE, "6699"}}, {"STR_CONTROLLER_LOCKUP_ERROR_WITH_CODE|1A2Bh 3 851"}},
        {"small code keeps its zeros", {{FAC::ATTR_NAME_STATUS, FAC::ATTR_VALUE_STATUS_LOCKED_UP}, {FAC::ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE, "10"}}, {"STR_CONTROLLER_LOCKUP_ERROR_WITH_CODE|000Ah 3 851"}},
        {"code 0", {{FAC::ATTR_NAME_STATUS, FAC::ATTR_VALUE_STATUS_LOCKED_UP}, {FAC::ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE, "0"}}, {"STR_CONTROLLER_LOCKUP_ERROR_WITHOUT_CODE 3 851"}},
        {"no code", {{FAC::ATTR_NAME_STATUS, FAC::ATTR_VALUE_STATUS_LOCKED_UP}}, {"STR_CONTROLLER_LOCKUP_ERROR_WITHOUT_CODE 3 851"}},
        {"driver conflict", {{FAC::ATTR_NAME_STATUS, FAC::ATTR_VALUE_STATUS_SYS_PQI_DRIVER_CONFLICT}, {FAC::ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE, "5"}}, {"STR_CONTROLLER_DRIVER_MISMATCH_ERROR 3 858"}},
        {"power off", {{FAC::ATTR_NAME_STATUS, FAC::ATTR_VALUE_STATUS_POWEROFF}}, {"STR_CONTROLLER_POWEROFF 3 861"}},
        {"unlisted status", {{FAC::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_OK"}}, {" 3 851"}},
        {"no status", {}, {" 3 851"}},
    };
    expectCases(Types::FAILED_CONTROLLER, cases);
}

TEST(ArrayStatusRules, EveryRuleTested) {
    // Status, array type and alignment are judged independently, so one array can collect several
    // messages. Backup and primary share number 804 and are told apart by their keys alone.
    const std::vector<RuleCase> cases = {
        {"nothing published", {}, {}},
        {"failed backup", {{AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_FAILED}, {AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP}}, {"STR_MSG_ARRAY_FAILED 2 299", "STR_MSG_ARRAY_IS_SPLIT_MIRROR_BACKUP 0 804"}},
        {"primary", {{AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY}, {AR::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES, AR::ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE}}, {"STR_MSG_ARRAY_IS_SPLIT_MIRROR_PRIMARY 0 804", "STR_MSG_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES 1 855"}},
        {"gaps", {{AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_LOGICAL_DRIVES_NOT_CONTIGUOUS}}, {"STR_MSG_ARRAY_GAPS 1 803"}},
    };
    expectCases(Types::ARRAY, cases);
}

TEST(LogicalDriveStatusRules, ParityExpansionAndStatus) {
    const char* S = LD::ATTR_NAME_STATUS;
    // Rekeying and encoding each add a message of their own, 930 and 932, and also change the
    // wording for an expanding drive. Rekeying takes precedence there: with both running, the
    // expansion line is 944 and not 945, while 930 and 932 both still follow.
    const std::pair<const char*, std::string> rekey = {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING_TRUE};
    const std::pair<const char*, std::string> encode = {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING_TRUE};
    // Several rows test that one state hides another. A queued rpi suppresses the parity
    // initialization message, and an erase in progress suppresses the one about a hidden volume.
    // Number 326 appears with level 0 for a completed erase and level 2 for a running one. The
    // degraded cache policy counts only with the SSD cache as accelerator, so the same policy
    // under IO bypass gives nothing.
    const std::vector<RuleCase> cases = {
        {"nothing published", {}, {}},
        {"rpi queued hides parity initialization", {{S, LD::ATTR_VALUE_STATUS_RPI_QUEUED}, {LD::ATTR_NAME_PARITY_INITIALIZATION_STATUS, LD::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_NOT_STARTED}}, {"STR_MSG_LD_PARITY_RPI_QUEUED 1 810"}},
        {"rpi running", {{S, LD::ATTR_VALUE_STATUS_RPI_IN_PROGRESS}}, {"STR_MSG_LD_PARITY_RPI 1 807"}},
        {"parity in progress", {{LD::ATTR_NAME_PARITY_INITIALIZATION_STATUS, LD::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS}}, {"STR_MSG_PARITY_INITIALIZATION_NOT_COMPLETE 0 785"}},
        {"parity not started", {{LD::ATTR_NAME_PARITY_INITIALIZATION_STATUS, LD::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_NOT_STARTED}}, {"STR_MSG_PARITY_INITIALIZATION_NOT_COMPLETE 0 786"}},
        {"expanding, rekey and encode", {{S, LD::ATTR_VALUE_STATUS_EXPANDING}, rekey, encode}, {"STR_MSG_ENCRYPTED_LDRIVE_REKEY_RUNNING 0 944", "STR_MSG_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING 0 930", "STR_MSG_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING 0 932"}},
        {"expanding, encode", {{S, LD::ATTR_VALUE_STATUS_EXPANDING}, encode}, {"STR_MSG_ENCRYPTED_LDRIVE_ENCODE_RUNNING 0 945", "STR_MSG_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING 0 932"}},
        {"expanding", {{S, LD::ATTR_VALUE_STATUS_EXPANDING}}, {"STR_MSG_LDRIVE_EXPANDING 0 777"}},
        {"erase completed", {{LD::ATTR_NAME_ERASE_STATUS, LD::ATTR_VALUE_ERASE_STATUS_COMPLETED}}, {"STR_MSG_PDRIVE_ERASING 0 326"}},
        {"erasing and hidden", {{S, LD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS}, {LD::ATTR_NAME_IS_VOLUME_HIDDEN, LD::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE}}, {"STR_MSG_LDRIVE_ERASING 2 326"}},
        {"hidden", {{LD::ATTR_NAME_IS_VOLUME_HIDDEN, LD::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE}}, {"STR_MSG_LDRIVE_IS_HIDDEN_FROM_OS 0 806"}},
        {"failed, path failure, orphan, volatile keys", {{S, LD::ATTR_VALUE_STATUS_FAILED}, {LD::ATTR_NAME_MULTI_DOMAIN_STATUS, LD::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE}, {LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN}, {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_DELETE_IN_PROGRESS}},
         {"STR_MSG_LDRIVE_FAILED 2 271", "STR_LDRIVE_MULTIDOMAIN_PATH_FAILURE 1 799", "STR_MSG_BACKUP_LDRIVE_HAS_MISSING_PRIMARY_LD 1 829", "STR_MSG_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_DELETE_IN_PROGRESS 0 957"}},
        {"ssd cache degraded", {{LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_SSD_CACHE}, {LD::ATTR_NAME_CACHE_WRITE_POLICY_STATUS, LD::ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_CACHE_LUN_DEGRADED}}, {"STR_MSG_CACHE_WRITE_POLICY_STATUS_CACHE_LUN_DEGRADED 1 948"}},
        {"other accelerator, degraded", {{LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS}, {LD::ATTR_NAME_CACHE_WRITE_POLICY_STATUS, LD::ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_CACHE_LUN_DEGRADED}}, {}},
        {"cache states", {{LD::ATTR_NAME_LU_CACHE_STATE, LD::ATTR_VALUE_LU_CACHE_STATE_FLUSHING}}, {"STR_MSG_LU_CACHE_STATE_FLUSHING 1 818"}},
        {"good cache state", {{LD::ATTR_NAME_LU_CACHE_STATE, LD::ATTR_VALUE_LU_CACHE_STATE_GOOD}}, {}},
        // The readers publish the OFF value of the logical-drive namespace.
        {"encryption off", {{LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF}, {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE}}, {"STR_MSG_DRIVE_ENCRYPTION_OFF 0 933", "STR_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE 1 958"}},
        {"encryption on", {{LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON}}, {}},
    };
    // These drives have no parent, so no controller can be asked about rpi support and the plain
    // parity keys are expected. The next test builds the tree that gives the offline ones.
    expectCases(Types::LOGICAL_DRIVE, cases);
}

TEST(LogicalDriveStatusRules, OfflineParityKeysReadTheController) {
    // The support attribute sits on the controller, two levels above the drive, so the rule has to
    // look past the array. Finding it changes the key to its OFFLINE form; level and number stay
    // at 1 807 and 1 810.
    DevicePtr controller = make(Types::CONTROLLER, {{AC::ATTR_NAME_CONTROLLER_NAME, "C"}, {AC::ATTR_NAME_ALL_RAID_RPI_SUPPORTED, AC::ATTR_VALUE_ALL_RAID_RPI_SUPPORTED_TRUE}}, root());
    DevicePtr array = make(Types::ARRAY, {}, controller);
    EXPECT_EQ(std::vector<std::string>{"STR_MSG_LD_PARITY_RPI_OFFLINE 1 807"}, check(make(Types::LOGICAL_DRIVE, {{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_RPI_IN_PROGRESS}}, array)));
    EXPECT_EQ(std::vector<std::string>{"STR_MSG_LD_PARITY_RPI_QUEUED_OFFLINE 1 810"}, check(make(Types::LOGICAL_DRIVE, {{LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_RPI_QUEUED}}, array)));
}

TEST(LogicalDriveStatusRules, CacheDriveDeleteReasons) {
    // The volume is hidden and its offset of 2050 does not fit the array's alignment of 65536. On
    // a drive that is not a cache these would give 806 and 854, so the empty result for the first
    // drive below also proves that cache drives are exempt from both rules.
    const Attributes cache = {{LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE},
                              {LD::ATTR_NAME_IS_VOLUME_HIDDEN, LD::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE},
                              {LD::ATTR_NAME_DATA_OFFSET, "2050"}};
    DevicePtr array = make(Types::ARRAY, {{AR::ATTR_NAME_ALIGNMENT_SIZE, "65536"}}, root());

    DevicePtr offered = make(Types::LOGICAL_DRIVE, cache, array);
    stand(offered).offer(DELETE_LD);
    EXPECT_TRUE(check(offered).empty()); // and no hidden or alignment message for a cache drive

    // From here on the recorded refusal reason selects the message: write-back gives 946 and
    // unsupported SSD caching gives 959.
    DevicePtr writeBack = make(Types::LOGICAL_DRIVE, cache, array);
    stand(writeBack).refuse(DELETE_LD, Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_IS_WRITEBACK);
    EXPECT_EQ(std::vector<std::string>{"STR_LDRIVE_CACHE_IS_WRITEBACK 0 946"}, check(writeBack));

    DevicePtr unsupported = make(Types::LOGICAL_DRIVE, cache, array);
    stand(unsupported).refuse(DELETE_LD, Reason::ATTR_VALUE_UNAVAILABLE_REASON_HAS_UNSUPPORTED_SSD_CACHING);
    EXPECT_EQ(std::vector<std::string>{"STR_LDRIVE_HAS_UNSUPPORTED_SSD_CACHING 0 959"}, check(unsupported));

    // Neither offered nor refused with a reason: the check falls back to 811, so a cache drive
    // that cannot be deleted is mentioned even when the reason is unknown.
    EXPECT_EQ(std::vector<std::string>{"STR_MSG_CACHORA_NOT_LAST 0 811"}, check(make(Types::LOGICAL_DRIVE, cache, array)));

    // Not a cache drive but the primary it serves, so the same kind of refusal gives 812 in place
    // of 811. This is the combination that IsUndeletablePrimaryDrive() accepts.
    DevicePtr primary = make(Types::LOGICAL_DRIVE, {{LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN}}, array);
    stand(primary).refuse(DELETE_LD, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_CACHE_LOGICAL_DRIVE_IN_CACHE_ARRAY);
    EXPECT_EQ(std::vector<std::string>{"STR_MSG_CACHED_LDRIVE_NOT_LAST 0 812"}, check(primary));
}

TEST(LogicalDriveStatusRules, AlignmentAgainstTheArray) {
    const std::string unaligned = "STR_LDRIVE_IS_NOT_ALIGNED 1 854";
    // The figures fit an alignment in bytes and an offset in blocks of 512. An alignment of 65536
    // is 128 blocks; 2048 is 16 times 128 and passes, while 2050 leaves 2 over and is reported. An
    // alignment of 0, or of 511, which is less than one block, leaves nothing to divide by and
    // must give no message. Text that is not a number is treated like a missing attribute.
    const struct {
        const char* alignment; // nullptr: the array lacks the attribute
        const char* offset;    // nullptr: the drive lacks the attribute
        bool message;
    } cases[] = {
        {"65536", "2048", false}, {"65536", "2050", true}, {"0", "2050", false}, {"511", "3", false},
        {nullptr, "2050", false}, {"65536", nullptr, false}, {"x", "3", false},
    };
    for (const auto& c : cases) {
        DevicePtr array = make(Types::ARRAY, {}, root());
        // A null pointer means that the attribute is left unpublished, which is a different input
        // from an empty or unreadable value.
        if (c.alignment != nullptr)
            set(array, AR::ATTR_NAME_ALIGNMENT_SIZE, c.alignment);
        DevicePtr drive = make(Types::LOGICAL_DRIVE, {}, array);
        if (c.offset != nullptr)
            set(drive, LD::ATTR_NAME_DATA_OFFSET, c.offset);
        // The dash replaces a null pointer in the failure text, because streaming a null character
        // pointer is undefined.
        EXPECT_EQ(c.message ? std::vector<std::string>{unaligned} : std::vector<std::string>{}, check(drive))
            << (c.alignment ? c.alignment : "-") << " / " << (c.offset ? c.offset : "-");
    }
    // A drive without parent is judged without the rule.
    EXPECT_TRUE(check(make(Types::LOGICAL_DRIVE, {{LD::ATTR_NAME_DATA_OFFSET, "3"}})).empty());
}

TEST(DriveStatusRules, PhysicalDrives) {
    const char* S = PD::ATTR_NAME_STATUS;
    // The drive type sets how serious an erase is: on an unassigned drive it is information, level
    // 0, while a data drive or one without a published type gets a warning, level 1.
    const std::pair<const char*, std::string> unassigned = {PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED};
    const std::pair<const char*, std::string> update = {PD::ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE, PD::ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE};
    // Current status and erase status are separate rules with the same text, so a drive matching
    // both lists 327 twice; the repeat is expected. A failed sanitize is level 0 when unrestricted
    // but 2 when restricted. For a firmware update, what counts is whether the model is published:
    // an empty model still gives the key with its bar, and only a missing one gives the NO_MODEL
    // key.
    const std::vector<RuleCase> cases = {
        {"nothing published", {}, {}},
        {"unassigned and erasing", {unassigned, {S, PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS}}, {"STR_MSG_PDRIVE_ERASING 0 327"}},
        {"data drive erasing", {{PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_DATA}, {S, PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS}}, {"STR_MSG_PDRIVE_ERASING 1 327"}},
        {"no drive type, erasing and completed", {{S, PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS}, {PD::ATTR_NAME_ERASE_STATUS, PD::ATTR_VALUE_ERASE_STATUS_COMPLETED}}, {"STR_MSG_PDRIVE_ERASING 1 327", "STR_MSG_PDRIVE_ERASING 1 327"}},
        {"unassigned, sanitize failed", {unassigned, {PD::ATTR_NAME_ERASE_STATUS, PD::ATTR_VALUE_ERASE_STATUS_SANITIZE_FAILED}}, {"STR_MSG_PDRIVE_SANITIZE_UNRESTRICTED_FAILED 0 327"}},
        {"unassigned, restricted sanitize failed", {unassigned, {PD::ATTR_NAME_ERASE_STATUS, PD::ATTR_VALUE_ERASE_STATUS_RESTRICTED_SANITIZE_FAILED}}, {"STR_MSG_PDRIVE_SANITIZE_RESTRICTED_FAILED 2 327"}},
        {"failed, kek not found", {{S, PD::ATTR_VALUE_STATUS_FAILED}, {PD::ATTR_NAME_ENCRYPTION_KEK_NOT_FOUND, PD::ATTR_VALUE_ENCRYPTION_KEK_NOT_FOUND_TRUE}}, {"STR_MSG_PDRIVE_FAILED 2 274", "STR_MSG_ENCRYPTION_KEK_NOT_FOUND 2 940"}},
        {"firmware update with model", {update, {PD::ATTR_NAME_DRIVE_MODEL, "VX 9000"}}, {"STR_MSG_DRIVE_REQUIRES_FIRMWARE_UPDATE|VX 9000 1 284"}},
        {"firmware update, empty model", {update, {PD::ATTR_NAME_DRIVE_MODEL, ""}}, {"STR_MSG_DRIVE_REQUIRES_FIRMWARE_UPDATE| 1 284"}},
        {"firmware update, no model", {update}, {"STR_MSG_DRIVE_REQUIRES_FIRMWARE_UPDATE_NO_MODEL 1 284"}},
        {"authentication failed", {{PD::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS, PD::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL}}, {"STR_MSG_DRIVE_AUTHENTICATION_FAILED 1 281"}},
        {"authentication, third text", {{PD::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS, "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK"}}, {}},
        {"wear and masking", {{PD::ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING, PD::ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT}, {PD::ATTR_NAME_MASKED_FROM_HBA_HAS_RIS, PD::ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE}}, {"STR_MSG_PDRIVE_2PERCENT_LIFE_REMAINING 0 279", "STR_MSG_MASKED_FROM_HBA_HAS_RIS 1 840"}},
        {"letter case counts", {{S, "attr_value_status_failed"}}, {}},
    };
    expectCases(Types::PHYSICAL_DRIVE, cases);

    // Follows one message through to its grouped text, where two bars with different roles meet:
    // the model is attached to the key first, then the label is added, giving "key|M|LABEL|PD:5".
    // It is a warning, so it is found in group 1.
    _DeviceStatus status;
    VEKCOMMON::SALDeviceStatus("PD:5", make(Types::PHYSICAL_DRIVE, {update, {PD::ATTR_NAME_DRIVE_MODEL, "M"}}), status, true);
    EXPECT_EQ("STR_MSG_DRIVE_REQUIRES_FIRMWARE_UPDATE|M|LABEL|PD:5", status.GetMessages()[1][0].second);
}

TEST(DriveStatusRules, AdapterDrivesEnclosuresAndTapes) {
    // The first row publishes conditions such as a running erase, a failed authentication and a
    // firmware update, which the previous test shows to give messages on a physical drive. On an
    // adapter drive the list must stay empty. The last row makes sure that the shared rules still
    // apply, so the silence is not due to adapter drives having no rules at all.
    const std::vector<RuleCase> adapterDrives = {
        {"controller-only rules", {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS}, {PD::ATTR_NAME_ERASE_STATUS, PD::ATTR_VALUE_ERASE_STATUS_COMPLETED}, {PD::ATTR_NAME_MULTI_DOMAIN_STATUS, PD::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE}, {PD::ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER, PD::ATTR_VALUE_UNSUPPORTED_CONFIG_MEMBER_TRUE}, {PD::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS, PD::ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL}, {PD::ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE, PD::ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE}, {PD::ATTR_NAME_ENCRYPTION_KEK_NOT_FOUND, PD::ATTR_VALUE_ENCRYPTION_KEK_NOT_FOUND_TRUE}, {PD::ATTR_NAME_MASKED_FROM_HBA_HAS_RIS, PD::ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE}}, {}},
        {"size not valid", {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_SIZE_NOT_VALID}}, {}},
        {"predictive failure and smart trip", {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE}, {PD::ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT, PD::ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE}}, {"STR_MSG_PREDICITIVE_FAILURE 1 341", "STR_MSG_PDRIVE_SMART_TRIP 1 276"}},
    };
    expectCases(Types::ADAPTER_DRIVE, adapterDrives);

    // Fan, power supply and cabling are judged from separate attributes, so two faults at once
    // give two messages, the fan first.
    const std::vector<RuleCase> enclosures = {
        {"fan and power supply", {{SE::ATTR_NAME_FAN_STATUS, SE::ATTR_VALUE_FAN_STATUS_DEGRADED}, {SE::ATTR_NAME_POWER_SUPPLY_STATUS, SE::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED}}, {"STR_MSG_FAN_DEGRADED 1 331", "STR_WARN_STORAGE_ENCLOSURE_PS_REDUNDANT_DEGRADED 1 850"}},
        {"cabling", {{SE::ATTR_NAME_MULTI_DOMAIN_STATUS, SE::ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED}}, {"STR_WARN_NOT_RECOMMENDED_REDUNDANT_CABLING 1 797"}},
    };
    expectCases(Types::ENCLOSURE, enclosures);

    // A tape in quick boot restore mode shares its key with the predictive failure of an adapter
    // drive, but as information with number 344 and not as a warning with 341. Other status values
    // add nothing.
    const std::vector<RuleCase> tapes = {
        {"quick boot restore", {{TD::ATTR_NAME_STATUS, TD::ATTR_VALUE_STATUS_OK_QBR_MODE}}, {"STR_MSG_PREDICITIVE_FAILURE 0 344"}},
        {"other status", {{TD::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_OK"}}, {}},
    };
    expectCases(Types::TAPE, tapes);
}

} // namespace
