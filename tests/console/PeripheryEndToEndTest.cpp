// The console over the controller-discovery scenario, whose main
// controller carries sensors, expanders and an external controller with a
// remote volume: every pass of discovery over them runs clean.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

TEST_F(Console, RescansOfControllerPeripheryPrintNothingOfTheirOwn) {
    Options options;
    options.scenario = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/controller-discovery.json";
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {"rescan", {"rescan"}, ""},
        {"controller rescan, twice", {"ctrl", "all", "rescan;", "ctrl", "all", "rescan"}, ""},
        {"show after a rescan", {"rescan;", "ctrl", "all", "show"},
         "\nDravin in Slot 0 (Embedded)               (sn: CD-IDLE       )\n"
         "Dravin in Slot 2                          (sn: CD-MAIN       )\n\n"},
    };
    for (const auto& c : cases) {
        Outcome r = run(c.args, options);
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.exitCode, 0) << c.name;
    }
}

} // namespace
