/*
 * Checks the free functions that take a device handle and a request record, pick the road for the
 * device and write the outcome back into the record. The frame layout and the SMP eligibility rule
 * are tested without a host. The Dispatch tests give a simulated host a handle made of node,
 * protocol and address, then compare the command in the controller's history with the request and
 * look at the status fields of the record. A command that ends with CHECK CONDITION still counts
 * as sent, so these functions return true for it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "system/InterfaceSysModCommand.h"
#include "tests/system/SimFixture.h"

using namespace Interface::SysMod::Command;
using namespace Core::SysMod;

namespace {

// Clearing the whole record first leaves buffers and sense null and the time-out and statuses 0,
// so a test sets only what it needs and can see which status fields were written.
BMICRequest Bmic(EnTransferType type, std::uint8_t command, std::uint16_t index, std::uint32_t address,
                 std::uint32_t size, std::uint32_t blocks = 0) {
    BMICRequest r;
    std::memset(&r, 0, sizeof r);
    r.transferType = type;
    r.command = command;
    r.deviceIndex = index;
    r.address = address;
    r.bufferSize = size;
    r.blockCount = blocks;
    return r;
}

// Widens the ten frame bytes to int so that they compare directly with lists of plain numbers.
std::vector<int> Frame(const BMICRequest& r) {
    std::uint8_t f[10];
    BuildBMICFrame(r, f);
    return std::vector<int>(f, f + 10);
}

// Byte 0 is 0x26 for a read and 0x27 for every other direction. The device index is split: 0x0102
// puts its low byte 02 in byte 1 and its high byte 01 in byte 9. Bytes 2 to 5 hold the address,
// high byte first, byte 6 the command, and bytes 7 and 8 the length.
TEST(ControllerFrame, Layout) {
    EXPECT_EQ(Frame(Bmic(TRANSFER_IN, 0x11, 0x0102, 0, 512)),
              (std::vector<int>{0x26, 0x02, 0, 0, 0, 0, 0x11, 0x02, 0x00, 0x01}));
    EXPECT_EQ(Frame(Bmic(TRANSFER_OUT, 0x11, 0x0102, 0, 512))[0], 0x27);
    EXPECT_EQ(Frame(Bmic(TRANSFER_NONE, 0x11, 0x0102, 0, 512))[0], 0x27);
    EXPECT_EQ(Frame(Bmic(TRANSFER_INOUT, 0x11, 0, 0, 512))[0], 0x27);
    // A block count other than 0 takes the place of the byte size, so the length bytes read 00 08
    // and not 10 00 for 4096.
    std::vector<int> blocks = Frame(Bmic(TRANSFER_IN, 0x11, 0, 0, 4096, 8));
    EXPECT_EQ(blocks[7], 0x00);
    EXPECT_EQ(blocks[8], 0x08);
    std::vector<int> address = Frame(Bmic(TRANSFER_IN, 0x11, 0, 0x00010203, 0));
    EXPECT_EQ((std::vector<int>(address.begin() + 2, address.begin() + 6)), (std::vector<int>{0, 1, 2, 3}));
    // The length field has 16 bits: of 0x12345 only 0x2345 goes into the frame.
    std::vector<int> big = Frame(Bmic(TRANSFER_IN, 0x11, 0, 0, 0x12345));
    EXPECT_EQ(big[7], 0x23);
    EXPECT_EQ(big[8], 0x45);
}

TEST(CommandDispatch, CanSendSmpCommand) {
    auto handle = [](const char* type, const char* protocol) {
        PropertyTable t;
        t[PROP_DEVICE_TYPE] = type;
        t[PROP_PROTOCOL_TYPE] = protocol;
        return toDeviceInfo(t);
    };
    // Both conditions must hold: the type is EXPANDER and the protocol is 1, 2, 4 or 8. An empty
    // protocol or type counts as a refusal.
    const struct {
        const char* type;
        const char* protocol;
        bool can;
    } cases[] = {
        {"EXPANDER", "8", true},  {"EXPANDER", "1", true},  {"EXPANDER", "2", true}, {"EXPANDER", "4", true},
        {"EXPANDER", "0", false}, {"EXPANDER", "3", false}, {"EXPANDER", "7", false}, {"EXPANDER", "", false},
        {"SEP", "8", false},      {"", "1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CanSendSMPCommand(handle(c.type, c.protocol)), c.can) << c.type << " " << c.protocol;
}

class Dispatch : public SysTest::SimHost {};

TEST_F(Dispatch, ControllerCommandOverTheDriverRequest) {
    std::uint8_t buffer[512] = {};
    std::uint8_t sense[32] = {};
    // The index and address have a different value in each byte, so a swapped or misplaced byte in
    // the frame would be noticed. The time-out of 10 lies below the driver's floor and arrives as
    // 30000 ms.
    BMICRequest r = Bmic(TRANSFER_IN, 0xFE, 0x0102, 0x00010203, sizeof buffer);
    r.buffer = buffer;
    r.senseBuffer = sense;
    r.senseSize = sizeof sense;
    r.timeout = 10;
    BMICRequest before = r;
    EXPECT_TRUE(SendBMICCommand(Handle("/dev/ciss0", "0", "CISS:0000000000000000"), r));
    // The frame reached the controller as built.
    ASSERT_FALSE(sim.Controllers().History().empty());
    const Sim::Command& c = Last();
    EXPECT_EQ(c.cdb, (std::vector<std::uint8_t>{0x26, 0x02, 0, 1, 2, 3, 0xFE, 0x02, 0x00, 0x01}));
    EXPECT_EQ(c.direction, Sim::Direction::In);
    EXPECT_EQ(c.dataLength, 512u);
    EXPECT_EQ(c.timeoutMs, 30000u);   // the driver's time-out floor
    // The emulator does not know the command: CHECK CONDITION, ILLEGAL REQUEST.
    EXPECT_EQ(r.scsiStatus, 0x02);
    EXPECT_EQ(r.commandStatus, 1);
    EXPECT_EQ(r.lowLevelStatus, 0);
    // The top bit of the first sense byte is a validity flag, so it is masked off before the
    // response code 0x70 is compared; the sense key is only the low half of byte 2.
    EXPECT_EQ(sense[0] & 0x7F, 0x70);
    EXPECT_EQ(sense[2] & 0x0F, 0x05);
    EXPECT_EQ(sense[12], 0x20);
    // In fields stay as they were.
    EXPECT_EQ(r.command, before.command);
    EXPECT_EQ(r.address, before.address);
    EXPECT_EQ(r.deviceIndex, before.deviceIndex);
    EXPECT_EQ(r.buffer, before.buffer);
}

TEST_F(Dispatch, CommandStatusOnlyForTheCissProtocol) {
    std::uint8_t buffer[64] = {};
    BMICRequest r = Bmic(TRANSFER_IN, 0xFE, 0, 0, sizeof buffer);
    r.buffer = buffer;
    // Protocol 1 travels the same CISS road, but its command status is not kept.
    EXPECT_TRUE(SendBMICCommand(Handle("/dev/ciss0", "1", "CISS:0000000000000000"), r));
    EXPECT_EQ(r.scsiStatus, 0x02);
    // Still the 0 from Bmic, whereas the same failing command under protocol 0 stores 1 here.
    EXPECT_EQ(r.commandStatus, 0);
}

TEST_F(Dispatch, ControllerCommandOverBlockScsiGeneric) {
    std::uint8_t buffer[128] = {};
    std::uint8_t sense[32] = {};
    BMICRequest r = Bmic(TRANSFER_OUT, 0x27, 3, 0, sizeof buffer);
    r.buffer = buffer;
    r.senseBuffer = sense;
    r.senseSize = sizeof sense;
    EXPECT_TRUE(SendBMICCommand(Handle("/dev/bsg/0:0:0:0", "0", "CISS:0000000000000000"), r));
    // Byte 0 is the write opcode chosen from the direction. The command code happens to have the
    // same value but travels in byte 6.
    EXPECT_EQ(Last().cdb[0], 0x27);
    EXPECT_EQ(Last().direction, Sim::Direction::Out);
    EXPECT_EQ(Last().timeoutMs, 30000u);
    EXPECT_EQ(r.scsiStatus, 0x02);
    EXPECT_EQ(sense[12], 0x20);
}

TEST_F(Dispatch, UnopenableNodeStillReachesTheFraming) {
    std::uint8_t buffer[16] = {};
    BMICRequest r = Bmic(TRANSFER_IN, 0x11, 0, 0, sizeof buffer);
    r.buffer = buffer;
    EXPECT_FALSE(SendBMICCommand(Handle("/dev/missing", "0", "CISS:0000000000000000"), r));
    // The open error is handed back in the record itself, under a different field for each request
    // kind, and the empty history proves that no command was sent.
    EXPECT_EQ(r.lowLevelStatus, ENOENT);
    EXPECT_TRUE(sim.Controllers().History().empty());

    SMPRequest smp;
    std::memset(&smp, 0, sizeof smp);
    EXPECT_FALSE(SendSMPCommand(Handle("/dev/missing", "4", "CSMI:1:0000000000000001", "", "EXPANDER"), smp));
    EXPECT_EQ(smp.nodeError, ENOENT);
}

TEST_F(Dispatch, ControllerResetReachesTheDriver) {
    ControllerResetRequest reset{1};
    EXPECT_TRUE(SendControllerResetCommand(Handle("/dev/ciss0", "2", "SCSI:0:1:0"), reset));
    EXPECT_FALSE(SendControllerResetCommand(Handle("/dev/missing", "2", "SCSI:0:1:0"), reset));
    // The simulated clock records each sleep, so an empty list means that neither the successful
    // nor the failed reset waited.
    EXPECT_TRUE(sim.SimClock().Sleeps().empty());
}

TEST_F(Dispatch, ScsiCommandOverScsiGeneric) {
    std::uint8_t cdb[6] = {0x12, 0, 0, 0, 96, 0};
    std::uint8_t data[96] = {};
    std::uint8_t sense[32] = {};
    SCSIRequest r;
    std::memset(&r, 0, sizeof r);
    r.transferType = TRANSFER_IN;
    r.cdb = cdb;
    r.cdbLength = 6;
    r.buffer = data;
    r.bufferSize = sizeof data;
    r.senseBuffer = sense;
    r.senseSize = sizeof sense;
    r.timeout = 60;
    // A value that the call must overwrite: the SCSI road ends with command status 0, where
    // leaving the field alone would keep 7.
    r.commandStatus = 7;
    EXPECT_TRUE(SendSCSICommand(Handle("/dev/sg0", "5", "SCSI:0:1:0"), r));
    EXPECT_EQ(Last().cdb, std::vector<std::uint8_t>(cdb, cdb + 6));
    // The SCSI generic road adds one millisecond to the converted seconds, so 60 becomes 60001.
    EXPECT_EQ(Last().timeoutMs, 60001u);
    EXPECT_EQ(r.scsiStatus, 0x02);
    EXPECT_EQ(r.commandStatus, 0);
    EXPECT_EQ(sense[12], 0x20);
}

TEST_F(Dispatch, ScsiCommandRefusedForUnknownProtocols) {
    std::uint8_t cdb[6] = {0x00};
    // The node itself works, as the same path under protocol 5 shows; the refusal depends on the
    // protocol alone and comes before anything is sent.
    for (const char* protocol : {"6", "9", "1000"}) {
        SCSIRequest r;
        std::memset(&r, 0, sizeof r);
        r.transferType = TRANSFER_NONE;
        r.cdb = cdb;
        r.cdbLength = 6;
        EXPECT_FALSE(SendSCSICommand(Handle("/dev/sg0", protocol, "SCSI:0:1:0"), r)) << protocol;
    }
    EXPECT_TRUE(sim.Controllers().History().empty());
}

} // namespace
