#include "config/change/WriteDeleteLogicalDrive.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "config/erase/WriteSetSpareMode.h"
#include "config/change/DeletionNames.h"
#include "config/DeviceKindFilters.h"
#include "config/SharedTransformationFilters.h"
#include "config/transform/VirtualArray.h"
#include "core/DeviceAssociation.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Array.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/Finders.h"

namespace {

namespace SAC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

typedef Common::shared_ptr<Core::Device> DevicePtr;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;

bool predictiveSpareOn(const DevicePtr& controller) {
    return controller.get() &&
           controller->hasAttributeAndIs(SAC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, SAC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
}

void refuse(Core::FilterReturn& verdict, const char* reason, const char* comment = nullptr, const char* advice = nullptr) {
    verdict = reason;
    if (comment != nullptr)
        verdict.Comment(comment);
    if (advice != nullptr)
        verdict.Advice(advice);
}

bool isRole(const DevicePtr& drive, const char* role) { return drive->hasAttributeAndIs(LD::ATTR_NAME_CACHING_ASSOCIATION, role); }

bool isLast(const DevicePtr& array, const std::string& number) {
    return array.get() && array->getValueFor(AR::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE) == number;
}

// Applies each filter while the verdict is available.
void applyInTurn(Core::FilterReturn& verdict, std::initializer_list<const Core::Filter*> filters, const DevicePtr& device) {
    for (const Core::Filter* filter : filters)
        if (verdict)
            verdict = filter->apply(device);
}

void cachingPartners(Core::FilterReturn& verdict, const DevicePtr& drive, const DevicePtr& controller, bool last) {
    if (isRole(drive, LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN)) {
        if (!last)
            refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_PRIMARY_LOGICAL_DRIVE_IN_ARRAY);
        const std::string cacheLun = drive->getValueFor(LD::ATTR_NAME_CACHE_LUN);
        if (!verdict || !drive->hasAttribute(LD::ATTR_NAME_DRIVE_NUMBER) || !drive->hasAttribute(LD::ATTR_NAME_CACHE_LUN) ||
            cacheLun == drive->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER) || !controller.get())
            return;
        Core::DeviceList caches;
        Schema::findDown(controller, TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, LD::ATTR_NAME_DRIVE_NUMBER, cacheLun, caches);
        if (caches.empty() || FilterDeleteableLogicalDrive().apply(caches.front()))
            return;
        if (!isLast(arrayFinderUp(caches.front()), cacheLun))
            refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_CACHE_LOGICAL_DRIVE_IN_CACHE_ARRAY);
        return;
    }
    if (!isRole(drive, LD::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN))
        return;
    if (!last)
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_CACHE_LOGICAL_DRIVE_IN_CACHE_ARRAY);
    const bool pairGone = drive->hasAttributeAndIs(LD::ATTR_NAME_LU_CACHE_STATE, LD::ATTR_VALUE_LU_CACHE_STATE_PAIR_FAIL_AT_POWERUP) ||
                          drive->hasAttributeAndIs(LD::ATTR_NAME_LU_CACHE_STATE, LD::ATTR_VALUE_LU_CACHE_STATE_CACHE_LUN_OFFLINE);
    if (verdict && !pairGone &&
        drive->hasAttributeAndIs(LD::ATTR_NAME_CACHE_WRITE_POLICY, LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK))
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_IS_WRITEBACK);
    if (verdict && drive->hasAttributeAndIs(LD::ATTR_NAME_LU_CACHE_STATE, LD::ATTR_VALUE_LU_CACHE_STATE_FLUSHING))
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_IS_FLUSHING);
}

// The conditions of moving the drives behind a drive that is not last.
void movingConditions(Core::FilterReturn& verdict, const DevicePtr& drive, const DevicePtr& array, const DevicePtr& controller) {
    const std::string status = array->hasAttribute(AR::ATTR_NAME_STATUS) ? array->getValueFor(AR::ATTR_NAME_STATUS)
                                                                           : std::string(AR::ATTR_VALUE_STATUS_OK);
    if (status == AR::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE)
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE);
    else if (status != AR::ATTR_VALUE_STATUS_OK)
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK, "The array status is not OK - ATTR_NAME_STATUS != OK");
    if (verdict && !(controller.get() && controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_MOVE_LUN_SUPPORTED)))
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
    if (verdict) {
        Core::DeviceList failed;
        Schema::findDown(array, TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_FAILED, failed);
        const bool onlyThis = failed.size() == 1 &&
                              failed.front()->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER) == drive->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER);
        if (!failed.empty() && !onlyThis)
            refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE);
    }
    if (!verdict || !drive->hasAttribute(LD::ATTR_NAME_DATA_OFFSET))
        return;
    unsigned long long own = 0;
    Conversion::toNumber<unsigned long long>(own, drive->getValueFor(LD::ATTR_NAME_DATA_OFFSET));
    for (const DevicePtr& other : logicalDriveFinder(array)) {
        unsigned long long offset = 0;
        if (!other->hasAttribute(LD::ATTR_NAME_DATA_OFFSET))
            continue;
        Conversion::toNumber<unsigned long long>(offset, other->getValueFor(LD::ATTR_NAME_DATA_OFFSET));
        if (offset > own && other->hasAttributeAndIsTrue(LD::ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM)) {
            refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM,
                   "A logical drive with a higher offset has a full stripe size which is larger than the controller "
                   "transformation memory");
            return;
        }
    }
}

// Performs the device's operation with its default arguments.
Core::OperationReturn performDefault(const DevicePtr& device, const char* name) {
    Common::shared_ptr<Core::DeviceOperation> operation = device->getOperation(name);
    operation->setDefaultArguments(device);
    return device->perform(operation);
}

void setText(Core::DeviceOperation& operation, const char* name, const Core::AttributeValue& value) {
    operation.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                         Core::DeviceOperation::NamedValue(name, value)));
}

// The accelerator once more with the read and write shares the controller's
// battery-backed cache allows.
void retryAccelerator(const DevicePtr& device) {
    Common::shared_ptr<Core::DeviceOperation> operation = device->getOperation(CAC::OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR);
    operation->ClearArgumentList();
    operation->setDefaultArguments(device);
    const double write = Schema::ArrayController::calculateMaxWritePercent(device, Schema::ArrayController::NBWC_NOT_ALLOWED);
    const double read = 100.0 - write;
    const std::string names[] = {"ATTR_NAME_CACHE_RATIO_READ_PERCENT", "ATTR_NAME_CACHE_RATIO"};
    for (const std::string& name : names)
        for (auto a = operation->beginArgument(); a != operation->endArgument(); ++a)
            if (a->first == Core::DeviceOperation::ACTION_SET && a->second.first == name) {
                operation->ClearArgument(*a);
                break;
            }
    setText(*operation, "ATTR_NAME_CACHE_RATIO_READ_PERCENT", Core::AttributeValue(read));
    const std::string ratio = "ATTR_VALUE_CACHE_RATIO_" + Conversion::toString(static_cast<unsigned char>(read)) + "_" +
                              Conversion::toString(static_cast<unsigned char>(write));
    setText(*operation, "ATTR_NAME_CACHE_RATIO", Core::AttributeValue(ratio));
    device->perform(operation);
}

// With only RAID 0 drives left and predictive spare rebuild off, the
// array's spares are released in the tree; no command is sent.
void releaseSpares(Schema::Array& array, unsigned short deleted, bool predictive) {
    if (array.logicalDriveMap().count() == 0)
        return;
    for (auto child = array.beginChild(); child != array.endChild(); ++child) {
        Schema::LogicalDrive* other = dynamic_cast<Schema::LogicalDrive*>(child->get());
        if (other == nullptr || other->logicalDriveNumber() == deleted)
            continue;
        if (!other->hasAttributeAndIs(LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_0) || predictive)
            return;
    }
    if (!array.hasAssociation(AR::ASSOCIATION_SPARE_DRIVE))
        return;
    Common::shared_ptr<Core::DeviceAssociation> spares = array.getAssociation(AR::ASSOCIATION_SPARE_DRIVE);
    for (auto spare = spares->beginDevice(); spare != spares->endDevice(); ++spare)
        (*spare)->Receive(Core::Attribute(PD::ATTR_NAME_DRIVE_TYPE, Core::AttributeValue(std::string(PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED))));
    PhysicalDriveMap empty = array.spareDriveList();
    empty.clear();
    array.SpareDriveListIs(empty);
    array.removeAssociation(AR::ASSOCIATION_SPARE_DRIVE);
}

} // namespace

Core::FilterReturn FilterDeleteableLogicalDrive::applyImpl(DevicePtr drive) const {
    Core::FilterReturn verdict;
    DevicePtr controller = arrayControllerFinder(drive);
    if (controller.get())
        verdict = FilterOFAStatus(1).apply(controller);
    if (!verdict)
        return verdict;
    if (isRole(drive, LD::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN) &&
        drive->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_SED_QUAL_FAILED))
        return verdict;
    verdict = FilterSEDIssues().apply(drive);
    if (verdict && !(controller.get() && controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_SSD_CACHING_ENABLED))) {
        if (isRole(drive, LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN) || isRole(drive, LD::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN))
            refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_HAS_UNSUPPORTED_SSD_CACHING,
                   "This volume is using SSD Caching, but the controller reports it does not support SSD Caching",
                   "Use Clear Configuration");
        if (drive->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_NOT_YET_AVAILABLE))
            refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK,
                   "The FW does not allow deleting a volume with status 'Not Yet Available'", "Use Clear Configuration");
    }
    if (!verdict)
        return verdict;
    DevicePtr array = arrayFinderUp(drive);
    bool last = false;
    if (array.get() && drive->hasAttribute(LD::ATTR_NAME_DRIVE_NUMBER) && array->hasAttribute(AR::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE))
        last = isLast(array, drive->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER));
    else
        refuse(verdict, Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
    if (verdict && controller.get() && controller->hasAttribute(SAC::ATTR_NAME_CACHE_ARRAY_COUNT_ERROR)) {
        Core::DeviceList caches;
        Schema::findDown(controller, TYPE, AR::ATTR_VALUE_TYPE_ARRAY, AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_CACHE, caches);
        const std::string lastLabel = caches.empty() ? std::string() : caches.back()->getValueFor(AR::ATTR_NAME_ARRAY_LABEL);
        if (array->getValueFor(AR::ATTR_NAME_ARRAY_LABEL) != lastLabel)
            refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_CACHE_ARRAY,
                   "There is more than one cache array, and this logical volume is not in the last one",
                   "Find the last cache array and delete it");
    }
    if (verdict)
        cachingPartners(verdict, drive, controller, last);
    if (!verdict)
        return verdict;
    if (!last) {
        const FilterControllerStatus status;
        const FilterTransformationCapable capable;
        const FilterCacheStatus cache(false);
        const FilterIsNotCaching notCaching;
        applyInTurn(verdict, {&status, &capable, &cache, &notCaching}, drive);
        if (!verdict)
            return verdict;
    }
    if (drive->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_NOT_CONFIGURED)) {
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED);
        return verdict;
    }
    if (!last) {
        movingConditions(verdict, drive, array, controller);
        if (!verdict)
            return verdict;
    }
    if (controller.get())
        verdict = FilterAbnormalVolumeState().apply(controller);
    Schema::LogicalDrive* logical = dynamic_cast<Schema::LogicalDrive*>(drive.get());
    if (verdict && logical != nullptr && logical->isLogicalDriveInUse())
        refuse(verdict, Reason::ATTR_VALUE_UNAVAILABLE_REASON_IN_USE_BY_OS);
    return verdict;
}

namespace Operations {

WriteDeleteLogicalDrive::WriteDeleteLogicalDrive() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteDeleteLogicalDrive::~WriteDeleteLogicalDrive() {}

std::string WriteDeleteLogicalDrive::nameImpl() const { return Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_DELETE_LOGICAL_DRIVE; }

unsigned int WriteDeleteLogicalDrive::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteDeleteLogicalDrive::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new FilterDeleteableLogicalDrive());
}

Common::shared_ptr<Core::Capability> WriteDeleteLogicalDrive::getCapabilityPtr(DevicePtr) {
    return Common::shared_ptr<Core::Capability>(new Core::Capability());
}

Core::OperationReturn WriteDeleteLogicalDrive::visit(Schema::LogicalDrive& logical) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    DevicePtr drive = logical.getDevicePtr();
    DevicePtr controller = storageSystemFinder(drive);
    const bool predictive = predictiveSpareOn(controller);
    Core::DeviceList drives;
    if (controller.get())
        Schema::findDown(controller, TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, drives);
    DevicePtr arrayDevice = arrayFinderUp(drive);
    Schema::Array* array = dynamic_cast<Schema::Array*>(arrayDevice.get());

    bool forcedCacheDestroy = true;
    if (hasArgument(LD::ATTR_NAME_CACHE_DESTROY_TYPE)) {
        const std::string type = getArgValue(LD::ATTR_NAME_CACHE_DESTROY_TYPE);
        if (type != LD::ATTR_VALUE_CACHE_DESTROY_TYPE_FORCED && type != LD::ATTR_VALUE_CACHE_DESTROY_TYPE_SAFE) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, LD::ATTR_NAME_CACHE_DESTROY_TYPE, ret);
            return ret;
        }
        forcedCacheDestroy = type != LD::ATTR_VALUE_CACHE_DESTROY_TYPE_SAFE;
    }
    if (drives.size() == 1)
        ret = ResetDefaults(controller, true);
    if (ret && array != nullptr) {
        array->RemoveLogicalDriveNumber(logical.logicalDriveNumber());
        ret = Schema::LogicalDrive::deleteLuns(logical, logical, forcedCacheDestroy, false);
        if (ret) {
            if (!isLast(arrayDevice, logical.getValueFor(LD::ATTR_NAME_DRIVE_NUMBER))) {
                Common::shared_ptr<VirtualArray> model = VirtualArrayFactory::getVirtualArray(arrayDevice);
                model->Delete(logical.logicalDriveNumber());
                ret = model->save(false);
                VirtualArrayFactory::dispose(model);
            }
            releaseSpares(*array, logical.logicalDriveNumber(), predictive);
        }
    }
    if (logical.hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED)) {
        NoTransferLogicalDriveCommand<BypassVolumeStateTrait> bypass(logical.logicalDriveNumber());
        DeviceCommandReturn::executeCommand(bypass, logical, ret);
    }
    return ret;
}

Core::OperationReturn WriteDeleteLogicalDrive::ResetDefaults(DevicePtr device, bool deleting) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!device.get())
        return ret;
    for (const char* name : {CAC::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS, CAC::OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS})
        if (ret && device->hasOperation(name))
            ret = performDefault(device, name);
    if (!ret)
        return ret;
    Schema::ArrayController* controller = dynamic_cast<Schema::ArrayController*>(device.get());
    if (deleting && predictiveSpareOn(device) && controller != nullptr) {
        Core::OperationReturn scratch(Status::ATTR_VALUE_STATUS_SUCCESS);
        WriteSetSpareMode::TurnOffPredictiveSpareMode(*controller, scratch);
        device->Reenumerate(Core::Device::ReenumeratePredicate());
    }
    if (device->hasOperation(CAC::OPERATION_WRITE_SET_SPARE_MODE))
        performDefault(device, CAC::OPERATION_WRITE_SET_SPARE_MODE);
    if (!device->hasOperation(CAC::OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR))
        return ret;
    Core::OperationReturn scratch = performDefault(device, CAC::OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR);
    if (scratch.hasAttributeAndIs(Status::ATTR_NAME_OPERATION_FAILURE_REASON, CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_CACHE_RATIO) &&
        deleting && device->hasAttribute(SAC::ATTR_NAME_LOGICAL_DRIVE_COUNT) &&
        Common::toDWord(device->getValueFor(SAC::ATTR_NAME_LOGICAL_DRIVE_COUNT)) == 1)
        retryAccelerator(device);
    return ret;
}

} // namespace Operations
