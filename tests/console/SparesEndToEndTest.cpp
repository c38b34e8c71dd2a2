// Runs vekcli-sim's spare commands on a rollback-capable controller with
// roaming spares and on a plain one: spares added, retyped and removed and
// the spare activation mode set, each seen by a new run; listings,
// declined questions and refusals (the split-mirror command's among them)
// leave the state file byte-identical.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

// The tests address two controllers of this scenario: slot 0 with drives on port 1I and slot 1
// with drives on port 2I. The expected texts below follow its arrays and drives, so an edit there
// has to be matched here.
const std::string kSpares = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/spares.json";

// Runs the program on kSpares with the fixture's state file kept between runs, which is how a
// second run shows what the first one changed. Tests delete state.json in m_dir to begin from the
// scenario again. parameterByte() looks past the listings into that saved file.
class Spares : public Console {
protected:
    Outcome runOn(const std::vector<std::string>& args, const std::string& input = "") {
        // withState is left as it is, so the state lasts from call to call within a test. The
        // input holds the answers to questions; by default there is none, so a change that would
        // ask is given "forced".
        Options options;
        options.scenario = kSpares;
        options.input = input;
        return run(args, options);
    }
    // The byte of the controller's saved parameter block; a block saved
    // empty holds nothing but zeros.
    int parameterByte(const std::string& serial, std::size_t index) const {
        const std::string text = savedState();
        // The state is searched as plain text, so this depends on how it is written: one blank
        // after the colon, and the block somewhere behind the serial. For an unknown serial the
        // inner find() gives npos, the outer one then finds nothing, and the result is -1.
        const std::string key = "\"parameters\": \"";
        const std::size_t at = text.find(key, text.find("\"" + serial + "\""));
        if (at == std::string::npos)
            return -1;
        const std::size_t start = at + key.size();
        // The hex digits up to the closing quote, two for a byte.
        const std::string block = text.substr(start, text.find('"', start) - start);
        if (block.empty())
            return 0;
        // Byte 125 is the digits at 250 and 251, so the block needs at least 252 of them; a
        // shorter one gives -1.
        return block.size() < 2 * index + 2 ? -1 : std::stoi(block.substr(2 * index, 2), nullptr, 16);
    }
};

// Puts the controller in front of a command's words: on("0", {"show", "config"}) gives ctrl,
// slot=0, show, config.
std::vector<std::string> on(const char* slot, std::initializer_list<std::string> words) {
    std::vector<std::string> all = {"ctrl", std::string("slot=") + slot};
    all.insert(all.end(), words.begin(), words.end());
    return all;
}

// What slot 0 offers as spares for array A. Drives 9 and 17 are on this list, yet "allunassigned"
// adds just 7 and 8 in the test of changes. The closing blank line is left to the places that use
// the text.
const std::string kCandidates =
    "\nAvailable options are:\n   physicaldrive 1I:1:7\n   physicaldrive 1I:1:8\n   physicaldrive 1I:1:9\n"
    "   physicaldrive 1I:1:17\n";
// Comes with exit code 0: drives left out do not make the command fail.
const std::string kLeftOut =
    "\n\nWarning: Only those drives which were in an OK state and either\nunassigned or previously designated as a "
    "spare were added\nto the array.\n\n";
// The modes as the scenario starts out, with failure both current and default. The controller's
// "modify" and the array's "add" print the same list.
const std::string kModes = "\nAvailable options are:\n   failure (current value) (default value)\n   predictive\n\n";
// Stops after the sentence because the rest varies: a Reason line in most rows, a bare blank line
// for the rollback on slot 1.
const std::string kUnsupported =
    "\nError: This operation is not supported with the current configuration. Use the \n       \"show\" command on devices "
    "to show additional details about the\n       configuration.\n";

struct Change {
    // Ends in "forced", so nothing is asked, with the telling word just before it. The loop takes
    // its labels from these positions, so a new row has to keep that order.
    std::vector<std::string> command;
    std::string out;
    std::vector<std::string> view;  // the next run that shows the change
    // A piece of the view that must be missing before the change and present after it. Several
    // pieces run on to the heading "Array B", so one more spare behind the last named drive would
    // break the match.
    const char* seen;
};

TEST_F(Spares, EachChangeIsSeenByANewRun) {
    const std::vector<std::string> config0 = on("0", {"show", "config"});
    const Change changes[] = {
        {on("0", {"array", "A", "add", "spares=1I:1:7", "forced"}), "", config0,
         "      physicaldrive 1I:1:3 (port 1I:box 1:bay 3, SAS HDD, 1 GB, OK, shared spare)\n"
         "      physicaldrive 1I:1:7 (port 1I:box 1:bay 7, SAS HDD, 1 GB, OK, spare)\n\n\n   Array B"},
        // "modify" names only the new drive: the shared spare leaves the array.
        {on("0", {"array", "A", "modify", "spares=1I:1:7", "forced"}), "", config0,
         "      physicaldrive 1I:1:2 (port 1I:box 1:bay 2, SAS HDD, 1 GB, OK)\n"
         "      physicaldrive 1I:1:7 (port 1I:box 1:bay 7, SAS HDD, 1 GB, OK, spare)\n\n\n   Array B"},
        // Every unassigned drive that fits: the failing, small and SATA ones stay out.
        {on("0", {"array", "A", "add", "spares=allunassigned", "forced"}), kLeftOut, config0,
         "      physicaldrive 1I:1:7 (port 1I:box 1:bay 7, SAS HDD, 1 GB, OK, spare)\n"
         "      physicaldrive 1I:1:8 (port 1I:box 1:bay 8, SAS HDD, 1 GB, OK, spare)\n\n\n   Array B"},
        {on("0", {"array", "D", "modify", "sparetype=autoreplace", "forced"}), "", on("0", {"array", "D", "show"}),
         "      Spare Type: autoreplace\n"},
        // The spare shared with array B leaves array A and stays B's.
        {on("0", {"array", "A", "modify", "sparetype=autoreplace", "forced"}), "", config0,
         "      physicaldrive 1I:1:6 (port 1I:box 1:bay 6, SAS HDD, 1 GB, OK)\n"
         "      physicaldrive 1I:1:3 (port 1I:box 1:bay 3, SAS HDD, 1 GB, OK, spare)\n"},
        {on("0", {"array", "A", "remove", "spares=all", "forced"}), "", config0,
         "      physicaldrive 1I:1:2 (port 1I:box 1:bay 2, SAS HDD, 1 GB, OK)\n\n\n   Array B"},
        {on("0", {"modify", "spareactivationmode=predictive", "forced"}), "", on("0", {"show", "detail"}),
         "   Spare Activation Mode: Activate on physical drive predictive failure\n"},
        {on("1", {"array", "A", "add", "spares=2I:1:3", "forced"}), "", on("1", {"show", "config"}),
         "      physicaldrive 2I:1:3 (port 2I:box 1:bay 3, SAS HDD, 1 GB, OK, spare)\n"},
    };
    for (const Change& c : changes) {
        // Without its state file a run begins from the scenario, so no row builds on the changes
        // of the rows before it and their order is free.
        std::remove((m_dir + "/state.json").c_str());
        const std::string before = runOn(c.view).out;
        const Outcome done = runOn(c.command);
        // For the first row this gives "array spares=1I:1:7".
        const std::string words = c.command[2] + " " + c.command[c.command.size() - 2];
        EXPECT_EQ(c.out, done.out) << words;
        EXPECT_EQ(0, done.exitCode) << words;
        const std::string after = runOn(c.view).out;
        // A text that the scenario shows anyway would otherwise pass for a change.
        EXPECT_EQ(std::string::npos, before.find(c.seen)) << words;
        EXPECT_NE(std::string::npos, after.find(c.seen)) << words << "\n" << after;
    }
}

// The display sort records where it placed each spare; were that record
// left behind, the drive list would move the shared spare under the next
// array's heading. It stays under the first array it serves.
TEST_F(Spares, DriveListKeepsTheSharedSpareUnderItsFirstArrayNotTheNextArraysHeading) {
    const Outcome r = runOn(on("0", {"pd", "all", "show"}));
    EXPECT_EQ(0, r.exitCode);
    // One search over the whole stretch fixes the order: 1I:1:3 has to be the last drive under
    // Array A and 1I:1:4 the first under Array B. Separate searches for the lines would also match
    // a spare under the wrong heading.
    EXPECT_NE(std::string::npos,
              r.out.find("\n   Array A\n\n"
                         "      physicaldrive 1I:1:1 (port 1I:box 1:bay 1, SAS HDD, 1 GB, OK)\n"
                         "      physicaldrive 1I:1:2 (port 1I:box 1:bay 2, SAS HDD, 1 GB, OK)\n"
                         "      physicaldrive 1I:1:3 (port 1I:box 1:bay 3, SAS HDD, 1 GB, OK, shared spare)\n\n"
                         "   Array B\n\n"
                         "      physicaldrive 1I:1:4 (port 1I:box 1:bay 4, SAS HDD, 1 GB, OK)\n"))
        << r.out;
}

TEST_F(Spares, PredictiveActivationIsKeptInTheSavedParameterBlock) {
    // An ASSERT, because the saved block says nothing about the mode if the command itself failed.
    ASSERT_EQ(0, runOn(on("0", {"modify", "spareactivationmode=predictive", "forced"})).exitCode);
    // The mode is the top bit of byte 125. The mask leaves the other seven bits out of the
    // comparison, so the test does not depend on them.
    EXPECT_EQ(0x80, parameterByte("SP-MAIN", 125) & 0x80);
    // Goes on from the state just saved, where the mode is predictive, so the bit has to be
    // cleared and not merely left at zero.
    ASSERT_EQ(0, runOn(on("0", {"modify", "spareactivationmode=failure", "forced"})).exitCode);
    EXPECT_EQ(0, parameterByte("SP-MAIN", 125) & 0x80);
}

struct Query {
    std::vector<std::string> command;
    std::string out;
    // 0 for a list of options and for a question answered with "no"; 1 wherever an error is
    // printed, also when a question was declined before it.
    int exitCode;
};

// Three kinds of row go through one loop: option lists asked for with "?", questions that get a
// "no", and commands refused with an error. Rows with "forced" skip the question, which shows that
// the refusal does not hang on the answer.
TEST_F(Spares, ListingsDeclinesAndRefusalsChangeNothing) {
    // A drive that slot 0 refuses as a spare is answered with the error first and then the drives
    // that would do.
    const std::string afterError = kCandidates + "\n";
    const Query queries[] = {
        {on("0", {"array", "A", "add", "spares=?"}), kCandidates + "\n", 0},
        {on("0", {"array", "A", "add", "spares=1I:1:7", "sparetype=?"}),
         "\nAvailable options are:\n   dedicated (current) (default)\n   autoreplace\n\n", 0},
        {on("0", {"array", "A", "add", "spares=1I:1:7", "sparetype=bogus"}),
         "\nError: Available options are:\n          dedicated (current) (default)\n          autoreplace\n\n", 1},
        {on("0", {"array", "A", "add", "spares=1I:1:7", "spareactivationmode=?"}), kModes, 0},
        {on("0", {"array", "A", "add", "spares=1I:1:12", "forced"}),
         "\nError: Could not add drive 1I:1:12 due to drive mixing.\n\n" + afterError, 1},
        // Too small for the array: the roaming controller does not offer it.
        {on("0", {"array", "A", "add", "spares=1I:1:11", "forced"}), "\nError: Invalid parameters. 1I:1:11\n\n" + afterError, 1},
        {on("0", {"array", "C", "add", "spares=1I:1:7"}),
         "\nWarning: One or more spare drives are failed. If you continue, the failed\n         spares will be automatically "
         "removed from the array. Continue? (y/n) \n",
         0},
        {on("0", {"array", "A", "add", "spares=1I:1:7", "sparetype=autoreplace"}),
         "\nWarning: Any existing spare drives of a different spare type will be removed.\n         Continue? (y/n)\n", 0},
        // A "no" to the shared-spare question stops the change without a message.
        {on("0", {"array", "A", "modify", "sparetype=autoreplace"}),
         "\nWarning: Setting the sparetype mode to \"autoreplace\" will cause all shared\n         dedicated spares to be "
         "removed from this array. Continue? (y/n) \n",
         0},
        // A failed spare is reported after the confirmation, also after a "no".
        {on("0", {"array", "C", "modify", "sparetype=autoreplace"}),
         "\nWarning: Any existing spare drives of a different spare type will be removed.\n         Continue? (y/n)\n"
         "\nError: One or more spare drives are currently failed. Please remove any failed \n       spares and try "
         "again.\n\n",
         1},
        {on("0", {"array", "C", "modify", "sparetype=autoreplace", "forced"}),
         "\nError: One or more spare drives are currently failed. Please remove any failed \n       spares and try "
         "again.\n\n",
         1},
        {on("0", {"modify", "spareactivationmode=?"}), kModes, 0},
        {on("0", {"modify", "spareactivationmode=predictive"}),
         "\nWarning: Enabling Predictive Spare Activation Mode on an array that contains\n         physical drives in "
         "predictive failure state will trigger an immediate \n         rebuild of the spare drive.\n         \n         "
         "Continue? (y/n) \n",
         0},
        {on("0", {"modify", "spareactivationmode=failure"}),
         "\nWarning: Disabling Predictive Spare Activation Mode will remove all spare\n         drive(s) from arrays that "
         "contain only RAID 0 logical drives.  Any\n         spare rebuilds currently under way will complete and the "
         "predictive\n         failure drive will be put offline, even after Predictive Spare\n         Activation Mode "
         "is disabled.\n         \n         Continue? (y/n)\n",
         0},
        {on("0", {"array", "A", "modify", "spareactivationmode=predictive", "forced"}),
         "\nError: The specified target must be a controller.\n\n", 1},
        {on("1", {"modify", "spareactivationmode=?"}), kUnsupported + "       Reason: Not supported\n\n", 1},
        {on("1", {"array", "A", "add", "spares=2I:1:4"}),
         "\nWarning: One or more SEDs have been selected for this array. If a SED becomes\n         locked, the volumes on "
         "the array may become degraded or inaccessible. \n         If this occurs, unlock the SED(s) and warm boot "
         "the server.\n         Continue? (y/n)\n",
         0},
        // A drive that is not there stops the command after the walk: the good one is not added either.
        {on("1", {"array", "A", "add", "spares=2I:1:3,,2I:1:9", "forced"}),
         "\nError: Drive 2I:1:9 can not be added to the array as a spare. This drive is not\n       an existing spare, is "
         "not an unassigned drive or is in a state that is\n       preventing the operation from completing. Use the "
         "\"show\" command to\n       check the status of the drive you are attempting to use.\n\n",
         1},
        {on("1", {"array", "A", "add", "spares=,", "forced"}), "\nError: Invalid parameters. No valid drives specified.\n\n", 1},
        // The keyword reaches its handler; no reader publishes the switch's support, so nothing is offered.
        {on("0", {"modify", "replacemissingspares=yes"}),
         "\nError: \"replacemissingspares=yes\" is not a valid option for Dravin in Slot 0\n       (Embedded)\n\n   "
         "There are no options currently available.\n\n",
         1},
        // This controller splits mirrors offline only: every action is refused online.
        {on("0", {"array", "A", "splitmirror", "action=?"}), "\nError: There are no options currently available.\n\n", 1},
        {on("0", {"array", "A", "splitmirror", "action=splitwithbackup", "forced"}),
         kUnsupported + "       Reason: Online split mirror not supported\n\n", 1},
        {on("0", {"array", "A", "splitmirror"}), "\nError: Missing parameter. \"action\"\n\n", 1},
        {on("0", {"array", "A", "splitmirror", "action=bogus"}), "\nError: Invalid parameters. \"action\"\n\n", 1},
        {on("0", {"ld", "1", "splitmirror", "action=?"}), "\nError: The specified target must be an array.\n\n", 1},
        {on("1", {"array", "A", "splitmirror", "action=rollback"}), kUnsupported + "\n", 1},
    };
    for (const Query& q : queries) {
        std::remove((m_dir + "/state.json").c_str());
        // A plain listing goes first, so that whatever a run writes by itself is in the file
        // before the copy is taken. What differs later is then the work of the command under test.
        runOn(on("0", {"show", "config"}));
        const std::string before = savedState();
        // Three times "no", more than the rows need: at most one question shows up in an expected
        // text. Commands that ask nothing are given the same input.
        const Outcome r = runOn(q.command, "n\nn\nn\n");
        // The whole command serves as the label, since many rows differ in a single word.
        std::string words;
        for (const std::string& w : q.command)
            words += w + " ";
        EXPECT_EQ(q.out, r.out) << words;
        EXPECT_EQ(q.exitCode, r.exitCode) << words;
        // The file is compared as text, so even a save of the same settings in another layout
        // would be noticed.
        EXPECT_EQ(before, savedState()) << words;
    }
}

} // namespace
