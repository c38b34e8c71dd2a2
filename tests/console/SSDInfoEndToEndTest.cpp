// The SSD information, debug token and status views on the simulated host:
// each equal byte for byte to the text the views are to print.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kShowFixture = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/show-fixture.json";
const std::string kDebugToken = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/debug-token.json";

Options on(const std::string& scenario) {
    Options options;
    options.scenario = scenario;
    return options;
}

struct Case {
    std::vector<std::string> args;
    std::string expected;
    int exitCode;
};

const char* const kNotController = "\nError: The specified target must be a controller.\n\n";


TEST_F(Console, SSDInformationOfEveryController) {
    const Case cases[] = {
        // Counts of the SATA SSDs of array B (its spare included); the 4Kn
        // SAS SSD is not counted. The second controller has no SSD.
        {{"ctrl", "all", "show", "ssdinfo"},
         "\n"
         "Dravin in Slot 1\n"
         "   Total Solid State Drives with Wearout Status: 0\n"
         "   Total Solid State SATA Drives: 4\n"
         "   Total Solid State Drives: 4\n"
         "\n"
         "\n"
         "   Array B\n"
         "\n"
         "      physicaldrive 1I:1:3 (port 1I:box 1:bay 3, SATA SSD, 480 GB, OK)\n"
         "      physicaldrive 1I:1:4 (port 1I:box 1:bay 4, SATA SSD, 480 GB, OK)\n"
         "      physicaldrive 1I:1:5 (port 1I:box 1:bay 5, SATA SSD, 480 GB, OK)\n"
         "      physicaldrive 1I:1:6 (port 1I:box 1:bay 6, SATA SSD, 480 GB, OK, spare)\n"
         "\n"
         "Dravin in Slot 3\n"
         "   Total Solid State Drives with Wearout Status: 0\n"
         "\n"
         "\n"
         "\n",
         0},
        // Only the totals over both controllers, zero SAS line included.
        {{"ctrl", "all", "show", "ssdinfo", "summary"},
         "\n"
         "\n"
         "   Total Solid State Drives with Wearout Status: 0\n"
         "   Total Solid State SATA Drives: 4\n"
         "   Total Solid State SAS Drives: 0\n"
         "   Total Solid State Drives: 4\n"
         "\n",
         0},
        {{"ctrl", "all", "show", "ssdinfo", "detail", "summary"}, "\nError: Invalid parameters.\n\n", 1},
        {{"ctrl", "slot=1", "ld", "all", "show", "ssdinfo"}, kNotController, 1},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args, on(kShowFixture));
        EXPECT_EQ(c.expected, r.out) << c.args.back();
        EXPECT_EQ(c.exitCode, r.exitCode) << c.args.back();
    }
}

TEST_F(Console, DebugTokenOfTheFirstController) {
    const Case fixture[] = {
        {{"ctrl", "slot=1", "show", "debugtoken"},
         "\n"
         "\nError: This operation is not applicable to the selected controller.\n\n",
         1},
        {{"ctrl", "slot=1", "ld", "1", "show", "debugtoken"}, kNotController, 1},
    };
    for (const Case& c : fixture) {
        const Outcome r = run(c.args, on(kShowFixture));
        EXPECT_EQ(c.expected, r.out) << c.args[1];
        EXPECT_EQ(c.exitCode, r.exitCode) << c.args[1];
    }
    const Case token[] = {
        // Only the first of the selected controllers in display order is
        // read: "Dravin in Slot 4" sorts before "VEK VEK RAID 8i in Slot 2".
        {{"ctrl", "all", "show", "debugtoken"},
         "\n"
         "\nError: This operation is not applicable to the selected controller.\n\n",
         1},
        {{"ctrl", "slot=2", "show", "debugtoken"}, "\n5645AB01C3D2000F\n", 0},
        {{"ctrl", "slot=4", "show", "debugtoken"},
         "\n"
         "\nError: This operation is not applicable to the selected controller.\n\n",
         1},
    };
    for (const Case& c : token) {
        const Outcome r = run(c.args, on(kDebugToken));
        EXPECT_EQ(c.expected, r.out) << c.args[1];
        EXPECT_EQ(c.exitCode, r.exitCode) << c.args[1];
    }
}

TEST_F(Console, StatusNamesTheDrivesAsTheDriveViewsDo) {
    const Case cases[] = {
        // Controllers are not re-enumerated for the status view.
        {{"ctrl", "all", "show", "status"},
         "\n"
         "Dravin in Slot 1\n"
         "   Controller Status: OK\n"
         "\n"
         "Dravin in Slot 3\n"
         "   Controller Status: OK\n"
         "\n"
         "\n",
         0},
        {{"ctrl", "slot=1", "show", "status"},
         "\n"
         "Dravin in Slot 1\n"
         "   Controller Status: OK\n"
         "\n"
         "\n",
         0},
        {{"ctrl", "slot=1", "array", "B", "pd", "all", "show", "status"},
         "\n"
         "   physicaldrive 1I:1:3 (port 1I:box 1:bay 3, 480 GB): OK\n"
         "   physicaldrive 1I:1:4 (port 1I:box 1:bay 4, 480 GB): OK\n"
         "   physicaldrive 1I:1:5 (port 1I:box 1:bay 5, 480 GB): OK\n"
         "   physicaldrive 1I:1:6 (port 1I:box 1:bay 6, 480 GB, spare): OK\n"
         "\n",
         0},
        {{"ctrl", "slot=1", "ld", "all", "show", "status"},
         "\n"
         "   logicaldrive 1 (558.85 GB, RAID 1): OK\n"
         "   logicaldrive 2 (894.07 GB, RAID 5): OK\n"
         "\n",
         0},
        {{"ctrl", "slot=1", "show", "status=x"}, "\nError: Invalid parameters. status \n\n", 1},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args, on(kShowFixture));
        EXPECT_EQ(c.expected, r.out) << c.args[1] << " " << c.args[2];
        EXPECT_EQ(c.exitCode, r.exitCode) << c.args[1] << " " << c.args[2];
    }
}

} // namespace
