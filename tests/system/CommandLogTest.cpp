/*
 * Checks the text of command log records and the places where they are written. The CommandLogText
 * tests call the formatters directly with hand-made requests. The CommandLogRoad tests send
 * commands on a simulated host while a LogCapture with a chosen mask collects the output: as used
 * here, 16 brings the controller command records, 32 the pass-through records and framing lines,
 * and 64 the data dumps. A capture sees only what is logged during its life, so it is created
 * before the call under test and cleared between calls.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "system/CommandLogger.h"
#include "system/CSMICommandHandler.h"
#include "system/InterfaceSysModCommand.h"
#include "tests/system/LogCapture.h"
#include "tests/system/SimFixture.h"

using namespace Core::SysMod;
using namespace Interface::SysMod::Command;

namespace {

// The type is a plain int so that tests can also pass values that name no direction; the default 0
// reads as In.
BMICRequest Bmic(std::uint8_t command, std::uint32_t size, std::uint32_t blocks = 0, int type = 0) {
    BMICRequest r;
    std::memset(&r, 0, sizeof r);
    r.transferType = static_cast<EnTransferType>(type);
    r.command = command;
    r.bufferSize = size;
    r.blockCount = blocks;
    return r;
}

TEST(CommandLogText, ControllerRecords) {
    BMICRequest r = Bmic(0x11, 512);
    EXPECT_EQ(CommandLogText::BeginBMIC(r), "BMIC(11,00000000) Dir:In,DBS:512");
    EXPECT_EQ(CommandLogText::EndBMIC(true, r), "BMIC(11) Status:OK");
    EXPECT_EQ(CommandLogText::EndBMIC(false, r), "BMIC(11) Status:Failed");
    // With a block count the record shows that count, marked (Blocks), and the buffer size of 512
    // is dropped. Setting it back to 0 brings the byte size back, printed as unsigned up to
    // 4294967295.
    r.blockCount = 1;
    r.address = 0xFFFFFFFF;
    EXPECT_EQ(CommandLogText::BeginBMIC(r), "BMIC(11,FFFFFFFF) Dir:In,DBS:(Blocks)1");
    r.blockCount = 0;
    r.bufferSize = 4294967295u;
    EXPECT_EQ(CommandLogText::BeginBMIC(r), "BMIC(11,FFFFFFFF) Dir:In,DBS:4294967295");
}

TEST(CommandLogText, DirectionWords) {
    // Only 0, 2, 4 and 5 have a word. Any other value, including a negative one, gives an empty
    // string, and the record keeps its bare "Dir:".
    const std::pair<int, const char*> cases[] = {{0, "In"}, {1, ""}, {2, "Out"}, {3, ""},
                                                 {4, "InOut"}, {5, "None"}, {6, ""}, {-1, ""}};
    for (const auto& c : cases) {
        EXPECT_STREQ(CommandLogText::DirectionWord(c.first), c.second) << c.first;
        EXPECT_EQ(CommandLogText::BeginBMIC(Bmic(0x26, 4, 0, c.first)),
                  std::string("BMIC(26,00000000) Dir:") + c.second + ",DBS:4");
    }
    std::uint8_t sas[8] = {};
    EXPECT_EQ(CommandLogText::BeginPTCSMI(1, sas, 3, nullptr, 0, 0, 0),
              "CSMIPT() Address:01,0000000000000000,Dir:,DBS:0,SBS:0");
}

TEST(CommandLogText, ScsiAndPassThroughRecords) {
    std::uint8_t cdb[6] = {0x12, 0x01, 0x80, 0x00, 0x60, 0x00};
    SCSIRequest r;
    std::memset(&r, 0, sizeof r);
    r.cdb = cdb;
    r.cdbLength = 6;
    r.scsiStatus = 2;
    // Printed as eight hex digits, so -1 reads 0xFFFFFFFF. This record shows the code even when
    // the command succeeded.
    r.lowLevelStatus = -1;
    EXPECT_EQ(CommandLogText::BeginSCSI(r), "SCSI(120180006000)");
    EXPECT_EQ(CommandLogText::EndSCSI(true, r), "SCSI(120180006000) Status:OK,bStatus:2,LLCode:0xFFFFFFFF");
    // A null command block prints as empty parentheses although the length is still 6; a zero
    // length with a valid pointer gives the same text.
    r.cdb = nullptr;
    EXPECT_EQ(CommandLogText::BeginSCSI(r), "SCSI()");
    r.cdb = cdb;
    r.cdbLength = 0;
    EXPECT_EQ(CommandLogText::BeginSCSI(r), "SCSI()");

    EXPECT_EQ(CommandLogText::BeginPTSCSI(4, cdb, 2, 96, 32), "SCSIPT(1201) Dir:InOut,DBS:96,SBS:32");
    // The low-level code 5 is passed in both calls but appears only in the failed record. The
    // length of 2 limits the dump of the command block to its first two bytes, 1201.
    EXPECT_EQ(CommandLogText::EndPTSCSI(true, cdb, 2, 96, 5), "SCSIPT(1201) Status:OK,DBS:96");
    EXPECT_EQ(CommandLogText::EndPTSCSI(false, cdb, 2, 96, 5), "SCSIPT(1201) Status:Failed,LLCode:0x00000005,DBS:96");

    std::uint8_t sas[8] = {0x5F, 0xE5, 0x7A, 0xC0, 0x11, 0x22, 0x33, 0xAB};
    EXPECT_EQ(CommandLogText::BeginPTCSMI(0x0C, sas, 0, cdb, 6, 36, 32),
              "CSMIPT(120180006000) Address:0C,5FE57AC0112233AB,Dir:In,DBS:36,SBS:32");
    // The CSMI end record has its own punctuation: a comma before Status and a low-level code
    // without the 0x prefix. Tools or tests that match these lines depend on such details.
    EXPECT_EQ(CommandLogText::EndPTCSMI(false, cdb, 6, 36, 2, 2),
              "CSMIPT(120180006000),Status:Failed,DBS:36,bStatus:2,LLCode:00000002");
}

TEST(CommandLog, ActiveOnlyWithAStream) {
    // Streams are registered for the whole process, so one left from elsewhere would make the log
    // look active.
    Common::DebugLogger::UnRegisterAllDebugOutputStreams();
    EXPECT_FALSE(CheckCommandLogActive());
    SysTest::LogCapture console(1);
    // Being active depends on a stream being registered, not on its mask: this one makes the log
    // active and still takes no command record.
    EXPECT_TRUE(CheckCommandLogActive());
    BMICRequest r = Bmic(0x11, 512);
    BeginLogBMICCommand(&r);
    EndLogBMICCommand(true, &r, 0);
    EXPECT_EQ(console.Text(), "");   // the console's mask takes none of the records
}

class CommandLogRoad : public SysTest::SimHost {};

TEST_F(CommandLogRoad, ControllerCommandRecordsAndDebugLines) {
    SysTest::LogCapture log(16 | 32);
    std::uint8_t buffer[512] = {};
    BMICRequest r = Bmic(0x11, sizeof buffer);
    r.buffer = buffer;
    ASSERT_TRUE(SendBMICCommand(Handle("/dev/ciss0", "0", "CISS:0000000000000000"), r));
    std::vector<std::string> lines = log.Lines();
    // The records nest: the controller command opens first and closes last, with the pass-through
    // pair that carries it in between. In the frame, 0200 after the command 11 is the size 512.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "BMIC(11,00000000) Dir:In,DBS:512");
    EXPECT_EQ(lines[1], "SCSIPT(26000000000011020000) Dir:In,DBS:512,SBS:0");
    EXPECT_EQ(lines[2], "SCSIPT(26000000000011020000) Status:OK,DBS:512");
    EXPECT_EQ(lines[3], "BMIC(11) Status:OK");
    // The stamp comes from the host's clock.
    EXPECT_EQ(log.Text().substr(0, 22), "[2026-01-01 00:00:00] ");
}

TEST_F(CommandLogRoad, PassThroughRecordsAndDumpShowTheGivenLengthWhateverMoved) {
    // The controller answers 20 bytes of a 64-byte read.
    sim.Controllers().RegisterBmic(false, 0xFE, [](Sim::Request&, Sim::Answer& a) { Sim::Good(a, 20); });
    SysTest::LogCapture log(32 | 64);
    std::uint8_t buffer[64];
    std::memset(buffer, 0x5A, sizeof buffer);
    BMICRequest r = Bmic(0xFE, sizeof buffer);
    r.buffer = buffer;
    ASSERT_TRUE(SendBMICCommand(Handle("/dev/ciss0", "0", "CISS:0000000000000000"), r));
    std::vector<std::string> lines = log.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "SCSIPT(260000000000FE004000) Dir:In,DBS:64,SBS:0");
    EXPECT_TRUE(log.Has("SCSIPT(260000000000FE004000) Status:OK,DBS:64"));
    // The request keeps its 64 bytes as well: the 20 bytes that really moved are not written back
    // to the size.
    EXPECT_EQ(r.bufferSize, 64u);
    // The received data is dumped over the whole buffer: four rows of 16.
    bool lastRow = false;
    // Rows are labelled with their hex offset, so the fourth row of 16 bytes starts at 0x30 = 48.
    // It would be missing if the dump stopped after the 20 bytes that were answered.
    for (const std::string& line : lines)
        lastRow = lastRow || line.compare(0, 6, " 030  ") == 0;
    EXPECT_TRUE(lastRow);
}

TEST_F(CommandLogRoad, ScsiFramingDebugLines) {
    SysTest::LogCapture log(32);
    std::uint8_t cdb[6] = {0x00};
    SCSIRequest r;
    std::memset(&r, 0, sizeof r);
    r.transferType = TRANSFER_NONE;
    r.cdb = cdb;
    r.cdbLength = 6;
    SendSCSICommand(Handle("/dev/sg0", "5", "SCSI:0:1:0"), r);
    EXPECT_TRUE(log.Has("Protocol (SCSI) Address: SCSI:0:1:0"));
    EXPECT_TRUE(log.Has("Warning!!! odn.deviceIndex() is outside the valid range for native devices. Command errors "
                        "may be encountered."));
    EXPECT_EQ(log.Text().find("Parent Protocol Address"), std::string::npos);
    log.Clear();
    // The device number after CSMIDEVID in the node name removes the warning, and the parent
    // address adds its own line. The log was cleared before this call, since the first one did log
    // the warning.
    SendSCSICommand(Handle("/dev/sg0:CSMIDEVID:1", "5", "SCSI:0:1:0", "SCSI:0:1:1"), r);
    EXPECT_TRUE(log.Has("Parent Protocol Address: SCSI:0:1:1"));
    EXPECT_EQ(log.Text().find("Warning!!!"), std::string::npos);
}

TEST_F(CommandLogRoad, PassThroughToAMissingNode) {
    SysTest::LogCapture log(32 | 64 | 0x11F0);
    OpenDeviceNode node("/dev/missing", false);
    // The failed open is logged by the constructor, with ENOENT as code 2.
    EXPECT_TRUE(log.Has("Error opening node (/dev/missing). Code: 0x00000002"));
    log.Clear();
    CSMICommandHandler h(false);
    CSMIAddress a;
    std::memset(&a, 0, sizeof a);
    std::uint8_t cdb[6] = {0x12};
    unsigned int length = 36;
    std::uint8_t status = 0;
    unsigned short commandStatus = 0;
    // The CSMI road writes its begin and end records even when the node is not open, and the end
    // record carries the open error as its low-level code.
    EXPECT_FALSE(h.SendCSMISSPPassthruCommand(node, TRANSFER_IN, a, cdb, 6, nullptr, length, nullptr, 0, status));
    std::vector<std::string> lines = log.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "CSMIPT(120000000000) Address:00,0000000000000000,Dir:In,DBS:36,SBS:0");
    EXPECT_EQ(lines[1], "CSMIPT(120000000000),Status:Failed,DBS:36,bStatus:0,LLCode:00000002");
    log.Clear();
    unsigned char lun[8] = {};
    const unsigned int cdbLength = 6;
    unsigned int none = 0;
    // The CISS road, in contrast, writes nothing at all for such a node.
    EXPECT_FALSE(h.SendCISSPassthruCommand(node, &lun, TRANSFER_IN, cdb, cdbLength, 0, nullptr, none, nullptr, 0, status,
                                           commandStatus));
    EXPECT_EQ(log.Text(), "");
}

TEST_F(CommandLogRoad, EncryptionPayloadsAreNeverDumped) {
    SysTest::LogCapture log(64);
    std::uint8_t buffer[64];
    std::memset(buffer, 0x5A, sizeof buffer);
    // Command 0x1E keeps its payload out of the log even with the dump stream on. The filled
    // pattern would be recognisable if any of it were printed.
    BMICRequest r = Bmic(0x1E, sizeof buffer);
    r.buffer = buffer;
    ASSERT_TRUE(SendBMICCommand(Handle("/dev/ciss0", "0", "CISS:0000000000000000"), r));
    EXPECT_EQ(log.Text(), "");
    // Another controller command that returns its whole buffer.
    sim.Controllers().RegisterBmic(false, 0xFE, [](Sim::Request& q, Sim::Answer& a) { Sim::Good(a, q.command.dataLength); });
    // The counter-check under the same mask: another command with the same pattern is dumped, so
    // the silence above comes from the command code and not from the capture. Bmic clears the
    // buffer pointer, which is why it is set again.
    r = Bmic(0xFE, sizeof buffer);
    r.buffer = buffer;
    ASSERT_TRUE(SendBMICCommand(Handle("/dev/ciss0", "0", "CISS:0000000000000000"), r));
    EXPECT_NE(log.Text().find("5A 5A"), std::string::npos);
}

} // namespace
