// Creation through the console on the simulated host: the new array and
// logical drive survive into the next invocation; refused creations and
// size queries leave the state file as it was.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kCreation = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/creation.json";

// Three drives in RAID 5 hold the data of two. The size query below offers 976 MB on a drive of
// this size, and 2 x 976 = 1952 MB, which is 1.91 GB. The text runs on into the unassigned drives,
// so it also proves that bay 4 was left out of the array.
const std::string kArrayB =
    "   Array B (SAS, Unused Space: 1  MB)\n\n"
    "      logicaldrive 2 (1.91 GB, RAID 5, OK)\n\n"
    "      physicaldrive 1I:1:1 (port 1I:box 1:bay 1, SAS HDD, 1 GB, OK)\n"
    "      physicaldrive 1I:1:2 (port 1I:box 1:bay 2, SAS HDD, 1 GB, OK)\n"
    "      physicaldrive 1I:1:3 (port 1I:box 1:bay 3, SAS HDD, 1 GB, OK)\n\n"
    "   Unassigned\n\n"
    "      physicaldrive 1I:1:4 (port 1I:box 1:bay 4, SAS HDD, 1 GB, OK)\n";

class Create : public Console {
protected:
    // Puts the controller in front of the words, so callers start with the command or with a
    // target below the controller. The scenario is fixed to kCreation; tests that need another one
    // call run themselves.
    Outcome on(const std::vector<std::string>& words) {
        Options options;
        options.scenario = kCreation;
        std::vector<std::string> args = {"ctrl", "slot=2"};
        args.insert(args.end(), words.begin(), words.end());
        return run(args, options);
    }
};

TEST_F(Create, ARaid5LogicalDriveAndItsArraySurviveIntoTheNextInvocation) {
    const Outcome created = on({"create", "type=ld", "drives=1I:1:1,1I:1:2,1I:1:3", "raid=5"});
    EXPECT_EQ(created.out, "");
    EXPECT_EQ(created.exitCode, 0);
    const Outcome shown = on({"show", "config"});
    // The block is searched for, not compared with the whole listing, because the configuration
    // shows more than this array. A change of order or spacing inside the block still fails.
    EXPECT_NE(shown.out.find(kArrayB), std::string::npos) << shown.out;
    EXPECT_EQ(shown.exitCode, 0);
    const Outcome detail = on({"ld", "2", "show"});
    EXPECT_NE(detail.out.find("Logical Drive Label: Logical Drive 2"), std::string::npos) << detail.out;
    // The operation writes the new drive with the controller cache off; the
    // console's create then applies the array accelerator's default (on).
    EXPECT_NE(detail.out.find("Caching:  Enabled"), std::string::npos) << detail.out;
}

TEST_F(Create, RefusalsAndSizeQueriesLeaveTheStateFileAsItWas) {
    // This creation comes first for two reasons: it gives the state file content to compare, and
    // it takes the letter B, which is why the messages below speak of array C.
    ASSERT_EQ(on({"create", "type=ld", "drives=1I:1:1,1I:1:2,1I:1:3", "raid=5"}).exitCode, 0);
    const std::string before = savedState();
    ASSERT_FALSE(before.empty());
    // The refused size and the size query print the same list, the one after an error line and
    // with exit code 1, the other alone and with 0.
    const std::string sizes = "\nAvailable options are:\n   Max: 976 (Units in MB)\n   Min: 16 (Units in MB)\n\n";
    const struct {
        const char* name;
        std::vector<std::string> words;
        std::string out;
        int exitCode;
    } cases[] = {
        {"RAID 5 on one drive", {"create", "type=ld", "drives=1I:1:4", "raid=5"},
         "\nError: \"raid=5\" is not a valid option for array C\n\nAvailable options are:\n   0 (default value)\n\n", 1},
        {"a failed drive", {"create", "type=ld", "drives=1I:1:9", "raid=0"},
         "\nError: One or more drives specified are currently in a state that is preventing\n"
         "       the operation from completing. Use the \"show\" command to check the\n"
         "       status of the drives you are attempting to use.\n\n",
         1},
        {"a size beyond the free space", {"create", "type=ld", "drives=1I:1:4", "raid=0", "size=999999"},
         "\nError: \"size=999999\" is not a valid option for array C\n" + sizes, 1},
        {"the size query", {"create", "type=ld", "drives=1I:1:4", "size=?"}, sizes, 0},
    };
    // The state is compared with the same starting text after each case, so the case that first
    // changes it is named in the failure. No case may depend on a change made by an earlier one.
    for (const auto& c : cases) {
        const Outcome r = on(c.words);
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(savedState(), before) << c.name;
    }
}

// 1000 MB at 63 sectors of 255 heads: 127 whole cylinders, which the
// controller keeps and reports in the next invocation.
TEST_F(Create, TheGeometryACreateSendsIsKeptAndReportedWithItsCylinders) {
    // A cylinder is 255 x 63 = 16065 sectors. 1000 MB is 2048000 sectors, or 127.48 cylinders; 127
    // whole ones are 2040255 sectors, which is the 996 MB expected below in place of the 1000
    // asked for. This test names no scenario and so runs on the fixture's default one, not on
    // kCreation.
    const Outcome created = run({"ctrl", "slot=0", "create", "type=ld", "drives=1I:1:3", "raid=0", "sectors=63",
                                 "size=1000", "forced"});
    EXPECT_EQ("", created.out);
    EXPECT_EQ(0, created.exitCode);
    const Outcome shown = run({"ctrl", "slot=0", "ld", "2", "show"});
    EXPECT_EQ("\nDravin in Slot 0 (Embedded)\n\n   Array B\n\n"
              "      Logical Drive: 2\n"
              "         Size: 996 MB\n"
              "         Fault Tolerance: 0\n"
              "         Heads: 255\n"
              "         Sectors Per Track: 63\n"
              "         Cylinders: 127\n"
              "         Strip Size: 256 KB\n"
              "         Full Stripe Size: 256 KB\n"
              "         Status: OK\n"
              "         Caching:  Enabled\n"
              "         Unique Identifier: 60564B38493030413142324300000002\n"
              "         Logical Drive Label: Logical Drive 2\n"
              "         Drive Type: Data\n"
              "         LD Acceleration Method: Controller Cache\n\n\n",
              shown.out);
    EXPECT_EQ(0, shown.exitCode);
}

// A size of exactly 65535 cylinders: the table alone holds it, no big
// count. The controller takes it, and reports the drive with its full size
// in every later invocation.
TEST_F(Create, ASizeOfExactly65535CylindersIsTakenAndKeptAtTheTablesSize) {
    // With 32 sectors a cylinder is 8160 sectors, and 65535 of them make 261116.02 MB. So 261117
    // is the first whole MB that reaches the count, and 261119 the last before 261120 gives
    // exactly 65536. With 63 sectors the same count is 514072.16 MB, shown as 502.02 GB, and
    // 514075 MB rounds down to it.
    const struct {
        const char* name;
        std::vector<std::string> before;
        std::vector<std::string> create;
        const char* number;
        const char* detail;
    } cases[] = {
        {"32 sectors, at the least size", {},
         {"drives=1I:1:3", "size=261117"}, "2",
         "   Array B\n\n      Logical Drive: 2\n         Size: 255.00 GB\n         Fault Tolerance: 0\n"
         "         Heads: 255\n         Sectors Per Track: 32\n         Cylinders: 65535\n"},
        {"32 sectors, at the greatest size", {},
         {"drives=1I:1:3", "size=261119"}, "2",
         "   Array B\n\n      Logical Drive: 2\n         Size: 255.00 GB\n         Fault Tolerance: 0\n"
         "         Heads: 255\n         Sectors Per Track: 32\n         Cylinders: 65535\n"},
        {"63 sectors", {"ctrl", "slot=0", "ld", "1", "delete", "forced"},
         {"drives=1I:1:1", "sectors=63", "size=514075"}, "1",
         "   Array A\n\n      Logical Drive: 1\n         Size: 502.02 GB\n         Fault Tolerance: 0\n"
         "         Heads: 255\n         Sectors Per Track: 63\n         Cylinders: 65535\n"},
    };
    for (const auto& c : cases) {
        // The third case needs drive 1I:1:1, so logical drive 1 is deleted first. Its number and
        // the letter A are then free again, which is why that case expects drive 1 in array A
        // where the others expect drive 2 in array B.
        if (!c.before.empty()) {
            ASSERT_EQ(0, run(c.before).exitCode) << c.name;
        }
        // The shared words come first and the case adds its drive, size and, for the third, its
        // sectors.
        std::vector<std::string> create = {"ctrl", "slot=0", "create", "type=ld", "raid=0", "forced"};
        create.insert(create.end(), c.create.begin(), c.create.end());
        const Outcome created = run(create);
        EXPECT_EQ("", created.out) << c.name;
        EXPECT_EQ(0, created.exitCode) << c.name;
        // Read after the creation and compared after each show. The second pass would reveal a
        // show that rewrites the drive with another size, which a single look could miss.
        const std::string saved = savedState();
        for (int pass = 0; pass < 2; ++pass) {
            const Outcome shown = run({"ctrl", "slot=0", "ld", c.number, "show"});
            EXPECT_NE(std::string::npos, shown.out.find(c.detail)) << c.name << shown.out;
            EXPECT_EQ(0, shown.exitCode) << c.name;
            EXPECT_EQ(saved, savedState()) << c.name;
        }
        // Clears the way for the next case: the first two use the same drive and both expect
        // number 2, so a drive left behind would make the second one fail.
        EXPECT_EQ(0, run({"ctrl", "slot=0", "ld", c.number, "delete", "forced"}).exitCode) << c.name;
    }
}

// A drive whose port the controller does not know: the drives listing
// names it by the port value, the views by its display text "Unknown".
// Both names select it; the shown one is not refused as naming no drive.
TEST_F(Create, ADriveOfUnknownPortIsSelectedByItsListedAndByItsShownNameRatherThanRefused) {
    Options options;
    options.scenario = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/physical-drives.json";
    // Hides the fixture's method of the same name, whose scenario is fixed, so that the calls
    // below go to the physical-drives scenario. It refers to options by reference, so options must
    // stay alive and unchanged while it is used.
    const auto on = [&](const std::vector<std::string>& words) {
        std::vector<std::string> args = {"ctrl", "slot=2"};
        args.insert(args.end(), words.begin(), words.end());
        return run(args, options);
    };
    std::string sas;
    // These are the SAS bays with a known port, in the order of the listing. The drive of unknown
    // port follows them, still under the SAS heading, although its bay 8 would fall between 7 and
    // 9.
    for (const char* bay : {"3", "5", "6", "7", "9", "11", "13", "14", "15", "20", "22", "23", "24", "25"})
        sas += std::string("   physicaldrive 3I:0:") + bay + "\n";
    const Outcome listed = on({"create", "type=ld", "drives=?"});
    EXPECT_EQ("\n\"drives\" Available options are:\n\nSAS\n" + sas +
                  "   physicaldrive ATTR_VALUE_PORT_UNKNOWN:0:8\n\n"
                  "SATA\n   physicaldrive 3I:0:2\n   physicaldrive 3I:0:16\n   physicaldrive 3I:0:26\n\n"
                  "Solid State SATA\n   physicaldrive 3I:0:17\n\n",
              listed.out);
    const std::string detail =
        "\nDravin in Slot 2\n\n   Unassigned\n\n"
        "      physicaldrive Unknown:0:8\n"
        "         Port: Unknown\n         Box: 0\n         Bay: 8\n         Status: OK\n"
        "         Drive Type: Unassigned Drive\n         Interface Type: SAS\n         Size: 0 GB\n"
        "         Drive exposed to OS: False\n         Logical/Physical Block Size: 512/512\n"
        "         Rotational Speed: 7200\n         Firmware Revision: VK01\n         Serial Number: SN08\n"
        "         WWID: 534E303800000000\n         Model: VK600SAS\n         Sanitize Erase Supported: False\n"
        "         Shingled Magnetic Recording Support: None\n\n\n";
    // The third spelling shows that letter case does not matter for the shown name. Whichever name
    // is typed, the output is the same and names the drive Unknown:0:8.
    for (const char* name : {"ATTR_VALUE_PORT_UNKNOWN:0:8", "Unknown:0:8", "unknown:0:8"}) {
        const Outcome shown = on({"pd", name, "show"});
        EXPECT_EQ(detail, shown.out) << name;
        EXPECT_EQ(0, shown.exitCode) << name;
    }
    // The name from the views must work in a creation too, not just in a show.
    const Outcome created = on({"create", "type=ld", "drives=Unknown:0:8", "raid=0"});
    EXPECT_EQ("", created.out);
    EXPECT_EQ(0, created.exitCode);
    // The searched text ends with the Unassigned heading directly after the drive, so the drive is
    // the last entry before that section and no longer part of it.
    const Outcome config = on({"show", "config"});
    EXPECT_NE(std::string::npos,
              config.out.find("      physicaldrive Unknown:0:8 (port Unknown:box 0:bay 8, SAS HDD, 0 GB, OK)\n\n   Unassigned"))
        << config.out;
    // A name that is no drive's stays refused.
    const Outcome refused = on({"pd", "Unknown:0:9", "show"});
    EXPECT_EQ("\nError: The specified controller does not have any physical drives identified by\n       'Unknown:0:9'\n\n",
              refused.out);
    EXPECT_EQ(1, refused.exitCode);
}

} // namespace
