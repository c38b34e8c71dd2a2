// Notes of the LED, join, SSD caching parameter, encryption option,
// agreement, port, drive write cache policy and security refresh pages.

#include "browsing/rules/SALOperationNotes.h"

#include "browsing/core/SALGlobals.h"
#include "foundation/Conversion.h"

namespace VEKSAL {
namespace Notes {

namespace {

// Returns the device manager's current master device, which may be null, so callers test it with
// get() before reading attributes.
DevicePtr selectedController() { return VEKSAL_PRIVATE::SALGlobals.m_deviceManager.master(); }

// False both when no controller is selected and when the attribute is absent or not true, so the
// callers then add their reboot note.
bool changesPortModesAtRunTime() {
    const DevicePtr controller = selectedController();
    return controller.get() && controller->hasAttributeAndIsTrue("ATTR_NAME_CONNECTOR_MODE_RUNTIME_CHANGE_SUPPORTED");
}

} // namespace

// Reads the controls already in details, so the identification control has to be added before this
// runs; without it the page gets no note.
void identificationLeds(SALOperationHandler&, DetailsPtr details, CapabilityPtr) {
    if (details->HasControl("ATTR_NAME_CONTROL_IDENTIFICATION_LEDS", false))
        push(details, "NOTE", "STR_NOTE_DEVICE_IDENTIFICATION_LEDS_PREVIOUS_WILL_BE_OFF");
}

void joinArray(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    // The default value of this control is used as the unique ID of the other array. Without the
    // control, joined stays null and the note is still pushed, with whatever label text a null
    // device yields.
    const OperationControl* other = details->GetControl("ATTR_NAME_UNIQUE_ID", false);
    const DevicePtr joined =
        other ? VEKSAL_PRIVATE::SALGlobals.m_deviceManager.GetDevicePtr(other->GetDefaultValue()) : DevicePtr();
    // The parts after each bar are arguments of the message: first the label of the handler's
    // array, then that of the joined one.
    push(details, "NOTE",
         "STR_NOTE_ARRAY_RESYNC|" + labelText(handler.device(), "ATTR_NAME_ARRAY_LABEL") + "|" +
             labelText(joined, "ATTR_NAME_ARRAY_LABEL"));
}

void modifySsdCaching(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    push(details, "NOTE", "STR_NOTE_MODIFY_SSD_CACHING_WRITEBACK");
    const DevicePtr& drive = handler.device();
    // Falls back to 0 without a drive, and the search below then runs for drive number 0.
    const int cacheLun = drive.get() ? number(drive->getValueFor("ATTR_NAME_CACHE_LUN")) : 0;
    // The search starts at the selected controller and matches the number as text: a cache LUN
    // attribute of 3 is parsed to 3, turned back into "3" and compared with the drive numbers.
    const Core::DeviceList found = devicesBelow(selectedController(), "ATTR_VALUE_TYPE_LOGICAL_DRIVE",
                                                "ATTR_NAME_DRIVE_NUMBER", Conversion::toString(cacheLun));
    // The empty test must come first, because front() on an empty list is undefined. Only the
    // first match is examined.
    if (!found.empty() && found.front()->hasAttributeAndIs("ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"))
        push(details, "NOTE", "STR_NOTE_MODIFY_SSD_CACHING_WRITEBACK_RAID_0");
}

void driveOptions(SALOperationHandler&, DetailsPtr details, CapabilityPtr) {
    push(details, "NOTE", "STR_NOTE_SET_ENCRYPTION_DRIVE_OPTIONS");
    const DevicePtr controller = selectedController();
    // True only when standalone mode is explicitly reported as disabled. A missing controller or
    // any other value selects the local text.
    const bool remote = controller.get() && controller->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED",
                                                                          "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE");
    push(details, "NOTE", remote ? "STR_NOTE_SET_ENCRYPTION_DRIVE_OPTIONS_REMOTE" : "STR_NOTE_SET_ENCRYPTION_DRIVE_OPTIONS_LOCAL");
}

void localKeyCache(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    const DevicePtr& controller = handler.device();
    // A null controller counts as not persistent and so gets the second text.
    const bool persistent =
        controller.get() && controller->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT",
                                                          "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT_TRUE");
    push(details, "NOTE", persistent ? "STR_NOTE_SET_ENCRYPTION_LOCAL_KEK_CACHE1" : "STR_NOTE_SET_ENCRYPTION_LOCAL_KEK_CACHE2");
}

void showAgreement(SALOperationHandler&, DetailsPtr details, CapabilityPtr) {
    // The loader is handed the message list itself, so this page does not go through push.
    SALOperationHandler::LoadEncryptionEulaStatement(details->messages);
}

void setPortMode(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    push(details, "NOTE", "STR_NOTE_SET_PORT_MODE");
    if (!changesPortModesAtRunTime())
        push(details, "NOTE", "STR_NOTE_SET_PORT_MODE_REBOOT");
    push(details, "NOTE", "STR_NOTE_HBA_MODE_UNAVAILABLE_WITH_LUN");
    const DevicePtr& port = handler.device();
    // The test is negated so that a missing port or an unreported mode still gets the warning;
    // only a port known to be in the DRAVIN mode goes without it.
    if (!port.get() || !port->hasAttributeAndIs("ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_DRAVIN"))
        push(details, "WARNING", "STR_WARNING_SET_PORT_MODE_HBA");
}

void setAllPortsMode(SALOperationHandler&, DetailsPtr details, CapabilityPtr) {
    push(details, "NOTE", "STR_NOTE_SET_PORT_MODE");
    if (!changesPortModesAtRunTime())
        push(details, "NOTE", "STR_NOTE_SET_PORTS_MODE_REBOOT");
    push(details, "NOTE", "STR_NOTE_HBA_MODE_UNAVAILABLE_WITH_LUN");
    // There is no single port whose mode could be tested here, so unlike setPortMode the warning
    // is unconditional.
    push(details, "WARNING", "STR_WARNING_SET_PORT_MODE_HBA");
}

void driveWriteCachePolicy(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    push(details, "WARNING", "STR_WARNING_MANAGE_DRIVE_WRITE_CACHE_POLICY");
    if (details->HasControl("ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_CONFIGURED", false)) {
        push(details, "NOTE", "STR_NOTE_MANAGE_DRIVE_WRITE_CACHE_POLICY_CONFIGURED_DRIVE");
        const DevicePtr& device = handler.device();
        // This note depends on the device as well as the control, and is added only along with the
        // configured-drive note above.
        if (device.get() && device->hasAttributeAndIsTrue("ATTR_NAME_DWC_UNCHANGED_SUPPORTED"))
            push(details, "NOTE", "STR_NOTE_MANAGE_DRIVE_WRITE_CACHE_POLICY_CONFIGURED_DRIVE_UNCHANGED");
    }
    const bool unconfigured = details->HasControl("ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_UNCONFIGURED", true);
    const bool hba = details->HasControl("ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_HBA", true);
    // Leaving here guarantees that at least one of the two flags is set below, which lets the last
    // branch of the choice mean HBA alone.
    if (!unconfigured && !hba)
        return;
    // Both controls give the combined text, otherwise the one present decides: unconfigured true
    // and hba false gives STR_DRIVE_UNCONFIGURED. The result becomes the argument after the bar in
    // the note.
    const char* other = unconfigured && hba ? "STR_DRIVE_UNCONFIGURED_OR_HBA" : unconfigured ? "STR_DRIVE_UNCONFIGURED" : "STR_DRIVE_HBA";
    push(details, "NOTE", std::string("STR_NOTE_MANAGE_DRIVE_WRITE_CACHE_POLICY_OTHER_DRIVE|") + other);
}

void refreshSedStatus(SALOperationHandler& handler, DetailsPtr details, CapabilityPtr) {
    const DevicePtr& device = handler.device();
    // Other device types, and a null device, get no confirmation text from here.
    if (device.get() && device->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"))
        push(details, "CONFIRMNOTE", "STR_WARNING_READ_REFRESH_SED_SECURITY_STATUS_QUESTION");
}

} // namespace Notes
} // namespace VEKSAL
