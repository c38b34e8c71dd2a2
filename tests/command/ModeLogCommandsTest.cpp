#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "command/Bitset.h"
#include "command/ModeLogCommands.h"
#include "tests/command/ScsiSimFixture.h"

using namespace ScsiTest;

namespace {
class ModeLogCommands : public ScsiSim {};

std::vector<unsigned char> PageCodes(const ModeSense10& m) {
    std::vector<unsigned char> codes;
    for (ModeSense10::const_iterator i = m.begin(); i != m.end(); ++i) codes.push_back(i->first);
    return codes;
}
} // namespace

TEST(Bitset, BitNIsBitNMod8OfByteNDiv8) {
    Common::bitset<256> bits;
    bits.set(0);
    bits.set(13);
    bits.set(47);
    bits.set(300);   // beyond the set: ignored
    EXPECT_EQ(bits.bytes()[0], 0x01);
    EXPECT_EQ(bits.bytes()[1], 0x20);
    EXPECT_EQ(bits.bytes()[5], 0x80);
    EXPECT_EQ(bits.count(), 3u);
    EXPECT_TRUE(bits.test(13));
    EXPECT_FALSE(bits.test(12));
    bits.reset(13);
    EXPECT_FALSE(bits[13]);
}

TEST_F(ModeLogCommands, ModeSenseOfAllPagesSplitsHeaderAndPages) {
    ModeSense10 mode;
    ASSERT_TRUE(mode(drive));
    EXPECT_EQ(Last().cdb, Bytes({0x5A, 0, 0x3F, 0, 0, 0, 0, 0xFC, 0x00, 0}));
    EXPECT_EQ(Last().dataLength, 64512u);
    EXPECT_EQ(mode.header().size(), 16u);   // 8-byte header and one block descriptor
    EXPECT_EQ(PageCodes(mode), (std::vector<unsigned char>{0x01, 0x08, 0x0A}));
    ModeSense10::const_iterator caching = mode.begin();
    ++caching;
    EXPECT_EQ(caching->second.size(), 20u);
    EXPECT_EQ(static_cast<unsigned char>(caching->second[1]), 0x12);
}

TEST_F(ModeLogCommands, ModeSenseAnswersThatCannotBeRead) {
    struct Case {
        const char* name;
        const char* hex;
        bool succeeds;
        std::vector<unsigned char> pages;
    } cases[] = {
        {"header only", "0006000000000000", false, {}},
        {"all zero", "00000000000000000000", false, {}},
        {"a repeated page code keeps the second", "001600000000000001060100000000000106020000000000", true, {0x01}},
        // The second page would end past the mode data: the walk stops.
        {"page past the data", "0014000000000000080a0000000000000000000001ff00", true, {0x08}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drive(0).raw.modeSense = c.hex;
        ModeSense10 mode;
        EXPECT_EQ(mode(drive), c.succeeds);
        EXPECT_EQ(PageCodes(mode), c.pages);
        if (!c.succeeds) {
            EXPECT_TRUE(mode.header().empty());
        }
    }
    Drive(0).raw.modeSense = "001600000000000001060100000000000106020000000000";
    ModeSense10 twice;
    ASSERT_TRUE(twice(drive));
    EXPECT_EQ(static_cast<unsigned char>(twice.begin()->second[2]), 0x02);
}

TEST_F(ModeLogCommands, ModeSenseReadsTheZeroedBufferUpToTheModeDataButNeverPastTheBuffer) {
    struct Case {
        const char* name;
        const char* hex;
        bool succeeds;
        std::vector<unsigned char> pages;
    } cases[] = {
        // Block descriptors claimed past the 64512-byte buffer.
        {"header past the answer", "fff000000000ff000000", false, {}},
        // Mode data claimed past the answer: the bytes that did not arrive
        // read as zero, so empty pages of code 0 follow the one that came.
        {"mode data past the answer", "0100000000000000080a00000000000000000000", true, {0x00, 0x08}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drive(0).raw.modeSense = c.hex;
        ModeSense10 mode;
        EXPECT_EQ(mode(drive), c.succeeds);
        EXPECT_EQ(PageCodes(mode), c.pages);
    }
}

TEST_F(ModeLogCommands, ModeSenseAndSelectCommandBlocks) {
    unsigned char page[64] = {};
    const unsigned int len = sizeof page;
    SCSIModeSense sense(page, len, 0x08, 0x00);
    ASSERT_TRUE(sense(drive));
    EXPECT_EQ(Last().cdb, Bytes({0x5A, 0x08, 0x08, 0, 0, 0, 0, 0, 64, 0}));
    EXPECT_EQ(page[8], 0x08);   // no block descriptor

    const unsigned char len6 = 12;
    ModeSelect6 select6(page, len6);
    ASSERT_TRUE(select6(drive));
    EXPECT_EQ(Last().cdb, Bytes({0x15, 0, 0, 0, 12, 0}));
    EXPECT_EQ(Last().direction, Sim::Direction::Out);

    SCSIModeSelect select10(page, len, 1, 1);
    ASSERT_TRUE(select10(drive));
    EXPECT_EQ(Last().cdb, Bytes({0x55, 0x11, 0, 0, 0, 0, 0, 0, 64, 0}));
}

TEST_F(ModeLogCommands, LogSelectSetsTheLengthForPageZeroOnly) {
    unsigned char data[32] = {};
    const unsigned int len = sizeof data;
    SCSILogSelect all(data, len, 0, 0, 0x10, 1, 1);
    ASSERT_TRUE(all(drive));
    EXPECT_EQ(Last().cdb, Bytes({0x4C, 0x21, 0x40, 0, 0, 0, 0, 0, 32, 0}));
    SCSILogSelect one(data, len, 0x0D, 0, 0, 0, 3);
    ASSERT_TRUE(one(drive));
    EXPECT_EQ(Last().cdb, Bytes({0x4C, 0, 0xCD, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Last().dataLength, 32u);
}

TEST_F(ModeLogCommands, SupportedLogPagesSetTheListedBits) {
    Drive(0).raw.logPages[0x00] = "00000003000d2f";
    Common::bitset<256> pages;
    pages.set(200);   // bits already set stay
    ReadSupportedLogPages read(pages);
    ASSERT_TRUE(read(drive));
    EXPECT_EQ(Last().cdb, Bytes({0x4D, 0, 0x00, 0, 0, 0, 0, 0x01, 0x00, 0}));
    EXPECT_EQ(Last().dataLength, 260u);
    EXPECT_EQ(pages.count(), 4u);
    EXPECT_TRUE(pages.test(0) && pages.test(13) && pages.test(47) && pages.test(200));

    Common::bitset<512> nvme;
    ReadNVMESupportedLogPages readNvme(nvme);
    ASSERT_TRUE(readNvme(drive));
    EXPECT_EQ(Last().cdb, Bytes({0x4D, 0, 0x40, 0, 0, 0, 0, 0x02, 0x00, 0}));
    EXPECT_EQ(nvme.count(), 3u);

    // Failure leaves the bits alone.
    Common::bitset<256> untouched;
    untouched.set(5);
    ReadSupportedLogPages onController(untouched);
    EXPECT_FALSE(onController(controller));
    EXPECT_EQ(untouched.count(), 1u);
}

TEST_F(ModeLogCommands, SupportedLogPagesCountedPastTheAnswerReadTheZeroedBuffer) {
    // A count longer than the list reads zeros after the codes that came.
    Drive(0).raw.logPages[0x00] = "000000ff2f";
    Common::bitset<256> pages;
    ReadSupportedLogPages read(pages);
    ASSERT_TRUE(read(drive));
    Common::bitset<512> nvme;
    ReadNVMESupportedLogPages readNvme(nvme);
    ASSERT_TRUE(readNvme(drive));
    for (std::size_t count : {pages.count(), nvme.count()}) EXPECT_EQ(count, 2u);
    EXPECT_TRUE(pages.test(0x2F) && pages.test(0));
    EXPECT_TRUE(nvme.test(0x2F) && nvme.test(0));
}

TEST_F(ModeLogCommands, LogPagesAndTheirConversions) {
    Drive(0).raw.logPages[0x15] = "0015001000000c0000000102000000aa00bb00cc";
    _PDLOG_PAGE_15 pd;
    ReadPDLogPage readPd(pd);
    ASSERT_TRUE(readPd(drive));
    EXPECT_EQ(Last().cdb, Bytes({0x4D, 0, 0x55, 0, 0, 0, 0, 0x00, 0x14, 0}));
    EXPECT_EQ(static_cast<unsigned long long>(pd.dwValue8), 258u);
    EXPECT_EQ(static_cast<unsigned long long>(pd.wValue14), 0xAAu);
    EXPECT_EQ(static_cast<unsigned long long>(pd.wValue16), 0xBBu);
    EXPECT_EQ(static_cast<unsigned long long>(pd.wValue18), 0xCCu);

    _WLL_PAGE_36 wll;
    ReadWLLPage readWll(wll);
    ASSERT_TRUE(readWll(drive));
    EXPECT_EQ(Last().cdb, Bytes({0x4D, 0, 0x76, 0, 0, 0, 0, 0x10, 0x00, 0}));
    EXPECT_EQ(static_cast<unsigned long long>(wll.wValue21), 0x64u);
    EXPECT_EQ(static_cast<unsigned long long>(wll.qwValue36), 1000000u);
    EXPECT_EQ(static_cast<unsigned long long>(wll.qwValue44), 500000u);

    // The media page's percentage follows the drive's wear (hundredths).
    Drive(0).options.enduranceUsed = 512;
    _SSMLOG_PAGE_11 ssm;
    ReadSSMLogPage readSsm(ssm);
    ASSERT_TRUE(readSsm(drive));
    EXPECT_EQ(Last().cdb, Bytes({0x4D, 0, 0x51, 0, 0, 0, 0, 0x01, 0x00, 0}));
    EXPECT_EQ(ssm.bPercentageUsedEndurance, 5);

    _WLL_PAGE_2F_PARAM_0 p0;
    ReadWLLSmartPageParam0 read0(p0);
    ASSERT_TRUE(read0(drive));
    EXPECT_EQ(Last().cdb, Bytes({0x4D, 0, 0x6F, 0, 0, 0, 0, 0x00, 0x10, 0}));
    _WLL_PAGE_2F_PARAM_4 p4;
    ReadWLLSmartPageParam4 read4(p4);
    ASSERT_TRUE(read4(drive));
    EXPECT_EQ(Last().cdb, Bytes({0x4D, 0, 0x6F, 0, 0, 0, 0x04, 0x01, 0x00, 0}));
    EXPECT_EQ(p4.bParameterHeader[1], 0x04);   // the answer starts at parameter 4
}
