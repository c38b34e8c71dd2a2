// Runs vekcli-sim's "sedrefresh" on a controller that supports the refresh:
// the locked drive it unlocks is kept in the state file, and targets that
// hold no self-encrypting drive are refused.

#include <gtest/gtest.h>

#include <string>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kSed = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/sed-refresh.json";

class SedRefreshConsole : public Console {};

TEST_F(SedRefreshConsole, RefreshUnlocksTheLockedDrive) {
    Options options;
    options.scenario = kSed;
    const Outcome refused = run({"ctrl", "slot=0", "pd", "1I:1:3", "sedrefresh"}, options);
    EXPECT_EQ("\nError: This operation is not supported with the current configuration. Use the \n       \"show\" command on "
              "devices to show additional details about the\n       configuration.\n       Reason: Not supported\n\n",
              refused.out);
    EXPECT_EQ(1, refused.exitCode);
    const Outcome locked = run({"ctrl", "slot=0", "sedrefresh", "type=locked"}, options);
    EXPECT_EQ("", locked.out);
    EXPECT_EQ(0, locked.exitCode);
    const std::string state = savedState();
    const std::size_t unlocked = state.find("\"unlockedDrives\"");
    ASSERT_NE(std::string::npos, unlocked);
    EXPECT_EQ(unlocked, state.find("\"unlockedDrives\": [\n          \"1I:1:1\"\n        ]")) << state.substr(unlocked, 80);
}

} // namespace
