#include "config/encryption/WriteSetEncryptionRekey.h"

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

const Refusal kNoEncryptedVolumes = {R::ATTR_VALUE_UNAVAILABLE_REASON_NO_ENCRYPTED_VOLUMES,
                                     "No encrypted volumes exist on the controller", nullptr};
const Refusal kLockedSed = {R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK, "Cannot rekey a locked SED drive.", nullptr};
const Refusal kArrayRows[5] = {
    {nullptr, nullptr, nullptr},
    {R::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE,
     "The array type is not supported for this operation - ATTR_NAME_ARRAY_TYPE is CACHE, SPLIT_MIRROR_SET_PRIMARY, "
     "SPLIT_MIRROR_SET_BACKUP or SPLIT_MIRROR_SET_BACKUP_ORPHAN",
     nullptr},
    {R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE,
     "A volume is initializing - ATTR_NAME_STATUS = ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE",
     "Wait for the initialization to complete"},
    {R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ERASING_LOGICAL_DRIVE,
     "The volume is erasing - ATTR_NAME_STATUS = ATTR_VALUE_STATUS_HAS_ERASING_DRIVE", "Wait for the erase to complete or cancel it"},
    {nullptr, nullptr, nullptr},
};

// The feature bits each kind needs; a bit counts as off only when present
// and false.
const struct {
    const char* type;
    const char* bits[2];
} kFeatureBits[] = {
    {SAC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     {SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_DRIVE_REKEY, SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_MASTER_KEY_REKEY}},
    {SPD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, {SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_DATA_REKEY, nullptr}},
    {SLD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, {SAC::ATTR_NAME_ENCRYPTION_FEATURE_ENABLED_DATA_REKEY, nullptr}},
};

bool featureOff(const DevicePtr& device, const DevicePtr& controller) {
    for (const auto& row : kFeatureBits)
        if (isType(device, row.type))
            for (const char* bit : row.bits)
                if (bit != nullptr && controller->hasAttributeAndIsFalse(bit))
                    return true;
    return false;
}

const char* const kLockedSedStatuses[] = {SLD::ATTR_VALUE_STATUS_SED_LOCKED, SLD::ATTR_VALUE_STATUS_SED_QUAL_IN_PROGRESS,
                                          SLD::ATTR_VALUE_STATUS_SED_QUAL_FAILED};

bool isLockedSed(const DevicePtr& drive) {
    const std::string status = drive->getValueFor("ATTR_NAME_STATUS");
    for (const char* locked : kLockedSedStatuses)
        if (status == locked)
            return true;
    return false;
}

// The first locked SED logical drive refuses.
void lockedSedLoop(Core::FilterReturn& verdict, const Core::DeviceList& drives) {
    for (auto it = drives.begin(); it != drives.end() && verdict; ++it)
        if (isLockedSed(*it))
            refuse(verdict, kLockedSed);
}

// Each encrypted logical drive through filterLogicalVolume; none refuses.
void encryptedLoop(Core::FilterReturn& verdict, const Core::DeviceList& drives, const DevicePtr& controller) {
    bool anyEncrypted = false;
    for (auto it = drives.begin(); it != drives.end() && verdict; ++it) {
        if (!isEncrypted(*it))
            continue;
        anyEncrypted = true;
        verdict = WriteSetEncryptionRekey::filterLogicalVolume(*it, controller);
    }
    if (verdict && !anyEncrypted)
        refuse(verdict, kNoEncryptedVolumes);
}

class WriteSetEncryptionRekeyFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict;
        const bool isController = isType(device, SAC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
        const DevicePtr controller = isController ? device : arrayControllerFinder(device);
        if (dynamic_cast<Schema::ArrayController*>(controller.get()) == nullptr) {
            verdict = kNotApplicable;
            return verdict;
        }
        if (featureOff(device, controller)) {
            refuse(verdict, {R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_FEATURE_NOT_ENABLED,
                             "FEAT_DATA_REKEY/FEAT_DRIVE_REKEY/FEAT_RESET_MASTER_KEY is not enabled", nullptr});
            return verdict;
        }
        if (device->hasAttributeAndIs(SPD::ATTR_NAME_DRIVE_TYPE, SPD::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID)) {
            verdict = kNotApplicable;
            return verdict;
        }
        applyWhileAvailable(verdict, FilterOFAStatus(1), controller);
        applyWhileAvailable(verdict, FilterEncryptionStatus(), controller);
        if (verdict && !controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_ENABLED))
            refuse(verdict, {R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED, "Encryption is not enabled on the controller", nullptr});
        applyWhileAvailable(verdict, FilterEncryptionCheckControllerOneButtonMode(), controller);
        if (!verdict)
            return verdict;
        if (isPhysicalDrive(device)) {
            verdict = WriteSetEncryptionRekey::filterPhysicalDrive(device, controller);
        } else if (isController) {
            verdict = WriteSetEncryptionRekey::filterArrayController(device, controller);
        } else if (isArray(device) || isLogicalDrive(device)) {
            verdict = isArray(device) ? WriteSetEncryptionRekey::filterArray(device, controller)
                                      : WriteSetEncryptionRekey::filterLogicalVolume(device, controller);
            applyWhileAvailable(verdict, FilterCacheStatus(false), device);
            applyWhileAvailable(verdict, FilterTransformationCapable(), device);
        }
        applyWhileAvailable(verdict, FilterEncryptionCheckControllerLockout(), controller);
        return verdict;
    }
};

} // namespace

WriteSetEncryptionRekey::WriteSetEncryptionRekey() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetEncryptionRekey::~WriteSetEncryptionRekey() {}

std::string WriteSetEncryptionRekey::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_REKEY; }

unsigned int WriteSetEncryptionRekey::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionRekey::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionRekeyFilter());
}

Core::FilterReturn WriteSetEncryptionRekey::filterPhysicalDrive(DevicePtr, DevicePtr) {
    Core::FilterReturn verdict;
    refuse(verdict, {kNotApplicable, "Fix this when Tevrin supports pdrive transforms", nullptr});
    return verdict;
}

Core::FilterReturn WriteSetEncryptionRekey::filterArrayController(DevicePtr device, DevicePtr controller) {
    Core::FilterReturn verdict;
    if (device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED)) {
        refuse(verdict, {R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_IN_LOCAL_KEYMANAGER_MODE,
                         "The controller must be in remote key manager mode", nullptr});
        return verdict;
    }
    const Core::DeviceList drives = logicalDriveFinder(device);
    if (drives.empty()) {
        refuse(verdict, kNoEncryptedVolumes);
        return verdict;
    }
    encryptedLoop(verdict, drives, controller);
    lockedSedLoop(verdict, drives);
    return verdict;
}

Core::FilterReturn WriteSetEncryptionRekey::filterArray(DevicePtr device, DevicePtr controller) {
    Core::FilterReturn verdict;
    const Core::DeviceList drives = logicalDriveFinder(device);
    if (drives.empty()) {
        refuse(verdict, kNoEncryptedVolumes);
        return verdict;
    }
    lockedSedLoop(verdict, drives);
    encryptedLoop(verdict, drives, controller);
    return verdict;
}

Core::FilterReturn WriteSetEncryptionRekey::filterLogicalVolume(DevicePtr drive, DevicePtr) {
    Core::FilterReturn verdict;
    if (!isEncrypted(drive))
        refuse(verdict, {R::ATTR_VALUE_UNAVAILABLE_REASON_NO_ENCRYPTED_VOLUMES, "The logical drive is not encrypted", nullptr});
    const std::string status = drive->getValueFor("ATTR_NAME_STATUS");
    if (verdict && status == "ATTR_VALUE_STATUS_FAILED")
        refuse(verdict, {R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK,
                         "The logical drive status is bad - ATTR_NAME_STATUS is FAILED",
                         "Replace the failed drives/Run Heal Array/Unlock any locked SEDs"});
    if (verdict && isLockedSed(drive))
        refuse(verdict, kLockedSed);
    if (status == SLD::ATTR_VALUE_STATUS_WRONG_DRIVE_REPLACED)
        refuse(verdict, {R::ATTR_VALUE_UNAVAILABLE_REASON_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE,
                         "The array has a logical volume with the wrong drive replaced, causing an abnormal status.", nullptr});
    applyWhileAvailable(verdict, FilterControllerStatus(), drive);
    applyWhileAvailable(verdict, FilterOFAStatus(1), drive);
    if (verdict && drive->hasAttributeAndIs(SLD::ATTR_NAME_CACHING_ASSOCIATION, SLD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN))
        verdict = FilterIsCacheVolumeStatusOK().apply(drive);
    applyWhileAvailable(verdict, FilterIsNotBackupSet(), drive);
    if (verdict && drive->hasAttributeAndIsTrue(SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE))
        refuse(verdict, {R::ATTR_VALUE_UNAVAILABLE_REASON_ONE_OR_MORE_VOLUMES_ARE_VOLATILE,
                         "The encrypted volume have volatile keys enabled", nullptr});
    if (verdict && drive->hasAttribute(SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS) &&
        !drive->hasAttributeAndIs(SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS,
                                  SLD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP))
        refuse(verdict, {R::ATTR_VALUE_UNAVAILABLE_REASON_VOLATILE_KEY_BACKUP_ACTIVE, "DEK backup or restore is in progress", nullptr});
    if (verdict && status == SLD::ATTR_VALUE_STATUS_RPI_IN_PROGRESS)
        refuse(verdict, {R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE,
                         "One or more volumes have a Rapid Parity Initialization in progress", "Wait for the RPI to complete"});
    const DevicePtr array = arrayFinderUp(drive);
    if (verdict && array)
        refuseArrayState(verdict, arrayState(array), kArrayRows);
    return verdict;
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionRekey::getCapabilityPtr(DevicePtr device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    const DevicePtr controller = isType(device, SAC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) ? device : arrayControllerFinder(device);
    if (dynamic_cast<Schema::ArrayController*>(controller.get()) != nullptr)
        offerLoginArguments(*root, controller);
    return root;
}

void WriteSetEncryptionRekey::HandleLogin(Encryption& encryption, bool& loggedInHere, Core::OperationReturn& result) const {
    EncryptionVolume::HandleLogin(*this, encryption, loggedInHere, result, PASSWORD_LOGS_IN_ANEW);
}

template <class Command>
Core::OperationReturn WriteSetEncryptionRekey::rekey(Schema::ArrayController* controller, Command command) {
    return withLogin(*this, controller, PASSWORD_LOGS_IN_ANEW, command);
}

Core::OperationReturn WriteSetEncryptionRekey::visit(Schema::ArrayController& controller) {
    return rekey(&controller, [](Encryption& e, Core::OperationReturn& r) { e.RekeyAllKEKs(r); });
}

Core::OperationReturn WriteSetEncryptionRekey::visit(Schema::LogicalDrive& drive) {
    const unsigned int number = drive.logicalDriveNumber();
    return rekey(controllerOf(drive.getDevicePtr()),
                 [number](Encryption& e, Core::OperationReturn& r) { e.RekeyLogicalUnitDEK(number, r); });
}

Core::OperationReturn WriteSetEncryptionRekey::visit(Schema::PhysicalDrive& drive) {
    const unsigned int number = drive.physicalDriveNumber();
    return rekey(controllerOf(drive.getDevicePtr()),
                 [number](Encryption& e, Core::OperationReturn& r) { e.RekeyPhysicalUnitDEK(number, r); });
}

// Encrypted logical drives whose keys are reported not volatile; the
// engine sends nothing once the result has failed.
Core::OperationReturn WriteSetEncryptionRekey::visit(Schema::Array& array) {
    const Core::DeviceList drives = logicalDriveFinder(array.getDevicePtr());
    return rekey(controllerOf(array.getDevicePtr()), [&drives](Encryption& e, Core::OperationReturn& r) {
        for (const DevicePtr& d : drives) {
            Schema::LogicalDrive* drive = dynamic_cast<Schema::LogicalDrive*>(d.get());
            if (drive != nullptr && isEncrypted(d) && d->hasAttributeAndIsFalse(SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE))
                e.RekeyLogicalUnitDEK(drive->logicalDriveNumber(), r);
        }
    });
}

} // namespace Operations
