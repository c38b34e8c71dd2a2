// Auto-configuration's drive choice and RAID level.

#include <gtest/gtest.h>

#include <string>

#include "cli/facade/FacadeNames.h"
#include "cli/commands/StorageCLI.h"
#include "tests/cli/FacadeFixtures.h"

namespace {

using namespace FacadeFixtures;
namespace N = FacadeNames;
namespace AC = Interface::StorageMod::ArrayController;

class AutoConfig : public FacadeTest {
protected:
    // A drive of that many megabytes (2048 blocks each) in bay `bay`.
    DevicePtr drive(const std::string& bay, long megabytes, const std::string& role = N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED) {
        Attributes attributes = {{N::ATTR_NAME_PORT, "1I"}, {N::ATTR_NAME_BOX, "1"}, {N::ATTR_NAME_BAY, bay},
                                 {N::ATTR_NAME_DRIVE_TYPE, role}};
        if (megabytes >= 0)
            attributes.push_back({N::ATTR_NAME_TOTAL_BLOCKS, std::to_string(megabytes * 2048)});
        DevicePtr device = make(Types::PHYSICAL_DRIVE, attributes, controller);
        drives.push_back(device);
        return device;
    }

    DevicePtr controller = make(Types::CONTROLLER, {{AC::ATTR_NAME_CONTROLLER_NAME, "Tessel 9"}}, root());
    Core::DeviceList drives;
};

TEST_F(AutoConfig, DrivesWithinATenthOfTheSmallestOfItsRole) {
    drive("1", 1000);
    drive("2", 1050);
    drive("3", 1200);
    EXPECT_EQ("1I:1:1,1I:1:2", StorageCLI::autoConfigDrives(drives));
    EXPECT_EQ("1", StorageCLI::autoConfigRaid(2, false));
}

TEST_F(AutoConfig, ExactlyATenthLargerIsLeftOutAndOtherRolesToo) {
    drive("1", 1000);
    drive("2", 1100);
    drive("3", 1000, N::ATTR_VALUE_DRIVE_TYPE_DATA);
    drive("4", 1099);
    EXPECT_EQ("1I:1:1,1I:1:4", StorageCLI::autoConfigDrives(drives));
}

// A drive without a size reads as 0 MB: it is the minimum, and no drive lies
// strictly less than a tenth of 0 above it.
TEST_F(AutoConfig, ADriveWithoutASizeIsAZeroMinimumThatSelectsNothing) {
    drive("1", -1);
    drive("2", 900);
    drive("3", 950);
    EXPECT_EQ("", StorageCLI::autoConfigDrives(drives));
}

TEST_F(AutoConfig, RaidLevelByCountMirrorsFourOrSixDrivesAsOnePlusZeroSinceRaidOneTakesOnlyTwo) {
    const struct {
        unsigned int count;
        bool parity;
        const char* raid;
    } cases[] = {{0, true, ""}, {1, true, "0"}, {2, true, "1"}, {3, true, "5"}, {6, true, "5"},
                 {3, false, "0"}, {4, false, "1+0"}, {5, false, "0"}, {6, false, "1+0"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.raid, StorageCLI::autoConfigRaid(c.count, c.parity)) << c.count << " " << c.parity;
}

TEST_F(AutoConfig, EqualDrivesAreAllSelected) {
    for (const char* bay : {"1", "2", "3", "4"})
        drive(bay, 600000);
    EXPECT_EQ("1I:1:1,1I:1:2,1I:1:3,1I:1:4", StorageCLI::autoConfigDrives(drives));
}

} // namespace
