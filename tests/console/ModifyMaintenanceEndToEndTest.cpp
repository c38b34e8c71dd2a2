// Runs vekcli-sim's modify keywords of the caches, the boot volumes and the
// drive maintenance on the modify-maintenance scenario: every change is seen
// by a new run, and every query, "no" and refusal leaves the state file
// byte-identical.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

// Each test passes command words to separate runs of the console, then judges a change by what a
// later run shows or by the text of the saved state. The helpers build on each other: on() makes
// the words, runOn() runs them on the one scenario, expectSet() demands a silent success, and
// shown() and detail() read a value back. The state carries over from run to run within a test, so
// the order of steps matters. The two tests that alter the scenario call run() directly, because
// runOn() fixes it. Most expected texts are compared to the byte, blanks before line breaks
// included.
const std::string kScenario = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/modify-maintenance.json";

// Ends before the reason, which the caller appends together with the closing blank line. The erase
// refusals carry the same sentence but wrap it at other places, so they can't share this constant.
const std::string kNoSuchOperation =
    "\nError: This operation is not supported with the current configuration. Use the \n       \"show\" command on "
    "devices to show additional details about the\n       configuration.\n";

// Nothing is kept in members here: whatever one run hands to the next goes through the saved state
// that savedState() reads.
class ModifyMaintenance : public Console {
protected:
    // Options are built anew on each call, so neither the answers nor the offline flag of one run
    // reach the next. The input holds one line per question: "y\nn\n" accepts the first and
    // declines the second.
    Outcome runOn(const std::vector<std::string>& args, const std::string& input = "", bool offline = false) {
        Options options;
        options.scenario = kScenario;
        options.input = input;
        options.offline = offline;
        return run(args, options);
    }
    // The slot is fixed at 0, so tests on slots 1, 3 and 5 spell their words out. For example, "pd
    // 1I:1:4" with {"stoperase"} becomes ctrl slot=0 pd 1I:1:4 modify stoperase, and an empty
    // target addresses the controller itself.
    static std::vector<std::string> on(const std::string& target, const std::vector<std::string>& rest) {
        std::vector<std::string> words = {"ctrl", "slot=0"};
        // The target is cut at its first blank, so it must hold one: without it, find() gives
        // npos, npos + 1 wraps to 0, and the whole word would be added twice.
        if (!target.empty())
            words.insert(words.end(), {target.substr(0, target.find(' ')), target.substr(target.find(' ') + 1)});
        words.push_back("modify");
        words.insert(words.end(), rest.begin(), rest.end());
        return words;
    }
    // No answers are passed, and any output is a failure. A change that asks a question therefore
    // needs "forced" here, and a call without "forced" also proves that nothing was asked.
    void expectSet(const std::vector<std::string>& args) {
        const Outcome set = runOn(args);
        EXPECT_EQ("", set.out) << args.back();
        EXPECT_EQ(0, set.exitCode) << args.back();
    }
    // The first line of the shown text that holds the label, without its indent.
    std::string shown(const std::vector<std::string>& args, const std::string& label) {
        // The exit code of the show is not looked at; a show that fails is noticed by its text
        // lacking the label.
        const std::string out = runOn(args).out;
        const std::string::size_type at = out.find(label);
        if (at == std::string::npos)
            return "(no " + label + ")";
        // If the label is on a last line without a line feed, find() gives npos and substr() stops
        // at the end of the text.
        return out.substr(at, out.find('\n', at) - at);
    }
    std::string detail(const std::string& label) { return shown({"ctrl", "slot=0", "show", "detail"}, label); }

    // Each case runs after a first change made the state file; the state
    // must not move.
    struct Unchanged {
        std::vector<std::string> args;
        std::string input;
        // Empty means "not compared", not "prints nothing"; it suits cases where only the exit
        // code and the state matter.
        std::string out;
        int exitCode;
    };
    // The cases run one after another on the same state. Since the reference text is read once, a
    // case that moves the state usually makes the later ones fail too, so look at the first
    // failure.
    void expectUnchanged(const std::vector<Unchanged>& cases) {
        expectSet(on("", {"cacheratio=60/40", "forced"}));
        const std::string before = savedState();
        // Without a saved state the comparisons below would be between empty texts. ASSERT leaves
        // this function only, which is why it must return void; the calling test goes on.
        ASSERT_FALSE(before.empty());
        for (const Unchanged& c : cases) {
            const Outcome r = runOn(c.args, c.input);
            std::string words;
            for (const std::string& w : c.args)
                words += w + " ";
            if (!c.out.empty()) {
                EXPECT_EQ(c.out, r.out) << words;
            }
            // The printed text goes into the message because a case with an empty expected text
            // would otherwise fail without showing what the console said.
            EXPECT_EQ(c.exitCode, r.exitCode) << words << r.out;
            EXPECT_EQ(before, savedState()) << words;
        }
    }
};

// Only the write share is limited: 40 passes, while 75 and 80 both come out as 50 and the read
// share takes the rest.
TEST_F(ModifyMaintenance, CacheRatioIsCappedToTheBatteryBackedShare) {
    // 60/40 stays within the protected half; 25/75 with "forced" is cut to 50/50.
    expectSet(on("", {"cacheratio=60/40", "forced"}));
    EXPECT_EQ("Cache Ratio: 60% Read / 40% Write", detail("Cache Ratio:"));
    expectSet(on("", {"cacheratio=25/75", "forced"}));
    EXPECT_EQ("Cache Ratio: 50% Read / 50% Write", detail("Cache Ratio:"));
    // "yes" to the question applies the ratio it names.
    expectSet(on("", {"cacheratio=60/40", "forced"}));
    // The ratio was put back to 60/40 just before. Otherwise the 50/50 left by the forced run
    // would satisfy the last check even if the "y" had done nothing.
    const Outcome asked = runOn(on("", {"cacheratio=20/80"}), "y\n");
    EXPECT_NE(std::string::npos, asked.out.find("adjusted to\n         50% read / 50% write. Continue? (y/n)")) << asked.out;
    EXPECT_EQ(0, asked.exitCode);
    EXPECT_EQ("Cache Ratio: 50% Read / 50% Write", detail("Cache Ratio:"));
}

// Each case is refused for a different reason. The second one uses slot 0, whose controller
// accepts a ratio, so that the logical drive as target is the only thing wrong.
TEST_F(ModifyMaintenance, CacheStatusGatesTheRatio) {
    const std::vector<RunCase> cases = {
        {{"ctrl", "slot=1", "modify", "cacheratio=50/50"},
         "\nError: Caching is currently disabled for all logical drives. Setting the cache \n       ratio is not allowed "
         "until a logical drive enables caching.\n\n",
         1},
        {{"ctrl", "slot=0", "ld", "1", "modify", "cacheratio=50/50"}, "\nError: The specified target must be a controller.\n\n", 1},
        // No backup power: the ratio is not offered at all.
        {{"ctrl", "slot=5", "modify", "cacheratio=50/50"},
         "\nError: \"cacheratio=50/50\" is not a valid option for VEK VEK RAID 8i in Slot 5\n\n   There are no options "
         "currently available.\n\n",
         1},
    };
    // VEKTEST has a kScenario too. The plain name means the one in this file, because a using
    // directive makes names visible as if at global scope, where the nearer declaration hides
    // them.
    expectRuns(cases, kScenario);
}

// Queries that are answered and questions that are declined end with 0, refusals with 1. An exit
// code of 0 is thus no sign of a change, and only the state comparison tells. Cases that answer
// "n" leave out "forced", which would suppress the question.
TEST_F(ModifyMaintenance, QueriesRefusalsAndNoChangeNothing) {
    const std::string notController = "\nError: The specified target must be a controller.\n\n";
    // The order of the table is free as long as no case changes anything. The bootvolume query
    // lists its options without a "current drive" because slot 0 has no boot volumes at this
    // point; BootVolumesAreSetAndCleared shows the list once they are set.
    expectUnchanged({
        {on("", {"cacheratio=?"}), "", "", 0},
        {on("", {"cacheratio=20/80"}), "n\n", "", 0},
        {on("", {"cacheratio=abc"}), "", "", 1},
        {on("", {"nobatterywritecache=?"}), "",
         "\nAvailable options are:\n   disable (current value) (default value)\n   enable\n\n", 0},
        {on("", {"nobatterywritecache=enable"}), "n\n", "", 0},
        {on("", {"nobatterywritecache=maybe", "forced"}), "",
         "\nError: Expecting \"nobatterywritecache=enable|disable|default|?\"\n\n", 1},
        {on("ld 1", {"nobatterywritecache=enable"}), "", notController, 1},
        {on("", {"drivewritecache=enable", "usage=configured"}), "n\n", "", 0},
        {on("", {"drivewritecache=?", "usage=?"}), "", "\nError: Only one query can be issued at a time.\n\n", 1},
        {on("", {"drivewritecache=enable"}), "", "\nError: Parameter \"usage\" must be specified.\n\n", 1},
        {on("", {"drivewritecache=unchanged", "usage=hba"}), "",
         "\nError: Invalid value for \"usage\".\n\nAvailable options are:\n   configured\n\n", 1},
        {on("", {"drivewritecache=maybe"}), "",
         "\nError: Invalid value for \"drivewritecache\".\n\nAvailable options are:\n   default (default value)\n   "
         "enable\n   disable\n   unchanged\n\n",
         1},
        {on("ld 1", {"bootvolume=?"}), "", "\nAvailable options are:\n   primary\n   secondary\n   none\n\n", 0},
        {on("ld all", {"bootvolume=?"}), "", "\nError: Only one logical drive can be specified for this operation.\n\n", 1},
        {on("", {"bootvolume=primary"}), "",
         "\nError: Invalid parameters. When targeting a controller only the \"none\",\n       \"clearprimary\" or "
         "\"clearsecondary\" options are valid to enable clearing \n       of the primary and secondary boot "
         "volumes.\n\n",
         1},
        {on("ld 1", {"bootvolume=clearprimary"}), "", "", 1},
        {on("", {"bootcontroller=enable"}), "", "\nError: This command is only valid in the offline environment\n\n", 1},
        {on("", {"readcache=128"}), "", "\nError: This command is only valid in the offline environment\n\n", 1},
        {on("ld 1", {"number=0"}), "", "\nError: Value must be between 1 and 64\n\n", 1},
        {on("ld 1", {"number=65"}), "", "\nError: Value must be between 1 and 64\n\n", 1},
        // As an int the number is 2^31 + 1 - 2^32, below 1.
        {on("ld 1", {"number=2147483649"}), "", "\nError: Value must be between 1 and 64\n\n", 1},
        {on("ld 1", {"number=2", "size=3"}), "", "\nError: Syntax error at \"size\"\n\n", 1},
        {on("ld all", {"number=2"}), "", "\nError: Must specify only one device for this operation.\n\n", 1},
        {on("array A", {"consolidatespace"}), "n\n", "", 0},
        {on("ld 1", {"ldrefresh"}), "", "\nError: The specified target must be an array.\n\n", 1},
        {on("pd 1I:1:1", {"failpd"}), "n\n", "", 0},
        {on("pd 1I:1:4", {"erase", "erasepattern=?"}), "",
         "physicaldrive 1I:1:4 \nAvailable options are:\n   random_random_zero (default value)\n   random_zero\n   zero\n\n", 0},
        {on("pd 1I:1:4", {"erase", "erasepattern=zero"}), "n\n", "", 0},
        {on("pd 1I:1:4", {"stoperase"}), "", "", 1},
        // Both cached drives selected: the last-drive question.
        {on("ld all", {"caching=disable"}), "n\n",
         "\nWarning: If no logical drives are enabled for caching, the cache ratio will be \n         set to 100% "
         "Read/0% Write. Continue? (y/n)\n",
         0},
        {on("ld 1", {"caching=?"}), "", "\nAvailable options are:\n   enable (current value) (default value)\n   disable\n\n", 0},
        {on("ld 1", {"led=?"}), "", "\nAvailable options are:\n   on\n   off\n", 0},
        {on("ld 1", {"led=on", "duration=0"}), "", "", 1},
        {on("ld 1", {"led=on", "duration=?"}), "", "", 0},
    });
}

TEST_F(ModifyMaintenance, LogicalDriveCachingAndTheDriveWriteCacheAreSeenByTheNextRun) {
    expectSet(on("ld 1", {"caching=disable", "forced"}));
    EXPECT_EQ("Caching:  Disabled", shown({"ctrl", "slot=0", "ld", "1", "show"}, "Caching:"));
    // The second drive is read as well, to catch a change that reaches every logical drive of the
    // controller instead of the one named.
    EXPECT_EQ("Caching:  Enabled", shown({"ctrl", "slot=0", "ld", "2", "show"}, "Caching:"));
    // Disabling runs without "forced" and so must not ask, whereas enabling does ask and needs it
    // below.
    expectSet(on("", {"drivewritecache=disable", "usage=configured"}));
    EXPECT_EQ("Configured Drive Write Cache Policy: Disable", detail("Configured Drive Write Cache Policy:"));
    expectSet(on("", {"drivewritecache=enable", "usage=configured", "forced"}));
    EXPECT_EQ("Configured Drive Write Cache Policy: Enable", detail("Configured Drive Write Cache Policy:"));
}

TEST_F(ModifyMaintenance, NoBatteryWriteCacheDisableCutsTheRatioBack) {
    expectSet(on("", {"nobatterywritecache=enable", "forced"}));
    EXPECT_EQ("No-Battery Write Cache: Enabled", detail("No-Battery Write Cache:"));
    // With the setting on, the whole cache may hold writes.
    expectSet(on("", {"cacheratio=25/75"}));
    // The same 25/75 is cut to 50/50 while the setting is off. Here it was set without "forced"
    // and without a question, so the limit itself has moved.
    EXPECT_EQ("Cache Ratio: 25% Read / 75% Write", detail("Cache Ratio:"));
    // The 75% write share no longer fits once the setting is off. A single "y" covers both
    // changes, and the two reads below check each of them.
    const Outcome asked = runOn(on("", {"nobatterywritecache=disable"}), "y\n");
    EXPECT_NE(std::string::npos, asked.out.find("50% read / 50% write. Continue? (y/n)")) << asked.out;
    EXPECT_EQ(0, asked.exitCode);
    EXPECT_EQ("No-Battery Write Cache: Disabled", detail("No-Battery Write Cache:"));
    EXPECT_EQ("Cache Ratio: 50% Read / 50% Write", detail("Cache Ratio:"));
}

// Slot 5 has no backup power, while slot 0 has a source that is not fully charged. Neither
// searched text contains the other, so each check tells the two wordings apart.
TEST_F(ModifyMaintenance, NoBatteryWarningNamesTheMissingBackupPower) {
    const Outcome none = runOn({"ctrl", "slot=5", "modify", "nobatterywritecache=enable"}, "n\n");
    EXPECT_NE(std::string::npos, none.out.find("without a backup power source")) << none.out;
    const Outcome charged = runOn(on("", {"nobatterywritecache=enable"}), "n\n");
    EXPECT_NE(std::string::npos, charged.out.find("without a fully charged\n         backup power source")) << charged.out;
}

TEST_F(ModifyMaintenance, BootVolumesAreSetAndCleared) {
    expectSet(on("ld 1", {"bootvolume=primary"}));
    expectSet(on("ld 2", {"bootvolume=secondary"}));
    EXPECT_EQ("Primary Boot Volume: logicaldrive 1 (604D4B2D4D41494E0000000000000001)", detail("Primary Boot Volume:"));
    EXPECT_EQ("Secondary Boot Volume: logicaldrive 2 (604D4B2D4D41494E0000000000000002)", detail("Secondary Boot Volume:"));
    // The query goes to drive 1 but names the holder of both slots, so drive 2 appears in the
    // answer too.
    EXPECT_EQ("\nAvailable options are:\n   primary (current drive: logicaldrive 1)\n   secondary (current drive: "
              "logicaldrive 2)\n   none\n\n",
              runOn(on("ld 1", {"bootvolume=?"})).out);
    // "none" empties only the slot the drive holds.
    expectSet(on("ld 1", {"bootvolume=none"}));
    EXPECT_EQ("Primary Boot Volume: None", detail("Primary Boot Volume:"));
    EXPECT_EQ("Secondary Boot Volume: logicaldrive 2 (604D4B2D4D41494E0000000000000002)", detail("Secondary Boot Volume:"));
    const std::string before = savedState();
    // Drive 1 holds no slot any more. Clearing it again is still a silent success, and it must not
    // touch the secondary slot that drive 2 holds.
    expectSet(on("ld 1", {"bootvolume=none"}));
    EXPECT_EQ(before, savedState());
    expectSet(on("", {"bootvolume=clearsecondary"}));
    EXPECT_EQ("Secondary Boot Volume: None", detail("Secondary Boot Volume:"));
}

TEST_F(ModifyMaintenance, NoneOnAControllerClearsTheBootVolumesItWasGiven) {
    const std::vector<std::string> detailOfSlot1 = {"ctrl", "slot=1", "show", "detail"};
    // Read before the change, so that the "None" expected afterwards is the work of the command
    // and not how the scenario began.
    EXPECT_EQ("Primary Boot Volume: logicaldrive 1 (604D4B2D4E4F54434647000000000001)",
              shown(detailOfSlot1, "Primary Boot Volume:"));
    // Aimed at a controller, "none" leaves both slots empty, while aimed at a logical drive it
    // frees only the slot which that drive holds.
    expectSet({"ctrl", "slot=1", "modify", "bootvolume=none"});
    EXPECT_EQ("Primary Boot Volume: None", shown(detailOfSlot1, "Primary Boot Volume:"));
    EXPECT_EQ("Secondary Boot Volume: None", shown(detailOfSlot1, "Secondary Boot Volume:"));
}

TEST_F(ModifyMaintenance, LabelNumberAndLedAreSeenByTheNextRun) {
    // The label is the marker that identifies the drive once its number changes: it is set on
    // drive 2, found on drive 1 after the first renumbering, and found on drive 2 again after the
    // second.
    expectSet(on("ld 2", {"logicaldrivelabel=db04"}));
    expectSet(on("ld 2", {"number=1"}));
    EXPECT_EQ("Logical Drive Label: db04", shown({"ctrl", "slot=0", "ld", "1", "show"}, "Logical Drive Label:"));
    // The number is read as an int modulo 2^32: 2^32 + 2 is 2.
    expectSet(on("ld 1", {"number=4294967298"}));
    EXPECT_EQ("Logical Drive Label: db04", shown({"ctrl", "slot=0", "ld", "2", "show"}, "Logical Drive Label:"));
    const std::string before = savedState();
    expectSet(on("ld 2", {"led=on", "duration=60"}));
    // The LED is checked in the saved state instead of through a show, first for any difference
    // and then for the stored entry.
    EXPECT_NE(before, savedState());
    EXPECT_NE(std::string::npos, savedState().find("\"maintenance\"")) << savedState();
    // The stored value is ten times the seconds plus one: 60 gives 601, and 30 below gives 301.
    // The searched text has one blank after the colon, so it also depends on the layout of the
    // state file.
    EXPECT_NE(std::string::npos, savedState().find("\"duration\": 601")) << savedState();
    // So is the duration, as an unsigned number: 2^32 + 30 is 30 seconds.
    expectSet(on("ld 2", {"led=on", "duration=4294967326"}));
    EXPECT_NE(std::string::npos, savedState().find("\"duration\": 301")) << savedState();
}

TEST_F(ModifyMaintenance, EraseAndItsStopAreSeenByTheNextRun) {
    expectSet(on("pd 1I:1:4", {"erase", "erasepattern=zero", "forced"}));
    EXPECT_EQ("Status: Erase In Progress", shown({"ctrl", "slot=0", "pd", "1I:1:4", "show"}, "Status:"));
    expectSet(on("pd 1I:1:4", {"stoperase"}));
    // This only demands that the erase is no longer running; the exact wording after a stop is
    // checked in the test with the array inside the header.
    EXPECT_NE("Status: Erase In Progress", shown({"ctrl", "slot=0", "pd", "1I:1:4", "show"}, "Status:"));
    // A drive whose erase finished comes back into service.
    expectSet(on("pd 1I:1:3", {"erase", "erasepattern=zero", "forced"}));
    // The scenario's drives differ in how far an erase gets: 1I:1:4 is still erasing at the next
    // run and can be stopped, while 1I:1:3 has already finished and can be enabled again.
    EXPECT_EQ("Status: Erase Complete. Reenable Before Using.", shown({"ctrl", "slot=0", "pd", "1I:1:3", "show"}, "Status:"));
    expectSet(on("pd 1I:1:3", {"enableeraseddrive"}));
    EXPECT_EQ("Status: OK", shown({"ctrl", "slot=0", "pd", "1I:1:3", "show"}, "Status:"));
}

// The erase does not examine the erase state it reads: an answer whose
// fixed length is 0 still carries the drive's entry out at the offset of its
// header, and the next run sees the erase.
TEST_F(ModifyMaintenance, AnEraseStateOfFixedLengthZeroStillStartsTheErase) {
    // The altered scenario starts from the shared one and differs in a single key, so drive names
    // and states stay those of the other tests.
    std::ifstream in(kScenario);
    nlohmann::json s = nlohmann::json::parse(in);
    // The braces build an array holding one object, {"at": 16, "value": 0}.
    s["controllers"][0]["eraseWords"] = {{{"at", 16}, {"value", 0}}};
    Options options;
    // The same options serve both runs. A show through runOn() would read the unaltered scenario.
    options.scenario = file("erase-fixed-length-0.json", s.dump());
    const Outcome set = run(on("pd 1I:1:4", {"erase", "erasepattern=zero", "forced"}), options);
    EXPECT_EQ("", set.out);
    EXPECT_EQ(0, set.exitCode);
    // This local name hides the fixture's shown(), which is tied to the shared scenario and would
    // not fit here anyway.
    const std::string shown = run({"ctrl", "slot=0", "pd", "1I:1:4", "show"}, options).out;
    EXPECT_NE(std::string::npos, shown.find("         Status: Erase In Progress\n")) << shown;
}

// A controller whose erase progress answer keeps the drive words at byte
// 21, inside the header: the erase and its stop both place the drive's
// entry there, and the next run sees the erase stopped.
TEST_F(ModifyMaintenance, AnEraseStateArrayInsideTheHeaderIsStoppedLikeAnyOther) {
    std::ifstream in(kScenario);
    nlohmann::json s = nlohmann::json::parse(in);
    s["controllers"][0]["eraseStateOffset"] = 21;
    Options options;
    options.scenario = file("erase-state-offset-21.json", s.dump());
    // Does the work of shown() for the altered scenario. It keeps the indent, so the expected
    // texts begin with nine blanks, and without a match it returns the whole output for the
    // failure message.
    const auto status = [&] {
        const std::string out = run({"ctrl", "slot=0", "pd", "1I:1:4", "show"}, options).out;
        const std::string::size_type at = out.find("         Status: ");
        return at == std::string::npos ? out : out.substr(at, out.find('\n', at) - at);
    };
    const Outcome erase = run(on("pd 1I:1:4", {"erase", "erasepattern=zero", "forced"}), options);
    EXPECT_EQ("", erase.out);
    EXPECT_EQ(0, erase.exitCode);
    // Checked between the two commands, so that "Erase Aborted" at the end can only come from
    // stopping an erase that had really started.
    EXPECT_EQ("         Status: Erase In Progress", status());
    const Outcome stop = run(on("pd 1I:1:4", {"stoperase"}), options);
    EXPECT_EQ("", stop.out);
    EXPECT_EQ(0, stop.exitCode);
    EXPECT_EQ("         Status: Erase Aborted", status());
}

TEST_F(ModifyMaintenance, EraseRefusesEachDriveItMustNotErase) {
    // The last case lists overwrite, block and crypto for 1I:1:5, which the query on 1I:1:4 in the
    // table of unchanged cases does not offer. Which patterns are listed depends on the drive.
    const std::vector<RunCase> cases = {
        // A sanitize method needs its completion mode.
        {on("pd 1I:1:5", {"erase", "erasepattern=crypto"}),
         "\nError: The sanitize method must be provided using the \"unrestricted=\"\n       parameter.\n\n", 1},
        {on("pd 1I:1:5", {"erase", "erasepattern=zero", "unrestricted=on"}),
         "\nError: The specified erase pattern does not support the \"unrestricted=\"\n       parameter.\n\n", 1},
        // A configured drive does not offer the erase: reported after the loop.
        {on("pd 1I:1:1", {"erase", "erasepattern=zero", "forced"}),
         "\nError: physicaldrive 1I:1:1\nThis operation is not supported with the current configuration. Use the "
         "\"show\" \ncommand on devices to show additional details about the configuration.\n\nReason: Not available "
         "because the drive is currently configured.\n\n",
         1},
        {on("pd 1I:1:5", {"erase", "erasepattern=wipe"}),
         "Error: Invalid parameters. erasepattern\nphysicaldrive 1I:1:5 \nAvailable options are:\n   overwrite\n   "
         "block\n   crypto\n   random_random_zero (default value)\n   random_zero\n   zero\n\n",
         1},
    };
    expectRuns(cases, kScenario);
    // Here an empty state is the proof: no change comes first in this test, so any text would mean
    // that one of the refused runs had saved something.
    EXPECT_EQ("", savedState());
}

// A drive refused with a printed "Error:" leaves nothing erased; an exit
// code of 0 would report that refusal as a success, so the command fails.
TEST_F(ModifyMaintenance, EraseDriveRefusedWithAPrintedErrorIsNotReportedAsSuccess) {
    // "forced" removes the questions, so each run gets straight to the drive's own check. Drive
    // 1I:1:6 fails on the unrestricted mode, drive 1I:1:7 on the pattern itself.
    const std::vector<RunCase> cases = {
        {on("pd 1I:1:6", {"erase", "erasepattern=crypto", "unrestricted=on", "forced"}),
         "Error: physicaldrive 1I:1:6 Unrestricted sanitize is not supported on this physical drive.\n", 1},
        {on("pd 1I:1:7", {"erase", "erasepattern=crypto", "unrestricted=off", "forced"}),
         "Error: physicaldrive 1I:1:7 The specified erasepattern is not supported on this physical drive.\n", 1},
    };
    expectRuns(cases, kScenario);
    EXPECT_EQ("", savedState());
}

// Beside a drive that is erased, a drive refused with a printed error sets
// no error code of its own.
TEST_F(ModifyMaintenance, ADriveRefusedBesideAnErasedOneLeavesTheCommandSucceeded) {
    // Drive 1I:1:7 alone with these same words ends with 1; the erased 1I:1:5 beside it makes the
    // difference.
    const Outcome r = runOn(on("pd 1I:1:5,1I:1:7", {"erase", "erasepattern=crypto", "unrestricted=off", "forced"}), "");
    EXPECT_NE(std::string::npos,
              r.out.find("Error: physicaldrive 1I:1:7 The specified erasepattern is not supported on this physical drive.\n"))
        << r.out;
    EXPECT_EQ(0, r.exitCode) << r.out;
    // The saved state is the evidence that the other drive went through, since the printed text is
    // searched only for the refusal.
    EXPECT_NE("", savedState());
}

TEST_F(ModifyMaintenance, EraseAsksPerDriveAndForAllDrives) {
    // The drive the operating system sees is asked about; a "no" drops it.
    const Outcome exposed = runOn(on("pd 1I:1:7", {"erase", "erasepattern=zero"}), "n\n");
    EXPECT_NE(std::string::npos, exposed.out.find("physicaldrive 1I:1:7 This drive is currently exposed to the operating"))
        << exposed.out;
    EXPECT_EQ(0, exposed.exitCode);
    // A drive that is not qualified for sanitize is asked about first.
    const Outcome unqualified = runOn(on("pd 1I:1:6", {"erase", "erasepattern=crypto", "unrestricted=off"}), "n\n");
    EXPECT_NE(std::string::npos, unqualified.out.find("is not a full featured qualified drive.")) << unqualified.out;
    // A restricted sanitize is confirmed twice; a "no" to the second erases nothing.
    const Outcome twice = runOn(on("pd 1I:1:5", {"erase", "erasepattern=crypto", "unrestricted=off"}), "y\nn\n");
    EXPECT_NE(std::string::npos, twice.out.find("completes a \"restricted\"")) << twice.out;
    EXPECT_NE(std::string::npos, twice.out.find("The erase process will begin immediately.")) << twice.out;
    EXPECT_EQ(0, twice.exitCode);
    // A "no" for all drives sets no error code, also after a drive that
    // lacked the erase was reported.
    const Outcome declined = runOn(on("pd 1I:1:1,1I:1:4", {"erase", "erasepattern=zero"}), "n\n");
    // One question stands for all drives and comes before the report on 1I:1:1, although that
    // drive is named first. With "forced" and 1I:1:1 alone, the same report ends with 1; here the
    // "n" leaves the code at 0.
    EXPECT_EQ("\nWarning: The erase process will begin immediately. All drive contents will be\n         lost. "
              "Continue? (y/n) \n\nError: physicaldrive 1I:1:1\nThis operation is not supported with the current "
              "configuration. Use the \"show\" \ncommand on devices to show additional details about the "
              "configuration.\n\nReason: Not available because the drive is currently configured.\n\n",
              declined.out);
    EXPECT_EQ(0, declined.exitCode);
    // Covers all the runs above at once: each ended in a "no", so none may have saved anything.
    EXPECT_EQ("", savedState());
}

TEST_F(ModifyMaintenance, FailingADriveOfACachedArray) {
    expectSet(on("pd 1I:1:1", {"failpd", "forced"}));
    EXPECT_EQ("Status: Failed", shown({"ctrl", "slot=0", "pd", "1I:1:1", "show"}, "Status:"));
    // The cache was flushed and disabled around it, and is on again.
    EXPECT_EQ("Caching:  Enabled", shown({"ctrl", "slot=0", "ld", "2", "show"}, "Caching:"));
    // An unassigned drive is asked about, then nothing happens.
    const Outcome unassigned = runOn(on("pd 1I:1:4", {"disablepd"}), "y\n");
    // The code is 0 although no drive was failed, so the status read below is what shows that
    // nothing happened.
    EXPECT_EQ(0, unassigned.exitCode);
    EXPECT_EQ("Status: OK", shown({"ctrl", "slot=0", "pd", "1I:1:4", "show"}, "Status:"));
}

TEST_F(ModifyMaintenance, SsdCachingPairAsksBeforeWriteBackOnARaid0CacheVolume) {
    const std::vector<std::string> writeback = {"ctrl", "slot=3", "ld", "1", "modify", "writepolicy=writeback"};
    // The question comes even though writeback is already the current value, as the query further
    // down shows.
    const Outcome declined = runOn(writeback, "n\n");
    EXPECT_NE(std::string::npos, declined.out.find("when using a RAID 0 cache \n         volume could result in data loss"))
        << declined.out;
    EXPECT_EQ(0, declined.exitCode);
    EXPECT_EQ("", savedState());
    const std::vector<RunCase> cases = {
        {{"ctrl", "slot=3", "ld", "2", "modify", "writepolicy=writeback"},
         "\nError: The selected logical drive does not have a cache LUN.\n\n", 1},
        {{"ctrl", "slot=3", "ld", "1", "modify", "writepolicy=?"},
         "\nAvailable options are:\n   writeback (current value)\n   writethrough (default value)\n\n", 0},
    };
    expectRuns(cases, kScenario);
}

TEST_F(ModifyMaintenance, OfflineOnlyKeywords) {
    // The controller does not offer the setting: the query says why.
    const Outcome controller = runOn(on("", {"bootcontroller=?"}), "", true);
    EXPECT_EQ(kNoSuchOperation + "       Reason: Not supported\n\n", controller.out);
    // Unlike the answered queries elsewhere, a query for a setting the controller lacks counts as
    // an error.
    EXPECT_EQ(1, controller.exitCode);
    const Outcome wrongKind = runOn(on("ld 1", {"bootcontroller=enable"}), "", true);
    // Two messages are expected. A ratio aimed at a logical drive prints only the first of them,
    // so this keyword's refusal can't be checked with the same text.
    EXPECT_EQ("\nError: The specified target must be a controller.\n\n\nError: Invalid parameters.\n\n", wrongKind.out);
    EXPECT_EQ(1, wrongKind.exitCode);
}

} // namespace
