/*
 * Sends block reads, block writes and NVMe admin commands through device handles and checks what
 * reaches the simulated hardware. In the LogicalIO tests the protocol number and the address in
 * the handle decide the command's form, its target and whether it is sent at all. The Nvme tests
 * first fill the shared adapter list, then address an adapter by name and look at the status
 * fields left in the request.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "system/InterfaceSysModCommand.h"
#include "system/NvmeLib.h"
#include "tests/system/LogCapture.h"
#include "tests/system/SimFixture.h"

using namespace Core::SysMod;
using namespace Interface::SysMod::Command;

namespace {

class LogicalIO : public SysTest::SimHost {
protected:
    bool Send(const std::string& handle, EnTransferType type, std::uint64_t lba, std::vector<std::uint8_t>& data,
              std::uint16_t blockSize) {
        // The request is a fixture member so that a test can still read its status fields after
        // the call. Zeroing it keeps one call's status from showing up in the next.
        std::memset(&request, 0, sizeof request);
        request.transferType = type;
        request.lba = lba;
        request.buffer = data.data();
        request.bufferSize = static_cast<std::uint32_t>(data.size());
        request.blockSize = blockSize;
        return SendLogicalIOCommand(handle, request);
    }
    LogicalIORequest request;
};

TEST_F(LogicalIO, ReadSixteenForCissAndNativeProtocols) {
    std::vector<std::uint8_t> data(8192, 0);
    // The emulator answers "invalid command"; the transport itself succeeded.
    EXPECT_TRUE(Send(Handle("/dev/ciss0", "0", "CISS:0000004000000001"), TRANSFER_IN, 0x0102030405060708ull, data, 0));
    // The block address fills bytes 2 to 9, highest byte first, and the count ends at byte 13. A
    // block size of 0 is taken as 512, so 8192 bytes make 16 blocks; with 4096 below they make 2.
    EXPECT_EQ(Last().cdb, (std::vector<std::uint8_t>{0x88, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 16, 0, 0}));
    EXPECT_EQ(Last().lun[3], 0x40);
    EXPECT_EQ(Last().timeoutMs, 60000u);
    EXPECT_TRUE(Send(Handle("/dev/ciss0", "0", "CISS:0000004000000001"), TRANSFER_OUT, 1, data, 4096));
    EXPECT_EQ(Last().cdb[0], 0x8A);
    EXPECT_EQ(Last().cdb[13], 2);
    EXPECT_EQ(Last().direction, Sim::Direction::Out);
}

TEST_F(LogicalIO, ControllerBlockCommandForPqiProtocols) {
    std::vector<std::uint8_t> data(1024, 0);
    // Sent to the parent (the controller); the invalid-command answer fails the read.
    EXPECT_FALSE(Send(Handle("/dev/mpt2ctl:0", "4", "BMIC:300", "CISS:5FE57AC000000001"), TRANSFER_IN,
                      0x0000000A0B0C0D0Eull, data, 0));
    ASSERT_FALSE(sim.Controllers().History().empty());
    // Drive number 300 is 0x12C and is split: 0x2C in byte 1 and 0x01 in byte 9. The block address
    // is split too, its low half in bytes 2 to 5 and its high half in bytes 10 to 13. Bytes 7 and
    // 8 hold the count, 1024 / 512 = 2.
    EXPECT_EQ(Last().cdb, (std::vector<std::uint8_t>{0x26, 0x2C, 0x0B, 0x0C, 0x0D, 0x0E, 0x20, 0x00, 0x02, 0x01,
                                                     0x00, 0x00, 0x00, 0x0A, 0x00, 0x00}));
    // 0x5F is the first byte of the parent's address, not of the drive's.
    EXPECT_EQ(Last().lun[0], 0x5F);
    EXPECT_FALSE(Send(Handle("/dev/mpt2ctl:0", "4", "CISS:0201000000000000", "CISS:5FE57AC000000001"), TRANSFER_OUT,
                      0, data, 512));
    EXPECT_EQ(Last().cdb[0], 0x27);
    // With a CISS address the first two address bytes, 02 and 01, take the places of the split
    // drive number.
    EXPECT_EQ(Last().cdb[1], 0x02);
    EXPECT_EQ(Last().cdb[6], 0x30);
    EXPECT_EQ(Last().cdb[9], 0x01);
}

TEST_F(LogicalIO, OtherProtocolsAndMissingNodes) {
    std::vector<std::uint8_t> data(512, 0);
    EXPECT_FALSE(Send(Handle("/dev/ciss0", "1", "CISS:0000004000000001"), TRANSFER_IN, 0, data, 0));
    EXPECT_FALSE(Send(Handle("/dev/ciss0", "5", "SCSI:0:0:0"), TRANSFER_IN, 0, data, 0));
    // Both refusals happen before anything is sent, so the history is still empty.
    EXPECT_TRUE(sim.Controllers().History().empty());
    EXPECT_FALSE(Send(Handle("/dev/missing", "0", "CISS:0000004000000001"), TRANSFER_IN, 0, data, 0));
    EXPECT_EQ(request.lowLevelStatus, ENOENT);
}

// ---------------------------------------------------------------- NVMe

class Nvme : public ::testing::Test {
protected:
    Nvme() : sim(Scenario()) {}
    // Static because the constructor calls it before sim exists. It uses EXPECT_TRUE since the
    // ASSERT macros cannot be used in a function that returns a value.
    static Sim::Scenario Scenario() {
        Sim::Scenario s;
        std::string error;
        EXPECT_TRUE(Sim::Scenario::Parse(R"({"controllers": [{"serial": "NV1", "productId": "VEK NVMe 1T",
            "firmware": "1.0", "transport": "nvme", "adapterName": "vmhba3"}]})", s, error))
            << error;
        return s;
    }
    void SetUp() override {
        sim.Install();
        ASSERT_EQ(Nvme_GetAdapterList(&adapterList), 0);
    }
    static std::string Handle(const std::string& adapter) {
        PropertyTable t;
        t[PROP_DEVICE_BASE_ID] = adapter;
        t[PROP_DEVICE_NODE] = adapter;
        t[PROP_BUS_TYPE] = "NVME";
        t[PROP_DRIVER_ID] = "nvme_pcie";
        t[PROP_DRIVER_VERSION] = "1.2";
        return toDeviceInfo(t);
    }
    // The request points into the caller's vector, which must outlive the request and keep its
    // size.
    NVMERequest Identify(std::vector<std::uint8_t>& data) {
        NVMERequest r;
        std::memset(&r, 0, sizeof r);
        r.transferType = TRANSFER_IN;
        r.command[0] = 0x06;
        r.command[10] = 1;   // controller
        r.buffer = data.data();
        r.bufferSize = static_cast<std::uint32_t>(data.size());
        return r;
    }
    Sim::Host sim;
};

TEST_F(Nvme, IdentifyReachesTheAdapter) {
    std::vector<std::uint8_t> data(4096, 0);
    NVMERequest r = Identify(data);
    ASSERT_TRUE(SendNVMECommand(Handle("vmhba3"), r));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.lowLevelStatus, 0);
    // The identify data starts with two 2-byte vendor ids, so the serial number begins at byte 4.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&data[4]), 3), "NV1");
}

TEST_F(Nvme, FailuresAreLoggedWithTheDriver) {
    SysTest::LogCapture log(0x100);
    std::vector<std::uint8_t> data(4096, 0);
    NVMERequest r = Identify(data);
    r.command[0] = 0x7F;   // not an admin opcode the adapter knows
    EXPECT_FALSE(SendNVMECommand(Handle("vmhba3"), r));
    EXPECT_EQ(r.status, 1);   // invalid command opcode
    // Driver and version come from the handle's properties; the slot is empty because Handle sets
    // none.
    EXPECT_TRUE(log.Has("SendNVMECommandEx failed for SPID_Driver_ID \"nvme_pcie\" version \"1.2\", device file "
                        "\"vmhba3\", slot \"\""));
    NVMERequest s = Identify(data);
    // An adapter name has to match in full. The low-level status stays 0, so the return value is
    // what tells of this failure.
    EXPECT_FALSE(SendNVMECommand(Handle("vmhba"), s));   // a prefix of a listed name
    EXPECT_EQ(s.lowLevelStatus, 0);
}

} // namespace
