/*
 * Sends INQUIRY, READ CAPACITY and REPORT LUNS commands to the emulated controller and its targets
 * and compares status, length and bytes of the answers. Inquiry builds on the inherited Run: the
 * overload with an Answer suits commands that may be refused, the other expects good status.
 * Expected values derive from the fixture's scenario, where logical drives 1, 2 and 257 answer at
 * indexes 0, 1 and 256.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/sim/emulator/TargetFixture.h"

namespace {

using SimTest::ExpectSense;

class LogicalDriveTarget : public SimTest::Targets {
protected:
    // The answer to INQUIRY (EVPD when page >= 0) with a buffer of 255 bytes, cut to what moved.
    std::vector<std::uint8_t> Inquiry(const Sim::Lun& lun, int page, Sim::Answer& a) {
        std::vector<std::uint8_t> data(255, 0);
        // Page 0x00 is a vital product data page of its own, so a negative page has to stand for
        // the standard data, sent with both the EVPD bit and the page byte zero.
        std::uint8_t evpd = page >= 0 ? 1 : 0;
        a = Run(lun, {0x12, evpd, static_cast<std::uint8_t>(page >= 0 ? page : 0), 0, 255, 0}, data);
        // A refused command moves nothing and leaves an empty vector, so callers check the size
        // before they index.
        data.resize(a.transferred);
        return data;
    }
    std::vector<std::uint8_t> Inquiry(const Sim::Lun& lun, int page) {
        Sim::Answer a;
        std::vector<std::uint8_t> data = Inquiry(lun, page, a);
        EXPECT_EQ(a.scsiStatus, Sim::kStatusGood);
        return data;
    }
};

// The range from at to at + size must lie within data.
std::string Text(const std::vector<std::uint8_t>& data, std::size_t at, std::size_t size) {
    return std::string(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + size));
}

TEST_F(LogicalDriveTarget, StandardInquiryCarriesTheControllersNames) {
    std::vector<std::uint8_t> data = Inquiry(logical, -1);
    ASSERT_EQ(data.size(), 96u);
    EXPECT_EQ(data[0], 0x00);   // direct access block device
    EXPECT_EQ(Text(data, 8, 8), "VEK     ");
    EXPECT_EQ(Text(data, 16, 16), "VEK RAID 8i     ");
    EXPECT_EQ(Text(data, 32, 4), "8.32");

    Sim::Answer a;
    Inquiry(Sim::LogicalDriveLun(9), -1, a);   // no logical drive of that number
    ExpectSense(a, Sim::kSenseIllegalRequest, 0x20, 0x00);
}

TEST_F(LogicalDriveTarget, SerialNumbersAndDesignatorsAreTheirOwn) {
    std::set<std::string> serials;
    std::set<std::vector<std::uint8_t>> designators;
    // LogicalDriveLun counts from zero, so index 256 is logical drive 257 and its serial number
    // ends in L257.
    const Sim::Lun luns[] = {logical, large, Sim::LogicalDriveLun(256)};
    const char* expected[] = {"SC1L1", "SC1L2", "SC1L257"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i]);
        std::vector<std::uint8_t> serial = Inquiry(luns[i], 0x80);
        ASSERT_GE(serial.size(), 4u);
        EXPECT_EQ(serial[1], 0x80);
        EXPECT_EQ(Text(serial, 4, serial[3]), expected[i]);
        serials.insert(Text(serial, 4, serial[3]));

        std::vector<std::uint8_t> ids = Inquiry(luns[i], 0x83);
        ASSERT_GE(ids.size(), 8u + 16u);
        EXPECT_EQ(ids[1], 0x83);
        EXPECT_EQ(ids[4], 0x01);                 // binary
        EXPECT_EQ(ids[5], 0x03);                 // NAA, of the logical unit
        ASSERT_EQ(ids[7], 16);
        EXPECT_EQ(ids[8] >> 4, 6);               // NAA 6, registered extended
        designators.insert(std::vector<std::uint8_t>(ids.begin() + 8, ids.begin() + 24));
    }
    EXPECT_EQ(serials.size(), 3u);
    // 257 is 0x101, so a designator that kept only the low byte of the number would repeat that of
    // drive 1 and leave two entries in the set.
    EXPECT_EQ(designators.size(), 3u);          // logical drives 1 and 257 included
}

TEST_F(LogicalDriveTarget, SupportedPagesAreExactlyThePagesAnswered) {
    EXPECT_EQ(Inquiry(logical, 0x00), (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 5, 0x00, 0x80, 0x83, 0x86, 0xD0}));
    const struct {
        const char* name;
        Sim::Lun lun;
    } targets[] = {{"controller", controller}, {"drive", drive}, {"enclosure", enclosure}, {"logical drive", logical}};
    for (const auto& t : targets) {
        SCOPED_TRACE(t.name);
        std::vector<std::uint8_t> list = Inquiry(t.lun, 0x00);
        ASSERT_GE(list.size(), 4u);
        // The length byte must count exactly the bytes after the header, since the set below takes
        // all of them as page codes.
        ASSERT_EQ(list.size(), 4u + list[3]);
        std::set<int> listed(list.begin() + 4, list.end());
        for (int page = 0; page < 256; ++page) {
            Sim::Answer a;
            Inquiry(t.lun, page, a);
            EXPECT_EQ(a.scsiStatus == Sim::kStatusGood, listed.count(page) == 1) << "page " << page;
        }
    }
}

TEST_F(LogicalDriveTarget, CapacityInBlocksOf512Bytes) {
    const struct {
        const char* name;
        Sim::Lun lun;
        // Both answers give the address of the last block, not the count: 800 blocks end at 799,
        // 0x31F, and 6000000000 at 5999999999, 0x165A0BBFF. The block size follows, 0x200 for 512.
        std::vector<std::uint8_t> ten, sixteen;
    } cases[] = {
        {"800 blocks", logical, {0, 0, 0x03, 0x1F, 0, 0, 2, 0}, {0, 0, 0, 0, 0, 0, 0x03, 0x1F, 0, 0, 2, 0}},
        // 6000000000 blocks: the 10-byte answer saturates.
        {"beyond 32 bits", large, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 2, 0}, {0, 0, 0, 1, 0x65, 0xA0, 0xBB, 0xFF, 0, 0, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> ten(8, 0xEE);
        Sim::Answer a = Run(c.lun, {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ten);
        EXPECT_EQ(a.transferred, 8u);
        EXPECT_EQ(ten, c.ten);
        std::vector<std::uint8_t> sixteen(32, 0xEE);
        a = Run(c.lun, {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0}, sixteen);
        EXPECT_EQ(a.transferred, 32u);
        EXPECT_EQ(std::vector<std::uint8_t>(sixteen.begin(), sixteen.begin() + 12), c.sixteen);
    }
}

TEST_F(LogicalDriveTarget, ControllerReportsItsLogicalDrivesAsLuns) {
    std::vector<std::uint8_t> data(64, 0xEE);
    Sim::Answer a = Run(controller, {0xA0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 0}, data);
    ASSERT_EQ(a.scsiStatus, Sim::kStatusGood);
    // An 8-byte header and three 8-byte entries make 32; the header's length counts the entries
    // alone, 24.
    ASSERT_EQ(a.transferred, 32u);
    EXPECT_EQ(std::vector<std::uint8_t>(data.begin(), data.begin() + 8), (std::vector<std::uint8_t>{0, 0, 0, 24, 0, 0, 0, 0}));
    const Sim::Lun expected[] = {logical, large, Sim::LogicalDriveLun(256)};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(std::equal(expected[i].begin(), expected[i].end(), data.begin() + 8 + 8 * static_cast<long>(i)))
            << "entry " << i;

    // The allocation length cuts the answer, not the list length it states.
    std::vector<std::uint8_t> cut(64, 0xEE);
    // Twelve bytes hold the header and half of the first entry; the untouched 0xEE at byte 12
    // shows that nothing was written past them.
    a = Run(controller, {0xA0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0}, cut);
    EXPECT_EQ(a.transferred, 12u);
    EXPECT_EQ(cut[3], 24);
    EXPECT_EQ(cut[12], 0xEE);

    ExpectSense(Run(drive, {0xA0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 0}, data), Sim::kSenseIllegalRequest, 0x20, 0x00);
    // The controller knows the command but refuses the value 0x10 in byte 2, so the code is 0x24,
    // invalid field, not 0x20.
    ExpectSense(Run(controller, {0xA0, 0, 0x10, 0, 0, 0, 0, 0, 0, 64, 0, 0}, data), Sim::kSenseIllegalRequest, 0x24,
                0x00);
}

} // namespace
