// The controller view: its three forms, the summary paragraph and the first
// sections of the detail form, with the reboot and mixed-mode notes.

#include "cli/show/CShowOp.h"

#include "cli/console/CFormatter.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/show/ShowNames.h"
#include "common/Personality.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "storage/schema/ArrayController.h"

namespace {

using namespace FacadeNames;
using namespace TargetNames;
using namespace ShowNames;

// Starts with a line end of its own, which showControllerSummary relies on for the blank line
// above the note.
const char* const kPredictiveSpareNote =
    "\nNote: Predictive Spare Activation Mode is enabled, physical drives that are in predictive failure state "
    "will not be available for use as data or spare drives.\n";
const char* const kActivationNote =
    "Online Firmware Activation is running or pending on this controller. Most operations are not available "
    "during this time.\n";
// Ends in a colon because showMediaErrors appends the numbers of the affected logical drives.
const char* const kMediaErrorWarning =
    "\nWarning: Unrecoverable Media Errors Detected on Drives during previous Rebuild or Background Surface "
    "Analysis (ARM) scan. Errors will be fixed automatically when the sector(s) are overwritten. Backup and "
    "Restore are recommended. The following logical drives are affected: ";
const char* const kCacheBackupFailure =
    "A cache backup failure has occurred. Please execute the \"reenablecache\" command to enable the cache. "
    "Your controller may require a reboot after the operation to complete the cache recovery process.";
const char* const kMixedModeEncryption =
    "Encryption is enabled on this controller. Data stored on physical drives exposed to the OS and not "
    "configured in an Array are not encrypted.";
// Chosen for personality 1, with kCachingNeutral for the rest. The two differ only in the product
// name, so a change to the advice belongs in both.
const char* const kCachingBranded =
    "QRX Cachora is currently enabled on this controller and certain operations are not available until QRX "
    "Cachora is disabled. These operations include, but are not limited to expansion, migration, and heal array. "
    "To disable QRX Cachora, delete the QRX Cachora array on the controller.";
const char* const kCachingNeutral =
    "Flexora 4.0 is currently enabled on this controller and certain operations are not available until Flexora "
    "4.0 is disabled. These operations include, but are not limited to expansion, migration, and heal array. To "
    "disable Flexora 4.0, delete the Flexora 4.0 array on the controller.";
const unsigned int kWrapWidth = 79;
const char* const kIndent = "   ";

// A label with the attribute it shows.
struct Line {
    // Written without an indent: the summary form puts kIndent in front, while the detail form
    // passes the label unchanged.
    const char* label;
    const char* attribute;
};
// Where the controller sits, in the order both forms print it.
const Line kLocation[] = {
    {"Cabinet: ", ATTR_NAME_CABINET},       {"Cell: ", ATTR_NAME_CELL},
    {"IO Cabinet: ", ATTR_NAME_IO_CABINET}, {"IO Bay: ", ATTR_NAME_IO_BAY},
    {"IO Chassis: ", ATTR_NAME_IO_CHASSIS},
};
// Printed by the detail form right after the controller status.
const Line kRedundancy[] = {
    {"Redundancy State: ", ATTR_NAME_REDUNDANT_STATE},
    {"Redundancy Status: ", ATTR_NAME_REDUNDANCY_STATUS},
    {"Redundancy Mode: ", ATTR_NAME_REDUNDANCY_MODE},
};

// A note printed when the controller holds each of its (attribute, raw
// value) pairs; a pair without a value tests the attribute's own true value.
struct Note {
    // The first condition, which the current rows all fill in.
    const char* attribute;
    // Null asks for the attribute's own true value, as the port-mode conflict row does.
    const char* value;
    // Null means there is no second condition; holds() then answers true, and the first pair
    // decides alone.
    const char* attribute2;
    const char* value2;
    // Either the message itself or a key for the string table, depending on fromTable.
    const char* text;
    bool fromTable;
};
// Rows are independent and printed in this order, so a controller may show several. The first row,
// for example, needs the write cache to be both supported and absent; a controller with the cache
// installed fails its second pair and gets no such note.
const Note kOpeningNotes[] = {
    {ATTR_NAME_OSTREL_CACHE_SUPPORTED, ATTR_VALUE_OSTREL_CACHE_SUPPORTED_TRUE, ATTR_NAME_OSTREL_CACHE_INSTALLED,
     ATTR_VALUE_OSTREL_CACHE_INSTALLED_FALSE,
     "This controller supports optional write cache but none was detected. Adding write cache will improve "
     "performance and enable the creation of RAID 5 volumes.",
     false},
    {ATTR_NAME_FLASH_MEMORY_DETACHED, ATTR_VALUE_FLASH_MEMORY_DETACHED_TRUE, ATTR_NAME_ADAPTER_TYPE,
     ATTR_VALUE_ADAPTER_TYPE_DRAVIN,
     "Cache Module flash memory is not installed. Unsupported Configuration: Cache Module functionality is "
     "limited. Action: Install the flash memory to remove these limitations.",
     false},
    {ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR, ATTR_VALUE_SPLITCACHE_READ_ALLOCATION_ERROR_TRUE, nullptr, nullptr,
     "Array Controller read cache was configured for this controller, but the system was unable to allocate the "
     "requested system memory. The read cache memory is set to 0MB.",
     false},
    {ATTR_NAME_PORT_MODE_CONFLICT_USER_INPUT_REQUIRED, nullptr, nullptr, nullptr,
     "The port modes on this controller are in a conflicted state. Action: Re-configure the port modes to "
     "resolve this conflict.",
     false},
    {ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT, ATTR_VALUE_ENCRYPTION_CONFIG_LOCKOUT_TRUE, nullptr, nullptr,
     "Configuration is disabled on this controller because encryption is currently turned off.", false},
    {ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING, ATTR_VALUE_SSD_CACHING_NOBATTERY_WARNING_TRUE, nullptr, nullptr,
     ATTR_VALUE_SSD_CACHING_NOBATTERY_WARNING_TRUE, true},
};

// A null attribute passes, which lets unused second pairs in kOpeningNotes be left empty. A null
// value switches from comparing a raw value to the attribute's own truth test.
bool holds(const CShowOp::DevicePtr& device, const char* attribute, const char* value) {
    if (!attribute)
        return true;
    return value ? device->hasAttributeAndIs(attribute, value) : device->hasAttributeAndIsTrue(attribute);
}

// An attribute with the raw value it is tested for.
struct Match {
    const char* attribute;
    const char* value;
};

// NVRAM checksum values and the message each gives, tested in this order.
struct Message {
    // The text comes before the value here, the reverse of Match. Both are plain strings, so
    // swapped initializers would still compile.
    const char* text;
    const char* value;
};
// The first match wins. The chosen text is not printed with the status line but returned by
// showIdentityAndStatus for a later section.
const Message kNvramMessages[] = {
    {"Board ID could not be read (Read-Only Table failed checksum test). Unrecoverable error.",
     ATTR_VALUE_NVRAM_CHECKSUM_STATUS_NO_BOARD_ID},
    {"Bootstrap NVRAM image failed checksum test, but a backup image was found and successfully restored. A "
     "system restart is needed.",
     ATTR_VALUE_NVRAM_CHECKSUM_STATUS_USING_BACKUP},
    {"Bootstrap NVRAM image failed checksum test and could not be restored. This error may or may not be "
     "recoverable. A firmware update might be able to correct the error.",
     ATTR_VALUE_NVRAM_CHECKSUM_STATUS_FAILED},
};
// Serves both as the default message and as the mark that no row of kNvramMessages matched.
const char* const kNvramOK = "OK";

// The firmware families whose version reads as a RAID stack version.
const Match kStackVersionFamilies[] = {
    {ATTR_NAME_CONTROLLER_NAME, ATTR_VALUE_CONTROLLER_NAME_MDL036},
    {ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSTREL},
    {ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_JUVREL},
};

// Any one of these values is enough to list a logical drive in the media error warning.
const char* const kUncorrectedErrors[] = {
    ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_BOTH_PASSES,
    ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_CURRENT_PASS,
    ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_PREVIOUS_PASS,
};

// Needs both support and the enabled setting, so a controller that reports the mode without
// supporting it gets no note.
bool predictiveSpareEnabled(const CShowOp::DevicePtr& controller) {
    return controller->hasAttributeAndIs(ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED,
                                         ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE) &&
           controller->hasAttributeAndIs(ATTR_NAME_PREDICTIVE_SPARE_REBUILD, ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
}

std::string wrapped(const std::string& text) { return CFormatter().format(text, "", kWrapWidth); }

std::string loadStr(const std::string& key) { return defaultStringMapper->LoadStr(key); }

// The affected drive's number as shown, or nothing.
std::string driveNumber(const CShowOp::DevicePtr& drive) {
    // The type is passed along with the raw value so that the display text can be looked up for
    // this kind of device.
    const std::string type = drive->getValueFor(ATTR_NAME_TYPE);
    // The order sets the preference: the volume number is used only when there is no drive number.
    for (const char* name : {ATTR_NAME_DRIVE_NUMBER, ATTR_NAME_VOLUME_NUMBER})
        if (drive->hasAttribute(name))
            return CLIStringMapper::getDisplayValue(name, drive->getValueFor(name), type);
    return std::string();
}

bool hasUncorrectedErrors(const CShowOp::DevicePtr& drive) {
    for (const char* value : kUncorrectedErrors)
        if (drive->hasAttributeAndIs(ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR, value))
            return true;
    return false;
}

} // namespace

// Picks one of three forms. The SSD view is tested first and therefore wins over the detail flag;
// the summary is what remains when neither is set.
void CShowOp::ShowController(DevicePtr controller) {
    if (ssdInfoView) {
        // In the SSD summary the controller name is left out here, and only the figures below it
        // are requested.
        if (!ssdSummary)
            m_printer.print_ln(CLIStringMapper::ctrlName(controller));
        ShowSSDSummary(controller, ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
        return;
    }
    if (!detail) {
        showControllerSummary(controller);
        return;
    }
    showControllerDetail(controller);
}

void CShowOp::showControllerSummary(DevicePtr controller) {
    m_printer.print(CLIStringMapper::ctrlName(controller), 40);
    if (listingLayout) {
        // The name above was printed without a line end. The added newline closes that line, and
        // the note's own leading newline then makes the blank one.
        if (predictiveSpareEnabled(controller))
            m_printer.print_ln(std::string("\n") + kPredictiveSpareNote);
        if (Schema::ArrayController::IsOFARunning(controller))
            m_printer.print_ln(kActivationNote);
        ShowMixedModeAndEncryptionInfo(controller);
    }
    // Tested on the value, not on presence, so an empty serial number doesn't leave an empty pair
    // of parentheses. Both branches end the line, which the location lines below depend on.
    if (!controller->getValueFor(ATTR_NAME_CONTROLLER_SERIAL_NUMBER).empty()) {
        m_printer.print("  (");
        Show(controller, ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "sn: ", "", 0, 18);
        m_printer.print_ln(")");
    } else {
        m_printer.print_ln("");
    }
    for (const Line& line : kLocation)
        Show(controller, line.attribute, std::string(kIndent) + line.label, "\n", 1, 0);
}

// Prints the sections in a fixed order. Values needed by more than one section, or by a later one,
// are worked out here and passed on as arguments, so moving a call may also mean moving the value
// it uses.
void CShowOp::showControllerDetail(DevicePtr controller) {
    // Values the sections share, each taken at its point of the form.
    struct Shared {
        bool inHBAMode = false;
        // Filled while the status is printed but handed on much later, to showAdapterPorts.
        std::string nvramMessage;
        bool hasConfiguredLogicalDrives = false;
        Core::DeviceList controllers;
    } shared;
    // Taken before the first section because the identity lines already depend on it.
    shared.inHBAMode = controller->hasAttributeAndIs(ATTR_NAME_CONTROLLER_MODE, ATTR_VALUE_CONTROLLER_MODE_HBA);
    m_printer.print_ln(CLIStringMapper::ctrlName(controller));
    showOpeningNotes(controller);
    shared.nvramMessage = showIdentityAndStatus(controller, shared.inHBAMode);
    // A missing count and the text "0" both mean no logical drives. With "0" the task settings are
    // skipped, with "3" they are shown; showCacheSizes gets the same answer.
    shared.hasConfiguredLogicalDrives = controller->hasAttribute(ATTR_NAME_LOGICAL_DRIVE_COUNT) &&
                                        controller->getValueFor(ATTR_NAME_LOGICAL_DRIVE_COUNT) != "0";
    // Collected once here for the backup power section, which is printed for each device in the
    // list.
    shared.controllers = CShowOp::devicesBelow(controller, ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    showVersions(controller);
    showActivation(controller);
    if (shared.hasConfiguredLogicalDrives)
        showTaskSettings(controller);
    // The same condition guards the encryption section further down; the two are tested apart
    // because cache, power and port lines come between them.
    if (raidSettingsShown(controller, shared.inHBAMode))
        showPolicies(controller);
    showCacheStatus(controller);
    showCacheSizes(controller, shared.hasConfiguredLogicalDrives, shared.inHBAMode);
    for (const DevicePtr& device : shared.controllers)
        showBackupPower(device);
    showAdapterPorts(controller, shared.inHBAMode, shared.nvramMessage);
    if (raidSettingsShown(controller, shared.inHBAMode))
        showEncryption(controller);
    showDriverLines(controller, shared.inHBAMode);
    showPciLines(controller);
    showModes(controller);
    showSensorsAndBoot(controller);
}

// Searches downwards from the device for everything of the given type. An empty list is a normal
// result, so callers can loop over it without a test.
Core::DeviceList CShowOp::devicesBelow(const DevicePtr& device, const char* type) {
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(ATTR_NAME_TYPE, Core::AttributeValue(type)));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

// Notes come straight after the controller name and before its identity lines. Each has its own
// condition, so none, one or several may appear.
void CShowOp::showOpeningNotes(DevicePtr controller) {
    if (predictiveSpareEnabled(controller))
        m_printer.print_ln(kPredictiveSpareNote);
    for (const Note& note : kOpeningNotes)
        if (holds(controller, note.attribute, note.value) && holds(controller, note.attribute2, note.value2))
            m_printer.print_ln(note.fromTable ? loadStr(note.text) : std::string(note.text));
    if (Schema::ArrayController::IsOFARunning(controller))
        m_printer.print_ln(kActivationNote);
    ShowRebootMessages(controller);
    showMediaErrors(controller);
    // Presence is checked first so that the conversion isn't given the value of a missing
    // attribute; a count of zero also suppresses the note.
    if (controller->hasAttribute(ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT) &&
        Conversion::toNumber<unsigned int>(controller->getValueFor(ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT)) != 0)
        m_printer.print_ln(VEKPERSONALITY::GetPersonality(controller) == 1 ? kCachingBranded : kCachingNeutral);
    ShowMixedModeAndEncryptionInfo(controller);
    // The availability of the operation is itself the sign that the cache needs recovery; no
    // status attribute is read for this note.
    if (controller->hasOperation(OPERATION_WRITE_RECOVER_CACHE_MODULE))
        m_printer.print_ln(wrapped(loadStr(kCacheBackupFailure) + "\n"));
}

void CShowOp::showMediaErrors(DevicePtr controller) {
    // The warning is prepared before it is known whether any drive is affected, and dropped if
    // none is. It is wrapped before the numbers are added, so a long list of drives is not
    // wrapped.
    std::string text = wrapped(kMediaErrorWarning);
    bool affected = false;
    for (const DevicePtr& drive : CShowOp::devicesBelow(controller, ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        if (!hasUncorrectedErrors(drive))
            continue;
        // The separator goes in front of each drive but the first: affected drives 1 and 3 give
        // "1, 3" at the end of the warning.
        if (affected)
            text += ", ";
        affected = true;
        text += driveNumber(drive);
    }
    if (affected)
        m_printer.print_ln(text + "\n");
}

// Besides printing, returns the NVRAM message: "OK", or the text of the first matching checksum
// row. The caller keeps it for the ports section.
std::string CShowOp::showIdentityAndStatus(DevicePtr controller, bool inHBAMode) {
    Show(controller, ATTR_NAME_BUS_TYPE, "Bus Interface: ", "\n", 1, 0);
    for (const Line& line : kLocation)
        Show(controller, line.attribute, line.label, "\n", 1, 0);
    Show(controller, ATTR_NAME_SLOT, "Slot: ", "\n", 1, 0);
    Show(controller, ATTR_NAME_CONTROLLER_SERIAL_NUMBER, "Serial Number: ", "\n", 1, 0);
    Show(controller, ATTR_NAME_CONTROLLER_CACHE_SERIAL_NUMBER, "Cache Serial Number: ", "\n", 1, 0);
    // The line depends on the controller not being in HBA mode as well as on the support
    // attribute; otherwise nothing is printed, not even a disabled state.
    if (!inHBAMode && controller->hasAttributeAndIs(ATTR_NAME_IS_ZAR_SUPPORTED, ATTR_VALUE_IS_ZAR_SUPPORTED_TRUE))
        m_printer.print_ln(std::string(kIndent) + "RAID 6 Status: " + "Enabled");

    // Held as a std::string so that the comparison with kNvramOK below goes by content and not by
    // pointer.
    std::string nvramMessage = kNvramOK;
    const char* const statusLabel = "Controller Status: ";
    // A status of not OK is shown as it is, and the checksum rows are not consulted in that case.
    if (controller->hasAttributeAndIs(ATTR_NAME_STATUS, ATTR_VALUE_STATUS_NOT_OK)) {
        Show(controller, ATTR_NAME_STATUS, statusLabel, "\n", 1, 0);
    } else {
        for (const Message& row : kNvramMessages)
            if (controller->hasAttributeAndIs(ATTR_NAME_NVRAM_CHECKSUM_STATUS, row.value)) {
                nvramMessage = row.text;
                break;
            }
        // With a checksum message the status value gives way to a pointer to the NVRAM status, so
        // the reader doesn't see a good status beside a failed checksum.
        if (nvramMessage != kNvramOK)
            m_printer.print_ln(std::string(kIndent) + statusLabel + "Check the NVRAM status");
        else
            Show(controller, ATTR_NAME_STATUS, statusLabel, "\n", 1, 0);
    }
    for (const Line& line : kRedundancy)
        Show(controller, line.attribute, line.label, "\n", 1, 0);
    return nvramMessage;
}

void CShowOp::showVersions(DevicePtr controller) {
    Show(controller, ATTR_NAME_HARDWARE_REVISION, "Hardware Revision: ", "\n", 1, 0);
    // The default label comes from the string table; the first matching family replaces it, and
    // the break is enough because all families share one label.
    std::string label = loadStr(ATTR_NAME_FIRMWARE_VERSION) + ": ";
    for (const Match& family : kStackVersionFamilies)
        if (controller->hasAttributeAndIs(family.attribute, family.value)) {
            label = "RAID Stack Version: ";
            break;
        }
    // The hyphen belongs to the build part, so it disappears with it: version 7.00 with build 12
    // reads "7.00-12", without a build just "7.00".
    const std::string build = controller->hasAttribute(ATTR_NAME_FIRMWARE_BUILD)
                                  ? "-" + controller->getValueFor(ATTR_NAME_FIRMWARE_BUILD)
                                  : std::string();
    m_printer.print_ln(kIndent + label + controller->getValueFor(ATTR_NAME_FIRMWARE_VERSION) + build);

    // Unlike the firmware build above, a missing ROM build is shown as zero, so revision 1.2
    // without one reads "1.2-0".
    const std::string romBuild = controller->hasAttribute(ATTR_NAME_OSTREL_OPTION_ROM_FW_BUILD)
                                     ? controller->getValueFor(ATTR_NAME_OSTREL_OPTION_ROM_FW_BUILD)
                                     : std::string("0");
    // Both are optional and independent; a revision the controller doesn't report leaves no line.
    for (const char* name : {ATTR_NAME_OSTREL_HBA_FIRMWARE_REV, ATTR_NAME_OSTREL_HBA_MODE_OPTION_ROM_REV})
        if (controller->hasAttribute(name))
            m_printer.print_ln(kIndent + loadStr(name) + ": " + controller->getValueFor(name));
    if (controller->hasAttribute(ATTR_NAME_OSTREL_OPTION_ROM_FW_REVISION))
        m_printer.print_ln(kIndent + loadStr(ATTR_NAME_OSTREL_OPTION_ROM_FW_REVISION) + ":" +
                           controller->getValueFor(ATTR_NAME_OSTREL_OPTION_ROM_FW_REVISION) + "-" + romBuild);
    Show(controller, ATTR_NAME_CONTROLLER_OFA_SUPPORTED, loadStr(ATTR_NAME_CONTROLLER_OFA_SUPPORTED) + ": ", "\n", 1,
         0);
}

// Prints the reasons for a pending restart as one block and returns whether there were any. The
// cold boot attribute changes only the opening words, not which reasons are listed.
bool CShowOp::ShowRebootMessages(DevicePtr controller) {
    std::string line = controller->hasAttributeAndIsTrue(ATTR_NAME_CONTROLLER_COLD_REBOOT_REQUIRED)
                           ? "Cold Boot Required Reasons: "
                           : "Reboot Required Reasons: ";
    if (!controller->hasAttribute(ATTR_NAME_CONTROLLER_REBOOT_STATUS))
        return false;
    // The attribute can hold several values at once, hence the list and the loop.
    const Common::list<Core::AttributeValue> reasons = controller->getPublicValueFor(ATTR_NAME_CONTROLLER_REBOOT_STATUS);
    const std::string type = controller->getValueFor(ATTR_NAME_TYPE);
    bool added = false;
    for (const Core::AttributeValue& reason : reasons) {
        const std::string text = reason.text();
        // This value means no restart is needed. It is skipped before the flag is set, so a list
        // with nothing else prints nothing and returns false.
        if (text == ATTR_VALUE_CONTROLLER_REBOOT_STATUS_NOT_REQUIRED)
            continue;
        // Later reasons start on a line of their own, indented by twelve spaces; the first stays
        // on the line with the opening words.
        if (added)
            line += "\n            ";
        added = true;
        line += CLIStringMapper::getDisplayValue(ATTR_NAME_CONTROLLER_REBOOT_STATUS, text, type);
    }
    if (added)
        m_printer.print_ln(line + "\n");
    return added;
}

// Warns at most once per call and returns whether it did. Encryption must be on and mixed mode
// supported before the ports are searched at all.
bool CShowOp::ShowMixedModeAndEncryptionInfo(DevicePtr controller) {
    if (!controller->hasAttributeAndIsTrue(ATTR_NAME_ENCRYPTION_ENABLED) ||
        !controller->hasAttributeAndIsTrue(ATTR_NAME_HBA_MIXED_MODE_SUPPORTED))
        return false;
    for (const DevicePtr& port : CShowOp::devicesBelow(controller, ATTR_VALUE_TYPE_PORT)) {
        // The association is tested before it is followed, and it must hold at least one device:
        // an empty port has no drive that could be exposed unencrypted.
        const bool attached = port->hasAssociation(ASSOCIATION_PORT_DEVICE) &&
                              port->getAssociation(ASSOCIATION_PORT_DEVICE)->size() > 0;
        // Both modes count as exposing drives to the OS, so a port in either one is enough.
        const bool exposing = port->hasAttributeAndIs(ATTR_NAME_PORT_MODE, ATTR_VALUE_PORT_MODE_MIXED) ||
                              port->hasAttributeAndIs(ATTR_NAME_PORT_MODE, ATTR_VALUE_PORT_MODE_HBA);
        if (!attached || !exposing)
            continue;
        m_printer.print_ln(wrapped("\n" + loadStr(kMixedModeEncryption) + "\n"));
        // One qualifying port settles the matter, because the note speaks of the controller as a
        // whole; going on would repeat it for further ports.
        return true;
    }
    return false;
}
