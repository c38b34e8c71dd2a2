// The deferred-update request image byte for byte: layout, instructions,
// CRCs recomputed with zlib, date and time from the clock, text fields, and
// both dump texts; and the three controller commands' frames.

#include <gtest/gtest.h>

#include <cstring>
#include <zlib.h>

#include "command/DeferredUpdateCommands.h"
#include "command/Tramon.h"
#include "command/payload/Typed.h"
#include "foundation/host/Clock.h"

namespace {

namespace L = Payload::Layout;
typedef L::_DDFF_HEADER H;
typedef L::_DDFF_STATUS S;
typedef L::_DDFF_REQUEST R;
typedef L::_DDFF_SCSI_INST SI;
typedef L::_DDFF_CTRL_INST CI;

// 15 March 2024 13:45:30, or a clock whose local time cannot be read.
class FixedClock : public Common::Host::Clock {
public:
    explicit FixedClock(bool readable) : m_readable(readable) {}
    void SleepMilliseconds(std::uint32_t) override {}
    std::uint64_t MonotonicMilliseconds() override { return 0; }
    std::time_t Now() override { return 0; }
    bool LocalTime(std::time_t, std::tm& out) override {
        // On failure the caller's structure is left untouched.
        if (!m_readable)
            return false;
        out = std::tm();
        // A std::tm counts years from 1900 and months from 0, so 124 and 2 mean March 2024.
        out.tm_year = 124;
        out.tm_mon = 2;
        out.tm_mday = 15;
        out.tm_hour = 13;
        out.tm_min = 45;
        out.tm_sec = 30;
        return true;
    }
    std::clock_t ProcessorTime() override { return 0; }

private:
    bool m_readable;
};

// A device described by texts.
class Described : public Tramon {
public:
    // Eight characters of vendor, padded with spaces, then the product name. The members are
    // public so that a test can change them between two builds.
    std::string model = "VEKSIM  VK600SAS";
    std::string revision = "A100";
    std::string serial = "DU01";
    std::string engine = "0101";

protected:
    std::string getDeviceModel() const override { return model; }
    std::string getDeviceFirmwareVersion() const override { return revision; }
    std::string getDeviceSerialNumber() const override { return serial; }
    std::string getUpdateEngine() const override { return engine; }
};

// Installs the fixed clock and reads back parts of a built image. The image is a 48-byte header, a
// 44-byte status block at 48, a 112-byte request block at 92 and 40-byte instructions from 204 on,
// followed by the firmware. The readers below need an image, so they may be used after a build
// that gave one.
class TramonImage : public ::testing::Test {
protected:
    void SetUp() override { m_previous = Common::Host::InstallClock(&m_clock); }
    // The clock installed is a member of this fixture, so the previous one must be back before the
    // fixture is destroyed.
    void TearDown() override { Common::Host::InstallClock(m_previous); }

    // A pattern starting 3, 10, 17 that repeats after 256 bytes, so data shifted by a few bytes
    // would not compare equal.
    static std::vector<unsigned char> firmware(std::size_t size) {
        std::vector<unsigned char> bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<unsigned char>(i * 7 + 3);
        return bytes;
    }
    static Payload::Typed<H> header(const Tramon& t) { return Payload::Typed<H>(static_cast<const void*>(t.get()), 48); }
    static Payload::Typed<S> status(const Tramon& t) { return Payload::Typed<S>(static_cast<const void*>(t.get() + 48), 44); }
    static Payload::Typed<R> request(const Tramon& t) {
        return Payload::Typed<R>(static_cast<const void*>(t.get() + 92), 112);
    }
    // Instruction 1, for example, lies at 204 + 40 = 244. The index is not checked and must be
    // below instructionCount().
    static Payload::Typed<SI> instruction(const Tramon& t, std::size_t i) {
        return Payload::Typed<SI>(static_cast<const void*>(t.get() + 204 + 40 * i), 40);
    }
    static std::uint32_t crc(const unsigned char* p, std::size_t n) {
        // With a null pointer zlib returns its starting value, 0, which is the CRC of no data.
        return static_cast<std::uint32_t>(crc32(0L, n == 0 ? Z_NULL : p, static_cast<uInt>(n)));
    }
    static std::vector<unsigned char> cdb(const Tramon& t, std::size_t i) {
        const Payload::Typed<SI> in = instruction(t, i);
        std::vector<unsigned char> out(in.value(SI::bCDBLength));
        // The CDB starts 24 bytes into the instruction, which leaves it up to 16 of the 40 bytes.
        std::memcpy(out.data(), t.get() + 204 + 40 * i + 24, out.size());
        return out;
    }
    // Takes exactly n bytes, zeros included, so that padding can be compared too.
    static std::string text(const Tramon& t, std::size_t at, std::size_t n) {
        return std::string(reinterpret_cast<const char*>(t.get() + at), n);
    }

    FixedClock m_clock{true};
    Common::Host::Clock* m_previous = nullptr;
};

// The offset and length one WRITE BUFFER of a chunked image should carry.
struct WriteBufferRow {
    std::uint32_t offset;
    std::uint32_t length;
};

// Mode 7 with 32768-byte chunks: 70000 bytes make two full chunks and one of 4464, and with the
// REQUEST SENSE in front there are four instructions.
TEST_F(TramonImage, ChunkedImageLayoutInstructionsAndCrcs) {
    const std::vector<unsigned char> bytes = firmware(70000);
    Tramon t;
    const std::uint32_t headerCrc = t.build(Common::shared_ptr<Core::Device>(), bytes.data(), 70000, 7, false, 32768);
    // 204 + 4 * 40 = 364 bytes come before the data, and 364 + 70000 = 70364.
    ASSERT_EQ(70364u, t.size());
    ASSERT_EQ(4u, t.instructionCount());
    const Payload::Typed<H> h = header(t);
    EXPECT_EQ(0x436C4272u, h.value(H::dwSignature));
    EXPECT_EQ(48u, h.value(H::dwHeaderSize));
    // The request size covers the instructions as well: 112 + 160 = 272.
    EXPECT_EQ(272u, h.value(H::dwRequestSize));
    EXPECT_EQ(364u, h.value(H::dwDataOffset));
    EXPECT_EQ(70000u, h.value(H::dwDataSize));
    EXPECT_EQ(4u, request(t).value(R::dwInstructionCount));
    // Counted from the start of the request block and not of the image: 92 + 112 is the 204 used
    // above.
    EXPECT_EQ(112u, request(t).value(R::dwInstructionOff));
    EXPECT_EQ(40u, request(t).value(R::dwInstructionSize));
    EXPECT_EQ(0, std::memcmp(t.get() + 364, bytes.data(), bytes.size()));

    // REQUEST SENSE, then the chunks at their offsets, no activation.
    EXPECT_EQ((std::vector<unsigned char>{0x03, 0x00, 0x00, 0x00, 0x00, 0x00}), cdb(t, 0));
    EXPECT_EQ(60u, instruction(t, 0).value(SI::bTimeout));
    EXPECT_EQ(1u, instruction(t, 0).value(SI::wFlags));
    const WriteBufferRow chunks[] = {{0, 32768}, {32768, 32768}, {65536, 4464}};
    for (std::size_t i = 0; i < 3; ++i) {
        const Payload::Typed<SI> in = instruction(t, i + 1);
        const WriteBufferRow& c = chunks[i];
        EXPECT_EQ('S', in.value(SI::bTag));
        EXPECT_EQ(4u, in.value(SI::dwSCSIParameterFlags));
        EXPECT_EQ(c.offset, in.value(SI::dwDataOffset));
        EXPECT_EQ(c.length, in.value(SI::dwDataLength));
        // WRITE BUFFER has three bytes each for offset and length, high byte first. The last
        // chunk, at 65536 with 4464 bytes, reads 01 00 00 and 00 11 70.
        EXPECT_EQ((std::vector<unsigned char>{0x3B, 0x07, 0x00, static_cast<unsigned char>(c.offset >> 16),
                                              static_cast<unsigned char>(c.offset >> 8), static_cast<unsigned char>(c.offset),
                                              static_cast<unsigned char>(c.length >> 16),
                                              static_cast<unsigned char>(c.length >> 8), static_cast<unsigned char>(c.length),
                                              0x00}),
                  cdb(t, i + 1));
    }

    // Every CRC as zlib computes it; the header's covers the other three.
    const unsigned char* image = t.get();
    // The ranges follow the layout: status block, request block with its instructions, data. The
    // header's own range starts at byte 12 and contains the three other CRCs, so it has to be
    // computed after them.
    EXPECT_EQ(crc(image + 48, 44), h.value(H::dwStatusCRC));
    EXPECT_EQ(crc(image + 92, 272), h.value(H::dwRequestCRC));
    EXPECT_EQ(crc(image + 364, 70000), h.value(H::dwDataCRC));
    EXPECT_EQ(crc(image + 12, 36), h.value(H::dwCRC));
    // build() returns this same CRC, which makes its 0 a sign that no image was made.
    EXPECT_EQ(headerCrc, h.value(H::dwCRC));
}

TEST_F(TramonImage, WholeImageActivationAndEmptyImages) {
    const std::vector<unsigned char> bytes = firmware(70000);
    Tramon t;
    // Mode 5: one WRITE BUFFER whatever the chunk.
    t.build(Common::shared_ptr<Core::Device>(), bytes.data(), 70000, 5, false, 32768);
    ASSERT_EQ(2u, t.instructionCount());
    EXPECT_EQ(70000u, instruction(t, 1).value(SI::dwDataLength));
    // The whole length goes into the three length bytes: 70000 is 011170h.
    EXPECT_EQ((std::vector<unsigned char>{0x3B, 0x05, 0, 0, 0, 0, 0x01, 0x11, 0x70, 0}), cdb(t, 1));

    // Mode 14: the chunks, then the 0Fh activation (64h with the flag).
    for (bool flag : {false, true}) {
        // The same object is built again and again here; each build replaces the image of the one
        // before.
        t.build(Common::shared_ptr<Core::Device>(), bytes.data(), 70000, 14, flag, 32768);
        // The REQUEST SENSE, three chunks and the activation.
        ASSERT_EQ(5u, t.instructionCount());
        EXPECT_EQ((std::vector<unsigned char>{0x3B, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0}), cdb(t, 4));
        // The flag adds 60h to the 4 that the other instructions carry, and below it adds 16 to
        // the request's flags.
        EXPECT_EQ(flag ? 0x64u : 4u, instruction(t, 4).value(SI::dwSCSIParameterFlags));
        EXPECT_EQ(0u, instruction(t, 4).value(SI::dwDataLength));
        EXPECT_EQ(flag ? 20u : 4u, request(t).value(R::dwFlags));   // equal versions, and the flag
    }

    // No firmware: the REQUEST SENSE alone, no data area, a data CRC of 0.
    t.build(Common::shared_ptr<Core::Device>(), nullptr, 0, 7, false, 32768);
    // The three blocks and one instruction: 204 + 40.
    EXPECT_EQ(244u, t.size());
    EXPECT_EQ(1u, t.instructionCount());
    // Without firmware the offset is 0 and does not point to the end of the image.
    EXPECT_EQ(0u, header(t).value(H::dwDataOffset));
    EXPECT_EQ(0u, header(t).value(H::dwDataSize));
    EXPECT_EQ(0u, header(t).value(H::dwDataCRC));

    // A chunk of 0 would never end: no image at all.
    EXPECT_EQ(0u, t.build(Common::shared_ptr<Core::Device>(), bytes.data(), 70000, 7, false, 0));
    // The image of the build before is gone too; a refused build does not leave the old one in
    // place.
    EXPECT_EQ(0u, t.size());
    EXPECT_EQ(nullptr, t.get());
}

TEST_F(TramonImage, StatusAndRequestBlocksDescribeTheDevice) {
    Described t;
    t.build(Common::shared_ptr<Core::Device>(), nullptr, 0, 7, false, 32768);
    const Payload::Typed<S> s = status(t);
    EXPECT_EQ(44u, s.value(S::dwFixedSize));
    EXPECT_EQ(1u, s.value(S::dwStatus));
    // Year, month and day as 07E8h, 03h and 0Fh: 2024, 3, 15. The time below is 0Dh, 2Dh and 1Eh:
    // 13:45:30.
    EXPECT_EQ(0x07E8030Fu, s.value(S::dwRequestDate));
    EXPECT_EQ(0x000D2D1Eu, s.value(S::dwRequestTime));
    EXPECT_EQ("A100", text(t, 48 + 28, 4));
    const Payload::Typed<R> r = request(t);
    EXPECT_EQ(112u, r.value(R::dwFixedSize));
    EXPECT_EQ(4u, r.value(R::dwFlags));   // the target is the device's own version
    EXPECT_EQ("ZELTAPI ", text(t, 92 + 8, 8));
    // The component name is filled up to 32 characters with spaces, while the serial number
    // further down is filled up with zeros.
    EXPECT_EQ(t.getComponentName() + std::string(32 - t.getComponentName().size(), ' '), text(t, 92 + 8, 32));
    // Three fields of four characters: the target version, the device's own version, here the
    // same, and the update engine.
    EXPECT_EQ("A100A1000101", text(t, 92 + 40, 12));
    EXPECT_EQ("VEKSIM  ", text(t, 92 + 52, 8));
    EXPECT_EQ("VK600SAS        ", text(t, 92 + 60, 16));
    EXPECT_EQ("A100", text(t, 92 + 76, 4));
    EXPECT_EQ(std::string("DU01") + std::string(16, '\0'), text(t, 92 + 80, 20));

    // A model of 8 characters leaves the product id zero; a short revision
    // is padded in the request block and left as is in the status block;
    // no engine is four spaces.
    t.model = "VK600SAS";
    // The explicit length keeps the two zero bytes, which a string made from the bare literal
    // would lose.
    t.revision = std::string("A1\0\0", 4);
    t.engine = "";
    // The changed texts reach the image through a new build; the old image still holds the earlier
    // ones.
    t.build(Common::shared_ptr<Core::Device>(), nullptr, 0, 7, false, 32768);
    EXPECT_EQ("VK600SAS", text(t, 92 + 52, 8));
    EXPECT_EQ(std::string(16, '\0'), text(t, 92 + 60, 16));
    EXPECT_EQ(std::string("A1\0\0", 4), text(t, 48 + 28, 4));
    EXPECT_EQ(std::string("A1\0\0", 4), text(t, 92 + 76, 4));
    EXPECT_EQ("    ", text(t, 92 + 48, 4));
}

TEST_F(TramonImage, UnreadableTimeGivesZeroedFields) {
    FixedClock unreadable(false);
    Common::Host::InstallClock(&unreadable);
    Tramon t;
    t.build(Common::shared_ptr<Core::Device>(), nullptr, 0, 7, false, 32768);
    // Comes from an all-zero time: 1900 is 076Ch, the month counted from 0 becomes 1, and the day
    // stays 0.
    EXPECT_EQ(0x076C0100u, status(t).value(S::dwRequestDate));
    EXPECT_EQ(0u, status(t).value(S::dwRequestTime));
    // The unreadable clock is a local and ends with this body, before TearDown runs, so it must
    // not stay installed.
    Common::Host::InstallClock(&m_clock);
}

TEST_F(TramonImage, DumpBufferReadsRowsFromTheHighestByte) {
    unsigned char bytes[20];
    for (unsigned char i = 0; i < 20; ++i)
        bytes[i] = static_cast<unsigned char>('A' + i);
    // Not printable, so the text column has to show a point for it.
    bytes[1] = 0x01;
    // The hex columns run from the highest address on the left to the lowest on the right, the
    // text column the other way. The second row holds 4 of 16 bytes, so the 12 missing ones leave
    // 36 spaces before the hex and 12 after the text.
    const std::string expected = "0F 0E 0D 0C OB 0A 09 08 07 06 05 04 03 02 01 00 |    | 0123456789ABCDEF\n"
                                 "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- | -- | ----------------\n"
                                 "50 4F 4E 4D 4C 4B 4A 49 48 47 46 45 44 43 01 41 | 00 | A.CDEFGHIJKLMNOP\n" +
                                 std::string(36, ' ') + "54 53 52 51 | 10 | QRST" + std::string(12, ' ') + "\n";
    EXPECT_EQ(expected, Tramon::dumpBuffer(bytes, 20));
    EXPECT_EQ("", Tramon::dumpBuffer(bytes, 0));
    EXPECT_EQ("", Tramon::dumpBuffer(nullptr, 20));
}

TEST_F(TramonImage, DumpOfImageAnswerAndShortBuffers) {
    Tramon t;
    const std::vector<unsigned char> bytes = firmware(100);
    t.build(Common::shared_ptr<Core::Device>(), bytes.data(), 100, 7, false, 32768);
    const std::string image = t.dump();
    // 100 bytes fit one chunk, so there are two instructions, and 204 + 80 + 100 = 384.
    EXPECT_EQ(0u, image.find("Tramon Header Request Offset: 92\nTramon Request Instruction Offset: 112\n"
                             "Tramon Request Instruction Count: 2\nTramon Request Instruction Size: 40\n"
                             "Tramon Total Size: 384\nTramon Header:\n"));
    EXPECT_NE(std::string::npos, image.find("\nTramon Instructions:\nSCSI Instruction (1/2):\n"));
    EXPECT_NE(std::string::npos, image.find("SCSI Instruction (2/2):\n"));

    // The 156-byte answer: no header, no instructions.
    std::vector<unsigned char> answer(t.get() + 48, t.get() + 204);
    const std::string status = Tramon::dump(answer.data(), answer.size());
    EXPECT_EQ(0u, status.find("Tramon Header Request Offset: N/A\n"));
    EXPECT_NE(std::string::npos, status.find("\nTramon Header:\nN/A\n\nTramon Status:\n0F 0E"));
    EXPECT_NE(std::string::npos, status.find("\nTramon Request:\n0F 0E"));
    EXPECT_EQ(std::string::npos, status.find("Instructions"));

    // Only the given length is read: what does not fit is marked.
    const std::string cut = Tramon::dump(t.get(), 230);
    // The first instruction would end at 244, and 230 bytes do not reach that far.
    EXPECT_NE(std::string::npos, cut.find("Tramon Instructions:\n<TRUNCATED>"));
    const std::string shortAnswer = Tramon::dump(answer.data(), 60);
    // The 44 bytes of status fit into 60, but the 16 left over are no whole request block.
    EXPECT_NE(std::string::npos, shortAnswer.find("\nTramon Request:\n<TRUNCATED>\n"));
    EXPECT_EQ(0u, Tramon::dump(nullptr, 0).find("Tramon Header Request Offset: N/A\n"));
}

TEST_F(TramonImage, ControllerInstructionsAndCopies) {
    Tramon::CtrlSleepInstruction sleep(10000);
    const unsigned char* bytes = sleep.getInstruction();
    ASSERT_NE(nullptr, bytes);
    const Payload::Typed<CI> in(static_cast<const void*>(bytes), 40);
    EXPECT_EQ('C', in.value(CI::bTag));
    // The command byte and a two-byte delay: 10000 is 2710h, stored low byte first as 10 27. A bus
    // device reset has no delay, so its length is 1.
    EXPECT_EQ(3u, in.value(CI::bCommandLength));
    EXPECT_EQ(1u, in.value(CI::bCommand));
    EXPECT_EQ(0x10u, bytes[25]);
    EXPECT_EQ(0x27u, bytes[26]);
    Tramon::CtrlBusDeviceResetInstruction reset;
    EXPECT_EQ(1u, Payload::Typed<CI>(static_cast<const void*>(reset.getInstruction()), 40).value(CI::bCommandLength));

    // A copy keeps the fields, an emptied instruction has no form.
    Tramon::CtrlSleepInstruction copy(sleep);
    // The copy must give the same 40 bytes; it is then emptied to show what an instruction without
    // fields returns.
    EXPECT_EQ(0, std::memcmp(bytes, copy.getInstruction(), 40));
    copy.reset();
    EXPECT_EQ(nullptr, copy.getInstruction());
    EXPECT_EQ(0u, copy.getInstructionSize());
    Tramon::TestUnitReadyInstruction ready;
    const Payload::Typed<SI> r(static_cast<const void*>(ready.getInstruction()), 40);
    EXPECT_EQ(120u, r.value(SI::wRepeatCount));
    EXPECT_EQ(500u, r.value(SI::wRepeatDelay));
}

// A WRITE BUFFER beyond 24 bits wraps in the CDB, the instruction keeps it all.
TEST_F(TramonImage, WholeImageLengthWrapsInTheCdbOnly) {
    // 1000005h is 2 to the power of 24 plus 5, so the three length bytes of the CDB hold 00 00 05,
    // while the 32-bit length field keeps the full value.
    Tramon::WriteBufferInstruction big(5, 0, 0x1000005);
    big.setData(0, 0x1000005);
    const unsigned char* bytes = big.getInstruction();
    const Payload::Typed<SI> in(static_cast<const void*>(bytes), 40);
    EXPECT_EQ(0x1000005u, in.value(SI::dwDataLength));
    EXPECT_EQ((std::vector<unsigned char>{0x3B, 0x05, 0, 0, 0, 0, 0x00, 0x00, 0x05, 0}),
              std::vector<unsigned char>(bytes + 24, bytes + 34));
}

TEST(DeferredUpdateCommands, AddressingOfTheThreeCommands) {
    const std::vector<unsigned char> bytes(100, 0xAB);
    WriteDeferredUpdateCommand segment(0x0105, 3, 7, bytes.data(), bytes.size());
    // The low byte of 0105h goes on top, then the 7 and the 3; the high byte, 01h, does not fit
    // and travels in the extension byte.
    EXPECT_EQ(0x05070300u, segment.Address());
    EXPECT_EQ(0x01u, segment.ExtensionByte());
    // The payload has its full size however little data is given: after the 100 bytes of ABh the
    // rest is zero.
    ASSERT_EQ(32768u, segment.payloadSize());
    EXPECT_EQ(0xABu, segment.payload().bytes()[99]);
    EXPECT_EQ(0x00u, segment.payload().bytes()[100]);
    SetDeferredUpdateStatusCommand queue(0x0105, 2);
    EXPECT_EQ(0x05000000u, queue.Address());
    EXPECT_EQ(4u, queue.payloadSize());
    EXPECT_EQ((std::vector<unsigned char>{2, 0, 0, 0}),
              std::vector<unsigned char>(queue.payload().bytes(), queue.payload().bytes() + 4));
    SenseDeferredUpdateStatusCommand sense(0x0105);
    EXPECT_EQ(0x05000000u, sense.Address());
    EXPECT_EQ(0x01u, sense.ExtensionByte());
    // 156 bytes are a status block and a request block, 44 + 112, the form of answer the dump test
    // above reads.
    EXPECT_EQ(156u, sense.TransferCount());
}

} // namespace
