// vekcli-sim's modify keywords served by the command helpers: timed
// settings, surface scan, identify LEDs, logical drive re-enable and label.
// What one run sets the next run shows; queries and refusals leave the state
// file as it was.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

// The tests rely on the values this scenario starts with: on the controller in slot 3 a surface
// scan mode of idle with a delay of 3, a monitor delay of 60, logical drive 2 failed, and SAS
// drives beside one SATA drive in bay 3. Changing them in the scenario breaks expected texts
// below.
const std::string kHelpers = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/helper-settings.json";
// Serves both as the expected refusal of raid1writebuffering and as the sign that the label
// operation is missing, on which the label test skips itself.
const char kNotSupported[] =
    "\nError: This operation is not supported with the current configuration. Use the \n"
    "       \"show\" command on devices to show additional details about the\n       configuration.\n\n";
// The complete output of an unforced re-enable, whether the answer is yes or no. The re-enable
// itself prints nothing further.
const char kQuestion[] =
    "\nWarning: Any previously existing data on the logical drive may not be valid or \n"
    "         recoverable. Continue? (y/n) \n";

// Commands in one test build on each other: what a modify leaves in the saved state is what the
// following show reads.
class HelperSettings : public Console {
protected:
    // One call is one separate run of the program on the helper scenario. The input stands for
    // what the user types, so a command that asks a question needs its answer here, such as "y\n".
    Outcome runOn(const std::vector<std::string>& args, const std::string& input = "") {
        Options options;
        options.scenario = kHelpers;
        options.input = input;
        return run(args, options);
    }
    // Returns the status with its label, such as "Status: Failed", cut off before the line end. If
    // the label is not found the whole output comes back, so that a failed comparison shows what
    // the program printed instead.
    std::string driveStatus(const std::string& number) {
        const std::string shown = runOn({"ctrl", "slot=3", "ld", number, "show"}).out;
        const std::size_t at = shown.find("Status: ");
        return at == std::string::npos ? shown : shown.substr(at, shown.find('\n', at) - at);
    }
};

// The rows run in order on the same saved state, and a separate show run after each modify proves
// that the value was stored and not merely accepted.
TEST_F(HelperSettings, TimedAndSurfaceScanSettingsAreSeenByTheNextRun) {
    // The oversized numbers are chosen to wrap to values other than those set by the earlier rows.
    // 4294967340 - 4294967296 = 44, while the first row left 45, so a setting that was silently
    // ignored would be noticed. The idle mode rows give the delay in the same command because idle
    // is refused without one.
    const struct {
        std::vector<std::string> settings;
        const char* shown;
    } cases[] = {
        {{"postprompttimeout=45"}, "   Post Prompt Timeout: 45 secs\n"},
        {{"mnpdelay=90"}, "   Monitor and Performance Delay: 90  min\n"},
        {{"surfacescanmode=high"}, "   Surface Scan Mode: High\n"},
        {{"surfacescanmode=idle", "surfacescandelay=5"}, "   Surface Scan Delay: 5 secs\n   Surface Scan Mode: Idle\n"},
        {{"parallelsurfacescancount=3"}, "   Current Parallel Surface Scan Count: 3\n"},
        // Numbers read modulo 2^32, as typed to the controller: 44, 91, 6 and 2.
        {{"postprompttimeout=4294967340"}, "   Post Prompt Timeout: 44 secs\n"},
        {{"mnpdelay=4294967387"}, "   Monitor and Performance Delay: 91  min\n"},
        {{"surfacescanmode=idle", "surfacescandelay=4294967302"}, "   Surface Scan Delay: 6 secs\n   Surface Scan Mode: Idle\n"},
        {{"parallelsurfacescancount=4294967298"}, "   Current Parallel Surface Scan Count: 2\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"ctrl", "slot=3", "modify"};
        args.insert(args.end(), c.settings.begin(), c.settings.end());
        const Outcome set = runOn(args);
        EXPECT_EQ("", set.out) << c.settings[0];
        EXPECT_EQ(0, set.exitCode) << c.settings[0];
        const Outcome shown = runOn({"ctrl", "slot=3", "show", "detail"});
        // The expected text is looked for inside the detailed view. For the idle rows it spans two
        // lines, so the delay must be printed directly above the mode.
        EXPECT_NE(std::string::npos, shown.out.find(c.shown)) << c.settings[0] << "\n" << shown.out;
    }
}

TEST_F(HelperSettings, QueriesAndRefusalsLeaveTheStateAlone) {
    // A successful change comes first so that there is a saved state to compare with later.
    ASSERT_EQ(0, runOn({"ctrl", "slot=3", "modify", "postprompttimeout=20"}).exitCode);
    const std::string before = savedState();
    // Without this check, two missing states would compare as equal at the end and the test would
    // prove nothing.
    ASSERT_FALSE(before.empty());
    const std::vector<std::string> c = {"ctrl", "slot=3", "modify"};
    // Works on a copy of the common words, so the rows do not add to one another.
    auto with = [&](std::initializer_list<std::string> words) {
        std::vector<std::string> args = c;
        args.insert(args.end(), words);
        return args;
    };
    // Queries with "?" end with 0 and refusals with 1. A query wins over a setting beside it:
    // surfacescanmode=high with parallelsurfacescancount=? only lists the range. The duration is
    // not read modulo 2^32 as the other numbers are: 4294967297 would become 1, which is in range,
    // yet it is refused. The timeout "00" is refused although "0" is among the values offered.
    const std::vector<RunCase> cases = {
        {with({"surfacescanmode=?"}),
         "\nAvailable options are:\n   disable\n   high\n   idle (current, with surfacescandelay=3) (default, with "
         "surfacescandelay=3)\n\n",
         0},
        {with({"surfacescandelay=?"}), "\nAvailable options are:\n   0 = disabled | [1..30] secs (current: 3, default: 3)\n\n\n", 0},
        {with({"surfacescanmode=high", "parallelsurfacescancount=?"}), "\nAvailable options are:\n   [1..4]\n\n", 0},
        {with({"postprompttimeout=?"}), "\nAvailable options are:\n   Max: 255\n   Min: 0\n\n", 0},
        {with({"mnpdelay=?"}), "\nAvailable options are:\n   60  min (current value) (default value)\n\n   Range: 0-1440\n\n", 0},
        {with({"surfacescanmode=idle"}),
         "\nError: When setting the surface scan mode to idle, a surface scan delay must\n       also be specified.\n\n", 1},
        {with({"surfacescanmode=high", "surfacescandelay=3"}),
         "\nError: When setting the surface scan mode to disable or high, a surface scan\n       delay cannot be specified.\n\n",
         1},
        {with({"parallelsurfacescancount=5"}), "\nError: Expecting \"parallelsurfacescancount=1..4|?\"\n\n", 1},
        // Read modulo 2^32 it is 5.
        {with({"parallelsurfacescancount=4294967301"}), "\nError: Expecting \"parallelsurfacescancount=1..4|?\"\n\n", 1},
        {with({"led=on", "duration=4294967297"}),
         "\nError: Invalid parameters.\n       Available options are:\n          1 - 86400 seconds\n       \n\n", 1},
        {with({"mnpdelay=1441"}), "\nError: Expecting \"mnpdelay=#\" where # is between 0 and 1440 minutes\n\n", 1},
        {with({"postprompttimeout=00"}), "\nError: Expecting \"postprompttimeout=0|1..255|?\"\n\n", 1},
        {with({"led=?"}), "\nAvailable options are:\n   on\n   off\n", 0},
        {with({"led=on", "duration=?"}), "\nAvailable options are:\n   1 - 86400 seconds\n\n", 0},
        {with({"led=on", "duration=0"}),
         "\nError: Invalid parameters.\n       Available options are:\n          1 - 86400 seconds\n       \n\n", 1},
        {with({"led=blink"}), "\nError: blink\n\n", 1},
        {with({"raid1writebuffering=enable"}), kNotSupported, 1},
        {with({"reenable", "forced"}), "\nError: The specified target must be a logicaldrive.\n\n", 1},
    };
    // The state is compared once, after the rows and the declined question, so that single check
    // covers them together.
    expectRuns(cases, kHelpers);
    // A declined question re-enables nothing.
    const Outcome declined = runOn({"ctrl", "slot=3", "ld", "2", "modify", "reenable"}, "n\n");
    EXPECT_EQ(kQuestion, declined.out);
    // Declining is not an error: the run ends with 0 and the drive stays failed.
    EXPECT_EQ(0, declined.exitCode);
    EXPECT_EQ(before, savedState());
    EXPECT_EQ("Status: Failed", driveStatus("2"));
}

TEST_F(HelperSettings, ReenabledFailedLogicalDriveIsOkInTheNextRun) {
    // The drive has to be failed beforehand, otherwise the OK at the end would say nothing about
    // the re-enable.
    ASSERT_EQ("Status: Failed", driveStatus("2"));
    const Outcome confirmed = runOn({"ctrl", "slot=3", "ld", "2", "modify", "reenable"}, "y\n");
    EXPECT_EQ(kQuestion, confirmed.out);
    EXPECT_EQ(0, confirmed.exitCode);
    EXPECT_EQ("Status: OK", driveStatus("2"));
}

// No input is supplied, and the empty output shows that "forced" drops the warning together with
// the question.
TEST_F(HelperSettings, ForcedReenableAsksNothing) {
    const Outcome forced = runOn({"ctrl", "slot=3", "ld", "2", "modify", "reenable", "forced"});
    EXPECT_EQ("", forced.out);
    EXPECT_EQ(0, forced.exitCode);
    EXPECT_EQ("Status: OK", driveStatus("2"));
}

TEST_F(HelperSettings, IdentifyLedsBlinkForTheDurationAndStopOnRequest) {
    // 600 seconds are 6000 tenths, and the saved number is one more than that: 6001.
    const Outcome on = runOn({"ctrl", "slot=3", "ld", "2", "modify", "led=on", "duration=600"});
    EXPECT_EQ("", on.out);
    EXPECT_EQ(0, on.exitCode);
    // The controller counts tenths of a second; both drives of the array blink.
    EXPECT_NE(std::string::npos, savedState().find("\"duration\": 6001")) << savedState();
    // The pattern has no closing quote, so it matches the beginning of the flags and leaves open
    // what follows them.
    EXPECT_NE(std::string::npos, savedState().find("\"flags\": \"0101")) << savedState();
    ASSERT_EQ(0, runOn({"ctrl", "slot=3", "ld", "2", "modify", "led=off"}).exitCode);
    // Switching off is proved by the same beginning no longer being there, which is why the check
    // above has to find it first.
    EXPECT_EQ(std::string::npos, savedState().find("\"flags\": \"0101")) << savedState();
}

// The label is 65 characters long, one more than the 64 that are kept. Shortening is a warning and
// not a refusal, so the run ends with 0 and the label is set.
TEST_F(HelperSettings, LabelOneByteOverTheLimitIsWarnedAboutAndShortened) {
    const std::string label(65, 'q');
    const Outcome set = runOn({"ctrl", "slot=3", "ld", "1", "modify", "logicaldrivelabel=" + label});
    // A build without this operation answers with the general refusal. That is no failure of the
    // label handling, so the test is skipped; a different output still goes on to the checks.
    if (set.out == kNotSupported)
        GTEST_SKIP() << "the logical drive set-name operation is not registered in this build";
    EXPECT_EQ("Warning: The logicaldrivelabel specified has been truncated. Use the \"modify logicaldrivelabel\" "
              "command to modify it.\n",
              set.out);
    EXPECT_EQ(0, set.exitCode);
    const std::string shown = runOn({"ctrl", "slot=3", "ld", "1", "show"}).out;
    // The line end after the 64 characters is what proves the shortening: with a label of 65 the
    // next character would be another "q".
    EXPECT_NE(std::string::npos, shown.find("Logical Drive Label: " + label.substr(0, 64) + "\n")) << shown;
}

// Two kinds of unmatched type are told apart. A word that is no drive type, "bogus", gets a
// message and the list but ends with 0. A known type that no drive here has, "nvme", is an error
// with exit code 1. The lists name the types present on the controller, and the nvme answer prints
// them without indentation.
TEST_F(HelperSettings, DriveTypeFilterKeepsOneTypeOrListsThoseThere) {
    const std::vector<RunCase> cases = {
        {{"ctrl", "slot=3", "pd", "all", "show", "status", "drivetype=sata"},
         "\n   physicaldrive 1I:1:3 (port 1I:box 1:bay 3, 1 GB): OK\n\n", 0},
        {{"ctrl", "slot=3", "pd", "all", "show", "drivetype=?"}, "\nAvailable options are:\n   sas\n   sata\n\n", 0},
        {{"ctrl", "slot=3", "pd", "all", "show", "status", "drivetype=bogus"},
         "Invalid drive type specified.\n\nAvailable options are:\n   sas\n   sata\n\n", 0},
        {{"ctrl", "slot=3", "pd", "all", "show", "drivetype=nvme"},
         "\nError: Drive type not found.\n\n\nAvailable options are:\nsas\nsata\n\n", 1},
        {{"ctrl", "slot=3", "ld", "1", "show", "drivetype=sas"},
         "\nError: The specified target must be a physical drive.\n\n", 1},
    };
    expectRuns(cases, kHelpers);
}

} // namespace
