/*
 * Checks which status messages a device gets, by building small device trees in memory, running
 * SALDeviceStatus on one device and comparing the result as plain texts. Most controller tests go
 * through a table of attributes and expected messages, one new controller per row; rules that look
 * at ports, drives or partner arrays get a tree of their own. The order of the messages is part of
 * each expectation. The device manager is shared by the whole program, so its selection carries
 * over from test to test, and a test that depends on the selected master must select it itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsing/status/SALDeviceStatus.h"
#include "browsing/core/SALGlobals.h"
#include "config/TransformationNames.h"
#include "diagnostics/DiagnosticModNames.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "tests/browsing/BrowsingTree.h"
#include "tests/common/DeviceFixtures.h"

namespace {

using namespace DeviceFixtures;
using VEKSAL_PRIVATE::_DeviceStatus;
using VEKSAL_PRIVATE::_StatusMessage;
namespace AC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace SAL = VEKSAL_PRIVATE;

// The messages as "key level code id", in the order added. The access-lock
// message depends on the master device that earlier tests of the program
// left selected, so it is left out.
std::vector<std::string> evaluate(const std::string& id, const DevicePtr& device, bool recursive) {
    _DeviceStatus status;
    // The rules add their messages to status, so it must start empty for each run. With recursive
    // set, the devices below the given one are evaluated too.
    SAL::SALDeviceStatus(id, device, status, recursive);
    std::vector<std::string> found;
    for (unsigned int i = 0; i < status.messages().size(); ++i) {
        const _StatusMessage& m = status.messages()[i];
        // The key is the message text with its arguments, so "STR_X|40" counts as one key, and
        // label is the id of the device that the message belongs to.
        if (m.key != "STR_MSG_CONTROLLER_IS_LOCKED")
            found.push_back(m.key + " " + std::to_string(m.level) + " " + std::to_string(m.number) + " " + m.label);
    }
    return found;
}

// Runs without recursion, so ports and drives below the controller can influence its rules but add
// no messages of their own. The fixed id is why the expected texts of the controller tests end in
// C.
std::vector<std::string> controllerMessages(const DevicePtr& controller) {
    return evaluate("C", controller, false);
}

// One table row: the text printed on a mismatch, the attributes of the controller, and the exact
// messages expected, where an empty list means that no rule may fire.
struct RuleCase {
    const char* what;
    Attributes attributes;
    std::vector<std::string> messages;
};

// Builds a new controller without parent or children for each row, so rows cannot affect each
// other. EXPECT_EQ lets the remaining rows run after a mismatch.
void expectControllerCases(const std::vector<RuleCase>& cases) {
    for (const RuleCase& c : cases)
        EXPECT_EQ(c.messages, controllerMessages(make(Types::CONTROLLER, c.attributes))) << c.what;
}

// Gives the device an attribute whose value is a list, which the name and text pairs of Attributes
// cannot express. A second call with the same name replaces the earlier list.
void setList(const DevicePtr& device, const char* name, const std::vector<const char*>& texts) {
    Common::list<Core::AttributeValue> values;
    for (const char* text : texts)
        values.push_back(Core::AttributeValue(std::string(text)));
    device->Receive(Core::Attribute(name, Core::AttributeValue(values)));
}

TEST(BrowsingStatusCollection, LevelNamesAndPseudoIdLabels) {
    _DeviceStatus status;
    // The label keeps the whole pseudo id, including its ":EM" ending, as the grouped text further
    // down shows.
    status.AddMessage(_StatusMessage("C1:EM", "STR_A", SAL::LEVEL_FAIL, 2));
    status.AddMessage(_StatusMessage("C1", "STR_B", SAL::LEVEL_WARN, 1));
    // The same message added twice is kept twice: the warning count is 2 and the warning group has
    // two entries.
    status.AddMessage(_StatusMessage("C1", "STR_B", SAL::LEVEL_WARN, 1));
    EXPECT_EQ(SAL::LEVEL_FAIL, status.highestLevel());
    EXPECT_EQ(0u, status.count(SAL::LEVEL_INFO));
    EXPECT_EQ(2u, status.count(SAL::LEVEL_WARN));
    VEKCOMMON::StatusMessageGroups groups = status.GetMessages();
    // Four groups although only two levels have messages: GetMessages supplies a group for each
    // level, empty ones included.
    ASSERT_EQ(4u, groups.size());
    EXPECT_EQ("STR_A|LABEL|C1:EM", groups[SAL::LEVEL_FAIL][0].second);
    ASSERT_EQ(2u, groups[SAL::LEVEL_WARN].size());
    EXPECT_TRUE(groups[SAL::LEVEL_FATAL].empty());
}

TEST(BrowsingStatusFrame, SuffixesAndRecursion) {
    // The tree is root, controller, port and inner controller. The second controller hangs below a
    // port, so its messages appear only if the recursion passes through devices that add nothing
    // themselves.
    DevicePtr top = root();
    DevicePtr controller = make(Types::CONTROLLER,
                                {{Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, "CTRL"},
                                 {AC::ATTR_NAME_ENCRYPTION_SUPPORTED, AC::ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE},
                                 {AC::ATTR_NAME_ENCRYPTION_BUSY, AC::ATTR_VALUE_ENCRYPTION_BUSY_TRUE},
                                 {AC::ATTR_NAME_PHYSICAL_DRIVE_COUNT, "0"}},
                                top);
    DevicePtr port = make(Types::PORT, {{Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, "PORT1"}}, controller);
    DevicePtr inner = make(Types::CONTROLLER, {{Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, "INNER"},
                                               {AC::ATTR_NAME_PHYSICAL_DRIVE_COUNT, "0"}},
                           port);

    // With the ":CC" ending no rule runs, not even the one for the drive count of 0, and the
    // recursion does not go down either.
    EXPECT_TRUE(evaluate("CTRL:CC", controller, true).empty());
    // The ":EM" ending limits the run to the encryption rules: the busy message appears, the
    // missing drives do not.
    EXPECT_EQ(std::vector<std::string>{"STR_MSG_ENCRYPTION_BUSY_TRUE 1 909 CTRL:EM"}, evaluate("CTRL:EM", controller, true));
    // ":CM" is no suffix of the frame: the controller's own rules run.
    EXPECT_EQ((std::vector<std::string>{"STR_ERR_NO_DRIVES 1 267 CTRL:CM"}),
              evaluate("CTRL:CM", controller, false));
    EXPECT_EQ((std::vector<std::string>{"STR_ERR_NO_DRIVES 1 267 CTRL"}),
              evaluate("CTRL", controller, false));

    // The recursive run adds the controller's own messages first, then those of its encryption
    // manager under the ":EM" id, then those of the devices below. Without recursion, as just
    // above, the encryption message is absent.
    EXPECT_EQ((std::vector<std::string>{"STR_ERR_NO_DRIVES 1 267 CTRL",
                                        "STR_MSG_ENCRYPTION_BUSY_TRUE 1 909 CTRL:EM",
                                        "STR_ERR_NO_DRIVES 1 267 INNER"}),
              evaluate("CTRL", controller, true));
    // After the recursive run the device manager finds the devices below the controller by their
    // unique ids.
    EXPECT_EQ(port, SAL::SALGlobals.m_deviceManager.GetDevicePtr("PORT1"));
    EXPECT_EQ(inner, SAL::SALGlobals.m_deviceManager.GetDevicePtr("INNER"));

    // A port adds nothing itself; a short id has no suffix; no type, no rules.
    EXPECT_EQ((std::vector<std::string>{"STR_ERR_NO_DRIVES 1 267 INNER"}),
              evaluate("PORT1", port, true));
    // This id is shorter than the ":EM" ending, so the suffix test must check the length before it
    // compares. The id counts as an ordinary one and the controller rules run.
    EXPECT_EQ(std::vector<std::string>{"STR_ERR_NO_DRIVES 1 267 EM"},
              evaluate("EM", make(Types::CONTROLLER, {{AC::ATTR_NAME_PHYSICAL_DRIVE_COUNT, "0"}}), false));
    EXPECT_TRUE(evaluate("X", make(""), true).empty());
}

TEST(BrowsingControllerStatus, CachingRebootAndActivation) {
    const std::string percent = std::string("STR_MSG_OFA_STATUS_PERCENT_COMPLETE|40 0 969 C");
    // Both attributes are needed before any activation message appears. The row "activation not
    // enabled" has a status and a percentage but lacks the second one, and expects nothing.
    const Attributes active = {{AC::ATTR_NAME_CONTROLLER_OFA_SUPPORTED, "ATTR_VALUE_CONTROLLER_OFA_SUPPORTED_TRUE"},
                               {AC::ATTR_NAME_CONTROLLER_OFA_ENABLED, "ATTR_VALUE_CONTROLLER_OFA_ENABLED_TRUE"}};
    // Puts the two gate attributes in front of those of a row. It works on a copy, so active stays
    // the same for the next row.
    auto with = [&](Attributes more) {
        Attributes all = active;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // Once a status is present, a percentage decides the text: "not running" with 40 reports 40
    // percent complete. Without one, the delaying and pending states carry the remaining delay,
    // which leaves an empty argument after the bar when it is missing. The aborted state has its
    // own code 970, and other states, unlisted ones included, go into the general unavailable
    // message. A percentage without a status gives nothing. Support for reboot reasons without a
    // reboot status counts as a warm reboot with an empty list.
    expectControllerCases({
        {"no attributes", {}, {}},
        {"cache arrays 0", {{AC::ATTR_NAME_CACHE_ARRAY_COUNT, "0"}}, {}},
        {"cache arrays 1", {{AC::ATTR_NAME_CACHE_ARRAY_COUNT, "1"}}, {"STR_MSG_CONTROLLER_ENABLED_FOR_CACHORA 0 813 C"}},
        {"reboot reasons, no status",
         {{AC::ATTR_NAME_CONTROLLER_SUPPORTS_REBOOT_REASONS, "ATTR_VALUE_CONTROLLER_SUPPORTS_REBOOT_REASONS_TRUE"}},
         {"STR_BOOT_TYPE_STATUS_WARM_TEMPLATE_VARIABLE_LIST|VARIABLE_LENGTH_LIST 1 973 C"}},
        {"activation not enabled",
         {{AC::ATTR_NAME_CONTROLLER_OFA_SUPPORTED, "ATTR_VALUE_CONTROLLER_OFA_SUPPORTED_TRUE"},
          {AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_FLUSHING},
          {AC::ATTR_NAME_OFA_STATUS_PERCENT_COMPLETE, "40"}},
         {}},
        {"enabled without status", with({{AC::ATTR_NAME_OFA_STATUS_PERCENT_COMPLETE, "40"}}), {}},
        {"not running",
         with({{AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING}, {AC::ATTR_NAME_OFA_STATUS_PERCENT_COMPLETE, "40"}}),
         {percent}},
        {"delaying without delay", with({{AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING}}),
         {"ATTR_VALUE_OFA_STATUS_INITIATE_DELAYING| 0 969 C"}},
        {"pending", with({{AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING}, {AC::ATTR_NAME_OFA_DELAY_TIME_REMAINING, "12"}}),
         {"ATTR_VALUE_OFA_STATUS_INITIATE_PENDING|12 0 969 C"}},
        {"aborted", with({{AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_ABORTED}}),
         {"ATTR_VALUE_OFA_STATUS_NOT_RUNNING_LAST_ATTEMPT_ABORTED 0 970 C"}},
        {"flushing", with({{AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_FLUSHING}}),
         {"STR_MSG_OFA_OPERATIONS_UNAVAILABLE|ATTR_VALUE_OFA_STATUS_FLUSHING 0 969 C"}},
        {"unlisted status", with({{AC::ATTR_NAME_OFA_STATUS, "SOMETHING"}}), {"STR_MSG_OFA_OPERATIONS_UNAVAILABLE|SOMETHING 0 969 C"}},
    });
}

TEST(BrowsingControllerStatus, RebootReasonList) {
    // The cold reboot attribute selects the COLD template; in the other tests, where it is
    // missing, the WARM one appears.
    DevicePtr controller = make(Types::CONTROLLER,
                                {{AC::ATTR_NAME_CONTROLLER_SUPPORTS_REBOOT_REASONS, "ATTR_VALUE_CONTROLLER_SUPPORTS_REBOOT_REASONS_TRUE"},
                                 {AC::ATTR_NAME_CONTROLLER_COLD_REBOOT_REQUIRED, "ATTR_VALUE_CONTROLLER_COLD_REBOOT_REQUIRED_TRUE"}});
    // Each reason becomes one more argument after VARIABLE_LENGTH_LIST, in list order, so two
    // reasons add two parts to the message.
    setList(controller, AC::ATTR_NAME_CONTROLLER_REBOOT_STATUS,
            {AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_FW_UPDATE, AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE});
    EXPECT_EQ(std::vector<std::string>{std::string("STR_BOOT_TYPE_STATUS_COLD_TEMPLATE_VARIABLE_LIST|VARIABLE_LENGTH_LIST|") +
                                       AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_FW_UPDATE + "|" +
                                       AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE + " 1 973 C"},
              controllerMessages(controller));
    // The "not required" value suppresses the message although the cold reboot attribute is still
    // set.
    setList(controller, AC::ATTR_NAME_CONTROLLER_REBOOT_STATUS, {AC::ATTR_VALUE_CONTROLLER_REBOOT_STATUS_NOT_REQUIRED});
    EXPECT_TRUE(controllerMessages(controller).empty());
}

// Several cache rules exclude each other, so many rows set two attributes and show which message
// wins or whether both appear.
TEST(BrowsingControllerStatus, CacheRules) {
    // This disable code adds its own message beside the "requires reboot" state, with the same
    // code 323, but takes the place of the "disabled, run KDX" message.
    const char* const cleared = SAL::ATTR_VALUE_CACHE_STATE_DISABLE_CODE_FAILURE_CLEARED_REQUIRES_REBOOT;
    // The dirty cache state hides the general cache problem, while the detected error is reported
    // only together with that problem, and after it. The drive count is compared as text, so "00"
    // is not the "0" that means no drives. A cache that is not configured warns with code 347 when
    // the number of data drives is unknown, but stays silent when it is "0" or the controller is
    // in HBA mode. With HBA mode enabled but no mode given, the HBA notice 834 appears instead.
    expectControllerCases({
        {"dirty cache hides the cache problem",
         {{AC::ATTR_NAME_CACHE_STATE, AC::ATTR_VALUE_CACHE_STATE_DISABLED_DIRTY_OSTREL_CACHE},
          {AC::ATTR_NAME_CONTROLLER_STATE, AC::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM}},
         {"STR_MSG_CACHE_DISABLED_DIRTY_OSTREL_CACHE 2 305 C"}},
        {"run KDX alone", {{AC::ATTR_NAME_CACHE_STATE, AC::ATTR_VALUE_CACHE_STATE_ERROR_DETECTED_RUN_KDX}}, {}},
        {"run KDX with cache problem",
         {{AC::ATTR_NAME_CACHE_STATE, AC::ATTR_VALUE_CACHE_STATE_ERROR_DETECTED_RUN_KDX},
          {AC::ATTR_NAME_CONTROLLER_STATE, AC::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM}},
         {"STR_MSG_CONTROLLER_CACHE_STATUS_PROBLEM 3 351 C", "STR_MSG_CACHE_ERROR_DETECTED_RUN_KDX 3 857 C"}},
        {"drive count 00", {{AC::ATTR_NAME_PHYSICAL_DRIVE_COUNT, "00"}}, {}},
        {"battery then charger",
         {{AC::ATTR_NAME_BATTERY_STATUS, AC::ATTR_VALUE_BATTERY_STATUS_FAILED},
          {AC::ATTR_NAME_CACHE_STATE, AC::ATTR_VALUE_CACHE_STATE_DISABLED_CHARGER_FAILED}},
         {"STR_MSG_BATTERY_FAILED 1 263 C", "STR_MSG_CACHE_DISABLED_CHARGER_FAILED 1 828 C"}},
        {"cleared failure with reboot state",
         {{AC::ATTR_NAME_CACHE_STATE, AC::ATTR_VALUE_CACHE_STATE_DISABLED_REQUIRES_REBOOT}, {SAL::ATTR_NAME_CACHE_STATE_DISABLE_CODE, cleared}},
         {"STR_MSG_CACHE_DISABLED_REQUIRES_REBOOT 1 323 C", "STR_MSG_CACHE_FAILURE_CLEARED_REQUIRES_REBOOT 1 323 C"}},
        {"cleared failure hides run KDX",
         {{AC::ATTR_NAME_CACHE_STATE, AC::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KDX}, {SAL::ATTR_NAME_CACHE_STATE_DISABLE_CODE, cleared}},
         {"STR_MSG_CACHE_FAILURE_CLEARED_REQUIRES_REBOOT 1 323 C"}},
        {"run KDX", {{AC::ATTR_NAME_CACHE_STATE, AC::ATTR_VALUE_CACHE_STATE_DISABLED_RUN_KDX}}, {"STR_MSG_CACHE_DISABLED_RUN_KDX 1 324 C"}},
        {"supported only", {{AC::ATTR_NAME_OSTREL_CACHE_SUPPORTED, AC::ATTR_VALUE_OSTREL_CACHE_SUPPORTED_TRUE}}, {}},
        {"working cache state", {{AC::ATTR_NAME_CACHE_STATE, "ATTR_VALUE_CACHE_STATE_OK"}}, {}},
        {"not configured in HBA mode",
         {{SAL::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED}, {AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA}},
         {}},
        {"not configured, HBA enabled without mode",
         {{SAL::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED}, {AC::ATTR_NAME_HBA_MODE_ENABLED, AC::ATTR_VALUE_HBA_MODE_ENABLED_TRUE}},
         {"STR_WARNING_CONTROLLER_MODE_HBA 0 834 C"}},
        {"not configured, no data count", {{SAL::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED}},
         {"STR_MSG_CACHE_NOT_CONFIGURED 1 347 C"}},
        {"not configured, no data drives",
         {{SAL::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED}, {AC::ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT, "0"}},
         {}},
    });
}

TEST(BrowsingControllerStatus, CacheNotConfiguredCountsBypassingDrives) {
    // The controller needs children here, because the rule compares its data drive count with the
    // number of data drives below it that bypass the cache.
    DevicePtr controller = make(Types::CONTROLLER, {{SAL::ATTR_NAME_CACHE_STATUS, AC::ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED},
                                                    {AC::ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT, "2"}},
                                root());
    const Attributes bypassing = {{LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA},
                                  {LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS}};
    make(Types::LOGICAL_DRIVE, bypassing, controller);
    DevicePtr second = make(Types::LOGICAL_DRIVE, bypassing, controller);
    // Two of two data drives bypass the cache, so there is nothing to configure and no warning.
    // Once the second drive uses the controller cache, only one of two bypasses it, and the
    // warning returns.
    EXPECT_TRUE(controllerMessages(controller).empty());
    set(second, LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE");
    EXPECT_EQ(std::vector<std::string>{"STR_MSG_CACHE_NOT_CONFIGURED 1 347 C"}, controllerMessages(controller));
}

TEST(BrowsingControllerStatus, RecoverCacheModuleOffered) {
    DevicePtr controller = make(Types::CONTROLLER);
    // This message depends on an operation being offered for the controller and not on an
    // attribute; the controller here has no attributes at all.
    stand(controller).offer(Interface::DiagnosticMod::ArrayController::OPERATION_WRITE_RECOVER_CACHE_MODULE);
    EXPECT_EQ(std::vector<std::string>{"STR_MSG_CACHE_BACKUP_FAILURE 1 968 C"}, controllerMessages(controller));
}

TEST(BrowsingControllerStatus, StateAndPowerModeRules) {
    // The reboot warning for the power mode appears only on controllers that do not report reboot
    // reasons. The two attribute sets differ in just that support attribute, so they show both
    // sides of the gate.
    const Attributes coldPerformance = {{AC::ATTR_NAME_POWER_MODE_WARNING_REBOOT, AC::ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_PERFORMANCE}};
    Attributes withReasons = coldPerformance;
    withReasons.push_back({AC::ATTR_NAME_CONTROLLER_SUPPORTS_REBOOT_REASONS, "ATTR_VALUE_CONTROLLER_SUPPORTS_REBOOT_REASONS_TRUE"});
    // Messages follow the order of the rules, not that of the attributes: the redundancy state is
    // given first but reported after the controller state, and the power mode notices come as
    // temperature, mode, drive. Values must match exactly, so a plain "TRUE" does not trigger the
    // surface analysis rule, and an unlisted reboot warning gives nothing instead of a general
    // message.
    expectControllerCases({
        {"cache problem is the cache rules'", {{AC::ATTR_NAME_CONTROLLER_STATE, AC::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM}},
         {"STR_MSG_CONTROLLER_CACHE_STATUS_PROBLEM 3 351 C"}},
        {"firmware downgrade", {{AC::ATTR_NAME_CONTROLLER_STATE, AC::ATTR_VALUE_CONTROLLER_STATE_DIRTY_CACHE_NEEDS_FIRMWARE_DOWNGRADE}},
         {"STR_MSG_CONTROLLER_STATE_DIRTY_CACHE_NEEDS_FIRMWARE_DOWNGRADE 3 971 C"}},
        {"state then redundancy",
         {{AC::ATTR_NAME_REDUNDANCY_STATE, AC::ATTR_VALUE_REDUNDANCY_STATE_FAIL_UNKNOWN_REASON},
          {AC::ATTR_NAME_CONTROLLER_STATE, AC::ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_ZMR_MODE}},
         {"STR_MSG_UNSUPPORTED_ZMR_MODE 3 283 C", "STR_MSG_REDUNDANCY_FAIL_UNKNOWN_REASON 1 304 C"}},
        {"unflushable cache",
         {{AC::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS, AC::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_HAS_UNFLUSHABLE_CACHE_FROM_LOCKED_SED}},
         {"STR_MSG_CONTROLLER_DISABLED_CONFIG_HAS_UNFLUSHABLE_CACHE_FROM_LOCKED_SED 2 975 C"}},
        {"redundant paths", {{AC::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS, AC::ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_REDUNDANT_PATHS_NOT_SUPPORTED}},
         {"STR_MSG_CONTROLLER_DISABLED_CONFIG_STATUS_REDUNDANT_PATHS_NOT_SUPPORTED 2 731 C"}},
        {"power mode notices",
         {{AC::ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE, AC::ATTR_VALUE_POWER_MODE_WARNING_CHANGED_DRIVE_TRUE},
          {AC::ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE, AC::ATTR_VALUE_POWER_MODE_WARNING_TEMPERATURE_TRUE},
          {AC::ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE, AC::ATTR_VALUE_POWER_MODE_WARNING_CHANGED_MODE_TRUE}},
         {"STR_WARNING_POWER_MODE_TEMPERATURE 1 841 C", "STR_WARNING_POWER_MODE_CHANGED_MODE 0 842 C", "STR_WARNING_POWER_MODE_CHANGED_DRIVE 0 843 C"}},
        {"surface analysis must be the true value", {{AC::ATTR_NAME_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE, "TRUE"}}, {}},
        {"reboot gate open", coldPerformance, {"STR_WARNING_POWER_MODE_REBOOT_COLD_REQUIRED_PERFORMANCE 0 849 C"}},
        {"reboot gate closed by reboot reasons", withReasons,
         {"STR_BOOT_TYPE_STATUS_WARM_TEMPLATE_VARIABLE_LIST|VARIABLE_LENGTH_LIST 1 973 C"}},
        {"unlisted reboot warning", {{AC::ATTR_NAME_POWER_MODE_WARNING_REBOOT, "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_OTHER"}}, {}},
    });
}

TEST(BrowsingControllerStatus, HbaModeGroup) {
    // Without this attribute an enabled HBA mode gives the plain notice 834. With it, the rules
    // compare the controller mode with the enabled attribute instead.
    const std::pair<const char*, std::string> supported = {AC::ATTR_NAME_KOR_HBA_MODE_SUPPORTED, "ATTR_VALUE_KOR_HBA_MODE_SUPPORTED_TRUE"};
    const std::pair<const char*, std::string> enabled = {AC::ATTR_NAME_HBA_MODE_ENABLED, AC::ATTR_VALUE_HBA_MODE_ENABLED_TRUE};
    // The adapter type changes only the message key, as in STR_WARNING_HBA_RAID_MODE_ENABLE; code
    // and level stay the same.
    const std::pair<const char*, std::string> family = {AC::ATTR_NAME_ADAPTER_TYPE, AC::ATTR_VALUE_ADAPTER_TYPE_KORHBA};
    const std::pair<const char*, std::string> raid = {AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_DRAVIN};
    const std::pair<const char*, std::string> hba = {AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA};
    // With support present, a warning means that the current mode and the enabled attribute
    // disagree: HBA mode with the attribute false gives 838, RAID mode with it true gives 837.
    // When both say HBA there is no message, and without a current mode there is nothing to
    // compare.
    expectControllerCases({
        {"not supported, enabled", {enabled, hba}, {"STR_WARNING_CONTROLLER_MODE_HBA 0 834 C"}},
        {"supported, HBA mode enabled", {supported, hba, enabled}, {}},
        {"supported, HBA mode disabled", {supported, hba, {AC::ATTR_NAME_HBA_MODE_ENABLED, AC::ATTR_VALUE_HBA_MODE_ENABLED_FALSE}},
         {"STR_WARNING_HBA_MODE_DISABLE 1 838 C"}},
        {"family, HBA mode disabled", {supported, family, hba, {AC::ATTR_NAME_HBA_MODE_ENABLED, AC::ATTR_VALUE_HBA_MODE_ENABLED_FALSE}},
         {"STR_WARNING_HBA_MODE_DISABLE_RAID 1 838 C"}},
        {"RAID mode, enabled", {supported, raid, enabled}, {"STR_WARNING_HBA_MODE_ENABLE 1 837 C"}},
        {"family in RAID mode, enabled", {supported, family, raid, enabled}, {"STR_WARNING_HBA_RAID_MODE_ENABLE 1 837 C"}},
        {"supported without a mode", {supported, enabled}, {}},
    });
}

TEST(BrowsingControllerStatus, PortSurvey) {
    namespace PT = Interface::StorageMod::Port;
    // Builds a controller with one port below it and adds the mixed mode support that the port
    // rules require. The attributes are taken by value because the lambda appends to them.
    auto controllerWithPort = [](Attributes controller, Attributes port) {
        controller.push_back({AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED, "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"});
        DevicePtr device = make(Types::CONTROLLER, controller, root());
        make(Types::PORT, port, device);
        return device;
    };
    const std::pair<const char*, std::string> changed = {PT::ATTR_NAME_PORT_MODE_CHANGED, PT::ATTR_VALUE_PORT_MODE_CHANGED_TRUE};
    EXPECT_EQ(std::vector<std::string>{"STR_CONTROLLER_PORT_MODE_CHANGED 1 962 C"}, controllerMessages(controllerWithPort({}, {changed})));
    // An unknown controller mode silences the changed port, although the port itself is the same
    // as in the line above.
    EXPECT_TRUE(controllerMessages(controllerWithPort({{AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_UNKNOWN}}, {changed})).empty());
    // Built by hand, since the lambda would add the mixed mode support. Without that attribute the
    // changed port is not reported.
    DevicePtr unsupported = make(Types::CONTROLLER, {}, root());
    make(Types::PORT, {changed}, unsupported);
    EXPECT_TRUE(controllerMessages(unsupported).empty());

    const std::pair<const char*, std::string> encrypted = {AC::ATTR_NAME_ENCRYPTION_ENABLED, AC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE};
    // A port in mixed mode is worth a notice only when encryption is enabled; the same port below
    // a controller without encryption gives nothing.
    EXPECT_EQ(std::vector<std::string>{"STR_MSG_PORT_DRIVE_EXPOSED_ARE_NOT_ENCRYPTED 0 964 C"},
              controllerMessages(controllerWithPort({encrypted}, {{PT::ATTR_NAME_PORT_MODE, PT::ATTR_VALUE_PORT_MODE_MIXED}})));
    EXPECT_TRUE(controllerMessages(controllerWithPort({}, {{PT::ATTR_NAME_PORT_MODE, PT::ATTR_VALUE_PORT_MODE_MIXED}})).empty());

    struct Bitmap {
        const char* text;
        bool counts;
    };
    // Only the bit with value 2 decides. It is set in 2, in 3 (2 + 1), in 6 (4 + 2), in 258 (256 +
    // 2) and in -2 in two's complement, and clear in 1, 4 and 256. An empty text counts as no bits
    // set.
    for (const Bitmap& b : {Bitmap{"2", true}, Bitmap{"3", true}, Bitmap{"6", true}, Bitmap{"258", true}, Bitmap{"-2", true},
                            Bitmap{"1", false}, Bitmap{"4", false}, Bitmap{"256", false}, Bitmap{"", false}}) {
        // The drive count of 1 is needed as well: the check after the loop uses bitmap 2 with a
        // count of 0 and expects no message.
        const DevicePtr device = controllerWithPort({{AC::ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT, "1"}},
                                                    {{PT::ATTR_NAME_PORT_MODE_SUPPORT_BITMAP, b.text}});
        // Both branches name the vector type, because the conditional operator cannot find a
        // common type for bare brace lists.
        EXPECT_EQ(b.counts ? std::vector<std::string>{"STR_HBA_MODE_UNAVAILABLE 0 965 C"} : std::vector<std::string>{},
                  controllerMessages(device))
            << b.text;
    }
    EXPECT_TRUE(controllerMessages(controllerWithPort({{AC::ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT, "0"}},
                                                      {{PT::ATTR_NAME_PORT_MODE_SUPPORT_BITMAP, "2"}}))
                    .empty());
}

TEST(BrowsingControllerStatus, PortModeBackplaneAndSanitizeLock) {
    // Where this is supported, the general reboot message 973 takes the place of the special
    // backplane message 972, so one reboot is not announced twice.
    const std::pair<const char*, std::string> reasons = {AC::ATTR_NAME_CONTROLLER_SUPPORTS_REBOOT_REASONS,
                                                         "ATTR_VALUE_CONTROLLER_SUPPORTS_REBOOT_REASONS_TRUE"};
    const std::pair<const char*, std::string> backplane = {AC::ATTR_NAME_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL,
                                                           "ATTR_VALUE_REBOOT_REQUIRED_FOR_BACKPLANE_DISCOVERY_PROTOCOL_TRUE"};
    const std::pair<const char*, std::string> lockChanged = {AC::ATTR_NAME_SANITIZE_LOCK_CHANGED, "ATTR_VALUE_SANITIZE_LOCK_CHANGED_TRUE"};
    // Combined with the changed lock in two rows that differ in the sanitize support attribute.
    // That attribute only has to be present: the value "anything" opens the gate, while a missing
    // attribute closes it.
    const std::pair<const char*, std::string> antifreeze = {AC::ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED,
                                                            "ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED_TRUE"};
    // The first row gives the conflict attribute before the changed one, yet the changed notice
    // comes first, because the order of the rules decides. The conflict has the higher level, 2
    // against 0.
    expectControllerCases({
        {"changed without input, conflict",
         {{AC::ATTR_NAME_PORT_MODE_CONFLICT_USER_INPUT_REQUIRED, "ATTR_VALUE_PORT_MODE_CONFLICT_USER_INPUT_REQUIRED_TRUE"},
          {AC::ATTR_NAME_PORT_MODE_CHANGED_WITHOUT_USER_INPUT, "ATTR_VALUE_PORT_MODE_CHANGED_WITHOUT_USER_INPUT_TRUE"}},
         {"STR_MSG_PORT_MODE_CHANGED 0 865 C", "STR_MSG_PORT_MODE_CONFLICT 2 866 C"}},
        {"backplane protocol", {backplane}, {"STR_MSG_BACKPLANE_DISCOVERY_PROTOCOL_CHANGED 1 972 C"}},
        {"backplane with reboot reasons", {backplane, reasons}, {"STR_BOOT_TYPE_STATUS_WARM_TEMPLATE_VARIABLE_LIST|VARIABLE_LENGTH_LIST 1 973 C"}},
        {"sanitize lock gate open", {{AC::ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED, "anything"}, antifreeze, lockChanged},
         {"STR_MSG_SANITIZE_LOCK_CHANGE_REBOOT 1 864 C"}},
        {"no sanitize support", {antifreeze, lockChanged}, {}},
    });
}

TEST(BrowsingOtherKindsStatus, EnclosureTapeAndFailedController) {
    namespace SE = Interface::StorageMod::StorageEnclosure;
    namespace TD = Interface::StorageMod::TapeDrive;
    namespace FAC = Interface::StorageMod::FailedArrayController;
    // One enclosure with three problems gives three messages, in the order fan, power supply,
    // cabling, although the cabling attribute is given first.
    EXPECT_EQ((std::vector<std::string>{"STR_MSG_FAN_DEGRADED 1 331 E", "STR_WARN_STORAGE_ENCLOSURE_PS_REDUNDANT_DEGRADED 1 850 E",
                                        "STR_WARN_NOT_RECOMMENDED_REDUNDANT_CABLING 1 797 E"}),
              evaluate("E", make(Types::ENCLOSURE, {{SE::ATTR_NAME_MULTI_DOMAIN_STATUS, SE::ATTR_VALUE_MULTI_DOMAIN_STATUS_CABLING_NOT_RECOMMENDED},
                                                    {SE::ATTR_NAME_FAN_STATUS, SE::ATTR_VALUE_FAN_STATUS_DEGRADED},
                                                    {SE::ATTR_NAME_POWER_SUPPLY_STATUS, SE::ATTR_VALUE_POWER_SUPPLY_STATUS_REDUNDANT_DEGRADED}}),
                       false));
    // A failed fan has a higher level and another code than a degraded one, 2 and 332 against 1
    // and 331.
    EXPECT_EQ(std::vector<std::string>{"STR_MSG_FAN_FAILURE 2 332 E"},
              evaluate("E", make(Types::ENCLOSURE, {{SE::ATTR_NAME_FAN_STATUS, SE::ATTR_VALUE_FAN_STATUS_FAILURE}}), false));
    // Of the two tape drive states tried here, the QBR mode gives a notice and the plain OK state
    // gives none.
    EXPECT_EQ(std::vector<std::string>{"STR_MSG_PREDICITIVE_FAILURE 0 344 T"},
              evaluate("T", make(Types::TAPE, {{TD::ATTR_NAME_STATUS, TD::ATTR_VALUE_STATUS_OK_QBR_MODE}}), false));
    EXPECT_TRUE(evaluate("T", make(Types::TAPE, {{TD::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_OK"}}), false).empty());

    // A failed controller gets exactly one message in each of these rows. Lockup code 255 is shown
    // as four hexadecimal digits, 00FFh, while code 0 selects the text without a code. The status
    // must match exactly: with a blank after OFFLINE, or with no status at all, the message still
    // has level 3 and code 851 but an empty key, so the expected text begins with a blank.
    const struct {
        Attributes attributes;
        const char* message;
    } failed[] = {
        {{{FAC::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_OFFLINE"}}, "STR_CONTROLLER_OFFLINE 3 860 F"},
        {{{FAC::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_LOCKED_UP"}, {FAC::ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE, "255"}},
         "STR_CONTROLLER_LOCKUP_ERROR_WITH_CODE|00FFh 3 851 F"},
        {{{FAC::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_LOCKED_UP"}, {FAC::ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE, "0"}},
         "STR_CONTROLLER_LOCKUP_ERROR_WITHOUT_CODE 3 851 F"},
        {{{FAC::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_OFFLINE "}}, " 3 851 F"},
        {{}, " 3 851 F"},
    };
    for (const auto& c : failed)
        EXPECT_EQ(std::vector<std::string>{c.message}, evaluate("F", make(Types::FAILED_CONTROLLER, c.attributes), true)) << c.message;
}

TEST(BrowsingArrayStatus, StatusRoleAndNotices) {
    namespace AR = Interface::StorageMod::Array;
    const std::pair<const char*, std::string> primary = {AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY};
    const std::pair<const char*, std::string> backup = {AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP};
    // The status message comes first, then the split mirror role, then the notice about unaligned
    // drives, whatever the order of the attributes. Without a partner the role message is the
    // plain one.
    EXPECT_EQ((std::vector<std::string>{"STR_MSG_ARRAY_FAILED 2 299 A", "STR_MSG_ARRAY_IS_SPLIT_MIRROR_PRIMARY 0 804 A",
                                        "STR_MSG_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES 1 855 A"}),
              evaluate("A", make(Types::ARRAY, {{AR::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES, AR::ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE},
                                                primary, {AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_FAILED}}),
                       false));
    // A first logical drive without the other half's signature: no partner.
    DevicePtr array = make(Types::ARRAY, {backup}, root());
    // The array now has a first logical drive for the partner search to look at, but the drive has
    // no signatures, so the result stays the plain backup role.
    make(Types::LOGICAL_DRIVE, {}, array);
    EXPECT_EQ(std::vector<std::string>{"STR_MSG_ARRAY_IS_SPLIT_MIRROR_BACKUP 0 804 A"}, evaluate("A", array, false));
    // An orphaned backup is a warning with its own code 805, while the normal roles are notices
    // with code 804.
    EXPECT_EQ(std::vector<std::string>{"STR_MSG_ARRAY_IS_SPLIT_MIRROR_BACKUP_ORPHAN 1 805 A"},
              evaluate("A", make(Types::ARRAY, {{AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN}}), false));
}

// Two arrays of a split mirror below the master, tied by the signatures of
// their first logical drives.
class SplitMirrorPartner : public BrowsingTree::Tree {
protected:
    // As a member of the fixture this hides any free function named set within the tests of this
    // class, so the calls below come here.
    static void set(const DevicePtr& device, const char* name, const std::string& value) {
        device->Receive(Core::Attribute(name, Core::AttributeValue(value)));
    }
};

TEST_F(SplitMirrorPartner, FoundBelowTheMasterNamedByItsLabelAsStored) {
    namespace AR = Interface::StorageMod::Array;
    set(a1, AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY);
    set(a1, AR::ATTR_NAME_ARRAY_LABEL, "A");
    set(a2, AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP);
    set(a2, AR::ATTR_NAME_ARRAY_LABEL, "B|1");
    // The second array needs a logical drive of its own. The signatures set next cross over: one
    // drive has S1 and names S2 as the other half, the new one has S2 and names S1.
    const DevicePtr backupDrive = add(a2, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD:A2", {});
    set(ld, LD::ATTR_NAME_SIGNATURE, "S1");
    set(ld, LD::ATTR_NAME_SIGNATURE_OTHER, "S2");
    set(backupDrive, LD::ATTR_NAME_SIGNATURE, "S2");
    set(backupDrive, LD::ATTR_NAME_SIGNATURE_OTHER, "S1");
    // The partner is searched below the selected master, so the controller above both arrays must
    // be selected first. Otherwise the result would depend on what an earlier test left selected.
    ASSERT_TRUE(manager().SelectDevice(id(a)));
    // The partner's label goes into the message unchanged, so the bar in "B|1" adds what looks
    // like one more argument.
    EXPECT_EQ(std::vector<std::string>{"STR_MSG_ARRAY_IS_SPLIT_MIRROR_PRIMARY_WITH_BACKUP|B|1 0 804 P"},
              evaluate("P", a1, false));
    // The search works in both directions: seen from the backup, the message names the primary by
    // its label A.
    EXPECT_EQ(std::vector<std::string>{"STR_MSG_ARRAY_IS_SPLIT_MIRROR_BACKUP_WITH_PRIMARY|A 0 804 B"},
              evaluate("B", a2, false));
    // A signature that names no logical drive: the plain role.
    set(ld, LD::ATTR_NAME_SIGNATURE_OTHER, "S9");
    // Both arrays keep their roles and labels, but no drive has the signature S9. A partner that
    // cannot be found changes only the text, not the level or the code.
    EXPECT_EQ(std::vector<std::string>{"STR_MSG_ARRAY_IS_SPLIT_MIRROR_PRIMARY 0 804 P"}, evaluate("P", a1, false));
}

} // namespace
