#include "storage/operations/logical/ReadLogicalDriveInfo.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/logical/LogicalDriveProgress.h"
#include "storage/registration/StorageModOperationNames.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_ERASE_STATE E;
using LogicalDriveInfo::publishText;

const char* const kEraseStatus[8] = {
    LD::ATTR_VALUE_ERASE_STATUS_ERASING,   LD::ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE,
    LD::ATTR_VALUE_ERASE_STATUS_ERASING,   LD::ATTR_VALUE_ERASE_STATUS_COMPLETED,
    LD::ATTR_VALUE_ERASE_STATUS_FAILED,    LD::ATTR_VALUE_ERASE_STATUS_ABORTED,
    LD::ATTR_VALUE_ERASE_STATUS_ERASING,   LD::ATTR_VALUE_ERASE_STATUS_ERASING,
};
const char* const kErasePattern[8] = {
    LD::ATTR_VALUE_ERASE_PATTERN_1, LD::ATTR_VALUE_ERASE_PATTERN_2, LD::ATTR_VALUE_ERASE_PATTERN_3,
    LD::ATTR_VALUE_ERASE_PATTERN_4, LD::ATTR_VALUE_ERASE_RESTRICTED_SANITIZE, LD::ATTR_VALUE_ERASE_UNRESTRICTED_SANITIZE,
    LD::ATTR_VALUE_ERASE_UNMAP, LD::ATTR_VALUE_ERASE_PATTERN_2,
};

// The erase word of logical drive n; false when the payload has none for it.
bool eraseWord(const Common::copy_ptr<PayloadStructure::_ERASE_STATE>& payload, unsigned short n, unsigned short& word) {
    Payload::Typed<E> e = Payload::typed(payload);
    if (e.value(E::dwFixedStructureLength) <= 4 || n >= e.value(E::wMaximumLogicalDevicesSupported))
        return false;
    std::uint64_t value = 0;
    if (!LogicalDriveInfo::entryAt(payload.bytes(), payload.getSize(), e.value(E::wOffsetToLogicalDriveEraseState), 2,
                                   n, value))
        return false;
    word = static_cast<unsigned short>(value);
    return true;
}

} // namespace

ReadLogicalDriveInfo::ReadLogicalDriveInfo() : Core::DeviceOperation(TYPE_MODIFIER_ALL) {}

ReadLogicalDriveInfo::~ReadLogicalDriveInfo() {}

std::string ReadLogicalDriveInfo::nameImpl() const { return LD::OPERATION_READ_LOGICAL_DRIVE_INFO; }

unsigned int ReadLogicalDriveInfo::eTypeImpl() const { return TYPE_READ; }

void ReadLogicalDriveInfo::publishEraseWord(Schema::LogicalDrive& logicalDrive, unsigned short word) {
    const unsigned int code = word & 0x7u;
    publishText(logicalDrive, LD::ATTR_NAME_ERASE_STATUS, kEraseStatus[code]);
    if (code != 1 && code != 2)
        return;
    publishText(logicalDrive, LD::ATTR_NAME_ERASE_PATTERN, kErasePattern[(word >> 5) & 0x7u]);
    logicalDrive.Receive(Core::Attribute(LD::ATTR_NAME_ERASE_PERCENT_COMPLETE,
                                         Core::AttributeValue(static_cast<unsigned char>((word >> 8) & 0x7Fu))));
}

void ReadLogicalDriveInfo::readTopDown(Schema::LogicalDrive& logicalDrive, Core::OperationReturn& result) {
    const unsigned short n = logicalDrive.logicalDriveNumber();
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configuration(n);
    if (!DeviceCommandReturn::executeCommand(configuration, logicalDrive, result))
        return;
    const Config config = configuration.payload();
    publishGeneralInfo(logicalDrive, config);
    publishSizeInfo(logicalDrive, config);
    publishAcceleratorInfo(logicalDrive, config);
    publishStripeInfo(logicalDrive, config);

    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(n);
    if (!DeviceCommandReturn::executeCommand(status, logicalDrive, result))
        return;
    publishStatusInfo(logicalDrive, status.payload());
    publishSpareInfo(logicalDrive, status.payload());

    if (logicalDrive.getValueFor(LD::ATTR_NAME_STATUS) == LD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS) {
        SenseControllerCommand<SenseDriveEraseProgressTrait> erase;
        unsigned short word = 0;
        if (erase(logicalDrive) && eraseWord(erase.payload(), n, word))
            publishEraseWord(logicalDrive, word);
    }

    SenseControllerCommand<SenseSurfaceStatusTrait> surface;
    if (surface(logicalDrive))
        publishSurfaceInfo(logicalDrive, surface.payload(), 0);
}

void ReadLogicalDriveInfo::markBootTarget(Schema::LogicalDrive& logicalDrive) {
    Common::shared_ptr<Core::Device> controller = arrayControllerFinder(logicalDrive.getDevicePtr());
    if (!controller || !controller->hasAttribute(AC::ATTR_NAME_BOOT_VOLUME_PRIMARY))
        return;
    const std::string id = logicalDrive.getValueFor(LD::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
    // An empty identifier names no volume, also against an absent secondary.
    if (id.empty())
        return;
    if (id == controller->getValueFor(AC::ATTR_NAME_BOOT_VOLUME_PRIMARY) ||
        id == controller->getValueFor(AC::ATTR_NAME_BOOT_VOLUME_SECONDARY))
        publishText(logicalDrive, LD::ATTR_NAME_BOOT_TARGET, LD::ATTR_VALUE_BOOT_TARGET_TRUE);
}

Core::OperationReturn ReadLogicalDriveInfo::visit(Schema::LogicalDrive& logicalDrive) {
    Core::OperationReturn result;
    Common::shared_ptr<Core::OperationContext> context = getOperationContext();
    if (context && context->isBottomUpReenumerateContext()) {
        publishLogicalDriveType(logicalDrive);
    } else {
        static const char* const cleared[] = {LD::ATTR_NAME_STATE,
                                              LD::ATTR_NAME_ERASE_STATUS,
                                              LD::ATTR_NAME_ERASE_PATTERN,
                                              LD::ATTR_NAME_ERASE_PERCENT_COMPLETE,
                                              LD::ATTR_NAME_BACKUP_TIMESTAMP,
                                              LD::ATTR_NAME_BOOT_TARGET};
        for (const char* name : cleared)
            logicalDrive.Clear(name);
        readTopDown(logicalDrive, result);
    }
    if (static_cast<bool>(result))
        markBootTarget(logicalDrive);
    return result;
}

} // namespace Operations
