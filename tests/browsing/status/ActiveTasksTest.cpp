// Long-running work read from published attributes: the rules per device
// kind, the percentage cut, icons and messages, gathering over a subtree
// and the two public calls.

#include <gtest/gtest.h>

#include "browsing/status/SALActiveTasks.h"
#include "tests/browsing/BrowsingTree.h"
#include "tests/common/DeviceFixtures.h"

namespace {

namespace SAL = VEKSAL_PRIVATE;
using DeviceFixtures::Attributes;
using DeviceFixtures::DevicePtr;
using VEKSAL_PRIVATE::SALGlobals;

// The device kind picks the set of rules. An erase without a percentage reads 0.00 on a logical
// drive but has no percentage on a physical one, and an array gets no task even with an erasing
// status.
const char* const LD = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
const char* const PD = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";

// "<type> <flag> <percentage> | <icon> | <message>" of the one task, or "none".
std::string taskOf(const char* type, const Attributes& attributes) {
    // Each call starts with its own empty list, so no row of a table can see a task left by an
    // earlier one.
    VEKSAL::ActiveTaskList tasks;
    SAL::_GetActiveTasksForDevice("D", DeviceFixtures::make(type, attributes), tasks);
    // This return also guards the index below, since an empty list has no tasks[0].
    if (tasks.empty())
        return "none";
    // A failed EXPECT does not stop the function, so a second task is reported as an error while
    // the first is still formatted and compared.
    EXPECT_EQ(1u, tasks.size());
    const VEKSAL::ActiveTask& t = tasks[0];
    // Without a percentage its text is empty, which leaves two blanks before the bar, as in
    // "SALTaskTypeRebuild 0  | ICON_OVERLAY_ACTIVITY_REBUILD". The expected strings in the table
    // need both blanks.
    return t.taskType + " " + (t.hasCompletionPercentage ? "1 " : "0 ") + t.totalCompletionPercentage + " | " +
           t.GetActivityOverlayIcon() + " | " + t.GetTaskMessage();
}

// Each row gives a device one set of attributes and states the whole formatted result. Missing
// percentages differ by rule: an expanding status without one yields no task, a recovering status
// yields a rebuild task with flag 0 and the message without progress. Rows that carry two
// competing attributes fix which one wins, so reordering the rules shows up here.
TEST(ActiveTaskRules, EachDeviceKindGivesAtMostOneTaskByTheFirstRuleThatApplies) {
    const struct {
        const char* type;
        Attributes attributes;
        const char* task;
    } cases[] = {
        {LD, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_EXPANDING"}}, "none"},
        {LD, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_EXPANDING"}, {"ATTR_NAME_EXPAND_PERCENT_COMPLETE", "12.345"}},
         "SALTaskTypeExpansion 1 12.34 | ICON_OVERLAY_ACTIVITY_EXPANDING | STR_MSG_DEVICE_EXPANDING_WITH_PROGRESS|LABEL|D|12.34"},
        // Rekeying is shown as an expansion.
        {LD, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING"}, {"ATTR_NAME_EXPAND_PERCENT_COMPLETE", "50"}},
         "SALTaskTypeExpansion 1 50.00 | ICON_OVERLAY_ACTIVITY_EXPANDING | STR_MSG_DEVICE_EXPANDING_WITH_PROGRESS|LABEL|D|50.00"},
        {LD, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RECOVERING"}},
         "SALTaskTypeRebuild 0  | ICON_OVERLAY_ACTIVITY_REBUILD | STR_MSG_DEVICE_REBUILDING|LABEL|D"},
        {LD, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RECOVERING"},
              {"ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE", "7.5"}},
         "SALTaskTypeRebuild 1 7.50 | ICON_OVERLAY_ACTIVITY_REBUILD | STR_MSG_DEVICE_REBUILDING_WITH_PROGRESS|LABEL|D|7.50"},
        // A logical drive being erased without a percentage shows 0.00.
        {LD, {{"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ERASING"}},
         "SALTaskTypeErasing 1 0.00 | ICON_OVERLAY_ACTIVITY_ERASING | STR_MSG_DEVICE_ERASING_WITH_PROGRESS|LABEL|D|0.00"},
        // Another erase status stops the rules: no parity initialisation task.
        {LD, {{"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_IDLE"},
              {"ATTR_NAME_PARITY_INITIALIZATION_STATUS", "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS"}},
         "none"},
        {LD, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RPI_IN_PROGRESS"},
              {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE", "10"},
              {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED", "10.256"}},
         "SALTaskTypeInitialization 1 10.25 | ICON_OVERLAY_ACTIVITY_INITIALIZING | "
         "STR_MSG_DEVICE_INITIALIZING_WITH_PROGRESS|LABEL|D|10.25"},
        // The extended percentage belongs to the RPI status only.
        {LD, {{"ATTR_NAME_PARITY_INITIALIZATION_STATUS", "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS"},
              {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE", "10"},
              {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED", "10.256"}},
         "SALTaskTypeInitialization 1 10.00 | ICON_OVERLAY_ACTIVITY_INITIALIZING | "
         "STR_MSG_DEVICE_INITIALIZING_WITH_PROGRESS|LABEL|D|10.00"},
        {LD, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RPI_IN_PROGRESS"}},
         "SALTaskTypeInitialization 0  | ICON_OVERLAY_ACTIVITY_INITIALIZING | STR_MSG_DEVICE_INITIALIZING|LABEL|D"},
        {LD, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}, "none"},
        // A physical drive being erased without a percentage has none.
        {PD, {{"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ERASING"}},
         "SALTaskTypeErasing 0  | ICON_OVERLAY_ACTIVITY_ERASING | STR_MSG_DEVICE_ERASING|LABEL|D"},
        {PD, {{"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ERASING"}, {"ATTR_NAME_ERASE_PERCENT_COMPLETE", "12.5"}},
         "SALTaskTypeErasing 1 12.50 | ICON_OVERLAY_ACTIVITY_ERASING | STR_MSG_DEVICE_ERASING_WITH_PROGRESS|LABEL|D|12.50"},
        {"ATTR_VALUE_TYPE_ARRAY", {{"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ERASING"}}, "none"},
    };
    // The expected text is printed on failure because the rows have no names of their own.
    for (const auto& c : cases)
        EXPECT_EQ(c.task, taskOf(c.type, c.attributes)) << c.task;
    // A default-constructed DevicePtr must add nothing to the list and must not crash.
    VEKSAL::ActiveTaskList tasks;
    SAL::_GetActiveTasksForDevice("D", DevicePtr(), tasks);
    EXPECT_TRUE(tasks.empty());
}

// Cutting keeps unfinished work from reading as done: 99.999 with two decimals stays 99.99, where
// rounding would give 100.00. Short values are padded, so 100 becomes 100.00, and text that is no
// number becomes 0.00.
TEST(ActiveTaskRules, PercentagesAreCutNeverRounded) {
    const struct {
        const char* value;
        int decimals;
        const char* stored;
    } cases[] = {
        {"45.678", 2, "45.67"}, {"99.999", 2, "99.99"}, {"100", 2, "100.00"}, {"45.9", 0, "45"},
        {"not a number", 2, "0.00"}, {"  3.14159", 4, "3.1415"},
        // A negative count of decimals counts as none.
        {"45.9", -3, "45"},
    };
    for (const auto& c : cases) {
        VEKSAL::ActiveTask task;
        task.SetTotalCompletionPercentage(c.value, c.decimals);
        EXPECT_EQ(c.stored, task.totalCompletionPercentage) << c.value << " " << c.decimals;
        // The setter stores only the text. Code that fills a task must raise the flag itself,
        // otherwise the percentage is treated as absent.
        EXPECT_FALSE(task.hasCompletionPercentage);
    }
}

TEST(ActiveTaskRules, TypesWithoutRuleHaveNoIconNorMessage) {
    VEKSAL::ActiveTask queued;
    queued.taskType = VEKSAL::SALTaskTypeQueued;
    queued.deviceId = "D";
    EXPECT_EQ("ICON_OVERLAY_ACTIVITY_NONE", queued.GetActivityOverlayIcon());
    EXPECT_EQ("", queued.GetTaskMessage());
    // The rekey type does have an icon and a message. A device whose status is rekeying is
    // reported as an expansion, so the task is built by hand here to reach them.
    VEKSAL::ActiveTask rekey;
    rekey.taskType = "SALTaskTypeRekey";
    rekey.deviceId = "D";
    EXPECT_EQ("ICON_OVERLAY_ACTIVITY_REKEY", rekey.GetActivityOverlayIcon());
    EXPECT_EQ("STR_MSG_DEVICE_REKEYING|LABEL|D", rekey.GetTaskMessage());
}

// Adds three running tasks to the shared tree: a rebuild on LD:A1, an erase on PD:A2 and an erase
// on PD:B1. The controllers a and b get none themselves, so an id in a result shows which subtree
// was searched.
class ActiveTasks : public BrowsingTree::Tree {
protected:
    void SetUp() override {
        // The base class goes first because set() dereferences the tree's devices.
        Tree::SetUp();
        set(ld, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RECOVERING");
        set(drives[1], "ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ERASING");
        set(b1, "ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_ERASING");
    }
    void TearDown() override {
        // The selection lives in a global that outlasts the fixture, so it would otherwise leak
        // into the next test.
        SALGlobals.m_selectedDeviceIds.clear();
        Tree::TearDown();
    }
    static void set(const DevicePtr& device, const char* name, const char* value) {
        device->Receive(Core::Attribute(name, Core::AttributeValue(std::string(value))));
    }
    // Joins the ids in list order, so one string comparison checks both which tasks were found and
    // their order. An empty list gives "".
    static std::string ids(const VEKSAL::ActiveTaskList& tasks) {
        std::string text;
        for (const VEKSAL::ActiveTask& task : tasks)
            text += (text.empty() ? "" : " ") + task.deviceId;
        return text;
    }
    // Replaces the global selection directly and checks no id, which lets a test select nothing,
    // several devices or an unknown one.
    static void select(const std::vector<std::string>& selection) {
        SALGlobals.m_selectedDeviceIds.clear();
        for (const std::string& selected : selection)
            SALGlobals.m_selectedDeviceIds.push_back(selected);
    }
};

// The argument 0 looks at the selected device alone, 1 also at everything below it. Controller a
// therefore gives nothing with 0 and two tasks with 1.
TEST_F(ActiveTasks, SelectedDeviceAloneOrWithEverythingBelowInTreeOrder) {
    select({id(a)});
    EXPECT_EQ("", ids(VEKSAL::SALGetActiveTasks(0)));
    EXPECT_EQ("LD:A1 PD:A2", ids(VEKSAL::SALGetActiveTasks(1)));
    select({id(ld)});
    EXPECT_EQ("LD:A1", ids(VEKSAL::SALGetActiveTasks(0)));
    // Exactly one known device must be selected. Both subtrees hold tasks here, yet two selected
    // ids give an empty list, just like no selection or an unknown id.
    select({id(a), id(b)});
    EXPECT_EQ("", ids(VEKSAL::SALGetActiveTasks(1)));
    select({});
    EXPECT_EQ("", ids(VEKSAL::SALGetActiveTasks(1)));
    select({"AC:unknown"});
    EXPECT_EQ("", ids(VEKSAL::SALGetActiveTasks(1)));
}

// The cache is registered under controller a, whose subtree has two tasks. Selecting the cache
// with 1 must not pull those in.
TEST_F(ActiveTasks, ControllerCacheContributesOnlyItsOwnTask) {
    manager().RegisterPseudoDevice(id(a) + ":CC", id(a));
    select({id(a) + ":CC"});
    EXPECT_EQ("", ids(VEKSAL::SALGetActiveTasks(1)));
    VEKSAL::ActiveTaskList tasks;
    // The same controller is passed with the bare id "CC", and its subtree is searched as usual,
    // so the form of the id decides whether the cache rule applies.
    SAL::_GetActiveTasksFor("CC", a, tasks, true);
    EXPECT_EQ("LD:A1 PD:A2", ids(tasks)) << "a short id is no controller cache";
}

// Here the device is chosen through the manager instead of select(). Choosing LD:A1 also returns
// PD:A2, so the search covers the controller and not just the chosen device.
TEST_F(ActiveTasks, ControllerTasksFollowTheMasterDevice) {
    ASSERT_TRUE(manager().SelectDevice(id(b1)));
    EXPECT_EQ("PD:B1", ids(VEKSAL::SALGetControllerActiveTasks()));
    ASSERT_TRUE(manager().SelectDevice(id(ld)));
    EXPECT_EQ("LD:A1 PD:A2", ids(VEKSAL::SALGetControllerActiveTasks()));
}

} // namespace
