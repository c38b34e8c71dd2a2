// Runs vekcli-sim's modify keywords on the controller parameters and checks
// that the next run shows each new value; refused values leave the state
// file as it was.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

// Drives the console's modify command through separate processes, so a setting reaches a later
// show run only through the state file in the fixture's directory for that test. A modify run
// comes first and a show run, or a reading of that file, then tells whether the value was kept.
// Accepted settings must print nothing and exit with 0, while refused ones must give their exact
// message and exit with 1. Each test gets a fresh directory, so no setting carries over from one
// test to the next.
const std::string kParameters = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/controller-parameters.json";

class Parameters : public Console {
protected:
    // Only the scenario differs from the default options; withState stays true, so successive
    // calls in one test share a state file.
    Outcome runOn(const std::vector<std::string>& args) {
        Options options;
        options.scenario = kParameters;
        return run(args, options);
    }
};

TEST_F(Parameters, EachKeywordIsSeenByTheNextRun) {
    // The rows run against one state file, so later rows start with the earlier settings in place.
    const struct {
        const char* setting;
        const char* shown;
    } cases[] = {
        {"rebuildpriority=high", "   Rebuild Priority: High\n"},
        {"postprompttimeout=30", "   Post Prompt Timeout: 30 secs\n"},
        {"surfacescandelay=7", "   Surface Scan Delay: 7 secs\n"},
        {"elevatorsort=disable", "   Elevator Sort: Disabled\n"},
        {"queuedepth=16", "   Queue Depth: 16\n"},
        {"mnpdelay=30", "   Monitor and Performance Delay: 30  min\n"},
    };
    for (const auto& c : cases) {
        const Outcome set = runOn({"ctrl", "slot=3", "modify", c.setting});
        EXPECT_EQ("", set.out) << c.setting;
        EXPECT_EQ(0, set.exitCode) << c.setting;
        const Outcome shown = runOn({"ctrl", "slot=3", "show", "detail"});
        // The closing newline in the expected text makes the match exact: "Queue Depth: 16" would
        // otherwise also be found in a line showing 160.
        EXPECT_NE(std::string::npos, shown.out.find(c.shown)) << c.setting << "\n" << shown.out;
    }
    // This setting is read back through its own show form, whose whole output is compared, so it
    // stays out of the table.
    const Outcome set = runOn({"ctrl", "slot=3", "modify", "expanderminimumscanduration=60"});
    EXPECT_EQ("", set.out);
    EXPECT_EQ(0, set.exitCode);
    EXPECT_EQ("\nExpander Minimum Scan Duration: 60 second(s)\n\n",
              runOn({"ctrl", "slot=3", "show", "expanderminimumscanduration"}).out);
}

// "ctrl all" as the first command of a run names controllers whose drives the
// start-up scan has not read; a configured controller still takes a setting.
TEST_F(Parameters, AllControllersTakeASettingAsTheFirstCommandOfARun) {
    // Each row needs at least four words, because args[3] labels a failure; for the first row that
    // label is "forced".
    const struct {
        std::vector<std::string> args;
        const char* shown;
    } cases[] = {
        {{"ctrl", "all", "modify", "forced", "rebuildpriority=low"}, "   Rebuild Priority: Low\n"},
        {{"ctrl", "all", "modify", "surfacescanmode=high"}, "   Surface Scan Mode: High\n"},
        {{"ctrl", "all", "modify", "drivewritecache=enable", "forced"}, "   Drive Write Cache: Enabled\n"},
    };
    for (const auto& c : cases) {
        const Outcome set = runOn(c.args);
        EXPECT_EQ("", set.out) << c.args[3];
        EXPECT_EQ(0, set.exitCode) << c.args[3];
        const Outcome shown = runOn({"ctrl", "slot=3", "show", "detail"});
        EXPECT_NE(std::string::npos, shown.out.find(c.shown)) << c.args[3] << "\n" << shown.out;
    }
}

// The drives "ctrl all" reads first also let the configuration question see
// a drive of an unsupported configuration; a "no" keeps the setting.
TEST_F(Parameters, AllControllersAskAboutAnUnsupportedConfigurationAsTheFirstCommandOfARun) {
    Options options;
    options.scenario = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/controller-parameters-unsupported.json";
    // run() closes the pipe after writing this, so the console reads one answer and then end of
    // input.
    options.input = "n\n";
    const Outcome declined = run({"ctrl", "all", "modify", "rebuildpriority=high"}, options);
    EXPECT_EQ("\nController: VEK VEK RAID 8i in slot 3\nThe following physical drive(s) is part of a logical drive that is not "
              "supported by the current configuration. Any configuration command (e.g. logical drive creation, array "
              "expansion, etc.) or modification to the controller will result in the loss of all existing data on the "
              "disabled logical drive(s).\n 1I:1:1\n\nWarning: Any previously existing data on the logical drive may not "
              "be valid or \n         recoverable. Continue? (y/n) \n",
              declined.out);
    EXPECT_EQ(0, declined.exitCode);
    // The same options keep the scenario and state file, but the show run needs no answer.
    options.input.clear();
    EXPECT_NE(std::string::npos,
              run({"ctrl", "slot=3", "show", "detail"}, options).out.find("   Rebuild Priority: Medium\n"));
}

TEST_F(Parameters, RefusedValuesLeaveTheStateAlone) {
    // An accepted change has to come first: savedState() gives "" for a missing file, and
    // comparing two empty texts would prove nothing.
    ASSERT_EQ(0, runOn({"ctrl", "slot=3", "modify", "postprompttimeout=20"}).exitCode);
    const std::string before = savedState();
    ASSERT_FALSE(before.empty());
    // The values lie outside the ranges in the messages, some by just one: 31 against 0 to 30, 121
    // against 0 to 120.
    const std::vector<RunCase> cases = {
        {{"ctrl", "slot=3", "modify", "postprompttimeout=300"}, "\nError: Expecting \"postprompttimeout=0|1..255|?\"\n\n", 1},
        {{"ctrl", "slot=3", "modify", "postprompttimeout=-1"}, "\nError: Expecting \"postprompttimeout=0|1..255|?\"\n\n", 1},
        {{"ctrl", "slot=3", "modify", "mnpdelay=2000"},
         "\nError: Expecting \"mnpdelay=#\" where # is between 0 and 1440 minutes\n\n", 1},
        {{"ctrl", "slot=3", "modify", "surfacescandelay=31"}, "\nError: Expecting \"surfacescandelay=0|1..30|?\"\n\n", 1},
        {{"ctrl", "slot=3", "modify", "expanderminimumscanduration=121"},
         "\nError: \"expanderminimumscanduration=121\" is not a valid option for VEK VEK RAID\n       8i in Slot 3\n\n"
         "Available options are:\n   [0..120] seconds\n\n",
         1},
    };
    expectRuns(cases, kParameters);
    // Checked once after all the refusals, so a mismatch does not tell which command changed the
    // file.
    EXPECT_EQ(before, savedState());
}

} // namespace
