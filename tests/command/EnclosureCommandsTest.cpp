/*
 * Checks the commands sent to an enclosure processor and the parsing of what it returns. Fixture
 * tests run a command object on a simulated device, then compare the CDB in the emulator's
 * history, the number of commands and sleeps, and the decoded result. The plain tests skip the
 * device and hand the version parser pages built byte by byte, to reach layouts and bounds the
 * emulated enclosure does not produce. Element versions need two pages: the configuration page
 * gives the count for each type position, and the descriptor page is walked with those counts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "command/EnclosureCommands.h"
#include "sim/emulator/ScsiTarget.h"
#include "tests/command/ScsiSimFixture.h"

using namespace ScsiTest;

namespace {
class EnclosureCommands : public ScsiSim {};

// A configuration page with an enclosure descriptor of 36 bytes and the
// given possible-element counts per type position.
void Configuration(ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA& page, const std::vector<unsigned char>& counts) {
    // Type descriptors start after 12 header bytes and the 36-byte enclosure descriptor, take four
    // bytes each and hold their count in the second byte. For position 12 that is byte 12 + 36 +
    // 48 + 1 = 97. The page is cleared first, so calling this again on a used page leaves no old
    // counts.
    std::memset(&page, 0, sizeof page);
    unsigned char* p = reinterpret_cast<unsigned char*>(&page);
    p[11] = 36;
    for (std::size_t t = 0; t < counts.size(); ++t) p[12 + 36 + 4 * t + 1] = counts[t];
}

// Appends a descriptor of that text to an element descriptor page.
void Descriptor(std::vector<unsigned char>& page, const std::string& text) {
    // A descriptor is a four-byte header with the text length in its last byte, then the text:
    // "1.20 ELEM" takes 4 + 9 = 13 bytes. Only one length byte is written, so texts must stay
    // within 255 characters.
    page.insert(page.end(), {0, 0, 0, static_cast<unsigned char>(text.size())});
    page.insert(page.end(), text.begin(), text.end());
}
} // namespace

TEST_F(EnclosureCommands, SubcomponentVersionsByType) {
    // Entries are a valid flag, a type and a version. The type 1 entry stands behind the invalid
    // one, so its "3.00" must not show up.
    Enclosure().versions = {{true, 2, "1.00"}, {true, 0, "2.10"}, {true, 2, "1.02"}, {true, 7, "9.99"},
                            {false, 0, ""}, {true, 1, "3.00"}};
    MANUFACTURING_DIAGNOSTIC_INQUIRY_ID_PARAMETER_DATA page;
    ReadEnclosureSubcomponentVersions read(page);
    // The command fills the page that was passed to the constructor, and the parser then works on
    // that page, so the read has to succeed first.
    ASSERT_TRUE(read(sep));
    EXPECT_EQ(Last().cdb, Bytes({0x3C, 0x01, 0xD0, 0, 0, 0, 0, 0, 0xA4, 0}));
    EXPECT_EQ(page.wLength, 48u);
    ASSERT_TRUE(read.getEnclosureSubcomponentVersions());
    // The number in parentheses counts within a type, not along the page: type 0 comes second in
    // the page but is still (1), and the two type 2 entries become (1) and (2) in page order.
    EXPECT_EQ(read.versions[0], "(1) 2.10");
    EXPECT_EQ(read.versions[2], "(1) 1.00, (2) 1.02");
    // Type 7 is not a subcomponent; the walk ends at the entry not marked valid.
    EXPECT_EQ(read.versions[1], "");
}

TEST_F(EnclosureCommands, ConfigurationAndElementDescriptorPages) {
    ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA configuration;
    ReadEnclosureConfigurationDiagnosticPage readConfiguration(configuration);
    ASSERT_TRUE(readConfiguration(sep));
    EXPECT_EQ(Last().cdb, Bytes({0x1C, 0x01, 0x01, 0x04, 0x0C, 0}));
    EXPECT_EQ(Last().dataLength, 1032u);
    EXPECT_EQ(readConfiguration.getSEPRevisionLevel(), "1.04");
    EXPECT_GT(configuration.wPageLength, 40u);

    ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE elements;
    ReadEnclosureSubcomponentVersions2 readElements(elements);
    ASSERT_TRUE(readElements(sep));
    // The allocation length 0x0408 is 1032 bytes, the full size of the page the hand-built tests
    // below also use.
    EXPECT_EQ(Last().cdb, Bytes({0x1C, 0x01, 0x07, 0x04, 0x08, 0}));
    // The descriptor page does not say how many elements a type has, so the configuration page
    // must have been read before this call.
    ASSERT_TRUE(readElements.getEnclosureSubcomponentVersions(configuration));
    // The controller electronics are the fifth element type.
    EXPECT_EQ(readElements.versions[4], "(1) 1.04");
    // Position 3 can carry a version, as the walk cases below show, but the emulated enclosure
    // gives none there.
    EXPECT_EQ(readElements.versions[3], "");
}

TEST(EnclosureVersions2, ElementTextsAndTheSharedPositions) {
    ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA configuration;
    // All 22 positions start with a count of zero, and only position 12 gets elements.
    std::vector<unsigned char> counts(22, 0);
    counts[12] = 2;
    Configuration(configuration, counts);
    std::vector<unsigned char> page(8, 0);
    // A type with no elements still has its overall descriptor in the page. Leaving these out
    // would shift position 12's texts to an earlier type.
    for (int t = 0; t < 12; ++t) Descriptor(page, "");   // empty overall descriptors
    Descriptor(page, "");                                // position 12: versions in the elements
    Descriptor(page, "1.20 ELEM");
    Descriptor(page, "1.22 ELEM");
    // Padded to the full page so that the copy below does not read past the end of the vector.
    page.resize(1032, 0);
    ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE elements;
    std::memcpy(&elements, page.data(), sizeof elements);
    ReadEnclosureSubcomponentVersions2 read(elements);
    ASSERT_TRUE(read.getEnclosureSubcomponentVersions(configuration));
    EXPECT_EQ(read.versions[12], "(1) 1.20, (2) 1.22");
    // Positions 6 and 12 share a result: the versions found at 12 are also given to 6, which has
    // no elements of its own here.
    EXPECT_EQ(read.versions[6], read.versions[12]);

    // Counts that run the walk past the page read zeros and add nothing.
    counts.assign(22, 255);
    Configuration(configuration, counts);
    // With every byte 0xFF no length or count in the data ends the walk early, so it has to stop
    // at the page's bounds. Running out of page is not a failure: the call still returns true.
    std::memset(&elements, 0xFF, sizeof elements);
    ReadEnclosureSubcomponentVersions2 wild(elements);
    EXPECT_TRUE(wild.getEnclosureSubcomponentVersions(configuration));
}

// One element type of a page built by hand: its overall descriptor's text,
// its element descriptors' texts and its count N (the elements' number when
// negative).
struct ElementType {
    std::string overall;
    std::vector<std::string> elements;
    // A negative count means "use the number of elements", so a type with no elements gets zero
    // either way.
    int count = -1;
};

// The versions read from a page of these types at positions 0, 1, ...
std::vector<std::string> WalkVersions(const std::vector<ElementType>& types) {
    ENCLOSURE_CONFIGURATION_DIAGNOSTIC_PAGE_DATA configuration;
    std::vector<unsigned char> counts(22, 0);
    std::vector<unsigned char> page(8, 0);
    for (std::size_t t = 0; t < types.size(); ++t) {
        // Descriptors go in as the walk expects them: a type's overall text first, then its
        // elements, then the next type.
        counts[t] = static_cast<unsigned char>(types[t].count < 0 ? types[t].elements.size() : types[t].count);
        Descriptor(page, types[t].overall);
        for (const std::string& text : types[t].elements) Descriptor(page, text);
    }
    Configuration(configuration, counts);
    // The page is 8 header bytes plus the 1024-byte area, and longer input is cut here. In the
    // filler case type 0 takes 10 + 4 * 250 = 1010 bytes and types 1 and 2 take 4 each, so type
    // 3's header is at 1018 and its text at 1022. Only "1." of "1.23" is left.
    page.resize(1032, 0);
    ELEMENT_DESCRIPTOR_DIAGNOSTIC_PAGE elements;
    std::memcpy(&elements, page.data(), sizeof elements);
    ReadEnclosureSubcomponentVersions2 read(elements);
    EXPECT_TRUE(read.getEnclosureSubcomponentVersions(configuration));
    // Copied out because the array belongs to the local reader.
    return std::vector<std::string>(read.versions, read.versions + ReadEnclosureSubcomponentVersions2::TYPE_POSITIONS);
}

TEST(EnclosureVersions2, WalkOverOverallAndElementTexts) {
    const ElementType none;
    // Twelve empty types make the next one pushed land at position 12, and six make it land at
    // position 6. The single empty element in each gives a count of 1, since with a count of zero
    // the overall text would not be read.
    const std::vector<ElementType> upToPortB(12, none);
    std::vector<ElementType> portBOnly = upToPortB;
    portBOnly.push_back({"0120", {""}});
    std::vector<ElementType> portAOnly(6, none);
    portAOnly.push_back({"1.10", {""}});
    // Four elements of 246 characters put type 3's text at offset 1022 of
    // the 1024-byte area: two of its version bytes lie past it.
    const ElementType filler{"BAYS01", std::vector<std::string>(4, std::string(246, 'x'))};
    // In the case stepped at the first one's length, "1.50 FAN" sets a step of 4 + 8 = 12 bytes.
    // The second text is still met at its start, but "1.51" is four bytes shorter, so the third
    // read lands on " FAN" inside "1.52 FAN" and gives no version.
    const struct {
        const char* what;
        std::vector<ElementType> types;
        std::vector<std::pair<int, std::string>> versions;
    } cases[] = {
        {"an overall text gives one version whatever the elements",
         {none, none, none, {"1.30 PS", {"9.99 A", "9.99 B"}}}, {{3, "(1) 1.30"}}},
        {"without an overall text each element gives one",
         {none, none, none, none, {"", {"1.40 FAN", "1.41 FAN"}}}, {{4, "(1) 1.40, (2) 1.41"}}},
        {"elements are stepped at the first one's length",
         {none, none, none, none, none, {"", {"1.50 FAN", "1.51", "1.52 FAN"}}}, {{5, "(1) 1.50, (2) 1.51"}}},
        {"N = 0 reads no overall text either; the next type follows the overall descriptor",
         {none, none, none, {"1.60", {}, 0}, {"1.61", {""}}}, {{4, "(1) 1.61"}}},
        {"N = 0 reads no element text", {none, none, none, {"", {}, 0}, {"1.62 PS", {""}}}, {{4, "(1) 1.62"}}},
        {"positions without a version offset never get one",
         {{"1.00", {"1.01"}}, {"1.02", {"1.03"}}, {"1.04", {"1.05"}}}, {}},
        {"port B's link module is copied to port A", portBOnly, {{6, "(1) 0120"}, {12, "(1) 0120"}}},
        {"port A's link module is copied to port B", portAOnly, {{6, "(1) 1.10"}, {12, "(1) 1.10"}}},
        {"version bytes past the area read as zero, the walk ends there",
         {filler, {"", {}, 0}, {"", {}, 0}, {"1.23", {"4.56"}}, {"7.89", {""}}}, {{3, "(1) 1."}}},
    };
    for (const auto& c : cases) {
        // Starts with all positions empty, so comparing whole vectors also catches a version that
        // turns up at a position the case does not name.
        std::vector<std::string> expected(ReadEnclosureSubcomponentVersions2::TYPE_POSITIONS);
        for (const auto& v : c.versions) expected[v.first] = v.second;
        EXPECT_EQ(WalkVersions(c.types), expected) << c.what;
    }
}

// Only the command blocks matter here. The writes share opcode 0x27 and carry their value in byte
// 2: 0 for zoning off, 2 for on, and the mode itself, here 3. The reads use 0x26 and ask for 2 and
// 4 bytes.
TEST_F(EnclosureCommands, ZoningConfigurationModeAndScanCommandBlocks) {
    WriteSEPZoning off(false);
    off(sep);
    EXPECT_EQ(Last().cdb, Bytes({0x27, 0, 0, 0, 0, 0, 0x10, 0, 0, 0}));
    EXPECT_EQ(Last().dataLength, 0u);
    WriteSEPZoning on(true);
    on(sep);
    EXPECT_EQ(Last().cdb, Bytes({0x27, 0, 0x02, 0, 0, 0, 0x10, 0, 0, 0}));
    WriteSEPConfigurationMode mode(3);
    mode(sep);
    EXPECT_EQ(Last().cdb, Bytes({0x27, 0, 0x03, 0, 0, 0, 0x10, 0, 0, 0}));
    _SEP_ZONING_BUFFER zoning;
    ReadSEPZoning readZoning(zoning);
    readZoning(sep);
    EXPECT_EQ(Last().cdb, Bytes({0x26, 0, 0, 0, 0, 0, 0x11, 0, 0x02, 0}));
    _SEP_CONFIGURATION_MODE_BUFFER configurationMode;
    ReadSEPConfigurationMode readMode(configurationMode);
    readMode(sep);
    EXPECT_EQ(Last().cdb, Bytes({0x26, 0, 0, 0, 0, 0, 0x11, 0, 0x04, 0}));

    // The scan goes to the controller, not the enclosure processor. Its block is 16 bytes with
    // only the opcode set, and it moves no data.
    CISSScan scan;
    EXPECT_TRUE(scan(controller));
    std::vector<std::uint8_t> scanCdb(16, 0);
    scanCdb[0] = 0x02;
    EXPECT_EQ(Last().cdb, scanCdb);
    EXPECT_EQ(Last().direction, Sim::Direction::None);
}

TEST_F(EnclosureCommands, RegisterWindowRevision) {
    _AUTO_REV_NUMBER revision = {0};
    ReadAutoRevNumber read(revision);
    ASSERT_TRUE(read(sep));
    EXPECT_EQ(revision.bRevision, 0x05);
    EXPECT_EQ(Sent(), 128u);   // a write and a read for each of 64 windows
    EXPECT_EQ(At(0).cdb, Bytes({0x0A, 0xE0, 0x00, 0x90, 0x08, 0}));
    EXPECT_EQ(At(1).cdb, Bytes({0x08, 0x00, 0x00, 0x90, 0x08, 0}));
    // A window the processor refuses ends the read.
    _AUTO_REV_NUMBER other = {7};
    // The drive refuses the first window, so the read fails and the caller's value stays as it
    // was.
    ReadAutoRevNumber onDrive(other);
    EXPECT_FALSE(onDrive(drive));
    EXPECT_EQ(other.bRevision, 7);
}

TEST_F(EnclosureCommands, AnSInTheLastThreeRegistersReadsNoBytePastTheRegisterCopy) {
    // Every window reads zeros but the last, whose second byte is register
    // 253: an "s" there has no revision byte inside the 256 registers.
    int reads = 0;
    // This replaces the emulator's handler for the read opcode. The 64 windows cover 256
    // registers, four each, so the last starts at register 252 and its second register is 253.
    sim.Controllers().RegisterScsi(0x08, [&reads](Sim::Request& r, Sim::Answer& a) {
        std::vector<std::uint8_t> reply(8, 0);
        if (++reads == 64) reply[4] = 's';
        Sim::Reply(r, a, reply, 8);
    });
    _AUTO_REV_NUMBER revision = {7};
    ReadAutoRevNumber read(revision);
    // The revision stands three registers after the "s": for 253 that is 256, one past the copy.
    // The read still succeeds and leaves the preset 7 alone.
    ASSERT_TRUE(read(sep));
    EXPECT_EQ(reads, 64);
    EXPECT_EQ(revision.bRevision, 7);
}

TEST_F(EnclosureCommands, ChassisSerialNumberWaitsForReadiness) {
    _CHASSIS_SERIAL_NUMBER_PAGE page;
    std::memset(&page, 0, sizeof page);
    std::memcpy(page.bData, "CHASSIS-42", 10);
    // Two polls find the processor not ready and the third succeeds, which makes four commands
    // with the write. There are four pauses of 500, one more than the polls.
    Enclosure().notReady = 2;
    WriteChassisSerialNumber write(page);
    ASSERT_TRUE(write(sep));
    EXPECT_EQ(At(0).cdb, Bytes({0x0A, 0xE0, 0x00, 0x93, 0x20, 0}));
    EXPECT_EQ(Sent(), 4u);   // the write and three TEST UNIT READY
    EXPECT_EQ(Sleeps(), (std::vector<std::uint32_t>{500, 500, 500, 500}));

    _CHASSIS_SERIAL_NUMBER_PAGE back;
    ReadChassisSerialNumber read(back);
    ASSERT_TRUE(read(sep));
    EXPECT_EQ(Last().cdb, Bytes({0x08, 0x00, 0x00, 0x93, 0x20, 0}));
    // Compares only the ten characters written; the rest of the page was zeroed before the write.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back.bData), 10), "CHASSIS-42");
}

TEST_F(EnclosureCommands, SwitchConfigurationRoundTrip) {
    SWITCH_CONFIGURATION_PAGE page;
    std::memset(&page, 0, sizeof page);
    // The two bytes of the value differ, so a swap done on only one of the two ways would come
    // back as 0x3412.
    page.wValue2 = 0x1234;
    page.wValue16 = 0x00AB;
    WriteSwitchConfiguration write(page);
    ASSERT_TRUE(write(sep));
    // The length 0x000160 is 352 bytes, in the three-byte field of the buffer command.
    EXPECT_EQ(At(0).cdb, Bytes({0x3B, 0x01, 0x01, 0, 0, 0, 0x00, 0x01, 0x60, 0}));
    EXPECT_EQ(Sent(), 2u);   // ready at once
    SWITCH_CONFIGURATION_PAGE back;
    ReadSwitchConfiguration read(back);
    ASSERT_TRUE(read(sep));
    EXPECT_EQ(back.wValue2, 0x1234u);
    EXPECT_EQ(back.wValue16, 0x00ABu);
}

TEST_F(EnclosureCommands, StatusBufferReadUntilItsSizeSettles) {
    Enclosure().statusBufferSize = 2000;
    ReadSOB sob;
    ASSERT_TRUE(sob(sep));
    // The first read asks for 0x400 = 1024 bytes and learns that 2000 are needed. The second asks
    // for 2000, gets the same size reported, and the loop ends.
    EXPECT_EQ(Sent(), 2u);
    EXPECT_EQ(At(0).cdb, Bytes({0x3C, 0x05, 0, 0, 0, 0, 0x00, 0x04, 0x00, 0}));
    EXPECT_EQ(At(1).dataLength, 2000u);
    ASSERT_NE(sob.pBuffer(), nullptr);
    EXPECT_EQ(sob.size(), 2000u);

    Enclosure().statusBufferSize = 8;   // below the 12-byte header
    // A size too small to hold the header fails the read and leaves no buffer, so callers must
    // test the pointer or the result.
    ReadSOB small;
    EXPECT_FALSE(small(sep));
    EXPECT_EQ(small.pBuffer(), nullptr);
}

TEST_F(EnclosureCommands, StatusBufferSizePastTheReadBufferLengthFieldFailsRatherThanBeingCut) {
    // 2^24 bytes have no 24-bit allocation length.
    Enclosure().statusBufferSize = 0x1000000u;
    ReadSOB bad;
    EXPECT_FALSE(bad(sep));
    EXPECT_EQ(bad.pBuffer(), nullptr);
}

TEST_F(EnclosureCommands, AStatusBufferWhoseSizeNeverSettlesFailsAfterSixteenReadsInsteadOfHanging) {
    // The processor reports a size four bytes larger after every read.
    Enclosure().statusBufferSize = 2000;
    // The original handler is fetched before it is replaced, so the new one can answer through it
    // and then raise the size for the next read.
    Sim::Handler readBuffer = sim.Controllers().ScsiHandler(0x3C);
    sim.Controllers().RegisterScsi(0x3C, [this, readBuffer](Sim::Request& r, Sim::Answer& a) {
        readBuffer(r, a);
        Enclosure().statusBufferSize += 4;
    });
    ReadSOB sob;
    EXPECT_FALSE(sob(sep));
    // The reported sizes run 2000, 2004 and so on up to 2060 at the sixteenth read, where the
    // command gives up and keeps no buffer.
    EXPECT_EQ(Sent(), 16u);
    EXPECT_EQ(sob.pBuffer(), nullptr);
}

TEST_F(EnclosureCommands, ExpanderAndNvramReads) {
    MANUFACTURING_DIAGNOSTIC_INQUIRY_ID asic;
    ReadExpanderAsicRevision read(asic);
    ASSERT_TRUE(read(sep));
    // Same buffer 0xD0 as the subcomponent versions, but only its first 0x18 = 24 bytes are asked
    // for.
    EXPECT_EQ(Last().cdb, Bytes({0x3C, 0x01, 0xD0, 0, 0, 0, 0, 0, 0x18, 0}));
    EXPECT_EQ(asic.dwAsicRevision, 2u);
    unsigned char nvram[300];
    ReadSEPSubComponentNVRAM readNvram(0x42, nvram, sizeof nvram);
    ASSERT_TRUE(readNvram(sep));
    // The caller's buffer number goes into byte 2 and its size into the length field: 300 is
    // 0x012C, so it needs two of the three length bytes.
    EXPECT_EQ(Last().cdb, Bytes({0x3C, 0x01, 0x42, 0, 0, 0, 0x00, 0x01, 0x2C, 0}));
    EXPECT_EQ(nvram[1], 0x43);
}
