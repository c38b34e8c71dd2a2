/*
 * Runs SCSI commands against a simulated controller and checks both ends: the CDB that arrives,
 * and the statuses, sense fields and description the command offers afterwards. Tests that need a
 * particular outcome first register an answer for opcode D0h, then send that opcode with a fresh
 * command; the others use a plain INQUIRY. Two tests stand apart, one for logical I/O to a device
 * node that cannot be reached and one for the byte order helpers.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "command/ByteOrder.h"
#include "command/InterfaceCommandMod.h"
#include "command/LogicalIOCommand.h"
#include "command/SCSIDevice.h"
#include "command/ScsiCommand.h"
#include "tests/command/CommandSimFixture.h"

using namespace CommandTest;
using namespace Interface::SysMod::Command;

namespace {

// A six-byte command of the given opcode reading into a caller's buffer.
class SixByteRead : public ScsiCommand {
public:
    // Keeps the caller's pointer, so the buffer must outlive every run of the command.
    SixByteRead(std::uint8_t opcode, std::uint8_t* buffer, std::uint8_t length)
        : m_opcode(opcode), m_buffer(buffer), m_length(length) {}
    bool sendCommand(SCSIDevice& device) override {
        // A local array, valid for the length of this call; the request must not keep pointing to
        // it afterwards, which TimeoutAppliedAtEveryRun checks.
        std::uint8_t cdb[6] = {m_opcode, 0, 0, 0, m_length, 0};
        return sendCdb(device, cdb, sizeof cdb, TRANSFER_IN, m_buffer, m_length);
    }

private:
    std::uint8_t m_opcode;
    std::uint8_t* m_buffer;
    std::uint8_t m_length;
};

class ScsiCommandTest : public SimController {
protected:
    ConcreteSCSIDevice device{controller};

    // Sets what the controller answers to D0h from now on; a later call takes the place of an
    // earlier one. A nonzero error stands for a transport that failed, whatever the other values
    // say.
    void Answer(std::uint16_t commandStatus, std::uint8_t scsiStatus, std::vector<std::uint8_t> sense, int error = 0) {
        // Captures by copy, since the handler runs long after these parameters are gone.
        sim.Controllers().RegisterScsi(0xD0, [=](Sim::Request&, Sim::Answer& a) {
            a.error = error;
            a.commandStatus = commandStatus;
            a.scsiStatus = scsiStatus;
            a.sense = sense;
        });
    }
};

// Builds sense data in descriptor format (response code 72h): an 8-byte header with the key and
// codes in bytes 1 to 3, then the descriptor. An 8-byte descriptor gives 16 bytes with an 8 in
// byte 7.
std::vector<std::uint8_t> descriptorSense(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq,
                                          std::vector<std::uint8_t> descriptor) {
    std::vector<std::uint8_t> s = {0x72, key, asc, ascq, 0, 0, 0, static_cast<std::uint8_t>(descriptor.size())};
    // Reserved first: GCC 12's -Warray-bounds misreads the growing insert
    // into the eight-byte vector at -O2.
    s.reserve(s.size() + descriptor.size());
    s.insert(s.end(), descriptor.begin(), descriptor.end());
    return s;
}

} // namespace

TEST_F(ScsiCommandTest, InquiryReachesTheControllerAndSucceeds) {
    std::uint8_t data[36] = {};
    SixByteRead inquiry(0x12, data, sizeof data);
    inquiry.SetTimeout(7);
    ASSERT_TRUE(inquiry(device));
    EXPECT_EQ(Last().cdb, (std::vector<std::uint8_t>{0x12, 0, 0, 0, 36, 0}));
    // The product identification of INQUIRY data starts at byte 16; the 11 characters compared are
    // the name without its padding.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data + 16), 11), "VEK RAID 8i");
    EXPECT_TRUE(inquiry.commandDelivered());
    EXPECT_EQ(inquiry.bScsiStatus(), 0);
}

TEST_F(ScsiCommandTest, SenseDecoding) {
    std::vector<std::uint8_t> fixed = Sim::FixedSense(6, 0x29, 0x02);
    // Bytes 15 to 17 are the sense-key-specific field of fixed sense: 80h marks it as valid and
    // the other two are the value, 1234h.
    fixed[15] = 0x80;
    fixed[16] = 0x12;
    fixed[17] = 0x34;
    // The descriptor rows find the same value behind a descriptor of type 02h, after its 80h byte:
    // 40 00 gives 4000h, and so does 40 with the last byte missing. A descriptor of another type
    // gives 0. With response code 7Fh nothing is decoded, although the bytes behind it look like a
    // key and a code.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> sense;
        std::uint8_t key, asc, ascq;
        std::uint16_t senseKeyInfo;
    } cases[] = {
        {"fixed sense", fixed, 6, 0x29, 0x02, 0x1234},
        {"descriptor sense with progress", descriptorSense(2, 0x04, 0x1B, {0x02, 0x06, 0, 0, 0x80, 0x40, 0x00, 0}), 2,
         0x04, 0x1B, 0x4000},
        // The bytes past a short answer read as zero; the descriptor's own bytes are still taken.
        {"descriptor sense cut after its fifth byte", descriptorSense(2, 0x04, 0x1B, {0x02, 0x06, 0, 0, 0x80, 0x40}), 2,
         0x04, 0x1B, 0x4000},
        {"descriptor sense, other descriptor", descriptorSense(2, 0x04, 0x1B, {0x03, 0x06, 0, 0, 0x80, 0x40, 0, 0}), 2,
         0x04, 0x1B, 0},
        {"unknown response code", {0x7F, 6, 0x29, 0}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer(1, 2, c.sense);
        std::uint8_t data[8] = {};
        // A new command for each case, so no sense field can survive from the case before.
        SixByteRead command(0xD0, data, sizeof data);
        // A SCSI command status never comes back on this road: CHECK CONDITION is a failure.
        EXPECT_FALSE(command(device));
        EXPECT_TRUE(command.commandDelivered());
        EXPECT_EQ(command.bScsiStatus(), 2);
        EXPECT_EQ(command.bSenseKey(), c.key);
        EXPECT_EQ(command.bASC(), c.asc);
        EXPECT_EQ(command.bASCQ(), c.ascq);
        EXPECT_EQ(command.wSenseKeyInfo(), c.senseKeyInfo);
        EXPECT_EQ(command.statusDescription(), std::string("ATTR_VALUE_STATUS_FAILURE"));
    }
}

TEST_F(ScsiCommandTest, TransportFailureLeavesOnlyTheLowLevelStatus) {
    // Sets statuses and sense as well as the error, to show that none of them reach the command
    // once the transport has failed.
    Answer(1, 2, Sim::FixedSense(6, 0x29, 0), ENODEV);
    std::uint8_t data[8] = {};
    SixByteRead command(0xD0, data, sizeof data);
    EXPECT_FALSE(command(device));
    EXPECT_FALSE(command.commandDelivered());
    EXPECT_EQ(command.i32LowLevelStatus(), ENODEV);
    EXPECT_EQ(command.wCommandStatus(), 0);
    EXPECT_EQ(command.bScsiStatus(), 0);
    EXPECT_EQ(command.bSenseKey(), 0);
    EXPECT_EQ(command.statusDescription(), std::string("ATTR_VALUE_STATUS_COMMUNICATION_ERROR"));
}

TEST_F(ScsiCommandTest, TimeoutAppliedAtEveryRun) {
    std::uint8_t data[36] = {};
    SixByteRead inquiry(0x12, data, sizeof data);
    inquiry.SetTimeout(90);
    inquiry(device);
    EXPECT_EQ(inquiry.Request().timeout, 90u);
    // The same object runs again: 0 must replace the 90 of the first run and not be taken for
    // "leave as it was".
    inquiry.SetTimeout(0);
    inquiry(device);
    EXPECT_EQ(inquiry.Request().timeout, 0u);
    // The CDB and sense buffer of a run do not outlive it.
    EXPECT_EQ(inquiry.Request().cdb, nullptr);
    EXPECT_EQ(inquiry.Request().senseBuffer, nullptr);
}

TEST_F(ScsiCommandTest, LogicalIOTransportFailure) {
    Core::SysMod::PropertyTable t;
    t[Core::SysMod::PROP_DEVICE_NODE] = "/dev/missing";
    ConcreteLogicalIODevice drive(Core::SysMod::toDeviceInfo(t));
    std::uint8_t block[512] = {};
    LogicalIOCommand read(false, block, sizeof block, 512, 0);
    // The direction is settled at construction by the first argument, so it can be checked before
    // any run; the write below is never run at all.
    EXPECT_EQ(read.Request().transferType, TRANSFER_IN);
    EXPECT_FALSE(read(drive));
    // Any nonzero value will do, as the exact error is not what this test is about.
    EXPECT_NE(read.Request().lowLevelStatus, 0);
    LogicalIOCommand write(true, block, sizeof block, 512, 0);
    EXPECT_EQ(write.Request().transferType, TRANSFER_OUT);
}

TEST(CommandByteOrder, BigEndianHelpers) {
    // Expects the bytes to be swapped, which holds on a little-endian host; so does the last
    // check, where the little-endian conversion changes nothing.
    EXPECT_EQ(ConvertValueToBigEndian<unsigned long long>(0x0102030405060708ull), 0x0807060504030201ull);
    unsigned char bytes[4] = {};
    ConvertValueToBigEndianByteArray<unsigned int>(bytes, 4, 0x11223344u);
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 4), (std::vector<unsigned char>{0x11, 0x22, 0x33, 0x44}));
    unsigned int value = 0;
    ConvertBigEndianByteArrayToValue<unsigned int>(bytes, 4, value);
    EXPECT_EQ(value, 0x11223344u);
    // Too small a destination is left alone.
    unsigned char small[2] = {0xAA, 0xBB};
    // Two bytes cannot take a four-byte value, and nothing is written rather than a part of it.
    ConvertValueToBigEndianByteArray<unsigned int>(small, 2, 0x11223344u);
    EXPECT_EQ(small[0], 0xAA);
    EXPECT_EQ(ConvertValueToLittleEndian<unsigned int>(0x11223344u), 0x11223344u);
}

TEST_F(ScsiCommandTest, NoTimingLineWithProfilingOff) {
    // A precondition: with profiling on, the missing line would prove nothing.
    ASSERT_FALSE(Interface::CommandMod::profilingEnabled());
    // The capture must start before the command runs, or a line it wrote would be missed.
    Common::shared_ptr<Common::OutputStreamToBuffer> log = CaptureCommandLog();
    std::uint8_t data[36] = {};
    SixByteRead inquiry(0x12, data, sizeof data);
    EXPECT_TRUE(inquiry(device));
    EXPECT_EQ(log->buffer()->find("took"), std::string::npos);
}
