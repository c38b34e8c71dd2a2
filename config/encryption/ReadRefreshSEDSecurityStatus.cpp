#include "config/encryption/ReadRefreshSEDSecurityStatus.h"

#include "command/DeviceCommandReturn.h"
#include "config/encryption/EncryptionVolumeNames.h"
#include "config/encryption/EncryptionVolumeSteps.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/operations/commands/PassThroughNames.h"
#include "storage/schema/Finders.h"

SEDSecurityStatusRefresh::SEDSecurityStatusRefresh(unsigned short driveIndex)
    : PhysicalDriveCommandOf<SenseControllerCommand<RefreshSEDSecurityStatusTrait> >(driveIndex) {
    NoCache(true);
    PassThrough(true);
}

namespace Operations {

namespace {

using namespace EncryptionVolume;
namespace CPD = Interface::ConfigMod::PhysicalDrive;
namespace SAC = Interface::StorageMod::ArrayController;
namespace SAR = Interface::StorageMod::Array;
namespace SPD = Interface::StorageMod::PhysicalDrive;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
const char* const kNotSupported = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED";
const Refusal kFailedDrive = {Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_PHYSICAL_DRIVE, "The physical drive is failed", nullptr};

bool isSed(const DevicePtr& drive) { return drive->hasAttributeAndIsTrue(SPD::ATTR_NAME_DRIVE_FEATURE_SED); }

Core::DeviceList associated(Core::Device& device, const char* name) {
    Core::DeviceList out;
    if (!device.hasAssociation(name))
        return out;
    Common::shared_ptr<Core::DeviceAssociation> association = device.getAssociation(name);
    for (auto it = association->beginDevice(); it != association->endDevice(); ++it)
        out.push_back(*it);
    return out;
}

// Walks drives in order: a failed one refuses; with `untilSed` the walk
// ends after the first SED. Whether an SED was seen.
bool walkDrives(const Core::DeviceList& drives, bool untilSed, Core::FilterReturn& verdict) {
    bool sed = false;
    for (auto it = drives.begin(); it != drives.end() && verdict && !(untilSed && sed); ++it) {
        sed = sed || isSed(*it);
        if (!isStatusOk(*it))
            refuse(verdict, kFailedDrive);
    }
    return sed;
}

class ReadSEDRefreshSecurityStatusFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict;
        const DevicePtr controller = arrayControllerFinder(device);
        if (!controller || !controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_SED_REFRESH_SECURITY_STATUS_SUPPORTED)) {
            refuse(verdict, {kNotSupported, "Command not supported on this controller", nullptr});
            return verdict;
        }
        if (isPhysicalDrive(device)) {
            if (!isSed(device))
                refuse(verdict, {kNotSupported, "Not an SED drive", nullptr});
            else if (!isStatusOk(device))
                refuse(verdict, kFailedDrive);
        } else if (isArray(device)) {
            bool sed = walkDrives(associated(*device, SAR::ASSOCIATION_DATA_DRIVE), false, verdict);
            if (verdict && !sed)
                sed = walkDrives(associated(*device, SAR::ASSOCIATION_SPARE_DRIVE), true, verdict);
            if (verdict && !sed)
                refuse(verdict, {kNotSupported, "No SED drives in this array", nullptr});
        } else if (isType(device, SAC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
            Core::DeviceFinder finder(device);
            finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
                SPD::ATTR_NAME_DRIVE_FEATURE_SED, Core::AttributeValue(std::string(SPD::ATTR_VALUE_DRIVE_FEATURE_SED_TRUE))));
            Core::DeviceList seds;
            finder.find(seds, Core::DeviceFinder::DOWN);
            if (seds.empty())
                refuse(verdict, {kNotSupported, "No SED drives connected to this array controller", nullptr});
            for (auto it = seds.begin(); it != seds.end() && verdict; ++it)
                if (!isStatusOk(*it))
                    refuse(verdict, {kFailedDrive.reason, "The SED physical drive has failed", nullptr});
        }
        return verdict;
    }
};

} // namespace

ReadRefreshSEDSecurityStatus::ReadRefreshSEDSecurityStatus() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

ReadRefreshSEDSecurityStatus::~ReadRefreshSEDSecurityStatus() {}

std::string ReadRefreshSEDSecurityStatus::nameImpl() const { return CPD::OPERATION_READ_REFRESH_SED_SECURITY_STATUS; }

unsigned int ReadRefreshSEDSecurityStatus::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> ReadRefreshSEDSecurityStatus::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new ReadSEDRefreshSecurityStatusFilter());
}

Common::shared_ptr<Core::Capability> ReadRefreshSEDSecurityStatus::getCapabilityPtr(DevicePtr) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> targets = stringArgumentClass(CPD::ATTR_NAME_SED_REFRESH_TARGETS);
    offerValue(*targets, CPD::ATTR_VALUE_SED_REFRESH_TARGETS_ALL, true, true);
    offerValue(*targets, CPD::ATTR_VALUE_SED_REFRESH_TARGETS_LOCKED_ONLY, false, false);
    root->Subscribe(targets);
    return root;
}

bool ReadRefreshSEDSecurityStatus::lockedOnly() const {
    return hasArgumentAndIs(CPD::ATTR_NAME_SED_REFRESH_TARGETS, CPD::ATTR_VALUE_SED_REFRESH_TARGETS_LOCKED_ONLY);
}

void ReadRefreshSEDSecurityStatus::RefreshSEDAllPhysicalDrives(Schema::ArrayController& controller, Core::OperationReturn& result) {
    SEDSecurityStatusRefresh refresh(SEDSecurityStatusRefresh::EVERY_DRIVE);
    DeviceCommandReturn::executeCommand(refresh, controller, result);
}

void ReadRefreshSEDSecurityStatus::RefreshSEDPhysicalDrive(Schema::PhysicalDrive& drive, Core::OperationReturn& result) {
    const DevicePtr device = drive.getDevicePtr();
    if (!isSed(device))
        return;
    if (lockedOnly() && !device->hasAttributeAndIs(SPD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS, SPD::ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED))
        return;
    SEDSecurityStatusRefresh refresh(drive.physicalDriveNumber());
    DeviceCommandReturn::executeCommand(refresh, drive, result);
}

Core::OperationReturn ReadRefreshSEDSecurityStatus::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!lockedOnly()) {
        RefreshSEDAllPhysicalDrives(controller, result);
        return result;
    }
    Core::DeviceFinder finder(controller.getDevicePtr());
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
        Interface::ZELTMod::Device::ATTR_NAME_TYPE, Core::AttributeValue(std::string(SPD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))));
    Core::DeviceList drives;
    finder.find(drives, Core::DeviceFinder::DOWN);
    for (auto it = drives.begin(); it != drives.end() && result; ++it)
        if (Schema::PhysicalDrive* drive = dynamic_cast<Schema::PhysicalDrive*>(it->get()))
            RefreshSEDPhysicalDrive(*drive, result);
    return result;
}

Core::OperationReturn ReadRefreshSEDSecurityStatus::visit(Schema::Array& array) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    for (const char* kind : {SAR::ASSOCIATION_DATA_DRIVE, SAR::ASSOCIATION_SPARE_DRIVE}) {
        const Core::DeviceList drives = associated(array, kind);
        for (auto it = drives.begin(); it != drives.end() && result; ++it)
            if (Schema::PhysicalDrive* drive = dynamic_cast<Schema::PhysicalDrive*>(it->get()))
                RefreshSEDPhysicalDrive(*drive, result);
    }
    return result;
}

Core::OperationReturn ReadRefreshSEDSecurityStatus::visit(Schema::PhysicalDrive& drive) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    RefreshSEDPhysicalDrive(drive, result);
    return result;
}

} // namespace Operations
