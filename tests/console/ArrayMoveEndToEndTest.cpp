// Runs vekcli-sim's "modify drives=" on arrays: moves onto new drives, with
// spares, and the hand-overs to the add and to the shrink, each seen by a
// new run's "show config"; queries, declined questions and refusals leave
// the state file byte-identical.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kChanges = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/logical-drive-changes.json";
const std::string kDataDrives = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/data-drives.json";

class ArrayMove : public Console {
protected:
    Outcome runOn(const std::string& scenario, const std::vector<std::string>& args, const std::string& input = "") {
        Options options;
        options.scenario = scenario;
        options.input = input;
        return run(args, options);
    }
    std::string config(const std::string& scenario) { return runOn(scenario, {"ctrl", "slot=3", "show", "config"}).out; }
    static std::vector<std::string> on(std::initializer_list<std::string> words) {
        std::vector<std::string> all = {"ctrl", "slot=3"};
        all.insert(all.end(), words.begin(), words.end());
        return all;
    }
};

struct Change {
    const std::string* scenario;
    std::vector<std::string> command;
    const char* seen;  // a stretch of the next run's "show config"
};

TEST_F(ArrayMove, EachMoveIsSeenByANewRun) {
    const Change changes[] = {
        // A move onto two unassigned drives.
        {&kChanges, on({"array", "C", "modify", "drives=1I:1:9,1I:1:10", "forced"}),
         "      logicaldrive 4 (49 MB, RAID 1, OK)\n\n      physicaldrive 1I:1:9 (port 1I:box 1:bay 9, SAS HDD, 1 GB, OK)\n"
         "      physicaldrive 1I:1:10 (port 1I:box 1:bay 10, SAS HDD, 1 GB, OK)\n\n   Unassigned"},
        // The same with a spare named second: the spare command follows the move.
        {&kChanges, on({"array", "C", "modify", "drives=1I:1:9,1I:1:10", "spares=1I:1:11", "forced"}),
         "      physicaldrive 1I:1:10 (port 1I:box 1:bay 10, SAS HDD, 1 GB, OK)\n"
         "      physicaldrive 1I:1:11 (port 1I:box 1:bay 11, SAS HDD, 1 GB, OK, spare)\n\n   Unassigned"},
        // More drives than the array has: the add takes the new one.
        {&kChanges, on({"array", "A", "modify", "drives=1I:1:1-1I:1:3,1I:1:9", "forced"}),
         "      physicaldrive 1I:1:9 (port 1I:box 1:bay 9, SAS HDD, 1 GB, OK)\n\n\n   Array B"},
        // Fewer: the shrink takes the one left out.
        {&kDataDrives, on({"array", "D", "modify", "drives=1I:1:14", "forced"}),
         "      physicaldrive 1I:1:14 (port 1I:box 1:bay 14, SAS HDD, 1 GB, OK)\n\n   Unassigned"},
    };
    for (const Change& c : changes) {
        std::remove((m_dir + "/state.json").c_str());
        const std::string before = config(*c.scenario);
        const Outcome done = runOn(*c.scenario, c.command);
        const std::string words = c.command[3] + " " + c.command[5];
        EXPECT_EQ("", done.out) << words;
        EXPECT_EQ(0, done.exitCode) << words;
        const std::string after = config(*c.scenario);
        EXPECT_NE(before, after) << words;
        EXPECT_NE(std::string::npos, after.find(c.seen)) << words << "\n" << after;
    }
}

TEST_F(ArrayMove, AMoveOfATransformingArrayWaitsAndThenRefusesTheSpares) {
    // The moved RAID 5 array reports its transformation on every later read:
    // the spare command waits its five pauses and then refuses the spares.
    const Outcome moved = runOn(kDataDrives, on({"array", "A", "modify", "drives=1I:1:7-1I:1:9", "spares=1I:1:10", "forced"}));
    EXPECT_EQ("\nError: Array is transforming. Spare is not allowed.\n\n", moved.out);
    EXPECT_EQ(1, moved.exitCode);
    const std::string after = config(kDataDrives);
    EXPECT_NE(std::string::npos, after.find("      physicaldrive 1I:1:9 (port 1I:box 1:bay 9, SAS HDD, 1 GB, OK)\n\n\n   Array B"))
        << after;
    EXPECT_NE(std::string::npos, after.find("      physicaldrive 1I:1:10 (port 1I:box 1:bay 10, SAS HDD, 1 GB, OK)\n")) << after;
}

struct Query {
    const std::string* scenario;
    std::vector<std::string> command;
    std::string out;
    int exitCode;
};

TEST_F(ArrayMove, QueriesDeclinesAndRefusalsChangeNothing) {
    const std::string anyDrive =
        "Available options are:\n   physicaldrive 1I:1:7\n   physicaldrive 1I:1:8\n   physicaldrive 1I:1:9\n"
        "   physicaldrive 1I:1:10\n   physicaldrive 1I:1:11\n";
    const std::string spareQuestion =
        "\nWarning: The \"spares=\" keyword may be used to designate drives you wish to be\n"
        "         added or preserved as spares, otherwise any spare(s) assigned to this \n"
        "         array will become unassigned drive(s) after the array replacement.\n         \n"
        "         Continue? (y/n) \n";
    const Query queries[] = {
        {&kChanges, on({"array", "C", "modify", "drives=?"}), anyDrive, 0},
        {&kChanges, on({"array", "C", "modify", "drives=?", "drivetype=sata"}), "There are no options currently available.\n", 0},
        {&kChanges, on({"array", "C", "modify", "drivetype=?"}), "Available options are:\n   sas\n", 0},
        {&kChanges, on({"array", "C", "modify", "drivetype=bogus"}),
         "Invalid drive type specified.\nAvailable options are:\n   sas\n", 0},
        {&kChanges, on({"array", "C", "modify", "drives=1I:1:7,1I:1:8", "forced"}),
         "\nError: No changes to the current array configuration have been made.\n\n", 1},
        {&kChanges, on({"array", "C", "modify", "drives=1I:1:9,1I:1:10", "drivetype=sata", "forced"}),
         "\nError: Invalid drive(s) specified: 1i:1:9,1i:1:10\n\n", 1},
        {&kChanges, on({"array", "A", "modify", "drives=1I:1:1,1I:1:2,1I:1:99", "forced"}),
         "\nError: Cannot create/modify the array. Cannot select physical drive 1I:1:99\n\n", 1},
        // The array's own drive is no replace candidate: the replace names it
        // and lists what it offers.
        {&kDataDrives, on({"array", "B", "modify", "drives=1I:1:5,1I:1:11", "forced"}),
         "\nError: Invalid drive specified: 1I:1:5\n       \n\nAvailable options are:\n   physicaldrive 1I:1:7\n"
         "   physicaldrive 1I:1:8\n   physicaldrive 1I:1:9\n   physicaldrive 1I:1:10\n",
         1},
        // An array with a spare asks before the spare is let go; "n" ends it.
        {&kDataDrives, on({"array", "A", "modify", "drives=1I:1:7-1I:1:9"}), spareQuestion, 0},
        {&kDataDrives, on({"array", "A", "modify", "drives=1I:1:7-1I:1:9", "spares=1I:1:10", "bogus=1"}),
         "\nError: Syntax error at \"bogus\"\n\n", 1},
    };
    for (const Query& q : queries) {
        std::remove((m_dir + "/state.json").c_str());
        config(*q.scenario);
        const std::string before = savedState();
        const Outcome r = runOn(*q.scenario, q.command, "n\nn\nn\n");
        std::string words;
        for (const std::string& w : q.command)
            words += w + " ";
        EXPECT_EQ(q.out, r.out) << words;
        EXPECT_EQ(q.exitCode, r.exitCode) << words;
        EXPECT_EQ(before, savedState()) << words;
    }
}

} // namespace
