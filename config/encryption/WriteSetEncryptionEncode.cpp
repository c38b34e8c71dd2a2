#include "config/encryption/WriteSetEncryptionEncode.h"

#include "command/DeviceCommandReturn.h"
#include "config/encryption/Encryption.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionVolumeNames.h"
#include "config/encryption/EncryptionVolumeSteps.h"
#include "config/SharedTransformationFilters.h"
#include "storage/operations/root/ArgumentCapability.h"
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

// The cache and transformation filters both allow keeping the data.
bool canKeepData(const DevicePtr& device) {
    return FilterCacheStatus().apply(device) && FilterTransformationCapable().apply(device);
}

class WriteSetEncryptionEncodeFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict;
        const DevicePtr controller = filterController(device, verdict);
        if (!controller)
            return verdict;
        if (isPhysicalDrive(device))
            return WriteSetEncryptionEncode::FilterPhysicalDrive(device, controller);
        if (device->hasAttributeAndIs(SPD::ATTR_NAME_DRIVE_TYPE, SPD::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID))
            verdict = kNotApplicable;
        applyWhileAvailable(verdict, FilterOFAStatus(1), controller);
        applyWhileAvailable(verdict, FilterEncryptionCheckControllerOneButtonMode(), controller);
        if (verdict && controller->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_ENCODE) &&
            controller->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_DESTRUCTIVE_ENCODE))
            refuse(verdict, {R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED,
                             "FEAT_ENCODE/FEAT_DESTRUCTIVE_ENCODE is not enabled", nullptr});
        if (verdict && !controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_ENABLED))
            refuse(verdict, kUnitEncryptionDisabled);
        applyWhileAvailable(verdict, FilterControllerStatus(), device);
        applyWhileAvailable(verdict, FilterEncryptionStatus(), controller);
        applyWhileAvailable(verdict, FilterIsNotBackupSet(), device);
        if (isArray(device)) {
            refuseArrayState(verdict, arrayState(device), kUnitArrayRows);
        } else {
            const DevicePtr array = unitVolumeChecks(verdict, device);
            if (array)
                applyWhileAvailable(verdict, FilterArrayTransformationCapable(), array);
            if (verdict && isEncrypted(device))
                refuse(verdict, {R::ATTR_VALUE_UNAVAILABLE_REASON_ALREADY_CIPHERTEXT, "The volume is already encrypted", nullptr});
        }
        if (!verdict)
            return verdict;
        if (isArray(device)) {
            if (WriteSetEncryptionEncode::createEncryptableDriveList(device).empty()) {
                refuse(verdict, {R::ATTR_VALUE_UNAVAILABLE_REASON_ALREADY_CIPHERTEXT,
                                 "All volumes are already encrypted or not applicable", nullptr});
                return verdict;
            }
            verdict = FilterArrayTransformationCapable().apply(device);
            if (!verdict)
                return verdict;
        }
        return FilterEncryptionCheckControllerLockout().apply(controller);
    }
};

} // namespace

WriteSetEncryptionEncode::WriteSetEncryptionEncode() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetEncryptionEncode::~WriteSetEncryptionEncode() {}

std::string WriteSetEncryptionEncode::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_ENCODE; }

unsigned int WriteSetEncryptionEncode::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionEncode::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionEncodeFilter());
}

Core::FilterReturn WriteSetEncryptionEncode::FilterPhysicalDrive(DevicePtr drive, DevicePtr controller) {
    Core::FilterReturn verdict = FilterOFAStatus(1).apply(controller);
    applyWhileAvailable(verdict, FilterEncryptionCheckControllerOneButtonMode(), controller);
    if (verdict && !controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_ENABLED))
        refuse(verdict, kUnitEncryptionDisabled);
    applyWhileAvailable(verdict, FilterControllerStatus(), drive);
    applyWhileAvailable(verdict, FilterEncryptionStatus(), controller);
    if (!isStatusOk(drive))
        refuse(verdict, {kNotApplicable, "The physical drive status is not OK - ATTR_NAME_STATUS != OK", nullptr});
    if (!verdict)
        return verdict;
    if (drive->hasAttributeAndIsTrue(SPD::ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE)) {
        refuse(verdict, {R::ATTR_VALUE_UNAVAILABLE_REASON_ALREADY_CIPHERTEXT, "The physical drive is already encrypted", nullptr});
        return verdict;
    }
    return FilterEncryptionCheckControllerLockout().apply(controller);
}

Core::DeviceList WriteSetEncryptionEncode::createEncryptableDriveList(DevicePtr array) {
    return settledDrives(array, SLD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF);
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionEncode::getCapabilityPtr(DevicePtr device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    const DevicePtr controller = arrayControllerFinder(device);
    if (controllerOf(device) == nullptr)
        return root;
    Common::shared_ptr<Core::Capability> preserve = stringArgumentClass(CAC::ATTR_NAME_ENCRYPTION_ENCODE_PRESERVE_DATA);
    offerValue(*preserve, CAC::ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_FALSE, false, false);
    if (canKeepData(device) && !isPhysicalDrive(device))
        offerValue(*preserve, CAC::ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_TRUE, true, false);
    if (!controller->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_ENCODE))
        root->Subscribe(preserve);
    offerLoginAndUnits(*root, device, createEncryptableDriveList);
    return root;
}

void WriteSetEncryptionEncode::HandleLogin(Encryption& encryption, bool& loggedInHere, Core::OperationReturn& result) const {
    EncryptionVolume::HandleLogin(*this, encryption, loggedInHere, result);
}

bool WriteSetEncryptionEncode::keepDataFor(const DevicePtr& device, bool& keepData, Core::OperationReturn& result) const {
    if (!hasArgument(CAC::ATTR_NAME_ENCRYPTION_ENCODE_PRESERVE_DATA)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                                             CAC::ATTR_NAME_ENCRYPTION_ENCODE_PRESERVE_DATA, result);
        return false;
    }
    keepData = hasArgumentAndIs(CAC::ATTR_NAME_ENCRYPTION_ENCODE_PRESERVE_DATA, CAC::ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_TRUE);
    if (keepData && !canKeepData(device)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                             CAC::ATTR_NAME_ENCRYPTION_ENCODE_PRESERVE_DATA, result);
        return false;
    }
    return true;
}

Core::OperationReturn WriteSetEncryptionEncode::visit(Schema::Array& array) {
    const DevicePtr device = array.getDevicePtr();
    return onController(controllerOf(device), [&](Encryption& encryption, Core::OperationReturn& result) {
        bool keepData = false;
        if (!keepDataFor(device, keepData, result))
            return;
        runLoggedIn(*this, encryption, result, HELD_LOGIN_FIRST, [&] {
            forEachNamedUnit(*this, arrayControllerFinder(device), result, [&](unsigned int number) {
                encryption.EncodeUnit(Encryption::DEVICE_LOGICAL, number, keepData, result);
            });
        });
    });
}

Core::OperationReturn WriteSetEncryptionEncode::visit(Schema::LogicalDrive& drive) {
    return onController(controllerOf(drive.getDevicePtr()), [&](Encryption& encryption, Core::OperationReturn& result) {
        bool keepData = false;
        if (!keepDataFor(drive.getDevicePtr(), keepData, result))
            return;
        runLoggedIn(*this, encryption, result, HELD_LOGIN_FIRST,
                    [&] { encryption.EncodeUnit(Encryption::DEVICE_LOGICAL, drive.logicalDriveNumber(), keepData, result); });
    });
}

Core::OperationReturn WriteSetEncryptionEncode::visit(Schema::PhysicalDrive& drive) {
    const bool keepData =
        hasArgumentAndIs(CAC::ATTR_NAME_ENCRYPTION_ENCODE_PRESERVE_DATA, CAC::ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_TRUE);
    return withLogin(*this, controllerOf(drive.getDevicePtr()), HELD_LOGIN_FIRST, [&](Encryption& encryption, Core::OperationReturn& result) {
        encryption.EncodeUnit(Encryption::DEVICE_PHYSICAL, drive.physicalDriveNumber(), keepData, result);
    });
}

} // namespace Operations
