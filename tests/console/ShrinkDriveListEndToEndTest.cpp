// Runs vekcli-sim's "remove drives=" on an array: every piece of the drive
// list between commas is examined, an empty one included, and a refused
// piece beside an accepted drive only warns.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

// Shrinks an array on a simulated host and checks both the warning and the configuration left
// behind. Each list goes through two runs, a removal and then "show config", which sees the
// removal through the saved state. Both use runOn(), so they work on the same scenario.
const std::string kDataDrives = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/data-drives.json";

// The continuation lines are indented by nine blanks, the width of the "Warning: " that the test
// puts in front.
const std::string kNotRemoved =
    "One or more drives you explicitly indicated or which may have fallen\n"
    "         within a specified range could not be removed because they were either\n"
    "         invalid, did not exist within that range or the range contained drives\n"
    "         which did not exist. Use the \"show config\" command to make sure the\n"
    "         desired drives were removed. The \"modifyparitygroups=yes\" option may\n"
    "         need to be added to the command for this operation to succeed.\n";

class ShrinkDriveList : public Console {
protected:
    Outcome runOn(const std::vector<std::string>& args) {
        Options options;
        options.scenario = kDataDrives;
        return run(args, options);
    }
};

TEST_F(ShrinkDriveList, RefusedPieceBesideAnAcceptedDriveWarnsAndShrinks) {
    // A trailing and a leading comma each leave an empty piece; the third list has a refused drive
    // instead.
    const char* const lists[] = {"drives=1I:1:15,", "drives=,1I:1:15", "drives=1I:1:15,1I:1:99"};
    for (const char* list : lists) {
        // Without this the drive removed for the previous list would already be gone.
        std::remove((m_dir + "/state.json").c_str());
        const Outcome r = runOn({"ctrl", "slot=3", "array", "D", "remove", list, "forced"});
        EXPECT_EQ("Warning: " + kNotRemoved, r.out) << list;
        EXPECT_EQ(0, r.exitCode) << list;
        const std::string after = runOn({"ctrl", "slot=3", "show", "config"}).out;
        EXPECT_NE(std::string::npos,
                  after.find("      physicaldrive 1I:1:14 (port 1I:box 1:bay 14, SAS HDD, 1 GB, OK)\n\n   Unassigned"))
            << list << "\n" << after;
    }
}

} // namespace
