// Runs vekcli-sim's delete on a scenario with a fresh state file: what it
// deletes is gone in the next run, and declined or refused deletions leave
// the state file as it was.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kDelete = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/delete.json";

class Delete : public Console {
protected:
    // The line is cut at blanks, so a single argument cannot contain one. Without input a question
    // finds nothing to read; commands that would ask are given forced or an answer.
    Outcome runOn(const std::string& line, const std::string& input = "") {
        Options options;
        options.scenario = kDelete;
        options.input = input;
        std::istringstream words(line);
        std::vector<std::string> args;
        for (std::string word; words >> word;)
            args.push_back(word);
        return run(args, options);
    }

    // The saved state as one text. A file that is not there gives an empty string.
    std::string state() {
        std::ifstream in(m_dir + "/state.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(Delete, OnlyLogicalDriveOfAnArrayDeletesTheArrayForTheNextRun) {
    // Drive 2 is the only one in array B, so the array goes with it. The word forced skips the
    // question, but the warning about renamed arrays is still printed.
    const Outcome deleted = runOn("ctrl slot=1 ld 2 delete forced");
    EXPECT_EQ(deleted.exitCode, 0) << deleted.out;
    EXPECT_NE(deleted.out.find("Warning: Deleting an array can cause other array letters to become renamed."),
              std::string::npos)
        << deleted.out;
    const Outcome shown = runOn("ctrl slot=1 show config");
    EXPECT_EQ(shown.exitCode, 0);
    // Array A must still be listed. This also keeps the two searches below honest, as an empty
    // listing would contain neither the array nor the drive.
    EXPECT_NE(shown.out.find("Array A"), std::string::npos) << shown.out;
    EXPECT_EQ(shown.out.find("Array B"), std::string::npos) << shown.out;
    EXPECT_EQ(shown.out.find("logicaldrive 2"), std::string::npos) << shown.out;
}

TEST_F(Delete, DeclinedOrRefusedDeletionsLeaveTheStateAlone) {
    // A plain show runs first, so the text compared below is what a run of the program left and
    // not what a fresh directory holds.
    ASSERT_EQ(runOn("ctrl slot=1 show config").exitCode, 0);
    const std::string before = state();
    const Outcome declined = runOn("ctrl slot=1 ld 2 delete", "n\n");
    EXPECT_NE(declined.out.find("Deleting the specified device(s) will result in data being lost."), std::string::npos)
        << declined.out;
    EXPECT_EQ(state(), before);
    // The word forced answers the question but does not excuse an unknown argument: the command
    // must fail before it deletes anything. Declining and refusing are compared with the same
    // starting state.
    const Outcome stray = runOn("ctrl slot=1 ld 2 delete forced bogus=1");
    EXPECT_NE(stray.exitCode, 0) << stray.out;
    EXPECT_EQ(state(), before);
}

TEST_F(Delete, ControllerDeleteClearsEveryArray) {
    // Aimed at the controller itself, the deletion takes both arrays at once. Here override is
    // given beside forced.
    const Outcome cleared = runOn("ctrl slot=1 delete forced override");
    EXPECT_EQ(cleared.exitCode, 0) << cleared.out;
    // Looks for both letters, because deletions can rename arrays: if one were left, it could
    // appear under the other's letter.
    const Outcome shown = runOn("ctrl slot=1 show config");
    EXPECT_EQ(shown.out.find("Array A"), std::string::npos) << shown.out;
    EXPECT_EQ(shown.out.find("Array B"), std::string::npos) << shown.out;
}

} // namespace
