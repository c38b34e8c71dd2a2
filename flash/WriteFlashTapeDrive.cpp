#include "flash/WriteFlashTapeDrive.h"

#include "command/DeviceCommandReturn.h"
#include "command/FirmwareCommands.h"
#include "core/Filter.h"
#include "flash/DriveFlashSteps.h"
#include "flash/FlashModNames.h"
#include "foundation/DebugLogger.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace FTD = Interface::FlashMod::TapeDrive;
namespace Cap = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
using namespace DriveFlash;

typedef Common::shared_ptr<Core::Capability> Node;

const std::uint32_t kTreeTransferSize = 4096;
const std::uint64_t kLargestImage = 0xFFFFFF;   // 24-bit offsets and lengths

const FlashType kTypes[] = {{4, Sequence::Whole},  {5, Sequence::Whole},  {6, Sequence::Chunks},
                            {7, Sequence::Chunks}, {14, Sequence::Chunks}, {239, Sequence::ChunksThenActivate}};

std::uint32_t getMaxPlatformTransferSize(Common::shared_ptr<Core::Device>) { return kControllerTransferSize; }

class WriteFlashTapeDriveFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        const FilterControllerStatus status;
        Core::FilterReturn verdict = status.apply(device);
        Common::shared_ptr<Core::Device> controller = verdict ? arrayControllerFinder(device) : Common::shared_ptr<Core::Device>();
        if (controller.get())
            verdict = FilterOFAStatus(1).apply(controller);
        return verdict;
    }
};

void logStatus(const FlashPhysicalDriveFirmware& command) {
    Common::DebugLogger::Log(Common::DebugLogger::LevelFlash,
                             "\nLowLevelStatus...%d\nCommandStatus....0x%X\nScsiStatus.......0x%02X\nSenseKey.........0x%02X"
                             "\nASC..............0x%02X\nASCQ.............0x%02X\n",
                             command.i32LowLevelStatus(), static_cast<unsigned int>(command.wCommandStatus()),
                             static_cast<unsigned int>(command.bScsiStatus()), static_cast<unsigned int>(command.bSenseKey()),
                             static_cast<unsigned int>(command.bASC()), static_cast<unsigned int>(command.bASCQ()));
}

} // namespace

WriteFlashTapeDrive::WriteFlashTapeDrive() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteFlashTapeDrive::~WriteFlashTapeDrive() {}

std::string WriteFlashTapeDrive::nameImpl() const { return FTD::OPERATION_WRITE_FLASH_TAPE_DRIVE; }

unsigned int WriteFlashTapeDrive::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteFlashTapeDrive::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteFlashTapeDriveFilter());
}

Node WriteFlashTapeDrive::getTransferSizeCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    return TransferSizeClass(FTD::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, getMaxPlatformTransferSize(device), kTreeTransferSize);
}

Node WriteFlashTapeDrive::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    Node root(new Core::Capability());
    Node id = ArgumentClass(FTD::ATTR_NAME_SCSI_WRITE_BUFFER_ID, Cap::ATTR_VALUE_INSTANCE_TYPE_NUMERIC,
                            Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    id->Receive(Core::Attribute(Cap::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue(std::string("255"))));
    id->Subscribe(Instance(Core::AttributeValue(static_cast<unsigned char>(0)), true, true));
    root->Subscribe(id);

    const std::string platform = std::to_string(getMaxPlatformTransferSize(device));
    Node address = EmptyNumericClass(FTD::ATTR_NAME_BUFFER_ADDRESS);
    Node modes = ArgumentClass(FTD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING,
                               Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    for (const FlashType& type : kTypes) {
        const bool whole = type.sequence == Sequence::Whole;
        Node mode = Instance(Core::AttributeValue(type.type), false, false);
        if (!whole)
            mode->Subscribe(getTransferSizeCapabilityPtr(device));
        mode->Subscribe(address);
        mode->Subscribe(EmptyNumericClass(FTD::ATTR_NAME_BUFFER_SIZE, whole ? platform.c_str() : "4294967295"));
        modes->Subscribe(mode);
    }
    root->Subscribe(modes);
    return root;
}

Core::OperationReturn WriteFlashTapeDrive::visit(Schema::TapeDrive& drive) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    const std::uint8_t type = ByteArgument(*this, FTD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, 7);
    const std::uint8_t bufferId = ByteArgument(*this, FTD::ATTR_NAME_SCSI_WRITE_BUFFER_ID, 0);
    if (type != kActivate && !BufferArgumentsPresent(*this, result))
        return result;

    Common::DebugLogger::Log(Common::DebugLogger::LevelFlash, "Flash started SCSI WRITE BUFFER - mode:0x%02X id:0x%02X",
                             static_cast<unsigned int>(type), static_cast<unsigned int>(bufferId));
    const FlashType* row = FindType(kTypes, sizeof kTypes / sizeof kTypes[0], type);
    // Only what the command cannot carry is refused: the offered maxima are
    // not enforced.
    const std::uint32_t most = static_cast<std::uint32_t>(kLargestImage);
    std::uint32_t transfer = 0;
    FlashImage image;
    if (row == nullptr) {
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    } else if (TakeSizes(*this, *row, FTD::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, most, kLargestImage,
                         ChunkedBound::WholeImage, 1, transfer, image, result)) {
        SendType send = [&](std::uint8_t sent, unsigned char* data, unsigned int size, unsigned int chunk,
                            Core::OperationReturn& r) {
            FlashPhysicalDriveFirmware command(static_cast<FlashPhysicalDriveFirmware::EnFlashType>(sent), data, size,
                                               chunk, bufferId);
            const bool ran = DeviceCommandReturn::executeCommand(command, drive, r);
            logStatus(command);
            return ran && static_cast<bool>(r);
        };
        SendSequence(*row, image, transfer, "Activating firmware SCSI WRITE BUFFER", send, result);
    }
    LogOutcome(result);
    AddUniqueId(drive, result);
    return result;
}

} // namespace Operations
