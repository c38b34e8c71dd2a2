/*
 * Checks the path of a SCSI or SMP command from a device node, protocol number and address text
 * down to the simulated controller. The address is decoded first, then the protocol and the node
 * pick the transport: controller request, CSMI pass-through, SCSI generic, native driver or legacy
 * RAID driver. The tests read the outcome from the returned status, sense data and lengths, and
 * from the command history, which also proves when nothing was sent. Handlers registered on the
 * simulated host replace its default answers where a test needs known data.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <scsi/sg.h>
#include <vector>

#include "sim/emulator/Emulator.h"
#include "sim/emulator/ScsiTarget.h"
#include "system/CSMICommandHandler.h"
#include "system/NativeCommandHandler.h"
#include "system/SCSICommandHandler.h"
#include "tests/system/LogCapture.h"
#include "tests/system/SimFixture.h"

using namespace Core::SysMod;
using namespace Interface::SysMod::Command;

namespace {

TEST(ScsiAddress, Decoding) {
    DecodedAddress d;
    DecodeAddress("BMIC:258", "CISS:0000000000000000", "LOCAL_LOGICAL_DRIVE", d);
    EXPECT_TRUE(d.ciss);
    EXPECT_FALSE(d.sasAddress);
    // The number is split low byte first: 258 = 0102h gives 2 and 1, and byte 3 is set to 40h.
    EXPECT_EQ(std::vector<int>(d.lun, d.lun + 8), (std::vector<int>{2, 1, 0, 0x40, 0, 0, 0, 0}));

    // Fifteen digits make seven whole bytes; the odd last digit is dropped and byte 7 stays 0.
    DecodeAddress("CISS:010203040506070", "", "PHYSICAL_DRIVE", d);
    EXPECT_EQ(std::vector<int>(d.lun, d.lun + 8), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0}));
    EXPECT_TRUE(d.sasAddress);

    DecodeAddress("CISS:0000000000000000", "", "PHYSICAL_DRIVE", d);
    EXPECT_TRUE(d.ciss);
    // The same kind of device with an all-zero LUN is not taken as having a SAS address.
    EXPECT_FALSE(d.sasAddress);

    DecodeAddress("CISS:0000000000000000", "CISS:5FE57AC000000001", "EXPANDER", d);
    // For an expander the bytes come from the parent address, not from its own.
    EXPECT_EQ(d.lun[0], 0x5F);
    EXPECT_EQ(d.lun[7], 0x01);

    DecodeAddress("CSMI::5FE57AC000000001", "", "", d);
    // The part between the colons is missing, so the address does not count. When present it
    // becomes csmi[0], followed by the SAS address.
    EXPECT_FALSE(d.csmiAddress);
    DecodeAddress("CSMI:7:5FE57AC000000001", "", "", d);
    EXPECT_TRUE(d.csmiAddress);
    EXPECT_EQ(d.csmi[0], 7);
    EXPECT_EQ(d.csmi[1], 0x5F);

    DecodeAddress("SCSI:2:7", "SCSI:1:2:3", "", d);
    EXPECT_TRUE(d.scsi);
    EXPECT_EQ(d.bus, 2);
    // Only two of three numbers are given. The bus is kept, but target and LUN both read 255, so
    // the 7 is not used.
    EXPECT_EQ(d.target, 255);
    EXPECT_EQ(d.lunNumber, 255);
    EXPECT_EQ(d.parentBus, 1);
    EXPECT_EQ(d.parentTarget, 2);
    EXPECT_EQ(d.parentLun, 3);
    // d is reused throughout, so this also shows that flags from an earlier decode are cleared.
    DecodeAddress("", "", "", d);
    EXPECT_FALSE(d.ciss || d.scsi || d.csmiAddress);
}

class ScsiHandler : public SysTest::SimHost {
protected:
    // Sends a 6-byte inquiry and keeps the results in the members for the test to check. An empty
    // parent stands for the address itself, and a test can pass a shorter cdbLength to have the
    // command refused.
    bool Send(const char* node, unsigned short protocol, const std::string& address, EnTransferType type,
              std::vector<std::uint8_t>& data, unsigned timeout = 60, const std::string& deviceType = "",
              const std::string& parent = "", unsigned int cdbLength = 6) {
        OpenDeviceNode n(node, false);
        SCSICommandHandler h;
        std::uint8_t cdb[6] = {0x12, 0, 0, 0, 36, 0};
        unsigned int length = static_cast<unsigned>(data.size());
        senseLength = sizeof sense;
        std::memset(sense, 0, sizeof sense);
        // Starting values that no test expects from a completed command, so a status that was
        // never written shows up; commandStatus still at 0xFFFF means the transport reports none.
        status = 0xFF;
        commandStatus = 0xFFFF;
        bool ok = h.SendSCSICommand(n, protocol, address, parent.empty() ? address : parent, deviceType, type, cdb,
                                    cdbLength, data.data(), length, timeout, sense, senseLength, status,
                                    &commandStatus);
        lowLevel = h.lowLevelStatus();
        // The handler takes the length by reference and may change it; the member keeps what came
        // back.
        dataLength = length;
        return ok;
    }
    std::uint8_t sense[64];
    unsigned int senseLength = 0;
    unsigned int dataLength = 0;
    std::uint8_t status = 0;
    unsigned short commandStatus = 0;
    std::int32_t lowLevel = 0;
};

TEST_F(ScsiHandler, CissProtocolsReachTheLun) {
    std::vector<std::uint8_t> data(36, 0);
    ASSERT_TRUE(Send("/dev/ciss0", 0, "CISS:0000000000000000", TRANSFER_IN, data));
    // No handler is registered for 12h here, so the target answers with check condition and sense
    // code 20h, an invalid operation code. That is enough to prove the round trip.
    EXPECT_EQ(status, 0x02);
    EXPECT_EQ(commandStatus, 1);
    EXPECT_EQ(sense[12], 0x20);
    ASSERT_TRUE(Send("/dev/ciss0", 1, "BMIC:3", TRANSFER_IN, data));
    EXPECT_EQ(Last().lun[0], 3);
    EXPECT_EQ(Last().lun[3], 0x40);
    // Protocols 0 and 1 need a CISS or BMIC address.
    EXPECT_FALSE(Send("/dev/ciss0", 0, "SCSI:0:0:0", TRANSFER_IN, data));
}

TEST_F(ScsiHandler, OnlyTheCsmiPassThroughChangesTheDataLengthTheCallerGave) {
    // The target moves 20 bytes in, or takes 10 bytes out, whatever the buffer.
    sim.Controllers().RegisterScsi(0x12, [](Sim::Request& r, Sim::Answer& a) {
        if (r.command.direction == Sim::Direction::Out) {
            Sim::Good(a, 10);
            return;
        }
        Sim::Reply(r, a, std::vector<std::uint8_t>(20, 0xAB), 0xFFFF);
    });
    // One row for each transport. The 70000-byte buffer exceeds what a 16-bit size can express
    // (65535) and so needs the big request.
    const struct {
        const char* name;
        const char* node;
        unsigned short protocol;
        const char* address;
        std::size_t buffer;
        bool movedCountComesBack;
    } roads[] = {
        {"CISS driver request", "/dev/ciss0", 0, "CISS:0000000000000000", 36, false},
        {"CISS driver big request", "/dev/ciss0", 0, "CISS:0000000000000000", 70000, false},
        {"CISS over block SCSI generic", "/dev/bsg/0:0:0:0", 0, "CISS:0000000000000000", 36, false},
        {"SCSI generic, version 3 header", "/dev/sg0", 5, "SCSI:0:1:0", 36, false},
        {"block SCSI generic, version 4 header", "/dev/bsg/0:0:0:0", 5, "SCSI:0:1:0", 36, false},
        {"CSMI SSP pass-through", "/dev/mpt2ctl:0", 3, "CSMI:2:5FE57AC011223344", 36, true},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        const unsigned int given = static_cast<unsigned int>(road.buffer);
        std::vector<std::uint8_t> data(road.buffer, 0);
        ASSERT_TRUE(Send(road.node, road.protocol, road.address, TRANSFER_IN, data));
        EXPECT_EQ(status, 0);
        // Only the last row gets the moved count back; a caller on the other roads cannot tell
        // from the length that just 20 bytes arrived.
        EXPECT_EQ(dataLength, road.movedCountComesBack ? 20u : given);
        EXPECT_EQ(data[19], 0xAB);
        // Bytes after the 20 that moved keep their old value.
        EXPECT_EQ(data[20], 0);
        ASSERT_TRUE(Send(road.node, road.protocol, road.address, TRANSFER_OUT, data));
        EXPECT_EQ(dataLength, road.movedCountComesBack ? 10u : given);
        // A refused command moved nothing.
        ASSERT_TRUE(Send(road.node, road.protocol, road.address, TRANSFER_IN, data, 60, "", "", 5));
        EXPECT_EQ(status, 0x02);
        EXPECT_EQ(dataLength, road.movedCountComesBack ? 0u : given);
    }
}

TEST_F(ScsiHandler, WrappedCsmiPassThroughOnBlockScsiGeneric) {
    // A controller that understands the wrapped SSP pass-through.
    std::vector<std::uint8_t> wrapped;
    // The request and the answer share one buffer, so the request is copied before the answer is
    // written over it.
    sim.Controllers().RegisterBmic(true, 0x68, [&](Sim::Request& r, Sim::Answer& a) {
        std::uint8_t* b = r.command.data;
        wrapped.assign(b, b + r.command.dataLength);
        b[104] = 2;        // sense data present
        b[105] = 0x02;
        b[106] = 0;
        // Bytes 106 and 107 give the sense length, high byte first, and the sense data itself
        // starts at byte 108.
        b[107] = 18;
        b[108] = 0x70;
        b[110] = 0x05;
        std::memset(b + 368, 0x5A, 36);
        // The data fills bytes 368 to 403. This byte lies inside the 408-byte block but must not
        // reach the caller.
        b[404] = 0x77;   // past the data
        Sim::Good(a, r.command.dataLength);
    });
    std::vector<std::uint8_t> data(36, 0);
    ASSERT_TRUE(Send("/dev/bsg/0:0:0:0", 0, "CISS:5FE57AC011223344", TRANSFER_IN, data));
    const Sim::Command& c = Last();
    ASSERT_EQ(c.cdb.size(), 16u);
    EXPECT_EQ(c.cdb[0], 0x27);
    EXPECT_EQ(c.cdb[5], 0x18);
    EXPECT_EQ(c.cdb[6], 0x68);
    // Bytes 7 and 8 carry the block size, high byte first: 372 bytes of framing and 36 of data
    // make 408.
    EXPECT_EQ((c.cdb[7] << 8) | c.cdb[8], 372 + 36);
    // Though the inner command only reads, the block itself goes out with the request and comes
    // back with the answer.
    EXPECT_EQ(c.direction, Sim::Direction::InOut);
    ASSERT_EQ(wrapped.size(), 408u);
    // The block opens with a 28-byte header; its length field at byte 24 counts only what follows,
    // 408 - 28 = 380.
    EXPECT_EQ(wrapped[0], 28);
    EXPECT_EQ(wrapped[16], 24);
    EXPECT_EQ(wrapped[24] | (wrapped[25] << 8), 408 - 28);
    EXPECT_EQ(wrapped[40], 0x5F);   // the LUN field holds the SAS address
    EXPECT_EQ(wrapped[48], 6);
    EXPECT_EQ(wrapped[52], 0x12);
    EXPECT_EQ(wrapped[68], 1);
    EXPECT_EQ(wrapped[96], 36);
    EXPECT_EQ(data[0], 0x5A);
    EXPECT_EQ(data[35], 0x5A);
    // The copy from before the answer: the data area went out zeroed, so the 5Ah bytes came from
    // the controller.
    EXPECT_EQ(wrapped[368], 0);
    EXPECT_EQ(sense[0], 0x70);
    EXPECT_EQ(sense[2], 0x05);
    EXPECT_EQ(commandStatus, 0xFFFF);   // this form reports no command status
    // A zero address on the same node is not wrapped.
    ASSERT_TRUE(Send("/dev/bsg/0:0:0:0", 0, "CISS:0000000000000000", TRANSFER_IN, data));
    EXPECT_EQ(Last().cdb[0], 0x12);
}

TEST_F(ScsiHandler, AWrappedTransferTooLargeForTheBlocksSixteenBitSizeIsRefusedUnsent) {
    // A size cut to 16 bits would tell the controller another buffer than the one sent.
    std::vector<std::uint8_t> large(65536 - 372 + 1, 0);
    // 65165 bytes of data and 372 of framing make 65537, which cut to 16 bits would read as 1.
    EXPECT_FALSE(Send("/dev/bsg/0:0:0:0", 0, "CISS:5FE57AC011223344", TRANSFER_IN, large));
    EXPECT_TRUE(sim.Controllers().History().empty());
}

TEST_F(ScsiHandler, CsmiProtocols) {
    std::vector<std::uint8_t> data(36, 0);
    ASSERT_TRUE(Send("/dev/mpt2ctl:0", 3, "CSMI:2:5FE57AC011223344", TRANSFER_IN, data));
    EXPECT_EQ(Last().lun[0], 0x5F);
    EXPECT_EQ(status, 0x02);
    EXPECT_EQ(sense[12], 0x20);
    // Protocol 4 also accepts a CISS address and uses its eight bytes as the SAS address.
    ASSERT_TRUE(Send("/dev/mpt2ctl:0", 4, "CISS:5FE57AC011223355", TRANSFER_IN, data));
    EXPECT_EQ(Last().lun[7], 0x55);

    SysTest::LogCapture log(32);
    // With no number between the colons the address is rejected before anything is sent to the
    // device.
    EXPECT_FALSE(Send("/dev/mpt2ctl:0", 3, "CSMI::5FE57AC011223344", TRANSFER_IN, data));
    EXPECT_TRUE(log.Has("Invalid or empty CSMI address."));
}

TEST_F(ScsiHandler, ScsiGenericHeaders) {
    std::vector<std::uint8_t> data(36, 0);
    ASSERT_TRUE(Send("/dev/sg0", 5, "SCSI:0:1:0", TRANSFER_IN, data, 0));
    // The timeout is given in seconds and sent as seconds * 1000 + 1 milliseconds, so 0 becomes 1
    // and 60 becomes 60001.
    EXPECT_EQ(Last().timeoutMs, 1u);
    EXPECT_EQ(status, 0x02);
    EXPECT_EQ(sense[12], 0x20);
    ASSERT_TRUE(Send("/dev/bsg/0:0:0:0", 5, "SCSI:0:1:0", TRANSFER_IN, data, 60));
    EXPECT_EQ(Last().timeoutMs, 60001u);
    EXPECT_EQ(status, 0x02);
    EXPECT_EQ(commandStatus, 0xFFFF);
}

TEST_F(ScsiHandler, AScsiGenericSenseBufferOf256BytesStillGetsSenseInsteadOfLosingItToAWrappedSize) {
    unsigned int maxSense = 0;
    // This handler stands in for SG_IO. It only notes the sense size that the header offers and
    // reports success.
    sim.RegisterIoctl(SG_IO_IOCTL, [&](Sim::Host&, const Sim::IoctlCall& call) {
        maxSense = static_cast<sg_io_hdr_t*>(call.arg)->mx_sb_len;
        return 0;
    });
    OpenDeviceNode node("/dev/sg0", false);
    SCSICommandHandler h;
    std::uint8_t cdb[6] = {0x03, 0, 0, 0, 252, 0};
    std::vector<std::uint8_t> big(256, 0);
    unsigned int length = 0;
    unsigned int senseLength = 256;
    std::uint8_t status = 0;
    ASSERT_TRUE(h.SendSCSICommand(node, 5, "SCSI:0:1:0", "SCSI:0:1:0", "", TRANSFER_NONE, cdb, 6, nullptr, length, 60,
                                  big.data(), senseLength, status, nullptr));
    // The header's size field is a single byte, in which 256 would turn into 0; the size is held
    // at 255 instead.
    EXPECT_EQ(maxSense, 255u);
}

TEST_F(ScsiHandler, ScsiGenericFailureIsLogged) {
    Sim::DeviceBinding gone;
    // The node is bound to a controller that the host does not have, so the node opens but the
    // request fails with ENODEV, 19.
    gone.controller = 7;
    gone.transport = "sg";
    sim.AddCharDevice("/dev/sg7", 21, 7, gone);
    SysTest::LogCapture log(32);
    std::vector<std::uint8_t> data(36, 0);
    EXPECT_FALSE(Send("/dev/sg7", 5, "SCSI:0:1:0", TRANSFER_IN, data));
    EXPECT_EQ(lowLevel, ENODEV);
    EXPECT_TRUE(log.Has("IOCTL error: 19"));
    EXPECT_TRUE(log.Has("SGIO host_status: 0x0000"));
    EXPECT_TRUE(log.Has("SGIO driver_status: 0x0000"));
}

TEST_F(ScsiHandler, ProtocolsWithoutTransport) {
    SysTest::LogCapture log(32);
    std::vector<std::uint8_t> data(36, 0);
    EXPECT_FALSE(Send("/dev/sg0", 9, "CISS:", TRANSFER_IN, data));
    // The three calls fail for different reasons: protocol 9 stands for no transport and is
    // logged, protocol 6 has no route here, and the missing node cannot be opened.
    EXPECT_TRUE(log.Has("Invalid device protocol (SPT_NONE) found. Possibly a failed drive."));
    EXPECT_FALSE(Send("/dev/sg0", 6, "SCSI:0:1:0", TRANSFER_IN, data));
    EXPECT_FALSE(Send("/dev/missing", 5, "SCSI:0:1:0", TRANSFER_IN, data));
    // The low-level status carries the error from opening the node.
    EXPECT_EQ(lowLevel, ENOENT);
    EXPECT_TRUE(sim.Controllers().History().empty());
}

TEST_F(ScsiHandler, SmpRoutes) {
    OpenDeviceNode csmi("/dev/mpt2ctl:0", false);
    std::uint8_t sas[8] = {0x5F, 0xE5, 0x7A, 0, 0, 0, 0, 9};
    std::vector<std::uint8_t> response(2048, 0xCD);
    std::uint8_t frame = 0x40, function = 0x00, result = 0, reserved = 0;
    SCSICommandHandler h;
    EXPECT_TRUE(h.SendSMPCommand(csmi, 4, "CSMI:1:5FE57A0000000009", "", "EXPANDER", 1, 0, sas, frame, function, 0, 0,
                                 nullptr, 0, result, reserved, response.data(), 2048));
    // The simulated expander answered with an SMP result of its own; the call still returns true
    // because the exchange itself worked.
    EXPECT_EQ(result, 0x01);
    for (unsigned short protocol : {0, 3, 5, 6, 7, 9})
        EXPECT_FALSE(h.SendSMPCommand(csmi, protocol, "CSMI:1:5FE57A0000000009", "", "EXPANDER", 1, 0, sas, frame,
                                      function, 0, 0, nullptr, 0, result, reserved, response.data(), 2048))
            << protocol;

    // Protocol 1: the SMP buffer wrapped in controller command 68h.
    std::vector<std::uint8_t> wrapped;
    sim.Controllers().RegisterBmic(true, 0x68, [&](Sim::Request& r, Sim::Answer& a) {
        std::uint8_t* b = r.command.data;
        wrapped.assign(b, b + r.command.dataLength);
        // The response frame starts at byte 1072 with frame type, function, result and a reserved
        // byte. Its 1016 payload bytes run from 1076 to 2091, the end of the block.
        b[1072] = 0x41;
        b[1073] = 0x10;
        b[1074] = 0x00;
        b[1075] = 0x07;
        std::memset(b + 1076, 0x66, 1016);
        Sim::Good(a, r.command.dataLength);
    });
    OpenDeviceNode driver("/dev/ciss0", false);
    std::uint8_t request[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // frame is passed by reference and holds the response's type after a call, so it is set again
    // before the next one.
    frame = 0x40;
    function = 0x10;
    // Zeroed so that the check on byte 1016 can show where the copied payload ends.
    std::fill(response.begin(), response.end(), 0);
    ASSERT_TRUE(h.SendSMPCommand(driver, 1, "CISS:0000000000000000", "CISS:5FE57A0000000009", "EXPANDER", 3, 4, sas,
                                 frame, function, 0xAA, 0xBB, request, 8, result, reserved, response.data(), 2048));
    const Sim::Command& c = Last();
    EXPECT_EQ(c.cdb[5], 0x17);
    EXPECT_EQ((c.cdb[7] << 8) | c.cdb[8], 2092);
    EXPECT_EQ(c.lun[0], 0x5F);   // the expander's SAS address from its parent
    EXPECT_EQ(c.timeoutMs, 30000u);
    ASSERT_EQ(wrapped.size(), 2092u);
    EXPECT_EQ(wrapped[16], 23);
    // As with the SSP block, the header's length leaves out the 28 header bytes: 2092 - 28 = 2064.
    EXPECT_EQ(wrapped[24] | (wrapped[25] << 8), 2064);
    EXPECT_EQ(wrapped[28], 3);
    EXPECT_EQ(wrapped[29], 4);
    EXPECT_EQ(wrapped[32], 0x5F);
    // The request length is at byte 40, the four leading frame bytes at 44 to 47 and the request
    // data from 48 on.
    EXPECT_EQ(wrapped[40], 8);
    EXPECT_EQ(wrapped[44], 0x40);
    EXPECT_EQ(wrapped[45], 0x10);
    EXPECT_EQ(wrapped[46], 0xAA);
    EXPECT_EQ(wrapped[47], 0xBB);
    EXPECT_EQ(wrapped[48], 1);
    EXPECT_EQ(frame, 0x41);
    EXPECT_EQ(reserved, 0x07);
    EXPECT_EQ(response[1015], 0x66);
    // The caller offers 2048 bytes, but only the 1016 of the payload are written.
    EXPECT_EQ(response[1016], 0);
    // Without a CISS address nothing is sent, but the request was built and logged first.
    std::size_t sent = sim.Controllers().History().size();
    SysTest::LogCapture log(8192);
    EXPECT_FALSE(h.SendSMPCommand(driver, 1, "SCSI:0:0:0", "", "EXPANDER", 3, 4, sas, frame, function, 0, 0, request,
                                  8, result, reserved, response.data(), 2048));
    EXPECT_TRUE(log.Has("CSMI Payload. Total Length: 2092"));
    // The count is compared with the one from before the call, since the history already holds the
    // earlier commands.
    EXPECT_EQ(sim.Controllers().History().size(), sent);
}

// ---------------------------------------------------------------- native drivers

class Native : public ::testing::Test {
protected:
    Native() : sim(Scenario()) {}
    static Sim::Scenario Scenario() {
        Sim::Scenario s;
        std::string error;
        // EXPECT is used because ASSERT needs a function that returns void. The controllers get
        // overall indices 0, 1 and 2, while each driver counts its own from 0.
        EXPECT_TRUE(Sim::Scenario::Parse(R"({"controllers": [
            {"serial": "N1", "productId": "VEK RAID 8i", "transport": "nqrdv"},
            {"serial": "P1", "productId": "VEK RAID 16i", "transport": "npqi"},
            {"serial": "P2", "productId": "VEK RAID 16i", "transport": "npqi"}]})", s, error)) << error;
        return s;
    }
    void SetUp() override { sim.Install(); }
    Sim::Host sim;
};

TEST_F(Native, PassThroughReachesTheIndexedController) {
    PropertyTable t;
    // For native drivers the node field is an index, not a path. Index 1 under protocol 8 is the
    // second npqi controller, which has overall index 2.
    t[PROP_DEVICE_NODE] = "1";
    t[PROP_PROTOCOL_TYPE] = "8";
    OpenDeviceNode node(t, false);
    SCSICommandHandler h;
    std::uint8_t cdb[6] = {0x12, 0, 0, 0, 36, 0};
    std::vector<std::uint8_t> data(36, 0);
    unsigned int length = 36;
    std::uint8_t sense[32] = {};
    unsigned int senseLength = sizeof sense;
    std::uint8_t status = 0;
    unsigned short commandStatus = 0;
    ASSERT_TRUE(h.SendSCSICommand(node, 8, "CISS:0000000000000000", "CISS:0000000000000000", "ARRAY_CONTROLLER",
                                  TRANSFER_IN, cdb, 6, data.data(), length, 60, sense, senseLength, status,
                                  &commandStatus));
    EXPECT_EQ(sim.Controllers().History().back().controller, 2);
    EXPECT_EQ(sim.Controllers().History().back().direction, Sim::Direction::In);
    EXPECT_EQ(status, 0x02);
    EXPECT_EQ(sense[12], 0x20);
}

TEST_F(Native, PassThroughLeavesTheDataLengthAsGiven) {
    sim.Controllers().RegisterScsi(0x12, [](Sim::Request& r, Sim::Answer& a) {
        Sim::Reply(r, a, std::vector<std::uint8_t>(20, 0xAB), 0xFFFF);
    });
    NativeCommandHandler h;
    std::uint8_t lun[8] = {};
    std::uint8_t cdb[6] = {0x12, 0, 0, 0, 255, 0};
    std::vector<std::uint8_t> data(255, 0);
    std::uint8_t sense[32];
    std::uint8_t status = 0xFF;
    unsigned short commandStatus = 0;
    unsigned int length = 255;
    ASSERT_TRUE(h.SendPassthruCommand(0, lun, TRANSFER_IN, "nqrdv", cdb, 6, data.data(), length, 60, sense, 32,
                                      status, commandStatus));
    EXPECT_EQ(status, 0);
    // The target moved 20 bytes, yet the length stays at 255; the bytes after them are untouched.
    EXPECT_EQ(length, 255u);
    EXPECT_EQ(data[19], 0xAB);
    EXPECT_EQ(data[20], 0);
    // Without a transfer the data pointer may be null, and a nonzero length is neither used nor
    // changed.
    ASSERT_TRUE(h.SendPassthruCommand(0, lun, TRANSFER_NONE, "nqrdv", cdb, 6, nullptr, length, 60, sense, 32, status,
                                      commandStatus));
    EXPECT_EQ(length, 255u);
}

TEST_F(Native, PassThroughLimitsAndSense) {
    NativeCommandHandler h;
    std::uint8_t lun[8] = {};
    std::uint8_t cdb[6] = {0x12, 0, 0, 0, 36, 0};
    std::vector<std::uint8_t> data(65536, 0);
    std::uint8_t sense[96];
    // A fill pattern that shows how far sense data is written.
    std::memset(sense, 0xEE, sizeof sense);
    std::uint8_t status = 0;
    unsigned short commandStatus = 0;
    unsigned int length = 65536;
    // 65536 is one more than the largest accepted length, 65535, so the call fails with its own
    // code and never reaches the driver.
    EXPECT_FALSE(h.SendPassthruCommand(0, lun, TRANSFER_IN, "nqrdv", cdb, 6, data.data(), length, 60, sense, 96,
                                       status, commandStatus));
    EXPECT_EQ(h.lowLevelStatus(), NATIVE_DATA_TOO_LONG);
    EXPECT_TRUE(sim.Controllers().History().empty());

    length = 65535;
    ASSERT_TRUE(h.SendPassthruCommand(0, lun, TRANSFER_IN, "nqrdv", cdb, 6, data.data(), length, 60, sense, 96,
                                      status, commandStatus));
    EXPECT_EQ(h.lowLevelStatus(), 0);
    EXPECT_EQ(sim.Controllers().History().back().dataLength, 65535u);
    EXPECT_EQ(sense[12], 0x20);
    // At most 32 sense bytes are copied: the buffer is said to hold 96, but byte 32 still has the
    // fill pattern.
    EXPECT_EQ(sense[31], 0);
    EXPECT_EQ(sense[32], 0xEE);

    EXPECT_FALSE(h.SendPassthruCommand(0, lun, TRANSFER_IN, "other", cdb, 6, data.data(), length, 60, sense, 96,
                                       status, commandStatus));
    // An unknown driver name leaves the low-level status at 0, so the return value is the only
    // sign of failure.
    EXPECT_EQ(h.lowLevelStatus(), 0);
    // The driver's own failure for an index it does not know.
    EXPECT_FALSE(h.SendPassthruCommand(5, lun, TRANSFER_IN, "nqrdv", cdb, 6, data.data(), length, 60, sense, 96,
                                       status, commandStatus));
    EXPECT_NE(h.lowLevelStatus(), 0);
}

// A native driver whose management call fails with a negative host code and
// leaves its result word at 0.
class NegativeCallHost : public Sim::Host {
public:
    explicit NegativeCallHost(Sim::Scenario s) : Sim::Host(std::move(s)) {}
    // Returns before touching the parameters, so the only sign of failure is the negative return
    // code.
    int MgmtUserCallbackInvoke(vmk_MgmtUserHandle, std::uint64_t, std::uint64_t, std::uint32_t,
                               void* const*) override {
        return -1;
    }
};

TEST(NativeFailure, ANegativeHostCodeWithNoResultIsNotReportedAsSuccess) {
    Sim::Scenario s;
    std::string error;
    ASSERT_TRUE(Sim::Scenario::Parse(R"({"controllers": [{"serial": "N1", "productId": "VEK RAID 8i",
        "transport": "nqrdv"}]})", s, error)) << error;
    NegativeCallHost sim(std::move(s));
    sim.Install();
    NativeCommandHandler h;
    std::uint8_t lun[8] = {};
    std::uint8_t cdb[6] = {0x12, 0, 0, 0, 36, 0};
    std::uint8_t data[36] = {};
    std::uint8_t sense[32] = {};
    std::uint8_t status = 0;
    unsigned short commandStatus = 0;
    unsigned int length = sizeof data;
    SysTest::LogCapture log(0x2000);
    EXPECT_FALSE(h.SendPassthruCommand(0, lun, TRANSFER_IN, "nqrdv", cdb, 6, data, length, 60, sense, 32, status,
                                       commandStatus));
    // The host's code is passed on as the low-level status; the log prints the same -1 as
    // 0xFFFFFFFF.
    EXPECT_EQ(h.lowLevelStatus(), -1);
    EXPECT_TRUE(log.Has("NMI: Failed to execute Passthru, rc = 0xFFFFFFFF, result = 0x0."));
}

TEST(NativeType, TypeBytes) {
    // Codes 0 to 4 have their own bytes; 5 and 9 stand for values outside that range, which give
    // 20h.
    const std::pair<int, int> cases[] = {{0, 0xA0}, {1, 0xA1}, {2, 0x60}, {3, 0x61}, {4, 0xE0}, {5, 0x20}, {9, 0x20}};
    for (const auto& c : cases)
        EXPECT_EQ(NativeRequestType(static_cast<EnTransferType>(c.first)), c.second) << c.first;
}

TEST_F(Native, RegisterNewDiskOnlyForNativeProtocols) {
    // Builds a handle that carries only the node and the protocol, the two fields that differ
    // between the cases below.
    auto handle = [](const char* node, const char* protocol) {
        PropertyTable t;
        t[PROP_DEVICE_NODE] = node;
        t[PROP_PROTOCOL_TYPE] = protocol;
        return toDeviceInfo(t);
    };
    SysTest::LogCapture log(0x2000);
    EXPECT_TRUE(SendRegNewDiskMessage(handle("1", "8")));
    EXPECT_TRUE(log.Has("NMI: REGNEWD command issued successfully!"));
    EXPECT_TRUE(SendRegNewDiskMessage(handle("0", "7")));
    // Cleared so that the empty text at the end proves that the refused handles log nothing, not
    // even an error.
    log.Clear();
    EXPECT_FALSE(SendRegNewDiskMessage(handle("/dev/ciss0", "0")));
    EXPECT_FALSE(SendRegNewDiskMessage(handle("1", "")));
    EXPECT_EQ(log.Text(), "");
}

} // namespace

namespace {

// ---------------------------------------------------------------- legacy RAID driver

class Legacy : public ::testing::Test {
protected:
    Legacy() : sim(Scenario()) {}
    static Sim::Scenario Scenario() {
        Sim::Scenario s;
        std::string error;
        // The controller sits at bus 0, target 1, LUN 0, the address that the tests pass as the
        // parent.
        EXPECT_TRUE(Sim::Scenario::Parse(R"({"controllers": [{"serial": "K1", "productId": "VEK SIS 4",
            "driver": "qkvraid", "virtualAddress": [0, 1, 0]}]})", s, error)) << error;
        return s;
    }
    void SetUp() override {
        sim.Install();
        // Drops whatever was sent up to this point, so the history holds only the test's own
        // commands.
        sim.Controllers().ClearHistory();
    }
    // Sends an inquiry with protocol 2, the legacy driver's. It passes no place for a command
    // status, which the handler must accept.
    bool Send(const std::string& address, const std::string& parent, std::vector<std::uint8_t>& data) {
        OpenDeviceNode node("/dev/qkvc0", false);
        SCSICommandHandler h;
        std::uint8_t cdb[6] = {0x12, 0, 0, 0, 36, 0};
        unsigned int length = static_cast<unsigned>(data.size());
        unsigned int senseLength = sizeof sense;
        status = 0xFF;
        bool ok = h.SendSCSICommand(node, 2, address, parent, "PHYSICAL_DRIVE", TRANSFER_IN, cdb, 6, data.data(),
                                    length, 60, sense, senseLength, status, nullptr);
        transferred = length;
        return ok;
    }
    unsigned int transferred = 0;
    Sim::Host sim;
    std::uint8_t sense[32] = {};
    std::uint8_t status = 0;
};

TEST_F(Legacy, ScsiAddressGoesStraightToItsTarget) {
    std::vector<std::uint8_t> data(36, 0);
    ASSERT_TRUE(Send("SCSI:0:1:0", "SCSI:0:1:0", data));
    EXPECT_EQ(sim.Controllers().History().back().cdb[0], 0x12);
    EXPECT_EQ(status, 0x02);
    EXPECT_EQ(sense[12], 0x20);
    // The data length stays as the caller gave it.
    EXPECT_EQ(transferred, 36u);

    // From here on 12h succeeds with 20 bytes, where the default answer above was check condition.
    sim.Controllers().RegisterScsi(0x12, [](Sim::Request& r, Sim::Answer& a) {
        Sim::Reply(r, a, std::vector<std::uint8_t>(20, 0xAB), 0xFFFF);
    });
    ASSERT_TRUE(Send("SCSI:0:1:0", "SCSI:0:1:0", data));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(transferred, 36u);
    EXPECT_EQ(data[19], 0xAB);
}

TEST_F(Legacy, CissAddressesDirectOrWrapped) {
    std::vector<std::uint8_t> data(36, 0);
    // Byte 3 clear, byte 7 the parent's bus, byte 6 its target: sent as it is.
    ASSERT_TRUE(Send("CISS:0000000000000100", "SCSI:0:1:0", data));
    EXPECT_EQ(sim.Controllers().History().back().cdb[0], 0x12);

    SysTest::LogCapture log(8192);
    // Byte 3 is C5h here, so the inquiry travels inside controller command 27h with code 68h. The
    // block takes 372 + 36 = 408 bytes and is logged before and after the request.
    ASSERT_TRUE(Send("CISS:000000C500000000", "SCSI:0:1:0", data));
    const Sim::Command& c = sim.Controllers().History().back();
    EXPECT_EQ(c.cdb[0], 0x27);
    EXPECT_EQ(c.cdb[6], 0x68);
    EXPECT_EQ(c.dataLength, 372u + 36u);
    EXPECT_TRUE(log.Has("BMIC 0x68 Payload (before ioctl). Total Length: 408"));
    EXPECT_TRUE(log.Has("BMIC 0x68 Payload (after ioctl). Total Length: 408"));
    EXPECT_TRUE(log.Has("   LUN Address : 00 00 00 C5 00 00 00 00"));
    EXPECT_TRUE(log.Has("   CDB         : 12 00 00 00 24 00"));
    EXPECT_TRUE(log.Has("   Data Length : 0x00000024 (36)"));
    EXPECT_TRUE(log.Has("SrbStatus: 0x04"));

    // Neither a SCSI nor a CISS address.
    EXPECT_FALSE(Send("CSMI:1:5FE57AC000000001", "SCSI:0:1:0", data));
}

} // namespace
