#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bench/GeneratedHost.h"
#include "sim/scenario/Scenario.h"

// The benchmarks' generated host is a scenario the simulated host accepts,
// laid out as they describe it.
TEST(GeneratedHost, IsAValidScenarioOfTheLayoutGiven) {
    Sim::Scenario scenario;
    std::string error;
    ASSERT_TRUE(Sim::Scenario::Parse(Bench::GeneratedHost(3, 40), scenario, error)) << error;
    ASSERT_EQ(3u, scenario.controllers.size());
    std::set<std::string> serials;
    for (const Sim::Controller& c : scenario.controllers) {
        serials.insert(c.serial);
        EXPECT_EQ(40u, c.drives.size());
        ASSERT_EQ(3u, c.enclosures.size());  // 16 bays each
        EXPECT_EQ("1I", c.enclosures[0].port);
        EXPECT_EQ("2I", c.enclosures[1].port);
        EXPECT_EQ("3E", c.enclosures[2].port);
        // Arrays in the first half of the drives: 8 data drives, a spare and
        // two RAID 5 logical drives each.
        ASSERT_EQ(2u, c.arrays.size());
        for (const Sim::Array& a : c.arrays) {
            EXPECT_EQ(8u, a.drives.size());
            EXPECT_EQ(1u, a.spares.size());
            ASSERT_EQ(2u, a.logicalDrives.size());
            EXPECT_EQ("5", a.logicalDrives[0].raid);
        }
    }
    EXPECT_EQ(3u, serials.size());
}
