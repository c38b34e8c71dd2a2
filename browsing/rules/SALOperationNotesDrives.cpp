// Notes of logical-drive deletion, drive erase, caching logical-drive
// deletion and the SSD I/O bypass.

#include "browsing/rules/SALOperationNotes.h"

#include "browsing/core/SALGlobals.h"
#include "common/DeviceNames.h"
#include "foundation/Conversion.h"

namespace VEKSAL {
namespace Notes {

namespace {

// Returns a reference to the global list, not a copy, so each check sees the selection as it is at
// the time of the call.
SALOperationHandler::IdList& selection() { return VEKSAL_PRIVATE::SALGlobals.m_selectedDeviceIds; }

void sanitizeWarnings(DetailsPtr details) {
    push(details, "WARNING", "STR_NOTE_ERASE_SANITIZE");
    push(details, "WARNING", "STR_NOTE_ERASE_SANITIZE_RESTRICTED_OEM");
}

// The current sanitize lock wins over the pending one.
void sanitizeLockWarning(const DevicePtr& controller, DetailsPtr details) {
    // Callers can pass a null pointer, from controllerOf or from the device manager, so this check
    // has to stay ahead of the attribute reads.
    if (!isArrayController(controller))
        return;
    if (controller->hasAttributeAndIs("ATTR_NAME_SANITIZE_LOCK", "ATTR_VALUE_SANITIZE_LOCK_FREEZE"))
        push(details, "WARNING", "STR_NOTE_SANITIZE_LOCK_FREEZE");
    else if (controller->hasAttributeAndIs("ATTR_NAME_PENDING_SANITIZE_LOCK", "ATTR_VALUE_PENDING_SANITIZE_LOCK_FREEZE"))
        push(details, "WARNING", "STR_NOTE_PENDING_SANITIZE_LOCK_FREEZE");
}

// Passes null through instead of asking for the controller of a missing device.
DevicePtr controllerOf(const DevicePtr& device) { return device.get() ? VEKCOMMON::GetController(device) : DevicePtr(); }

} // namespace

void deleteLogicalDrive(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    const DevicePtr& drive = handler.device();
    const DevicePtr array = parentOf(drive);
    // The Notes:: qualifier is needed because the local variable number already hides the function
    // of that name inside its own initializer.
    const int number = drive.get() ? Notes::number(drive->getValueFor("ATTR_NAME_DRIVE_NUMBER")) : 0;
    // Stays 0 without a parent array, so a drive with a nonzero number is then reported as not the
    // last.
    const int last = array.get() ? Notes::number(array->getValueFor("ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE")) : 0;
    Common::vector<std::string> texts;
    texts.push_back("STR_WARNING_DELETE_LOGICAL_DRIVE");
    // With drive number 2 and last deletable number 4 the extra text is added; with 4 and 4 it is
    // not. If both values fell back to 0 they match and nothing is added.
    if (number != last)
        texts.push_back("STR_WARNING_DELETE_LOGICAL_DRIVE_NOT_LAST");
    // Applies when the drive is the array's only one that is not RAID 0 and RAID 0 drives would
    // remain. For example, with two RAID 0 drives and one RAID 5 drive, deleting the RAID 5 one
    // meets it (2 > 0 and 1 == 1), while a second RAID 5 drive would make the last count 2 and
    // drop the text.
    if (drive.get() && array.get() && drive->getValueFor("ATTR_NAME_RAID") != "ATTR_VALUE_RAID_0" &&
        SALOperationHandler::CountLDRAID(array, "ATTR_VALUE_RAID_0") > 0 && SALOperationHandler::CountNonRAID0LD(array) == 1)
        texts.push_back("STR_WARNING_DELETE_LD_SPARE");
    // All the collected texts, one to three of them, go into a single critical message, which is
    // why they are gathered in a vector first.
    details->messages.push_back(OperationMessage("CONFIRMCRITICAL", texts));
    push(details, "CONFIRMNOTE", "STR_WARNING_DELETE_LOGICAL_DRIVE_QUESTION");
}

void eraseDrive(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    const DevicePtr& drive = handler.device();
    // Sanitize must be supported in general and by this drive before its warnings appear; the null
    // test guards the attribute read after it.
    if (SALOperationHandler::IsSanitizeSupported() && drive.get() &&
        drive->hasAttributeAndIsTrue("ATTR_NAME_SANITIZE_ERASE_SUPPORTED"))
        sanitizeWarnings(details);
    // Runs whether or not the drive supports sanitize erase, so a lock warning can appear without
    // the sanitize warnings.
    sanitizeLockWarning(controllerOf(drive), details);
    push(details, "NOTE", "STR_NOTE_ERASE");
    push(details, "NOTE", "STR_NOTE_ERASE_UPD");
    // An exposed drive gets exactly one warning, and the boot text replaces the general one. A
    // boot drive not reported as exposed gets neither.
    if (drive.get() && drive->hasAttributeAndIs("ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE"))
        push(details, "WARNING",
             drive->hasAttributeAndIs("ATTR_NAME_BOOT_TARGET", "ATTR_VALUE_BOOT_TARGET_TRUE")
                 ? "STR_NOTE_ERASE_EXPOSED_TO_OS_BOOT_DRIVE"
                 : "STR_NOTE_ERASE_EXPOSED_TO_OS");
}

void eraseDrives(SALOperationHandler&, DetailsPtr details, CapabilityPtr) {
    // One sanitize-capable drive in the selection is looked for here, in place of the attribute
    // test eraseDrive makes on its own drive.
    if (SALOperationHandler::IsSanitizeSupported() && SALOperationHandler::IsSanitizeCapableDriveSelected(selection()))
        sanitizeWarnings(details);
    // The lock of the selected drives' controller, the selected one, as
    // for a single drive.
    sanitizeLockWarning(VEKSAL_PRIVATE::SALGlobals.m_deviceManager.master(), details);
    push(details, "NOTE", "STR_NOTE_ERASE");
    push(details, "NOTE", "STR_NOTE_ERASE_MUL_UPD");
    if (SALOperationHandler::IsHBADriveSelected(selection()))
        push(details, "WARNING", "STR_NOTE_ERASE_MUL_EXPOSED_TO_OS");
    // Tested independently of the HBA check, so a selection can receive both warnings, unlike in
    // eraseDrive.
    if (SALOperationHandler::BootDriveSelected(selection()))
        push(details, "WARNING", "STR_NOTE_ERASE_MUL_BOOT_DRIVE");
}

void deleteCachingLogicalDrive(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    push(details, "CONFIRMCRITICAL", "STR_WARNING_DISABLE_CACHORA");
    const DevicePtr array = parentOf(handler.device());
    // The count includes the drive being deleted, so 1 means the array is left without logical
    // drives. That case adds a second critical message carrying the array's label; with 2 drives
    // only the first appears.
    if (array.get() && devicesBelow(array, "ATTR_VALUE_TYPE_LOGICAL_DRIVE").size() == 1)
        push(details, "CONFIRMCRITICAL", "STR_WARNING_DELETE_LAST_CACHE_LUN|" + labelText(array, "ATTR_NAME_ARRAY_LABEL"));
    push(details, "CONFIRMNOTE", "STR_WARNING_DISABLE_CACHORA_QUESTION");
}

void disableSsdBypass(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    const DevicePtr controller = parentOf(handler.device());
    // Exactly one note is always pushed. The controller type is checked before the adapter type is
    // read, and anything but a KORHBA array controller gets the general text.
    push(details, "NOTE",
         isArrayController(controller) &&
                 controller->hasAttributeAndIs("ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_KORHBA")
             ? "STR_NOTE_DISABLE_DORVEX_KORHBA"
             : "STR_NOTE_DISABLE_DORVEX");
}

} // namespace Notes
} // namespace VEKSAL
