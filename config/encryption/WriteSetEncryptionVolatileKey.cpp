#include "config/encryption/WriteSetEncryptionVolatileKey.h"

#include "command/DeviceCommandReturn.h"
#include "config/encryption/Encryption.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionVolumeNames.h"
#include "config/encryption/EncryptionVolumeSteps.h"
#include "config/encryption/WriteSetEncryptionDriveOptions.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

using namespace EncryptionVolume;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace CLD = Interface::ConfigMod::LogicalDrive;
namespace SAC = Interface::StorageMod::ArrayController;
namespace SAR = Interface::StorageMod::Array;
namespace SLD = Interface::StorageMod::LogicalDrive;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
const char* const kNotApplicable = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;

// Backup, restore and remove, by action code.
const char* const kActions[] = {CLD::ATTR_VALUE_VOLATILE_KEY_ACTION_BACKUP, CLD::ATTR_VALUE_VOLATILE_KEY_ACTION_RESTORE,
                                CLD::ATTR_VALUE_VOLATILE_KEY_ACTION_REMOVE};

bool isBackedUp(const DevicePtr& drive) {
    return drive->hasAttributeAndIsTrue(SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP);
}
bool withoutKey(const DevicePtr& drive) {
    return drive->hasAttributeAndIs(SLD::ATTR_NAME_STATUS, SLD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY);
}

Core::FilterReturn logicalDriveChecks(const DevicePtr& drive, const DevicePtr& controller) {
    Core::FilterReturn verdict;
    volatileKeyControllerChecks(verdict, controller);
    applyWhileAvailable(verdict, FilterIsNotBackupSet(), drive);
    applyWhileAvailable(verdict, FilterEncryptionCheckControllerLockout(), controller);
    if (!verdict)
        return verdict;
    if (!drive->hasAttributeAndIsTrue(SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE)) {
        refuse(verdict, {kNotApplicable, "DEKs are not volatile", nullptr});
        return verdict;
    }
    if (!drive->hasAttributeAndIs(SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS,
                                  SLD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP)) {
        refuse(verdict, {kNotApplicable, "DEK backup is in progress", nullptr});
        return verdict;
    }
    if (controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED)) {
        verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_IN_LOCAL_KEYMANAGER_MODE;
        return verdict;
    }
    const DevicePtr array = arrayFinderUp(drive);
    if (array && array->hasAttributeAndIsTrue(SAR::ATTR_NAME_IS_ARRAY_TRANSFORMING) && !(withoutKey(drive) && isBackedUp(drive))) {
        refuse(verdict, {R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING,
                         "The array is transforming - ATTR_NAME_IS_ARRAY_TRANSFORMING is TRUE", "Wait for the transformation to complete"});
        return verdict;
    }
    if (array && WriteSetEncryptionVolatileKey::hasMissingKeysInArray(array) && !isBackedUp(drive)) {
        refuse(verdict, {kNotApplicable,
                         "When the array has one or more vols with missing keys, the only action available is restore, but this "
                         "volume is not backed up on a key server",
                         nullptr});
        return verdict;
    }
    WriteSetEncryptionDriveOptions::CheckLogicalDrive(drive, verdict);
    return verdict;
}

class WriteSetEncryptionVolatileKeyFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict;
        const DevicePtr controller = filterController(device, verdict);
        if (!controller)
            return verdict;
        refuseVolatileKeysOff(verdict, controller);
        if (!verdict)
            return verdict;
        if (isPhysicalDrive(device))
            return WriteSetEncryptionVolatileKey::FilterPhysicalDrive(device, controller);
        if (!isLogicalDrive(device)) {
            refuse(verdict, {kNotApplicable, "Not a logical or physical drive", nullptr});
            return verdict;
        }
        return logicalDriveChecks(device, controller);
    }
};

} // namespace

WriteSetEncryptionVolatileKey::WriteSetEncryptionVolatileKey() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetEncryptionVolatileKey::~WriteSetEncryptionVolatileKey() {}

std::string WriteSetEncryptionVolatileKey::nameImpl() const { return CLD::OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION; }

unsigned int WriteSetEncryptionVolatileKey::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionVolatileKey::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionVolatileKeyFilter());
}

Core::FilterReturn WriteSetEncryptionVolatileKey::FilterPhysicalDrive(DevicePtr drive, DevicePtr controller) {
    return volatileKeyDriveChecks(drive, controller, true);
}

bool WriteSetEncryptionVolatileKey::hasMissingKeysInArray(DevicePtr array) {
    for (const DevicePtr& d : logicalDriveFinder(array))
        if (withoutKey(d))
            return true;
    return false;
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionVolatileKey::getCapabilityPtr(DevicePtr device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> action = stringArgumentClass(CLD::ATTR_NAME_VOLATILE_KEY_ACTION);
    if (isBackedUp(device)) {
        if (device->hasAttributeAndIsTrue(SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT))
            offerValue(*action, CLD::ATTR_VALUE_VOLATILE_KEY_ACTION_RESTORE, true, false);
        offerValue(*action, CLD::ATTR_VALUE_VOLATILE_KEY_ACTION_REMOVE, false, false);
    } else {
        offerValue(*action, CLD::ATTR_VALUE_VOLATILE_KEY_ACTION_BACKUP, true, false);
    }
    root->Subscribe(action);
    return root;
}

Core::OperationReturn WriteSetEncryptionVolatileKey::visit(Schema::LogicalDrive& drive) {
    return withFreshLogin(controllerOf(drive.getDevicePtr()), [&](Encryption& encryption, Core::OperationReturn& result) {
        if (!drive.hasAttributeAndIsTrue(SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE) ||
            !hasArgument(CLD::ATTR_NAME_VOLATILE_KEY_ACTION))
            return;
        const std::string value = getArgValue(CLD::ATTR_NAME_VOLATILE_KEY_ACTION);
        for (std::uint16_t code = 0; code < 3; ++code)
            if (value == kActions[code]) {
                encryption.SetDriveOptions(drive.logicalDriveNumber(), 1, code, Encryption::DEVICE_LOGICAL, result);
                return;
            }
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, CLD::ATTR_NAME_VOLATILE_KEY_ACTION, result);
    });
}

// Without the volatile-key argument nothing is sent.
Core::OperationReturn WriteSetEncryptionVolatileKey::visit(Schema::PhysicalDrive& drive) {
    return withFreshLogin(controllerOf(drive.getDevicePtr()), [&](Encryption& encryption, Core::OperationReturn& result) {
        if (hasArgument(CLD::ATTR_NAME_VOLATILE_KEY))
            setPhysicalDriveVolatile(*this, encryption, drive.physicalDriveNumber(), result);
    });
}

} // namespace Operations
