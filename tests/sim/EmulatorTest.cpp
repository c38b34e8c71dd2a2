#include <gtest/gtest.h>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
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

namespace {

Sim::Answer Identify(Sim::Host& sim, std::uint8_t opcode, std::uint16_t drive, std::vector<std::uint8_t>& data) {
    Sim::BmicFrame frame;
    frame.opcode = opcode;
    frame.address = static_cast<std::uint32_t>(drive & 0xFF) << 24;
    frame.unit = static_cast<std::uint16_t>(drive & 0xFF00);
    frame.length = static_cast<std::uint16_t>(data.size());
    return sim.Execute(Cdb(frame.Encode(), data.data(), static_cast<std::uint32_t>(data.size())));
}

TEST(SimEmulator, IdentifyAnswersCarryWhatTheModelKnows) {
    Sim::Host sim(Scenario(R"(, "model": "VEK RAID 16e", "firmware": "3.02", "slot": 3, "cacheSizeMiB": 4096,
        "battery": {"present": true}, "pci": {"vendor": "0xFE57", "device": "0x7A01", "subvendor": "0xFE58",
        "subdevice": "0x0102"}, "enclosures": [{"port": "2E", "box": 1, "bays": 12}],
        "drives": [{"port": "2E", "box": 1, "bay": 3, "kind": "SSD", "interface": "SATA", "blocks": 5000000000,
            "blockSize": 4096, "model": "VK480", "serial": "SS03", "firmware": "S2", "wwid": "5000C500AABBCCDD",
            "temperature": 41, "index": 300}],
        "arrays": [{"id": "A", "drives": ["2E:1:3"], "logicalDrives": [{"number": 1, "raid": "0", "blocks": 1000},
            {"number": 2, "raid": "0", "blocks": 1000}]}])"));
    typedef Payload::Layout::_IDENTIFY_CONTROLLER C;
    std::vector<std::uint8_t> data(C::structureSize);
    ASSERT_EQ(Identify(sim, 0x11, 0, data).scsiStatus, Sim::kStatusGood);
    Payload::Typed<C> c(data.data(), data.size());
    EXPECT_EQ(c.value(C::bConfiguredLogicalDrives), 2u);
    EXPECT_EQ(c.text(C::sRAMFirmwareRev), "3.02");
    EXPECT_EQ(c.value(C::dwBoardID), 0x0102FE58u);
    EXPECT_EQ(c.value(C::wDaughterboardSizeInMB), 4096u);
    EXPECT_EQ(c.value(C::bCacheBatteryCount), 1u);
    EXPECT_EQ(c.value(C::bPCISlot), 3u);
    EXPECT_EQ(c.value(C::wPCIVendorID), 0xFE57u);
    EXPECT_EQ(c.value(C::wMaximumPhysicalDevicesSupported), Sim::kMaxDrives);
    EXPECT_EQ(c.text(C::sProductID).substr(0, 12), "VEK RAID 16e");
    // Device index 300 is past what the 32- and 128-bit maps hold.
    EXPECT_EQ(c.value(C::dwDrivePresentMap), 0u);
    EXPECT_EQ(c.value(C::bEnclosureCount), 1u);

    typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS D;
    data.assign(D::structureSize, 0);
    ASSERT_EQ(Identify(sim, 0x15, 300, data).scsiStatus, Sim::kStatusGood);
    Payload::Typed<D> d(data.data(), data.size());
    EXPECT_EQ(d.text(D::sPhysicalPort), "2E");
    EXPECT_EQ(d.value(D::bPhysicalBox), 1u);
    EXPECT_EQ(d.value(D::bPhysicalBay), 3u);
    EXPECT_EQ(d.value(D::bDeviceType), 1u);   // SATA
    EXPECT_EQ(d.value(D::wLogicalBlockSize), 4096u);
    EXPECT_EQ(d.value(D::dwTotalBlocks), 0xFFFFFFFFu);
    EXPECT_EQ(d.value(D::qwBIGTotalBlockCount), 5000000000u);
    EXPECT_EQ(d.text(D::sDriveSerialNumber).substr(0, 4), "SS03");
    EXPECT_EQ(d.value(D::bCurrentTemperature), 41u);
    EXPECT_EQ(data[D::bWWID.offset], 0x50);
    EXPECT_EQ(data[D::bWWID.offset + 7], 0xDD);

    // An index no drive has.
    ExpectSense(Identify(sim, 0x15, 0, data), Sim::kSenseIllegalRequest, 0x25, 0x00);
}

} // namespace
