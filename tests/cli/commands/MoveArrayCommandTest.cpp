// The array move and replace command over a hand-built tree: which
// operation gets which drives, when the command runs again as a replace,
// the hand-overs when the drive count changes, and its refusals.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/EngineBench.h"

namespace {

using namespace OperationFixtures;
namespace N = FacadeNames;

const char kMove[] = "OPERATION_WRITE_MOVE_ARRAY";
const char kReplace[] = "OPERATION_WRITE_REPLACE_ARRAY";
const char kSas[] = "ATTR_VALUE_INTERFACE_SAS";
const char kUnsupported[] =
    "This operation is not supported with the current configuration. Use the \"show\" command on devices to show "
    "additional details about the configuration.";

// The drive choice: one instance per bay, with the minimum count when given.
CapabilityPtr idsClass(const std::vector<std::string>& bays, const char* minimum = nullptr) {
    CapabilityPtr ids = classOf(N::ATTR_NAME_UNIQUE_ID);
    if (minimum != nullptr)
        set(ids, "ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM", minimum);
    for (const std::string& bay : bays)
        add(ids, instance("PD-" + bay));
    return ids;
}

CapabilityPtr idsTree(const std::vector<std::string>& bays) {
    CapabilityPtr root = capRoot();
    add(root, idsClass(bays));
    return root;
}

// The replace operation's new-array offer of SAS drives.
CapabilityPtr replaceTree(const std::vector<std::string>& bays, const char* minimum) {
    CapabilityPtr root = capRoot();
    CapabilityPtr types = add(root, classOf("ATTR_NAME_REPLACE_TYPE"));
    CapabilityPtr newArray = add(types, instance("ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY"));
    CapabilityPtr sas = add(add(newArray, classOf(N::ATTR_NAME_INTERFACE)), instance(kSas));
    add(sas, idsClass(bays, minimum));
    return root;
}

// An array on drives 1 and 2 with unassigned drives 3 to 5.
struct Bench : EngineBench {
    Bench() {
        array = device(N::ATTR_VALUE_TYPE_ARRAY, {{N::ATTR_NAME_INTERFACE, kSas}}, controller);
        std::vector<DevicePtr> data;
        for (const char* bay : {"1", "2"}) {
            data.push_back(unassignedDrive(controller, bay, {{N::ATTR_NAME_DRIVE_TYPE, "ATTR_VALUE_DRIVE_TYPE_DATA"}}));
            associate(data.back(), "ASSOCIATION_DATA_DRIVE", {array});
        }
        associate(array, "ASSOCIATION_DATA_DRIVE", {data[0], data[1]});
        for (const char* bay : {"3", "4", "5"})
            unassignedDrive(controller, bay);
        target(array);
    }

    void run(const std::string& drives) {
        parameter("drives", drives);
        engine.ExecuteMoveArrayCommand(false, true, false);
    }

    DevicePtr array;
};

class MoveArrayCommand : public ::testing::Test {};

TEST_F(MoveArrayCommand, TheMoveTakesTheNamedDrivesAndAFailedOneRunsAgainAsAReplace) {
    const ArgumentTexts moved = {{N::ATTR_NAME_UNIQUE_ID, "PD-3"}, {N::ATTR_NAME_UNIQUE_ID, "PD-4"}};
    const ArgumentTexts replaced = {{N::ATTR_NAME_UNIQUE_ID, "PD-3"},
                                    {N::ATTR_NAME_INTERFACE, kSas},
                                    {N::ATTR_NAME_UNIQUE_ID, "PD-4"},
                                    {"ATTR_NAME_REPLACE_TYPE", "ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY"}};
    struct Case {
        const char* name;
        bool moveOffered;
        bool moveFails;
        std::size_t moveRuns;
        std::size_t replaceRuns;
    };
    const Case cases[] = {
        {"move", true, false, 1, 0},
        {"failed move", true, true, 1, 1},
        {"no move operation", false, false, 0, 1},
    };
    for (const Case& c : cases) {
        Bench b;
        RecordingPtr move;
        if (c.moveOffered) {
            move = ops(b.array).offer(kMove, idsTree({"1", "2", "3", "4"}));
            if (c.moveFails)
                move->answer = failure();
        }
        const RecordingPtr replace = ops(b.array).offer(kReplace, replaceTree({"3", "4", "5"}, "2"));
        b.run("1I:1:3,1I:1:4");
        EXPECT_EQ(c.moveRuns, move ? move->runs.size() : 0u) << c.name;
        if (c.moveRuns > 0) {
            EXPECT_EQ(moved, move->runs[0]) << c.name;
        }
        ASSERT_EQ(c.replaceRuns, replace->runs.size()) << c.name;
        if (c.replaceRuns > 0) {
            EXPECT_EQ(replaced, replace->runs[0]) << c.name;
        }
        EXPECT_EQ("", b.printed()) << c.name;
        for (const RecordingPtr& op : {move, replace}) {
            if (op) {
                EXPECT_TRUE(op->beginArgument() == op->endArgument()) << c.name;
            }
        }
    }
}

TEST_F(MoveArrayCommand, SparesRepeatedByTheReRunAreNotRefusedAsLeftOverAfterTheReplace) {
    Bench b;
    const RecordingPtr move = ops(b.array).offer(kMove, idsTree({"1", "2", "3", "4"}));
    move->answer = failure();
    const RecordingPtr replace = ops(b.array).offer(kReplace, replaceTree({"3", "4", "5"}, "2"));
    const RecordingPtr spares = ops(b.array).offer("OPERATION_WRITE_MANAGE_SPARE_DRIVE", idsTree({"5"}));
    b.parameter("drives", "1I:1:3,1I:1:4");
    b.parameter("spares", "1I:1:5");
    b.engine.ExecuteMoveArrayCommand(false, true, false);
    EXPECT_EQ(1u, replace->runs.size());
    ASSERT_EQ(1u, spares->runs.size()) << b.printed();
    const ArgumentTexts expected = {{N::ATTR_NAME_UNIQUE_ID, "PD-5"},
                                    {"ATTR_NAME_SPARE_REBUILD_MODE", "ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED"}};
    EXPECT_EQ(expected, spares->runs[0]);
    EXPECT_EQ("", b.printed());
}

TEST_F(MoveArrayCommand, RefusalsPerformNothingAndLeaveNoArguments) {
    struct Case {
        const char* drives;
        const char* minimum;
        std::string printed;
    };
    const Case cases[] = {
        {"1I:1:1,1I:1:2", "2", errorBlock("No changes to the current array configuration have been made.")},
        // The replace wants three drives: the count, then the drives as typed.
        {"1I:1:3,1I:1:4", "3",
         errorBlock("Invalid number of drives specified. There must be 3 drives specified.") +
             errorBlock("Invalid drive(s) specified: 1I:1:3,1I:1:4")},
        // A drive the replace does not offer ends it with what it offers.
        {"1I:1:3,1I:1:4", "2",
         errorBlock("Invalid drive specified: 1I:1:4\n") + "Available options are:\n   physicaldrive 1I:1:3\n"
                                                           "   physicaldrive 1I:1:5\n"},
        {"1I:1:3,1I:1:9", "2", errorBlock("Cannot create/modify the array. Cannot select physical drive 1I:1:9")},
    };
    for (const Case& c : cases) {
        Bench b;
        const RecordingPtr move = ops(b.array).offer(kMove, idsTree({"1", "2"}));
        move->answer = failure();
        const RecordingPtr replace = ops(b.array).offer(kReplace, replaceTree({"3", "5"}, c.minimum));
        b.run(c.drives);
        EXPECT_TRUE(replace->runs.empty()) << c.drives;
        EXPECT_EQ(c.printed, b.printed()) << c.drives;
        EXPECT_EQ(1, CError::m_nErrorCode) << c.drives;
        EXPECT_TRUE(replace->beginArgument() == replace->endArgument()) << c.drives;
    }
}

TEST_F(MoveArrayCommand, AnotherDriveCountHandsTheCommandToTheAddOrTheShrink) {
    // The operation each hand-over asks for is refused with its own reason.
    const struct {
        const char* drives;
        const char* reason;
    } cases[] = {{"1I:1:1,1I:1:2,1I:1:3", "EXPAND-REFUSED"}, {"1I:1:1", "SHRINK-REFUSED"}};
    for (const auto& c : cases) {
        Bench b;
        const RecordingPtr move = ops(b.array).offer(kMove, idsTree({"1", "2", "3"}));
        ops(b.array).refuseFor("OPERATION_WRITE_EXPAND_ARRAY", "EXPAND-REFUSED");
        ops(b.array).refuseFor("OPERATION_WRITE_SHRINK_ARRAY", "SHRINK-REFUSED");
        b.run(c.drives);
        EXPECT_TRUE(move->runs.empty()) << c.drives;
        EXPECT_EQ(errorBlock(std::string(kUnsupported) + "\nReason: " + c.reason), b.printed()) << c.drives;
    }
}

} // namespace
