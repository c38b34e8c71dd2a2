#include "config/encryption/EncryptionFilters.h"

#include "config/encryption/EncryptionNames.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/Finders.h"

namespace {

namespace SAC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace Port = Interface::StorageMod::Port;
namespace R = Interface::ConfigMod::UnavailableOperationReason;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;

struct Refusal {
    const char* reason;
    const char* comment;
    const char* advice;   // null: none
};

const Refusal NOT_SUPPORTED = {R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED,
                               "Encryption is not supported on this controller", nullptr};
const Refusal SELFTEST_FAILED = {R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_SELFTEST_FAILED,
                                 "The Encryption Selftest failed on the controller - ID Controller (dwEncryptionStatus & BIT3)",
                                 "Replace the controller"};
const Refusal NO_PASSWORD_SET = {R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET,
                                 "There is no password set for the crypto officer on this controller",
                                 "Initialize the controller encryption setup"};
const Refusal NEEDS_LOGIN = {R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN,
                             "There is no encryption user logged in on this controller", "Log in to the controller"};
const Refusal LOGIN_TIMEOUT = {R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT,
                               "There is an encryption user logged in on this controller but the login has timed out",
                               "Log in to the controller"};
const Refusal CONTROLLER_LOCKED = {
    R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED,
    "The controller is locked (boot password missing) - ENCRYPTION_BOOT_PASSWORD_STATUS (pBootPasswordStatus->wStatus & BIT1)",
    "Enter or remove the boot-time controller password"};
const Refusal ONE_BUTTON = {R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE,
                            "The controller has been set up in One Button encryption mode",
                            "Disable One Button Encryption by performing a factory reset"};
const Refusal INSUFFICIENT_PRIVILEGE = {
    R::ATTR_VALUE_UNAVAILABLE_REASON_INSUFFICIENT_PRIVILEGE,
    "The logged in user does not have the ability to run the requested operation - ENCRYPTION_ROLE_ATTRIBUTES",
    "Logout and then log back in as the CRYPTO user"};
const Refusal BACKUP_LOGICAL_DRIVE = {
    R::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_BACKUP_SET,
    "The ATTR_NAME_LOGICAL_DRIVE_TYPE value of this logical drive is ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP",
    nullptr};
const Refusal BACKUP_ARRAY = {R::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_BACKUP_SET,
                              "This array has one or more logical volumes with ATTR_NAME_LOGICAL_DRIVE_TYPE set to "
                              "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP",
                              nullptr};
const Refusal CACHE_NOT_OK = {R::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK,
                              "The ATTR_NAME_STATUS value of the cache volume is not OK", nullptr};
const Refusal ALL_PORTS_HBA = {R::ATTR_VALUE_UNAVAILABLE_REASON_ALL_PORTS_HBA,
                               "Encryption cannot be configured because all controller ports are in HBA mode",
                               "Change a port to either RAID or mixed mode and reboot"};
const Refusal ALL_PORTS_PENDING_HBA = {
    R::ATTR_VALUE_UNAVAILABLE_REASON_ALL_PORTS_PENDING_HBA,
    "Encryption cannot be configured because all controller ports will be in HBA mode after a reboot",
    "Change a port to either RAID or mixed mode"};

Core::FilterReturn refuse(const Refusal& r) {
    Core::FilterReturn verdict;
    verdict = r.reason;
    verdict.Comment(r.comment);
    if (r.advice != nullptr)
        verdict.Advice(r.advice);
    return verdict;
}

// Available, or the refusal when the device carries name with its TRUE value.
Core::FilterReturn refuseWhenTrue(const Core::Device& device, const char* name, const Refusal& r) {
    return device.hasAttributeAndIsTrue(name) ? refuse(r) : Core::FilterReturn();
}

bool isBackup(const Core::Device& logicalDrive) {
    return logicalDrive.hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP);
}

} // namespace

Core::FilterReturn FilterEncryptionStatus::applyImpl(Common::shared_ptr<Core::Device> device) const {
    if (!device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_SUPPORTED))
        return refuse(NOT_SUPPORTED);
    if (device->hasAttributeAndIs(SAC::ATTR_NAME_ENCRYPTION_SELFTEST_STATUS, SAC::ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED))
        return refuse(SELFTEST_FAILED);
    return Core::FilterReturn();
}

Core::FilterReturn FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn::applyImpl(
    Common::shared_ptr<Core::Device> device) const {
    Core::FilterReturn verdict = FilterEncryptionStatus().apply(device);
    if (!verdict)
        return verdict;
    if (!device->hasAttributeAndIsTrue(SAC::ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET))
        return refuse(NO_PASSWORD_SET);
    Encryption engine(device);
    if (!engine.hasController() || !engine.IsLoggedIn())
        return refuse(NEEDS_LOGIN);
    if (!engine.CheckTimeoutNotExpired())
        return refuse(LOGIN_TIMEOUT);
    return verdict;
}

Core::FilterReturn FilterEncryptionCheckControllerLockout::applyImpl(Common::shared_ptr<Core::Device> device) const {
    return refuseWhenTrue(*device, SAC::ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED, CONTROLLER_LOCKED);
}

Core::FilterReturn FilterEncryptionCheckControllerOneButtonMode::applyImpl(Common::shared_ptr<Core::Device> device) const {
    return refuseWhenTrue(*device, SAC::ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE, ONE_BUTTON);
}

Core::FilterReturn FilterEncryptionCheckPrivilege::applyImpl(Common::shared_ptr<Core::Device>) const {
    return Core::FilterReturn();
}

Core::FilterReturn FilterEncryptionCheckPrivilege::apply2(Common::shared_ptr<Core::Device> device,
                                                          Encryption::eCapability capability) const {
    if (capability == 0)
        return Core::FilterReturn();
    Encryption engine(Schema::findUp(device, TYPE, SAC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    if (engine.hasController() && engine.CanDo(capability))
        return Core::FilterReturn();
    return refuse(INSUFFICIENT_PRIVILEGE);
}

Core::FilterReturn FilterIsNotBackupSet::applyImpl(Common::shared_ptr<Core::Device> device) const {
    if (device->hasAttributeAndIs(TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE))
        return isBackup(*device) ? refuse(BACKUP_LOGICAL_DRIVE) : Core::FilterReturn();
    if (!device->hasAttributeAndIs(TYPE, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY))
        return Core::FilterReturn();
    const Core::DeviceList drives = logicalDriveFinder(device);
    for (Core::DeviceList::const_iterator d = drives.begin(); d != drives.end(); ++d)
        if (isBackup(**d))
            return refuse(BACKUP_ARRAY);
    return Core::FilterReturn();
}

Core::FilterReturn FilterIsCacheVolumeStatusOK::applyImpl(Common::shared_ptr<Core::Device> device) const {
    Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
    if (!controller.get())
        return Core::FilterReturn();
    Core::DeviceList found;
    Schema::findDown(controller, TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, LD::ATTR_NAME_DRIVE_NUMBER,
                     device->getValueFor(LD::ATTR_NAME_CACHE_LUN), found);
    if (found.empty())
        return Core::FilterReturn();
    if (!found.front()->hasAttributeAndIs(LD::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_OK"))
        return refuse(CACHE_NOT_OK);
    return Core::FilterReturn();
}

Core::FilterReturn FilterEncryptionCheckAllPortsHBA::applyImpl(Common::shared_ptr<Core::Device> device) const {
    if (!device->hasAttributeAndIsTrue(SAC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED) ||
        !device->hasAttributeAndIsFalse(SAC::ATTR_NAME_HBA_ENCRYPTION_SUPPORTED))
        return Core::FilterReturn();
    Core::DeviceList ports;
    Schema::findDown(device, TYPE, Port::ATTR_VALUE_TYPE_PORT, ports);
    bool allHba = true;
    bool allPendingHba = true;
    for (Core::DeviceList::const_iterator p = ports.begin(); p != ports.end(); ++p) {
        if (!(*p)->hasAttributeAndIs(Port::ATTR_NAME_PENDING_PORT_MODE, Port::ATTR_VALUE_PENDING_PORT_MODE_HBA))
            allPendingHba = false;
        if ((*p)->hasAttribute(Port::ATTR_NAME_PORT_MODE) &&
            !(*p)->hasAttributeAndIs(Port::ATTR_NAME_PORT_MODE, Port::ATTR_VALUE_PORT_MODE_HBA))
            allHba = false;
    }
    if (allHba)
        return refuse(ALL_PORTS_HBA);
    return allPendingHba ? refuse(ALL_PORTS_PENDING_HBA) : Core::FilterReturn();
}
