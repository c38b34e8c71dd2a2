#include "config/encryption/WriteSetEncryptionCryptoErase.h"

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/SCSIDevice.h"
#include "command/payload/Layout.h"
#include "config/encryption/Encryption.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionOperation.h"
#include "config/encryption/EncryptionVolumeNames.h"
#include "config/encryption/EncryptionVolumeSteps.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/schema/Finders.h"
#include "storage/schema/WriteBusRescanType.h"

namespace Operations {

namespace {

using namespace EncryptionVolume;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace SAC = Interface::StorageMod::ArrayController;
namespace SLD = Interface::StorageMod::LogicalDrive;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
typedef Interface::StorageMod::GlobalCapabilityMaskClass Switches;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG C;
const char* const kNotApplicable = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
const unsigned char kHiddenBit = 0x02;

const char* const kKeyStateFlags[] = {
    SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT, SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT,
    SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING, SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING,
    SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING};
const char* const kKeyStateStatuses[] = {
    SLD::ATTR_VALUE_STATUS_VOLUME_ENCODE_REQUESTED, SLD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEY_REQUESTED,
    SLD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING, SLD::ATTR_VALUE_STATUS_NOT_YET_AVAILABLE,
    SLD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY};

const Refusal kArrayRows[5] = {
    {nullptr, nullptr, nullptr},
    {R::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE, nullptr, nullptr},
    {R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE, nullptr, nullptr},
    {R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ERASING_LOGICAL_DRIVE, nullptr, nullptr},
    {R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE, nullptr, nullptr},
};

bool keyStateNotOk(const DevicePtr& drive) {
    for (const char* flag : kKeyStateFlags)
        if (drive->hasAttributeAndIsTrue(flag))
            return true;
    const std::string status = drive->getValueFor(SLD::ATTR_NAME_STATUS);
    for (const char* value : kKeyStateStatuses)
        if (status == value)
            return true;
    return false;
}

bool volatileStatusIsNoOp(const DevicePtr& drive) {
    return drive->hasAttributeAndIs(SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS,
                                    SLD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP);
}

class WriteSetEncryptionCryptoEraseFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr drive) const override {
        Core::FilterReturn verdict;
        const DevicePtr controller = filterController(drive, verdict);
        if (!controller)
            return verdict;
        Encryption encryption(controller);
        applyWhileAvailable(verdict, FilterOFAStatus(1), controller);
        applyWhileAvailable(verdict, FilterEncryptionCheckControllerOneButtonMode(), controller);
        if (verdict && !controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_ENABLED))
            verdict = kNotApplicable;
        if (verdict && controller->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_CRYPTO_ERASE))
            refuse(verdict, {R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED, "FEAT_VOLUME_CRYPTO_ERASE is not enabled",
                             nullptr});
        if (keyStateNotOk(drive))
            refuse(verdict, {R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_NOT_OK,
                             "The logical drive status is not OK WRT Encryption Keys.", nullptr});
        applyWhileAvailable(verdict, FilterControllerStatus(), drive);
        applyWhileAvailable(verdict, FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn(), controller);
        applyWhileAvailable(verdict, FilterIsNotBackupSet(), drive);
        if (!isStatusOk(drive))
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK;
        if (drive->hasAttribute(SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS) && !volatileStatusIsNoOp(drive))
            refuse(verdict, {R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING, "Volatile key operations are in progress",
                             nullptr});
        if (!verdict)
            return verdict;
        const DevicePtr array = arrayFinderUp(drive);
        if (array && refuseArrayState(verdict, arrayState(array, true), kArrayRows))
            return verdict;
        if (encryption.IsLoggedIn() && !encryption.CheckTimeoutNotExpired()) {
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT;
            return verdict;
        }
        verdict = FilterEncryptionCheckPrivilege().apply2(controller, Encryption::CAN_SET_REKEY);
        if (!verdict)
            return verdict;
        if (!isEncrypted(drive))
            refuse(verdict, {kNotApplicable, "Encryption is not enabled", nullptr});
        else if (drive->hasAttributeAndIsTrue(SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE))
            refuse(verdict, {kNotApplicable, "Volume has volatile keys enabled", nullptr});
        else if (!volatileStatusIsNoOp(drive))
            refuse(verdict, {kNotApplicable, "DEK backup/restore is in progress", nullptr});
        return verdict;
    }
};

// Sets or clears the hidden-volume flag in the drive's configuration,
// every other byte written back as read; then a bus rescan when allowed.
void setHidden(Schema::LogicalDrive& drive, Schema::ArrayController& controller, bool hidden, Core::OperationReturn& result) {
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(drive.logicalDriveNumber());
    if (DeviceCommandReturn::executeCommand(sense, drive, result) && result) {
        Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> config = sense.payload();
        Payload::Typed<C> fields = Payload::typed(config);
        const std::uint64_t flags = fields.value(C::bBIOSDisableFlag);
        fields.set(C::bBIOSDisableFlag, hidden ? (flags | kHiddenBit) : (flags & ~std::uint64_t(kHiddenBit)));
        SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(drive.logicalDriveNumber(), *config);
        DeviceCommandReturn::executeCommand(set, drive, result);
    }
    const SCSIDevice* scsi = dynamic_cast<const SCSIDevice*>(&controller);
    if (WriteBusRescanType::isBusScanAllowed() && scsi != nullptr)
        scsi->rescanScsiBus();
}

} // namespace

WriteSetEncryptionCryptoErase::WriteSetEncryptionCryptoErase() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetEncryptionCryptoErase::~WriteSetEncryptionCryptoErase() {}

std::string WriteSetEncryptionCryptoErase::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_CRYPTO_ERASE; }

unsigned int WriteSetEncryptionCryptoErase::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionCryptoErase::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionCryptoEraseFilter());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionCryptoErase::getCapabilityPtr(DevicePtr) {
    return Common::shared_ptr<Core::Capability>(new Core::Capability());
}

// Hidden, erased, shown again; each step only while the result is a
// success, so a failed erase leaves the volume hidden. Offline only the
// erase is sent.
Core::OperationReturn WriteSetEncryptionCryptoErase::visit(Schema::LogicalDrive& drive) {
    Schema::ArrayController* controller = controllerOf(drive.getDevicePtr());
    return withFreshLogin(controller, [&](Encryption& encryption, Core::OperationReturn& result) {
        const bool online = !Switches::m_EnableOfflineSupport;
        if (online)
            setHidden(drive, *controller, true, result);
        if (!result)
            return;
        encryption.CryptoEraseLogicalUnit(drive.logicalDriveNumber(), result);
        if (online && result)
            setHidden(drive, *controller, false, result);
    });
}

} // namespace Operations
