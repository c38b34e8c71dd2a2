/*
 * Decides whether a failed logical drive can be re-enabled, and re-enables it. The filter wants a
 * drive without general refusals, an array status that allows the change, and either a failed
 * expansion or readiness for a media exchange; an encrypted drive also needs an unlocked
 * controller. The operation's visit reads the same attributes through the same helpers to choose
 * its command, so filter and visit have to change together. A crypto erase follows only if that
 * first command succeeded.
 */
#include "config/change/WriteReenableLogicalDrive.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "config/DeviceKindFilters.h"
#include "config/encryption/Encryption.h"
#include "config/encryption/EncryptionFilters.h"
#include "config/change/LogicalDriveChangeHelpers.h"
#include "config/change/LogicalDriveChangeNames.h"
#include "config/SharedTransformationFilters.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/Finders.h"
#include "storage/schema/WriteBusRescanType.h"

namespace Operations {

namespace {

using LogicalDriveChange::DevicePtr;

namespace AC = Interface::StorageMod::ArrayController;
namespace SA = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;

bool expandFailed(const Core::Device& drive) { return drive.hasAttributeAndIsTrue(LD::ATTR_NAME_EXPAND_FAILURE); }
bool mediaExchangeReady(const Core::Device& drive) { return drive.hasAttributeAndIsTrue(LD::ATTR_NAME_MEDIA_EXCHANGE_READY); }

// The controller of an encrypted drive on a controller with encryption
// enabled, else empty.
DevicePtr encryptingController(const DevicePtr& drive) {
    DevicePtr controller = arrayControllerFinder(drive);
    if (controller.get() == nullptr || !drive->hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON) ||
        !controller->hasAttributeAndIsTrue(AC::ATTR_NAME_ENCRYPTION_ENABLED))
        return DevicePtr();
    return controller;
}

// Both conditions count: a drive that has the key-wait flag but another status than failed is
// re-enabled without a crypto erase.
bool waitsForKey(const Core::Device& drive) {
    return drive.hasAttributeAndIsTrue(LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT) &&
           drive.hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_FAILED);
}

// The verdict of the array's status for this drive.
Core::FilterReturn arrayStatusVerdict(const DevicePtr& array, const Core::Device& drive) {
    // A default verdict is a pass; assigning a reason turns it into a refusal.
    Core::FilterReturn verdict;
    // A drive with no array above it is judged on an empty status, which avoids a null
    // dereference.
    const std::string status = array.get() != nullptr ? array->getValueFor(SA::ATTR_NAME_STATUS) : std::string();
    if (status == SA::ATTR_VALUE_STATUS_OK || status == SA::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL)
        return verdict;
    // A failed physical drive is tolerated only for a media exchange. A drive that also has a
    // failed expansion is refused here, because visit would pick Bypass Volume State for it and
    // not Accept Media Exchange.
    if (status == SA::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE && mediaExchangeReady(drive) && !expandFailed(drive))
        return verdict;
    verdict = status == SA::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE ? Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE
                                                                          : Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK;
    return verdict;
}

class WriteReenableLogicalDriveFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr drive) const override {
        Core::FilterReturn verdict = LogicalDriveChange::firstRefusal({
            {FilterOFAStatus(1), drive},
            {FilterIsNotBackupLogicalDevice(), drive},
            {FilterSEDIssues(), drive},
        });
        // Each later check runs only while the verdict is still a pass, so the earliest refusal is
        // the one reported.
        if (verdict)
            verdict = arrayStatusVerdict(arrayFinderUp(drive), *drive);
        // One of the two states must be present, as visit has a command for these only; with
        // neither it would send nothing and still return success.
        if (verdict && !expandFailed(*drive) && !mediaExchangeReady(*drive))
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_DISABLED;
        // For an unencrypted drive, or a controller with encryption off, this is empty and the
        // verdict so far is final.
        DevicePtr controller = encryptingController(drive);
        if (!verdict || controller.get() == nullptr)
            return verdict;
        // The lock refuses an encrypted drive whether or not it is waiting for its key.
        if (controller->hasAttributeAndIsTrue(AC::ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED)) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED;
            verdict.Comment("Can't re-enable the failed logical drive because the logical drive is encrypted and the controller is locked.");
            return verdict;
        }
        // Only a drive that visit would crypto-erase needs the login checks. They are applied to
        // the controller, not to the drive, because the erase goes through the controller's
        // encryption.
        if (waitsForKey(*drive))
            verdict = LogicalDriveChange::firstRefusal({
                {FilterEncryptionCheckControllerOneButtonMode(), controller},
                {FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn(), controller},
            });
        return verdict;
    }
};

} // namespace

WriteReenableLogicalDrive::WriteReenableLogicalDrive() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteReenableLogicalDrive::~WriteReenableLogicalDrive() {}

std::string WriteReenableLogicalDrive::nameImpl() const { return Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_REENABLE_LOGICAL_DRIVE; }

unsigned int WriteReenableLogicalDrive::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteReenableLogicalDrive::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteReenableLogicalDriveFilter());
}

Core::OperationReturn WriteReenableLogicalDrive::visit(Schema::LogicalDrive& drive) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    DevicePtr self = drive.getDevicePtr();
    // Read before the command: the tree as the last re-enumeration left it.
    const bool cryptoErase = encryptingController(self).get() != nullptr && waitsForKey(drive);
    const unsigned short number = drive.logicalDriveNumber();
    // The failed expansion is tested first, so a drive with both flags gets the bypass command
    // alone.
    if (expandFailed(drive)) {
        NoTransferLogicalDriveCommand<BypassVolumeStateTrait> bypass(number);
        DeviceCommandReturn::executeCommand(bypass, drive, result);
    } else if (mediaExchangeReady(drive)) {
        NoTransferLogicalDriveCommand<AcceptMediaExchangeTrait> accept(number);
        DeviceCommandReturn::executeCommand(accept, drive, result);
    }
    // A failed command must not be followed by an erase of the drive's data.
    if (!result || !cryptoErase)
        return result;
    DevicePtr controllerDevice = arrayControllerFinder(self);
    Encryption encryption(controllerDevice);
    // The first command has already been carried out by now, so a timeout reported here does not
    // mean that the drive is unchanged.
    if (!encryption.CheckTimeoutNotExpired()) {
        return LogicalDriveChange::failure(CAC::ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT);
    }
    encryption.CryptoEraseLogicalUnit(number, result);
    Schema::ArrayController* controller = dynamic_cast<Schema::ArrayController*>(controllerDevice.get());
    // The rescan does not depend on the outcome of the erase; the caller still gets the erase's
    // result.
    if (WriteBusRescanType::isBusScanAllowed() && controller != nullptr)
        controller->rescanScsiBus();
    return result;
}

} // namespace Operations
