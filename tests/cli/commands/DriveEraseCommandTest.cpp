// "modify erase" over hand-built drives: a drive without a default pattern
// is listed after the loop and fails the command only when no drive was
// counted.

#include <gtest/gtest.h>

#include <string>

#include "tests/cli/EngineBench.h"

namespace {

using namespace OperationFixtures;

const char kErase[] = "OPERATION_WRITE_ERASE_DRIVE";
const char kPattern[] = "ATTR_NAME_ERASE_PATTERN";

// The erase offer of a drive: the overwrite patterns, pattern 4 the
// default when the drive has one.
CapabilityPtr patterns(bool withDefault) {
    CapabilityPtr root = capRoot();
    CapabilityPtr cls = add(root, classOf(kPattern));
    add(cls, instance("ATTR_VALUE_ERASE_PATTERN_4", withDefault));
    add(cls, instance("ATTR_VALUE_ERASE_PATTERN_2"));
    return root;
}

// An unassigned drive at 1I:1:<bay> that can be offered operations.
DevicePtr freeDrive(const DevicePtr& controller, const std::string& bay) {
    namespace N = FacadeNames;
    return device(Types::PHYSICAL_DRIVE,
                  {{N::ATTR_NAME_UNIQUE_ID, "PD-" + bay},
                   {N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED},
                   {N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_OK},
                   {N::ATTR_NAME_PORT, "1I"},
                   {N::ATTR_NAME_BOX, "1"},
                   {N::ATTR_NAME_BAY, bay}},
                  controller);
}

class DriveEraseCommand : public ::testing::Test {};

TEST_F(DriveEraseCommand, ADriveWithoutADefaultPatternFailsTheCommandOnlyWhenNoDriveWasCounted) {
    const std::string report = "\nError: The following physical drives do not support a default value for erase\n"
                               "pattern. The desired erasepattern must be entered.\n\nphysicaldrive 1I:1:1\n";
    const struct {
        bool secondHasDefault;
        int errorCode;
        std::size_t secondErased;
    } cases[] = {
        {true, 0, 1},
        // Both listed, nothing counted.
        {false, 1, 0},
    };
    for (const auto& c : cases) {
        EngineBench b;
        const DevicePtr first = freeDrive(b.controller, "1");
        const DevicePtr second = freeDrive(b.controller, "2");
        const RecordingPtr firstErase = ops(first).offer(kErase, patterns(false));
        const RecordingPtr secondErase = ops(second).offer(kErase, patterns(c.secondHasDefault));
        b.target(first);
        b.target(second);
        b.parameter("erase", "");
        b.engine.ModifyErase(true);
        EXPECT_EQ(c.secondHasDefault ? report : report + "physicaldrive 1I:1:2\n", b.printed());
        EXPECT_EQ(c.errorCode, CError::m_nErrorCode) << c.secondHasDefault;
        EXPECT_EQ(0u, firstErase->runs.size()) << c.secondHasDefault;
        EXPECT_EQ(c.secondErased, secondErase->runs.size()) << c.secondHasDefault;
    }
}

} // namespace
