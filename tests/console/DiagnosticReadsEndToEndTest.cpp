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

// The same controller with one log of `repeat` copies of a 16-byte line.
std::string repeatedLogScenario(unsigned int repeat) {
    return "{\"name\": \"virtualization statistics of many lines\", \"clockStart\": 1767225600,\n"
           " \"controllers\": [{\"productId\": \"VEK RAID 8i\", \"serial\": \"VK8I00VS0002\", \"firmware\": \"2.10\",\n"
           "  \"slot\": 2, \"pci\": {\"vendor\": \"0xFE57\", \"device\": \"0x7A01\", \"subvendor\": \"0xFE58\",\n"
           "  \"subdevice\": \"0x0101\", \"address\": \"0000:04:00.0\"}, \"driver\": \"qrdv\", \"transport\": \"ciss\",\n"
           "  \"identify\": {\"yetMoreFlags\": 5242880, \"evenMoreFlags\": 2147483648, \"fixedLength\": 512,\n"
           "  \"totalLength\": 1024}, \"featurePages\": [{\"page\": 11, \"subpage\": 1, \"data\": \"01\"}],\n"
           "  \"debugLogs\": [{\"type\": 3, \"hex\": \"3031323334353637383961626364650A\", \"repeat\": " +
           std::to_string(repeat) + "}]}]}\n";
}

std::string repeatedLog(unsigned int repeat) {
    std::string log;
    for (unsigned int i = 0; i < repeat; ++i)
        log += "0123456789abcde\n";
    return log;
}

// The size decides as a 16-bit number: a log of 65536 bytes counts as empty
// (nothing printed, no file), one of 65552 is printed whole.
TEST_F(DiagnosticReads, TheLogSizeCountsModulo65536) {
    const std::string output = m_dir + "/vstats.txt";
    expectRuns({
                   {{"ctrl", "slot=2", "vstats"}, "", 0},
                   {{"ctrl", "slot=2", "vstats", "file=" + output}, "", 0},
               },
               file("whole.json", repeatedLogScenario(4096)));
    EXPECT_FALSE(std::ifstream(output).good());
    expectRuns({{{"ctrl", "slot=2", "vstats"}, repeatedLog(4097), 0}}, file("past.json", repeatedLogScenario(4097)));
}

} // namespace
