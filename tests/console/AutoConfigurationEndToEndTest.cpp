// Auto-configuration offline on a server whose legacy firmware names the
// boot controller: the drive choice and RAID level seen by the next run,
// and the refusals on a controller that is not the boot controller or has
// its swapped-cable flags set.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kLegacy = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/legacy-firmware.json";
const std::string kSizeWarning =
    "\nWarning: To avoid wasting drive capacity, select physical drives that are the\n"
    "         same size for the new array. Continue (y/n)?\n";

class AutoConfigConsole : public Console {
protected:
    Outcome offline(const std::vector<std::string>& words, const std::string& scenario, const std::string& input = "") {
        Options options;
        options.scenario = scenario;
        options.offline = true;
        options.input = input;
        return run(words, options);
    }
    std::string showConfig(const std::string& slot, const std::string& scenario) {
        Options options;
        options.scenario = scenario;
        return run({"ctrl", "slot=" + slot, "show", "config"}, options).out;
    }
    // The legacy-firmware server with the second controller (slot 5, four
    // equal drives) as the boot controller.
    std::string secondBoots(unsigned int drives, bool parity) {
        std::ifstream in(kLegacy);
        nlohmann::json s = nlohmann::json::parse(in);
        s["legacyFirmware"]["variables"][0]["data"] = "fe580102050a0001";
        nlohmann::json& c = s["controllers"][1];
        c["drives"].erase(c["drives"].begin() + drives, c["drives"].end());
        if (!parity)
            c["identify"] = {{"yetMoreFlags", 1}};
        return file("second-boots.json", s.dump());
    }
    std::string swappedCable() {
        std::ifstream in(kLegacy);
        nlohmann::json s = nlohmann::json::parse(in);
        s["controllers"][0]["identify"] = {{"swappedCableFlags", 1}};
        return file("swapped.json", s.dump());
    }
};

TEST_F(AutoConfigConsole, TheBootControllerGetsRaidOneOverTheTwoDrivesWithinATenthOfTheSmallest) {
    const Outcome r = offline({"autoconfig"}, kLegacy, "y\n");
    EXPECT_EQ(kSizeWarning, r.out);
    EXPECT_EQ(0, r.exitCode);
    EXPECT_EQ("\nDravin in Slot 2                          (sn: LG8I00BOOT01  )\n\n\n\n"
              "   Vektrix 8-Bay SFF Drive Backplane at Port 1I, Box 1, OK\n\n\n"
              "   Array A (SAS, Unused Space: 7  MB)\n\n"
              "      logicaldrive 1 (996 MB, RAID 1, OK)\n\n"
              "      physicaldrive 1I:1:1 (port 1I:box 1:bay 1, SAS HDD, 1 GB, OK)\n"
              "      physicaldrive 1I:1:2 (port 1I:box 1:bay 2, SAS HDD, 1 GB, OK)\n\n"
              "   Unassigned\n\n"
              "      physicaldrive 1I:1:3 (port 1I:box 1:bay 3, SAS HDD, 1 GB, OK)\n\n"
              "   Enclosure SEP (Vendor ID VEK, Model Backplane 8SFF) 3  (WWID: 0000000000000000, Port: 1I, Box: 1)\n\n",
              showConfig("2", kLegacy));
    // A second run finds a logical drive and refuses.
    const Outcome again = offline({"autoconfig"}, kLegacy);
    EXPECT_EQ("\nError: Auto configuration is only supported if there are no logical drives\n"
              "       already defined on this controller\n\n",
              again.out);
    EXPECT_EQ(1, again.exitCode);
}

TEST_F(AutoConfigConsole, ADeclinedCreateChangesNothing) {
    const Outcome r = offline({"autoconfig"}, kLegacy, "n\n");
    EXPECT_EQ(kSizeWarning, r.out);
    EXPECT_EQ("", savedState());
}

TEST_F(AutoConfigConsole, EqualDrivesByCountAndParitySupport) {
    const struct {
        unsigned int drives;
        bool parity;
        const char* line;
    } cases[] = {
        {4, false, "      logicaldrive 1 (3.90 GB, RAID 1+0, OK)\n"},
        {3, false, "      logicaldrive 1 (5.86 GB, RAID 0, OK)\n"},
        {3, true, "      logicaldrive 1 (3.90 GB, RAID 5, OK)\n"},
    };
    for (const auto& c : cases) {
        std::remove((m_dir + "/state.json").c_str());
        const std::string scenario = secondBoots(c.drives, c.parity);
        const Outcome r = offline({"autoconfig"}, scenario);
        EXPECT_EQ("", r.out) << c.drives << " " << c.parity;
        EXPECT_EQ(0, r.exitCode) << c.drives << " " << c.parity;
        const std::string listing = showConfig("5", scenario);
        EXPECT_NE(std::string::npos, listing.find(c.line)) << listing;
        for (unsigned int bay = 1; bay <= c.drives; ++bay)
            EXPECT_NE(std::string::npos, listing.find("physicaldrive 1I:1:" + std::to_string(bay) + " "));
        EXPECT_EQ(std::string::npos, listing.find("Unassigned")) << listing;
    }
}

TEST_F(AutoConfigConsole, RefusedOnAControllerThatIsNotTheBootControllerOrHasSwappedCables) {
    // The target given reaches the handler; the extra word is dropped.
    const Outcome notBoot = offline({"ctrl", "slot=5", "autoconfig", "forced"}, kLegacy);
    EXPECT_EQ("\nError: Auto configuration is only supported if the specified controller is a\n       boot controller.\n\n",
              notBoot.out);
    EXPECT_EQ(1, notBoot.exitCode);
    const Outcome r = offline({"autoconfig"}, swappedCable());
    EXPECT_EQ("\nError: Auto configuration is only supported if the Swap Cable byte is NOT set.\n\n", r.out);
    EXPECT_EQ(1, r.exitCode);
    EXPECT_EQ("", savedState());
}

} // namespace
