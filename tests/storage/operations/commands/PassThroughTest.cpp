// Raw SCSI, controller and ATA commands passed through to a simulated
// controller and its drives, and the re-query of its devices.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "command/ATACommand.h"
#include "command/ControllerTraits.h"
#include "command/InquiryCommands.h"
#include "command/ReaderCommands.h"
#include "core/Filter.h"
#include "storage/operations/commands/PassThroughCommands.h"
#include "storage/operations/commands/PassThroughNames.h"
#include "storage/operations/commands/RequeryPhysicalDevice.h"
#include "tests/storage/ControllerDrivesSim.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace DV = Interface::StorageMod::Device;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Status = Interface::ZELTMod::OperationReturn;
using DiscoverySim::DevicePtr;
using Interface::SysMod::Command::BMICRequest;
using Interface::SysMod::Command::SCSIRequest;

const char* const kHost = R"({"controllers": [
  {"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 5, "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "drives": [
     {"port": "1I", "box": 1, "bay": 1, "blocks": 2000000, "model": "M", "serial": "D0"},
     {"port": "1I", "box": 1, "bay": 2, "blocks": 2000000, "model": "M", "serial": "D1", "interface": "SATA",
      "index": 5}]}]})";

typedef Common::shared_ptr<Core::DeviceOperation> OpPtr;

template <class T>
void Set(const OpPtr& op, const char* name, const T& value) {
    op->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                    Core::DeviceOperation::NamedValue(name, Core::AttributeValue(value))));
}

class PassThrough : public DiscoverySim::ControllerDrives {
protected:
    PassThrough() : DiscoverySim::ControllerDrives(kHost, 2) {}
};

// A request record for a six-byte command block with the caller's own sense buffer.
struct ScsiRecord {
    explicit ScsiRecord(std::vector<std::uint8_t> block, std::uint32_t length = 0) : cdb(block), data(length ? length : 1) {
        std::memset(&request, 0, sizeof request);
        request.transferType = length ? Interface::SysMod::Command::TRANSFER_IN : Interface::SysMod::Command::TRANSFER_NONE;
        request.cdb = cdb.data();
        request.cdbLength = static_cast<std::uint8_t>(cdb.size());
        request.buffer = length ? data.data() : nullptr;
        request.bufferSize = length;
        request.senseBuffer = sense;
        request.senseSize = sizeof sense;
        request.timeout = 10;
    }
    std::vector<std::uint8_t> cdb;
    std::vector<std::uint8_t> data;
    std::uint8_t sense[128] = {};
    SCSIRequest request;
};

TEST_F(PassThrough, ScsiRequestsReportTheirStatusAndFetchSenseAfterAnyOtherThanGood) {
    ScsiRecord ready({0x00, 0, 0, 0, 0, 0});
    OpPtr read(new Operations::ReadSCSICommand());
    Set(read, DV::ATTR_NAME_SCSI_REQUEST, &ready.request);
    Core::OperationReturn good = drives[0]->perform(read);
    EXPECT_TRUE(good);
    EXPECT_EQ(good.getValueFor(Status::ATTR_NAME_SCSI_STATUS), "0");
    EXPECT_FALSE(good.hasAttribute(Status::ATTR_NAME_SCSI_SENSE_KEY));
    EXPECT_EQ(Sent(), 1u);

    // READ(10) past the end of the drive: CHECK CONDITION, then a REQUEST SENSE.
    ScsiRecord past({0x28, 0, 0xFF, 0xFF, 0xFF, 0xF0, 0, 0, 1, 0}, 512);
    OpPtr again(new Operations::ReadSCSICommand());
    Set(again, DV::ATTR_NAME_SCSI_REQUEST, &past.request);
    sim.Controllers().ClearHistory();
    Core::OperationReturn checked = drives[0]->perform(again);
    EXPECT_FALSE(checked);
    EXPECT_EQ(checked.getValueFor(Status::ATTR_NAME_SCSI_STATUS), "2");
    EXPECT_TRUE(checked.hasAttribute(Status::ATTR_NAME_SCSI_SENSE_KEY));
    EXPECT_TRUE(checked.hasAttribute(Status::ATTR_NAME_SCSI_ASC));
    ASSERT_EQ(Sent(), 2u);
    EXPECT_EQ(sim.Controllers().History()[1].cdb.at(0), 0x03);
    // The sense of the failed command went to the caller's own buffer.
    EXPECT_EQ(past.sense[0] & 0x7F, 0x70);

    // Without a REQUEST SENSE after it, the failure reports the sense that
    // buffer got, not zeros: ILLEGAL REQUEST, block out of range (21h).
    ScsiRecord written({0x28, 0, 0xFF, 0xFF, 0xFF, 0xF0, 0, 0, 1, 0}, 512);
    OpPtr write(new Operations::WriteSCSICommand());
    Set(write, DV::ATTR_NAME_SCSI_REQUEST, &written.request);
    Core::OperationReturn failed = drives[0]->perform(write);
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.getValueFor(Status::ATTR_NAME_SCSI_SENSE_KEY), "5");
    EXPECT_EQ(failed.getValueFor(Status::ATTR_NAME_SCSI_ASC), "33");
}

TEST_F(PassThrough, ArgumentsOfTheWrongKindAreRefusedAndNothingIsSent) {
    ScsiRecord ready({0x00, 0, 0, 0, 0, 0});
    std::uint8_t senseBuffer[32] = {};
    SCSIRequestSense derived(senseBuffer, sizeof senseBuffer);
    struct Case {
        const char* what;
        std::function<Core::DeviceOperation*()> make;
        std::function<void(const OpPtr&)> arguments;
        const char* status;
        const char* argument;
    } cases[] = {
        {"write scsi without arguments", [] { return new Operations::WriteSCSICommand(); }, [](const OpPtr&) {},
         Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, DV::ATTR_NAME_SCSI_COMMAND},
        {"read scsi without arguments", [] { return new Operations::ReadSCSICommand(); }, [](const OpPtr&) {},
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DV::ATTR_NAME_SCSI_COMMAND},
        {"a request given as text", [] { return new Operations::ReadSCSICommand(); },
         [](const OpPtr& op) { Set(op, DV::ATTR_NAME_SCSI_REQUEST, std::string("0x7ffd12345678")); },
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DV::ATTR_NAME_SCSI_REQUEST},
        {"an address given as a number", [] { return new Operations::WriteSCSICommand(); },
         [&](const OpPtr& op) {
             Set(op, DV::ATTR_NAME_SCSI_REQUEST, static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(&ready.request)));
         },
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DV::ATTR_NAME_SCSI_REQUEST},
        {"a derived command not typed as its base", [] { return new Operations::WriteSCSICommand(); },
         [&](const OpPtr& op) { Set(op, DV::ATTR_NAME_SCSI_COMMAND, &derived); },
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DV::ATTR_NAME_SCSI_COMMAND},
        {"a null request", [] { return new Operations::ReadSCSICommand(); },
         [](const OpPtr& op) { Set(op, DV::ATTR_NAME_SCSI_REQUEST, static_cast<SCSIRequest*>(nullptr)); },
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DV::ATTR_NAME_SCSI_REQUEST},
        {"write controller command without arguments", [] { return new Operations::WriteBMICCommand(); },
         [](const OpPtr&) {}, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DV::ATTR_NAME_BMIC_COMMAND},
        {"read controller command without arguments", [] { return new Operations::ReadBMICCommand(); },
         [](const OpPtr&) {}, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, DV::ATTR_NAME_BMIC_COMMAND},
        {"a controller request given as text", [] { return new Operations::WriteBMICCommand(); },
         [](const OpPtr& op) { Set(op, DV::ATTR_NAME_BMIC_REQUEST, std::string("4096")); },
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DV::ATTR_NAME_BMIC_REQUEST},
        {"ata without arguments", [] { return new Operations::SendATACommand(); }, [](const OpPtr&) {},
         Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, DV::ATTR_NAME_ATA_COMMAND},
    };
    for (const Case& c : cases) {
        OpPtr op(c.make());
        c.arguments(op);
        DevicePtr target = std::string(c.what).find("controller") != std::string::npos ? controller : drives[1];
        Core::OperationReturn result = target->perform(op);
        EXPECT_EQ(result.getValueFor(Status::ATTR_NAME_STATUS), c.status) << c.what;
        EXPECT_EQ(result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME), c.argument) << c.what;
    }
    EXPECT_EQ(Sent(), 0u);
}

TEST_F(PassThrough, SmpAndAtaArgumentProblemsNameTheirArgumentAndSendNothing) {
    struct Case {
        const char* what;
        std::function<Core::DeviceOperation*()> make;
        const char* argument;
        const char* status;
        const char* reported;
    } cases[] = {
        {"smp without arguments", [] { return new Operations::SendSMPCommand(); }, nullptr,
         Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, DV::ATTR_NAME_SMP_COMMAND},
        {"smp request as text", [] { return new Operations::SendSMPCommand(); }, DV::ATTR_NAME_SMP_REQUEST,
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DV::ATTR_NAME_SMP_REQUEST},
        {"smp command as text", [] { return new Operations::SendSMPCommand(); }, DV::ATTR_NAME_SMP_COMMAND,
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DV::ATTR_NAME_SMP_COMMAND},
        {"ata request as text", [] { return new Operations::SendATACommand(); }, DV::ATTR_NAME_ATA_REQUEST,
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DV::ATTR_NAME_ATA_REQUEST},
        {"ata command as text", [] { return new Operations::SendATACommand(); }, DV::ATTR_NAME_ATA_COMMAND,
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DV::ATTR_NAME_ATA_COMMAND},
    };
    for (const Case& c : cases) {
        // Visited directly: the SMP filter refuses a drive before any argument is read.
        OpPtr op(c.make());
        if (c.argument != nullptr)
            Set(op, c.argument, std::string("0x7ffd12345678"));
        Core::OperationReturn result = op->visit(*drives[1]);
        EXPECT_EQ(result.getValueFor(Status::ATTR_NAME_STATUS), c.status) << c.what;
        EXPECT_EQ(result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME), c.reported) << c.what;
    }
    EXPECT_EQ(Sent(), 0u);
}

TEST_F(PassThrough, CommandsOnDevicesWithoutTheirAccessFailInsteadOfSucceeding) {
    struct Case {
        const char* what;
        std::function<Core::DeviceOperation*()> make;
        const char* status;
        const char* reason;
    } cases[] = {
        {"write scsi", [] { return new Operations::WriteSCSICommand(); }, Status::ATTR_VALUE_STATUS_FAILURE,
         DV::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_SCSI_DEVICE},
        {"read scsi", [] { return new Operations::ReadSCSICommand(); }, Status::ATTR_VALUE_STATUS_FAILURE,
         DV::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_SCSI_DEVICE},
        {"write controller command", [] { return new Operations::WriteBMICCommand(); },
         Status::ATTR_VALUE_STATUS_FAILURE, ""},
        {"ata", [] { return new Operations::SendATACommand(); }, Status::ATTR_VALUE_STATUS_NOT_SUPPORTED, ""},
        {"smp", [] { return new Operations::SendSMPCommand(); }, Status::ATTR_VALUE_STATUS_NOT_SUPPORTED, ""},
    };
    for (const Case& c : cases) {
        // Visited directly: the root offers none of them.
        OpPtr op(c.make());
        Core::OperationReturn result = op->visit(*root);
        EXPECT_EQ(result.getValueFor(Status::ATTR_NAME_STATUS), c.status) << c.what;
        EXPECT_EQ(result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON), c.reason) << c.what;
    }

    // The controller-command read names a missing argument before it looks at
    // the device; with its command set it fails there too.
    OpPtr unset(new Operations::ReadBMICCommand());
    Core::OperationReturn missing = unset->visit(*root);
    EXPECT_EQ(missing.getValueFor(Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING);
    EXPECT_EQ(missing.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME), DV::ATTR_NAME_BMIC_COMMAND);
    SenseControllerCommand<IdentifyControllerTrait> identify;
    OpPtr set(new Operations::ReadBMICCommand());
    Set(set, DV::ATTR_NAME_BMIC_COMMAND, static_cast<BmicCommand*>(&identify));
    EXPECT_EQ(set->visit(*root).getValueFor(Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(Sent(), 0u);
}

TEST_F(PassThrough, ControllerCommandsRunAsObjectsOrRawRecords) {
    SenseControllerCommand<IdentifyControllerTrait> identify;
    OpPtr byObject(new Operations::ReadBMICCommand());
    Set(byObject, DV::ATTR_NAME_BMIC_COMMAND, static_cast<BmicCommand*>(&identify));
    EXPECT_TRUE(controller->perform(byObject));
    ASSERT_EQ(Sent(), 1u);

    std::vector<std::uint8_t> data(1024, 0);
    BMICRequest raw;
    std::memset(&raw, 0, sizeof raw);
    raw.transferType = Interface::SysMod::Command::TRANSFER_IN;
    raw.command = 0x11;
    raw.buffer = data.data();
    raw.bufferSize = static_cast<std::uint32_t>(data.size());
    raw.timeout = 10;
    OpPtr byRecord(new Operations::WriteBMICCommand());
    Set(byRecord, DV::ATTR_NAME_BMIC_REQUEST, &raw);
    EXPECT_TRUE(controller->perform(byRecord));
    ASSERT_EQ(Sent(), 2u);
    EXPECT_EQ(sim.Controllers().History()[1].cdb.at(6), 0x11);
    EXPECT_NE(std::vector<std::uint8_t>(data.begin(), data.begin() + 64), std::vector<std::uint8_t>(64, 0));

    // An opcode the controller refuses fails with its status published.
    BMICRequest refused = raw;
    refused.command = 0xEE;
    OpPtr failing(new Operations::WriteBMICCommand());
    Set(failing, DV::ATTR_NAME_BMIC_REQUEST, &refused);
    Core::OperationReturn result = controller->perform(failing);
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.hasAttribute(Status::ATTR_NAME_SCSI_STATUS) ||
                result.hasAttribute(Status::ATTR_NAME_LOW_LEVEL_STATUS));
}

// A controller request record with the caller's own sense buffer: `senseSize`
// bytes at the start of a larger array whose bytes past it are marked.
struct BmicRecord {
    BmicRecord(std::uint8_t opcode, std::uint32_t senseSize) : data(1024, 0) {
        std::memset(&request, 0, sizeof request);
        std::memset(sense, 0xAB, sizeof sense);
        request.transferType = Interface::SysMod::Command::TRANSFER_IN;
        request.command = opcode;
        request.buffer = data.data();
        request.bufferSize = static_cast<std::uint32_t>(data.size());
        request.timeout = 10;
        request.senseBuffer = senseSize != 0 ? sense : nullptr;
        request.senseSize = senseSize != 0 ? senseSize : 32;
    }
    std::vector<std::uint8_t> data;
    std::uint8_t sense[64];
    BMICRequest request;
};

TEST_F(PassThrough, ARawControllerRequestIsSentAgainAfterAUnitAttentionOrABecomingReady) {
    sim.Model().controllers[0].unitAttentions = 1;
    sim.Model().controllers[0].notReady = 1;
    sim.Controllers().ResetConditions();
    sim.SimClock().ClearSleeps();
    BmicRecord identify(0x11, 32);
    OpPtr op(new Operations::WriteBMICCommand());
    Set(op, DV::ATTR_NAME_BMIC_REQUEST, &identify.request);
    Core::OperationReturn result = controller->perform(op);
    EXPECT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
    // The caller's record went out whole each time.
    ASSERT_EQ(Sent(), 3u);
    for (const auto& sent : sim.Controllers().History())
        EXPECT_EQ(sent.cdb.at(6), 0x11);
    EXPECT_EQ(sim.SimClock().Sleeps(), (std::vector<std::uint32_t>{2000u, 2000u}));
    EXPECT_NE(std::vector<std::uint8_t>(identify.data.begin(), identify.data.begin() + 64),
              std::vector<std::uint8_t>(64, 0));
}

TEST_F(PassThrough, ARawControllerRequestReportsTheSenseItsOwnBufferGotAndReadsNoBytePastIt) {
    const struct {
        const char* what;
        std::uint32_t senseSize;   // 0: no sense buffer
        const char* key;
        const char* asc;
    } cases[] = {
        // The opcode is refused: ILLEGAL REQUEST, invalid command (20h).
        {"a whole sense buffer", 32, "5", "32"},
        {"a buffer that ends before the ASC", 8, "5", "0"},
        {"no buffer does not crash", 0, "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BmicRecord refused(0xEE, c.senseSize);
        OpPtr op(new Operations::WriteBMICCommand());
        Set(op, DV::ATTR_NAME_BMIC_REQUEST, &refused.request);
        Core::OperationReturn result = controller->perform(op);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.getValueFor(Status::ATTR_NAME_SCSI_STATUS), "2");
        EXPECT_EQ(result.getValueFor(Status::ATTR_NAME_SCSI_SENSE_KEY), c.key);
        EXPECT_EQ(result.getValueFor(Status::ATTR_NAME_SCSI_ASC), c.asc);
        EXPECT_EQ(result.getValueFor(Status::ATTR_NAME_SCSI_ASCQ), "0");
    }
}

TEST_F(PassThrough, AtaIdentifyReturnsTheResultRegisters) {
    ATAIdentify identify;
    OpPtr op(new Operations::SendATACommand());
    Set(op, DV::ATTR_NAME_ATA_COMMAND, static_cast<ATACommand*>(&identify));
    Core::OperationReturn result = drives[1]->perform(op);
    EXPECT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
    const std::string registers = result.getValueFor(Status::ATTR_NAME_ATA_RESULT_REGISTERS);
    EXPECT_EQ(registers.size(), 32u);
    EXPECT_EQ(registers, identify.ResultRegisters());
}

TEST_F(PassThrough, RequeryNamesTheDeviceNumberOrEveryDevice) {
    const Sim::Controller& model = *sim.Model().FindController("C1");
    EXPECT_TRUE(Run<Operations::RequeryPhysicalDevice>(drives[1]));
    EXPECT_TRUE(Run<Operations::RequeryPhysicalDevice>(controller));
    drives[0]->Receive(Core::Attribute(PD::ATTR_NAME_DEVICE_NUMBER, Core::AttributeValue(std::string("7000"))));
    // A number the controller cannot address: the controller refuses it.
    EXPECT_FALSE(Run<Operations::RequeryPhysicalDevice>(drives[0]));
    EXPECT_EQ(model.requeried, (std::vector<std::uint32_t>{5u, 0xFFFFFFFFu}));
    ASSERT_EQ(Sent(), 3u);
    EXPECT_EQ(sim.Controllers().History()[0].cdb.at(6), 0x9A);
}

TEST_F(PassThrough, RequeryIsOfferedOnlyWhereTheControllerSupportsIt) {
    Common::shared_ptr<Core::Filter> filter = Operations::RequeryPhysicalDevice().pFilter();
    Core::FilterReturn refused = filter->apply(drives[0]);
    EXPECT_FALSE(refused);
    SetTrue(controller, AC::ATTR_NAME_REQUERY_COMMAND_SUPPORTED);
    EXPECT_TRUE(filter->apply(drives[0]));
    EXPECT_FALSE(filter->apply(root));
}

TEST_F(PassThrough, FiltersOfferEachKindWhereItsAccessAndTheDriveAllowIt) {
    auto text = [](const DevicePtr& d, const char* name, const char* value) {
        d->Receive(Core::Attribute(name, Core::AttributeValue(std::string(value))));
    };
    text(drives[0], PD::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED");
    text(drives[0], PD::ATTR_NAME_PROTOCOL, "ATTR_VALUE_PROTOCOL_SAS");
    text(drives[1], PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_OK);
    text(drives[1], PD::ATTR_NAME_PROTOCOL, PD::ATTR_VALUE_PROTOCOL_SATA);
    namespace Reasons = Interface::StorageMod::UnavailableOperationReason;
    const char* const notApplicable = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
    const struct {
        const char* what;
        std::function<Core::DeviceOperation*()> make;
        DevicePtr device;
        const char* reason;   // null: offered
    } cases[] = {
        {"write scsi on a failed drive", [] { return new Operations::WriteSCSICommand(); }, drives[0],
         Reasons::ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_PHYSICAL_DRIVE},
        {"read scsi on a failed drive", [] { return new Operations::ReadSCSICommand(); }, drives[0], nullptr},
        {"write scsi on a working drive", [] { return new Operations::WriteSCSICommand(); }, drives[1], nullptr},
        {"ata on a sas drive", [] { return new Operations::SendATACommand(); }, drives[0], notApplicable},
        {"ata on a sata drive", [] { return new Operations::SendATACommand(); }, drives[1], nullptr},
        {"ata on the controller", [] { return new Operations::SendATACommand(); }, controller,
         Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_AN_ATA_DEVICE},
        {"controller command on the controller", [] { return new Operations::WriteBMICCommand(); }, controller, nullptr},
        {"controller command on the root", [] { return new Operations::ReadBMICCommand(); }, root,
         Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_BMIC_DEVICE},
        {"smp on a drive", [] { return new Operations::SendSMPCommand(); }, drives[1], notApplicable},
    };
    for (const auto& c : cases) {
        OpPtr op(c.make());
        const Core::FilterReturn verdict = op->pFilter()->apply(c.device);
        EXPECT_EQ(static_cast<bool>(verdict), c.reason == nullptr) << c.what;
        if (c.reason != nullptr) {
            EXPECT_EQ(verdict.getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON),
                      c.reason)
                << c.what;
        }
    }
}

} // namespace
