// Runs vekcli-sim's controller delete on a controller that clears its whole
// configuration in one command: the next run sees no array; a controller
// failing the clear reports it and keeps every array.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

// Compares configurations by their array headings alone; logical and physical drives are not
// looked at.
class ClearConfiguration : public Console {
protected:
    // Keeps each line containing "Array " and ends it with a line break, so the number of breaks
    // is the number of arrays. No array gives an empty string.
    std::string arrayLines(const Options& options) {
        std::istringstream in(run({"ctrl", "slot=1", "show", "config"}, options).out);
        std::string line, out;
        while (std::getline(in, line))
            if (line.find("Array ") != std::string::npos)
                out += line + "\n";
        return out;
    }
    static Options on(const char* file) {
        Options options;
        options.scenario = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/" + file;
        return options;
    }
};

TEST_F(ClearConfiguration, ForcedDeleteClearsTheControllerInOneCommand) {
    const Options options = on("clear-configuration.json");
    const std::string lines = arrayLines(options);
    // Stops the test unless two arrays exist at the start, since an empty list at the end would
    // prove nothing otherwise.
    ASSERT_EQ(2, std::count(lines.begin(), lines.end(), '\n'));
    const Outcome r = run({"ctrl", "slot=1", "delete", "forced", "override"}, options);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.exitCode, 0);
    // A new run must find no array, so the delete has to outlast the run that made it.
    EXPECT_EQ(arrayLines(options), "");
}

TEST_F(ClearConfiguration, AFailedClearIsReportedAndKeepsTheArrays) {
    const Options options = on("clear-configuration-failing.json");
    const std::string before = arrayLines(options);
    // Guards the last comparison, which two empty lists would also pass.
    ASSERT_NE(before, "");
    const Outcome r = run({"ctrl", "slot=1", "delete", "forced", "override"}, options);
    EXPECT_EQ(r.out,
              "\nError: This command did not complete properly. Please check your configuration \n"
              "       for possible hardware or configuration problems. Use the \"show\" command \n"
              "       on devices to show additional details about the configuration.\n\n");
    EXPECT_EQ(r.exitCode, 1);
    // The list comes from a run after the failure, so it shows what was kept.
    EXPECT_EQ(arrayLines(options), before);
}

} // namespace
