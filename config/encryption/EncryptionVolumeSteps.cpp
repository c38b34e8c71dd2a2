#include "config/encryption/EncryptionVolumeSteps.h"

#include "command/DeviceCommandReturn.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionOperation.h"
#include "config/encryption/EncryptionVolumeNames.h"
#include "core/Device.h"
#include "foundation/Conversion.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"

namespace Operations {
namespace EncryptionVolume {

namespace {
namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace SAR = Interface::StorageMod::Array;
namespace SLD = Interface::StorageMod::LogicalDrive;
namespace SPD = Interface::StorageMod::PhysicalDrive;
namespace CLD = Interface::ConfigMod::LogicalDrive;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
const char* const kUniqueId = Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID;
const char* const kNotApplicable = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;

Core::AttributeValue text(const std::string& value) { return Core::AttributeValue(value); }

const char* const kUnsupportedTypes[] = {
    SAR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY, SAR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN,
    SAR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP, SAR::ATTR_VALUE_ARRAY_TYPE_CACHE};

const struct {
    const char* status;
    ArrayState state;
} kArrayStatuses[] = {
    {SAR::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE, ARRAY_INITIALIZING},
    {SAR::ATTR_VALUE_STATUS_HAS_ERASING_DRIVE, ARRAY_ERASING},
    {SAR::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE, ARRAY_FAILED_DRIVE},
};
} // namespace

namespace R = Interface::ConfigMod::UnavailableOperationReason;

const Refusal kUnitArrayRows[5] = {
    {nullptr, nullptr, nullptr},
    {R::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE,
     "Cannot encode this array type - ATTR_NAME_ARRAY_TYPE is CACHE, SPLIT_MIRROR_SET_PRIMARY, SPLIT_MIRROR_SET_BACKUP or "
     "SPLIT_MIRROR_SET_BACKUP_ORPHAN",
     nullptr},
    {R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE, "The array has an initializing logical drive",
     "Wait for the initialization to complete"},
    {R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ERASING_LOGICAL_DRIVE, "The array has an erasing logical drive",
     "Wait for the erase to complete, or cancel the erase"},
    {nullptr, nullptr, nullptr},
};
const Refusal kUnitParentArrayRows[5] = {
    {nullptr, nullptr, nullptr},
    {R::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE,
     "Cannot encode an array type - ATTR_NAME_ARRAY_TYPE is CACHE, SPLIT_MIRROR_SET_PRIMARY, SPLIT_MIRROR_SET_BACKUP or "
     "SPLIT_MIRROR_SET_BACKUP_ORPHAN",
     nullptr},
    {R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE, "An array has an initializing logical drive",
     "Wait for the initialization to complete"},
    {R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ERASING_LOGICAL_DRIVE, "An array has an erasing logical drive",
     "Wait for the erase to complete, or cancel the erase"},
    {nullptr, nullptr, nullptr},
};
const Refusal kUnitEncryptionDisabled = {R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED,
                                         "Encryption is not enabled on the controller",
                                         "Initialize/Enable encryption on the controller"};

Core::DeviceList settledDrives(const DevicePtr& array, const char* encryption) {
    Core::DeviceList drives;
    for (const DevicePtr& d : logicalDriveFinder(array))
        if (d->hasAttributeAndIs(SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, encryption) && isStatusOk(d) &&
            (!d->hasAttributeAndIs(SLD::ATTR_NAME_CACHING_ASSOCIATION, SLD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN) ||
             FilterIsCacheVolumeStatusOK().apply(d)))
            drives.push_back(d);
    return drives;
}

bool isType(const DevicePtr& device, const char* type) {
    return device && device->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, type);
}
bool isArray(const DevicePtr& device) { return isType(device, SAR::ATTR_VALUE_TYPE_ARRAY); }
bool isPhysicalDrive(const DevicePtr& device) {
    return isType(device, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
}
bool isLogicalDrive(const DevicePtr& device) { return isType(device, SLD::ATTR_VALUE_TYPE_LOGICAL_DRIVE); }
bool isEncrypted(const DevicePtr& logicalDrive) {
    return logicalDrive->hasAttributeAndIs(SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, SLD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON);
}
bool isStatusOk(const DevicePtr& device) { return device->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"); }

Schema::ArrayController* controllerOf(const DevicePtr& device) {
    return dynamic_cast<Schema::ArrayController*>(arrayControllerFinder(device).get());
}

void HandleLogin(const Core::DeviceOperation& operation, Encryption& encryption, bool& loggedInHere,
                 Core::OperationReturn& result, LoginRule rule) {
    const bool password = operation.hasArgument(SLD::ATTR_NAME_ENCRYPTION_PASSWORD);
    if (encryption.IsLoggedIn() && (rule == HELD_LOGIN_FIRST || !password)) {
        if (encryption.LoginHasTimedOut())
            result = failureWithReason(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT);
        return;
    }
    if (!password) {
        result = failureWithReason(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_NOT_LOGGED_IN);
        return;
    }
    const Encryption::eRole role =
        operation.hasArgumentAndIs(CAC::ATTR_NAME_ENCRYPTION_MYROLE, CAC::ATTR_VALUE_ENCRYPTION_MYROLE_USER)
            ? Encryption::ROLE_USER
            : Encryption::ROLE_CRYPTO;
    if (encryption.ExceededLoginAttempts(role)) {
        result = failureWithReason(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_LOGIN_ATTEMPTS_EXCEEDED);
        return;
    }
    std::string secret = operation.getArgValue(SLD::ATTR_NAME_ENCRYPTION_PASSWORD);
    loggedInHere = encryption.Login(role, secret);
    Encryption::WipeText(secret);
    if (!loggedInHere)
        result = failureWithReason(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD);
}

ArrayState arrayState(const DevicePtr& array, bool withFailedDrive) {
    const std::string type = array->getValueFor(SAR::ATTR_NAME_ARRAY_TYPE);
    for (const char* unsupported : kUnsupportedTypes)
        if (type == unsupported)
            return ARRAY_UNSUPPORTED_TYPE;
    const std::string status = array->getValueFor(SAR::ATTR_NAME_STATUS);
    for (const auto& row : kArrayStatuses)
        if (status == row.status && (withFailedDrive || row.state != ARRAY_FAILED_DRIVE))
            return row.state;
    return ARRAY_OK;
}

void refuse(Core::FilterReturn& verdict, const Refusal& refusal) {
    verdict = refusal.reason;
    if (refusal.comment != nullptr)
        verdict.Comment(refusal.comment);
    if (refusal.advice != nullptr)
        verdict.Advice(refusal.advice);
}

bool refuseArrayState(Core::FilterReturn& verdict, ArrayState state, const Refusal (&rows)[5]) {
    if (state == ARRAY_OK)
        return false;
    refuse(verdict, rows[state]);
    return true;
}

void applyWhileAvailable(Core::FilterReturn& verdict, const Core::Filter& filter, const DevicePtr& device) {
    if (verdict)
        verdict = filter.apply(device);
}

void offerLoginArguments(Core::Capability& root, const DevicePtr& controller) {
    Encryption encryption(controller);
    if (encryption.IsLoggedIn() && encryption.CheckTimeoutNotExpired())
        return;
    if (controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET) &&
        encryption.CanDo(Encryption::CAN_SET_REKEY, Encryption::ROLE_USER)) {
        Common::shared_ptr<Core::Capability> role = stringArgumentClass(CAC::ATTR_NAME_ENCRYPTION_MYROLE);
        offerValue(*role, CAC::ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO, true, false);
        offerValue(*role, CAC::ATTR_VALUE_ENCRYPTION_MYROLE_USER, false, false);
        root.Subscribe(role);
    }
    root.Subscribe(passwordArgumentClass(SLD::ATTR_NAME_ENCRYPTION_PASSWORD));
}

Common::shared_ptr<Core::Capability> unitClass(const Core::DeviceList& drives, bool withBounds, const char* currentWhenTrue) {
    Common::shared_ptr<Core::Capability> units(
        new CapabilityClass(text(kUniqueId), text(CAP::ATTR_VALUE_INSTANCE_TYPE_DEVICE), text(CAP::ATTR_VALUE_CARDINALITY_MULTIPLE),
                            text(CAP::ATTR_VALUE_ACTION_ABSOLUTE), text(CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    for (const DevicePtr& d : drives)
        offerValue(*units, d->getValueFor(kUniqueId), false, currentWhenTrue != nullptr && d->hasAttributeAndIsTrue(currentWhenTrue));
    if (!withBounds)
        return units;
    units->Receive(Core::Attribute(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, text("1")));
    units->Receive(Core::Attribute(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, text(std::to_string(drives.size()))));
    return units;
}

Core::FilterReturn encryptedDriveChecks(const DevicePtr& drive, const DevicePtr& controller) {
    Core::FilterReturn verdict = FilterOFAStatus(1).apply(drive);
    applyWhileAvailable(verdict, FilterEncryptionCheckControllerOneButtonMode(), controller);
    applyWhileAvailable(verdict, FilterControllerStatus(), drive);
    applyWhileAvailable(verdict, FilterEncryptionStatus(), controller);
    if (verdict && !isStatusOk(drive))
        refuse(verdict, {kNotApplicable, "The physical drive status is not OK - ATTR_NAME_STATUS != OK", nullptr});
    if (verdict && !drive->hasAttributeAndIsTrue(SPD::ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE))
        refuse(verdict, {kNotApplicable, "The physical drive is not encrypted", nullptr});
    return verdict;
}

Core::FilterReturn volatileKeyDriveChecks(const DevicePtr& drive, const DevicePtr& controller, bool wantVolatile) {
    Core::FilterReturn verdict = encryptedDriveChecks(drive, controller);
    if (verdict && drive->hasAttributeAndIsTrue(SPD::ATTR_NAME_ENCRYPTION_DATA_KEYS_VOLATILE) != wantVolatile)
        refuse(verdict, {kNotApplicable, wantVolatile ? "The physical drive is not volatile" : "The physical drive is volatile", nullptr});
    if (verdict && controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED))
        verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_IN_LOCAL_KEYMANAGER_MODE;
    applyWhileAvailable(verdict, FilterEncryptionCheckControllerLockout(), controller);
    return verdict;
}

Core::OperationReturn noController() { return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE); }

DevicePtr filterController(const DevicePtr& device, Core::FilterReturn& verdict) {
    if (controllerOf(device) != nullptr)
        return arrayControllerFinder(device);
    verdict = kNotApplicable;
    return DevicePtr();
}

DevicePtr unitVolumeChecks(Core::FilterReturn& verdict, const DevicePtr& drive) {
    if (!isStatusOk(drive))
        refuse(verdict, {R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK,
                         "The volume status is not OK - ATTR_NAME_STATUS != OK", nullptr});
    if (verdict && drive->hasAttributeAndIs(SLD::ATTR_NAME_CACHING_ASSOCIATION, SLD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN))
        verdict = FilterIsCacheVolumeStatusOK().apply(drive);
    const DevicePtr array = arrayFinderUp(drive);
    if (verdict && array)
        refuseArrayState(verdict, arrayState(array), kUnitParentArrayRows);
    return array;
}

void volatileKeyControllerChecks(Core::FilterReturn& verdict, const DevicePtr& controller) {
    applyWhileAvailable(verdict, FilterOFAStatus(1), controller);
    applyWhileAvailable(verdict, FilterEncryptionCheckControllerOneButtonMode(), controller);
    applyWhileAvailable(verdict, FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn(), controller);
    if (verdict)
        verdict = FilterEncryptionCheckPrivilege().apply2(controller, Encryption::CAN_SET_VOLATILE_KEYS);
    applyWhileAvailable(verdict, FilterControllerStatus(), controller);
}

void refuseVolatileKeysOff(Core::FilterReturn& verdict, const DevicePtr& controller) {
    if (verdict && controller->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_VOLATILE_KEYS))
        refuse(verdict, {R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED, "FEAT_VOLATILE_KEYS is not enabled", nullptr});
}

void setPhysicalDriveVolatile(const Core::DeviceOperation& operation, Encryption& encryption, unsigned int number,
                              Core::OperationReturn& result) {
    const std::uint16_t option = operation.hasArgumentAndIs(CLD::ATTR_NAME_VOLATILE_KEY, CLD::ATTR_VALUE_VOLATILE_KEY_TRUE) ? 1 : 0;
    encryption.SetDriveOptions(number, 0, option, Encryption::DEVICE_PHYSICAL, result);
}

void offerLoginAndUnits(Core::Capability& root, const DevicePtr& device, Core::DeviceList (*units)(DevicePtr)) {
    offerLoginArguments(root, arrayControllerFinder(device));
    if (isArray(device))
        root.Subscribe(unitClass(units(device)));
}

unsigned int unitNumber(const DevicePtr& unit) { return Common::toDWord(unit->getValueFor(SLD::ATTR_NAME_DRIVE_NUMBER)); }

DevicePtr namedUnit(const DevicePtr& controller, const Core::DeviceOperation::Argument& entry) {
    if (entry.first != Core::DeviceOperation::ACTION_SET || entry.second.first != kUniqueId)
        return DevicePtr();
    return Schema::findFirstDown(controller, kUniqueId, entry.second.second.text());
}

void invalidUnits(Core::OperationReturn& result) {
    DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, kUniqueId, result);
}

} // namespace EncryptionVolume
} // namespace Operations
