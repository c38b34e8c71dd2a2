/*
 * Checks how pass-through commands are turned into ioctl records for two kinds of node: the CISS
 * driver's own requests on /dev/ciss0 and SG_IO with an sg_io_v4 record on /dev/bsg. The first two
 * tests call the pure helpers for request codes, time-outs, directions and chunk sizes. The others
 * run on a simulated host, mostly through the fixture's Send, and look either at the command that
 * reached the emulated controller or at a copy of the ioctl record taken by a registered handler.
 * Registering such a handler replaces the emulated answer for that request code, so end-to-end
 * checks run before it or in a test of their own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <linux/bsg.h>
#include <vector>

#include "system/CSMICommandHandler.h"
#include "system/SCSICommandHandler.h"
#include "tests/system/SimFixture.h"

using namespace Core::SysMod;
using namespace Interface::SysMod::Command;

namespace {

TEST(CissRequest, RequestCodesFollowTheRecordSizes) {
    // 'B' requests 11 and 18, read-write, sized by the records of this build.
    EXPECT_EQ(CISS_PASSTHRU_IOCTL & 0xFFFFu, 0x420Bu);
    // In the Linux ioctl encoding the low byte is the request number and the next byte the type
    // letter: 'B' is 0x42 and 18 is 0x12, hence 0x4212. The upper half holds the two direction
    // bits, 0xC000 for read and write, over the record size.
    EXPECT_EQ(CISS_BIG_PASSTHRU_IOCTL & 0xFFFFu, 0x4212u);
    EXPECT_EQ(CISS_PASSTHRU_IOCTL >> 16, 0xC000u | sizeof(CISSPassthruRequest));
    EXPECT_EQ(CISS_BIG_PASSTHRU_IOCTL >> 16, 0xC000u | sizeof(CISSBigPassthruRequest));
    // The records hold pointers, so their sizes, and with them the codes, depend on the pointer
    // width. With 8-byte pointers they are 0x58 = 88 and 0x60 = 96 bytes; a changed member or
    // padding shows up here as a different code.
    if (sizeof(void*) == 8) {
        EXPECT_EQ(CISS_PASSTHRU_IOCTL, 0xC058420Bu);
        EXPECT_EQ(CISS_BIG_PASSTHRU_IOCTL, 0xC0604212u);
    }
}

TEST(CissRequest, TimeoutsDirectionsAndChunks) {
    // Seconds are held between 30 and 600: 0 and 29 rise to 30, 1000 falls to 600, and values
    // between the limits pass unchanged.
    EXPECT_EQ(CISSTimeout(0), 30);
    EXPECT_EQ(CISSTimeout(29), 30);
    EXPECT_EQ(CISSTimeout(60), 60);
    EXPECT_EQ(CISSTimeout(600), 600);
    EXPECT_EQ(CISSTimeout(1000), 600);
    // The expected sizes fit a split into at most 31 pieces, rounded up to a multiple of 1024.
    // 65536 / 31 is a little over 2114, which gives 3072; 158720 is exactly 31 * 5120, so it still
    // gets 5120, while 200000 needs 7168.
    const std::pair<unsigned, unsigned> chunks[] = {{128000, 5120}, {131072, 5120}, {158720, 5120}, {200000, 7168},
                                                    {65536, 3072}};
    for (const auto& c : chunks)
        EXPECT_EQ(CISSChunkSize(c.first), c.second) << c.first;
    // Out is 1, in is 2 and both together are 3. A transfer of zero bytes has direction 0 whatever
    // type the caller names, and so has a type value outside the four directions.
    EXPECT_EQ(CISSDirection(TRANSFER_IN, 512), 2);
    EXPECT_EQ(CISSDirection(TRANSFER_OUT, 512), 1);
    EXPECT_EQ(CISSDirection(TRANSFER_INOUT, 512), 3);
    EXPECT_EQ(CISSDirection(TRANSFER_NONE, 512), 0);
    EXPECT_EQ(CISSDirection(static_cast<EnTransferType>(1), 512), 0);
    EXPECT_EQ(CISSDirection(TRANSFER_IN, 0), 0);
}

class Ciss : public SysTest::SimHost {
protected:
    // Opens the node and sends one fixed 10-byte command through a new handler, leaving the
    // outcome in the fixture's members. The size of data goes in as the transfer length, so an
    // empty vector means a command without data.
    bool Send(const char* node, EnTransferType type, unsigned timeout, std::vector<std::uint8_t>& data,
              std::uint8_t* sense = nullptr, unsigned senseLength = 0) {
        OpenDeviceNode n(node, false);
        CSMICommandHandler h(false);
        unsigned char lun[8] = {0, 0, 0, 0x40, 0, 0, 0, 1};
        std::uint8_t cdb[10] = {0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0};
        const unsigned int cdbLength = 10;
        // Both statuses start at values that the emulator does not answer with in these tests, so
        // a failed send that leaves them alone can be told from one that writes them.
        status = 0xFF;
        commandStatus = 0xFFFF;
        transferred = static_cast<unsigned>(data.size());
        bool ok = h.SendCISSPassthruCommand(n, &lun, type, cdb, cdbLength, timeout, data.data(), transferred, sense,
                                            senseLength, status, commandStatus);
        error = h.lowLevelError();
        return ok;
    }
    unsigned int transferred = 0;
    std::uint8_t status = 0;
    unsigned short commandStatus = 0;
    unsigned int error = 0;
};

TEST_F(Ciss, DriverRequestCarriesLunDirectionAndTimeout) {
    std::vector<std::uint8_t> data(512, 0);
    std::uint8_t sense[96];
    std::memset(sense, 0xEE, sizeof sense);
    // The send succeeds although the command ends with CHECK CONDITION: the return value tells
    // whether the request got through, the statuses tell how the command ended. Time-out 0 becomes
    // the 30 second floor, seen by the controller as 30000 ms.
    ASSERT_TRUE(Send("/dev/ciss0", TRANSFER_IN, 0, data, sense, sizeof sense));
    const Sim::Command& c = Last();
    EXPECT_EQ(c.lun[3], 0x40);
    EXPECT_EQ(c.lun[7], 1);
    EXPECT_EQ(c.direction, Sim::Direction::In);
    EXPECT_EQ(c.dataLength, 512u);
    EXPECT_EQ(c.timeoutMs, 30000u);
    EXPECT_EQ(status, 0x02);
    EXPECT_EQ(commandStatus, 1);
    EXPECT_EQ(sense[12], 0x20);
    EXPECT_EQ(sense[31], 0);      // 32 bytes of sense information ...
    EXPECT_EQ(sense[32], 0xEE);   // ... and nothing beyond

    ASSERT_TRUE(Send("/dev/ciss0", TRANSFER_INOUT, 60, data));
    EXPECT_EQ(Last().direction, Sim::Direction::InOut);
    EXPECT_EQ(Last().timeoutMs, 60000u);
    ASSERT_TRUE(Send("/dev/ciss0", TRANSFER_OUT, 1000, data));
    EXPECT_EQ(Last().direction, Sim::Direction::Out);
    EXPECT_EQ(Last().timeoutMs, 600000u);
    std::vector<std::uint8_t> none;
    ASSERT_TRUE(Send("/dev/ciss0", TRANSFER_IN, 60, none));
    EXPECT_EQ(Last().direction, Sim::Direction::None);
}

TEST_F(Ciss, LargeTransfersTakeTheBigRequest) {
    std::vector<std::uint8_t> data(200000, 0);
    ASSERT_TRUE(Send("/dev/ciss0", TRANSFER_IN, 60, data));
    EXPECT_EQ(Last().dataLength, 200000u);

    // 65536 bytes do not fit the regular request's 16-bit size.
    CISSBigPassthruRequest seen;
    // The handler copies the record during the call, because call.arg points at the sender's own
    // record. Returning 0 lets the ioctl succeed without any command reaching the controller.
    std::memset(&seen, 0, sizeof seen);
    sim.RegisterIoctl(CISS_BIG_PASSTHRU_IOCTL, [&](Sim::Host&, const Sim::IoctlCall& call) {
        seen = *static_cast<CISSBigPassthruRequest*>(call.arg);
        return 0;
    });
    data.assign(65536, 0);
    ASSERT_TRUE(Send("/dev/ciss0", TRANSFER_IN, 60, data));
    EXPECT_EQ(seen.bufferSize, 65536u);
    EXPECT_EQ(seen.chunkSize, 3072u);
    // 0xA0 is the read direction 2 in the top two bits plus 0x20. The buffer check below proves
    // that the caller's memory is handed over directly, not through an intermediate copy.
    EXPECT_EQ(seen.type, 0xA0);
    EXPECT_EQ(seen.timeout, 60);
    EXPECT_EQ(seen.buffer, data.data());
}

TEST_F(Ciss, BlockScsiGenericRequest) {
    sg_io_v4 seen;
    std::memset(&seen, 0, sizeof seen);
    sim.RegisterIoctl(SG_IO_IOCTL, [&](Sim::Host&, const Sim::IoctlCall& call) {
        seen = *static_cast<sg_io_v4*>(call.arg);
        return 0;
    });
    std::vector<std::uint8_t> data(96, 0);
    std::uint8_t sense[32];
    // A two-way transfer names the same buffer and length for both data-in and data-out; the
    // one-way read further down leaves the data-out length at 0.
    ASSERT_TRUE(Send("/dev/bsg/0:0:0:0", TRANSFER_INOUT, 0, data, sense, sizeof sense));
    EXPECT_EQ(seen.guard, 'Q');
    EXPECT_EQ(seen.request_len, 10u);
    EXPECT_EQ(seen.max_response_len, 32u);
    EXPECT_EQ(seen.response, reinterpret_cast<std::uintptr_t>(sense));
    EXPECT_EQ(seen.din_xferp, reinterpret_cast<std::uintptr_t>(data.data()));
    EXPECT_EQ(seen.dout_xferp, reinterpret_cast<std::uintptr_t>(data.data()));
    EXPECT_EQ(seen.din_xfer_len, 96u);
    EXPECT_EQ(seen.dout_xfer_len, 96u);
    EXPECT_EQ(seen.timeout, 30000u);
    // On this road the time-out is seconds * 1000 + 1, so 60 gives 60001, and 1000 is not cut to
    // 600 as it is for the driver's request. Only 0 falls back to a plain 30000.
    ASSERT_TRUE(Send("/dev/bsg/0:0:0:0", TRANSFER_IN, 60, data));
    EXPECT_EQ(seen.timeout, 60001u);
    EXPECT_EQ(seen.dout_xfer_len, 0u);
    ASSERT_TRUE(Send("/dev/bsg/0:0:0:0", TRANSFER_IN, 1000, data));
    EXPECT_EQ(seen.timeout, 1000001u);
}

TEST_F(Ciss, BlockScsiGenericEndToEnd) {
    std::vector<std::uint8_t> data(96, 0);
    std::uint8_t sense[32] = {};
    ASSERT_TRUE(Send("/dev/bsg/0:0:0:0", TRANSFER_IN, 60, data, sense, sizeof sense));
    EXPECT_EQ(status, 0x02);
    EXPECT_EQ(commandStatus, 1);   // the transport status
    EXPECT_EQ(sense[12], 0x20);
}

TEST_F(Ciss, FailuresLeaveTheStatusesAlone) {
    std::vector<std::uint8_t> data(16, 0);
    EXPECT_FALSE(Send("/dev/missing", TRANSFER_IN, 60, data));
    EXPECT_EQ(error, static_cast<unsigned int>(ENOENT));
    EXPECT_EQ(status, 0xFF);
    // A SCSI generic node does not take the driver's request.
    EXPECT_FALSE(Send("/dev/sg0", TRANSFER_IN, 60, data));
    EXPECT_EQ(error, static_cast<unsigned int>(ENOTTY));
    EXPECT_EQ(status, 0xFF);
    EXPECT_EQ(commandStatus, 0xFFFF);
}

TEST_F(Ciss, MessageRequest) {
    unsigned char lun[8] = {};
    std::uint8_t cdb[16] = {0x01};
    CISSPassthruRequest seen;
    sim.RegisterIoctl(CISS_PASSTHRU_IOCTL, [&](Sim::Host&, const Sim::IoctlCall& call) {
        seen = *static_cast<CISSPassthruRequest*>(call.arg);
        // Written through the pointer and not into seen, so that the value travels back to the
        // sender in its own record.
        static_cast<CISSPassthruRequest*>(call.arg)->errorInfo.commandStatus = 4;
        return 0;
    });
    OpenDeviceNode node("/dev/ciss0", false);
    CSMICommandHandler h(false);
    unsigned short commandStatus = 0;
    // Messages take their direction from the type values 1 and 3: 1 gives 0xA1 with the read bits,
    // 3 gives 0x61 with the write bits, and TRANSFER_IN gives 0x21 with neither. The time-out of 5
    // is raised to 30, and the buffer size is 1 although the caller passes no buffer.
    ASSERT_TRUE(h.SendCISSPassthruMessage(node, &lun, static_cast<EnTransferType>(1), cdb, 16, 5, commandStatus));
    EXPECT_EQ(seen.type, 0xA1);
    EXPECT_EQ(seen.timeout, 30);
    EXPECT_EQ(seen.bufferSize, 1);
    EXPECT_EQ(commandStatus, 4);
    ASSERT_TRUE(h.SendCISSPassthruMessage(node, &lun, static_cast<EnTransferType>(3), cdb, 16, 5, commandStatus));
    EXPECT_EQ(seen.type, 0x61);
    ASSERT_TRUE(h.SendCISSPassthruMessage(node, &lun, TRANSFER_IN, cdb, 16, 5, commandStatus));
    EXPECT_EQ(seen.type, 0x21);
}

TEST_F(Ciss, RegisterNewDisk) {
    SCSICommandHandler h;
    OpenDeviceNode driver("/dev/ciss0", false);
    OpenDeviceNode bsg("/dev/bsg/0:0:0:0", false);
    OpenDeviceNode missing("/dev/missing", false);
    EXPECT_TRUE(h.SendRegNewDisk(driver, 0));
    EXPECT_TRUE(h.SendRegNewDisk(driver, 1));
    EXPECT_FALSE(h.SendRegNewDisk(driver, 4));
    EXPECT_FALSE(h.SendRegNewDisk(bsg, 0));
    EXPECT_FALSE(h.SendRegNewDisk(missing, 0));
    // The refusals above show only in the return values; the handler's low-level status is still 0
    // after them.
    EXPECT_EQ(h.lowLevelStatus(), 0);
}

} // namespace
