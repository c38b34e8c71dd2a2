// The controller reset end to end on a controller whose driver takes the
// request: the type list, a bad type, a forced reset kept in the state, and
// a declined one that sends nothing; auto-configuration offline.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kResetScenario = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/controller-reset.json";
const std::string kTypes = "\nAvailable options are:\n   iop (default value)\n   driversoft\n   full\n\n";

class ResetConsole : public Console {
protected:
    Outcome reset(const std::vector<std::string>& words, const std::string& input = "") {
        Options options;
        options.scenario = kResetScenario;
        options.input = input;
        std::vector<std::string> args = {"ctrl", "slot=0", "reset"};
        args.insert(args.end(), words.begin(), words.end());
        return run(args, options);
    }
    // The reset kinds the controller took, as the state file keeps them.
    std::string resets() const {
        std::ifstream in(m_dir + "/state.json");
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        const std::size_t at = all.find("\"resets\"");
        if (at == std::string::npos)
            return "";
        std::string kinds;
        for (char c : all.substr(at, all.find(']', at) - at + 1))
            if (c != ' ' && c != '\n')
                kinds += c;
        return kinds;
    }
};

TEST_F(ResetConsole, TypeListAndABadTypeResetNothing) {
    const Outcome listing = reset({"resettype=?"});
    EXPECT_EQ(listing.out, kTypes);
    EXPECT_EQ(listing.exitCode, 0);
    const Outcome missing = reset({"forced"});
    EXPECT_EQ(missing.out, "\nError: \"resettype=\" is not a valid option for Dravin in Slot 0 (Embedded)\n" + kTypes);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(resets(), "");
}

TEST_F(ResetConsole, AForcedResetIsTakenAndADeclinedOneIsNot) {
    const Outcome declined = reset({"resettype=driversoft"}, "n\n");
    EXPECT_NE(declined.out.find("Warning: Resetting the controller is a high risk task."), std::string::npos)
        << declined.out;
    EXPECT_EQ(declined.out.find("Error"), std::string::npos) << declined.out;
    EXPECT_EQ(declined.exitCode, 0);
    EXPECT_EQ(resets(), "");

    const Outcome forced = reset({"resettype=full", "forced"});
    EXPECT_EQ(forced.out, "");
    EXPECT_EQ(forced.exitCode, 0);
    const Outcome confirmed = reset({"resettype=iop"}, "y\n");
    EXPECT_EQ(confirmed.exitCode, 0);
    EXPECT_EQ(resets(), "\"resets\":[3,1]");
}

// Offline, the host keeps no boot records this simulation answers, so no
// boot controller is found to configure.
TEST_F(Console, AutoConfigurationOfflineWithoutABootController) {
    Options offline;
    offline.offline = true;
    const Outcome r = run({"autoconfig"}, offline);
    EXPECT_EQ(r.out, "\nError: The specified target must be a controller.\n\n");
    EXPECT_EQ(r.exitCode, 1);
}

} // namespace
