// Runs vekcli-sim's virtualization statistics command on a controller that
// keeps them as a debug log: printed, written to a file, and cleared for
// good by the controller when asked.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kStats = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/virtualization-stats.json";
const std::string kLog = "LUN 0 reads=12 writes=4\nLUN 1 reads=0 writes=9\n";

class DiagnosticReads : public Console {};

TEST_F(DiagnosticReads, VirtualizationStatisticsArePrintedThenClearedForGood) {
    const std::string output = m_dir + "/vstats.txt";
    expectRuns({
                   {{"ctrl", "slot=2", "vstats"}, kLog, 0},
                   {{"ctrl", "slot=2", "vstats", "file=" + output}, "", 0},
               },
               kStats);
    std::ifstream written(output);
    std::ostringstream text;
    text << written.rdbuf();
    EXPECT_EQ(kLog, text.str());
    EXPECT_EQ(std::string::npos, savedState().find("clearedDebugLogs"));
    expectRuns({
                   {{"ctrl", "slot=2", "vstats", "clearstats=true"}, kLog, 0},
                   // The controller emptied the log: nothing to print.
                   {{"ctrl", "slot=2", "vstats"}, "", 0},
               },
               kStats);
    EXPECT_NE(std::string::npos, savedState().find("\"clearedDebugLogs\""));
}

} // namespace
