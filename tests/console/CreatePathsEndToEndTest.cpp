// Runs vekcli-sim on the create command's paths: refusals, queries and a
// declined question change nothing that the next invocation's "show config"
// sees, and a password given on the command line never appears.

#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kSecret = "Hush#99";

// Adds the blank line before and after that the console puts around an error. Line breaks and the
// indent inside a long message are left to the caller.
std::string errorBlock(const std::string& message) { return "\nError: " + message + "\n\n"; }


class CreatePaths : public Console {
protected:
    // Asks for all controllers, because the cases work on slot 0 and on slot 3; a listing of one
    // slot would miss a change on the other.
    std::string showConfig() { return run({"ctrl", "all", "show", "config"}).out; }

    // Every file the runs left in the test's directory.
    std::string leftFiles() {
        // The contents are joined into one text, as the caller just wants to know whether a word
        // occurs anywhere. The directory entries for itself and its parent are opened too and add
        // nothing.
        std::string text;
        DIR* dir = ::opendir(m_dir.c_str());
        if (!dir)
            return text;
        while (dirent* entry = ::readdir(dir)) {
            std::ifstream in(m_dir + "/" + entry->d_name);
            // Made anew for each entry: inserting a buffer that yields no characters puts the
            // stream into a failed state, and a shared stream would then take nothing from the
            // files that follow.
            std::stringstream content;
            content << in.rdbuf();
            text += content.str();
        }
        ::closedir(dir);
        return text;
    }
};

} // namespace

TEST_F(CreatePaths, RefusalsQueriesAndDeclinesLeaveTheConfigurationAsItWas) {
    // One command line with the answer typed to it, its whole output and its exit code. An empty
    // input is for commands that are expected to ask nothing.
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string out;
        int exitCode;
    } cases[] = {
        {{"ctrl", "slot=0", "create", "type=ld", "drives=1I:1:4", "raid=0"},
         "",
         errorBlock("One or more of the drives specified is not supported for RAID\n"
                    "       configuration. Invalid drive: physicaldrive 1I:1:4"),
         1},
        {{"ctrl", "slot=0", "create", "type=ld", "drives=1I:1:3", "raid=0", "parityinitializationmethod=rapid"},
         "n\n",
         "\nWarning: The new drive will not be available to the operating system until the \n"
         "         Rapid Offline Initialization process completes.  The array's physical \n"
         "         drives will be overwritten as part of the parity initialization\n"
         "         process. Any existing data will be lost.\n"
         "         \n"
         "         Continue(y/n)?\n",
         0},
        {{"ctrl", "slot=0", "array", "A", "create", "type=ld", "drives=1I:1:3"},
         "",
         errorBlock("If you target an array when creating a logical drive, you cannot specify\n"
                    "       any physical drive parameters. This is because the logical drive will be\n"
                    "       created using the physical drives contained in the array."),
         1},
        {{"ctrl", "slot=0", "create", "type=ld", "drives=1I:1:3", "ssdoverprovisioningoptimization=?"},
         "",
         errorBlock("Overprovisioning optimization is not supported on this controller."),
         1},
        // "size" is cut at its first ".": 1 MB is below what the array offers.
        {{"ctrl", "slot=0", "array", "A", "create", "type=ld", "size=1.5GB"},
         "",
         "\nError: \"size=1\" is not a valid option for array A\n\nAvailable options are:\n   Max: 59 (Units in MB)\n"
         "   Min: 16 (Units in MB)\n\n",
         1},
        // This controller offers no boot-connector array.
        {{"ctrl", "slot=3", "create", "type=bootarray", "drives=1E:1:1,1E:1:2", "raid=?"},
         "",
         "\nError: This operation is not supported with the current configuration. Use the \n"
         "       \"show\" command on devices to show additional details about the\n"
         "       configuration.\n       Reason: Not supported\n\n",
         1},
        // Queries list what the RAID 0 operation offers and create nothing.
        {{"ctrl", "slot=3", "create", "type=arrayr0", "drives=?"},
         "",
         "\n\"drives\" Available options are:\n\nSATA\n   physicaldrive 1E:1:1\n   physicaldrive 1E:1:2\n"
         "   physicaldrive 1E:1:3\n\n",
         0},
        {{"ctrl", "slot=3", "create", "type=arrayr0", "drives=1E:1:1", "drivetype=?"},
         "",
         "\nAvailable options are:\n   sata\n\n",
         0},
    };
    // Taken once before the loop, so the cases are held against the untouched configuration and
    // not against what the case before them left.
    const std::string before = showConfig();
    // Makes sure that the listing really shows the drives the cases try to use. Two empty or
    // failed listings would also be equal and would prove nothing.
    ASSERT_NE(before.find("physicaldrive 1E:1:3"), std::string::npos) << before;
    for (const Case& c : cases) {
        // The words of the command are joined to label a failure, since the cases have no names.
        std::string words;
        for (const std::string& w : c.args)
            words += w + " ";
        Options options;
        options.input = c.input;
        const Outcome r = run(c.args, options);
        EXPECT_EQ(r.out, c.out) << words;
        EXPECT_EQ(r.exitCode, c.exitCode) << words;
        // Uses a further run, so the check covers what was saved and not just what the command
        // printed. It applies to the declined question and the queries as well, although they end
        // with 0.
        EXPECT_EQ(showConfig(), before) << words;
    }
}

TEST_F(CreatePaths, APasswordNeverAppearsInTheEchoOrAnyFile) {
    // Giving both the old and the new word for the strip size makes the command fail after it has
    // been parsed. That brings out the echo of the command line, the place where the password
    // could show.
    const Outcome r = run({"ctrl", "slot=3", "create", "type=ld", "drives=1E:1:1", "raid=5", "password=" + kSecret,
                           "stripesize=64", "stripsize=128"});
    // The echo is not the typed text: ld becomes logicaldrive, the drive name is in lower case and
    // values are quoted. The password is replaced by eight asterisks, one more than the secret has
    // characters, so its length is not shown either.
    EXPECT_EQ(r.out, "Warning: stripesize is deprecated. Use stripsize instead.\n\n"
                     "Command Line Entered: \n"
                     "   controller slot=\"3\" create type=logicaldrive drives=\"1e:1:1\" raid=\"5\" "
                     "password=******** stripesize=\"64\" stripsize=\"128\"\n" +
                         errorBlock("\"stripsize\"  See help for usage."));
    EXPECT_EQ(r.exitCode, 1);
    // States the rule itself, apart from the exact text above, so it still holds if the expected
    // echo is ever changed.
    EXPECT_EQ(r.out.find(kSecret), std::string::npos);
    // The same search over what the run left on disk, the state file included if there is one.
    EXPECT_EQ(leftFiles().find(kSecret), std::string::npos);
}

// RAID 0 per drive: each named drive becomes an array of its own with one
// logical drive, seen by the next invocation; the drive not named stays
// unassigned.
TEST_F(CreatePaths, RaidZeroPerDriveSurvivesIntoTheNextInvocation) {
    // Two drives are named and the third is left out on purpose, to show that the command does not
    // reach beyond its list.
    const Outcome created = run({"ctrl", "slot=3", "create", "type=arrayr0", "drives=1E:1:1,1E:1:2", "forced"});
    EXPECT_EQ(created.out, "");
    EXPECT_EQ(created.exitCode, 0);
    const std::string listing = run({"ctrl", "slot=3", "show", "config"}).out;
    // A drive sold as 2 TB has 2 x 10^12 bytes, which is 1.82 TB in units of 2^40. This is why the
    // logical drive looks smaller than its disk while no space is left unused.
    EXPECT_NE(listing.find("   Array A (SATA, Unused Space: 0  MB)\n\n      logicaldrive 1 (1.82 TB, RAID 0, OK)\n\n"
                           "      physicaldrive 1E:1:1 (port 1E:box 1:bay 1, SATA HDD, 2 TB, OK)\n"),
              std::string::npos)
        << listing;
    // Runs from array B through the Unassigned heading to bay 3 in one piece, so B holds bay 2
    // alone and bay 3 is the first unassigned drive.
    EXPECT_NE(listing.find("   Array B (SATA, Unused Space: 0  MB)\n\n      logicaldrive 2 (1.82 TB, RAID 0, OK)\n\n"
                           "      physicaldrive 1E:1:2 (port 1E:box 1:bay 2, SATA HDD, 2 TB, OK)\n\n   Unassigned\n\n"
                           "      physicaldrive 1E:1:3 (port 1E:box 1:bay 3, SATA HDD, 2 TB, OK)\n"),
              std::string::npos)
        << listing;
}
