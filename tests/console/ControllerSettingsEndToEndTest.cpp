// Runs vekcli-sim's modify keywords of the controller settings (power and
// survival mode, sanitize lock with the reset that applies it, split read
// cache) and of the enclosure processors (configuration mode, zoning), each
// seen by a new run; refusals leave the state file as it was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

// The macro is a string literal set by the build, so the path does not depend on the directory the
// tests are started from. Its first piece must be a std::string, because two plain literals in a
// sum would not join.
const std::string kSettings = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/controller-settings.json";
const char kGuid[] = "5e1d0a27-3b6c-4f18-9a2e-7c4b1d8e6f30";

class Settings : public Console {
protected:
    // The base fixture is set up first and torn down last, with the variable set in between, so it
    // is there for each run of a test and gone before the next fixture starts. The final 1 lets it
    // replace a value already in the environment.
    void SetUp() override {
        Console::SetUp();
        ::setenv("VEKCLI_RAIDCONFIG_GUID", kGuid, 1);
    }
    void TearDown() override {
        ::unsetenv("VEKCLI_RAIDCONFIG_GUID");
        Console::TearDown();
    }
    // Each call is a run of its own on the same scenario; what one run changed reaches the next
    // through the state file alone. No input is given, so a command that asks a question needs the
    // word forced here.
    Outcome runOn(const std::vector<std::string>& args, bool offline = false) {
        Options options;
        options.scenario = kSettings;
        options.offline = offline;
        return run(args, options);
    }
    // The saved state, compared whole across a refusal.
    std::string state() const {
        std::ifstream in(m_dir + "/state.json");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A successful setting prints nothing and ends with 0, so even a stray warning fails the
    // check. The last word labels the failure, which means args must not be empty.
    void expectSet(const std::vector<std::string>& args) {
        const Outcome set = runOn(args);
        EXPECT_EQ("", set.out) << args.back();
        EXPECT_EQ(0, set.exitCode) << args.back();
    }
    // Hands back the text and drops the exit code, as the callers search the listing for one line.
    std::string options(const std::string& query, bool offline = false) {
        return runOn({"ctrl", "slot=0", "modify", query}, offline).out;
    }
};

TEST_F(Settings, PowerAndSurvivalModesAreSeenByTheNextRun) {
    // The word forced stands in for the answer to the reboot question that the next test declines;
    // without it the output would not be empty.
    expectSet({"ctrl", "slot=0", "modify", "powermode=minpower", "forced"});
    // The three leading blanks and the line end belong to the searched text, so a value that
    // merely begins with MinPower does not match.
    EXPECT_NE(std::string::npos, runOn({"ctrl", "slot=0", "show", "detail"}).out.find("   Current Power Mode: MinPower\n"));
    EXPECT_NE(std::string::npos, options("powermode=?").find("   minpower (current value)\n"));
    expectSet({"ctrl", "slot=0", "modify", "survivalmode=enable"});
    EXPECT_NE(std::string::npos, runOn({"ctrl", "slot=0", "show", "detail"}).out.find("   Survival Mode: Enabled\n"));
    // Enable carries both marks, because the value just set is also the default. For minpower
    // above, the line must end right after the current mark.
    EXPECT_NE(std::string::npos, options("survivalmode=?").find("   enable (current value) (default value)\n"));
}

TEST_F(Settings, AnUnconfirmedPowerModeChangesNothing) {
    // This change gives the state file known content before it is compared. A file that cannot be
    // opened reads as an empty string, and two empty strings would be equal whatever the command
    // did.
    ASSERT_EQ(0, runOn({"ctrl", "slot=0", "modify", "survivalmode=disable"}).exitCode);
    const std::string before = state();
    // The options are filled in by hand because runOn has no parameter for typed input, and this
    // test must answer the question with n.
    Options options;
    options.scenario = kSettings;
    options.input = "n\n";
    const Outcome declined = run({"ctrl", "slot=0", "modify", "powermode=maxperformance"}, options);
    EXPECT_NE(std::string::npos, declined.out.find("A reboot or cold boot may be required")) << declined.out;
    // Declining is not an error: the command ends with 0, so the unchanged state is what tells it
    // apart from a setting that was made.
    EXPECT_EQ(0, declined.exitCode);
    EXPECT_EQ(before, state());
}

TEST_F(Settings, TheSanitizeLockIsPendingUntilAReset) {
    expectSet({"ctrl", "slot=0", "modify", "sanitizelock=anti-freeze", "forced"});
    // The query already gives the new lock as current before the reset. The detail view is
    // therefore read after the reset, which is a run of its own and must find the pending lock in
    // the saved state.
    EXPECT_NE(std::string::npos, options("sanitizelock=?").find("   anti-freeze (current value)\n"));
    expectSet({"ctrl", "slot=0", "reset", "resettype=full", "forced"});
    const std::string detail = runOn({"ctrl", "slot=0", "show", "detail"}).out;
    EXPECT_NE(std::string::npos, detail.find("   Sanitize Lock: Anti-Freeze\n")) << detail;
}

TEST_F(Settings, EnclosureProcessorModesAreKeptByTheProcessor) {
    // Processor 3 takes the configuration mode and processor 4 takes zoning. The refusals further
    // down use the same split: processor 4 is given the configuration mode and the controller is
    // given zoning.
    expectSet({"ctrl", "slot=0", "sep", "3", "modify", "configurationmode=4"});
    expectSet({"ctrl", "slot=0", "sep", "4", "modify", "sepzoning=on"});
    // The show view reads both back from the processors.
    const std::string shown = runOn({"ctrl", "slot=0", "sep", "all", "show", "detail"}).out;
    EXPECT_NE(std::string::npos, shown.find("      SEP Zoning: on\n")) << shown;
    // Both lines are searched as one text, so they must stand together under one processor: the
    // mode in force stays 1 while the saved one is 4.
    EXPECT_NE(std::string::npos, shown.find("      Current Configuration Mode: 1\n      Saved Configuration Mode: 4\n")) << shown;
    // A keyword of the other family, or of a controller, is refused and changes nothing.
    const std::string before = state();
    EXPECT_EQ(1, runOn({"ctrl", "slot=0", "sep", "4", "modify", "configurationmode=2"}).exitCode);
    EXPECT_EQ(1, runOn({"ctrl", "slot=0", "modify", "sepzoning=off"}).exitCode);
    EXPECT_EQ(before, state());
}

TEST_F(Settings, TheReadCacheIsOfferedOfflineAndRefusesWhatItDoesNotOffer) {
    // The same keyword is tried in both environments: the online query gets a refusal text, and
    // the offline setting below goes through in silence.
    EXPECT_NE(std::string::npos, options("readcache=?").find("This command is only valid in the offline environment"));
    const Outcome set = runOn({"ctrl", "slot=0", "modify", "readcache=128"}, true);
    EXPECT_EQ("", set.out);
    EXPECT_EQ(0, set.exitCode);
    // Taken after 128 was accepted, so the comparison also shows that the refused 256 does not
    // replace the value set before it.
    const std::string before = state();
    const Outcome refused = runOn({"ctrl", "slot=0", "modify", "readcache=256"}, true);
    EXPECT_NE(std::string::npos, refused.out.find("\"readcache=256\" is not a valid option")) << refused.out;
    EXPECT_EQ(1, refused.exitCode);
    EXPECT_EQ(before, state());
}

} // namespace
