// The controller reset end to end on a controller whose driver takes the
// request: the type list, a bad type, a forced reset kept in the state, and
// a declined one that sends nothing; auto-configuration offline; the show
// views and the create type list on the default host; a drive re-query on a
// controller that offers it; the cache commands with the next run showing
// what they changed.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kResetScenario = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/controller-reset.json";
struct Case {
    std::vector<std::string> words;
    std::string input;
    std::string out;
    int exitCode;
};

const std::string kTypes = "\nAvailable options are:\n   iop (default value)\n   driversoft\n   full\n\n";

class ResetConsole : public Console {
protected:
    Outcome reset(const std::vector<std::string>& words, const std::string& input = "") {
        Options options;
        options.scenario = kResetScenario;
        options.input = input;
        std::vector<std::string> args = {"ctrl", "slot=0", "reset"};
        args.insert(args.end(), words.begin(), words.end());
        return run(args, options);
    }
    // The reset kinds the controller took, as the state file keeps them.
    std::string resets() const {
        std::ifstream in(m_dir + "/state.json");
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        const std::size_t at = all.find("\"resets\"");
        if (at == std::string::npos)
            return "";
        std::string kinds;
        for (char c : all.substr(at, all.find(']', at) - at + 1))
            if (c != ' ' && c != '\n')
                kinds += c;
        return kinds;
    }
};

TEST_F(ResetConsole, TypeListAndABadTypeResetNothing) {
    const Outcome listing = reset({"resettype=?"});
    EXPECT_EQ(listing.out, kTypes);
    EXPECT_EQ(listing.exitCode, 0);
    const Outcome missing = reset({"forced"});
    EXPECT_EQ(missing.out, "\nError: \"resettype=\" is not a valid option for Dravin in Slot 0 (Embedded)\n" + kTypes);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(resets(), "");
}

TEST_F(ResetConsole, AForcedResetIsTakenAndADeclinedOneIsNot) {
    const Outcome declined = reset({"resettype=driversoft"}, "n\n");
    EXPECT_NE(declined.out.find("Warning: Resetting the controller is a high risk task."), std::string::npos)
        << declined.out;
    EXPECT_EQ(declined.out.find("Error"), std::string::npos) << declined.out;
    EXPECT_EQ(declined.exitCode, 0);
    EXPECT_EQ(resets(), "");

    const Outcome forced = reset({"resettype=full", "forced"});
    EXPECT_EQ(forced.out, "");
    EXPECT_EQ(forced.exitCode, 0);
    const Outcome confirmed = reset({"resettype=iop"}, "y\n");
    EXPECT_EQ(confirmed.exitCode, 0);
    EXPECT_EQ(resets(), "\"resets\":[3,1]");
}

// Offline, the host keeps no boot records this simulation answers, so no
// boot controller is found to configure.
TEST_F(Console, AutoConfigurationOfflineWithoutABootController) {
    Options offline;
    offline.offline = true;
    const Outcome r = run({"autoconfig"}, offline);
    EXPECT_EQ(r.out, "\nError: The specified target must be a controller.\n\n");
    EXPECT_EQ(r.exitCode, 1);
}

const std::string kEmbedded = "Dravin in Slot 0 (Embedded)";

// The wildcard summary is in the console's own end-to-end cases.
TEST_F(Console, ShowViewsOfTheDefaultHost) {
    const std::string detail = "\n" + plainControllerDetail(kEmbedded, "0", "VK8I00A1B2C3") + "\n";
    const std::string config =
        "\n" + kEmbedded + "               (sn: VK8I00A1B2C3  )\n\n\n\n"
        "   Vektrix 8-Bay SFF Drive Backplane at Port 1I, Box 1, OK\n\n\n"
        "   Array A (SAS, Unused Space: 120  MB)\n\n"
        "      logicaldrive 1 (558.85 GB, RAID 1, OK)\n\n"
        "      physicaldrive 1I:1:1 (port 1I:box 1:bay 1, SAS HDD, 600 GB, OK)\n"
        "      physicaldrive 1I:1:2 (port 1I:box 1:bay 2, SAS HDD, 600 GB, OK)\n\n"
        "   Unassigned\n\n"
        "      physicaldrive 1I:1:3 (port 1I:box 1:bay 3, SATA SSD, 480 GB, OK)\n\n"
        "   Unsupported Drives \n\n"
        "      physicaldrive 1I:1:4 (port 1I:box 1:bay 4, SAS 4Kn SSD, 960 GB, OK)\n\n"
        "   Enclosure SEP (Vendor ID VEK, Model Backplane 8SFF) 4  (WWID: 0000000000000000, Port: 1I, Box: 1)\n\n\n"
        "Dravin in Slot 3                          (sn: VK16E0D4E5F6  )\n\n\n\n"
        "   Vektrix 12-Bay SAS Storage Enclosure at Port 1E, Box 1, OK\n\n\n\n"
        "   Unassigned\n\n"
        "      physicaldrive 1E:1:1 (port 1E:box 1:bay 1, SATA HDD, 2 TB, OK)\n"
        "      physicaldrive 1E:1:2 (port 1E:box 1:bay 2, SATA HDD, 2 TB, OK)\n"
        "      physicaldrive 1E:1:3 (port 1E:box 1:bay 3, SATA HDD, 2 TB, OK)\n\n"
        "   Enclosure SEP (Vendor ID VEK, Model JBOD 12LFF) 3  (WWID: 0000000000000000, Port: 1E, Box: 1)\n\n";
    const std::string status = "\n" + kEmbedded + "\n   Controller Status: OK\n\n"
                               "Dravin in Slot 3\n   Controller Status: OK\n\n\n";
    const Case cases[] = {
        // One named controller is shown in detail without the keyword.
        {{"ctrl", "slot=0", "show"}, "", detail, 0},
        {{"ctrl", "all", "show", "config"}, "", config, 0},
        {{"ctrl", "all", "show", "status"}, "", status, 0},
        {{"ctrl", "slot=0", "create", "type=?"}, "",
         "Expecting \"type=logicaldrive\" | \"type=ldcache\" | \"type=arrayr0\"\n", 0},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.words);
        EXPECT_EQ(r.out, c.out) << c.words[1] << " " << c.words.back();
        EXPECT_EQ(r.exitCode, c.exitCode) << c.words[1] << " " << c.words.back();
    }
}

TEST_F(Console, ARequeryTakenByAControllerThatOffersIt) {
    Options options;
    options.scenario = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/device-requery.json";
    const Outcome forced = run({"ctrl", "slot=1", "pd", "1I:1:1", "requery", "forced"}, options);
    EXPECT_EQ(forced.out, "");
    EXPECT_EQ(forced.exitCode, 0);
    options.input = "y\n";
    const Outcome confirmed = run({"ctrl", "slot=1", "pd", "1I:1:2", "requery"}, options);
    EXPECT_EQ(confirmed.out, "\nWarning: Performing a requery on a physical drive may take awhile to complete. \n"
                             "         Continue? (y/n)\n");
    EXPECT_EQ(confirmed.exitCode, 0);
}

// The cache lines of the detail view, from "Cache Board Present" on.
std::string cacheLines(const std::string& view) {
    const std::size_t from = view.find("   Cache Board Present");
    return from == std::string::npos ? "" : view.substr(from, view.find("   Cache Ratio") - from);
}

TEST_F(Console, FlushDisableIsKeptForTheNextRun) {
    Options options;
    options.scenario = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/cache-operations.json";
    const std::vector<std::string> show = {"ctrl", "slot=3", "show"};
    EXPECT_EQ(cacheLines(run(show, options).out), "   Cache Board Present: True\n   Cache Status: OK\n");
    const Outcome flush = run({"ctrl", "slot=3", "setcache", "action=flushdisable"}, options);
    EXPECT_EQ(flush.out, "");
    EXPECT_EQ(flush.exitCode, 0);
    EXPECT_EQ(cacheLines(run(show, options).out),
              "   Cache Board Present: True\n   Cache Status: OK\n"
              "   Cache Disable Reason: Posted write operations were disabled by the Flush/Disable Posted-Write Cache "
              "command.\n");
}

// Flush and disable, then flush and enable, each seen by the next run: the
// enable takes back the disable the first command set, and a second enable
// leaves the state file as it was.
TEST_F(Console, FlushEnableTakesBackTheDisableOfAFlushDisable) {
    const std::string enabled = "   Cache Board Present: True\n   Cache Status: OK\n";
    const std::string disabled =
        enabled + "   Cache Disable Reason: Posted write operations were disabled by the Flush/Disable Posted-Write "
                  "Cache command.\n";
    struct Step {
        std::vector<std::string> args;
        std::string cacheLines;   // of the next run's detail view
        bool stateMoves;
    };
    const std::vector<Step> steps = {
        {{"ctrl", "slot=0", "setcache", "action=flushdisable", "forced"}, disabled, true},
        {{"ctrl", "slot=0", "setcache", "action=flushenable", "forced"}, enabled, true},
        {{"ctrl", "slot=0", "setcache", "action=flushenable", "forced"}, enabled, false},
        {{"ctrl", "slot=0", "setcache", "action=flushdisable"}, disabled, true},
        {{"ctrl", "slot=0", "setcache", "action=flushenable"}, enabled, true},
    };
    Options options;
    options.scenario = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/modify-maintenance.json";
    EXPECT_EQ(cacheLines(run({"ctrl", "slot=0", "show", "detail"}, options).out), enabled);
    for (std::size_t n = 0; n < steps.size(); ++n) {
        const Step& step = steps[n];
        const std::string before = savedState();
        const Outcome set = run(step.args, options);
        EXPECT_EQ(set.out, "") << "step " << n;
        EXPECT_EQ(set.exitCode, 0) << "step " << n;
        EXPECT_EQ(step.stateMoves, before != savedState()) << "step " << n;
        EXPECT_EQ(cacheLines(run({"ctrl", "slot=0", "show", "detail"}, options).out), step.cacheLines) << "step " << n;
    }
}

// A flush and enable takes back only its own disable: a cache disabled
// because its backup failed stays disabled, and nothing is kept, though a
// flush and disable came first, or a drive failed on request flushed the
// cache and enabled it again.
TEST_F(Console, FlushEnableLeavesACacheDisabledForAnotherReason) {
    Options options;
    options.scenario = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/cache-recovery.json";
    const std::string failed = "   Cache Board Present: True\n   Cache Status: OK\n   Cache Disable Reason: The posted "
                               "write cache has been disabled because the backup operation failed in a flash-backed "
                               "write cache module.\n";
    const std::vector<std::vector<std::string>> sequences = {
        {"action=flushenable"},
        {"action=flushdisable", "action=flushenable"},
    };
    for (const std::vector<std::string>& actions : sequences) {
        EXPECT_EQ(cacheLines(run({"ctrl", "slot=3", "show"}, options).out), failed);
        for (const std::string& action : actions) {
            const Outcome set = run({"ctrl", "slot=3", "setcache", action, "forced"}, options);
            EXPECT_EQ(set.out, "") << action;
            EXPECT_EQ(set.exitCode, 0) << action;
            EXPECT_EQ(savedState(), "") << action;
            EXPECT_EQ(cacheLines(run({"ctrl", "slot=3", "show"}, options).out), failed) << action;
        }
    }
    const Outcome failpd = run({"ctrl", "slot=3", "pd", "1I:1:1", "modify", "failpd", "forced"}, options);
    EXPECT_EQ(failpd.exitCode, 0) << failpd.out;
    EXPECT_EQ(cacheLines(run({"ctrl", "slot=3", "show"}, options).out), failed);

    // A permanent disable stays whatever its code, that of this command too.
    ::unlink((m_dir + "/state.json").c_str());
    options.scenario = file("permanent.json", "{\"controllers\": [{\"serial\": \"VKPERM01\", \"cache\": {\"status\": 4, "
                                              "\"disableCode\": 2, \"boardPresent\": true, \"totalMemory\": 1000}}]}");
    const std::string shown = run({"ctrl", "all", "show", "detail"}, options).out;
    EXPECT_NE(shown.find("Permanently Disabled"), std::string::npos) << shown;
    for (const char* action : {"action=flushdisable", "action=flushenable"}) {
        const Outcome set = run({"ctrl", "all", "setcache", action, "forced"}, options);
        EXPECT_EQ(set.exitCode, 0) << action << set.out;
        EXPECT_EQ(savedState(), "") << action;
        EXPECT_EQ(run({"ctrl", "all", "show", "detail"}, options).out, shown) << action;
    }
}

// A failed backup is recovered once: the notice asks for a reboot, the next
// run shows the cleared reason, and a second recovery is refused.
TEST_F(Console, ReenableCacheClearsAFailedBackupUntilAReboot) {
    Options options;
    options.scenario = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/cache-recovery.json";
    const std::vector<std::string> show = {"ctrl", "slot=3", "show"};
    const std::string heading = "   Cache Board Present: True\n   Cache Status: OK\n   Cache Disable Reason: ";
    EXPECT_EQ(cacheLines(run(show, options).out),
              heading + "The posted write cache has been disabled because the backup operation failed in a "
                        "flash-backed write cache module.\n");
    const Outcome recovered = run({"ctrl", "slot=3", "reenablecache"}, options);
    EXPECT_EQ(recovered.out, "Cache backup failure has been cleared. A reboot is required to complete\nrecovery.\n");
    EXPECT_EQ(recovered.exitCode, 0);
    EXPECT_EQ(cacheLines(run(show, options).out),
              heading + "The cache has been disabled in a flash-backed write cache module because a cache backup "
                        "failure has been cleared and the controller needs to be rebooted to complete recovery.\n");
    const Outcome again = run({"ctrl", "slot=3", "reenablecache"}, options);
    EXPECT_EQ(again.out, "\nError: This command did not complete properly. Please check your configuration \n"
                         "       for possible hardware or configuration problems. Use the \"show\" command \n"
                         "       on devices to show additional details about the configuration.\n\n");
    EXPECT_EQ(again.exitCode, 1);
}

// "recovercache" is the second name of the same command: it clears the
// failure once, and "reenablecache" then finds nothing left to clear.
TEST_F(Console, RecoverCacheRunsTheReenableCommand) {
    Options options;
    options.scenario = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/cache-recovery.json";
    const Outcome recovered = run({"ctrl", "slot=3", "recovercache"}, options);
    EXPECT_EQ(recovered.out, "Cache backup failure has been cleared. A reboot is required to complete\nrecovery.\n");
    EXPECT_EQ(recovered.exitCode, 0);
    EXPECT_EQ(cacheLines(run({"ctrl", "slot=3", "show"}, options).out),
              "   Cache Board Present: True\n   Cache Status: OK\n   Cache Disable Reason: The cache has been disabled "
              "in a flash-backed write cache module because a cache backup failure has been cleared and the "
              "controller needs to be rebooted to complete recovery.\n");
    const Outcome again = run({"ctrl", "slot=3", "reenablecache"}, options);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.out.find("This command did not complete properly."), std::string::npos) << again.out;
}

} // namespace
