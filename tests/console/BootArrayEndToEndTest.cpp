// Runs vekcli-sim on a controller whose port 2I is its boot connector: the
// boot array takes the drives on that port only, a plain create the others,
// and the next invocation shows the array on the boot port.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kIncomplete =
    "\nError: This command did not complete properly. Please check your configuration \n"
    "       for possible hardware or configuration problems. Use the \"show\" command \n"
    "       on devices to show additional details about the configuration.\n\n";

class BootArray : public Console {
protected:
    BootArray() { m_options.scenario = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/boot-connector.json"; }

    Outcome runOn(const std::vector<std::string>& args) { return run(args, m_options); }
    std::string arrays() {
        std::istringstream in(runOn({"ctrl", "slot=5", "show", "config"}).out);
        std::string line, out;
        while (std::getline(in, line))
            if (line.find("Array ") != std::string::npos || line.find("logicaldrive") != std::string::npos)
                out += line + "\n";
        return out;
    }
    std::string stateText() const {
        std::ifstream in(m_dir + "/state.json", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    Options m_options;
};

TEST_F(BootArray, OffersAndTakesOnlyTheDrivesOnTheBootConnector) {
    const Outcome query = runOn({"ctrl", "slot=5", "create", "type=bootarray", "drives=?"});
    EXPECT_EQ(query.out, "\n\"drives\" Available options are:\n\nSAS\n   physicaldrive 2I:1:1\n   physicaldrive 2I:1:2\n\n");
    EXPECT_EQ(query.exitCode, 0);
    const Outcome plain = runOn({"ctrl", "slot=5", "create", "type=ld", "drives=?"});
    EXPECT_EQ(plain.out, "\n\"drives\" Available options are:\n\nSAS\n   physicaldrive 1I:1:1\n   physicaldrive 1I:1:2\n\n");

    // Drives of the other side are refused by either create, nothing kept.
    EXPECT_EQ(arrays(), "");
    const std::string before = stateText();
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"ctrl", "slot=5", "create", "type=bootarray", "drives=1I:1:1,1I:1:2", "raid=1"},
          std::vector<std::string>{"ctrl", "slot=5", "create", "type=ld", "drives=2I:1:1,2I:1:2", "raid=1"}}) {
        const Outcome refused = runOn(words);
        EXPECT_EQ(refused.out, kIncomplete) << words[3];
        EXPECT_EQ(refused.exitCode, 1) << words[3];
        EXPECT_EQ(before, stateText()) << words[3];
    }

    const Outcome made = runOn({"ctrl", "slot=5", "create", "type=bootarray", "drives=2I:1:1,2I:1:2", "raid=1"});
    EXPECT_EQ(made.out, "");
    EXPECT_EQ(made.exitCode, 0);
    EXPECT_EQ(arrays(),
              "   Array A (SAS, Unused Space: 0  MB)\n"
              "      logicaldrive 1 (976 MB, RAID 1, OK)\n");
    const std::string members = runOn({"ctrl", "slot=5", "array", "A", "pd", "all", "show"}).out;
    EXPECT_NE(members.find("physicaldrive 2I:1:1"), std::string::npos);
    EXPECT_EQ(members.find("physicaldrive 1I:1:1"), std::string::npos);
    EXPECT_NE(runOn({"ctrl", "slot=5", "array", "A", "show"}).out.find("      Array on Boot Port: True\n"), std::string::npos);
    // With the boot connector's drives in use, no boot array is offered.
    EXPECT_NE(runOn({"ctrl", "slot=5", "create", "type=bootarray", "drives=?"}).out.find("Unassigned drives for creation not available"),
              std::string::npos);
}

} // namespace
