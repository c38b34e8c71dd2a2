// The target kinds of "flash": the parameters each takes, the operations
// it enables, its arguments and risk question, and the drive readiness
// wait and re-query after the write.

#include <cstdint>

#include "cli/commands/ArrayCommandHelpers.h"
#include "cli/console/CError.h"
#include "cli/language/CLIHelpers.h"
#include "cli/facade/CMFacade.h"
#include "cli/commands/FlashRun.h"
#include "cli/operations/OperationNames.h"
#include "command/InquiryCommands.h"
#include "command/SCSIDevice.h"
#include "core/DeviceFinder.h"
#include "flash/FlashImage.h"
#include "flash/FlashModNames.h"
#include "foundation/Conversion.h"
#include "foundation/Thread.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/ArrayController.h"

namespace FlashCommand {

namespace {

namespace N = FacadeNames;
namespace FAC = Interface::FlashMod::ArrayController;
namespace FSEP = Interface::FlashMod::SEP;
namespace FPD = Interface::FlashMod::PhysicalDrive;
namespace FSE = Interface::FlashMod::StorageEnclosure;
namespace SE = Interface::StorageMod::StorageEnclosure;

// Largest SES transfer, and largest mode-5 SES image sent whole.
const std::uint32_t kWriteLimit = 64512;

const struct {
    const char* typed;
    const char* number;
} kModes[] = {{"5", "5"}, {"7", "7"}, {"e", "14"}, {"e+f", "239"}};

const char kModeOptions[] = "Available options are:\n   5\n   7\n   E\n   E+F";
const char kImmediateOptions[] = "Available options are:\n   disable\n   enable";
const char kOfaPending[] = "Online Firmware Activation is running or pending on this controller. Most operations are "
                           "not available during this time.\n";
const char kDriveQuestion[] =
    "Please make sure you understand the risks inherent to flashing a physical drive. Attempting to flash a physical "
    "drive with incorrect parameters may make the drive unusable. Proceed at your own risk. Continue? (y/n)";
const char kSepQuestion[] =
    "Please make sure you understand the risks inherent to flashing a SEP. Attempting to flash an active/online SEP "
    "with incorrect parameters may make the device unusable. Proceed at your own risk. Continue? (y/n)";
const char kBackplaneQuestion[] =
    "Please make sure you understand the risks inherent to flashing a backplane device. Attempting to flash a "
    "backplane device with incorrect parameters may make it unusable. Proceed at your own risk. Continue? (y/n)";

// A drive gets at most this many TEST UNIT READY commands to become ready.
const int kReadyCommands = 59;
const unsigned int kReadyWaitMs = 500;

std::string pop(Run& run, const char* name, const char* absent) {
    return CLI_HELPERS::popValue(run.utils.m_paramList, name, absent);
}

bool modeChecked(Run& run) {
    for (const auto& row : kModes)
        if (run.mode == row.typed) {
            run.modeNumber = row.number;
            return true;
        }
    run.error = true;
    if (run.mode != "?")
        CError::logError(run.printer, "Invalid parameters. mode ", "", 1);
    run.printer.print_ln(kModeOptions);
    return false;
}

// `limit` 0: no upper bound.
bool transferSizeChecked(Run& run, std::uint32_t limit) {
    run.transferSize = pop(run, "transfersize", "");
    const std::string& text = run.transferSize;
    if (text.empty())
        return true;
    const unsigned int number = Conversion::toNumber<unsigned int>(text);
    if (run.mode == "5")
        run.refuse("Invalid parameters. transfersize should not be specified with mode 5");
    else if (Conversion::toString(number) != text)
        run.refuse("Invalid parameters. transfersize invalid");
    else if (limit != 0 && number > limit)
        run.refuse("Invalid parameters. transfersize can not be larger than " + Conversion::toString(limit) +
                   " bytes.");
    return !run.error;
}

bool isUbmBackplane(const DevicePtr& device) {
    return device->hasAttributeAndIsTrue(SE::ATTR_NAME_BACKPLANE_PIC_PRESENT) &&
           device->hasAttribute(SE::ATTR_NAME_BACKPLANE_PIC_TYPE) &&
           device->getValueFor(SE::ATTR_NAME_BACKPLANE_PIC_TYPE) == SE::ATTR_VALUE_BACKPLANE_PIC_TYPE_UBM;
}

// False (and the run stopped, silently) when the answer is no.
bool confirmed(Run& run, const char* question) {
    if (run.forced || ArrayCommand::confirmed(question))
        return true;
    run.error = true;
    return false;
}

void setModeArguments(Run& run, Core::DeviceOperation& operation, const char* modeName, const char* sizeName) {
    SetText(operation, modeName, run.modeNumber);
    if (!run.transferSize.empty())
        SetText(operation, sizeName, run.transferSize);
}

void driveChecks(Run& run) {
    run.operation = FPD::OPERATION_WRITE_FLASH_PHYSICAL_DRIVE;
    run.immediate = pop(run, "immediate", "");
    run.mode = pop(run, "mode", "");
    if (!run.immediate.empty()) {
        run.refuse("Invalid parameters. immediate ");
        return;
    }
    if (!modeChecked(run) || !transferSizeChecked(run, 0))
        return;
    Core::Device::RegisterOperation(N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, N::OPERATION_REQUERY_PHYSICAL_DEVICE);
    Core::Device::RegisterOperation(N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, FPD::OPERATION_WRITE_FLASH_PHYSICAL_DRIVE);
}

bool drivePrepare(Run& run, Core::DeviceOperation& operation) {
    setModeArguments(run, operation, FPD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, FPD::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE);
    run.requeryAfter = true;
    return confirmed(run, kDriveQuestion);
}

void sepFirmwareChecks(Run& run) {
    run.operation = FSEP::OPERATION_WRITE_FLASH_SEP_FIRMWARE;
    run.immediate = pop(run, "immediate", "disable");
    if (run.immediate == "enable" || run.immediate == "disable")
        return;
    if (run.immediate == "?") {
        run.error = true;
        run.printer.print_ln(kImmediateOptions);
        return;
    }
    run.refuse("Invalid parameters. immediate ");
}

void sesFirmwareChecks(Run& run) {
    run.operation = FSEP::OPERATION_WRITE_FLASH_SES_FIRMWARE;
    if (!modeChecked(run) || !transferSizeChecked(run, kWriteLimit))
        return;
    if (run.transferSize.empty() && run.mode == "5" && run.size > kWriteLimit) {
        run.refuse("Invalid parameters. firmware image too large.");
        return;
    }
    run.immediate = pop(run, "immediate", "");
    if (!run.immediate.empty())
        run.refuse("Invalid parameters. immediate= should not be specified with mode=");
}

void sepChecks(Run& run) {
    run.mode = pop(run, "mode", "");
    if (run.mode.empty())
        sepFirmwareChecks(run);
    else
        sesFirmwareChecks(run);
    if (run.error)
        return;
    Core::Device::RegisterOperation(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, FAC::OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE);
    Core::Device::RegisterOperation(N::ATTR_VALUE_TYPE_SEP, FAC::OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE);
    Core::Device::RegisterOperation(N::ATTR_VALUE_TYPE_SEP, N::OPERATION_REQUERY_PHYSICAL_DEVICE);
    Core::Device::RegisterOperation(N::ATTR_VALUE_TYPE_SEP, run.operation);
    run.target->Refresh();
}

bool sepPrepare(Run& run, Core::DeviceOperation& operation) {
    // The SES operation reads the drive operation's write-buffer names.
    if (run.operation == FSEP::OPERATION_WRITE_FLASH_SES_FIRMWARE)
        setModeArguments(run, operation, FPD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, FPD::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE);
    else
        SetText(operation, FSEP::ATTR_NAME_RESET_SEP,
                run.immediate == "enable" ? FSEP::ATTR_VALUE_RESET_SEP_TRUE : FSEP::ATTR_VALUE_RESET_SEP_FALSE);
    run.requeryAfter = true;
    return confirmed(run, kSepQuestion);
}

void controllerChecks(Run& run) {
    run.operation = FAC::OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE;
    Core::Device::RegisterOperation(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, FAC::OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE);
    Core::Device::RegisterOperation(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, FAC::OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE);
    const DevicePtr controller = CMFacade::controller(run.target);
    if (Schema::ArrayController::IsOFARunning(controller) || Schema::ArrayController::IsOFADelayedOrPending(controller))
        run.refuse(kOfaPending);
}

bool controllerPrepare(Run&, Core::DeviceOperation&) {
    return true;
}

// Without a UBM backplane no operation is chosen, and the availability
// check reports its default text.
void enclosureChecks(Run& run) {
    if (!isUbmBackplane(run.target))
        return;
    run.operation = FSE::OPERATION_WRITE_FLASH_BACKPLANE_PIC;
    Core::Device::RegisterOperation(N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, FAC::OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE);
    Core::Device::RegisterOperation(N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, FSE::OPERATION_WRITE_FLASH_BACKPLANE_PIC);
}

// The target list becomes every UBM backplane of the selected one's box.
bool enclosurePrepare(Run& run, Core::DeviceOperation&) {
    Core::DeviceFinder finder(run.target->pParent());
    const std::pair<const char*, std::string> criteria[] = {
        {N::ATTR_NAME_TYPE, N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE},
        {N::ATTR_NAME_BOX, run.target->getValueFor(N::ATTR_NAME_BOX)},
        {SE::ATTR_NAME_BACKPLANE_PIC_PRESENT, SE::ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE},
        {SE::ATTR_NAME_BACKPLANE_PIC_TYPE, SE::ATTR_VALUE_BACKPLANE_PIC_TYPE_UBM},
    };
    for (const auto& criterion : criteria)
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(criterion.first,
                                                                            Core::AttributeValue(criterion.second)));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    StorageUTILS::TargetList& targets = run.utils.m_targetList;
    targets.clear();
    for (const DevicePtr& device : found)
        if (isUbmBackplane(device))
            targets.push_back(StorageUTILS::Target(device, false));
    if (targets.empty()) {
        run.refuse("No UBM backplane found.");
        return false;
    }
    run.requeryAfter = true;
    return confirmed(run, kBackplaneQuestion);
}

const Kind kKinds[] = {
    {N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, &driveChecks, &drivePrepare},
    {N::ATTR_VALUE_TYPE_SEP, &sepChecks, &sepPrepare},
    {N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, &controllerChecks, &controllerPrepare},
    {N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, &enclosureChecks, &enclosurePrepare},
};

// Waits until the flashed drive answers TEST UNIT READY, then a little more.
void waitUntilReady(const DevicePtr& device) {
    SCSIDevice* scsi = dynamic_cast<SCSIDevice*>(device.get());
    if (scsi == nullptr)
        return;
    for (int sent = 0; sent < kReadyCommands; ++sent) {
        TestUnitReady command;
        if (command(*scsi))
            break;
        Common::Synchronization::Sleep(kReadyWaitMs);
    }
    Common::Synchronization::Sleep(kReadyWaitMs);
}

} // namespace

void Run::refuse(const std::string& message) {
    error = true;
    CError::logError(printer, message, "", 1);
}

const Kind* KindOf(const DevicePtr& target) {
    for (const Kind& kind : kKinds)
        if (CMFacade::isTargetType(target, kind.type))
            return &kind;
    return nullptr;
}

void SetText(Core::DeviceOperation& operation, const char* name, const std::string& value) {
    operation.SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET, Core::DeviceOperation::NamedValue(name, Core::AttributeValue(value))));
}

void SetImage(Core::DeviceOperation& operation, const Run& run) {
    operation.SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::DeviceOperation::NamedValue(FAC::ATTR_NAME_BUFFER_ADDRESS,
                                          Core::AttributeValue(Operations::FlashImage{run.data, run.size}))));
    SetText(operation, FAC::ATTR_NAME_BUFFER_SIZE, Conversion::toString(run.size));
}

void FollowUp(const Run& run, const DevicePtr& device) {
    if (!device->hasOperation(N::OPERATION_REQUERY_PHYSICAL_DEVICE))
        return;
    if (run.operation == FPD::OPERATION_WRITE_FLASH_PHYSICAL_DRIVE)
        waitUntilReady(device);
    device->perform(device->getOperation(N::OPERATION_REQUERY_PHYSICAL_DEVICE));
}

} // namespace FlashCommand
