// Runs vekcli-sim's split-mirror command on a controller that supports
// split mirroring online: a split with backup, then remirror, rollback or a
// declined question, each seen by a new run; a controller without online
// support refuses with its reason and changes nothing.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

// Checks an action by the state it leaves: each call of runOn starts the program anew, and what
// one run saved in the state file of the test's folder is what the following run works on. A test
// therefore runs a command, then calls outline, which shows the configuration in a further run and
// cuts it down to the lines worth comparing. The expected outlines share one tail for the arrays
// that a split and a remirror leave alone. Runs on different scenarios must not share a state
// file, so the refusal test removes it between cases.
const std::string kOnline = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/split-mirror-console.json";
const std::string kOffline = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/split-mirror.json";

// With "forced" the split asks nothing; the same action without it prints a warning and waits for
// an answer, as the first refusal case shows.
const std::vector<std::string> kSplit = {"ctrl", "slot=4", "array", "A", "splitmirror", "action=splitwithbackup",
                                         "forced"};

class SplitMirror : public Console {
protected:
    // The input is empty by default, so a command that may ask a question needs either "forced" or
    // an answer passed here.
    Outcome runOn(const std::string& scenario, const std::vector<std::string>& args, const std::string& input = "") {
        Options options;
        options.scenario = scenario;
        options.input = input;
        return run(args, options);
    }
    // The array and logical-drive lines of "show config", the drives of the
    // first two bays with them.
    std::string outline() {
        // The scenario is fixed to kOnline, so the state file must not stem from a run on kOffline
        // when this is called.
        const Outcome r = runOn(kOnline, {"ctrl", "slot=4", "show", "config"});
        std::string lines, line;
        for (char c : r.out) {
            if (c != '\n') {
                line += c;
                continue;
            }
            // The blank after the bay number matters: without it "1I:1:1" would also match bays 10
            // to 19.
            if (line.find("Array ") != std::string::npos || line.find("logicaldrive") != std::string::npos ||
                line.find("physicaldrive 1I:1:1 ") != std::string::npos ||
                line.find("physicaldrive 1I:1:2 ") != std::string::npos)
                lines += line.substr(line.find_first_not_of(' ')) + "\n";
            // Cleared for skipped lines too, or their text would run into the next one. Text after
            // the last line end is never added.
            line.clear();
        }
        return lines;
    }
};

// Stops before the reason, which each refused case appends along with the closing blank line.
const std::string kUnsupported =
    "\nError: This operation is not supported with the current configuration. Use the \n       \"show\" command on devices "
    "to show additional details about the\n       configuration.\n";
// Holds only while arrays B and C keep their letters. After a rollback they move up by one, so
// that test spells out its whole outline.
const std::string kUntouchedTail =
    "Array B (SAS, Unused Space: 3125  MB)\nlogicaldrive 2 (195 MB, RAID 1+0, OK)\nlogicaldrive 3 (195 MB, RAID 1+0, OK)\n"
    "Array C (SAS, Unused Space: 5273  MB)\nlogicaldrive 4 (195 MB, RAID 1+0triple, OK)\n";
const std::string kMirrored = "Array A (SAS, Unused Space: 1562  MB)\nlogicaldrive 1 (195 MB, RAID 1, OK)\n"
                              "physicaldrive 1I:1:1 (port 1I:box 1:bay 1, SAS HDD, 1 GB, OK)\n"
                              "physicaldrive 1I:1:2 (port 1I:box 1:bay 2, SAS HDD, 1 GB, OK)\n" +
                              kUntouchedTail;
// The split halves array A: its 1562 MB of unused space becomes 781 MB in A and 781 MB in the new
// array D. Bay 2 stays with logical drive 1, while bay 1 goes to the backup, logical drive 5. D
// comes after the tail because the new array takes the next free letter.
const std::string kSplitApart = "Array A (SAS, Unused Space: 781  MB)\nlogicaldrive 1 (195 MB, RAID 0, OK)\n"
                                "physicaldrive 1I:1:2 (port 1I:box 1:bay 2, SAS HDD, 1 GB, OK)\n" +
                                kUntouchedTail +
                                "Array D (SAS, Unused Space: 781  MB)\nlogicaldrive 5 (195 MB, RAID 0, OK, Backup)\n"
                                "physicaldrive 1I:1:1 (port 1I:box 1:bay 1, SAS HDD, 1 GB, OK)\n";

TEST_F(SplitMirror, SplitWithBackupThenRemirrorEachSeenByTheNextRun) {
    // Asserted rather than expected, since the later comparisons mean nothing from another
    // starting layout.
    ASSERT_EQ(kMirrored, outline());
    const Outcome split = runOn(kOnline, kSplit);
    EXPECT_EQ("", split.out);
    EXPECT_EQ(0, split.exitCode);
    EXPECT_EQ(kSplitApart, outline());

    // The offered actions follow the array's state: once split, it lists three actions and no
    // longer splitwithbackup, the only one listed for the mirrored array.
    const Outcome listing = runOn(kOnline, {"ctrl", "slot=4", "array", "A", "splitmirror", "action=?"});
    EXPECT_EQ("\nAvailable options are:\n   remirror\n   rollback\n   activatebackup\n", listing.out);
    EXPECT_EQ(0, listing.exitCode);

    const Outcome remirror = runOn(kOnline, {"ctrl", "slot=4", "array", "A", "splitmirror", "action=remirror", "forced"});
    EXPECT_EQ("", remirror.out);
    EXPECT_EQ(0, remirror.exitCode);
    // Remirroring from array A removes array D and logical drive 5, so the outline equals the
    // starting one again, unused space included.
    EXPECT_EQ(kMirrored, outline());
}

// Here the backup survives: logical drive 5 becomes the RAID 1 volume on both bays and logical
// drive 1 is gone. With the old array A removed, B, C and D are renamed A, B and C, while the
// logical drives keep their numbers.
TEST_F(SplitMirror, RollbackKeepsTheBackupsDataOnBothDrives) {
    ASSERT_EQ(0, runOn(kOnline, kSplit).exitCode);
    const Outcome rollback = runOn(kOnline, {"ctrl", "slot=4", "array", "A", "splitmirror", "action=rollback", "forced"});
    EXPECT_EQ("", rollback.out);
    EXPECT_EQ(0, rollback.exitCode);
    EXPECT_EQ("Array A (SAS, Unused Space: 3125  MB)\nlogicaldrive 2 (195 MB, RAID 1+0, OK)\nlogicaldrive 3 (195 MB, RAID "
              "1+0, OK)\nArray B (SAS, Unused Space: 5273  MB)\nlogicaldrive 4 (195 MB, RAID 1+0triple, OK)\n"
              "Array C (SAS, Unused Space: 1562  MB)\nlogicaldrive 5 (195 MB, RAID 1, OK)\n"
              "physicaldrive 1I:1:1 (port 1I:box 1:bay 1, SAS HDD, 1 GB, OK)\n"
              "physicaldrive 1I:1:2 (port 1I:box 1:bay 2, SAS HDD, 1 GB, OK)\n",
              outline());
}

TEST_F(SplitMirror, DeclinedListedAndRefusedRunsChangeNothing) {
    const struct Query {
        std::string scenario;
        std::vector<std::string> command;
        std::string out;
        int exitCode;
    } queries[] = {
        {kOnline, {"ctrl", "slot=4", "array", "A", "splitmirror", "action=splitwithbackup"},
         "\nWarning: Please note that any spare drives assigned to this array will become\n         unassigned drives "
         "after the split. A RAID 0 backup array will be\n         created from this mirrored array. This backup array "
         "will not be\n         visible to the operating system. Please note that a minor delay may\n         occur "
         "while the data for each logical drive in this array is flushed\n         from the cache. Continue? (y/n)\n",
         0},
        {kOnline, {"ctrl", "slot=4", "array", "A", "splitmirror", "action=?"},
         "\nAvailable options are:\n   splitwithbackup\n", 0},
        {kOnline, {"ctrl", "slot=4", "array", "A", "splitmirror", "action=remirror", "forced"},
         kUnsupported + "       Reason: LOGICAL DRIVE NOT RAID 0\n\n", 1},
        {kOffline, kSplit, kUnsupported + "       Reason: Online split mirror not supported\n\n", 1},
    };
    for (const Query& q : queries) {
        // Gives every case a fresh start on its own scenario. The result is ignored because there
        // may be no file yet.
        std::remove((m_dir + "/state.json").c_str());
        runOn(q.scenario, {"ctrl", "slot=4", "show", "config"});
        // Taken after a run that only shows the configuration, so whatever such a run saves is
        // already part of the baseline.
        const std::string before = savedState();
        // Each case gets the answer "n", though only the first one's expected output has a
        // question. Declining ends with exit code 0, the refusals with 1.
        const Outcome r = runOn(q.scenario, q.command, "n\n");
        std::string words;
        for (const std::string& w : q.command)
            words += w + " ";
        EXPECT_EQ(q.out, r.out) << words;
        EXPECT_EQ(q.exitCode, r.exitCode) << words;
        EXPECT_EQ(before, savedState()) << words;
    }
    // The last case ran on kOffline, and outline runs on kOnline, so the state must go first.
    std::remove((m_dir + "/state.json").c_str());
    EXPECT_EQ(kMirrored, outline());
}

} // namespace
