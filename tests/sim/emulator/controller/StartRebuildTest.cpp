// Start Rebuild (13h) on the emulated controller: accepted only in manual
// rebuild mode, which a parameter block long enough to hold its flags word
// reports with bit 2 set.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/host/Host.h"
#include "tests/sim/emulator/TargetFixture.h"

namespace {

Sim::Answer StartRebuild(const std::string& parameters) {
    Sim::Scenario s;
    std::string error;
    const std::string text = R"({"controllers": [{"serial": "S1", "controllerParameters": )" + parameters + "}]}";
    EXPECT_TRUE(Sim::Scenario::Parse(text, s, error)) << error;
    Sim::Host sim(s);
    sim.Install();
    Sim::BmicFrame frame;
    frame.opcode = 0x13;
    frame.write = true;
    Sim::Command c;
    c.controller = 0;
    c.cdb = frame.Encode();
    return sim.Execute(c);
}

TEST(SimStartRebuild, OnlyAControllerInManualRebuildModeStartsOne) {
    EXPECT_EQ(Sim::kStatusGood, StartRebuild(R"({"totalStructureLength": 200, "moreConfigFlags": 4})").scsiStatus);
    // Automatic mode, and a block that ends where the flags word would start.
    SimTest::ExpectSense(StartRebuild(R"({"totalStructureLength": 200, "moreConfigFlags": 3})"),
                         Sim::kSenseIllegalRequest, 0x24, 0x00);
    SimTest::ExpectSense(StartRebuild(R"({"totalStructureLength": 196, "moreConfigFlags": 4})"),
                         Sim::kSenseIllegalRequest, 0x24, 0x00);
}

} // namespace
