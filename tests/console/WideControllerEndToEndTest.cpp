// Configuration changes on controllers whose device indexes pass 128: the
// drive maps of the logical drive blocks are then the extended ones, and a
// slot with no logical drive yet must still carry them. Each change is read
// back by the next run from the state file.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kWide = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/wide-controller.json";

std::string drive(int bay, const char* state = "OK") {
    const std::string b = std::to_string(bay);
    return "      physicaldrive 1I:1:" + b + " (port 1I:box 1:bay " + b + ", SAS HDD, 1 GB, " + state + ")\n";
}

std::string drives(const std::vector<int>& bays, const char* state = "OK") {
    std::string out;
    for (int bay : bays)
        out += drive(bay, state);
    return out;
}

class WideController : public Console {
protected:
    Outcome on(const std::string& scenario, const std::vector<std::string>& words) {
        Options options;
        options.scenario = scenario;
        std::vector<std::string> args = {"ctrl", "slot=1"};
        args.insert(args.end(), words.begin(), words.end());
        return run(args, options);
    }
};

// Bays and the device indexes of their drives in the scenario:
//   1-3: 0-2   4: 127   5: 128   6: 129   7: 255   8: 256   9: 257
//   10: 511   11: 512   12: 513   13: 1020   14: 1021   15: 1022   16: 1023
TEST_F(WideController, ChangesOnDrivesAcrossTheMapBoundariesSurviveIntoTheNextRun) {
    const struct {
        std::vector<std::string> words;
        std::string out;
    } steps[] = {
        {{"create", "type=ld", "drives=1I:1:4,1I:1:5,1I:1:13", "raid=5", "size=500", "stripsize=64"}, ""},
        {{"array", "A", "add", "spares=1I:1:16,1I:1:10"}, ""},
        {{"array", "A", "add", "drives=1I:1:7,1I:1:15", "forced"}, ""},
    };
    for (const auto& step : steps) {
        const Outcome done = on(kWide, step.words);
        EXPECT_EQ(done.out, step.out) << step.words[0] << " " << step.words[1];
        EXPECT_EQ(done.exitCode, 0) << step.words[0] << " " << step.words[1];
    }
    const std::string expanded = "   Array A (SAS, Unused Space: 4260  MB)\n\n"
                                 "      logicaldrive 1 (498 MB, RAID 5, OK)\n\n" +
                                 drives({4, 5, 7, 13, 15}) + drives({10, 16}, "OK, spare") + "\n   Unassigned\n\n" +
                                 drives({1, 2, 3, 6, 8, 9, 11, 12, 14}) + "\n";
    const Outcome shown = on(kWide, {"show", "config"});
    EXPECT_NE(shown.out.find(expanded), std::string::npos) << shown.out;
    EXPECT_NE(savedState().find(R"("drives": [
            "1I:1:4",
            "1I:1:5",
            "1I:1:7",
            "1I:1:13",
            "1I:1:15"
          ])"),
              std::string::npos)
        << savedState();

    // A migration, a second array with its spare, a spare taken out and the
    // deletions, each read by the next run.
    const struct {
        std::vector<std::string> words;
        std::string out;
    } more[] = {
        {{"ld", "1", "modify", "raid=0", "forced"}, ""},
        {{"ld", "1", "modify", "size=800", "forced"}, ""},
        {{"array", "A", "create", "type=ld", "size=100", "raid=5"}, ""},
        {{"create", "type=ld", "drives=1I:1:6,1I:1:8", "raid=1"}, ""},
        {{"array", "B", "add", "spares=1I:1:12"}, ""},
        {{"ld", "2", "delete", "forced"}, ""},
    };
    for (const auto& step : more) {
        const Outcome done = on(kWide, step.words);
        EXPECT_EQ(done.out, step.out) << step.words[0] << " " << step.words[1] << " " << step.words[2];
        EXPECT_EQ(done.exitCode, 0) << step.words[0] << " " << step.words[1] << " " << step.words[2];
    }
    const std::string arrayA = "   Array A (SAS, Unused Space: 4085  MB)\n\n"
                               "      logicaldrive 1 (796 MB, RAID 0, OK)\n\n" +
                               drives({4, 5, 7, 13, 15}) + "\n\n";
    const std::string arrayB = "   Array B (SAS, Unused Space: 0  MB)\n\n"
                               "      logicaldrive 3 (976 MB, RAID 1, OK)\n\n" +
                               drives({6, 8}) + drive(12, "OK, spare") + "\n   Unassigned\n\n" +
                               drives({1, 2, 3, 9, 10, 11, 14, 16}) + "\n";
    const Outcome changed = on(kWide, {"show", "config"});
    EXPECT_NE(changed.out.find(arrayA + arrayB), std::string::npos) << changed.out;

    const Outcome deleted = on(kWide, {"array", "B", "delete", "forced"});
    EXPECT_EQ(deleted.exitCode, 0) << deleted.out;
    const Outcome last = on(kWide, {"show", "config"});
    EXPECT_NE(last.out.find(arrayA.substr(0, arrayA.size() - 1) + "   Unassigned\n\n" +
                            drives({1, 2, 3, 6, 8, 9, 10, 11, 12, 14, 16}) + "\n"),
              std::string::npos)
        << last.out;
}

// A logical drive moved to a new array of the drive of index 511 lands on
// that drive: with the index taken modulo 256 it would go to the drive of
// index 255 instead, another drive than the one named.
TEST_F(WideController, AMoveToANewArrayTakesTheDriveNamedNotTheOneOfItsIndexModulo256) {
    const Outcome created = on(kWide, {"create", "type=ld", "drives=1I:1:3", "raid=0", "size=500"});
    EXPECT_EQ(created.out, "");
    EXPECT_EQ(created.exitCode, 0);
    const Outcome moved = on(kWide, {"ld", "1", "modify", "drives=1I:1:10", "forced"});
    EXPECT_EQ(moved.out, "");
    EXPECT_EQ(moved.exitCode, 0);
    const Outcome shown = on(kWide, {"show", "config"});
    EXPECT_NE(shown.out.find("   Array A (SAS, Unused Space: 478  MB)\n\n      logicaldrive 1 (498 MB, RAID 0, OK)\n\n" + drive(10) +
                             "\n   Unassigned\n\n" + drives({1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16}) + "\n"),
              std::string::npos)
        << shown.out;
}

// A controller of 1024 drives in 64 enclosures: a logical drive on its last
// three drives, expanded by a fourth and deleted, each seen by the next run.
TEST_F(WideController, ThousandDrivesCreateExpandAndDelete) {
    const std::string scenario = m_dir + "/thousand.json";
    {
        std::ofstream out(scenario);
        out << R"({"controllers": [{"productId": "VEK RAID 8i", "serial": "K1024", "firmware": "2.10", "slot": 1,)"
               R"( "driver": "qrdv", "transport": "ciss", "pci": {"vendor": "0xFE57", "device": "0x7A01",)"
               R"( "subvendor": "0xFE58", "subdevice": "0x0101", "address": "0000:04:00.0"},)"
               R"( "cache": {"status": 1, "boardPresent": true, "totalMemory": 4096, "readCache": 1024, "writeCache": 3072,)"
               R"( "readPercent": 25, "writePercent": 75, "batteries": 1, "batteryStatus": 1, "installedBatteries": 1},)"
               R"( "identify": {"maxSafeFullStripeMB": 8, "features": "0000000004", "yetMoreFlags": 5242884},)"
               R"( "expansion": {"flags": 0, "memory": 65536}, "enclosures": [)";
        for (int box = 1; box <= 64; ++box)
            out << (box > 1 ? ", " : "") << R"({"port": "1I", "box": )" << box << R"(, "bays": 16})";
        out << R"(], "drives": [)";
        for (int n = 0; n < 1024; ++n)
            out << (n > 0 ? ", " : "") << R"({"port": "1I", "box": )" << n / 16 + 1 << R"(, "bay": )" << n % 16 + 1
                << R"(, "blocks": 2000000, "interface": "SAS", "serial": "K)" << n << R"("})";
        out << "]}]}";
    }
    const Outcome created = on(scenario, {"create", "type=ld", "drives=1I:64:14,1I:64:15,1I:64:16", "raid=5", "size=500",
                                          "stripsize=64"});
    EXPECT_EQ(created.out, "");
    EXPECT_EQ(created.exitCode, 0);
    const Outcome expanded = on(scenario, {"array", "A", "add", "drives=1I:64:13", "forced"});
    EXPECT_EQ(expanded.out, "");
    EXPECT_EQ(expanded.exitCode, 0);
    EXPECT_NE(savedState().find(R"("drives": [
            "1I:64:13",
            "1I:64:14",
            "1I:64:15",
            "1I:64:16"
          ])"),
              std::string::npos)
        << savedState();
    // The next run finds the logical drive striped over the four drives.
    const Outcome shown = on(scenario, {"ld", "1", "show"});
    EXPECT_NE(shown.out.find("         Size: 498 MB\n         Fault Tolerance: 5\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("         Full Stripe Size: 192 KB\n"), std::string::npos) << shown.out;
    EXPECT_EQ(shown.exitCode, 0);
    const Outcome deleted = on(scenario, {"ld", "1", "delete", "forced"});
    EXPECT_EQ(deleted.out, "");
    EXPECT_EQ(deleted.exitCode, 0);
    EXPECT_NE(savedState().find(R"("arrays": [])"), std::string::npos) << savedState();
}

// Blanks, line ends and the indent of the wrapped note collapsed to one blank.
std::string oneLine(const std::string& text) {
    std::istringstream words(text);
    std::string word, out;
    while (words >> word)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

// More than 14 drives for RAID 5: the console asks with the warning's own
// words, paragraphs and typo included, before it creates anything.
TEST_F(WideController, FifteenDrivesForRaid5AskWithTheDrivesWarning) {
    Options options;
    options.scenario = kWide;
    options.input = "n\n";
    const Outcome asked = run({"ctrl", "slot=1", "create", "type=ld", "drives=1I:1:1-1I:1:15", "raid=5"}, options);
    const std::string warning =
        "This logical drive will be created on an array that has more than 14 physical drives.\n\nExpanding "
        "the array or creating additional logical drives on this array is not recommended. Using more than "
        "14 drives in an array with RAID 5 increases the likelihood of multiple drive failures. A failure "
        "of two or more drives will result in data loss for all data on the logical drive. NOTE: Using between "
        "14 and 28 drives is a medium risk while using more than 29 drives on an array is a high risk.\n\nTo "
        "reduce the risk of multiple drive failures, assign an online spare to the array and use the controller "
        "settings screen to set the rebuild priority to high. While this will not reduce the risk of using "
        "greater than the recommended number of drives to create a single RAID 5 logical drive, it should "
        "reduce the risk associated with such as decision. Continue (y/n)?";
    EXPECT_NE(oneLine(asked.out).find("Warning: " + oneLine(warning)), std::string::npos) << asked.out;
    // The paragraphs stand apart by an empty line each.
    EXPECT_TRUE(std::regex_search(asked.out, std::regex("physical drives\\.\n *\n *Expanding"))) << asked.out;
    EXPECT_TRUE(std::regex_search(asked.out, std::regex("high risk\\.\n *\n *To reduce"))) << asked.out;
}

} // namespace
