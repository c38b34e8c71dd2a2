#include <gtest/gtest.h>

#include "sim/Host.h"

namespace {

Sim::Scenario Scenario(const char* extra) {
    Sim::Scenario s;
    std::string error;
    std::string text = std::string(R"({"controllers": [{"serial": "S1")") + extra + "}]}";
    EXPECT_TRUE(Sim::Scenario::Parse(text, s, error)) << error;
    return s;
}

Sim::Command Cdb(std::vector<std::uint8_t> cdb, std::uint8_t* data = nullptr, std::uint32_t length = 0) {
    Sim::Command c;
    c.controller = 0;
    c.cdb = std::move(cdb);
    c.direction = data ? Sim::Direction::In : Sim::Direction::None;
    c.data = data;
    c.dataLength = length;
    return c;
}

void ExpectSense(const Sim::Answer& a, std::uint8_t key, std::uint8_t asc, std::uint8_t ascq) {
    EXPECT_EQ(a.error, 0);
    EXPECT_EQ(a.scsiStatus, Sim::kStatusCheckCondition);
    EXPECT_EQ(a.commandStatus, Sim::kCommandTargetStatus);
    ASSERT_EQ(a.sense.size(), 18u);
    EXPECT_EQ(a.sense[0], 0x70);
    EXPECT_EQ(a.sense[2], key);
    EXPECT_EQ(a.sense[7], 10);
    EXPECT_EQ(a.sense[12], asc);
    EXPECT_EQ(a.sense[13], ascq);
}

TEST(SimEmulator, AnswersEveryUnknownCommandAsInvalid) {
    Sim::Host sim(Scenario(""));
    for (const auto& cdb : std::vector<std::vector<std::uint8_t>>{
             {0x00, 0, 0, 0, 0, 0}, {0x12, 0, 0, 0, 36, 0}, {0x26, 0, 0, 0, 0, 0, 0xFE, 0, 0, 0},
             {0x27, 0, 0, 0, 0, 0, 0x51, 4, 0, 0}, {0x26, 0, 0}, {}}) {
        ExpectSense(sim.Execute(Cdb(cdb)), Sim::kSenseIllegalRequest, 0x20, 0x00);
    }
    Sim::Command none = Cdb({0x00, 0, 0, 0, 0, 0});
    none.controller = 1;
    EXPECT_EQ(sim.Execute(none).error, ENODEV);
}

TEST(SimEmulator, GivesUnitAttentionAndNotReadyOnlyAsTheScenarioAsks) {
    Sim::Host sim(Scenario(R"(, "unitAttentions": 2, "notReady": 1)"));
    std::vector<std::uint8_t> tur{0x00, 0, 0, 0, 0, 0};
    ExpectSense(sim.Execute(Cdb(tur)), Sim::kSenseUnitAttention, 0x29, 0x00);
    ExpectSense(sim.Execute(Cdb(tur)), Sim::kSenseUnitAttention, 0x29, 0x00);
    ExpectSense(sim.Execute(Cdb(tur)), Sim::kSenseNotReady, 0x04, 0x01);
    for (int i = 0; i < 3; ++i) ExpectSense(sim.Execute(Cdb(tur)), Sim::kSenseIllegalRequest, 0x20, 0x00);
    sim.Controllers().ResetConditions();
    ExpectSense(sim.Execute(Cdb(tur)), Sim::kSenseUnitAttention, 0x29, 0x00);
}

TEST(SimEmulator, RoutesControllerFramesByDirectionAndOpcode) {
    Sim::Host sim(Scenario(""));
    Sim::BmicFrame seen;
    sim.Controllers().RegisterBmic(false, 0x11, [&](Sim::Request& r, Sim::Answer& a) {
        seen = r.frame;
        EXPECT_EQ(r.controller.serial, "S1");
        for (std::uint32_t i = 0; i < r.command.dataLength; ++i) r.command.data[i] = static_cast<std::uint8_t>(i);
        Sim::Good(a, 100000);   // more than asked: cut to the buffer
    });
    sim.Controllers().RegisterScsi(0x12, [](Sim::Request&, Sim::Answer& a) { Sim::Good(a, 36); });

    Sim::BmicFrame frame;
    frame.unit = 0x0102;
    frame.address = 0xA1B2C3D4;
    frame.opcode = 0x11;
    frame.length = 0x0200;
    std::vector<std::uint8_t> cdb = frame.Encode();
    EXPECT_EQ(cdb, (std::vector<std::uint8_t>{0x26, 0x02, 0xA1, 0xB2, 0xC3, 0xD4, 0x11, 0x02, 0x00, 0x01}));

    std::uint8_t data[512] = {};
    Sim::Answer a = sim.Execute(Cdb(cdb, data, sizeof data));
    EXPECT_EQ(a.scsiStatus, Sim::kStatusGood);
    EXPECT_EQ(a.transferred, 512u);
    EXPECT_EQ(a.Residual(512), 0u);
    EXPECT_EQ(data[255], 255);
    EXPECT_FALSE(seen.write);
    EXPECT_EQ(seen.unit, 0x0102);
    EXPECT_EQ(seen.address, 0xA1B2C3D4u);
    EXPECT_EQ(seen.length, 0x0200);

    // The same opcode in a write frame has no handler.
    frame.write = true;
    ExpectSense(sim.Execute(Cdb(frame.Encode())), Sim::kSenseIllegalRequest, 0x20, 0x00);
    EXPECT_EQ(sim.Execute(Cdb({0x12, 0, 0, 0, 36, 0})).transferred, 0u);   // no buffer: nothing moved
}

TEST(SimEmulator, BuildsSenseInBothFormats) {
    EXPECT_EQ(Sim::FixedSense(0x15, 0x24, 0x01),
              (std::vector<std::uint8_t>{0x70, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24, 0x01, 0, 0, 0, 0}));
    EXPECT_EQ(Sim::DescriptorSense(0x03, 0x11, 0x00), (std::vector<std::uint8_t>{0x72, 0x03, 0x11, 0x00, 0, 0, 0, 0}));
    std::uint16_t index = 0;
    EXPECT_EQ(Sim::LogicalDriveLun(258), (Sim::Lun{{0x02, 0x01, 0, 0x40, 0, 0, 0, 0}}));
    EXPECT_TRUE(Sim::LogicalDriveIndex(Sim::LogicalDriveLun(258), index));
    EXPECT_EQ(index, 258);
    EXPECT_FALSE(Sim::LogicalDriveIndex(Sim::Lun{}, index));
    EXPECT_TRUE(Sim::IsControllerLun(Sim::Lun{}));
}

} // namespace
