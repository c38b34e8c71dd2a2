/*
 * Sends ATA, NVMe and CSMI commands to an emulated host or to small recording devices, then checks
 * the bytes that went out and the results that came back. The ATA tests call the command object on
 * the fixture's drive and read the last command block the emulation received. The NVMe tests go
 * through DeviceCommandReturn::executeCommand, which also writes failures into an OperationReturn,
 * and they keep transport failures apart from commands that the drive rejects. A host has to be
 * installed before adapters or devices are used, as its emulation answers the commands.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/ATACommand.h"
#include "command/CSMICommand.h"
#include "command/DeviceCommandReturn.h"
#include "command/NVMECommand.h"
#include "command/StorageAdapterIterator.h"
#include "tests/command/CommandSimFixture.h"

using namespace CommandTest;

namespace {

class AtaCommandTest : public SimController {};

// Copies a fixed-length field, zero bytes included. Nothing checks the range, so from + length
// must stay within the buffer.
std::string text(const std::uint8_t* data, std::size_t from, std::size_t length) {
    return std::string(reinterpret_cast<const char*>(data + from), length);
}

} // namespace

TEST_F(AtaCommandTest, IdentifyReadsTextsInOrder) {
    ConcreteATADevice drive(sataDrive);
    ATAIdentify identify;
    ASSERT_TRUE(identify(drive));
    const std::vector<std::uint8_t>& cdb = Last().cdb;
    // An assertion that ends the test, because the checks below index up to byte 14.
    ASSERT_EQ(cdb.size(), 16u);
    EXPECT_EQ(cdb[0], 0x85);
    EXPECT_EQ(cdb[14], 0xEC);
    const std::uint8_t* data = identify.m_identify->bytes;
    // ATA stores its identify texts with the two bytes of each word swapped. The expected texts
    // are in reading order, so the command has to swap them after the read.
    EXPECT_EQ(text(data, 20, 4), "1S2N");
    EXPECT_EQ(text(data, 46, 4), "FW01");
    EXPECT_EQ(text(data, 54, 12), "SATA MODEL X");
    EXPECT_EQ(identify.ResultRegisters(), "00 00 00 00 00 00 00 00 00 00 50");
}

TEST_F(AtaCommandTest, FailedRunKeepsRegistersAndSkipsPostProcessing) {
    ConcreteATADevice drive(sataDrive);
    ATAReadLogExt log(0x30, 1, 1, nullptr, 0);
    EXPECT_FALSE(log(drive));
    // The registers are still filled after a failure, so a caller can learn why the drive refused:
    // status 51h has the error bit set and error 04h is the abort bit.
    EXPECT_EQ(log.resultRegisters()[ATACommand::RESULT_ERROR], 0x04);
    EXPECT_EQ(log.resultRegisters()[ATACommand::RESULT_STATUS], 0x51);
    EXPECT_EQ(Last().cdb[14], 0x2F);
    EXPECT_EQ(Last().cdb[8], 0x30);    // LBA (7:0): the log address
    EXPECT_EQ(Last().cdb[10], 0x01);   // LBA (15:8): the page
}

TEST_F(AtaCommandTest, SanitizeRegisters) {
    ConcreteATADevice drive(sataDrive);
    ATASanitizeOverwrite overwrite(true);
    overwrite(drive);
    // A copy, since the same variable is filled again from the second command.
    std::vector<std::uint8_t> cdb = Last().cdb;
    EXPECT_EQ(cdb[14], 0xB4);
    EXPECT_EQ(cdb[4], 0x14);    // features (7:0)
    EXPECT_EQ(cdb[6], 0x11);    // count (7:0)
    // The 16-byte pass-through block does not hold the LBA bytes in sequence. These four are LBA
    // (31:0), and joining them with OR checks in one step that all are zero.
    EXPECT_EQ(cdb[8] | cdb[10] | cdb[12] | cdb[7], 0);
    EXPECT_EQ(cdb[9], 0x57);    // LBA (39:32)
    EXPECT_EQ(cdb[11], 0x4F);   // LBA (47:40)
    EXPECT_TRUE(overwrite.isCommandAborted());   // the emulated drive does not sanitize

    ATASanitizeCryptoScramble crypto(false);
    crypto(drive);
    cdb = Last().cdb;
    EXPECT_EQ(cdb[4], 0x11);
    EXPECT_EQ(cdb[6], 0x00);
    // Put back in order from the top, bytes 7, 12, 10 and 8 give LBA (31:0) = 43727970h.
    EXPECT_EQ(cdb[7], 0x43);    // LBA (31:24)
    EXPECT_EQ(cdb[12], 0x72);   // LBA (23:16)
    EXPECT_EQ(cdb[10], 0x79);
    EXPECT_EQ(cdb[8], 0x70);
    // This command is not sent; only the two flags it is built with are checked.
    ATAGetSanitizeStatus status;
    EXPECT_TRUE(status.NoCache());
    EXPECT_TRUE(status.PassThrough());
}

TEST(NVMECommands, IdentifyControllerThroughTheNVMeAdapter) {
    Sim::Scenario s;
    std::string error;
    ASSERT_TRUE(Sim::Scenario::Parse(R"({"controllers": [{"serial": "NV00", "productId": "VEK NVMe 1", "firmware": "N1",
        "transport": "nvme", "driver": "nvme",
        "pci": {"vendor": "0xfe57", "device": "0x7b01", "subvendor": "0xfe58", "subdevice": "0x0201",
                "address": "0000:07:00.0"}}]})",
                                     s, error))
        << error;
    // The host is installed before the iterator below looks for adapters, and it stays in scope
    // while the drive is used.
    Sim::Host sim(s);
    sim.Install();
    SetCommandCacheState(false);
    StorageAdapterIterator adapters;
    ASSERT_EQ(adapters.m_nvmeAdapters.size(), 1u);
    ConcreteNVMEDevice drive(adapters.m_nvmeAdapters.front());

    NVMEIdentifyController identify;
    // The data buffer is filled with 55h before the command is sent. The failure tests rely on
    // this to tell an untouched buffer from one that the drive filled with zeros.
    EXPECT_EQ(identify.m_identify->bytes[100], 0x55);
    EXPECT_EQ(identify.Request().command[NVMECommand::WORD_OPCODE], 0x06u);
    // Opcode 06h is Identify, and CDW10 selects what to identify: 1 for the controller here, 0 for
    // a namespace further down.
    EXPECT_EQ(identify.Request().command[NVMECommand::WORD_CDW10], 1u);
    EXPECT_EQ(identify.Request().command[NVMECommand::WORD_DATA_LENGTH], 4096u);
    Core::OperationReturn result;
    ASSERT_TRUE(DeviceCommandReturn::executeCommand(identify, drive, result));
    EXPECT_EQ(text(identify.m_identify->bytes, 4, 4), "NV00");
    EXPECT_EQ(text(identify.m_identify->bytes, 24, 10), "VEK NVMe 1");

    NVMEIdentifyNamespace ns;
    EXPECT_EQ(ns.Request().command[NVMECommand::WORD_NAMESPACE], 1u);
    EXPECT_EQ(ns.Request().command[NVMECommand::WORD_CDW10], 0u);
}

TEST(NVMECommands, TransportFailurePublishesLowLevelStatus) {
    // The host has no scenario, so nothing answers at the device node and the command fails before
    // any drive can complete it.
    Sim::Host sim;
    sim.Install();
    Core::SysMod::PropertyTable t;
    t[Core::SysMod::PROP_DEVICE_NODE] = "/dev/missing";
    ConcreteNVMEDevice drive(Core::SysMod::toDeviceInfo(t));
    NVMEIdentifyController identify;
    Core::OperationReturn result;
    EXPECT_FALSE(DeviceCommandReturn::executeCommand(identify, drive, result));
    EXPECT_TRUE(result.hasAttribute(Interface::ZELTMod::OperationReturn::ATTR_NAME_LOW_LEVEL_STATUS));
    EXPECT_EQ(result.getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_STATUS), "ATTR_VALUE_STATUS_FAILURE");
    EXPECT_EQ(identify.m_identify->bytes[0], 0x55);
}

namespace {
// A drive that carries every command and completes it with one status.
struct CompletingNVMEDevice : NVMEDevice {
    // 0 completes the command successfully; a test sets another value to have it rejected.
    std::uint16_t completion = 0;
    // Mutable because the send function is const in the interface.
    mutable std::uint32_t lastNamespace = 0;
    bool sendNVMECommand(NVMECommand& command) const override {
        lastNamespace = command.Request().command[NVMECommand::WORD_NAMESPACE];
        command.Request().status = completion;
        // True means only that the command was carried. A rejection shows in the status alone,
        // which lets the tests separate the two kinds of failure.
        return true;
    }
};
} // namespace

TEST(NVMECommands, ARejectedCommandPublishesItsCompletionStatus) {
    CompletingNVMEDevice drive;
    drive.completion = 0x0B;   // invalid namespace
    NVMEIdentifyNamespace identify;
    Core::OperationReturn result;
    EXPECT_FALSE(DeviceCommandReturn::executeCommand(identify, drive, result));
    EXPECT_EQ(drive.lastNamespace, 1u);
    namespace OR = Interface::ZELTMod::OperationReturn;
    // The transport worked, so no low-level status is published. The completion 0Bh appears as
    // decimal 11 in both the SCSI and the NVMe attribute.
    EXPECT_FALSE(result.hasAttribute(OR::ATTR_NAME_LOW_LEVEL_STATUS));
    EXPECT_EQ(result.getValueFor(OR::ATTR_NAME_SCSI_COMMAND_STATUS), "11");
    EXPECT_EQ(result.getValueFor(OR::ATTR_NAME_NVME_COMMAND_STATUS), "11");
    EXPECT_EQ(result.getValueFor(OR::ATTR_NAME_STATUS), "ATTR_VALUE_STATUS_FAILURE");
    EXPECT_EQ(identify.m_identify->bytes[0], 0x55);
    EXPECT_EQ(identify.m_identify->bytes[4095], 0x55);

    // A later command on the failed return is not sent.
    drive.lastNamespace = 0;
    NVMEIdentifyController controller;
    // A skipped command still returns true, so after a chain of commands the result object has to
    // be checked and not the last return value.
    EXPECT_TRUE(DeviceCommandReturn::executeCommand(controller, drive, result));
    EXPECT_EQ(drive.lastNamespace, 0u);
}

namespace {
// Keeps the requests the command hands to the device.
struct RecordingCSMIDevice : CSMIDevice {
    mutable std::vector<bool> pauses;
    bool sendCSMICommand(Interface::SysMod::Command::CSMIRequest& request) const override {
        pauses.push_back(request.pause);
        return true;
    }
};
} // namespace

TEST(CSMICommands, PauseThenResume) {
    RecordingCSMIDevice device;
    CSMIPauseResumeActivity pause(true), resume(false);
    EXPECT_TRUE(pause(device));
    EXPECT_TRUE(resume(device));
    // The inner parentheses keep the comma of the braces from splitting the macro's arguments.
    EXPECT_EQ(device.pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(pause.hasStatusDescription());
    // The description is empty text and not a null pointer, from which a std::string must not be
    // built.
    EXPECT_EQ(std::string(pause.statusDescription()), "");
}
