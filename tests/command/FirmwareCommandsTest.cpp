/*
 * Flashes drives, enclosures and ATA drives through the simulator and checks how an image is split
 * into download commands. Each test builds an image, runs a flash command on a device, then reads
 * the simulator's command history, mostly through WriteBuffers, which decodes offsets and lengths.
 * The enclosure tests also read the recorded sleeps and the command log to check retries. History
 * and sleeps accumulate, so a test that flashes more than once clears them between runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/FirmwareCommands.h"
#include "sim/emulator/firmware/FirmwareImage.h"
#include "tests/command/ScsiSimFixture.h"

using namespace ScsiTest;

namespace {
class FirmwareCommands : public ScsiSim {
public:
    struct Chunk {
        std::uint32_t offset;
        std::uint32_t length;
        // Lets EXPECT_EQ compare whole vectors of chunks.
        bool operator==(const Chunk& o) const { return offset == o.offset && length == o.length; }
    };
    // Offsets and lengths of the WRITE BUFFER commands sent.
    std::vector<Chunk> WriteBuffers() {
        // Offset and length are three-byte big-endian fields, at bytes 3 to 5 and 6 to 8: a length
        // of 4096 is stored as 00 10 00. Refused commands stay in the history too, so the retry
        // tests can count attempts with this.
        std::vector<Chunk> out;
        for (const Sim::Command& c : sim.Controllers().History())
            if (!c.cdb.empty() && c.cdb[0] == 0x3B)
                out.push_back({static_cast<std::uint32_t>((c.cdb[3] << 16) | (c.cdb[4] << 8) | c.cdb[5]),
                               static_cast<std::uint32_t>((c.cdb[6] << 16) | (c.cdb[7] << 8) | c.cdb[8])});
        return out;
    }
};

// Has to be in the same namespace as the fixture so that argument-dependent lookup finds it when a
// failed comparison prints its chunks.
std::ostream& operator<<(std::ostream& os, const FirmwareCommands::Chunk& c) {
    return os << "{" << c.offset << ", " << c.length << "}";
}

// Builds valid lines: the count field 15 is hexadecimal for 21 bytes, hence the 42 digits after
// it. With its line end a record takes 48 bytes, the unit behind the expected offsets below.
std::string SRecords(unsigned count, const std::string& lead = "") {
    std::string image = lead;
    for (unsigned i = 0; i < count; ++i) image += "S315" + std::string(42, '0') + "\r\n";   // 46 characters and CR LF
    return image;
}
} // namespace

TEST_F(FirmwareCommands, DriveImageInChunks) {
    typedef FlashPhysicalDriveFirmware F;
    std::vector<unsigned char> image(10000, 0xAB);
    const unsigned int size = 10000, chunk = 4096;
    F flash(F::DOWNLOAD_OFFSETS_SAVE_AND_ACTIVATE, image.data(), size, chunk, 0x02);
    ASSERT_TRUE(flash(drive));
    // 10000 bytes in chunks of 4096 leave 10000 - 8192 = 1808 for the last one.
    EXPECT_EQ(WriteBuffers(), (std::vector<Chunk>{{0, 4096}, {4096, 4096}, {8192, 1808}}));
    EXPECT_EQ(Last().cdb[1], 0x07);
    // Byte 2 carries the last constructor argument, the buffer ID.
    EXPECT_EQ(Last().cdb[2], 0x02);
    EXPECT_EQ(Drive(0).firmwareDownload.bytes, 10000u);

    sim.Controllers().ClearHistory();
    // An exact multiple of the chunk size must not be followed by a chunk of length 0.
    const unsigned int exact = 8192;
    F whole(F::DOWNLOAD_OFFSETS_SAVE_DEFER_ACTIVATE, image.data(), exact, chunk, 0);
    ASSERT_TRUE(whole(drive));
    EXPECT_EQ(WriteBuffers(), (std::vector<Chunk>{{0, 4096}, {4096, 4096}}));

    sim.Controllers().ClearHistory();
    // The drive activates what mode 5 carries: a firmware image for its model.
    const std::vector<std::uint8_t> firmware = Sim::BuildFirmwareImage(Sim::FirmwareKind::Drive, "VK500", "A2", size);
    image.assign(firmware.begin(), firmware.end());
    // image.data() is taken again after the assignment, since assign may move the storage. The
    // chunk size of 4096 has no effect on this type: all 10000 bytes go in one command.
    F once(F::DOWNLOAD_SAVE_AND_ACTIVATE, image.data(), size, chunk, 0);
    ASSERT_TRUE(once(drive));
    EXPECT_EQ(WriteBuffers(), (std::vector<Chunk>{{0, 10000}}));
    EXPECT_EQ(Last().cdb[1], 0x05);
}

TEST_F(FirmwareCommands, DownloadsThatWouldCutTheImageFailInsteadOfSucceeding) {
    std::vector<unsigned char> image(1000, 1);
    const unsigned int size = 1000, chunk = 512;
    // The cast makes a type the drive command has no case for.
    FlashPhysicalDriveFirmware unknown(static_cast<FlashPhysicalDriveFirmware::EnFlashType>(2), image.data(), size,
                                       chunk, 0);
    EXPECT_FALSE(unknown(drive));
    // Not a whole number of 512-byte blocks.
    FlashATAPhysicalDriveFirmware ataPartial(image.data(), size, chunk);
    EXPECT_FALSE(ataPartial(sata));
    // A chunk of 2^24 bytes has no 24-bit length.
    std::vector<unsigned char> big(1u << 24, 1);
    const unsigned int bigSize = 1u << 24;
    FlashPhysicalDriveFirmware tooLong(FlashPhysicalDriveFirmware::VENDOR_SPECIFIC, big.data(), bigSize, bigSize, 0);
    EXPECT_FALSE(tooLong(drive));
    FlashSESFirmware sesTooLong(FlashSESFirmware::DOWNLOAD_OFFSETS_SAVE_AND_ACTIVATE, big.data(), bigSize, bigSize, 0);
    EXPECT_FALSE(sesTooLong(sep));
    // One count covers the four attempts above, so each of them has to fail before it sends.
    EXPECT_EQ(Sent(), 0u);
}

// A chunk size of 0 would never end the chunks (and leaves no last offset
// to compute): every chunked form fails before sending.
TEST_F(FirmwareCommands, AChunkSizeOfZeroFailsInsteadOfNeverEnding) {
    std::vector<unsigned char> image(1024, 1);
    const unsigned int size = 1024, zero = 0;
    FlashPhysicalDriveFirmware driveChunks(FlashPhysicalDriveFirmware::DOWNLOAD_OFFSETS_SAVE_AND_ACTIVATE, image.data(),
                                           size, zero, 0);
    EXPECT_FALSE(driveChunks(drive));
    FlashSESFirmware sesChunks(FlashSESFirmware::DOWNLOAD_OFFSETS_SAVE_AND_ACTIVATE, image.data(), size, zero, 0);
    EXPECT_FALSE(sesChunks(sep));
    FlashATAPhysicalDriveFirmware ataChunks(image.data(), size, zero);
    EXPECT_FALSE(ataChunks(sata));
    EXPECT_EQ(Sent(), 0u);
}

// The chunked types send nothing for an empty image and succeed; only a
// whole-image type sends its one command, of length 0.
TEST_F(FirmwareCommands, AnEmptyImageSendsNoChunkAndSucceeds) {
    const unsigned int zero = 0, chunk = 512;
    FlashPhysicalDriveFirmware driveChunks(FlashPhysicalDriveFirmware::DOWNLOAD_OFFSETS_SAVE_AND_ACTIVATE, nullptr, zero,
                                           chunk, 0);
    EXPECT_TRUE(driveChunks(drive));
    FlashSESFirmware sesChunks(FlashSESFirmware::VENDOR_SPECIFIC, nullptr, zero, chunk, 0);
    EXPECT_TRUE(sesChunks(sep));
    FlashATAPhysicalDriveFirmware ataChunks(nullptr, zero, chunk);
    EXPECT_TRUE(ataChunks(sata));
    EXPECT_EQ(Sent(), 0u);
    // The chunk size is 0 here as well, which a whole-image type accepts because it does no
    // chunking. The call's result is left unchecked; what matters is the single command it sends.
    FlashPhysicalDriveFirmware whole(FlashPhysicalDriveFirmware::DOWNLOAD_SAVE_AND_ACTIVATE, nullptr, zero, zero, 0);
    whole(drive);
    EXPECT_EQ(WriteBuffers(), (std::vector<Chunk>{{0, 0}}));
}

TEST_F(FirmwareCommands, TypesACommandDoesNotHandleSendNothing) {
    std::vector<unsigned char> image(1000, 1);
    const unsigned int size = 1000, chunk = 512;
    // The enclosure and ATA forms succeed without sending; the drive form fails.
    FlashSESFirmware sesUnknown(static_cast<FlashSESFirmware::EnFlashType>(4), image.data(), size, chunk, 0);
    // True therefore does not prove that anything was flashed; for an unhandled type the result
    // has to be read together with the number of commands sent.
    EXPECT_TRUE(sesUnknown(sep));
    FlashATAPhysicalDriveFirmware ataUnknown(static_cast<FlashATAPhysicalDriveFirmware::EnFlashType>(1), image.data(),
                                             size, chunk);
    EXPECT_TRUE(ataUnknown(sata));
    EXPECT_EQ(Sent(), 0u);
}

TEST_F(FirmwareCommands, DriveDownloadStopsAtTheFailedChunk) {
    std::vector<unsigned char> image(4096, 0);
    const unsigned int size = 4096, chunk = 1024;
    FlashPhysicalDriveFirmware flash(FlashPhysicalDriveFirmware::VENDOR_SPECIFIC, image.data(), size, chunk, 0);
    EXPECT_FALSE(flash(logical));   // a logical drive takes no WRITE BUFFER
    // The image would make four chunks. The first is refused, and the other three must not follow.
    EXPECT_EQ(WriteBuffers().size(), 1u);
}

TEST_F(FirmwareCommands, EnclosureRetriesUnitAttention) {
    std::vector<unsigned char> image(2048, 0x5A);
    const unsigned int size = 2048, chunk = 1024;
    Common::shared_ptr<Common::OutputStreamToBuffer> log = CaptureCommandLog();
    // The ten refusals use up the ten retries of the first chunk. The eleventh command carries it
    // through and the twelfth carries the second chunk.
    Model().unitAttentions = 10;
    FlashSESFirmware flash(FlashSESFirmware::DOWNLOAD_OFFSETS_SAVE_AND_ACTIVATE, image.data(), size, chunk, 0);
    ASSERT_TRUE(flash(sep));
    EXPECT_EQ(WriteBuffers().size(), 12u);   // ten refused, then both chunks
    EXPECT_NE(std::string(log->c_str()).find("Unit Attention 10 Retrying Command"), std::string::npos);
    EXPECT_EQ(std::string(log->c_str()).find("Unit Attention 11"), std::string::npos);
    // One pause after the first (full) chunk only.
    EXPECT_EQ(Sleeps(), (std::vector<std::uint32_t>{50, 50}));

    // Conditions, history and sleeps are reset separately. Without this the counts below would
    // include the first run.
    sim.Controllers().ResetConditions();
    sim.Controllers().ClearHistory();
    sim.SimClock().ClearSleeps();
    // One refusal more than the retries can absorb: the first attempt and ten retries all fail,
    // making 11 commands, and the second chunk is not tried.
    Model().unitAttentions = 11;
    FlashSESFirmware gives(FlashSESFirmware::DOWNLOAD_OFFSETS_SAVE_AND_ACTIVATE, image.data(), size, chunk, 0);
    EXPECT_FALSE(gives(sep));
    EXPECT_EQ(WriteBuffers().size(), 11u);
    // The pause after a full chunk comes also when it failed.
    EXPECT_EQ(Sleeps(), (std::vector<std::uint32_t>{50}));
    // The command keeps the sense of the last refusal; key 6 is unit attention.
    EXPECT_EQ(gives.bSenseKey(), 6);
    EXPECT_EQ(gives.addtionalStatus(), 0u);
}

TEST_F(FirmwareCommands, EnclosureRetriesAFullTaskSet) {
    std::vector<unsigned char> image(100, 0);
    const unsigned int size = 100, chunk = 4096;
    Common::shared_ptr<Common::OutputStreamToBuffer> log = CaptureCommandLog();
    // Three busy answers cost three retries with a pause of 50 for each, and the fourth command
    // succeeds. The image is smaller than a chunk, so no pause for a full chunk is mixed into the
    // count.
    Enclosure().writeBufferBusy = 3;
    FlashSESFirmware flash(FlashSESFirmware::DOWNLOAD_SAVE_AND_ACTIVATE, image.data(), size, chunk, 0);
    ASSERT_TRUE(flash(sep));
    EXPECT_EQ(WriteBuffers().size(), 4u);
    EXPECT_EQ(Sleeps(), (std::vector<std::uint32_t>{50, 50, 50}));
    EXPECT_NE(std::string(log->c_str()).find("Queue Full 3 Retrying Command"), std::string::npos);

    sim.SimClock().ClearSleeps();
    // More busy answers than the command will wait out. It gives up after 12001 pauses and keeps
    // SCSI status 0x28, task set full, for the caller.
    Enclosure().writeBufferBusy = 20000;
    FlashSESFirmware full(FlashSESFirmware::DOWNLOAD_SAVE_AND_ACTIVATE, image.data(), size, chunk, 0);
    EXPECT_FALSE(full(sep));
    EXPECT_EQ(Sleeps().size(), 12001u);
    EXPECT_EQ(full.bScsiStatus(), 0x28);
}

TEST_F(FirmwareCommands, SRecordImagesGoInWholeRecords) {
    std::string image = SRecords(500);
    // The chunk size is 0 on purpose: the S-record types choose their own chunks, so the check for
    // zero that stops the other chunked types does not apply to them.
    const unsigned int size = static_cast<unsigned int>(image.size()), chunk = 0;
    FlashSESFirmware flash(FlashSESFirmware::SRECORD_OFFSETS_SAVE_AND_ACTIVATE,
                           reinterpret_cast<unsigned char*>(&image[0]), size, chunk, 0);
    ASSERT_TRUE(flash(sep));
    // A chunk holds 235 records, 235 * 48 = 11280 bytes. 500 records make two such chunks and a
    // rest of 30.
    EXPECT_EQ(WriteBuffers(), (std::vector<Chunk>{{0, 11280}, {11280, 11280}, {22560, 30 * 48}}));
    EXPECT_EQ(Last().cdb[1], 0x07);

    sim.Controllers().ClearHistory();
    std::string led = SRecords(2, "\r\n");
    const unsigned int ledSize = static_cast<unsigned int>(led.size());
    FlashSESFirmware leading(FlashSESFirmware::SRECORD_OFFSETS_SAVE_DEFER_ACTIVATE,
                             reinterpret_cast<unsigned char*>(&led[0]), ledSize, chunk, 0);
    ASSERT_TRUE(leading(sep));
    // The leading line end is skipped, not sent. The offset stays the position within the image,
    // so the first chunk starts at 2 and holds the two records, 96 bytes.
    EXPECT_EQ(WriteBuffers(), (std::vector<Chunk>{{2, 96}}));
    EXPECT_EQ(Last().cdb[1], 0x0E);
}

// Chunks of 235 records (11280 characters) start at multiples of 11280: an
// image past 16 MiB whose last chunk starts at 16773360 is sent whole; one
// record more than 1488 chunks hold starts a chunk past 24 bits, and nothing
// is sent rather than a wrapped offset.
TEST_F(FirmwareCommands, SRecordChunksAreBoundByTheOffsetEachStartsAt) {
    const unsigned int chunk = 0;
    // 349526 records are 16777248 bytes, just past 2^24. After 1487 full chunks 81 records remain,
    // and their starting offset still fits in 24 bits.
    std::string fits = SRecords(349526);
    ASSERT_GT(fits.size(), (1u << 24) + 1);
    FlashSESFirmware sent(FlashSESFirmware::SRECORD_OFFSETS_SAVE_AND_ACTIVATE, reinterpret_cast<unsigned char*>(&fits[0]),
                          static_cast<unsigned int>(fits.size()), chunk, 0);
    ASSERT_TRUE(sent(sep));
    ASSERT_FALSE(WriteBuffers().empty());
    EXPECT_EQ(WriteBuffers().back().offset, 1487u * 11280u);
    sim.Controllers().ClearHistory();
    // 349681 is 1488 * 235 + 1, so the last record would start at 16784640. Cut to 24 bits that is
    // 7424, which would overwrite an early part of the image.
    std::string beyond = SRecords(349681);
    FlashSESFirmware refused(FlashSESFirmware::SRECORD_OFFSETS_SAVE_AND_ACTIVATE,
                             reinterpret_cast<unsigned char*>(&beyond[0]), static_cast<unsigned int>(beyond.size()), chunk, 0);
    EXPECT_FALSE(refused(sep));
    EXPECT_TRUE(WriteBuffers().empty());
}

// The records already sent stay sent, but the run fails rather than
// reporting the image as flashed.
TEST_F(FirmwareCommands, SRecordImagesEndAtTheFirstLineThatIsNoRecordAndFailRatherThanReportSuccess) {
    const unsigned int chunk = 0;
    struct Case {
        const char* name;
        std::string image;
        std::vector<Chunk> chunks;
        bool succeeds;
    } cases[] = {
        // The full chunk before it went out; the records gathered after it do not.
        {"bad record part-way", SRecords(300) + "X315" + std::string(42, '0') + "\r\n" + SRecords(3), {{0, 11280}},
         false},
        {"bad first record", "X315" + std::string(42, '0') + "\r\n", {}, false},
        // A record claiming more than remains ends at the image's end.
        {"last record cut short", SRecords(3) + "S315000", {{0, 3 * 48 + 7}}, true},
        // The byte count is read as the hexadecimal conversion reads it: "G5" is 5.
        {"byte count read leniently", "S3G5" + std::string(10, '0') + "\r\n", {{0, 16}}, true},
        // An image without records sends nothing and succeeds.
        {"empty", "", {}, true},
        {"line ends only", "\r\n", {}, true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.Controllers().ClearHistory();
        const unsigned int size = static_cast<unsigned int>(c.image.size());
        // Taking the address of element 0 is valid for the empty image too, because a std::string
        // keeps a terminating null there.
        FlashSESFirmware flash(FlashSESFirmware::SRECORD_OFFSETS_SAVE_AND_ACTIVATE,
                               reinterpret_cast<unsigned char*>(&c.image[0]), size, chunk, 0);
        EXPECT_EQ(flash(sep), c.succeeds);
        EXPECT_EQ(WriteBuffers(), c.chunks);
    }
}

TEST_F(FirmwareCommands, AtaDownloadMicrocodeBlocksAndOffsets) {
    std::vector<unsigned char> image(1 << 20, 0);
    const unsigned int size = 1 << 20, chunk = 65536;
    FlashATAPhysicalDriveFirmware flash(image.data(), size, chunk);
    ASSERT_TRUE(flash(sata));
    // 1 MiB in chunks of 64 KiB gives 16 commands.
    ASSERT_EQ(Sent(), 16u);
    for (std::size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const std::vector<std::uint8_t>& cdb = At(i).cdb;
        // ATA offsets count 512-byte blocks, and a chunk of 65536 bytes is 128 of them. The low
        // byte goes to byte 10 and the high byte to byte 12: for i = 15 the offset is 1920, 0x780,
        // giving 0x80 and 0x07.
        unsigned blocks = static_cast<unsigned>(i * 128);
        EXPECT_EQ(cdb, Bytes({0x85, 0x0A, 0x06, 0, 0x03, 0, 0x80, 0, 0x00, 0, static_cast<int>(blocks & 0xFF), 0,
                              static_cast<int>(blocks >> 8), 0, 0x92, 0}));
        EXPECT_EQ(At(i).dataLength, 65536u);
    }
    EXPECT_EQ(Drive(2).firmwareDownload.bytes, 1u << 20);

    sim.Controllers().ClearHistory();
    const unsigned int small = 1024;
    const std::vector<std::uint8_t> firmware = Sim::BuildFirmwareImage(Sim::FirmwareKind::Drive, "VKSATA", "C2", small);
    image.assign(firmware.begin(), firmware.end());
    // The type is given explicitly here; the three-argument form above sends 0x03 in byte 4 where
    // this one sends 0x07. The image is smaller than a chunk, so the one command counts 1024 / 512
    // = 2 blocks.
    FlashATAPhysicalDriveFirmware activate(FlashATAPhysicalDriveFirmware::DOWNLOAD_IMMEDIATE, image.data(), small,
                                           chunk);
    ASSERT_TRUE(activate(sata));
    EXPECT_EQ(Sent(), 1u);
    EXPECT_EQ(Last().cdb[4], 0x07);
    EXPECT_EQ(Last().cdb[6], 2);
}
