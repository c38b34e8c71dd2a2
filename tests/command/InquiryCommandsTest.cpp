/*
 * Sends SCSI inquiry, read, write, capacity, sanitize and sense commands to simulated devices and
 * checks both directions. On the way out, the tests compare the command block, transfer length and
 * direction that the simulator recorded. On the way back, they check the host-order structures and
 * descriptors that the commands decode. Odd replies are produced by changing the simulated drive's
 * properties, replacing its page 83h with hex text, or registering a handler for an opcode. A test
 * that looks at the history per case clears it before each run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "command/InquiryCommands.h"
#include "sim/emulator/ScsiTarget.h"
#include "tests/command/ScsiSimFixture.h"

using namespace ScsiTest;

namespace {

class InquiryCommands : public ScsiSim {
protected:
    // Both capacity reads, into buffers first filled with EEh: the last
    // block address and block length of each, or all EEh bits after a failure.
    std::vector<unsigned long long> ReadCapacities() {
        // The fill makes untouched bytes visible: a field the command neither received nor cleared
        // would show EEh digits in the returned numbers.
        READ_CAPACITY_10 c10;
        std::memset(&c10, 0xEE, sizeof c10);
        READ_CAPACITY_16 c16;
        std::memset(&c16, 0xEE, sizeof c16);
        SCSIReadCapacity10 read10(0, c10);
        SCSIReadCapacity16 read16(0, c16);
        EXPECT_TRUE(read10(drive));
        EXPECT_TRUE(read16(drive));
        return {c10.dwLastBlockAddress, c10.dwBlockLength, c16.qwLastBlockAddress, c16.dwBlockLength};
    }
};

// One row of the command table. run builds the command and executes it on a device of the fixture
// it is given, so a row can choose its own target; the other fields are what the simulator must
// have recorded.
struct CdbCase {
    const char* name;
    std::function<bool(InquiryCommands&)> run;
    std::vector<std::uint8_t> cdb;
    std::uint32_t length;
    Sim::Direction direction;
    bool succeeds;
};

// Targets at namespace scope, so the lambdas reach them without capturing. 4096 bytes is the
// largest transfer in the table.
unsigned char g_buffer[4096];
_StandardInquiry g_standard;
_VPD_PAGE_80 g_page80;
_VPD_PAGE_86 g_page86;
_VPD_PAGE_D0 g_pageD0;

} // namespace

TEST_F(InquiryCommands, CommandBlocksAndTransfers) {
    const unsigned int len300 = 300, len4096 = 4096, len18 = 18, len64 = 64;
    // Length and command block are checked separately because they can differ: a 300-byte identify
    // moves 300 bytes, but its length field holds 0x2C, the low byte of 0x12C. Block counts are
    // the length divided by the block size, so 4096 bytes are 8 blocks of 512 or 1 block of 4096.
    // The lambdas refer to the lengths above by reference and must run within this test.
    std::vector<CdbCase> cases = {
        {"standard inquiry", [](InquiryCommands& t) { ReportStandardInquiry c(g_standard); return c(t.drive); },
         Bytes({0x12, 0, 0, 0, 0x5F, 0}), 95, Sim::Direction::In, true},
        {"identify keeps the low byte", [&](InquiryCommands& t) { SCSIIdentify c(g_buffer, len300); return c(t.drive); },
         Bytes({0x12, 0, 0, 0, 0x2C, 0}), 300, Sim::Direction::In, true},
        {"vpd page", [&](InquiryCommands& t) { SCSIReadVPDPage c(g_buffer, len64, 0x86); return c(t.drive); },
         Bytes({0x12, 0x01, 0x86, 0, 0x40, 0}), 64, Sim::Direction::In, true},
        {"page 80h", [](InquiryCommands& t) { VPDPage80 c(g_page80); return c(t.drive); },
         Bytes({0x12, 0x01, 0x80, 0, 0xFF, 0}), 255, Sim::Direction::In, true},
        {"page 86h", [](InquiryCommands& t) { VPDPage86 c(g_page86); return c(t.drive); },
         Bytes({0x12, 0x01, 0x86, 0, 0x40, 0}), 64, Sim::Direction::In, true},
        {"page D0h", [](InquiryCommands& t) { VPDPageD0 c(g_pageD0); return c(t.drive); },
         Bytes({0x12, 0x01, 0xD0, 0, 0x3C, 0}), 60, Sim::Direction::In, true},
        {"page 83h", [](InquiryCommands& t) { VPDPage83 c; return c(t.drive); },
         Bytes({0x12, 0x01, 0x83, 0, 0x9D, 0}), 157, Sim::Direction::In, true},
        {"read(10) counts blocks of the block size",
         [&](InquiryCommands& t) { SCSIRead10 c(0x1234, g_buffer, len4096, 512); return c(t.drive); },
         Bytes({0x28, 0, 0, 0, 0x12, 0x34, 0, 0, 8, 0}), 4096, Sim::Direction::In, true},
        {"write(10) always counts 512-byte blocks",
         [&](InquiryCommands& t) { SCSIWrite10 c(0x10, g_buffer, len4096); return c(t.drive); },
         Bytes({0x2A, 0, 0, 0, 0, 0x10, 0, 0, 8, 0}), 4096, Sim::Direction::Out, true},
        {"read(16)",
         [&](InquiryCommands& t) { SCSIRead16 c(0x20ull, g_buffer, len4096, 4096); return c(t.drive4k); },
         Bytes({0x88, 0, 0, 0, 0, 0, 0, 0, 0, 0x20, 0, 0, 0, 1, 0, 0}), 4096, Sim::Direction::In, true},
        {"write(16)",
         [&](InquiryCommands& t) { SCSIWrite16 c(0x21ull, g_buffer, len4096, 512); return c(t.drive); },
         Bytes({0x8A, 0, 0, 0, 0, 0, 0, 0, 0, 0x21, 0, 0, 0, 8, 0, 0}), 4096, Sim::Direction::Out, true},
        {"test unit ready", [](InquiryCommands& t) { TestUnitReady c; return c(t.drive); },
         Bytes({0, 0, 0, 0, 0, 0}), 0, Sim::Direction::None, true},
        {"request sense", [&](InquiryCommands& t) { SCSIRequestSense c(g_buffer, len18); return c(t.drive); },
         Bytes({0x03, 0, 0, 0, 18, 0}), 18, Sim::Direction::In, true},
        {"supported opcodes",
         [&](InquiryCommands& t) { SCSIReportSupportedOpCodes c(g_buffer, len64, 0x28, 0x02, 0x0F); return c(t.drive); },
         Bytes({0xA3, 0x0C, 0x07, 0x28, 0x00, 0x02, 0, 0, 0, 64, 0, 0}), 64, Sim::Direction::In, true},
    };
    for (const CdbCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim.Controllers().ClearHistory();
        EXPECT_EQ(c.run(*this), c.succeeds);
        // Has to be fatal: with nothing sent, Last() would have no command to return.
        ASSERT_EQ(Sent(), 1u);
        EXPECT_EQ(Last().cdb, c.cdb);
        EXPECT_EQ(Last().dataLength, c.length);
        EXPECT_EQ(Last().direction, c.direction);
    }
}

TEST_F(InquiryCommands, TransfersWithoutABlockCountSendNothing) {
    READ_CAPACITY_10 unused;
    (void)unused;
    // With a block size of 0 the length cannot be divided into blocks, so the commands must fail
    // first. SCSIWrite10 is absent because it takes no block size.
    SCSIRead10 read10(0, g_buffer, 512, 0);
    SCSIRead16 read16(0, g_buffer, 512, 0);
    SCSIWrite16 write16(0, g_buffer, 512, 0);
    EXPECT_FALSE(read10(drive));
    EXPECT_FALSE(read16(drive));
    EXPECT_FALSE(write16(drive));
    EXPECT_EQ(Sent(), 0u);
}

TEST_F(InquiryCommands, TenByteTransfersPastTheBlockCountFieldAreRefusedNotTruncated) {
    // 65536 blocks would go out as a count of 0 while the whole buffer moves.
    std::vector<unsigned char> big(65536u * 512u, 0);
    // The count field has 16 bits, so 65535 blocks is the most it can express; this buffer is one
    // block over.
    SCSIRead10 read10Big(0, big.data(), static_cast<unsigned int>(big.size()), 512);
    SCSIWrite10 write10Big(0, big.data(), static_cast<unsigned int>(big.size()));
    EXPECT_FALSE(read10Big(drive));
    EXPECT_FALSE(write10Big(drive));
    EXPECT_EQ(Sent(), 0u);
}

TEST_F(InquiryCommands, WrittenBlocksReadBack) {
    std::vector<unsigned char> out(1024), in(1024, 0);
    // The pattern runs 0, 7, 14 up to 252 and then wraps to 3. It differs from the zeroed read
    // buffer, so a read that moved nothing would be noticed.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<unsigned char>(i * 7);
    SCSIWrite10 write(100, out.data(), 1024);
    ASSERT_TRUE(write(drive));
    // Reading with the 16-byte form what the 10-byte form wrote also shows that both place block
    // address 100 at the same spot.
    SCSIRead16 read(100, in.data(), 1024, 512);
    ASSERT_TRUE(read(drive));
    EXPECT_EQ(in, out);
    // Past the last block of the drive.
    SCSIRead10 beyond(999999, in.data(), 1024, 512);
    EXPECT_FALSE(beyond(drive));
    EXPECT_EQ(beyond.bSenseKey(), 5);
    EXPECT_EQ(beyond.bASC(), 0x21);
}

TEST_F(InquiryCommands, CapacityInHostOrder) {
    READ_CAPACITY_10 c10;
    SCSIReadCapacity10 read10(0, c10);
    ASSERT_TRUE(read10(drive4k));
    EXPECT_EQ(c10.dwLastBlockAddress, 499999u);
    EXPECT_EQ(c10.dwBlockLength, 4096u);
    EXPECT_EQ(Last().cdb, Bytes({0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    READ_CAPACITY_16 c16;
    // Eight different bytes show that the address lands in bytes 2 to 9 with the highest byte
    // first. The 0x20 further on is the reply length, 32 bytes.
    SCSIReadCapacity16 read16(0x1122334455667788ull, c16);
    ASSERT_TRUE(read16(logical));
    EXPECT_EQ(c16.qwLastBlockAddress, 899999u);
    EXPECT_EQ(c16.dwBlockLength, 512u);
    EXPECT_EQ(Last().cdb, Bytes({0x9E, 0x10, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0, 0, 0, 0x20, 0, 0}));
}

TEST_F(InquiryCommands, CapacityWithBlockLengthZeroIsReportedAsItCame) {
    Drive(0).capacityBlockSize = 0;
    // A length of 0 is handed on by both forms with no default put in its place, so a caller that
    // divides by it has to check.
    EXPECT_EQ(ReadCapacities(), (std::vector<unsigned long long>{999999u, 0u, 999999u, 0u}));
}

TEST_F(InquiryCommands, CapacityBytesTheAnswerDidNotCarryReadAsZero) {
    // The 10-byte reply stops after six bytes: address 0x1000 and half of a zero length. The
    // 16-byte reply stops after eleven, one byte short of the length 00 00 02 00.
    const struct {
        std::uint8_t opcode;
        std::vector<std::uint8_t> reply;
    } answers[] = {{0x25, Bytes({0, 0, 0x10, 0, 0, 0})}, {0x9E, Bytes({0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 2})}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(int(answer.opcode));
        std::vector<std::uint8_t> reply = answer.reply;
        sim.Controllers().RegisterScsi(answer.opcode, [reply](Sim::Request& r, Sim::Answer& a) {
            Sim::Reply(r, a, reply, static_cast<std::uint32_t>(reply.size()));
        });
    }
    // Had the missing bytes kept their fill, the two lengths would read 0xEEEE and 0x2EE instead
    // of 0 and 0x200.
    EXPECT_EQ(ReadCapacities(), (std::vector<unsigned long long>{0x1000u, 0u, 0x1000u, 0x200u}));
}

TEST_F(InquiryCommands, SanitizeForms) {
    unsigned char unused[8] = {};
    const unsigned int len = sizeof unused;
    SCSISanitize overwrite(unused, len, SCSISanitize::OVERWRITE, 1);
    ASSERT_TRUE(overwrite(drive));
    // Byte 1 joins the immediate bit 0x80, the AUSE bit 0x20 and the action: 0x80 + 0x20 + 1 =
    // 0xA1. Bytes 7 and 8 hold the parameter length, 8.
    EXPECT_EQ(Last().cdb, Bytes({0x48, 0xA1, 0, 0, 0, 0, 0, 0, 8, 0}));
    EXPECT_EQ(Last().direction, Sim::Direction::Out);
    EXPECT_EQ(Last().dataLength, 8u);
    EXPECT_EQ(Drive(0).sanitize, std::optional<std::uint8_t>(1));

    struct Case {
        unsigned char action, ause, byte1;
    } noData[] = {{SCSISanitize::BLOCK_ERASE, 0, 0x82}, {SCSISanitize::CRYPTOGRAPHIC_ERASE, 0, 0x83},
                  {SCSISanitize::EXIT_FAILURE_MODE, 1, 0xBF}};
    for (const Case& c : noData) {
        SCOPED_TRACE(int(c.action));
        // The same buffer and length are passed as for the overwrite, yet these actions must send
        // no data and leave the length field at 0.
        SCSISanitize s(unused, len, c.action, c.ause);
        EXPECT_TRUE(s(drive));
        EXPECT_EQ(Last().cdb, Bytes({0x48, c.byte1, 0, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(Last().direction, Sim::Direction::None);
        EXPECT_EQ(Last().dataLength, 0u);
    }
}

TEST_F(InquiryCommands, SenseAndOpcodeQueriesBypassTheCache) {
    unsigned char sense[18];
    const unsigned int len = sizeof sense;
    SCSIRequestSense request(sense, len);
    // The flag is raised by running the command, not by constructing it, so reading it beforehand
    // says nothing about how the command will be sent.
    EXPECT_FALSE(request.PassThrough());
    ASSERT_TRUE(request(drive));
    EXPECT_TRUE(request.PassThrough());
    EXPECT_TRUE(request.NoCache());
    // 0x70 marks current sense data in fixed format, so the buffer was really filled.
    EXPECT_EQ(sense[0], 0x70);

    unsigned char list[512];
    const unsigned int size = sizeof list;
    SCSIReportSupportedOpCodes opcodes(list, size, 0, 0, 0);
    ASSERT_TRUE(opcodes(drive));
    EXPECT_TRUE(opcodes.PassThrough());
    EXPECT_TRUE(opcodes.NoCache());
    // Bytes 2 and 3 are the low half of the big-endian list length; above zero means at least some
    // commands were listed.
    EXPECT_GT((list[2] << 8) | list[3], 0);
}

TEST_F(InquiryCommands, DeviceIdentificationDescriptors) {
    VPDPage83 page;
    ASSERT_TRUE(page(drive));
    std::vector<VPDPage83::IdentificationDescriptor> records(page.begin(), page.end());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].designatorType, 3);
    EXPECT_EQ(records[0].codeSet, 1);
    EXPECT_EQ(records[0].designatorLength, 8);
    EXPECT_EQ(records[0].designator.size(), 8u);
    // The text form has two hexadecimal digits per designator byte, so 8 bytes give 16 characters.
    // The first digit, 5, is the NAA type.
    ASSERT_EQ(records[0].designatorText.size(), 16u);
    EXPECT_EQ(records[0].designatorText[0], '5');

    struct Case {
        const char* name;
        const char* hex;
        bool succeeds;
        std::size_t records;
        std::size_t lastLength;
    } cases[] = {
        {"page length 7", "0083000701030008aabbcc", true, 0, 0},
        {"one NAA descriptor and a T10 one", "008300140103000860000000000000010102000401020304", true, 2, 4},
        // Another page, or an answer too short for a page header, lists nothing but succeeds.
        {"another page", "00800008303132333435363738", true, 0, 0},
        {"three bytes", "008300", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the drive's page 83h reply with these bytes, given as hex text.
        Drive(0).raw.vpd83 = c.hex;
        VPDPage83 p;
        EXPECT_EQ(p(drive), c.succeeds);
        std::vector<VPDPage83::IdentificationDescriptor> r(p.begin(), p.end());
        ASSERT_EQ(r.size(), c.records);
        // back() is undefined on an empty vector, and several cases list no records.
        if (!r.empty()) {
            EXPECT_EQ(r.back().designator.size(), c.lastLength);
            EXPECT_EQ(r.back().designatorLength, c.lastLength);
        }
    }
}

TEST_F(InquiryCommands, IdentificationDescriptorsAreCutOnlyAtTheEndOfTheZeroedPageBuffer) {
    struct Case {
        const char* name;
        const char* hex;
        std::size_t records;
        std::size_t lastLength;
    } cases[] = {
        // A descriptor claiming more than the page or the answer holds takes
        // the buffer's bytes after it, zero where nothing arrived.
        {"descriptor past the page", "00830010010300c8112233445566778899aabbcc", 1, 149},
        {"page and descriptor past the answer", "008300ff010300ff1122334455667788", 1, 149},
        // Empty descriptors up to the last header that fits the 157 bytes.
        {"page length past the buffer", "008300ff", 38, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drive(0).raw.vpd83 = c.hex;
        VPDPage83 p;
        EXPECT_TRUE(p(drive));
        std::vector<VPDPage83::IdentificationDescriptor> r(p.begin(), p.end());
        ASSERT_EQ(r.size(), c.records);
        EXPECT_EQ(r.back().designator.size(), c.lastLength);
        // The stored length is the one after the cut, so it agrees with the designator's real size
        // and not with the claim in the reply.
        EXPECT_EQ(r.back().designatorLength, c.lastLength);
    }
    Drive(0).raw.vpd83 = "00830010010300c8112233445566778899aabbcc";
    VPDPage83 p;
    ASSERT_TRUE(p(drive));
    // The reply carried 12 designator bytes, and the thirteenth must be zero. The explicit count
    // of 13 is needed because a string built from the literal alone would end before that null.
    EXPECT_EQ(p.begin()->designator.substr(0, 13), std::string("\x11\x22\x33\x44\x55\x66\x77\x88\x99\xaa\xbb\xcc\0", 13));
}

TEST_F(InquiryCommands, VolumeIdentifierOfALogicalDrive) {
    _VolumeIdentifier id;
    // Cleared first so that the bytes checked below can only come from the command.
    std::memset(&id, 0, sizeof id);
    VolumeIdentification volume(id);
    ASSERT_TRUE(volume(logical));
    // The high digit 6 marks an NAA 6 identifier, the kind this command accepts.
    EXPECT_EQ(id.bNAAIdentifier[0], 0x60);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(id.bNAAIdentifier) + 1, 3), "SC1");
    EXPECT_EQ(id.bNAAIdentifier[15], 1);
    EXPECT_EQ(Bytes({id.bVendorSpecific[0], id.bVendorSpecific[1], id.bVendorSpecific[2], id.bVendorSpecific[3]}),
              Bytes({0, 0, 0, 1}));

    // Only an NAA 5 identifier: no volume identifier.
    Model().arrays[0].logicalDrives[0].raw.vpd83 =
        "0083001c0103001050000000000000000000000000000001010000040000000100000000";
    _VolumeIdentifier none;
    std::memset(&none, 0, sizeof none);
    // This page's identifier also has 16 bytes but begins with 0x50, so the length alone does not
    // qualify it: the command has to fail on the leading 5.
    VolumeIdentification naa5(none);
    EXPECT_FALSE(naa5(logical));
}
