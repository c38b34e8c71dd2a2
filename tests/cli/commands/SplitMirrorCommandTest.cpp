// The split-mirror command over hand-built trees: which actions each kind
// of controller offers and in what order "?" lists them, why the others
// are refused, and what the split, the join and the backup actions are
// given.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/EngineBench.h"

namespace {

using namespace OperationFixtures;
namespace N = FacadeNames;

const char kCreateBackup[] = "OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP";
const char kManageBackup[] = "OPERATION_WRITE_MANAGE_SPLIT_MIRROR_BACKUP";
const char kSplit[] = "OPERATION_WRITE_SPLIT_ARRAY";
const char kJoin[] = "OPERATION_WRITE_JOIN_ARRAY";
const char kAction[] = "ATTR_NAME_SPLIT_MIRROR_ACTION";
const char kRemirror[] = "ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR";
const char kRollback[] = "ATTR_VALUE_SPLIT_MIRROR_ACTION_ROLLBACK";
const char kActivate[] = "ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP";
const char kNotValid[] = "Split mirror operations are not valid for the specified target";
const char kUnsupported[] =
    "This operation is not supported with the current configuration. Use the \"show\" command on devices to show "
    "additional details about the configuration.";

// A drive-choice class: one instance per id, the ids marked default first.
CapabilityPtr drivesClass(const std::vector<std::string>& defaults, const std::vector<std::string>& others = {}) {
    CapabilityPtr ids = classOf(N::ATTR_NAME_UNIQUE_ID);
    for (const std::string& id : defaults)
        add(ids, instance(id, true));
    for (const std::string& id : others)
        add(ids, instance(id));
    return ids;
}

struct Bench : EngineBench {
    explicit Bench(bool rollback) {
        if (rollback)
            set(controller, "ATTR_NAME_IS_ROLLBACK_SUPPORTED", "ATTR_VALUE_IS_ROLLBACK_SUPPORTED_TRUE");
        array = device(N::ATTR_VALUE_TYPE_ARRAY, {}, controller);
        target(array);
    }

    RecordingPtr offer(const char* name, std::initializer_list<CapabilityPtr> classes) {
        CapabilityPtr root = capRoot();
        for (const CapabilityPtr& c : classes)
            add(root, c);
        return ops(array).offer(name, root);
    }
    RecordingPtr manage(std::initializer_list<const char*> values) {
        CapabilityPtr actions = classOf(kAction);
        for (const char* v : values)
            add(actions, instance(v));
        return offer(kManageBackup, {actions});
    }
    bool run(const std::string& action, bool forced = false) {
        utils.m_paramList.clear();
        utils.m_paramList.push_back(Common::pair<std::string, std::string>("action", action));
        if (forced)
            utils.m_paramList.push_back(Common::pair<std::string, std::string>("forced", ""));
        return engine.ExecuteSplitMirrorCommand();
    }

    DevicePtr array;
};

class SplitMirrorCommand : public ::testing::Test {};

TEST_F(SplitMirrorCommand, TheListingNamesTheOfferedActionsInTheirOrder) {
    struct Case {
        const char* name;
        bool rollback;
        bool create;
        bool split;
        bool join;
        std::vector<const char*> manageValues;
        bool withManage;
        const char* listed;
    };
    const Case cases[] = {
        {"backup controller offering all", true, true, false, false, {kActivate, kRollback, kRemirror}, true,
         "\n   splitwithbackup\n   remirror\n   rollback\n   activatebackup"},
        {"backup controller, remirror only", true, false, false, false, {kRemirror}, true, "\n   remirror"},
        // The split and join operations do not count on a rollback-capable controller.
        {"backup controller, plain operations", true, false, true, true, {}, false, ""},
        {"plain controller", false, false, true, true, {kRollback, kActivate}, true, "\n   splitwithbackup\n   remirror"},
        {"plain controller, join only", false, true, false, true, {}, false, "\n   remirror"},
        {"plain controller, nothing", false, true, false, false, {kRemirror}, true, ""},
    };
    for (const Case& c : cases) {
        Bench b(c.rollback);
        if (c.create)
            b.offer(kCreateBackup, {drivesClass({"PD-1"})});
        if (c.split)
            b.offer(kSplit, {drivesClass({"PD-1"})});
        if (c.join)
            b.offer(kJoin, {drivesClass({"PD-1"})});
        if (c.withManage) {
            CapabilityPtr actions = classOf(kAction);
            for (const char* v : c.manageValues)
                add(actions, instance(v));
            b.offer(kManageBackup, {actions});
        }
        EXPECT_FALSE(b.run("?")) << c.name;
        const std::string listed = c.listed;
        EXPECT_EQ(listed.empty() ? errorBlock("There are no options currently available.")
                                 : "\nAvailable options are:" + listed + "\n",
                  b.printed())
            << c.name;
        EXPECT_EQ(listed.empty() ? 1 : 0, CError::m_nErrorCode) << c.name;
    }
}

TEST_F(SplitMirrorCommand, AnActionNotOfferedSaysWhy) {
    Bench backup(true);
    backup.manage({kRemirror});
    ops(backup.array).refuseFor(kCreateBackup, "ATTR_VALUE_UNAVAILABLE_REASON_SPLIT_MIRROR_NOT_SUPPORTED");
    EXPECT_FALSE(backup.run("rollback"));
    EXPECT_EQ(errorBlock(std::string(kUnsupported) + "\nReason: Rollback not available."), backup.printed());

    Bench plain(false);
    EXPECT_FALSE(plain.run("activatebackup"));
    EXPECT_EQ(errorBlock(kUnsupported), plain.printed());

    for (const char* word : {"", "splitmirror"}) {
        Bench words(false);
        EXPECT_FALSE(words.run(word));
        EXPECT_EQ(errorBlock(std::string(word).empty() ? "Missing parameter. \"action\"" : "Invalid parameters. \"action\""),
                  words.printed());
    }
}

TEST_F(SplitMirrorCommand, ASplitGetsTheDefaultDrivesOfEveryChoice) {
    Bench b(false);
    CapabilityPtr other = classOf("ATTR_NAME_SPLIT_KIND");
    add(other, instance("ATTR_VALUE_SPLIT_KIND_PLAIN", true));
    const RecordingPtr split = b.offer(kSplit, {drivesClass({"PD-1", "PD-2"}, {"PD-3"}), other});
    EXPECT_TRUE(b.run("splitwithbackup"));
    ASSERT_EQ(1u, split->runs.size());
    const ArgumentTexts expected = {{N::ATTR_NAME_UNIQUE_ID, "PD-1"}, {N::ATTR_NAME_UNIQUE_ID, "PD-2"}};
    EXPECT_EQ(expected, split->runs[0]);
    EXPECT_EQ("", b.printed());

    // Every choice without a default is named, and nothing is sent.
    Bench none(false);
    const RecordingPtr refused = none.offer(kSplit, {drivesClass({}, {"PD-1"}), drivesClass({}, {"PD-2"})});
    EXPECT_FALSE(none.run("splitwithbackup"));
    EXPECT_TRUE(refused->runs.empty());
    EXPECT_EQ(errorBlock(kNotValid) + errorBlock(kNotValid), none.printed());
    EXPECT_TRUE(refused->beginArgument() == refused->endArgument());
}

TEST_F(SplitMirrorCommand, ARemirrorJoinsTheDefaultDrivesExposed) {
    Bench b(false);
    const RecordingPtr join = b.offer(kJoin, {drivesClass({"PD-7"}, {"PD-8"})});
    EXPECT_TRUE(b.run("remirror"));
    ASSERT_EQ(1u, join->runs.size());
    const ArgumentTexts expected = {{N::ATTR_NAME_UNIQUE_ID, "PD-7"},
                                    {"ATTR_NAME_EXPOSE_JOIN_VOLUME", "ATTR_VALUE_EXPOSE_JOIN_VOLUME_TRUE"}};
    EXPECT_EQ(expected, join->runs[0]);

    Bench none(false);
    const RecordingPtr refused = none.offer(kJoin, {drivesClass({}, {"PD-8"})});
    EXPECT_FALSE(none.run("remirror"));
    EXPECT_TRUE(refused->runs.empty());
    EXPECT_EQ(errorBlock(kNotValid), none.printed());
}

TEST_F(SplitMirrorCommand, BackupActionsAndADeclinedSplit) {
    Bench b(true);
    const RecordingPtr manage = b.manage({kRemirror, kRollback, kActivate});
    EXPECT_TRUE(b.run("activatebackup"));
    ASSERT_EQ(1u, manage->runs.size());
    EXPECT_EQ((ArgumentTexts{{kAction, kActivate}}), manage->runs[0]);

    // The unanswered question is a no: nothing sent, nothing left set.
    const RecordingPtr create = b.offer(kCreateBackup, {drivesClass({"PD-1"}, {"PD-2"})});
    EXPECT_FALSE(b.run("splitwithbackup"));
    EXPECT_TRUE(create->runs.empty());
    EXPECT_TRUE(create->beginArgument() == create->endArgument());
    EXPECT_TRUE(b.run("splitwithbackup", true));
    ASSERT_EQ(1u, create->runs.size());
    EXPECT_EQ((ArgumentTexts{{N::ATTR_NAME_UNIQUE_ID, "PD-1"}}), create->runs[0]);

    create->answer = failure();
    EXPECT_FALSE(b.run("splitwithbackup", true));
    EXPECT_EQ(errorBlock(kUnsupported), b.printed());
    EXPECT_EQ(1, CError::m_nErrorCode);
}

} // namespace
