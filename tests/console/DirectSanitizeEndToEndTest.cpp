// A sanitize the drive runs by itself, on a controller that leaves sanitize
// to its drives: each run of vekcli-sim asks the drive and finds it further
// on, through the state file the runs share.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kDirectSanitize = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/direct-sanitize.json";

// The status, erase and sanitize lines of a drive view.
std::string EraseLines(const std::string& out) {
    std::istringstream in(out);
    std::string line, kept;
    while (std::getline(in, line))
        if (line.find("Status") != std::string::npos || line.find("Erase") != std::string::npos ||
            line.find("Sanitize") != std::string::npos)
            kept += line + "\n";
    return kept;
}

// What the drive view says of a sanitize at the given percent.
std::string Running(const std::string& percent) {
    return "         Status: Erase In Progress\n"
           "         Erase Pattern: sanitize\n"
           "         Erase Percent Complete: " + percent + "%\n"
           "         Sanitize Erase Supported: True\n"
           "         Sanitize Estimated Max Erase Time: 5 hour(s), 0 minute(s) \n"
           "         Unrestricted Sanitize Supported: False\n";
}

TEST_F(Console, ADirectSanitizeIsFoundFurtherOnByEachLaterRun) {
    Options options;
    options.scenario = kDirectSanitize;
    const std::vector<std::string> show = {"ctrl", "slot=4", "pd", "1I:1:1", "show"};
    for (const char* percent : {"0", "25", "50"}) {
        const Outcome outcome = run(show, options);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(EraseLines(outcome.out), Running(percent));
    }
    // The SATA drive has no vendor log: IDENTIFY DEVICE tells its methods.
    const Outcome sata = run({"ctrl", "slot=4", "pd", "1I:1:2", "show"}, options);
    EXPECT_EQ(EraseLines(sata.out), "         Status: OK\n"
                                    "         Sanitize Erase Supported: True\n"
                                    "         Unrestricted Sanitize Supported: True\n");
}

TEST_F(Console, AnOverwriteWithoutUnrestrictedCompletionIsNotShownUnrestrictedByTheCryptoBit) {
    Options options;
    options.scenario = kDirectSanitize;
    // Its vendor page marks only the crypto scramble unrestricted.
    const Outcome outcome = run({"ctrl", "slot=4", "pd", "1I:1:3", "show"}, options);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(EraseLines(outcome.out), "         Status: OK\n"
                                       "         Sanitize Erase Supported: True\n"
                                       "         Sanitize Estimated Max Erase Time: 5 hour(s), 0 minute(s) \n"
                                       "         Unrestricted Sanitize Supported: False\n");
}

} // namespace
