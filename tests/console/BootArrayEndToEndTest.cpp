// Runs vekcli-sim on a controller whose port 2I is its boot connector: the
// boot array offers the drives on that port only, a plain create the others,
// each takes the drives named, and the next invocation shows the array on
// the side its drives are on.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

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

    Options m_options;
};

TEST_F(BootArray, OffersOnlyTheDrivesOnTheBootConnector) {
    const Outcome query = runOn({"ctrl", "slot=5", "create", "type=bootarray", "drives=?"});
    EXPECT_EQ(query.out, "\n\"drives\" Available options are:\n\nSAS\n   physicaldrive 2I:1:1\n   physicaldrive 2I:1:2\n\n");
    EXPECT_EQ(query.exitCode, 0);
    const Outcome plain = runOn({"ctrl", "slot=5", "create", "type=ld", "drives=?"});
    EXPECT_EQ(plain.out, "\n\"drives\" Available options are:\n\nSAS\n   physicaldrive 1I:1:1\n   physicaldrive 1I:1:2\n\n");
    EXPECT_EQ(arrays(), "");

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

// The side of the boot connector is what each create offers; the drives
// named are taken as they are, by either create.
TEST_F(BootArray, EitherCreateTakesTheDrivesNamedFromTheOtherSide) {
    const struct {
        std::vector<std::string> words;
        const char* bootPort;
    } cases[] = {
        {{"ctrl", "slot=5", "create", "type=bootarray", "drives=1I:1:1,1I:1:2", "raid=1"}, "      Array on Boot Port: False\n"},
        {{"ctrl", "slot=5", "create", "type=ld", "drives=2I:1:1,2I:1:2", "raid=1"}, "      Array on Boot Port: True\n"},
    };
    for (const auto& c : cases) {
        std::remove((m_dir + "/state.json").c_str());
        const Outcome made = runOn(c.words);
        EXPECT_EQ(made.out, "") << c.words[3];
        EXPECT_EQ(made.exitCode, 0) << c.words[3];
        EXPECT_EQ(arrays(),
                  "   Array A (SAS, Unused Space: 0  MB)\n"
                  "      logicaldrive 1 (976 MB, RAID 1, OK)\n")
            << c.words[3];
        const std::string shown = runOn({"ctrl", "slot=5", "array", "A", "show"}).out;
        EXPECT_NE(shown.find(c.bootPort), std::string::npos) << c.words[3] << shown;
    }
}

} // namespace
