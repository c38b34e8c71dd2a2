#include "flash/WriteFlashPhysicalDrive.h"

#include "command/DeviceCommandReturn.h"
#include "command/FirmwareCommands.h"
#include "core/Filter.h"
#include "flash/DriveFlashSteps.h"
#include "flash/FlashModNames.h"
#include "foundation/Conversion.h"
#include "foundation/DebugLogger.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/commands/PassThroughNames.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/schema/StorageModNames.h"

namespace Operations {

const NVMECommitAction gNVMECommitActions[6] = {
    {Interface::FlashMod::PhysicalDrive::ATTR_VALUE_NVME_FIRMWARE_COMMIT_ACTION_REPLACE_NO_ACTIVATE,
     NVMEFirmwareCommit::REPLACE_NO_ACTIVATE},
    {Interface::FlashMod::PhysicalDrive::ATTR_VALUE_NVME_FIRMWARE_COMMIT_ACTION_REPLACE_ACTIVATE_ON_RESET,
     NVMEFirmwareCommit::REPLACE_ACTIVATE_ON_RESET},
    {Interface::FlashMod::PhysicalDrive::ATTR_VALUE_NVME_FIRMWARE_COMMIT_ACTION_ACTIVATE_ON_RESET,
     NVMEFirmwareCommit::ACTIVATE_ON_RESET},
    {Interface::FlashMod::PhysicalDrive::ATTR_VALUE_NVME_FIRMWARE_COMMIT_ACTION_ACTIVATE_WITHOUT_RESET,
     NVMEFirmwareCommit::ACTIVATE_WITHOUT_RESET},
    {Interface::FlashMod::PhysicalDrive::ATTR_VALUE_NVME_FIRMWARE_COMMIT_ACTION_ACTIVATE, NVMEFirmwareCommit::ACTIVATE},
    {Interface::FlashMod::PhysicalDrive::ATTR_VALUE_NVME_FIRMWARE_COMMIT_ACTION_REPLACE_ACTIVATE,
     NVMEFirmwareCommit::REPLACE_ACTIVATE},
};

namespace {

namespace FPD = Interface::FlashMod::PhysicalDrive;
namespace FR = Interface::FlashMod::UnavailableOperationReason;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace NDPD = Interface::StorageMod::NonDravinPhysicalDrive;
namespace Reasons = Interface::StorageMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace ZDevice = Interface::ZELTMod::Device;
using namespace DriveFlash;

const char* const TYPE = ZDevice::ATTR_NAME_TYPE;
const unsigned int kCommitTimeout = 60;
const std::uint32_t kNvmeDwordsPerCommand = 1024;
const std::uint64_t kNvmeLargestImage = 0xFFFFFFFCull;
const std::uint32_t kBlock = 512;
const std::uint64_t kAtaLargestField = 0xFFFFull * kBlock;   // 16-bit block counts and offsets

const FlashType kWriteBufferTypes[] = {
    {5, Sequence::Whole}, {7, Sequence::Chunks}, {14, Sequence::Chunks}, {239, Sequence::ChunksThenActivate}};
const FlashType kAtaTypes[] = {
    {7, Sequence::Whole}, {3, Sequence::Chunks}, {14, Sequence::Chunks}, {239, Sequence::ChunksThenActivate}};

// What one SCSI path needs: its types, arguments, command bounds and texts.
// The largest offset and length one command carries bound a single-transfer
// image whole and a chunked one by the offset of its last piece.
struct ScsiPath {
    const FlashType* types;
    std::size_t count;
    const char* transferName;
    std::uint64_t largestField;
    std::uint32_t granule;
    const char* started;
    const char* activating;
};

const ScsiPath kWriteBufferPath = {kWriteBufferTypes, 4, FPD::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, 0xFFFFFF, 1,
                                   "Flash started SCSI WRITE BUFFER - mode:0x%02X",
                                   "Activating firmware SCSI WRITE BUFFER"};
const ScsiPath kAtaPath = {kAtaTypes, 4, FPD::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_TRANSFER_SIZE,
                           kAtaLargestField, kBlock, "Flash started ATA DOWNLOAD UCODE - mode:0x%02X",
                           "Activating firmware ATA DOWNLOAD UCODE"};

bool isNvme(const Core::Device& device) {
    return device.hasAttributeAndIs(PD::ATTR_NAME_PROTOCOL, PD::ATTR_VALUE_PROTOCOL_NVME);
}

class WriteFlashPhysicalDriveFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        if (device->hasAttributeAndIs(TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)) {
            const FilterControllerStatus status;
            const FilterOFAStatus activation(1);
            verdict = chainFilters({&status, &activation}, device);
            if (!verdict)
                return verdict;
            if (!device->hasAttributeAndIs(PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_OK)) {
                verdict = Reasons::ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_PHYSICAL_DRIVE;
                return verdict;
            }
        } else if (!device->hasAttributeAndIs(TYPE, NDPD::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE)) {
            verdict = FR::ATTR_VALUE_UNAVAILABLE_REASON_OPERATION_NOT_APPLICABLE;
            return verdict;
        }
        if (device->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS, PD::ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED))
            verdict = FR::ATTR_VALUE_UNAVAILABLE_REASON_PHYSICAL_DRIVE_SED_LOCKED;
        return verdict;
    }
};

// The reset a failed commit names through its command-specific status.
struct ResetNamed {
    std::uint8_t code;
    const char* value;
};
const ResetNamed kCommitResets[] = {
    {0x0B, FPD::ATTR_VALUE_NVME_RESET_REQUIRED_TO_ACTIVATE_FW_CONVENTIONAL},
    {0x10, FPD::ATTR_VALUE_NVME_RESET_REQUIRED_TO_ACTIVATE_FW_NVM_SUBSYSTEM},
    {0x11, FPD::ATTR_VALUE_NVME_RESET_REQUIRED_TO_ACTIVATE_FW_RESET},
};

void publishResetRequired(const char* value, Core::OperationReturn& result) {
    DeviceCommandReturn::Detail::publish(result, FPD::ATTR_NAME_NVME_RESET_REQUIRED_TO_ACTIVATE_FW, value);
}

void publishCommitStatusReset(Core::OperationReturn& result) {
    if (!result.hasAttribute(Status::ATTR_NAME_NVME_COMMAND_STATUS))
        return;
    const std::int16_t status = Conversion::toNumber<std::int16_t>(result.getValueFor(Status::ATTR_NAME_NVME_COMMAND_STATUS));
    const std::uint16_t word = static_cast<std::uint16_t>(status);
    if ((word >> 8) != 1)
        return;
    for (const ResetNamed& row : kCommitResets)
        if (row.code == (word & 0xFF))
            publishResetRequired(row.value, result);
}

} // namespace

WriteFlashPhysicalDrive::WriteFlashPhysicalDrive() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteFlashPhysicalDrive::~WriteFlashPhysicalDrive() {}

std::string WriteFlashPhysicalDrive::nameImpl() const { return FPD::OPERATION_WRITE_FLASH_PHYSICAL_DRIVE; }

unsigned int WriteFlashPhysicalDrive::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteFlashPhysicalDrive::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteFlashPhysicalDriveFilter());
}

std::uint32_t WriteFlashPhysicalDrive::getMaxPlatformTransferSize(Common::shared_ptr<Core::Device> device) {
    return device->hasAttributeAndIs(TYPE, NDPD::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE) ? kDirectTransferSize
                                                                                            : kControllerTransferSize;
}

Core::OperationReturn WriteFlashPhysicalDrive::visit(Schema::PhysicalDrive& drive) {
    Core::OperationReturn result = visitSCSI(drive.getDevicePtr());
    AddUniqueId(drive, result);
    return result;
}

Core::OperationReturn WriteFlashPhysicalDrive::visit(Schema::NonDravinPhysicalDrive& drive) {
    Core::OperationReturn result = isNvme(drive) ? visitNVME(drive.getDevicePtr()) : visitSCSI(drive.getDevicePtr());
    AddUniqueId(drive, result);
    return result;
}

Core::OperationReturn WriteFlashPhysicalDrive::visitSCSI(Common::shared_ptr<Core::Device> device) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    const bool ata = hasArgument(FPD::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND);
    SCSIDevice* scsi = dynamic_cast<SCSIDevice*>(device.get());
    if (scsi == nullptr)
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    const ScsiPath& path = ata ? kAtaPath : kWriteBufferPath;
    const std::uint8_t type = ata ? ByteArgument(*this, FPD::ATTR_NAME_ATA_PASSTHRU_DOWNLOAD_MICROCODE_SUBCOMMAND, 0)
                                  : ByteArgument(*this, FPD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE,
                                                 isNvme(*device) ? 7 : std::uint8_t(kDeferThenActivate));
    if (type != kActivate && !BufferArgumentsPresent(*this, result))
        return result;

    Common::DebugLogger::Log(Common::DebugLogger::LevelFlash, path.started, static_cast<unsigned int>(type));
    const FlashType* row = FindType(path.types, path.count, type);
    std::uint32_t transfer = 0;
    FlashImage image;
    if (row == nullptr) {
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    } else if (TakeSizes(*this, *row, path.transferName, getMaxPlatformTransferSize(device), path.largestField,
                         ChunkedBound::LastPieceOffset, path.granule, transfer, image, result)) {
        SendType send = [&](std::uint8_t sent, unsigned char* data, unsigned int size, unsigned int chunk,
                            Core::OperationReturn& r) {
            if (ata) {
                FlashATAPhysicalDriveFirmware command(static_cast<FlashATAPhysicalDriveFirmware::EnFlashType>(sent), data,
                                                      size, chunk);
                return DeviceCommandReturn::executeCommand(command, *scsi, r) && static_cast<bool>(r);
            }
            FlashPhysicalDriveFirmware command(static_cast<FlashPhysicalDriveFirmware::EnFlashType>(sent), data, size,
                                               chunk, 0);
            return DeviceCommandReturn::executeCommand(command, *scsi, r) && static_cast<bool>(r);
        };
        SendSequence(*row, image, transfer, path.activating, send, result);
    }
    LogOutcome(result);
    return result;
}

Core::OperationReturn WriteFlashPhysicalDrive::visitNVME(Common::shared_ptr<Core::Device> device) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    NVMEDevice* nvme = dynamic_cast<NVMEDevice*>(device.get());
    if (nvme == nullptr)
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    const std::string action = hasArgument(FPD::ATTR_NAME_NVME_FIRMWARE_COMMIT_ACTION)
                                   ? getArgValue(FPD::ATTR_NAME_NVME_FIRMWARE_COMMIT_ACTION)
                                   : FPD::ATTR_VALUE_NVME_FIRMWARE_COMMIT_ACTION_REPLACE_NO_ACTIVATE;
    const NVMECommitAction* chosen = nullptr;
    for (const NVMECommitAction& known : gNVMECommitActions)
        if (action == known.name && chosen == nullptr)
            chosen = &known;
    const bool withoutResetRefused =
        chosen != nullptr && chosen->code == NVMEFirmwareCommit::ACTIVATE_WITHOUT_RESET &&
        device->hasAttributeAndIsFalse(NDPD::ATTR_NAME_NVME_FW_ACTIVATION_WITHOUT_RESET_SUPPORT);
    if (chosen == nullptr || withoutResetRefused || chosen->code == NVMEFirmwareCommit::ACTIVATE ||
        chosen->code == NVMEFirmwareCommit::REPLACE_ACTIVATE)
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    const std::uint8_t slot = ByteArgument(*this, FPD::ATTR_NAME_NVME_FIRMWARE_SLOT, 0);

    if (chosen->code == NVMEFirmwareCommit::REPLACE_NO_ACTIVATE ||
        chosen->code == NVMEFirmwareCommit::REPLACE_ACTIVATE_ON_RESET) {
        for (const char* name : {FPD::ATTR_NAME_BUFFER_ADDRESS, FPD::ATTR_NAME_BUFFER_SIZE})
            if (!hasArgument(name)) {
                DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, name, result);
                return result;
            }
        // A size of 0 or not in dwords, and an image the arguments do not
        // hand over, is refused without naming an argument.
        FlashImage image;
        Core::OperationReturn taken(Status::ATTR_VALUE_STATUS_SUCCESS);
        if (DWordArgument(*this, FPD::ATTR_NAME_BUFFER_SIZE, 0) == 0 ||
            !TakeDriveImage(*this, kNvmeLargestImage, 4, image, taken))
            return Core::OperationReturn(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
        Common::DebugLogger::Log(Common::DebugLogger::LevelFlash, "NVMe Download transfer size = %u B",
                                 kNvmeDwordsPerCommand * 4);
        NVMEFirmwareDownload download(const_cast<unsigned char*>(image.data), static_cast<unsigned int>(image.length / 4),
                                      kNvmeDwordsPerCommand);
        DeviceCommandReturn::executeCommand(download, *nvme, result);
    }
    if (result) {
        Common::DebugLogger::Log(Common::DebugLogger::LevelFlash, "NVMe Commit action = %u, slot = %u",
                                 static_cast<unsigned int>(chosen->code), static_cast<unsigned int>(slot));
        NVMEFirmwareCommit commit(chosen->code, slot, kCommitTimeout);
        DeviceCommandReturn::executeCommand(commit, *nvme, result);
    }
    if (!result) {
        publishCommitStatusReset(result);
        return result;
    }
    if (chosen->code == NVMEFirmwareCommit::REPLACE_ACTIVATE_ON_RESET || chosen->code == NVMEFirmwareCommit::ACTIVATE_ON_RESET)
        publishResetRequired(FPD::ATTR_VALUE_NVME_RESET_REQUIRED_TO_ACTIVATE_FW_RESET, result);
    else if (chosen->code == NVMEFirmwareCommit::ACTIVATE_WITHOUT_RESET)
        publishResetRequired(FPD::ATTR_VALUE_NVME_RESET_REQUIRED_TO_ACTIVATE_FW_NONE, result);
    return result;
}

} // namespace Operations
