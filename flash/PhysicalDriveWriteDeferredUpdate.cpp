#include "flash/PhysicalDriveWriteDeferredUpdate.h"

#include "command/DeferredUpdateCommands.h"
#include "command/DeviceCommandReturn.h"
#include "flash/DeferredUpdateFilter.h"
#include "flash/DriveFlashSteps.h"
#include "flash/FlashImage.h"
#include "flash/FlashModNames.h"
#include "foundation/Conversion.h"
#include "foundation/DebugLogger.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/schema/StorageModNames.h"

namespace Operations {

namespace {

namespace FPD = Interface::FlashMod::PhysicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Cap = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
using namespace DriveFlash;

typedef Common::shared_ptr<Core::Capability> Node;
typedef Common::shared_ptr<Core::Device> DevicePtr;

const int kLevelDump = 8191;
const std::size_t kDumpPiece = 2046;
const std::uint32_t kSegment = WriteDeferredUpdateCommand::kSegmentBytes;
const std::uint32_t kMostSegments = 255;         // one byte each for count and number
const std::uint64_t kMostWholeImage = 0xFFFFFF;  // the 24-bit WRITE BUFFER length
const std::uint64_t kMostImage = 0xFFFFFFFFull;
const std::uint32_t kMostTransfer = 131072;

// The offered modes; a whole-image mode offers no transfer size.
struct OfferedMode {
    std::uint8_t mode;
    bool whole;
};
const OfferedMode kModes[] = {{5, true}, {7, false}, {14, false}, {239, false}};

bool wholeImage(std::uint8_t mode) { return mode == 5 || mode == 10; }

// The logger takes lines of 2048 bytes: long texts go in pieces.
void logInPieces(const std::string& text) {
    for (std::size_t at = 0; at < text.size(); at += kDumpPiece)
        Common::DebugLogger::Log(kLevelDump, "\n%s", text.substr(at, kDumpPiece).c_str());
}

void logFlash(const char* text) { Common::DebugLogger::Log(Common::DebugLogger::LevelFlash, "%s", text); }

std::uint16_t driveNumber(const Schema::PhysicalDrive& drive) {
    return Common::toWord(drive.getValueFor(PD::ATTR_NAME_DEVICE_NUMBER));
}

bool refuse(const char* argument, Core::OperationReturn& result) {
    DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, argument, result);
    return false;
}

} // namespace

PhysicalDriveWriteDeferredUpdate::PhysicalDriveWriteDeferredUpdate() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

PhysicalDriveWriteDeferredUpdate::~PhysicalDriveWriteDeferredUpdate() {}

std::string PhysicalDriveWriteDeferredUpdate::nameImpl() const {
    return FPD::OPERATION_PHYSICAL_DRIVE_WRITE_DEFERRED_UPDATE;
}

unsigned int PhysicalDriveWriteDeferredUpdate::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> PhysicalDriveWriteDeferredUpdate::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new SenseDeferredUpdateFilter(SenseDeferredUpdateFilter::Use::Update));
}

Node PhysicalDriveWriteDeferredUpdate::getTransferSizeCapabilityPtr(DevicePtr) {
    return TransferSizeClass(FPD::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, kMostTransfer, kDefaultTransferSize);
}

Node PhysicalDriveWriteDeferredUpdate::getCapabilityPtr(DevicePtr device) {
    Node root(new Core::Capability());
    root->Subscribe(EmptyNumericClass(FPD::ATTR_NAME_BUFFER_ADDRESS));
    Node modes = ArgumentClass(FPD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, Cap::ATTR_VALUE_INSTANCE_TYPE_STRING,
                               Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    for (const OfferedMode& offered : kModes) {
        const bool isDefault = offered.mode == 7;
        Node node = Instance(Core::AttributeValue(offered.mode), isDefault, isDefault);
        if (!offered.whole)
            node->Subscribe(getTransferSizeCapabilityPtr(device));
        node->Subscribe(EmptyNumericClass(FPD::ATTR_NAME_BUFFER_SIZE, offered.whole ? "16777215" : "4294967295"));
        modes->Subscribe(node);
    }
    root->Subscribe(modes);
    return root;
}

Core::OperationReturn PhysicalDriveWriteDeferredUpdate::visit(Schema::PhysicalDrive& drive) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!BufferArgumentsPresent(*this, result)) {
        LogOutcome(result);
        return result;
    }
    const std::uint32_t chunk = DWordArgument(*this, FPD::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, kDefaultTransferSize);
    const std::uint8_t mode = ByteArgument(*this, FPD::ATTR_NAME_SCSI_WRITE_BUFFER_MODE, 7);
    FlashImage image;
    // A chunk of 0 would never end the image's WRITE BUFFER list; a whole
    // image longer than 24 bits would wrap its length in the drive's command.
    const bool taken = (wholeImage(mode) || chunk != 0 || refuse(FPD::ATTR_NAME_SCSI_WRITE_TRANSFER_SIZE, result)) &&
                       TakeImageArgument(*this, wholeImage(mode) ? kMostWholeImage : kMostImage, image, result);
    PhysicalDriveTramon tramon;
    if (taken) {
        tramon.build(drive.getDevicePtr(), image.data, static_cast<std::uint32_t>(image.length), mode, false, chunk);
        // Segment count and number travel in one byte each.
        if (tramon.size() == 0 || tramon.size() > std::size_t(kMostSegments) * kSegment)
            refuse(FPD::ATTR_NAME_BUFFER_SIZE, result);
    }
    if (!result) {
        LogOutcome(result);
        return result;
    }
    const std::string dump = tramon.dump();
    logFlash("Flash Started Tramon Deferred");
    result = transfer(drive, tramon);
    if (!result)
        logInPieces(dump);
    else
        result = activate(drive);
    LogOutcome(result);
    return result;
}

Core::OperationReturn PhysicalDriveWriteDeferredUpdate::transfer(Schema::PhysicalDrive& drive, const Tramon& image) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    const std::uint16_t number = driveNumber(drive);
    const std::size_t size = image.size();
    const std::size_t padded = (size + 511) / 512 * 512;
    const std::size_t count = (size + kSegment - 1) / kSegment;
    Common::DebugLogger::Log(kLevelDump, "size:%d padded:%d chunksize:%d chunks:%d\n", static_cast<int>(size),
                             static_cast<int>(padded), static_cast<int>(kSegment), static_cast<int>(count));
    for (std::size_t s = 1; s <= count && result; ++s) {
        const std::size_t at = (s - 1) * kSegment;
        const std::size_t length = size - at < kSegment ? size - at : kSegment;
        WriteDeferredUpdateCommand segment(number, static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(count),
                                           image.get() + at, length);
        DeviceCommandReturn::executeCommand(segment, static_cast<BMICDevice&>(drive), result);
        Common::DebugLogger::Log(kLevelDump, result ? "Tramon segment %d/%d transferred" : "Tramon segment %d/%d transfer FAILED",
                                 static_cast<int>(s), static_cast<int>(count));
    }
    return result;
}

Core::OperationReturn PhysicalDriveWriteDeferredUpdate::activate(Schema::PhysicalDrive& drive) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    logFlash("Queuing update on next reboot");
    SetDeferredUpdateStatusCommand queue(driveNumber(drive), SetDeferredUpdateStatusCommand::kQueueOnNextReboot);
    DeviceCommandReturn::executeCommand(queue, static_cast<BMICDevice&>(drive), result);
    return result;
}

Core::OperationReturn PhysicalDriveWriteDeferredUpdate::verify(Schema::PhysicalDrive& drive) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    SenseDeferredUpdateStatusCommand sense(driveNumber(drive));
    if (DeviceCommandReturn::executeCommand(sense, static_cast<BMICDevice&>(drive), result) && result) {
        Common::DebugLogger::Log(kLevelDump, "%s", "Sense Deferred Update Status DUMP:");
        logInPieces(Tramon::dump(sense.payload().bytes(), sense.payload().getSize()));
        return result;
    }
    logFlash("Sense Deferred Update Status FAILED");
    const char* const fields[][2] = {{"  Sense Key: %s", Status::ATTR_NAME_SCSI_SENSE_KEY},
                                     {"  ASC: %s", Status::ATTR_NAME_SCSI_ASC},
                                     {"  ASCQ: %s", Status::ATTR_NAME_SCSI_ASCQ}};
    for (const auto& field : fields)
        Common::DebugLogger::Log(Common::DebugLogger::LevelFlash, field[0], result.getValueFor(field[1]).c_str());
    return result;
}

} // namespace Operations
