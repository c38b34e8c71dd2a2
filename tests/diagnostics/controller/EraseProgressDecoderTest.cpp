// The drive erase progress decoder: both erase state arrays with an entry
// per drive whose state is not 0, arrays the fixed part or the received
// bytes leave out, and a refused sense.

#include <gtest/gtest.h>

#include "tests/diagnostics/controller/StatusDecoderFixture.h"

namespace {

using DiagnosticReads::Lines;

const std::uint32_t kLogicalAt = 1024 - 2 * 64;

class EraseProgressDecoder : public DiagnosticReads::StatusDecoders {
protected:
    Lines erase() {
        return decode([&](Operations::DiagnosticNode parent) { reader.GetSenseEraseProgress(bmic(), parent); });
    }
    void words(const std::vector<Sim::RecordWord>& set) {
        change([&](Sim::Controller& c) { c.eraseWords = set; });
    }
    // The array member's line without its value text, and its entries.
    static Lines array(const Lines& lines, const std::string& name) {
        Lines out = DiagnosticReads::memberLines(lines, name);
        if (!out.empty())
            out[0] = out[0].substr(2, out[0].find(" VALUE=") - 2);
        return out;
    }
    static std::string value(const Lines& lines, const std::string& name) {
        const Lines member = DiagnosticReads::memberLines(lines, name);
        return member.empty() ? "<none>" : member[0].substr(member[0].find(" VALUE=") + 7);
    }
};

TEST_F(EraseProgressDecoder, BothArraysWithAnEntryPerErasingDrive) {
    words({{kLogicalAt + 6, 0x0102}, {kLogicalAt + 8, 0xFFFF}});
    const Lines lines = erase();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("STRUCTURE NAME=ERASE_STATE SIZE=1024", lines[0]);
    EXPECT_EQ("  MEMBER NAME=dwFixedStructureLength OFFSET=16 SIZE=4 TYPE=DWORD VALUE=0x00000020", lines[6]);
    const Lines physical = array(lines, "wPhysicalDriveEraseState");
    ASSERT_EQ(2u, physical.size());
    EXPECT_EQ(0u, physical[0].find("MEMBER NAME=wPhysicalDriveEraseState OFFSET=32 SIZE="));
    EXPECT_NE(std::string::npos, physical[0].find(" TYPE=WORD []"));
    EXPECT_EQ("INDEX ASSOCIATION={DEVICE_NUMBER=0} META_VALUE=(ERASE_STATUS,0x0102) VALUE=0", physical[1]);
    EXPECT_EQ(0u, value(lines, "wPhysicalDriveEraseState").find("0x0102 0x0000 0x0000"));
    EXPECT_EQ(Lines({"MEMBER NAME=wLogicalDriveEraseState OFFSET=896 SIZE=64 TYPE=WORD []",
                     "INDEX ASSOCIATION={DRIVE_NUMBER=3,TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE} "
                     "META_VALUE=(ERASE_STATUS,0x0102) VALUE=3",
                     "INDEX ASSOCIATION={DRIVE_NUMBER=4,TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE} "
                     "META_VALUE=(ERASE_STATUS,0xFFFF) VALUE=4"}),
              array(lines, "wLogicalDriveEraseState"));
    EXPECT_EQ(0u, value(lines, "wLogicalDriveEraseState").find("0x0000 0x0000 0x0000 0x0102 0xFFFF 0x0000"));
    EXPECT_EQ(0u, lines[lines.size() - 3].find("  MEMBER NAME=wLogicalDriveEraseState ")) << "the arrays come last";
}

// An array is present only when the fixed part reaches past its offset
// field and the whole array lies inside what was received; an absent one
// keeps its member node with the offset as received.
TEST_F(EraseProgressDecoder, ArraysOutsideTheFixedPartOrTheBytesReceivedAreAbsent) {
    const struct {
        std::vector<Sim::RecordWord> words;
        const char* physical;
        const char* logical;
    } cases[] = {
        {{{16, 0}}, "MEMBER NAME=wPhysicalDriveEraseState OFFSET=32 SIZE=0 TYPE=WORD []",
         "MEMBER NAME=wLogicalDriveEraseState OFFSET=896 SIZE=0 TYPE=WORD []"},
        {{{16, 4}}, nullptr, "MEMBER NAME=wLogicalDriveEraseState OFFSET=896 SIZE=0 TYPE=WORD []"},
        {{{0, 1000}, {4, 0xFFFFFFF0u}}, "MEMBER NAME=wPhysicalDriveEraseState OFFSET=1000 SIZE=0 TYPE=WORD []",
         "MEMBER NAME=wLogicalDriveEraseState OFFSET=4294967280 SIZE=0 TYPE=WORD []"},
        // 64 logical words from 960 would end past the 1024 bytes.
        {{{4, 960}}, nullptr, "MEMBER NAME=wLogicalDriveEraseState OFFSET=960 SIZE=0 TYPE=WORD []"},
    };
    for (const auto& c : cases) {
        words(c.words);
        const Lines lines = erase();
        if (c.physical != nullptr) {
            EXPECT_EQ(Lines({c.physical}), array(lines, "wPhysicalDriveEraseState"));
            EXPECT_EQ("", value(lines, "wPhysicalDriveEraseState"));
        } else {
            EXPECT_EQ(2u, array(lines, "wPhysicalDriveEraseState").size()) << "present, with drive 0's entry";
        }
        EXPECT_EQ(Lines({c.logical}), array(lines, "wLogicalDriveEraseState"));
        EXPECT_EQ("", value(lines, "wLogicalDriveEraseState"));
    }
}

TEST_F(EraseProgressDecoder, ARefusedSenseLeavesOnlyItsBlock) {
    change([](Sim::Controller& c) { c.failingReads = {0xE5}; });
    EXPECT_EQ(DiagnosticReads::checkConditionBlock("ERASE_STATE"), erase());
}

// A structure longer than the first read's 1024 bytes is read again whole
// on first use, and its arrays behind the first 1024 bytes are decoded.
TEST_F(EraseProgressDecoder, ALongerStructureIsReadWhole) {
    words({{12, 1100}, {8, 0x00020010}, {4, 1030}, {1030, 0x01020000}});
    const Lines lines = erase();
    EXPECT_EQ(2u, sent(0xE5).size());
    EXPECT_EQ(Lines({"MEMBER NAME=wLogicalDriveEraseState OFFSET=1030 SIZE=2 TYPE=WORD []",
                     "INDEX ASSOCIATION={DRIVE_NUMBER=1,TYPE=ATTR_VALUE_TYPE_LOGICAL_DRIVE} "
                     "META_VALUE=(ERASE_STATUS,0x0102) VALUE=1"}),
              array(lines, "wLogicalDriveEraseState"));
    erase();
    const std::vector<std::vector<std::uint8_t> > again = sent(0xE5);
    ASSERT_EQ(1u, again.size()) << "the length is remembered";
    EXPECT_EQ(0x04, again[0][7]);
    EXPECT_EQ(0x4C, again[0][8]);
}

} // namespace
