// A controller locked for want of its boot-time password, as the show
// detail of vekcli-sim reports it from the simulated host.

#include "tests/console/ConsoleFixture.h"

namespace {

using VEKTEST::Console;
using VEKTEST::Options;
using VEKTEST::Outcome;

const std::string kLocked = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/boot-password-locked.json";

class BootPasswordLocked : public Console {};

TEST_F(BootPasswordLocked, DetailShowsTheLockTheAttemptsAndTheLockedVolumes) {
    Options options;
    options.scenario = kLocked;
    const Outcome shown = run({"ctrl", "slot=0", "show", "detail"}, options);
    EXPECT_EQ(shown.exitCode, 0) << shown.out;
    for (const char* line : {"   Encryption Controller Password: Set\n", "   Encryption Controller Locked: Locked\n",
                             "   Encryption Has Suspended Controller Password: False\n",
                             "   Encryption Controller Password Unlock Attempts Remaining: 3\n",
                             "   Encryption Logical Drive(s) Locked For Missing Controller Password: True\n"})
        EXPECT_NE(shown.out.find(line), std::string::npos) << line << shown.out;
    EXPECT_EQ(shown.out.find("Lock-Stone-2024"), std::string::npos);
}

} // namespace
