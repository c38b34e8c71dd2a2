#include "config/encryption/WriteSetEncryptionDriveOptions.h"

#include "command/DeviceCommandReturn.h"
#include "config/encryption/Encryption.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/encryption/EncryptionVolumeNames.h"
#include "config/encryption/EncryptionVolumeSteps.h"
#include "config/encryption/WriteSetEncryptionVolatileKey.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

using namespace EncryptionVolume;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace CLD = Interface::ConfigMod::LogicalDrive;
namespace SAC = Interface::StorageMod::ArrayController;
namespace SLD = Interface::StorageMod::LogicalDrive;
namespace SPD = Interface::StorageMod::PhysicalDrive;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
const char* const kNotApplicable = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
const char* const kUniqueId = Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID;

class WriteSetEncryptionDriveOptionsFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict;
        const DevicePtr controller = filterController(device, verdict);
        if (!controller)
            return verdict;
        if (!controller->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_ENABLED))
            verdict = R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED;
        volatileKeyControllerChecks(verdict, controller);
        applyWhileAvailable(verdict, FilterEncryptionCheckControllerLockout(), controller);
        refuseVolatileKeysOff(verdict, controller);
        if (!verdict)
            return verdict;
        if (isPhysicalDrive(device))
            return WriteSetEncryptionDriveOptions::FilterPhysicalDrive(device, controller);
        if (isLogicalDrive(device)) {
            verdict = FilterIsNotBackupSet().apply(device);
            WriteSetEncryptionDriveOptions::CheckLogicalDrive(device, verdict);
        } else if (WriteSetEncryptionDriveOptions::candidates(device).empty()) {
            refuse(verdict, {kNotApplicable, "No logical drives are candidates for this command", nullptr});
        }
        const DevicePtr array = arrayFinderUp(device);
        if (verdict && array && WriteSetEncryptionVolatileKey::hasMissingKeysInArray(array))
            refuse(verdict, {kNotApplicable, "Can't modify volatile keys when there is a volume in the array with a missing key", nullptr});
        return verdict;
    }
};

} // namespace

WriteSetEncryptionDriveOptions::WriteSetEncryptionDriveOptions() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetEncryptionDriveOptions::~WriteSetEncryptionDriveOptions() {}

std::string WriteSetEncryptionDriveOptions::nameImpl() const { return CAC::OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS; }

unsigned int WriteSetEncryptionDriveOptions::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetEncryptionDriveOptions::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetEncryptionDriveOptionsFilter());
}

void WriteSetEncryptionDriveOptions::CheckLogicalDrive(DevicePtr drive, Core::FilterReturn& verdict) {
    if (!verdict)
        return;
    const std::string status = drive->getValueFor(SLD::ATTR_NAME_STATUS);
    if (!isEncrypted(drive))
        refuse(verdict, {R::ATTR_VALUE_UNAVAILABLE_REASON_NO_ENCRYPTED_VOLUMES, "The logical drive is not encrypted", nullptr});
    else if (drive->hasAttributeAndIs(SLD::ATTR_NAME_LOGICAL_DRIVE_TYPE, SLD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE))
        refuse(verdict, {R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_FOR_CACHORA, "Volatile Key not applicable to Cachora", nullptr});
    else if (!drive->hasAttributeAndIs(SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS,
                                       SLD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP))
        refuse(verdict, {kNotApplicable, "One of the volatile key actions (backup/remove/restore) is in progress", nullptr});
    else if (status != "ATTR_VALUE_STATUS_OK" && status != SLD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY)
        refuse(verdict, {R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK, "The logical drive status is not OK.", nullptr});
}

Core::FilterReturn WriteSetEncryptionDriveOptions::FilterPhysicalDrive(DevicePtr drive, DevicePtr controller) {
    return volatileKeyDriveChecks(drive, controller, false);
}

Core::DeviceList WriteSetEncryptionDriveOptions::candidates(DevicePtr array) {
    Core::DeviceList out;
    for (const DevicePtr& d : logicalDriveFinder(array)) {
        Core::FilterReturn verdict;
        CheckLogicalDrive(d, verdict);
        if (verdict)
            out.push_back(d);
    }
    return out;
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionDriveOptions::getCapabilityPtr(DevicePtr device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    const DevicePtr controller = storageSystemFinder(device);
    const bool volatileNow = isLogicalDrive(device)   ? device->hasAttributeAndIsTrue(SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE)
                             : isPhysicalDrive(device) ? device->hasAttributeAndIsTrue(SPD::ATTR_NAME_ENCRYPTION_DATA_KEYS_VOLATILE)
                                                       : false;
    Common::shared_ptr<Core::Capability> keys = stringArgumentClass(CLD::ATTR_NAME_VOLATILE_KEY);
    Common::shared_ptr<Core::Capability> on = offerValue(*keys, CLD::ATTR_VALUE_VOLATILE_KEY_TRUE, false, volatileNow);
    offerValue(*keys, CLD::ATTR_VALUE_VOLATILE_KEY_FALSE, true, isLogicalDrive(device) && !volatileNow);
    if (controller && controller->hasAttributeAndIsFalse(SAC::ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED)) {
        Common::shared_ptr<Core::Capability> action = stringArgumentClass(CLD::ATTR_NAME_VOLATILE_KEY_ACTION);
        offerValue(*action, CLD::ATTR_VALUE_VOLATILE_KEY_ACTION_BACKUP, true, true);
        on->Subscribe(action);
    }
    if (isArray(device)) {
        root->Subscribe(unitClass(candidates(device), false, SLD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE));
    }
    root->Subscribe(keys);
    return root;
}

bool WriteSetEncryptionDriveOptions::featureAndOption(std::uint16_t& feature, std::uint16_t& option,
                                                      Core::OperationReturn& result) const {
    const bool backup = hasArgumentAndIs(CLD::ATTR_NAME_VOLATILE_KEY_ACTION, CLD::ATTR_VALUE_VOLATILE_KEY_ACTION_BACKUP);
    const struct {
        const char* value;
        bool backup;
        std::uint16_t feature;
        std::uint16_t option;
    } kRows[] = {
        {CLD::ATTR_VALUE_VOLATILE_KEY_TRUE, true, 1, 3},
        {CLD::ATTR_VALUE_VOLATILE_KEY_TRUE, false, 0, 1},
        {CLD::ATTR_VALUE_VOLATILE_KEY_FALSE, true, 0, 0},
        {CLD::ATTR_VALUE_VOLATILE_KEY_FALSE, false, 0, 0},
    };
    for (const auto& row : kRows)
        if (row.backup == backup && hasArgumentAndIs(CLD::ATTR_NAME_VOLATILE_KEY, row.value)) {
            feature = row.feature;
            option = row.option;
            return true;
        }
    DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, CLD::ATTR_NAME_VOLATILE_KEY, result);
    return false;
}

Core::OperationReturn WriteSetEncryptionDriveOptions::visit(Schema::LogicalDrive& drive) {
    return withFreshLogin(controllerOf(drive.getDevicePtr()), [&](Encryption& encryption, Core::OperationReturn& result) {
        std::uint16_t feature = 0, option = 0;
        if (featureAndOption(feature, option, result))
            encryption.SetDriveOptions(drive.logicalDriveNumber(), feature, option, Encryption::DEVICE_LOGICAL, result);
    });
}

Core::OperationReturn WriteSetEncryptionDriveOptions::visit(Schema::Array& array) {
    const DevicePtr device = array.getDevicePtr();
    return withFreshLogin(controllerOf(device), [&](Encryption& encryption, Core::OperationReturn& result) {
        std::uint16_t feature = 0, option = 0;
        if (!featureAndOption(feature, option, result))
            return;
        forEachNamedUnit(*this, arrayControllerFinder(device), result, [&](unsigned int number) {
            encryption.SetDriveOptions(number, feature, option, Encryption::DEVICE_LOGICAL, result);
        });
    });
}

// A physical drive without the volatile-key argument is refused like the
// other kinds.
Core::OperationReturn WriteSetEncryptionDriveOptions::visit(Schema::PhysicalDrive& drive) {
    return withFreshLogin(controllerOf(drive.getDevicePtr()), [&](Encryption& encryption, Core::OperationReturn& result) {
        if (hasArgument(CLD::ATTR_NAME_VOLATILE_KEY))
            setPhysicalDriveVolatile(*this, encryption, drive.physicalDriveNumber(), result);
        else
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, CLD::ATTR_NAME_VOLATILE_KEY, result);
    });
}

} // namespace Operations
