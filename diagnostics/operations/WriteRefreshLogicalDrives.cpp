#include "diagnostics/operations/WriteRefreshLogicalDrives.h"

#include <cstdlib>

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Structures.h"
#include "core/DeviceAssociation.h"
#include "core/Filter.h"
#include "diagnostics/DiagnosticModNames.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace ConfigReasons = Interface::ConfigMod::UnavailableOperationReason;
typedef Payload::Layout::_LOGICAL_DRIVE_STATUS Status;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
const unsigned int FAILED_UNIT = 1;

bool anyDataDriveFailed(const Core::Device& array) {
    Common::shared_ptr<Core::DeviceAssociation> drives = array.getAssociation(AR::ASSOCIATION_DATA_DRIVE);
    if (!drives.get())
        return false;
    for (Core::DeviceList::iterator d = drives->beginDevice(); d != drives->endDevice(); ++d)
        if ((*d)->hasAttributeAndIs(PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_FAILED))
            return true;
    return false;
}

// Some array controller at or below the array's storage system has no
// transformation cache.
bool lacksTransformationCache(Common::shared_ptr<Core::Device> array) {
    Core::DeviceList controllers;
    Schema::findDown(storageSystemFinder(array), TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, controllers);
    for (Core::DeviceList::iterator c = controllers.begin(); c != controllers.end(); ++c)
        if (!(*c)->hasAttribute(AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE) ||
            (*c)->getValueFor(AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE) == "0")
            return true;
    return false;
}

class WriteRefreshLogicalDrivesFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        const Schema::Array* array = dynamic_cast<const Schema::Array*>(device.get());
        if (array == nullptr || array->logicalDriveMap().count() == 0) {
            verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            return verdict;
        }
        if (!device->hasAttributeAndIs(AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE)) {
            verdict = ConfigReasons::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_OK;
            return verdict;
        }
        if (anyDataDriveFailed(*device)) {
            verdict = ConfigReasons::ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_DATA_DRIVE;
            return verdict;
        }
        if (lacksTransformationCache(device)) {
            verdict = ConfigReasons::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO;
            verdict.Comment("There is no cache memory - ATTR_NAME_TRANSFORMATION_CACHE_SIZE = 0 or doesn't exist");
            verdict.Advice("Repair or add a cache board");
        }
        return verdict;
    }
};

// The drive number as text-to-integer reads it, modulo 2^16.
unsigned short driveNumber(const Core::Device& logicalDrive) {
    const std::string text = logicalDrive.getValueFor(LD::ATTR_NAME_DRIVE_NUMBER);
    return static_cast<unsigned short>(std::strtoll(text.c_str(), nullptr, 10));
}

// Reads one logical drive's configuration and status and writes the
// configuration back as read, at the size it was read.
void refresh(BMICDevice& access, unsigned short number, Core::OperationReturn& result) {
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> config(number);
    if (!DeviceCommandReturn::executeCommand(config, access, result) || !result)
        return;
    const Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> copy = config.payload();
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(number);
    if (!DeviceCommandReturn::executeCommand(status, access, result) || !result)
        return;
    if (Payload::typed(status.payload()).value(Status::bUnitStatus) == FAILED_UNIT) {
        SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(number);
        set.payload() = copy;
        DeviceCommandReturn::executeCommand(set, access, result);
        return;
    }
    SetLogicalDriveCommand<ChangeLogicalDriveConfigurationTrait> change(number);
    change.payload() = copy;
    NoTransferLogicalDriveCommand<BypassVolumeStateTrait> bypass(number);
    DeviceCommandReturn::executeCommand(change, access, result);
    DeviceCommandReturn::executeCommand(bypass, access, result);
}

} // namespace

WriteRefreshLogicalDrives::WriteRefreshLogicalDrives() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteRefreshLogicalDrives::~WriteRefreshLogicalDrives() {}

std::string WriteRefreshLogicalDrives::nameImpl() const {
    return Interface::DiagnosticMod::Array::OPERATION_WRITE_REFRESH_LOGICAL_DRIVES;
}

unsigned int WriteRefreshLogicalDrives::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteRefreshLogicalDrives::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteRefreshLogicalDrivesFilter());
}

// The first failed command stops the walk; drives refreshed before it stay so.
Core::OperationReturn WriteRefreshLogicalDrives::visit(Schema::Array& array) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    Core::DeviceList drives;
    Schema::findDown(array.getDevicePtr(), TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, drives);
    for (Core::DeviceList::iterator d = drives.begin(); d != drives.end() && result; ++d)
        refresh(array, driveNumber(**d), result);
    return result;
}

} // namespace Operations
