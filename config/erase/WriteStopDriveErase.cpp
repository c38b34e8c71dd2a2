#include "config/erase/WriteStopDriveErase.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Structures.h"
#include "config/DeviceKindFilters.h"
#include "config/erase/EraseNames.h"
#include "config/erase/EraseStateRequest.h"
#include "core/DeviceAssociation.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace PD = Interface::StorageMod::PhysicalDrive;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace AR = Interface::StorageMod::Array;
namespace CLD = Interface::ConfigMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG Config;

const char* const kType = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
const unsigned short kStopRequest = 0x0002;
const unsigned char kHiddenFromBoot = 0x02;

// Sanitize patterns, which cannot be stopped.
const char* const kSanitizePatterns[] = {PD::ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE, PD::ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE,
                                         PD::ATTR_VALUE_ERASE_PATTERN_OVERWRITE,
                                         PD::ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN};

bool onBackupArray(DevicePtr device) {
    Common::shared_ptr<Core::DeviceAssociation> arrays = device->getAssociation(PD::ASSOCIATION_DATA_DRIVE);
    if (!arrays.get())
        return false;
    for (auto a = arrays->beginDevice(); a != arrays->endDevice(); ++a)
        if ((*a)->hasAttributeAndIs(kType, AR::ATTR_VALUE_TYPE_ARRAY) &&
            ((*a)->hasAttributeAndIs(AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN) ||
             (*a)->hasAttributeAndIs(AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP)))
            return true;
    return false;
}

Core::FilterReturn refused(const char* reason, const char* comment = nullptr) {
    Core::FilterReturn verdict;
    verdict = reason;
    if (comment != nullptr)
        verdict.Comment(comment);
    return verdict;
}

class WriteStopDriveEraseFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        if (device->hasAttributeAndIs(kType, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
            Core::FilterReturn backup = FilterIsNotBackupLogicalDevice().apply(device);
            if (!backup)
                return backup;
        }
        Core::FilterReturn verdict = eraseLifecycleVerdict(device, false);
        if (!verdict)
            return verdict;
        if (device->hasAttributeAndIs(LD::ATTR_NAME_ERASE_STATUS, LD::ATTR_VALUE_ERASE_STATUS_COMPLETED))
            return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_COMPLETED);
        if (device->hasAttributeAndIs(kType, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))
            for (const char* pattern : kSanitizePatterns)
                if (device->hasAttributeAndIs(PD::ATTR_NAME_ERASE_PATTERN, pattern))
                    return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_CANNOT_BE_STOPPED,
                                   "Sanitize erase is running on a sanitize-supported controller.");
        if (device->hasAttributeAndIs(PD::ATTR_NAME_SANITIZE_ERASE_RUNNING, PD::ATTR_VALUE_SANITIZE_ERASE_RUNNING_TRUE))
            return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_CANNOT_BE_STOPPED,
                           "Sanitize erase is running on a non sanitize-supported controller.");
        return verdict;
    }
};

// Takes back the boot hiding the erase set; failures here stay unreported.
void clearEraseMark(Schema::LogicalDrive& logicalDrive) {
    Core::OperationReturn local(Status::ATTR_VALUE_STATUS_SUCCESS);
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(logicalDrive.logicalDriveNumber());
    if (!DeviceCommandReturn::executeCommand(sense, logicalDrive, local) || !static_cast<bool>(local))
        return;
    Common::copy_ptr<PayloadStructure::_LOGICAL_DRIVE_CONFIG> config = sense.payload();
    Payload::Typed<Config> fields = Payload::typed(config);
    const unsigned long long flags = fields.value(Config::bBIOSDisableFlag);
    if ((flags & kHiddenFromBoot) == 0)
        return;
    fields.set(Config::bBIOSDisableFlag, flags & ~static_cast<unsigned long long>(kHiddenFromBoot));
    DevicePtr array = arrayFinderUp(logicalDrive.getDevicePtr());
    if (array.get() && logicalDriveFinder(array).size() > 1)
        emptySpareMap(logicalDrive, config);
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(logicalDrive.logicalDriveNumber());
    set.payload() = config;
    DeviceCommandReturn::executeCommand(set, logicalDrive, local);
    rescanAfterChange(storageSystemFinder(logicalDrive.getDevicePtr()));
}

} // namespace

Core::FilterReturn eraseLifecycleVerdict(DevicePtr device, bool anyKind) {
    const bool walk = anyKind || device->hasAttributeAndIs(kType, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    if (walk && device->hasAssociation(PD::ASSOCIATION_DATA_DRIVE) && onBackupArray(device))
        return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE);
    Core::FilterReturn verdict = FilterControllerStatus().apply(device);
    if (!verdict)
        return verdict;
    verdict = FilterOFAStatus(1).apply(device);
    if (!verdict)
        return verdict;
    if (!device->hasAttribute(LD::ATTR_NAME_ERASE_STATUS))
        return refused(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_RUNNING);
    return verdict;
}

WriteStopDriveErase::WriteStopDriveErase() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteStopDriveErase::~WriteStopDriveErase() {}

std::string WriteStopDriveErase::nameImpl() const { return CLD::OPERATION_WRITE_STOP_DRIVE_ERASE; }

unsigned int WriteStopDriveErase::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteStopDriveErase::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteStopDriveEraseFilter());
}

Core::OperationReturn WriteStopDriveErase::visit(Schema::LogicalDrive& logicalDrive) {
    return visit(logicalDrive, logicalDrive);
}

Core::OperationReturn WriteStopDriveErase::visit(Schema::PhysicalDrive& drive) { return visit(drive, drive); }

Core::OperationReturn WriteStopDriveErase::visit(Core::Device& device, BMICDevice& bmic) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    Schema::LogicalDrive* logicalDrive = device.hasAttributeAndIs(kType, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE)
                                             ? dynamic_cast<Schema::LogicalDrive*>(&device)
                                             : nullptr;
    Schema::PhysicalDrive* drive = dynamic_cast<Schema::PhysicalDrive*>(&device);
    if (logicalDrive != nullptr)
        requestStop(bmic, true, logicalDrive->logicalDriveNumber(), kStopRequest, result);
    else if (drive != nullptr)
        requestStop(bmic, false, drive->physicalDriveNumber(), kStopRequest, result);
    else
        result = Core::OperationReturn(kEraseStatusFailed);
    if (static_cast<bool>(result) && logicalDrive != nullptr)
        clearEraseMark(*logicalDrive);
    return result;
}

} // namespace Operations
