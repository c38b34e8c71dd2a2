// The drives an erase pattern can reach, end to end on the erase host with
// the controller's write erase offered: only unassigned drives the erase
// operation takes, in target order, and nothing at all for "unrestricted=on"
// when no drive sanitizes unrestricted.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

const std::string kHeading = "Dravin in Slot 1\n\n   Unassigned\n\n";
std::string line(int bay, const char* status = "OK") {
    return "      physicaldrive 1I:1:" + std::to_string(bay) + " (port 1I:box 1:bay " + std::to_string(bay) +
           ", SAS HDD, 600 GB, " + status + ")\n";
}
const std::string kNone = "\nError: The specified device does not have any supported physical drives.\n\n";

class ErasePatterns : public Console {
protected:
    void SetUp() override {
        Console::SetUp();
        std::ifstream in(std::string(VEK_SOURCE_DIR) + "/tests/data/sim/erase.json");
        nlohmann::json s = nlohmann::json::parse(in);
        s["controllers"][0]["identify"] = {{"features", "01"}};
        m_scenario = file("erase-patterns.json", s.dump());
    }
    std::vector<std::string> on(const std::string& drives, std::initializer_list<const char*> words) {
        std::vector<std::string> args = {"ctrl", "slot=1", "pd", drives, "show"};
        args.insert(args.end(), words.begin(), words.end());
        return args;
    }
    std::string m_scenario;
};

TEST_F(ErasePatterns, OnlyUnassignedDrivesTheEraseTakesAreListed) {
    // Bays 1 and 2 hold data, 6 is a spare and 7 is being erased.
    const std::string all = kHeading + line(3) + line(4, "Predictive Failure") + line(5) + line(8);
    expectRuns(
        {
            {on("all", {"erasepattern=zero"}), all, 0},
            {on("all", {"erasepattern=random_random_zero", "unrestricted=off"}), all, 0},
            {on("1I:1:3,1I:1:1", {"erasepattern=random_zero"}), kHeading + line(3), 0},
            {on("1I:1:1,1I:1:6,1I:1:7", {"erasepattern=zero"}), kNone, 1},
            // The controller's write erase has no sanitize methods.
            {on("all", {"erasepattern=crypto"}), kNone, 1},
            // Narrowed to none after the check: nothing printed, no error.
            {on("all", {"erasepattern=zero", "unrestricted=on"}), "", 0},
        },
        m_scenario);
}

TEST_F(ErasePatterns, TheDetailedViewFollowsDetail) {
    Options options;
    options.scenario = m_scenario;
    const Outcome r = run(on("1I:1:3", {"detail", "erasepattern=zero"}), options);
    EXPECT_EQ(0, r.exitCode);
    EXPECT_EQ(0u, r.out.find(kHeading + "      physicaldrive 1I:1:3\n         Port: 1I\n         Box: 1\n         Bay: 3\n"))
        << r.out;
    EXPECT_NE(std::string::npos, r.out.find("         Serial Number: EHD003\n"));
}

} // namespace
