// What the pause, resume and repair answers keep in the state: read back
// whole, and the scenario fields that steer them.

#include <gtest/gtest.h>

#include <string>

#include "sim/scenario/Scenario.h"
#include "sim/state/SavedState.h"

namespace {

// JSON has no hexadecimal numbers, so the failing writes stand in decimal: 152 is 98h and 241 is
// F1h, the two bytes the test expects.
const char* const kScenario = R"({"controllers": [{"serial": "S1", "productId": "VEK RAID 8i", "firmware": "1.0",
  "transport": "ciss", "cacheModuleFailed": true, "failingWrites": [152, 241]}]})";

TEST(BackgroundState, PausedDevicesAndARecoveredModuleSurviveTheStateFile) {
    Sim::Scenario scenario;
    std::string error;
    ASSERT_TRUE(Sim::Scenario::Parse(kScenario, scenario, error)) << error;
    Sim::Controller& c = scenario.controllers[0];
    EXPECT_TRUE(c.cacheModuleFailed);
    EXPECT_EQ((std::vector<std::uint8_t>{0x98, 0xF1}), c.failingWrites);

    // The edits go to a copy, so c still holds the plain scenario when next is made from it.
    // Whatever next shows beyond the scenario then has to come from the JSON.
    Sim::Controller changed = c;
    changed.cacheModuleRecovered = true;
    changed.background.paused = true;
    changed.background.hotplugHeld = true;
    changed.background.devices = {"5fe57a0000000a01", "5fe57a0000000a02"};
    Sim::Controller next = c;
    ASSERT_TRUE(Sim::ConfigurationFromJson(Sim::ConfigurationToJson(changed), next, error)) << error;
    EXPECT_TRUE(next.cacheModuleRecovered);
    EXPECT_TRUE(next.background.paused);
    EXPECT_TRUE(next.background.hotplugHeld);
    EXPECT_EQ(changed.background.devices, next.background.devices);

    // 256 is one more than a byte holds, so the parse has to fail instead of wrapping the value to
    // 0.
    Sim::Scenario bad;
    EXPECT_FALSE(Sim::Scenario::Parse(R"({"controllers": [{"serial": "S1", "failingWrites": [256]}]})", bad, error));
}

} // namespace
