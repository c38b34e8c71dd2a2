// Runs vekcli-sim through drive failures and recoveries: a logical drive
// follows the failures of its data drives as its level tolerates them, a
// spare standing in rebuilds it, and every recovery shows a progress within
// 0 to 100 that the next run finds done.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"
#include "tests/reports/FormTools.h"

namespace {

using namespace VEKTEST;

const std::string kData = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/";

class DriveFailure : public Console {
protected:
    void forget() { std::remove((m_dir + "/state.json").c_str()); }
    Outcome runOn(const std::string& scenario, const std::vector<std::string>& args) {
        Options options;
        options.scenario = scenario;
        return run(args, options);
    }
    // The output of a run holds each of the lines.
    void expectHolds(const std::string& scenario, const std::vector<std::string>& args,
                     const std::vector<std::string>& lines) {
        const Outcome r = runOn(scenario, args);
        EXPECT_EQ(0, r.exitCode) << args.back();
        for (const std::string& line : lines)
            EXPECT_NE(std::string::npos, r.out.find(line)) << line << "\n" << r.out;
    }
};

const std::vector<std::string> kLdStatus = {"ctrl", "slot=0", "ld", "all", "show", "status"};

std::vector<std::string> Fail(const char* how, const char* drive) {
    return {"ctrl", "slot=0", "pd", drive, "modify", how, "forced"};
}

TEST_F(DriveFailure, AFailedMemberDegradesItsLogicalDriveAsItsLevelToleratesIt) {
    for (const char* how : {"failpd", "disablepd"}) {
        forget();
        expectRuns(
            {
                {Fail(how, "1I:1:2"), "", 0},
                {{"ctrl", "slot=0", "ld", "1", "show", "status"},
                 "\n   logicaldrive 1 (558.85 GB, RAID 1): Interim Recovery Mode\n\n", 0},
                {{"ctrl", "slot=0", "array", "A", "show", "status"}, "\n   Array A: Failed Physical Drive\n\n", 0},
                // Any failed drive fails a RAID 0.
                {{"ctrl", "slot=0", "create", "type=ld", "drives=1I:1:3", "raid=0", "forced"}, "", 0},
                {kLdStatus,
                 "\n   logicaldrive 1 (558.85 GB, RAID 1): Interim Recovery Mode\n"
                 "   logicaldrive 2 (447.13 GB, RAID 0): OK\n\n",
                 0},
                {Fail(how, "1I:1:3"), "", 0},
                {kLdStatus,
                 "\n   logicaldrive 1 (558.85 GB, RAID 1): Interim Recovery Mode\n"
                 "   logicaldrive 2 (447.13 GB, RAID 0): Failed\n\n",
                 0},
                // The mirror's other half gone, the mirror fails too.
                {Fail(how, "1I:1:1"), "", 0},
                {kLdStatus,
                 "\n   logicaldrive 1 (558.85 GB, RAID 1): Failed\n"
                 "   logicaldrive 2 (447.13 GB, RAID 0): Failed\n\n",
                 0},
            },
            kScenario);
    }
}

// The controller's own status answer agrees with its failure map.
TEST_F(DriveFailure, TheReportsUnitStatusAgreesWithItsDriveFailureMap) {
    EXPECT_EQ(0, run(Fail("failpd", "1I:1:2")).exitCode);
    const std::string zip = m_dir + "/r.zip";
    EXPECT_EQ(0, run({"ctrl", "slot=0", "diag", "file=" + zip}).exitCode);
    std::string text;
    ASSERT_TRUE(FormTools::capture("unzip -p '" + zip + "' KDXReport.txt", text));
    EXPECT_NE(std::string::npos, text.find("   Unit Status                          3 (0x03)\r\n"
                                           "   Drive Failure Map                    0x00000002\r\n"));
}

TEST_F(DriveFailure, ASpareStandingInRebuildsTheLogicalDriveByTheNextRun) {
    const std::string scenario = kData + "spare-takeover.json";
    expectRuns({{{"ctrl", "slot=0", "array", "A", "add", "spares=1I:1:4", "forced"}, "", 0}}, scenario);
    // In the run that fails the drive the spare rebuilds.
    expectHolds(scenario,
                {"ctrl", "slot=0", "pd", "1I:1:2", "modify", "failpd", "forced", ";", "ctrl", "slot=0", "ld", "1",
                 "show", "status", ";", "ctrl", "slot=0", "show", "config"},
                {"\n   logicaldrive 1 (953.67 GB, RAID 5): Recovering, 0.00% complete\n",
                 "      logicaldrive 1 (953.67 GB, RAID 5, Recovering, 0.00% complete)\n",
                 "      physicaldrive 1I:1:2 (port 1I:box 1:bay 2, SAS HDD, 600 GB, Failed)\n",
                 "      physicaldrive 1I:1:4 (port 1I:box 1:bay 4, SAS HDD, 600 GB, Rebuilding, active spare for "
                 "1I:1:2)\n"});
    // The next run finds it rebuilt: the spare stands in for the failed drive.
    expectHolds(scenario, {"ctrl", "slot=0", "show", "config"},
                {"      logicaldrive 1 (953.67 GB, RAID 5, OK)\n",
                 "      physicaldrive 1I:1:4 (port 1I:box 1:bay 4, SAS HDD, 600 GB, OK, active spare for 1I:1:2)\n"});
    expectRuns(
        {
            {{"ctrl", "slot=0", "ld", "1", "show", "status"}, "\n   logicaldrive 1 (953.67 GB, RAID 5): OK\n\n", 0},
            // A second failure is one the rebuilt array tolerates; a third is not.
            {{"ctrl", "slot=0", "pd", "1I:1:3", "modify", "failpd", "forced"}, "", 0},
            {{"ctrl", "slot=0", "ld", "1", "show", "status"},
             "\n   logicaldrive 1 (953.67 GB, RAID 5): Interim Recovery Mode\n\n", 0},
            {{"ctrl", "slot=0", "pd", "1I:1:1", "modify", "failpd", "forced"}, "", 0},
            {{"ctrl", "slot=0", "ld", "1", "show", "status"}, "\n   logicaldrive 1 (953.67 GB, RAID 5): Failed\n\n", 0},
        },
        scenario);
}

// A heal rebuilds the drive put in: the console that healed sees the
// recovery begin, the next run sees it done.
TEST_F(DriveFailure, AHealRecoversFromNoneDoneAndTheNextRunFindsItDone) {
    const std::string scenario = kData + "array-repair.json";
    expectHolds(scenario,
                {"ctrl", "slot=3", "array", "B", "heal", "drives=1I:1:7", "forced", ";", "ctrl", "slot=3", "ld", "all",
                 "show", "status", ";", "ctrl", "slot=3", "show", "config"},
                {"\n   logicaldrive 2 (146 MB, RAID 1): Recovering, 0.00% complete\n",
                 "      logicaldrive 2 (146 MB, RAID 1, Recovering, 0.00% complete)\n",
                 "      physicaldrive 1I:1:7 (port 1I:box 1:bay 7, SAS HDD, 1 GB, Rebuilding)\n"});
    expectHolds(scenario, {"ctrl", "slot=3", "show", "config"},
                {"      logicaldrive 2 (146 MB, RAID 1, OK)\n",
                 "      physicaldrive 1I:1:7 (port 1I:box 1:bay 7, SAS HDD, 1 GB, OK)\n"});
}

// A drive a heal put in holds nothing until it is rebuilt: it failing
// leaves the mirror in interim recovery, the drive it rebuilds from failing
// loses the mirror.
TEST_F(DriveFailure, AFailureDuringAHealsRebuildIsAnsweredAsItsDrivesGiveIt) {
    const std::string scenario = kData + "array-repair.json";
    const std::vector<std::string> status = {"ctrl", "slot=3", "ld", "2", "show", "status"};
    const std::vector<std::string> heal = {"ctrl", "slot=3", "array", "B", "heal", "drives=1I:1:7", "forced", ";"};
    const struct {
        const char* drive;
        const char* status;
    } cases[] = {{"1I:1:7", "Interim Recovery Mode"}, {"1I:1:5", "Failed"}};
    for (const auto& c : cases) {
        forget();
        std::vector<std::string> words = heal;
        for (const char* w : {"ctrl", "slot=3", "pd", c.drive, "modify", "failpd", "forced", ";"}) words.push_back(w);
        words.insert(words.end(), status.begin(), status.end());
        const std::string shown = std::string("\n   logicaldrive 2 (146 MB, RAID 1): ") + c.status + "\n\n";
        expectRuns({{words, shown, 0}, {status, shown, 0}}, scenario);
    }
}

// The drive a heal puts in takes the failed drive's place in its mirror
// pair: its partner failing before the rebuild is done loses the pair,
// afterwards the pairs are as before the failure.
TEST_F(DriveFailure, AHealedDriveTakesTheFailedDrivesPlaceInItsMirrorPair) {
    const std::string scenario = kData + "array-repair.json";
    const std::vector<std::string> status = {"ctrl", "slot=3", "ld", "1", "show", "status"};
    const std::vector<std::string> failSecond = {"ctrl", "slot=3", "pd", "1I:1:2", "modify", "failpd", "forced"};
    expectRuns(
        {
            {failSecond, "", 0},
            {{"ctrl", "slot=3", "array", "A", "heal", "drives=1I:1:7", "forced", ";", "ctrl", "slot=3", "pd", "1I:1:4",
              "modify", "failpd", "forced", ";", "ctrl", "slot=3", "ld", "1", "show", "status"},
             "\n   logicaldrive 1 (195 MB, RAID 1+0): Failed\n\n", 0},
        },
        scenario);
    forget();
    expectRuns(
        {
            {failSecond, "", 0},
            {{"ctrl", "slot=3", "array", "A", "heal", "drives=1I:1:7", "forced"}, "", 0},
            {status, "\n   logicaldrive 1 (195 MB, RAID 1+0): OK\n\n", 0},
            // 1I:1:1 pairs with 1I:1:3, 1I:1:7 (in 1I:1:2's place) with 1I:1:4.
            {{"ctrl", "slot=3", "pd", "1I:1:1", "modify", "failpd", "forced", ";", "ctrl", "slot=3", "pd", "1I:1:4",
              "modify", "failpd", "forced", ";", "ctrl", "slot=3", "ld", "1", "show", "status"},
             "\n   logicaldrive 1 (195 MB, RAID 1+0): Interim Recovery Mode\n\n", 0},
        },
        scenario);
}

TEST_F(DriveFailure, ASpareThatFailsStandsInForNothing) {
    const std::string scenario = kData + "spare-takeover.json";
    const std::vector<std::string> status = {"ctrl", "slot=0", "ld", "1", "show", "status"};
    expectRuns(
        {
            {{"ctrl", "slot=0", "array", "A", "add", "spares=1I:1:4", "forced", ";", "ctrl", "slot=0", "pd", "1I:1:2",
              "modify", "failpd", "forced", ";", "ctrl", "slot=0", "pd", "1I:1:4", "modify", "failpd", "forced"},
             "", 0},
            {status, "\n   logicaldrive 1 (953.67 GB, RAID 5): Interim Recovery Mode\n\n", 0},
            {{"ctrl", "slot=0", "pd", "1I:1:3", "modify", "failpd", "forced"}, "", 0},
            {status, "\n   logicaldrive 1 (953.67 GB, RAID 5): Failed\n\n", 0},
        },
        scenario);
}

// A mirror pair whose halves both failed has nothing to rebuild from: a heal
// leaves its logical drive failed.
TEST_F(DriveFailure, AHealLeavesALostLogicalDriveFailed) {
    const std::vector<std::string> status = {"ctrl", "slot=3", "ld", "1", "show", "status"};
    const std::string failed = "\n   logicaldrive 1 (195 MB, RAID 1+0): Failed\n\n";
    expectRuns(
        {
            {{"ctrl", "slot=3", "pd", "1I:1:1", "modify", "failpd", "forced", ";", "ctrl", "slot=3", "pd", "1I:1:3",
              "modify", "failpd", "forced"},
             "", 0},
            {status, failed, 0},
            {{"ctrl", "slot=3", "array", "A", "heal", "drives=1I:1:7,1I:1:8", "forced", ";", "ctrl", "slot=3", "ld",
              "1", "show", "status"},
             failed, 0},
            {status, failed, 0},
        },
        kData + "array-repair.json");
}

TEST_F(DriveFailure, AScenariosRecoveringLogicalDriveShowsItsRebuildBegun) {
    Options options;
    options.scenario = kData + "status-states.json";
    options.withState = false;
    const Outcome r = run({"ctrl", "all", "show", "config"}, options);
    EXPECT_EQ(0, r.exitCode);
    for (const char* line : {"      logicaldrive 1 (146 MB, RAID 1, Recovering, 0.00% complete)\n",
                             "      physicaldrive 1I:1:2 (port 1I:box 1:bay 2, SAS HDD, 1 GB, Rebuilding)\n"})
        EXPECT_NE(std::string::npos, r.out.find(line)) << line << "\n" << r.out;
}

TEST_F(DriveFailure, AStartedRebuildShowsItsProgressInTheSameConsole) {
    std::ifstream in(kData + "modify-controller-modes.json");
    nlohmann::json waiting = nlohmann::json::parse(in);
    waiting["controllers"][0]["arrays"][0]["logicalDrives"][0]["status"] = "Ready for Recovery";
    expectRuns(
        {
            {{"ctrl", "slot=0", "modify", "rebuildmode=manual"}, "", 0},
            {{"ctrl", "slot=0", "modify", "startrebuild", ";", "ctrl", "slot=0", "ld", "all", "show", "status"},
             "\n   logicaldrive 1 (48 MB, RAID 1): Recovering, 0.00% complete\n\n", 0},
            {{"ctrl", "slot=0", "ld", "all", "show", "status"}, "\n   logicaldrive 1 (48 MB, RAID 1): OK\n\n", 0},
        },
        file("waiting-rebuild.json", waiting.dump()));
    // It rebuilds the mirror's second drive from its first: the second
    // failing leaves the mirror in interim recovery, the first loses it.
    const struct {
        const char* drive;
        const char* status;
    } failures[] = {{"1I:1:2", "Interim Recovery Mode"}, {"1I:1:1", "Failed"}};
    for (const auto& f : failures) {
        forget();
        const std::string shown = std::string("\n   logicaldrive 1 (48 MB, RAID 1): ") + f.status + "\n\n";
        expectRuns(
            {
                {{"ctrl", "slot=0", "modify", "rebuildmode=manual"}, "", 0},
                {{"ctrl", "slot=0", "modify", "startrebuild", ";", "ctrl", "slot=0", "pd", f.drive, "modify", "failpd",
                  "forced", ";", "ctrl", "slot=0", "ld", "all", "show", "status"},
                 shown, 0},
                {{"ctrl", "slot=0", "ld", "all", "show", "status"}, shown, 0},
            },
            file("waiting-rebuild.json", waiting.dump()));
    }
}

} // namespace
