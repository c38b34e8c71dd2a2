// Runs vekcli-sim on the SSD array of the acceleration scenario: the create
// command's ssdiobypass switches the whole array, and the next invocation
// shows the mode on the array and on each of its logical drives.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

class Acceleration : public Console {
protected:
    Acceleration() { m_options.scenario = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/acceleration.json"; }

    Outcome runOn(const std::vector<std::string>& args) { return run(args, m_options); }

    // The lines of the output that hold one of the texts.
    std::string linesWith(const std::vector<std::string>& args, const std::vector<std::string>& texts) {
        std::istringstream in(runOn(args).out);
        std::string line, out;
        while (std::getline(in, line))
            for (const std::string& t : texts)
                if (line.find(t) != std::string::npos) {
                    out += line + "\n";
                    break;
                }
        return out;
    }
    std::string arrayMode() { return linesWith({"ctrl", "slot=4", "array", "A", "show"}, {"I/O Bypass"}); }
    std::string driveMode(const char* number) {
        return linesWith({"ctrl", "slot=4", "ld", number, "show"}, {"Caching:", "LD Acceleration Method"});
    }

    Options m_options;
};

TEST_F(Acceleration, CreateWithBypassSwitchesTheWholeArray) {
    EXPECT_EQ(arrayMode(), "      I/O Bypass: disable\n");
    const Outcome query = runOn({"ctrl", "slot=4", "array", "A", "create", "type=ld", "ssdiobypass=?"});
    EXPECT_EQ(query.out, "Available options are:\n   disable\n   enable (default value)\n");
    EXPECT_EQ(query.exitCode, 0);
    EXPECT_EQ(arrayMode(), "      I/O Bypass: disable\n");

    const Outcome on = runOn({"ctrl", "slot=4", "array", "A", "create", "type=ld", "size=100", "ssdiobypass=enable", "forced"});
    EXPECT_EQ(on.out, "");
    EXPECT_EQ(on.exitCode, 0);
    EXPECT_EQ(arrayMode(), "      I/O Bypass: enable\n");
    // The drive that was there and the new one both bypass the cache.
    for (const char* number : {"1", "4"})
        EXPECT_EQ(driveMode(number), "         Caching:  Disabled\n         LD Acceleration Method: I/O Bypass\n") << number;
    // The disk array beside it keeps the controller cache.
    EXPECT_EQ(driveMode("3"), "         Caching:  Enabled\n         LD Acceleration Method: Controller Cache\n");

    const Outcome off = runOn({"ctrl", "slot=4", "array", "A", "create", "type=ld", "size=100", "ssdiobypass=disable", "forced"});
    EXPECT_EQ(off.exitCode, 0);
    EXPECT_EQ(arrayMode(), "      I/O Bypass: disable\n");
    EXPECT_EQ(driveMode("1"), "         Caching:  Disabled\n         LD Acceleration Method: All disabled\n");
}

TEST_F(Acceleration, BypassOnADiskArrayIsIgnoredAndChangesNoMode) {
    const Outcome r = runOn({"ctrl", "slot=4", "array", "B", "create", "type=ld", "size=100", "ssdiobypass=enable", "forced"});
    EXPECT_EQ(r.out, "Invalid parameters. ssdiobypass - Ignoring\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(driveMode("3"), "         Caching:  Enabled\n         LD Acceleration Method: Controller Cache\n");
}

} // namespace
