/*
 * Drives the CSMI command handler against a simulated host and checks both the exact bytes it
 * hands to the driver and how it treats the reply. A test either lets the simulated driver answer
 * or calls Capture, which takes over one control code, keeps a copy of the request in sent, counts
 * it in calls and can forge the reply. Table turns a handle into the property table from which an
 * OpenDeviceNode is built, and the handler sends through that node. sent, calls and table belong
 * to the fixture, so later calls within one test overwrite or add to what earlier ones left.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "system/CSMICommandHandler.h"
#include "system/InterfaceSysModCommand.h"
#include "tests/common/LowMemoryChild.h"
#include "tests/system/SimFixture.h"

using namespace Core::SysMod;
using namespace Interface::SysMod::Command;

namespace {

// Reads a 32-bit little-endian field whatever the host's byte order. The top byte is cast first
// because a uint8_t promotes to signed int, and a value of 0x80 or more shifted by 24 would not
// fit it. There is no bounds check: at + 3 must lie inside the vector.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

class Csmi : public SysTest::SimHost {
protected:
    // Replaces the driver's answer to one control code: records the buffer
    // as sent, then lets `answer` fill the reply.
    void Capture(unsigned int code, std::function<void(std::uint8_t*)> answer = nullptr) {
        sim.RegisterIoctl(code, [this, answer](Sim::Host&, const Sim::IoctlCall& call) {
            auto* h = static_cast<_CSMI_IOCTL_HEADER*>(call.arg);
            auto* b = static_cast<std::uint8_t*>(call.arg);
            // The copy length is the request's own uLength, so sent.size() tests the length the
            // handler wrote into the header. The copy has to come before answer, which overwrites
            // the same buffer with the reply.
            sent.assign(b, b + h->uLength);
            ++calls;
            if (answer) answer(b);
            // Zero makes the ioctl itself succeed. A refusal by the driver is simulated
            // separately, by letting answer set uReturnCode.
            return 0;
        });
    }
    // The reference is to the fixture's one table, so the next call changes what an earlier
    // reference shows. Build the node from it at once.
    const PropertyTable& Table(const std::string& node, const std::string& protocol, const std::string& address) {
        toPropertyTable(Handle(node, protocol, address), table);
        return table;
    }
    PropertyTable table;
    std::vector<std::uint8_t> sent;
    int calls = 0;
};

CSMIAddress Address(std::uint8_t phy) {
    CSMIAddress a;
    a.bPhyIdentifier = phy;
    // These are the digits 5FE57AC011223344 of the handles below taken in pairs, first pair first,
    // so a request can be compared with either source.
    const std::uint8_t sas[8] = {0x5F, 0xE5, 0x7A, 0xC0, 0x11, 0x22, 0x33, 0x44};
    std::memcpy(a.bSASAddress, sas, 8);
    return a;
}

TEST_F(Csmi, SspDataLengthBeyondTheBufferIsRefused) {
    // A data length that wraps past the header's length must not reach the target.
    std::vector<std::uint8_t> b(CSMI_SSP_HEADER_SIZE, 0);
    auto* h = reinterpret_cast<_CSMI_IOCTL_HEADER*>(b.data());
    h->uLength = CSMI_SSP_HEADER_SIZE;
    // A well-formed 6-byte INQUIRY (0x12), so that the data length is what decides the outcome.
    b[40] = 6;
    b[44] = 0x12;
    // Data starts at offset 360 of an SSP request, so 360 + 0xFFFFFF00 wraps to 104 in 32 bits and
    // would pass a check made on the plain sum. Length 1 is the smallest excess over a buffer that
    // ends with its header.
    for (std::uint32_t length : {0xFFFFFF00u, 1u}) {
        SCOPED_TRACE(length);
        std::memcpy(b.data() + 88, &length, 4);
        int fd = sim.Open("/dev/mpt2ctl:0", 2);
        ASSERT_GE(fd, 0);
        // A refused request still gets 0 from the ioctl. The refusal is told in uReturnCode, and
        // the empty command history shows that nothing was forwarded.
        EXPECT_EQ(sim.Ioctl(fd, CSMI_SSP_PASSTHRU, b.data()), 0);
        sim.Close(fd);
        EXPECT_EQ(h->uReturnCode, 3u);   // invalid parameter
        EXPECT_TRUE(sim.Controllers().History().empty());
    }
}

TEST_F(Csmi, SspOutBufferLayout) {
    Capture(CSMI_SSP_PASSTHRU, [](std::uint8_t* b) {
        b[97] = 0;
        b[356] = 0x00;
        b[357] = 0x01;   // 256 bytes moved
    });
    OpenDeviceNode node(Table("/dev/mpt2ctl:0:CSMIDEVID:2", "3", "CSMI:5:5FE57AC011223344"), false);
    CSMICommandHandler h(false);
    CSMIAddress a = Address(5);
    std::uint8_t cdb[10] = {0x2A, 0, 0, 0, 0, 1, 0, 0, 1, 0};
    std::vector<std::uint8_t> data(512, 0xAB);
    unsigned int length = 512;
    // Starts at 0xFF so that the 0 expected at the end must have been taken from byte 97 of the
    // reply.
    std::uint8_t status = 0xFF;
    ASSERT_TRUE(h.SendCSMISSPPassthruCommand(node, TRANSFER_OUT, a, cdb, sizeof cdb, data.data(), length, nullptr, 0,
                                             status));
    // 360 bytes of header and 512 of data make 872, which puts the first data byte at 360 and the
    // last at 871.
    ASSERT_EQ(sent.size(), 872u);
    EXPECT_EQ(Le32(sent, 0), 2u);     // controller number: the node's index
    EXPECT_EQ(Le32(sent, 4), 872u);
    EXPECT_EQ(Le32(sent, 12), 60u);
    EXPECT_EQ(sent[16], 1);           // direction: to the device
    EXPECT_EQ(sent[20], 5);
    EXPECT_EQ(sent[21], 0xFF);
    EXPECT_EQ(0, std::memcmp(&sent[24], a.bSASAddress, 8));
    EXPECT_EQ(std::vector<std::uint8_t>(sent.begin() + 32, sent.begin() + 40), std::vector<std::uint8_t>(8, 0));
    EXPECT_EQ(sent[40], 10);
    EXPECT_EQ(0, std::memcmp(&sent[44], cdb, 10));
    EXPECT_EQ(Le32(sent, 60), 2u);
    EXPECT_EQ(Le32(sent, 88), 512u);
    EXPECT_EQ(sent[360], 0xAB);
    EXPECT_EQ(sent[871], 0xAB);
    // length works in both directions: 512 bytes offered on entry, 256 moved on return, read from
    // the little-endian count at offset 356.
    EXPECT_EQ(length, 256u);
    EXPECT_EQ(status, 0);
}

TEST_F(Csmi, SspLunCarriesTheAddressForPqiProtocols) {
    // Without an answer the reply is the request buffer unchanged, which the handler takes as
    // success.
    Capture(CSMI_SSP_PASSTHRU);
    const struct {
        const char* protocol;
        bool lun;
    } cases[] = {{"4", true}, {"1", true}, {"3", false}, {"", false}};
    for (const auto& c : cases) {
        OpenDeviceNode node(Table("/dev/mpt2ctl:0", c.protocol, "CSMI:5:5FE57AC011223344"), false);
        CSMICommandHandler h(false);
        CSMIAddress a = Address(1);
        std::uint8_t cdb[6] = {0};
        unsigned int length = 0;
        std::uint8_t status = 0;
        ASSERT_TRUE(h.SendCSMISSPPassthruCommand(node, TRANSFER_NONE, a, cdb, 6, nullptr, length, nullptr, 0, status));
        // With no data to move the word at 60 is 4, where the outward transfer in
        // SspOutBufferLayout has 2.
        EXPECT_EQ(Le32(sent, 60), 4u);
        // Offset 32 is the LUN field, right after the SAS address's own field at 24. Protocols 4
        // and 1 put the address there, while 3 and an empty protocol do not.
        bool carried = std::memcmp(&sent[32], a.bSASAddress, 8) == 0;
        EXPECT_EQ(carried, c.lun) << c.protocol;
    }
}

TEST_F(Csmi, SspInquiryEndToEndReturnsSense) {
    OpenDeviceNode node(Table("/dev/mpt2ctl:0", "3", "CSMI:5:5FE57AC011223344"), false);
    CSMICommandHandler h(false);
    CSMIAddress a = Address(5);
    std::uint8_t cdb[6] = {0x12, 0, 0, 0, 36, 0};
    std::uint8_t data[36] = {};
    std::uint8_t sense[32];
    // The fill value marks bytes the call did not write, so the end of the copied sense can be
    // seen.
    std::memset(sense, 0xEE, sizeof sense);
    unsigned int length = sizeof data;
    std::uint8_t status = 0;
    // The call is true because the request was carried out. The SCSI outcome is a separate matter,
    // here CHECK CONDITION (0x02) with no data moved, so a caller must look at status and length
    // too.
    ASSERT_TRUE(h.SendCSMISSPPassthruCommand(node, TRANSFER_IN, a, cdb, 6, data, length, sense, sizeof sense, status));
    EXPECT_EQ(status, 0x02);
    EXPECT_EQ(length, 0u);
    // The mask drops the top bit, which in fixed-format sense is the VALID flag and not part of
    // response code 0x70. The additional sense code 0x20 at byte 12 means an invalid operation
    // code.
    EXPECT_EQ(sense[0] & 0x7F, 0x70);
    EXPECT_EQ(sense[12], 0x20);
    EXPECT_EQ(sense[18], 0xEE);   // 18 bytes of sense, nothing beyond
    // Protocol 3 sends a zero LUN field, so 0x5F here shows that the simulated driver addresses
    // the target by the request's SAS address.
    EXPECT_EQ(Last().lun[0], 0x5F);
    EXPECT_EQ(Last().direction, Sim::Direction::In);
}

TEST_F(Csmi, SspRepliesClaimingMoreThanTheBuffersHoldAreBounded) {
    // A driver claiming more data and sense than there is room for.
    Capture(CSMI_SSP_PASSTHRU, [](std::uint8_t* b) {
        b[96] = 2;
        // The response length is big-endian, 0x0140 = 320, while its area from 100 to 355 holds
        // 256 bytes. The data count at 356 is little-endian.
        b[98] = 0x01;
        b[99] = 0x40;   // response length 320
        std::memset(b + 100, 0x77, 256);
        b[356] = 0xFF;
        b[357] = 0xFF;  // 65535 data bytes
        // The request is 360 + 16 bytes long, so 16 is as much as this lambda may write here.
        std::memset(b + 360, 0x55, 16);
    });
    OpenDeviceNode node(Table("/dev/mpt2ctl:0", "3", "CSMI:5:5FE57AC011223344"), false);
    CSMICommandHandler h(false);
    CSMIAddress a = Address(5);
    std::uint8_t cdb[6] = {0x12};
    // Four bytes more than length, so a copy that ran past 16 would show in data[16].
    std::vector<std::uint8_t> data(20, 0);
    std::vector<std::uint8_t> sense(300, 0);
    unsigned int length = 16;
    std::uint8_t status = 0;
    ASSERT_TRUE(h.SendCSMISSPPassthruCommand(node, TRANSFER_IN, a, cdb, 6, data.data(), length, sense.data(), 300,
                                             status));
    EXPECT_EQ(length, 16u);
    EXPECT_EQ(data[15], 0x55);
    EXPECT_EQ(data[16], 0);
    // Of the three limits, 320 claimed, 300 in the caller's buffer and 256 in the reply, the
    // smallest wins: bytes 0 to 255 are copied.
    EXPECT_EQ(sense[255], 0x77);
    EXPECT_EQ(sense[256], 0);
}

// The request holds the data area again after its header: a caller's area
// of 320 MiB cannot be held twice in the child.
TEST_F(Csmi, ADataAreaTheHostCannotHoldAgainFailsTheCommandInsteadOfACrash) {
    SKIP_WITHOUT_ADDRESS_SPACE_CAP();
    Capture(CSMI_SSP_PASSTHRU);
    LowMemoryChild::ExpectHolds([this] {
        OpenDeviceNode node(Table("/dev/mpt2ctl:0", "3", "CSMI:5:5FE57AC011223344"), false);
        CSMICommandHandler h(false);
        CSMIAddress a = Address(5);
        std::uint8_t cdb[10] = {0x28, 0, 0, 0, 0, 0, 0, 0xA0, 0, 0};
        unsigned int length = 320u << 20;
        std::vector<std::uint8_t> data(length, 0);
        std::uint8_t status = 0;
        // The allocation has to fail before the driver is reached: ENOMEM is reported, length
        // keeps its 320 MiB instead of turning into a moved count, and calls stays 0.
        return !h.SendCSMISSPPassthruCommand(node, TRANSFER_IN, a, cdb, sizeof cdb, data.data(), length, nullptr, 0,
                                             status) &&
               h.lowLevelError() == ENOMEM && length == (320u << 20) && calls == 0;
    });
}

TEST_F(Csmi, SspDriverReturnCodeFails) {
    Capture(CSMI_SSP_PASSTHRU, [](std::uint8_t* b) {
        reinterpret_cast<_CSMI_IOCTL_HEADER*>(b)->uReturnCode = 3;
        b[97] = 0x08;
    });
    OpenDeviceNode node(Table("/dev/mpt2ctl:0", "3", "CSMI:5:5FE57AC011223344"), false);
    CSMICommandHandler h(false);
    CSMIAddress a = Address(5);
    std::uint8_t cdb[6] = {0};
    unsigned int length = 0;
    std::uint8_t status = 0;
    // A non-zero uReturnCode fails the call although the ioctl succeeded, yet the SCSI status in
    // the reply is still handed out.
    EXPECT_FALSE(h.SendCSMISSPPassthruCommand(node, TRANSFER_NONE, a, cdb, 6, nullptr, length, nullptr, 0, status));
    EXPECT_EQ(status, 0x08);
}

TEST_F(Csmi, SmpEndToEndAndBounds) {
    OpenDeviceNode node(Table("/dev/mpt2ctl:0", "4", "CSMI:5:5FE57AC011223344"), false);
    std::uint8_t sas[8] = {0x50, 0, 0, 0, 0, 0, 0, 1};
    std::uint8_t request[4] = {};
    std::vector<std::uint8_t> response(4096, 0xCD);
    // frame goes in as the SMP request type 0x40 and comes back as the response type 0x41. result
    // and connection start at 0xFF so that values written by the call can be told from leftovers.
    std::uint8_t frame = 0x40, function = 0x00, result = 0xFF, byte3 = 0xFF, connection = 0xFF;
    {
        CSMICommandHandler h(false);
        ASSERT_TRUE(h.SendCSMISMPPassthruCommand(node, TRANSFER_INOUT, 1, 2, sas, frame, function, request, 4, result,
                                                 byte3, response.data(), 4096, connection));
        EXPECT_EQ(frame, 0x41);
        EXPECT_EQ(result, 0x01);   // unknown SMP function
        EXPECT_EQ(connection, 0);
    }
    Capture(CSMI_SMP_PASSTHRU, [](std::uint8_t* b) {
        // Claims 2000 response bytes, 0xD0 and 0x07 in little-endian order. The response area runs
        // from 1068 to the end of the request at 2084 and so holds 1016.
        b[1060] = 2000 & 0xFF;
        b[1061] = 2000 >> 8;
        b[1064] = 0x41;
        b[1065] = 0x10;
        std::memset(b + 1068, 0x33, 1016);
    });
    CSMICommandHandler h(false);
    // With the earlier 0xCD bytes cleared, a zero in response[1016] shows that copying stopped at
    // 1016, although the caller offered 4096 and the driver claimed 2000.
    std::fill(response.begin(), response.end(), 0);
    frame = 0x40;
    function = 0x10;
    ASSERT_TRUE(h.SendCSMISMPPassthruCommand(node, TRANSFER_INOUT, 1, 2, sas, frame, function, request, 4, result,
                                             byte3, response.data(), 4096, connection));
    EXPECT_EQ(sent.size(), 2084u);
    EXPECT_EQ(sent[20], 1);
    EXPECT_EQ(sent[21], 2);
    EXPECT_EQ(Le32(sent, 32), 4u);
    EXPECT_EQ(sent[36], 0x40);
    EXPECT_EQ(sent[37], 0x10);
    EXPECT_EQ(response[1015], 0x33);
    EXPECT_EQ(response[1016], 0);

    Capture(CSMI_SMP_PASSTHRU, [](std::uint8_t* b) {
        reinterpret_cast<_CSMI_IOCTL_HEADER*>(b)->uReturnCode = 3;
        // The connection status at 1056 is handed back even when the driver's return code fails
        // the call, so a caller can learn why.
        b[1056] = 0x05;
    });
    connection = 0;
    EXPECT_FALSE(h.SendCSMISMPPassthruCommand(node, TRANSFER_INOUT, 1, 2, sas, frame, function, request, 4, result,
                                              byte3, response.data(), 4096, connection));
    EXPECT_EQ(connection, 0x05);
}

TEST_F(Csmi, GenericCommandHandsBackTheReturnCode) {
    Capture(CSMI_GET_PHY_INFO, [](std::uint8_t* b) { reinterpret_cast<_CSMI_IOCTL_HEADER*>(b)->uReturnCode = 1; });
    OpenDeviceNode node(Table("/dev/mpt2ctl:0:CSMIDEVID:4", "3", ""), false);
    CSMICommandHandler h(false);
    std::vector<std::uint8_t> buffer(64, 0);
    unsigned int code = 0;
    // Unlike the SSP and SMP calls, this one does not fail on a non-zero driver return code but
    // hands it back in code for the caller to judge. The buffer went in as zeros, so the header
    // words checked below were filled in by the handler.
    EXPECT_TRUE(h.SendCSMICommand(node, CSMI_GET_PHY_INFO, buffer.data(), 64, code));
    EXPECT_EQ(code, 1u);
    EXPECT_EQ(Le32(sent, 0), 4u);
    EXPECT_EQ(Le32(sent, 4), 64u);
    EXPECT_EQ(Le32(sent, 12), 60u);
}

TEST_F(Csmi, InformationRequests) {
    OpenDeviceNode node(Table("/dev/mpt2ctl:0", "3", ""), false);
    CSMICommandHandler h(false);
    // The handler keeps the reply and its getter reads it from there, so each send is asserted
    // before its getter is used.
    ASSERT_TRUE(h.SendHBAControllerConfigCommand(node));
    EXPECT_STREQ(h.GetHBAControllerConfig()->szSerialNumber, "S1");
    ASSERT_TRUE(h.SendDriverInfoCommand(node));
    EXPECT_STREQ(h.GetDriverInfo()->szDescription, "VEK RAID 8i");
    ASSERT_TRUE(h.SendControllerStatusCommand(node));
    EXPECT_EQ(h.GetControllerStatus()->uStatus, 1u);
    EXPECT_FALSE(h.SendDVControllerConfigCommand(node));

    OpenDeviceNode missing(Table("/dev/mpt2ctl:9", "3", ""), false);
    EXPECT_FALSE(h.SendDriverInfoCommand(missing));
    // A node of another driver does not take CSMI requests.
    OpenDeviceNode other(Table("/dev/ciss0", "3", ""), false);
    EXPECT_FALSE(h.SendDriverInfoCommand(other));
    EXPECT_EQ(h.lowLevelError(), static_cast<unsigned int>(ENOTTY));
}

TEST_F(Csmi, PauseRequestFromTheHandle) {
    Capture(CSMI_PAUSE_BACKGROUND);
    CSMIRequest pause{true};
    ASSERT_TRUE(SendCSMICommand(Handle("/dev/mpt2ctl:0", "3", "CSMI:3:5FE57AC011223344"), pause));
    // In this request the SAS address follows the 20-byte header directly, where an SSP request
    // has the phy first.
    ASSERT_EQ(sent.size(), 92u);
    const std::uint8_t sas[8] = {0x5F, 0xE5, 0x7A, 0xC0, 0x11, 0x22, 0x33, 0x44};
    EXPECT_EQ(0, std::memcmp(&sent[20], sas, 8));

    Capture(CSMI_PAUSE_BACKGROUND);
    // An address shorter than eight bytes is used as far as it goes: 5000 gives 50 00 and the
    // other six bytes are zero.
    ASSERT_TRUE(SendCSMICommand(Handle("/dev/mpt2ctl:0", "3", "CSMI:3:5000"), pause));
    EXPECT_EQ(sent[20], 0x50);
    EXPECT_EQ(sent[21], 0x00);
    EXPECT_EQ(std::vector<std::uint8_t>(sent.begin() + 22, sent.begin() + 28), std::vector<std::uint8_t>(6, 0));

    Capture(CSMI_RESUME_BACKGROUND);
    CSMIRequest resume{false};
    EXPECT_TRUE(SendCSMICommand(Handle("/dev/mpt2ctl:0", "3", "CSMI:3:5FE57AC011223344"), resume));
    // Two pauses and one resume: calls counts on through each new Capture.
    EXPECT_EQ(calls, 3);

    // Each of these texts lacks the CSMI prefix or the second colon before the address. calls
    // stays at 3, so they are turned down before the driver is reached.
    for (const char* address : {"CSMI", "CSMI:", "CSMI:3", "CISS:0000000000000000", ""})
        EXPECT_FALSE(SendCSMICommand(Handle("/dev/mpt2ctl:0", "3", address), pause)) << address;
    EXPECT_FALSE(SendCSMICommand(Handle("/dev/missing", "3", "CSMI:3:5FE57AC011223344"), pause));
    EXPECT_EQ(calls, 3);
}

} // namespace
