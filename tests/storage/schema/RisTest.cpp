/*
 * Checks how RIS reads a metadata area from a simulated drive and answers questions from it. A
 * test builds an area in memory, places it on the drive, creates a RIS for a device tree and then
 * looks at the answers and at the read commands that reached the simulator. Reading happens in the
 * constructor, so the area must be in place before the object is made. The command history keeps
 * growing, and tests that construct several objects clear it in between. Validity and the single
 * answers are separate: some getters answer from an area that is not valid.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

#include "storage/operations/physical/RIS.h"
#include "sim/emulator/ScsiTarget.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/ModRoot.h"
#include "storage/schema/PhysicalDrive.h"
#include "storage/schema/Server.h"
#include "tests/storage/SchemaSimFixture.h"

using namespace SchemaTest;

namespace {

// Writes the low n bytes of x with the highest byte first: 0x1234 in two bytes becomes 0x12, 0x34.
// The vector must already reach at + n, as nothing is resized or checked.
void PutBe(std::vector<unsigned char>& v, std::size_t at, unsigned long long x, int n) {
    for (int i = 0; i < n; ++i) v[at + i] = static_cast<unsigned char>(x >> (8 * (n - 1 - i)));
}

// A valid area of `size` bytes recording drive index 2 in box 1, bay 3.
std::vector<unsigned char> Area(std::size_t size, unsigned word = 100, const char* signature = "QRDV_RIS") {
    std::vector<unsigned char> a(size, 0);
    a[0] = 2;
    std::memcpy(&a[8], signature, 8);
    PutBe(a, 16, word, 2);
    PutBe(a, 24, size, 4);
    // The 16-byte serial ends at 4192 + 16 = 4208, so smaller areas go without it.
    if (size >= 4208) std::memcpy(&a[4192], "CTRL-SERIAL-0001", 16);
    // Records are 28 bytes long and start at 16416. Index 2 begins at 16472 and ends at 16500, so
    // the record exists in an area of 48 blocks but not in one of 16.
    std::size_t record = 16416 + 28 * 2;
    if (record + 28 <= size) {
        std::memcpy(&a[record], "DRIVE-ID-42", 11);
        a[record + 21] = 1;
        a[record + 22] = 3;
    }
    // Must come last: the checksum covers everything from byte 8 to the end, including the length
    // just written. Byte 0, the drive index, lies outside it.
    PutBe(a, 4, crc32(0L, a.data() + 8, static_cast<uInt>(size - 8)), 4);
    return a;
}

// Recomputes the checksum over the whole vector after a change, so that a test fails or passes for
// the changed field and not for a stale checksum.
void Seal(std::vector<unsigned char>& a) {
    PutBe(a, 4, crc32(0L, a.data() + 8, static_cast<uInt>(a.size() - 8)), 4);
}

class RisTest : public SchemaSim {
public:
    RisTest()
        : SchemaSim(R"({"controllers": [{"serial": "SC1", "productId": "VEK RAID 8i", "transport": "ciss",
              "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 6000000000, "blockSize": 512,
                          "model": "VK3T", "serial": "D1"}]}]})") {}

    // The model has one drive of 6000000000 blocks, more than 2^32, which leaves room for areas
    // beyond 32-bit block addresses.
    Sim::PhysicalDrive& Drive() { return Model().drives[0]; }

    // Places the area on the drive at lba and has identify report it.
    void Place(unsigned long long lba, const std::vector<unsigned char>& area, unsigned long long blocks) {
        Drive().risStart = lba;
        Drive().risBlocks = static_cast<std::uint32_t>(blocks);
        Sim::WriteBlocks(Drive(), lba, area);
    }

    // A root, a controller below it and the drive below that.
    Common::shared_ptr<Core::Device> Tree() {
        Common::shared_ptr<Core::Device> root = Schema::ModRoot::Create();
        Common::shared_ptr<Core::Device> controller(
            new Schema::ArrayController(controllerHandle, false, 32, 128, "SC1"));
        root->receive(controller);
        Common::shared_ptr<Core::Device> drive(new Schema::PhysicalDrive(
            Handle("CISS:0000000000000001", "PHYSICAL_DRIVE"), 0, Schema::PhysicalDrive::DRIVE_TYPE_DATA));
        controller->receive(drive);
        // Only the drive is returned, so the fixture holds the root and with it the devices above
        // the drive, until the next call replaces it.
        keep = root;
        return drive;
    }

    // The SCSI reads sent: (opcode, LBA, blocks).
    struct Read {
        unsigned char opcode;
        unsigned long long lba;
        unsigned blocks;
        bool operator==(const Read& o) const { return opcode == o.opcode && lba == o.lba && blocks == o.blocks; }
    };
    std::vector<Read> Reads() {
        std::vector<Read> out;
        for (const Sim::Command& c : sim.Controllers().History()) {
            // Keeps READ(10), opcode 0x28, and READ(16), opcode 0x88, and drops other commands
            // such as the identify. The two differ in layout: address at byte 2 in both, but 4
            // bytes against 8, and the length at byte 7 against byte 10.
            if (c.cdb.empty() || (c.cdb[0] != 0x28 && c.cdb[0] != 0x88)) continue;
            Sim::Command copy = c;
            bool sixteen = c.cdb[0] == 0x88;
            out.push_back({c.cdb[0], sixteen ? Sim::CdbField(copy, 2, 8) : Sim::CdbField(copy, 2, 4),
                           static_cast<unsigned>(sixteen ? Sim::CdbField(copy, 10, 4) : Sim::CdbField(copy, 7, 2))});
        }
        return out;
    }

    Common::shared_ptr<Core::Device> keep;
};

// Lets a failed comparison print a read as numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const RisTest::Read& r) {
    return os << "{" << int(r.opcode) << ", " << r.lba << ", " << r.blocks << "}";
}

} // namespace

TEST_F(RisTest, ReadsAndAnswersFromAValidArea) {
    Place(0x1000, Area(48 * 512), 48);
    Common::shared_ptr<Core::Device> drive = Tree();
    RIS ris(dynamic_cast<Schema::PhysicalDrive*>(drive.get()));
    ASSERT_TRUE(ris.IsValidRIS());
    std::vector<Read> reads = Reads();
    ASSERT_EQ(reads.size(), 6u);
    // 48 blocks go out as 48 / 8 = 6 reads of eight, each starting where the last one ended.
    for (std::size_t i = 0; i < reads.size(); ++i) EXPECT_EQ(reads[i], (Read{0x28, 0x1000 + 8 * i, 8}));
    EXPECT_EQ(ris.GetDriveIndex(), 2);
    EXPECT_EQ(ris.GetBoxIndex(), 1);
    EXPECT_EQ(ris.GetBayInBox(), 3);
    EXPECT_EQ(ris.GetCtrlSerialNumber(), "CTRL-SERIAL-0001");
    std::string id = ris.GetDeviceID();
    // The identifier keeps its full field width of 20 with trailing zero bytes, unlike the
    // controller serial, so compare a prefix and not the whole string.
    ASSERT_EQ(id.size(), 20u);
    EXPECT_EQ(id.substr(0, 11), "DRIVE-ID-42");
    EXPECT_EQ(id[19], '\0');
}

TEST_F(RisTest, ChunkingAndCommandKind) {
    struct Case {
        const char* name;
        unsigned long long lba;
        unsigned long long blocks;
        std::vector<Read> expected;
    } cases[] = {
        {"16 blocks: two of eight", 0x1000, 16, {{0x28, 0x1000, 8}, {0x28, 0x1008, 8}}},
        {"17 blocks: one at a time", 0x2000, 17, {}},
        {"from 2^32: READ(16) throughout", (1ull << 32) - 0, 16, {{0x88, 1ull << 32, 8}, {0x88, (1ull << 32) + 8, 8}}},
    };
    // A block count that is no multiple of 8 is read singly throughout, not as two reads of eight
    // and a remainder.
    for (unsigned b = 0; b < 17; ++b) cases[1].expected.push_back({0x28, 0x2000 + b, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reads returns the whole history, so the reads of the previous case would be counted
        // again.
        sim.Controllers().ClearHistory();
        Place(c.lba, Area(c.blocks * 512), c.blocks);
        RIS ris(Tree());
        EXPECT_EQ(Reads(), c.expected);
        EXPECT_TRUE(ris.IsValidRIS());
        EXPECT_EQ(ris.GetDriveIndex(), 2);
        // The area ends before the record table: no record to answer from.
        EXPECT_EQ(ris.GetDeviceID(), "");
        EXPECT_EQ(ris.GetBoxIndex(), 0);
    }
}

TEST_F(RisTest, AnAreaCrossingTwoToThe32IsReadWithSixteenByteReadsNotWrappedToLowBlocks) {
    Place((1ull << 32) - 8, Area(16 * 512), 16);
    RIS ris(Tree());
    // The first chunk lies entirely below 2^32 and would fit READ(10), yet it uses 0x88 too: the
    // command is chosen once for the whole area. The 32-bit address of READ(10) could not express
    // the second chunk.
    EXPECT_EQ(Reads(), (std::vector<Read>{{0x88, (1ull << 32) - 8, 8}, {0x88, 1ull << 32, 8}}));
    EXPECT_TRUE(ris.IsValidRIS());
}

TEST_F(RisTest, AnAreaPastSixteenMiBIsReadWhole) {
    // The size is the drive's word: only the host's memory bounds it.
    const unsigned long long blocks = (16ull << 20) / 512 + 8;
    Place(0x1000, Area(static_cast<std::size_t>(blocks * 512)), blocks);
    RIS ris(Tree());
    // The history keeps only the latest commands: the last read is there.
    const std::vector<Read> reads = Reads();
    ASSERT_FALSE(reads.empty());
    // 16 MiB is 32768 blocks, so with 8 more the last read starts 32768 blocks after the
    // beginning. That read is sent only if no size limit cut the loop short.
    EXPECT_TRUE(reads.back() == (Read{0x28, 0x1000 + blocks - 8, 8}));
    EXPECT_TRUE(ris.IsValidRIS());
    EXPECT_EQ(ris.GetDriveIndex(), 2);
}

TEST_F(RisTest, AFailedReadEndsTheLoop) {
    std::vector<unsigned char> area = Area(24 * 512);
    Place(0x3000, area, 24);
    // Fails the second of three chunks. The third is not sent, and the index still answers 2
    // because byte 0 came with the first chunk, while the area as a whole is invalid.
    Drive().failReadAt = 0x3008;
    RIS ris(Tree());
    EXPECT_EQ(Reads().size(), 2u);
    EXPECT_EQ(ris.GetDriveIndex(), 2);
    EXPECT_FALSE(ris.IsValidRIS());
}

TEST_F(RisTest, DrivesWithoutAnArea) {
    Place(0x1000, Area(48 * 512), 48);
    Drive().zjm = 1;
    RIS zjm(Tree());
    // The area is there and 48 blocks are reported, but with zjm set it is not read. Without an
    // area the index answers 255, the serial is empty and the area is not valid.
    EXPECT_TRUE(Reads().empty());
    EXPECT_EQ(zjm.GetDriveIndex(), 255);
    EXPECT_FALSE(zjm.IsValidRIS());
    EXPECT_EQ(zjm.GetCtrlSerialNumber(), "");

    Drive().zjm = 0;
    Drive().risBlocks = 0;
    sim.Controllers().ClearHistory();
    RIS none(Tree());
    EXPECT_EQ(Sent(), 1u);   // the identify only
    EXPECT_FALSE(none.IsValidRIS());
    EXPECT_EQ(none.GetDriveIndex(), 255);

    sim.Controllers().ClearHistory();
    RIS server(Common::shared_ptr<Core::Device>(new Schema::Server()));
    // The cast selects the raw pointer constructor. Neither a device that is no physical drive nor
    // a null pointer causes a command.
    RIS nothing(static_cast<Schema::PhysicalDrive*>(nullptr));
    EXPECT_EQ(Sent(), 0u);
    EXPECT_FALSE(server.IsValidRIS());
    EXPECT_FALSE(nothing.IsValidRIS());
    EXPECT_EQ(nothing.GetDriveIndex(), 255);
}

// Each case breaks one rule. The word must lie from 9 to 259, the signature is compared with case,
// and the stated length may not exceed the bytes read.
TEST_F(RisTest, ValidityChecks) {
    struct Case {
        const char* name;
        std::vector<unsigned char> area;
        bool valid;
    };
    std::vector<Case> cases;
    cases.push_back({"word 9", Area(48 * 512, 9), true});
    cases.push_back({"word 259", Area(48 * 512, 259), true});
    cases.push_back({"word 8", Area(48 * 512, 8), false});
    cases.push_back({"word 260", Area(48 * 512, 260), false});
    cases.push_back({"signature in another case", Area(48 * 512, 100, "qrdv_ris"), false});
    std::vector<unsigned char> crc = Area(48 * 512);
    // Flips one bit without sealing again, so only the checksum is wrong.
    crc[100] ^= 1;
    cases.push_back({"changed after the checksum", crc, false});
    std::vector<unsigned char> longer = Area(48 * 512);
    PutBe(longer, 24, 48 * 512 + 1, 4);
    // Sealed again so that the length, one byte more than the 24576 read, is the only thing wrong.
    Seal(longer);
    cases.push_back({"length past the bytes read", longer, false});
    std::vector<unsigned char> shorter = Area(48 * 512);
    PutBe(shorter, 24, 4096, 4);
    // The checksum runs over the stated length only, 4096 - 8 = 4088 bytes here, and what follows
    // is ignored. It is computed after the length is written, because the length is part of the
    // sum.
    PutBe(shorter, 4, crc32(0L, shorter.data() + 8, 4096 - 8), 4);
    cases.push_back({"checksum over the stated length only", shorter, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place(0x1000, c.area, 48);
        RIS ris(Tree());
        EXPECT_EQ(ris.IsValidRIS(), c.valid);
    }
}

TEST_F(RisTest, ControllerSerialNumberField) {
    std::vector<unsigned char> area = Area(48 * 512);
    // Copies eight bytes with a zero in the middle. The serial ends at that zero, so neither EFGH
    // nor the rest of the old serial appears.
    std::memcpy(&area[4192], "ABC\0EFGH", 8);
    Seal(area);
    Place(0x1000, area, 48);
    RIS ris(Tree());
    EXPECT_EQ(ris.GetCtrlSerialNumber(), "ABC");
}

TEST_F(RisTest, AValidOneBlockAreaGivesAnEmptyControllerSerialAndReadsNoBytePastTheArea) {
    // The serial field lies at 4192, far past the 512 bytes read.
    Place(0x1000, Area(512), 1);
    RIS ris(Tree());
    // The area is valid on its own terms: it states 512 bytes and its checksum covers 504 of them.
    // Validity therefore does not promise that the serial field or any record is present.
    ASSERT_TRUE(ris.IsValidRIS());
    EXPECT_EQ(ris.GetCtrlSerialNumber(), "");
}
