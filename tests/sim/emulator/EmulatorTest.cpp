#include <gtest/gtest.h>

#include <stdexcept>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "tests/sim/emulator/TargetFixture.h"

namespace {

using SimTest::ExpectSense;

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

TEST(SimEmulator, AnswersEveryUnknownCommandAsInvalid) {
    Sim::Host sim(Scenario(""));
    for (const auto& cdb : std::vector<std::vector<std::uint8_t>>{
             {0x00, 0, 0, 0, 0, 0}, {0x12, 0, 0, 0, 36, 0}, {0x26, 0, 0, 0, 0, 0, 0xFE, 0, 0, 0},
             {0x27, 0, 0, 0, 0, 0, 0xFD, 4, 0, 0}}) {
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

std::vector<std::uint8_t> Read10(std::uint32_t lba, std::uint16_t count) {
    return {0x28, 0, static_cast<std::uint8_t>(lba >> 24), static_cast<std::uint8_t>(lba >> 16),
            static_cast<std::uint8_t>(lba >> 8), static_cast<std::uint8_t>(lba), 0,
            static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count), 0};
}

std::vector<std::uint8_t> Read16(std::uint64_t lba, std::uint32_t count, std::uint8_t opcode = 0x88) {
    std::vector<std::uint8_t> cdb(16, 0);
    cdb[0] = opcode;
    for (int i = 0; i < 8; ++i) cdb[2 + i] = static_cast<std::uint8_t>(lba >> (56 - 8 * i));
    for (int i = 0; i < 4; ++i) cdb[10 + i] = static_cast<std::uint8_t>(count >> (24 - 8 * i));
    return cdb;
}

// A read-logical-drive frame (20h) of unit, in its 16-byte form when the LBA has a high half.
std::vector<std::uint8_t> ReadLogicalDrive(std::uint16_t unit, std::uint64_t lba, std::uint16_t count) {
    Sim::BmicFrame frame;
    frame.unit = unit;
    frame.address = static_cast<std::uint32_t>(lba);
    frame.opcode = 0x20;
    frame.length = count;
    std::vector<std::uint8_t> cdb = frame.Encode();
    if (lba >> 32) {
        cdb.resize(16, 0);
        for (int i = 0; i < 4; ++i) cdb[10 + i] = static_cast<std::uint8_t>(lba >> (56 - 8 * i));
    }
    return cdb;
}

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> cdb) {
    cdb.pop_back();
    return cdb;
}

class CommandBounds : public SimTest::Targets {};

TEST_F(CommandBounds, RefusesMalformedCommandsWithTheirSense) {
    sim.Controllers().RegisterScsi(0xD0, [](Sim::Request&, Sim::Answer&) { throw std::runtime_error("broken"); });
    sim.Controllers().RegisterScsi(0xD1, [](Sim::Request&, Sim::Answer&) { throw 7; });
    const int good = -1;
    const std::vector<std::uint8_t> reportLuns{0xA0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 0};
    struct Case {
        const char* name;
        Sim::Lun lun;
        std::vector<std::uint8_t> cdb;
        std::size_t buffer;
        int asc;               // of ILLEGAL REQUEST; `good` for GOOD
        std::uint32_t moved;   // when good
    } cases[] = {
        {"empty CDB", controller, {}, 0, 0x24, 0},
        {"six-byte INQUIRY cut to five", drive, {0x12, 0, 0, 0, 36}, 36, 0x24, 0},
        {"ten-byte READ cut to nine", drive, Cut(Read10(0, 1)), 512, 0x24, 0},
        {"ten-byte MODE SENSE cut to nine", drive, {0x5A, 0, 0x3F, 0, 0, 0, 0, 0, 0xFF}, 255, 0x24, 0},
        {"sixteen-byte READ cut to fifteen", drive, Cut(Read16(0, 1)), 512, 0x24, 0},
        {"twelve-byte REPORT LUNS cut to eleven", controller, Cut(reportLuns), 64, 0x24, 0},
        {"controller frame cut to three bytes", controller, {0x26, 0, 0}, 512, 0x24, 0},
        {"handler throws an exception", controller, {0xD0}, 0, 0x24, 0},
        {"handler throws something else", controller, {0xD1}, 0, 0x24, 0},
        {"LBA and count wrap", drive, Read16(~0ull, 2), 1024, 0x21, 0},
        {"past the drive's end", drive, Read10(999, 2), 1024, 0x21, 0},
        {"past a logical drive's end", logical, Read16(799, 2), 1024, 0x21, 0},
        {"written past a logical drive's end", logical, Read16(800, 1, 0x8A), 512, 0x21, 0},
        {"count beyond every capacity", logical, Read16(0, 0xFFFFFFFF), 512, 0x21, 0},
        {"more blocks than the buffer holds", drive, Read10(0, 2), 512, 0x24, 0},
        {"logical drive blocks beyond the buffer", logical, Read10(0, 4), 1024, 0x24, 0},
        {"frame past the logical drive's end", controller, ReadLogicalDrive(0, 800, 1), 512, 0x21, 0},
        {"frame whose high LBA half passes the end", controller, ReadLogicalDrive(0, 1ull << 32 | 5, 1), 512, 0x21,
         0},
        {"frame byte length beyond the buffer", controller, ReadLogicalDrive(0, 0, 600), 512, 0x24, 0},
        {"frame of a unit without logical drive", controller, ReadLogicalDrive(5, 0, 1), 512, 0x25, 0},
        {"the drive's last block", drive, Read10(999, 1), 512, good, 512},
        {"no blocks at the drive's end", drive, Read10(1000, 0), 512, good, 0},
        {"a block beyond 32-bit addresses", large, Read16(5999999999ull, 1), 512, good, 512},
        {"frame of the logical drive's last block", controller, ReadLogicalDrive(0, 799, 1), 512, good, 512},
        {"INQUIRY allocation length 0", drive, {0x12, 0, 0, 0, 0, 0}, 96, good, 0},
        {"REPORT LUNS allocation length 0", controller, {0xA0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 64, good, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> data(c.buffer, 0);
        Sim::Answer a = Run(c.lun, c.cdb, data, c.cdb.size() > 0 && c.cdb[0] == 0x8A ? Sim::Direction::Out
                                                                                     : Sim::Direction::In);
        if (c.asc == good) {
            EXPECT_EQ(a.scsiStatus, Sim::kStatusGood);
            EXPECT_EQ(a.transferred, c.moved);
        } else {
            ExpectSense(a, Sim::kSenseIllegalRequest, static_cast<std::uint8_t>(c.asc), 0x00);
        }
    }
    EXPECT_TRUE(Model().FindLogicalDrive(1)->written.empty());
}

TEST_F(CommandBounds, WritesOnlyTheBlocksTheCdbNames) {
    std::vector<std::uint8_t> data(1024, 0xAB);
    std::vector<std::uint8_t> write{0x2A, 0, 0, 0, 0, 10, 0, 0, 1, 0};
    Sim::Answer a = Run(drive, write, data, Sim::Direction::Out);
    EXPECT_EQ(a.scsiStatus, Sim::kStatusGood);
    EXPECT_EQ(a.transferred, 512u);
    std::vector<std::uint8_t> back(1024, 0);
    a = Run(drive, Read10(10, 2), back);
    EXPECT_EQ(a.transferred, 1024u);
    EXPECT_EQ(back[511], 0xAB);
    EXPECT_EQ(back[512], 0x00);   // block 11 was never written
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
    Sim::Host sim(Scenario(R"(, "productId": "VEK RAID 16e", "firmware": "3.02", "slot": 3, "cacheSizeMiB": 4096,
        "battery": {"present": true}, "pci": {"vendor": "0xFE57", "device": "0x7A01", "subvendor": "0xFE58",
        "subdevice": "0x0102"}, "enclosures": [{"port": "2E", "box": 1, "bays": 12}],
        "drives": [{"port": "2E", "box": 1, "bay": 3, "kind": "SSD", "interface": "SATA", "blocks": 5000000000,
            "blockSize": 4096, "model": "VK480", "serial": "SS03", "firmware": "S2", "wwid": "5FE57AC0AABBCCDD",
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
    EXPECT_EQ(data[D::bWWID.offset], 0x5F);
    EXPECT_EQ(data[D::bWWID.offset + 7], 0xDD);

    // An index no drive has.
    ExpectSense(Identify(sim, 0x15, 0, data), Sim::kSenseIllegalRequest, 0x25, 0x00);
}

} // namespace
