// Runs vekcli-sim's split read cache keyword in the offline environment:
// the server firmware's variable it writes is what the next run reads, and
// a refused size leaves the state file as it was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

// Sets the read cache size in one run and asks for the option list in the next, where the
// "(current value)" mark shows what was stored. The GUID reaches the program through the test
// process's environment, so it has to be set before a run starts.
const std::string kSettings = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/controller-settings.json";
const char kGuid[] = "5e1d0a27-3b6c-4f18-9a2e-7c4b1d8e6f30";

class SplitReadCache : public Console {
protected:
    void SetUp() override {
        Console::SetUp();
        ::setenv("VEKCLI_RAIDCONFIG_GUID", kGuid, 1);
    }
    // The variable belongs to the whole test process and would otherwise reach later tests.
    // Unsetting it twice does no harm.
    void TearDown() override {
        ::unsetenv("VEKCLI_RAIDCONFIG_GUID");
        Console::TearDown();
    }
    // A value of "?" lists the options and changes nothing; another value is a request to set it.
    Outcome offline(const std::string& value) {
        Options options;
        options.scenario = kSettings;
        options.offline = true;
        return run({"ctrl", "slot=0", "modify", "readcache=" + value}, options);
    }
};

// The default mark stays on 64 while the current mark moves from 64 to 128 and then to disable.
TEST_F(SplitReadCache, TheWrittenSizeIsReadByTheNextRun) {
    EXPECT_EQ("\nAvailable options are:\n   disable\n   64 (current value) (default value)\n   128\n\n", offline("?").out);
    const Outcome set = offline("128");
    EXPECT_EQ("", set.out);
    EXPECT_EQ(0, set.exitCode);
    EXPECT_EQ("\nAvailable options are:\n   disable\n   64 (default value)\n   128 (current value)\n\n", offline("?").out);
    // Saved while 128 is current, so the refused 256 is checked against a size that differs from
    // the default.
    const std::string before = savedState();
    EXPECT_EQ(1, offline("256").exitCode);
    EXPECT_EQ(before, savedState());
    EXPECT_EQ(0, offline("disable").exitCode);
    EXPECT_EQ("\nAvailable options are:\n   disable (current value)\n   64 (default value)\n   128\n\n", offline("?").out);
}

// Removes what SetUp has just set; only the presence of an error is checked, not its wording.
TEST_F(SplitReadCache, WithoutTheVariableGuidTheOperationsFailureIsPrinted) {
    ::unsetenv("VEKCLI_RAIDCONFIG_GUID");
    const Outcome set = offline("128");
    EXPECT_NE(std::string::npos, set.out.find("Error: ")) << set.out;
    EXPECT_EQ(1, set.exitCode);
}

} // namespace
