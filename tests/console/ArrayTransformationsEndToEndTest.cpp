// Runs vekcli-sim's array and logical-drive transformations (add, remove,
// heal, modify size/raid/newarray) and checks that a new run's "show
// config" sees each change, while queries and refusals leave the state
// file byte-identical.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

// The case tables below name these files by short keys: "changes" for this one, "repair" for
// kRepair and "data" for kDataDrives. kRepairExposed has no key, since the declined heal test
// passes it directly.
const std::string kChanges = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/logical-drive-changes.json";
const std::string kDataDrives = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/data-drives.json";
const std::string kRepair = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/array-repair.json";
const std::string kRepairExposed = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/array-repair-exposed.json";

// Every command here is a run of its own, and the runs of a test meet only in state.json under
// m_dir. That is how a later show can prove that an earlier command was kept.
class Transformations : public Console {
protected:
    // Sets only the scenario and leaves the other options at their defaults, so no answers are
    // supplied. Tests that must answer a question fill in their own Options and call run directly.
    Outcome runOn(const std::string& scenario, const std::vector<std::string>& args) {
        Options options;
        options.scenario = scenario;
        return run(args, options);
    }
    // Reads the file raw, with no parsing, so that two calls compare byte for byte. A missing file
    // yields an empty string, so a file that first appears between two calls counts as a
    // difference as well.
    std::string state() const {
        std::ifstream in(m_dir + "/state.json");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Returns the printed view alone and drops the exit code. Callers use it to compare views, or
    // to get a plain show run out of the way before they take a snapshot of the state.
    std::string config(const std::string& scenario) { return runOn(scenario, {"ctrl", "slot=3", "show", "config"}).out; }
};

// One command with the evidence expected of it. The text in seen is searched for as a substring
// and may span several lines, which also pins the order of the entries. A null seen leaves only
// the check that the view changed at all.
struct Change {
    const char* scenario;
    std::vector<std::string> command;
    const char* seen;  // a line of the next run's "show config"
};

// Takes the view before and after each command, both from separate runs. The commands end in
// "forced", so no question has to be answered and the output must be empty.
TEST_F(Transformations, EachChangeIsSeenByANewRun) {
    // Examples of what the texts prove: drive 1I:1:9 must be the last entry before the "Array B"
    // heading, so it joined array A. Logical drive 2 must follow logical drive 3 directly, so it
    // moved to that drive's array. After the heal, 1I:1:7 must come right after 1I:1:5. The
    // size=max result of 1.81 GB agrees with the maximum of 1852 MB that the size query below
    // reports, as 1852 / 1024 is about 1.81.
    const Change changes[] = {
        {"changes", {"ctrl", "slot=3", "array", "A", "add", "drives=1I:1:9", "forced"},
         "      physicaldrive 1I:1:9 (port 1I:box 1:bay 9, SAS HDD, 1 GB, OK)\n\n\n   Array B"},
        {"changes", {"ctrl", "slot=3", "ld", "1", "modify", "size=max", "forced"}, "logicaldrive 1 (1.81 GB, RAID 5, OK)"},
        {"changes", {"ctrl", "slot=3", "ld", "4", "modify", "raid=0", "forced"}, "logicaldrive 4 (49 MB, RAID 0, OK)"},
        {"changes", {"ctrl", "slot=3", "ld", "2", "modify", "newarray=b", "forced"},
         "      logicaldrive 3 (99 MB, RAID 5, OK)\n      logicaldrive 2 (99 MB, RAID 5, OK)"},
        {"repair", {"ctrl", "slot=3", "array", "B", "heal", "drives=1I:1:7", "forced"},
         "      logicaldrive 2 (146 MB, RAID 1, OK)\n\n      physicaldrive 1I:1:5 (port 1I:box 1:bay 5, SAS HDD, 1 GB, OK)\n"
         "      physicaldrive 1I:1:7"},
        {"data", {"ctrl", "slot=3", "array", "D", "remove", "drives=1I:1:15", "forced"}, nullptr},
    };
    for (const Change& c : changes) {
        // Any key other than "changes" or "repair" selects the data drives scenario, so a new
        // scenario needs its own branch here.
        const std::string scenario = std::string(c.scenario) == "changes" ? kChanges
                                     : std::string(c.scenario) == "repair" ? kRepair
                                                                            : kDataDrives;
        // Each case must start from the scenario as written. Without this the changes of the
        // previous case would carry over and the expected lines would no longer fit. The result is
        // ignored because there may be no file to remove yet.
        std::remove((m_dir + "/state.json").c_str());
        const std::string before = config(scenario);
        const Outcome done = runOn(scenario, c.command);
        // Word 5 is the parameter, such as "drives=1I:1:9", and labels the failing case. A command
        // in this table therefore needs at least six words.
        EXPECT_EQ("", done.out) << c.command[5];
        EXPECT_EQ(0, done.exitCode) << c.command[5];
        const std::string after = config(scenario);
        // For the entry with a null seen this is the only check on the view; the next test looks
        // at where the removed drive went.
        EXPECT_NE(before, after) << c.command[5];
        if (c.seen != nullptr) {
            EXPECT_NE(std::string::npos, after.find(c.seen)) << c.command[5] << "\n" << after;
        }
    }
}

TEST_F(Transformations, ShrinkTakesTheDriveOutOfTheArray) {
    EXPECT_EQ(0, runOn(kDataDrives, {"ctrl", "slot=3", "array", "D", "remove", "drives=1I:1:15", "forced"}).exitCode);
    const std::string after = config(kDataDrives);
    // The blank line and the "Unassigned" heading straight after bay 14 show that it now closes
    // the array's list. Were bay 15 still listed behind it in the array, this text would not be
    // found.
    EXPECT_NE(std::string::npos, after.find("      physicaldrive 1I:1:14 (port 1I:box 1:bay 14, SAS HDD, 1 GB, OK)\n\n   Unassigned"))
        << after;
}

// Unlike the text in Change, out is compared whole, blank lines included. It is a std::string
// because some entries join a shared message to their own ending.
struct Query {
    const char* scenario;
    std::vector<std::string> command;
    std::string out;
    int exitCode;
};

// A "no" to a drive question stops the heal, but a wrong number of drives
// is still reported; with the right number the "no" ends it quietly.
TEST_F(Transformations, HealDeclinedAtAQuestionStillReportsAWrongDriveCount) {
    const std::string question =
        "\nWarning: One or more selected drives are currently exposed to the OS. This\n"
        "         action will cause the physical drive(s) to be removed from the\n"
        "         operating system. Continue? (y/n)\n";
    // Both cases print the question once, even when two drives are named. Two drives then add the
    // count error and exit code 1, while one drive, the right number, ends after the question with
    // exit code 0.
    const struct {
        const char* drives;
        std::string out;
        int exitCode;
    } cases[] = {
        {"drives=1I:1:7,1I:1:8",
         question + "\nError: The number of unassigned drives specified to heal the array must be\n"
                    "       equal to the number of failed physical drives in the array.\n\n",
         1},
        {"drives=1I:1:7", question, 0},
    };
    for (const auto& c : cases) {
        // A plain show runs first, so anything such a run may save is already in the file when the
        // snapshot is taken. A later difference then comes from the heal.
        config(kRepairExposed);
        const std::string before = state();
        Options options;
        options.scenario = kRepairExposed;
        options.input = "n\n";
        // The command leaves out "forced", otherwise the question would not be asked and the "n"
        // would go unused.
        const Outcome r = run({"ctrl", "slot=3", "array", "B", "heal", c.drives}, options);
        EXPECT_EQ(c.out, r.out) << c.drives;
        EXPECT_EQ(c.exitCode, r.exitCode) << c.drives;
        EXPECT_EQ(before, state()) << c.drives;
    }
}

TEST_F(Transformations, QueriesAndRefusalsChangeNothing) {
    const std::string notEnough =
        "\nError: The number of unassigned drives specified to heal the array must be\n       equal to the number of "
        "failed physical drives in the array.\n\n";
    const std::string incomplete =
        "\nError: This command did not complete properly. Please check your configuration \n       for possible hardware or "
        "configuration problems. Use the \"show\" command \n       on devices to show additional details about the "
        "configuration.\n\n";
    // The text ends with a blank line and the next message opens with a line break of its own, so
    // the bootvolume=foo entry expects two blank lines between the two errors.
    const std::string withheld =
        "\nError: This operation is not supported with the current configuration. Use the \n       \"show\" command on "
        "devices to show additional details about the\n       configuration.\n       Reason: Not Applicable\n\n";
    const Query queries[] = {
        {"changes", {"ctrl", "slot=3", "ld", "1", "modify", "size=?"},
         "\nAvailable options are:\n   Max: 1852 (Units in MB)\n   Min: 100 (Units in MB)\n\n", 0},
        // A size below the current one is the console's to refuse: the
        // extension leaves the minimum to its caller.
        {"changes", {"ctrl", "slot=3", "ld", "3", "modify", "size=99", "forced"},
         "\nError: \"size=99\" is not a valid option for logicaldrive 3\n\nAvailable options are:\n   Max: 1952 (Units in MB)\n   "
         "Min: 100 (Units in MB)\n\n",
         1},
        {"changes", {"ctrl", "slot=3", "ld", "4", "modify", "raid=?"},
         "\nAvailable options are:\n   0\n   1 (current value) (default value)\n\n", 0},
        {"changes", {"ctrl", "slot=3", "ld", "2", "modify", "newarray=?"}, "Available options are:\n   array B\n", 0},
        {"changes", {"ctrl", "slot=3", "ld", "4", "modify", "drivetype=?"}, "Available options are:\n   sas\n", 0},
        {"changes", {"ctrl", "slot=3", "array", "A", "add", "drives=?"},
         "\nAvailable options are:\n   1i:1:9\n   1i:1:10\n   1i:1:11\n\nSelect 3 drives maximum, 1 minimum, in increments of 1.\n\n",
         0},
        {"changes", {"ctrl", "slot=3", "array", "A", "add"}, "\nError: Expecting \"<target> add [param[=value]]\"\n\n", 1},
        // The drive-type query is answered after the refusal of the line.
        {"changes", {"ctrl", "slot=3", "array", "A", "add", "drivetype=?"},
         "\nError: Expecting \"<target> add [param[=value]]\"\n\n\nAvailable options are:\n   sas\n", 1},
        {"changes", {"ctrl", "slot=3", "pd", "1I:1:1", "add", "drivetype=?"},
         "\nError: The specified target must be either an array or logical drive.\n\n\nAvailable options are:\n   sas\n", 1},
        {"changes", {"ctrl", "slot=3", "add", "drivetype=?"},
         "\nError: The specified target must be either an array or logical drive.\n\n\nAvailable options are:\n   \n", 1},
        {"changes", {"ctrl", "slot=3", "array", "A", "add", "drives=1I:1:4", "forced"},
         "\nError: Drive 1I:1:4  could not be added to the array because it is not an\n       existing unassigned drive.\n\n", 1},
        {"changes", {"ctrl", "slot=3", "ld", "1", "modify", "newarray=b", "drives=1I:1:9"},
         "\nError: Either an existing array must be specified using the 'newarray=' option,\n       or a list of unassigned "
         "physical drive must be specified using the\n       'drives=' option.\n\n",
         1},
        {"changes", {"ctrl", "slot=3", "ld", "1", "modify", "cacheratio=10"}, "\nError: The specified target must be a controller.\n\n", 1},
        {"changes", {"ctrl", "slot=3", "ld", "1", "modify", "forced"},
         "\nError: Expecting \"<target> modify [param[=value]]\"\n\n", 1},
        {"changes", {"ctrl", "slot=3", "ld", "1", "modify", "size=max"}, "", 0},
        // The controller withholds the boot volume operation: reported, then the value's own error (no listing).
        {"changes", {"ctrl", "slot=3", "ld", "1", "modify", "bootvolume=foo"},
         withheld + "\nError: \"bootvolume=foo\" is not a valid option for logicaldrive 1\n\n", 1},
        {"changes", {"ctrl", "slot=3", "ld", "1", "modify", "bootvolume=?"}, withheld + "\n", 1},
        {"repair", {"ctrl", "slot=3", "array", "B", "heal", "drives=?"},
         "\nAvailable options are:\n   physicaldrive 1I:1:7\n   physicaldrive 1I:1:8\n", 0},
        {"repair", {"ctrl", "slot=3", "array", "B", "heal", "drives=1I:1:7,1I:1:8", "forced"}, notEnough, 1},
        {"repair", {"ctrl", "slot=3", "array", "B", "heal"}, "\nError: Expecting \"<target> heal [drives=value[,value]]\"\n\n", 1},
        {"repair", {"ctrl", "slot=3", "ld", "2", "heal", "drives=1I:1:7"}, "\nError: The specified target must be an array.\n\n", 1},
        // The failed drive is offered for an expansion; the operation then
        // refuses it and sends nothing.
        {"data", {"ctrl", "slot=3", "array", "A", "add", "drives=?"},
         "\nAvailable options are:\n   1i:1:7\n   1i:1:8\n   1i:1:9\n   1i:1:10\n   1i:1:11\n\nSelect 5 drives maximum, 1 "
         "minimum, in increments of 1.\n\n",
         0},
        {"data", {"ctrl", "slot=3", "array", "A", "add", "drives=1I:1:11", "forced"}, incomplete, 1},
        {"data", {"ctrl", "slot=3", "array", "D", "remove", "drives=?"},
         "Available options are:\n   physicaldrive 1I:1:14\n   physicaldrive 1I:1:15\n\nSelect 1 drives maximum, 1 minimum, in "
         "increments of 1.\n\n",
         0},
        {"data", {"ctrl", "slot=3", "array", "A", "remove", "spares=?"}, "Available options are:\n   physicaldrive 1I:1:4\n\n", 0},
    };
    // The state file is not removed between entries, as none of them may alter it. Anything one
    // entry saved would also be there for the entries after it.
    for (const Query& q : queries) {
        const std::string scenario = std::string(q.scenario) == "changes" ? kChanges
                                     : std::string(q.scenario) == "repair" ? kRepair
                                                                            : kDataDrives;
        config(scenario);
        const std::string before = state();
        Options options;
        options.scenario = scenario;
        // Three refusals cover a command that asks more than one question. Commands that ask
        // nothing leave them unread.
        options.input = "n\nn\nn\n";
        const Outcome r = run(q.command, options);
        std::string words;
        // The whole command serves as the label here, because some entries have only four words
        // and a fixed index would run past their end.
        for (const std::string& w : q.command)
            words += w + " ";
        // The declined extension's answer is the question itself.
        if (q.command.back() != "size=max") {
            EXPECT_EQ(q.out, r.out) << words;
        }
        // For the unforced size=max entry, whose output is not compared, the exit code of 0 and
        // the unchanged state are what show that declining did nothing.
        EXPECT_EQ(q.exitCode, r.exitCode) << words;
        EXPECT_EQ(before, state()) << words;
    }
}

} // namespace
