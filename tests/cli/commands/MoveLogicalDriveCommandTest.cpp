// The move of a logical drive onto new drives over a hand-built tree: each
// chosen drive is checked and asked about in turn, so a "no" for one drive
// ends the move before a later drive is refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/EngineBench.h"

namespace {

using namespace OperationFixtures;
namespace N = FacadeNames;

const char kMove[] = "OPERATION_WRITE_MOVE_LOGICAL_DRIVE";
const char kSas[] = "ATTR_VALUE_INTERFACE_SAS";

// The move operation's new-array offer: SAS drives of the bays given, two
// of them at a time.
CapabilityPtr newArrayOffer(const std::vector<std::string>& bays) {
    CapabilityPtr root = capRoot();
    CapabilityPtr types = add(root, classOf("ATTR_NAME_MOVE_TYPE"));
    CapabilityPtr newArray = add(types, instance("ATTR_VALUE_MOVE_TYPE_NEW_ARRAY"));
    CapabilityPtr sas = add(add(newArray, classOf(N::ATTR_NAME_INTERFACE)), instance(kSas));
    CapabilityPtr ids = add(sas, classOf(N::ATTR_NAME_UNIQUE_ID, false, {{"ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM", "2"}}));
    for (const std::string& bay : bays)
        add(ids, instance("PD-" + bay));
    return root;
}

// Logical drive 1 on an array of drives 1 and 2; drive 3 is an exposed
// boot target, drives 4 and 5 plain unassigned drives of the same size.
struct Bench : EngineBench {
    Bench() {
        array = device(N::ATTR_VALUE_TYPE_ARRAY, {{N::ATTR_NAME_INTERFACE, kSas}}, controller);
        logicalDrive = device(N::ATTR_VALUE_TYPE_LOGICAL_DRIVE, {{"ATTR_NAME_DRIVE_NUMBER", "1"}}, array);
        for (const char* bay : {"1", "2"})
            unassignedDrive(controller, bay, {{N::ATTR_NAME_DRIVE_TYPE, "ATTR_VALUE_DRIVE_TYPE_DATA"}});
        unassignedDrive(controller, "3",
                        {{"ATTR_NAME_MARKETING_BLOCKS", "2000000"},
                         {"ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE"},
                         {"ATTR_NAME_BOOT_TARGET", "ATTR_VALUE_BOOT_TARGET_TRUE"}});
        for (const char* bay : {"4", "5"})
            unassignedDrive(controller, bay, {{"ATTR_NAME_MARKETING_BLOCKS", "2000000"}});
        target(logicalDrive);
    }
    DevicePtr array;
    DevicePtr logicalDrive;
};

class MoveLogicalDriveCommand : public ::testing::Test {};

TEST_F(MoveLogicalDriveCommand, ABootTargetDeclinedBeforeALaterDriveIsRefusedEndsSilently) {
    // Questions are answered "no" here: no console takes them.
    const ArgumentTexts moved = {{"ATTR_NAME_MOVE_TYPE", "ATTR_VALUE_MOVE_TYPE_NEW_ARRAY"},
                                 {N::ATTR_NAME_INTERFACE, kSas},
                                 {N::ATTR_NAME_UNIQUE_ID, "PD-3"},
                                 {N::ATTR_NAME_UNIQUE_ID, "PD-5"}};
    const struct {
        const char* drives;
        bool forced;
        std::string printed;
        int errorCode;
        std::size_t runs;
    } cases[] = {
        // Drive 4 is not offered, but the "no" for drive 3 came first.
        {"1I:1:3,1I:1:4", false, "", 0, 0},
        {"1I:1:3,1I:1:4", true, errorBlock("Invalid parameters."), 1, 0},
        {"1I:1:3,1I:1:5", true, "", 0, 1},
    };
    for (const auto& c : cases) {
        Bench b;
        const RecordingPtr move = ops(b.logicalDrive).offer(kMove, newArrayOffer({"3", "5"}));
        b.engine.ExecuteLDMoveToArray(b.logicalDrive, "", c.drives, "", c.forced);
        EXPECT_EQ(c.printed, b.printed()) << c.drives << " forced " << c.forced;
        EXPECT_EQ(c.errorCode, CError::m_nErrorCode) << c.drives << " forced " << c.forced;
        ASSERT_EQ(c.runs, move->runs.size()) << c.drives << " forced " << c.forced;
        if (c.runs > 0) {
            EXPECT_EQ(moved, move->runs[0]);
        }
    }
}

} // namespace
