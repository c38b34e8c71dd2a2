// Runs vekcli-sim to create SSD caching volumes and switch logical drive
// caching: a created pair survives into the next invocation, while every
// listing, refusal and declined question leaves the state file as it was.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

// VEK_SOURCE_DIR is wrapped in std::string so that the path can be appended with operator+; two
// plain character pointers could not be added.
const std::string kCaching = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/ssd-caching.json";
const std::string kPair = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/ssd-caching-pair.json";
const std::string kAcceleration = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/acceleration.json";

// Printed by each creation that succeeds here. It is compared byte for byte, so the blanks before
// the line breaks count. The RAID 0 test expects it straight after the question, because the
// answer fed as input is not echoed into the output.
const std::string kNotice =
    "\nFlexora 4.0 is currently enabled on this controller and certain operations are \n"
    "not available until Flexora 4.0 is disabled. These operations include, but are \n"
    "not limited to expansion, migration, and heal array. To disable Flexora 4.0,\n"
    "delete the Flexora 4.0 array on the controller.\n\n";
// Serves the plain raid=? listing and also the raid=5 refusal, where the same text comes first and
// an error line follows it.
const std::string kRaidListing = "\n\"raid\" Available options are:\n\n\t0\n\t1 (default value)\n";
// Ends without a line break, so the size=? case adds its own. Default and maximum are close to a
// tenth and a half of logical drive 1: 190.73 GB is about 195307 MB, which gives 19531 and 97653.
// The minimum of 16384 MB is 16 GB.
const std::string kSizeRange =
    "\n   Max: 97653 (Units in MB)\n   Min: 16384 (Units in MB)\n   Default: 19531 (Units in MB)";
// Expected for two ways of asking for a second caching array: naming new drives, and aiming the
// creation at array A.
const std::string kCacheArrayExists = "\nError: A Cache Array already exists. A new Cache LUN may be created on the\n"
                                      "       existing Cache Array.\n\n";

// Splits on whitespace, and runs of blanks count as one separator. An argument that itself holds a
// blank therefore cannot be written in a test line, and an empty line gives no arguments.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> result;
    for (std::string w; in >> w;)
        result.push_back(w);
    return result;
}

class LDCache : public Console {
protected:
    // Each call is a separate run of the program, and what the runs of one test share is the state
    // file in m_dir. The default scenario is kCaching, so a test on another scenario has to name
    // it in every call, follow-up shows included.
    Outcome on(const std::string& line, const std::string& scenario = kCaching, const std::string& input = "") {
        Options options;
        options.scenario = scenario;
        options.input = input;
        return run(words(line), options);
    }
    // The state file's bytes; empty while nothing was written.
    std::string state() {
        // Binary mode keeps the bytes untranslated, as the comparison in expectUnchanged is about
        // identity. When the file is absent the open fails, nothing is copied, and the result is
        // the empty string, the same as for an empty file.
        std::ifstream in(m_dir + "/state.json", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The output is the complete text and is compared with ==, not searched. The input is what the
    // program reads as an answer, such as "n\n"; an empty one means that no answer is supplied.
    struct Case {
        std::string line;
        std::string out;
        int exitCode;
        std::string input;
    };
    // Each line prints its text and leaves the state file byte-identical.
    void expectUnchanged(const std::vector<Case>& cases, const std::string& scenario = kCaching) {
        for (const Case& c : cases) {
            // The state is read afresh before each line, so a line that writes is reported by
            // itself and the next line is judged against the new content. The checks are EXPECT,
            // which lets the remaining cases run after a failure, with the command line as the
            // message.
            const std::string before = state();
            const Outcome r = on(c.line, scenario, c.input);
            EXPECT_EQ(r.out, c.out) << c.line;
            EXPECT_EQ(r.exitCode, c.exitCode) << c.line;
            EXPECT_EQ(state(), before) << c.line;
        }
    }
    // Pairs a new RAID 1 volume on two drives with logical drive 1; the new volume becomes logical
    // drive 4. The ASSERT macros require a void function, and a failure leaves just this helper,
    // not the calling test.
    void createPair() {
        const Outcome made = on("ctrl slot=3 create type=ldcache drives=1I:1:3,1I:1:4 datald=1 raid=1 size=20000");
        ASSERT_EQ(made.out, kNotice);
        ASSERT_EQ(made.exitCode, 0);
    }
};

TEST_F(LDCache, ACreatedCachingVolumeIsShownPairedByTheNextInvocation) {
    createPair();
    // A second run has only the saved state to learn of the pair from. The 20000 MB asked for
    // appear as 19.53 GB, since 20000 / 1024 = 19.53. Parts of the listing are searched for, so
    // other arrays in it may change without breaking this test.
    const Outcome config = on("ctrl slot=3 show config");
    EXPECT_NE(config.out.find("      logicaldrive 1 (190.73 GB, RAID 1, OK, cached)\n"), std::string::npos) << config.out;
    EXPECT_NE(config.out.find("   Flexora 4.0 Array B (Solid State SAS, Unused Space: 155317  MB)\n\n"
                              "      logicaldrive 4 (19.53 GB, RAID 1, OK, Flexora 4.0 for Logical Drive 1)\n\n"
                              "      physicaldrive 1I:1:3 (port 1I:box 1:bay 3, SAS SSD, 102 GB, OK)\n"
                              "      physicaldrive 1I:1:4 (port 1I:box 1:bay 4, SAS SSD, 102 GB, OK)\n"),
              std::string::npos)
        << config.out;
    const Outcome cache = on("ctrl slot=3 ld 4 show");
    for (const char* line : {"         Size: 19.53 GB\n", "         Drive Type: Cache\n", "         Cache Line Size: 64 KB\n",
                             "         Cache Write Policy: writeback\n", "         Caching Association: Cache LUN\n",
                             "         Primary LUN: 1\n         Cache LUN: 4\n         LU Cache State: Good\n"})
        EXPECT_NE(cache.out.find(line), std::string::npos) << line << cache.out;
}

// A RAID 0 volume with write-back asks first; a yes creates it with the
// maximum size and the typed options.
TEST_F(LDCache, AConfirmedRaidZeroWriteBackVolumeTakesTheMaximum) {
    // The question comes up because RAID 0 and writeback are combined, and the "y\n" input answers
    // it. Here size=max resolves against logical drive 3: the volume shows 47.68 GB, which is
    // 48828 MB / 1024, the maximum also listed for drive 3 in the test of an existing caching
    // array.
    const Outcome made =
        on("ctrl slot=3 create type=ldcache drives=1I:1:3,1I:1:4 datald=3 raid=0 size=max cachelinesize=64 "
           "writepolicy=writeback",
           kCaching, "y\n");
    EXPECT_EQ(made.out, "\nWarning: Specifying the writeback cache write policy when using a RAID 0 cache \n"
                        "         volume could result in data loss in the event of failure of the cache \n"
                        "         volume. Continue? (y/n)\n" + kNotice);
    const Outcome cache = on("ctrl slot=3 ld 4 show");
    for (const char* line : {"         Size: 47.68 GB\n", "         Fault Tolerance: 0\n", "         Primary LUN: 3\n"})
        EXPECT_NE(cache.out.find(line), std::string::npos) << line << cache.out;
}

TEST_F(LDCache, ListingsOnANewCachingArrayLeaveTheStateAsItWas) {
    // The trailing blank matters: an option is appended directly, and without the blank words()
    // would see datald=1raid=? as one argument.
    const std::string drives = "ctrl slot=3 create type=ldcache drives=1I:1:3,1I:1:4 datald=1 ";
    expectUnchanged({
        {"ctrl slot=3 create type=ldcache drives=? datald=1",
         "\n\"drives\" Available options are:\n\nSolid State SAS\n   physicaldrive 1I:1:3\n   physicaldrive 1I:1:4\n"
         "   physicaldrive 1I:1:5\n\nSolid State SATA\n   physicaldrive 1I:1:7\n\n",
         0, ""},
        {"ctrl slot=3 create type=ldcache drives=1I:1:3 drivetype=? datald=1",
         "\n\"drivetype\" Available options are:\n   ss_sas\n   ss_sata\n\n", 0, ""},
        {"ctrl slot=3 create type=ldcache drives=1I:1:3,1I:1:4 datald=?", "\nAvailable options are:\n   1\n   3\n", 0,
         ""},
        {(drives + "raid=?"), kRaidListing, 0, ""},
        {(drives + "raid=1 size=?"), "\n\"size\" Available options are:" + kSizeRange + "\n", 0, ""},
        {(drives + "cachelinesize=?"), "\n\"cachelinesize\" Available options are:\n   64 (default)\n\n", 0, ""},
        {(drives + "writepolicy=?"),
         "\n\"writepolicy\" Available options are:\nwriteback (default)\nwritethrough\n\n", 0, ""},
    });
    // The caching array made for a listing went again, on the host too.
    EXPECT_EQ(state(), "");
    // The ratio shown by a later run is part of the same check, since a caching array left behind
    // on the controller would not have to be visible in the state file.
    EXPECT_NE(on("ctrl slot=3 show detail").out.find("Cache Ratio: 25% Read / 75% Write"), std::string::npos);
}

TEST_F(LDCache, RefusalsAndADeclinedQuestionLeaveTheStateAsItWas) {
    const std::string drives = "ctrl slot=3 create type=ldcache drives=1I:1:3,1I:1:4 datald=1 ";
    // The sizes 16383 and 97654 lie one outside either end of the allowed range, while 1.5 is no
    // whole number and gets a different text that repeats the range. The raid=0 line names no
    // write policy, yet the question appears because writeback is the default; declining it ends
    // with exit code 0, unlike the refusals. The value 01 is refused although 1 is on offer, so
    // the typed text has to match a listed number.
    expectUnchanged({
        {(drives + "raid=1 size=16383"),
         "\nError: Invalid parameters. \"size\" Value must be between 16384 and 97653 MB\n\n", 1, ""},
        {(drives + "raid=1 size=97654"),
         "\nError: Invalid parameters. \"size\" Value must be between 16384 and 97653 MB\n\n", 1, ""},
        {(drives + "size=1.5"),
         "\nError: Invalid parameters. \"size=1.5\"\n       \"size\" Available options are:\n"
         "          Max: 97653 (Units in MB)\n          Min: 16384 (Units in MB)\n          Default: 19531 (Units in MB)\n\n",
         1, ""},
        {(drives + "raid=5"), kRaidListing + "\nError: Caching Array/Volume not created.\n\n", 1, ""},
        {(drives + "raid=0"),
         "\nWarning: Specifying the writeback cache write policy when using a RAID 0 cache \n"
         "         volume could result in data loss in the event of failure of the cache \n"
         "         volume. Continue? (y/n)\n",
         0, "n\n"},
        {"ctrl slot=3 create type=ldcache drives=1I:1:3,1I:1:4 datald=01",
         "\nError: Invalid parameters. \"datald\"\n\n\nAvailable options are:\n   1\n   3\n", 1, ""},
        {"ctrl slot=3 create type=ldcache datald=12a", "\nError: Invalid parameters. \"datald=12a\"\n\n", 1, ""},
        {"ctrl slot=3 create type=ldcache datald=1",
         "\nError: If no drives are specified, you must specify the Cache Array as the\n       target\n\n", 1, ""},
        {"ctrl slot=3 create type=ldcache drives=1I:1:3,1I:1:7 datald=1",
         "\nError: Could not add drive physicaldrive 1I:1:7 due to drive mixing.\n\n", 1, ""},
        {"ctrl slot=3 create type=ldcache drives=1I:1:3 drivetype=sata datald=1",
         "\nError: No valid drives specified.\n\n", 1, ""},
    });
    // expectUnchanged proves only that nothing changed between two reads. This adds that there was
    // no content to begin with, so none of the refused lines wrote a state.
    EXPECT_EQ(state(), "");
}

// With a caching array on the controller its listings and refusals change
// nothing, and a caching array that holds a volume is never deleted.
TEST_F(LDCache, AnExistingCachingArrayIsListedAndRefusedWithoutAChange) {
    createPair();
    // Guards the cases below: with an empty state they would compare nothing with nothing and pass
    // without a caching array being present.
    ASSERT_NE(state(), "");
    // Logical drive 1 is already paired, so datald=? now offers just 3. For that drive the default
    // size equals the minimum of 16384 MB. Drive 1I:1:5, which an earlier listing offers as a
    // solid state drive, gets its own refusal about a single caching array per controller, not the
    // text in kCacheArrayExists.
    expectUnchanged({
        {"ctrl slot=3 array B create type=ldcache datald=?", "\nAvailable options are:\n   3\n", 0, ""},
        {"ctrl slot=3 array B create type=ldcache datald=3 raid=?", kRaidListing, 0, ""},
        {"ctrl slot=3 array B create type=ldcache datald=3 size=?",
         "\n\"size\" Available options are:\n   Max: 48828 (Units in MB)\n   Min: 16384 (Units in MB)\n"
         "   Default: 16384 (Units in MB)\n",
         0, ""},
        {"ctrl slot=3 create type=ldcache drives=1I:1:3,1I:1:4 datald=?", "\nAvailable options are:\n   3\n", 0, ""},
        {"ctrl slot=3 create type=ldcache drives=1I:1:1,1I:1:2 datald=3", kCacheArrayExists, 1, ""},
        {"ctrl slot=3 array A create type=ldcache datald=3", kCacheArrayExists, 1, ""},
        {"ctrl slot=3 create type=ldcache drives=1I:1:5 datald=3",
         "\nError: One or more of the drives specified is not allowed. Only a single\n"
         "       caching array may exist per controller.\n\n",
         1, ""},
    });
    // Logical drive 4 must still be a cache volume after all the refusals, as seen by a fresh run
    // and not just by comparing bytes.
    EXPECT_NE(on("ctrl slot=3 ld 4 show").out.find("Caching Association: Cache LUN"), std::string::npos);
}

TEST_F(LDCache, ModifyCachingListsAndSwitchesTheAcceleratorForTheNextInvocation) {
    expectUnchanged({
        {"ctrl slot=3 ld 2 modify caching=?",
         "\nAvailable options are:\n   enable (current value) (default value)\n   disable\n\n", 0, ""},
        {"ctrl slot=3 array A modify caching=enable", "\nError: The specified target must be a logicaldrive.\n\n", 1,
         ""},
    });
    // A successful switch prints nothing, so the effect has to be confirmed through a separate
    // show.
    EXPECT_EQ(on("ctrl slot=3 ld 2 modify caching=disable").out, "");
    EXPECT_NE(on("ctrl slot=3 ld 2 show").out.find("         Caching:  Disabled\n"), std::string::npos);
    // The words caching and arrayaccelerator address the same setting: after caching=disable this
    // listing marks disable as the current value, while the default mark stays on enable. The
    // baseline here is the state saved by that switch.
    expectUnchanged({
        {"ctrl slot=3 ld 2 modify arrayaccelerator=?",
         "\nAvailable options are:\n   enable (default value)\n   disable (current value)\n\n", 0, ""},
        {"ctrl slot=3 ld 2 modify arrayaccelerator=on",
         "\nError: Invalid parameters.\n       \n       Available options are:\n          enable (default value)\n"
         "          disable (current value)\n       \n\n",
         1, ""},
    });
    EXPECT_EQ(on("ctrl slot=3 ld 2 modify arrayaccelerator=enable").out, "");
    EXPECT_NE(on("ctrl slot=3 ld 2 show").out.find("         Caching:  Enabled\n"), std::string::npos);
}

TEST_F(LDCache, AnSsdCachedDriveKeepsItsCaching) {
    // The kPair scenario already has logical drive 1 SSD cached, so no createPair is needed.
    // Trying to switch is an error with exit code 1, whereas asking for the options is answered
    // with exit code 0 and an empty choice.
    expectUnchanged({
        {"ctrl slot=3 ld 1 modify caching=disable",
         "\nError: Cannot enable/disable caching on a logical drive that is SSD cached\n\n", 1, ""},
        {"ctrl slot=3 ld 1 modify caching=?", "\nThere are no options currently available.\n\n", 0, ""},
    },
                    kPair);
}

// On the accelerated I/O path "enable" is ignored with a warning; the last
// cached drive asks before the whole cache goes to reads.
TEST_F(LDCache, TheBypassPathAndTheLastCachedDrive) {
    // This creation writes the state that the cases below are measured against, and the word
    // forced keeps it from stopping at a question. It is an ASSERT because the first two cases
    // need logical drive 1 on the bypass path.
    ASSERT_EQ(on("ctrl slot=4 array A create type=ld size=100 ssdiobypass=enable forced", kAcceleration).exitCode, 0);
    expectUnchanged({
        {"ctrl slot=4 ld 1 modify caching=enable",
         "Warning: Caching cannot be enabled on this logical drive because the SSD I/O Bypass feature is currently "
         "enabled on the array. - Ignoring caching=enable\n",
         0, ""},
        {"ctrl slot=4 ld 1 modify caching=default", "\nError: Invalid drive specified: 1\n\n", 1, ""},
        {"ctrl slot=4 ld 3 modify caching=disable",
         "\nWarning: If no logical drives are enabled for caching, the cache ratio will be \n"
         "         set to 100% Read/0% Write. Continue? (y/n)\n",
         0, "n\n"},
    },
                    kAcceleration);
    // The same command that was declined above now goes through: forced takes the place of the
    // answer, so neither question nor other text is printed.
    EXPECT_EQ(on("ctrl slot=4 ld 3 modify caching=disable forced", kAcceleration).out, "");
    EXPECT_NE(on("ctrl slot=4 ld 3 show", kAcceleration).out.find("         Caching:  Disabled\n"), std::string::npos);
}

// Without SSD caching the creation is refused as a failure.
TEST_F(LDCache, AControllerWithoutSsdCachingRefusesTheCachingArray) {
    // The scenario must be passed explicitly, as expectUnchanged would otherwise use kCaching. The
    // refusal carries exit code 1 and its reason line reads "Not supported".
    expectUnchanged({
        {"ctrl slot=4 create type=ldcache drives=1I:1:1 datald=1",
         "\nError: This operation is not supported with the current configuration. Use the \n"
         "       \"show\" command on devices to show additional details about the\n"
         "       configuration.\n       Reason: Not supported\n\n",
         1, ""},
    },
                    kAcceleration);
}

} // namespace
