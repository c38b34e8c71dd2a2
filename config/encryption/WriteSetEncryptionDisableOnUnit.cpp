#include "config/encryption/WriteSetEncryptionDisableOnUnit.h"

#include "config/encryption/Encryption.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionVolumeNames.h"
#include "config/encryption/EncryptionVolumeSteps.h"
#include "config/SharedTransformationFilters.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

using namespace EncryptionVolume;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace SLD = Interface::StorageMod::LogicalDrive;
namespace SPD = Interface::StorageMod::PhysicalDrive;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
const char* const kNotApplicable = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;

class WriteSetEncryptionDisableOnUnitFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict;
        const DevicePtr controller = filterController(device, verdict);
        if (!controller)
            return verdict;
        if (device->hasAttributeAndIs(SPD::ATTR_NAME_DRIVE_TYPE, SPD::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID)) {
            verdict = kNotApplicable;
            return verdict;
        }
        applyWhileAvailable(verdict, FilterOFAStatus(1), controller);
        applyWhileAvailable(verdict, FilterEncryptionCheckControllerOneButtonMode(), controller);
        if (verdict && !controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_ENABLED))
            refuse(verdict, kUnitEncryptionDisabled);
        if (!verdict)
            return verdict;
        if (isPhysicalDrive(device))
            return WriteSetEncryptionDisableOnUnit::FilterPhysicalDrive(device, controller);
        applyWhileAvailable(verdict, FilterEncryptionStatus(), controller);
        applyWhileAvailable(verdict, FilterControllerStatus(), controller);
        applyWhileAvailable(verdict, FilterTransformationCapable(), device);
        applyWhileAvailable(verdict, FilterCacheStatus(false), device);
        if (verdict && controller->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_DISABLE_ENCRYPTION_ON_UNIT))
            refuse(verdict, {R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED, "FEAT_DISABLE_ENCRYPTION_ON_UNIT is not enabled",
                             nullptr});
        applyWhileAvailable(verdict, FilterIsNotBackupSet(), device);
        if (!verdict)
            return verdict;
        if (isArray(device)) {
            if (!refuseArrayState(verdict, arrayState(device), kUnitArrayRows) &&
                WriteSetEncryptionDisableOnUnit::createEncryptedDriveList(device).empty())
                refuse(verdict, {kNotApplicable, "No volumes are encrypted", nullptr});
        } else {
            unitVolumeChecks(verdict, device);
            if (verdict &&
                device->hasAttributeAndIs(SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, SLD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF))
                refuse(verdict, {kNotApplicable, "The volume is not encrypted", nullptr});
        }
        applyWhileAvailable(verdict, FilterEncryptionCheckControllerLockout(), controller);
        return verdict;
    }
};

} // namespace

WriteSetEncryptionDisableOnUnit::WriteSetEncryptionDisableOnUnit() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetEncryptionDisableOnUnit::~WriteSetEncryptionDisableOnUnit() {}

std::string WriteSetEncryptionDisableOnUnit::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_DISABLE_ON_UNIT; }

unsigned int WriteSetEncryptionDisableOnUnit::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionDisableOnUnit::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionDisableOnUnitFilter());
}

Core::FilterReturn WriteSetEncryptionDisableOnUnit::FilterPhysicalDrive(DevicePtr drive, DevicePtr controller) {
    Core::FilterReturn verdict = encryptedDriveChecks(drive, controller);
    applyWhileAvailable(verdict, FilterEncryptionCheckControllerLockout(), controller);
    return verdict;
}

Core::DeviceList WriteSetEncryptionDisableOnUnit::createEncryptedDriveList(DevicePtr array) {
    return settledDrives(array, SLD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON);
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionDisableOnUnit::getCapabilityPtr(DevicePtr device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    if (controllerOf(device) != nullptr)
        offerLoginAndUnits(*root, device, createEncryptedDriveList);
    return root;
}

void WriteSetEncryptionDisableOnUnit::HandleLogin(Encryption& encryption, bool& loggedInHere, Core::OperationReturn& result) const {
    EncryptionVolume::HandleLogin(*this, encryption, loggedInHere, result);
}

Core::OperationReturn WriteSetEncryptionDisableOnUnit::visit(Schema::Array& array) {
    const DevicePtr device = array.getDevicePtr();
    return withLogin(*this, controllerOf(device), HELD_LOGIN_FIRST, [&](Encryption& encryption, Core::OperationReturn& result) {
        forEachNamedUnit(*this, arrayControllerFinder(device), result, [&](unsigned int number) {
            encryption.DisableEncryptionOnUnit(Encryption::DEVICE_LOGICAL, number, result);
        });
    });
}

Core::OperationReturn WriteSetEncryptionDisableOnUnit::visit(Schema::LogicalDrive& drive) {
    return withLogin(*this, controllerOf(drive.getDevicePtr()), HELD_LOGIN_FIRST, [&](Encryption& encryption, Core::OperationReturn& result) {
        encryption.DisableEncryptionOnUnit(Encryption::DEVICE_LOGICAL, drive.logicalDriveNumber(), result);
    });
}

Core::OperationReturn WriteSetEncryptionDisableOnUnit::visit(Schema::PhysicalDrive& drive) {
    return withLogin(*this, controllerOf(drive.getDevicePtr()), HELD_LOGIN_FIRST, [&](Encryption& encryption, Core::OperationReturn& result) {
        encryption.DisableEncryptionOnUnit(Encryption::DEVICE_PHYSICAL, drive.physicalDriveNumber(), result);
    });
}

} // namespace Operations
