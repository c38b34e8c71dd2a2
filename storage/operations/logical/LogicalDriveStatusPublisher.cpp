// A logical drive's status from its status payload: the status value,
// encryption and multi-domain state, rebuild, expansion and parity
// initialisation progress, media exchange, expand failure and missing
// drives.

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "foundation/Conversion.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/logical/LogicalDriveProgress.h"
#include "storage/operations/logical/ReadLogicalDriveInfo.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_LOGICAL_DRIVE_STATUS S;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG C;
using LogicalDriveInfo::decimal;
using LogicalDriveInfo::fixed;
using LogicalDriveInfo::flag;
using LogicalDriveInfo::publishValue;
using LogicalDriveInfo::publishText;

const char* const kEncryptionFlags[] = {
    LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT,        LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT,
    LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING,  LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING,
    LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING,
};
const char* const kVolatileStatus[8] = {
    LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP,
    LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_BACKUP_IN_PROGRESS,
    LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_BACKUP_AND_SET_IN_PROGRESS,
    LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_RESTORE_IN_PROGRESS,
    LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_DELETE_IN_PROGRESS,
    LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP,
    LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP,
    LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP,
};
const char* const kProgress[] = {
    LD::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD,     LD::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND,
    LD::ATTR_NAME_REBUILD_PERCENT_COMPLETE,   LD::ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE,
    LD::ATTR_NAME_EXPAND_PERCENT_COMPLETE,    LD::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED,
};

bool controllerIs(const Common::shared_ptr<Core::Device>& controller, const char* name, const char* value) {
    return controller && controller->hasAttributeAndIs(name, value);
}

void publishEncryption(Schema::LogicalDrive& logicalDrive, const Payload::Typed<S>& s) {
    const std::uint64_t flags = s.value(S::bEncryptionFlags);
    const bool encrypted = (flags & 0x01u) != 0;
    publishText(logicalDrive, LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION,
                encrypted ? LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON : LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF);
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> read(logicalDrive.logicalDriveNumber());
    Core::OperationReturn own;
    DeviceCommandReturn::executeCommand(read, logicalDrive, own);
    const bool caching = (Payload::typed(read.payload()).value(C::bVEKScratchPadLogicalDriveProperty) & 0x04u) != 0;
    if (!encrypted || caching)
        return;
    for (unsigned int bit = 1; bit <= 5; ++bit)
        flag(logicalDrive, kEncryptionFlags[bit - 1], ((flags >> bit) & 1u) != 0);
    if (s.value(S::dwFixedStructureLength) <= 1051)
        return;
    const std::uint64_t more = s.value(S::bAdditionalEncryptionFlags);
    flag(logicalDrive, LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE, (more & 0x01u) != 0);
    flag(logicalDrive, LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP, (more & 0x02u) != 0);
    publishText(logicalDrive, LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS,
                kVolatileStatus[(more & 0x1Cu) >> 2]);
}

// The drives being rebuilt: the one the payload names, else each with a
// per-drive percentage strictly between 0 and 100.
void markRebuilding(Schema::LogicalDrive& logicalDrive, const ReadLogicalDriveInfo::Status& status,
                    LogicalDriveStatusReplacementMap& replacements) {
    Common::shared_ptr<Core::Device> storage = storageSystemFinder(logicalDrive.getDevicePtr());
    if (!storage)
        return;
    Payload::Typed<S> s = Payload::typed(status);
    const std::uint64_t big = s.value(S::bBigDriveRebuilding);
    const std::uint64_t extended = s.value(S::wExtendedDriveRebuilding);
    if (big != 0xFF) {
        ReadLogicalDriveInfo::publishPhysDriveRebuildingInfo(storage, static_cast<unsigned short>(big), replacements);
        return;
    }
    if (extended != 0xFFFF) {
        ReadLogicalDriveInfo::publishPhysDriveRebuildingInfo(storage, static_cast<unsigned short>(extended), replacements);
        return;
    }
    const unsigned int units = logicalDrive.maxPhysicalUnits();
    if (units <= 128)
        return;
    const std::uint64_t offset = s.value(S::wOffsetToDriveRebuildPercentage);
    for (unsigned int i = 0; i < units; ++i) {
        std::uint64_t percent = 0;
        if (!LogicalDriveInfo::entryAt(status.bytes(), status.getSize(), offset, 1, i, percent))
            break;
        if (percent >= 1 && percent <= 99)
            ReadLogicalDriveInfo::publishPhysDriveRebuildingInfo(storage, static_cast<unsigned short>(i), replacements);
    }
}

void publishProgress(Schema::LogicalDrive& logicalDrive, const ReadLogicalDriveInfo::Status& status) {
    const std::uint64_t left = LogicalDriveInfo::blocksLeft(status);
    for (const char* name : kProgress)
        logicalDrive.Clear(name);
    const std::string state = logicalDrive.getValueFor(LD::ATTR_NAME_STATUS);
    const std::uint64_t perDrive = Conversion::toNumber<unsigned long long>(logicalDrive.getValueFor(LD::ATTR_NAME_BLOCKS_PER_DRIVE));
    const std::uint64_t usable = Conversion::toNumber<unsigned long long>(logicalDrive.getValueFor(LD::ATTR_NAME_USEABLE_BLOCKS));
    if (state == LD::ATTR_VALUE_STATUS_RECOVERING) {
        LogicalDriveStatusReplacementMap replacements(logicalDrive, status);
        markRebuilding(logicalDrive, status, replacements);
        publishText(logicalDrive, LD::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, decimal(left));
        const double p = LogicalDriveInfo::progressPercent(perDrive, left);
        publishText(logicalDrive, LD::ATTR_NAME_REBUILD_PERCENT_COMPLETE, fixed(p));
        double tolerance = 0;
        const unsigned short f =
            Conversion::toNumber<unsigned short>(logicalDrive.getValueFor(LD::ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE));
        if (LogicalDriveInfo::faultTolerancePercent(f, replacements.count(), p, tolerance))
            publishText(logicalDrive, LD::ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE, fixed(tolerance));
    } else if (state == LD::ATTR_VALUE_STATUS_READY_FOR_RECOVERY) {
        publishText(logicalDrive, LD::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, decimal(left));
        publishText(logicalDrive, LD::ATTR_NAME_REBUILD_PERCENT_COMPLETE, fixed(0));
    } else if (state == LD::ATTR_VALUE_STATUS_EXPANDING || state == LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING ||
               state == LD::ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION) {
        publishText(logicalDrive, LD::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, decimal(left));
        publishText(logicalDrive, LD::ATTR_NAME_EXPAND_PERCENT_COMPLETE, fixed(LogicalDriveInfo::progressPercent(usable, left)));
    } else if (state == LD::ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION) {
        publishText(logicalDrive, LD::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, decimal(left));
        publishText(logicalDrive, LD::ATTR_NAME_EXPAND_PERCENT_COMPLETE, fixed(0));
    } else if (state == LD::ATTR_VALUE_STATUS_RPI_IN_PROGRESS) {
        publishValue(logicalDrive, LD::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED,
                Core::AttributeValue(LogicalDriveInfo::progressPercent(perDrive, left)));
    }
}

} // namespace

void ReadLogicalDriveInfo::publishStatusInfo(Schema::LogicalDrive& logicalDrive, const Status& status) {
    Payload::Typed<S> s = Payload::typed(status);
    Common::shared_ptr<Core::Device> controller;
    if (logicalDrive.hasParent())
        controller = arrayControllerFinder(logicalDrive.pParent());
    publishText(logicalDrive, LD::ATTR_NAME_STATUS, Schema::LogicalDrive::volumeStatus(status));
    if (controllerIs(controller, AC::ATTR_NAME_ENCRYPTION_ENABLED, AC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE))
        publishEncryption(logicalDrive, s);
    if (controllerIs(controller, AC::ATTR_NAME_MULTI_PATH_SUPPORTED, AC::ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE))
        publishText(logicalDrive, LD::ATTR_NAME_MULTI_DOMAIN_STATUS,
                    (s.value(S::bRedundantCablingFlags) & 0x02u) != 0 ? LD::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE
                                                                      : LD::ATTR_VALUE_MULTI_DOMAIN_STATUS_OK);
    publishProgress(logicalDrive, status);

    logicalDrive.Clear(LD::ATTR_NAME_MEDIA_EXCHANGE_READY);
    if (s.value(S::bMediaExchanged) != 0)
        publishText(logicalDrive, LD::ATTR_NAME_MEDIA_EXCHANGE_READY, LD::ATTR_VALUE_MEDIA_EXCHANGE_READY_TRUE);
    logicalDrive.Clear(LD::ATTR_NAME_EXPAND_FAILURE);
    if (s.value(S::bExpandFailure) != 0)
        publishText(logicalDrive, LD::ATTR_NAME_EXPAND_FAILURE, LD::ATTR_VALUE_EXPAND_FAILURE_TRUE);

    // Only with a controller to ask: without one nothing says caching is unsupported.
    if (controller && !controllerIs(controller, AC::ATTR_NAME_SSD_CACHING_SUPPORTED, AC::ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE) &&
        !logicalDrive.hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE))
        publishText(logicalDrive, LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER);
    if (controllerIs(controller, AC::ATTR_NAME_MISSING_DRIVE_COUNT_SUPPORTED, AC::ATTR_VALUE_MISSING_DRIVE_COUNT_SUPPORTED_TRUE))
        publishValue(logicalDrive, LD::ATTR_NAME_MISSING_DRIVE_COUNT,
                Core::AttributeValue(static_cast<unsigned short>(s.value(S::wMissingDriveCount))));
}

} // namespace Operations
