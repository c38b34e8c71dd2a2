// The detail page of a physical drive: identity, details, authentication,
// device path and summary sections.

#include "browsing/details/SALDetailPages.h"

#include "browsing/core/SALDeviceAPI.h"
#include "browsing/status/SALDisplayValue.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/core/SALPerform.h"
#include "core/DeviceAssociation.h"
#include "foundation/Conversion.h"

namespace VEKSAL_PRIVATE {

namespace {

// Builds the page for one physical drive, whether attached through a controller or not. Facts
// about the drive are worked out first and feed the identity section; the controller, its settings
// and the size are filled in only once details are wanted, and the later sections depend on them.
// The details section is written in three stretches by three functions in a fixed order, followed
// by authentication where it applies, the device path and a short summary. Small tables turn
// attribute values into icons, texts and messages, with the first matching entry winning.
typedef Common::shared_ptr<Core::Device> DevicePtr;

// The three association names lead from a drive to the arrays it serves. They pick the type
// overlay, refine the drive type and supply the device path.
const char* const DATA_DRIVE = "ASSOCIATION_DATA_DRIVE";
const char* const TRANSIENT_DATA_DRIVE = "ASSOCIATION_TRANSIENT_DATA_DRIVE";
const char* const SPARE_DRIVE = "ASSOCIATION_SPARE_DRIVE";
const char* const DRIVE_TYPE = "ATTR_NAME_DRIVE_TYPE";
const char* const ERASE_STATUS = "ATTR_NAME_ERASE_STATUS";
const char* const ERASE_PATTERN = "ATTR_NAME_ERASE_PATTERN";
const char* const SHINGLED = "ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT";
const char* const SED = "ATTR_NAME_DRIVE_FEATURE_SED";
const char* const STATUS = "ATTR_NAME_STATUS";
// A drive type with this text suppresses the type rows, the type entry in the identity section and
// the exposed-to-OS row. A missing attribute gives an empty type instead, which is not equal to
// it.
const char* const UNDEFINED = "undefined";

// What the page works out once for the drive.
struct Facts {
    DevicePtr drive;
    // Where controller-wide facts are read: the controller, or nothing
    // before the layer has a root.
    DevicePtr controller;
    // Controller-wide attributes, never null once details are built: without a controller it
    // points to a fresh AttributeSource. Callers can therefore ask it directly, while the
    // controller field needs a test.
    Common::shared_ptr<Core::AttributeSource> settings;
    bool activeSpare;
    // The stored type after refinedDriveType has split plain spares into active, roaming and
    // shared ones.
    std::string driveType;
    // False only for the one device type that marks a drive outside a controller; path, speed and
    // link rate rows depend on it.
    bool behindController;
    // The logical block size as text, compared with "512" and "4096" as strings; a missing
    // attribute counts as "512".
    std::string blockSize;
    std::string nativeBlockSize;
    bool is4Kn;
    bool is512e;
    bool shingled;
    // Filled only when details are wanted. The identity section runs earlier and takes its size
    // from the label pieces.
    std::string size;
};

// One entry of a translation table: the attribute value to look for and the text to use in its
// place.
struct Choice {
    const char* when;
    const char* value;
};

const Choice shingledTypes[] = {
    {"ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_DM", "SMR-DM"},
    {"ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_HM", "SMR-HM"},
    {"ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_HA", "SMR-HA"},
};

// Only these two erase states have an icon; other states yield null from chosen and no overlay
// row.
const Choice inactiveTasks[] = {
    {"ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE", "ICON_OVERLAY_INACTIVE_TASK_QUEUED"},
    {"ATTR_VALUE_ERASE_STATUS_COMPLETED", "ICON_OVERLAY_INACTIVE_TASK_COMPLETED"},
};

// Patterns missing here are not lost: statusRows falls back to showing the attribute itself.
const Choice erasePatterns[] = {
    {"ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE", "STR_ERASE_PATTERN_BLOCK_ERASE"},
    {"ATTR_VALUE_ERASE_PATTERN_OVERWRITE", "STR_ERASE_PATTERN_OVERWRITE"},
};

// Types that are shown under their own name; every other type except the undefined one is shown as
// unassigned.
const char* const typedDriveTypes[] = {"ATTR_VALUE_DRIVE_TYPE_DATA", "ATTR_VALUE_DRIVE_TYPE_SPARE",
                                       "ATTR_VALUE_DRIVE_TYPE_SPARE_ROAMING", "ATTR_VALUE_DRIVE_TYPE_SPARE_SHARED",
                                       "ATTR_VALUE_DRIVE_TYPE_SPARE_ACTIVE", "ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID"};

// Patterns that keep the sanitize lock capabilities off the page.
const char* const sanitizingPatterns[] = {"ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE", "ATTR_VALUE_ERASE_PATTERN_OVERWRITE",
                                          "ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE",
                                          "ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN"};

struct WearMessage {
    // True makes the trip a condition of the row. False means the row does not ask, not that the
    // trip must be absent.
    bool smartTrip;
    const char* utilization;
    // Works as the trip flag does: a row with false also fits a drive that has the 56-day warning.
    // The stricter row of each utilization level must therefore come before the looser one.
    bool fiftySixDay;
    const char* message;
};

// First match; a null utilization matches any.
const WearMessage wearMessages[] = {
    {true, nullptr, false, "STR_MSG_SSD_SMART_TRIP"},
    {false, "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT", true, "STR_MSG_SSD_56_DAY_5PERCENT_LIFE_REMAINING"},
    {false, "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT", false, "STR_MSG_SSD_5PERCENT_LIFE_REMAINING"},
    {false, "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT", true, "STR_MSG_SSD_56_DAY_2PERCENT_LIFE_REMAINING"},
    {false, "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT", false, "STR_MSG_SSD_2PERCENT_LIFE_REMAINING"},
    {false, nullptr, true, "STR_MSG_SSD_56DAY_WARNING"},
};

const char* yesNo(bool value) { return value ? "YES" : "NO"; }

// Returns the first entry's text for the value, else the fallback. Callers pass null as fallback
// when no match should mean no row, and must then test the result.
const char* chosen(const Choice* choices, std::size_t count, const std::string& value, const char* otherwise) {
    for (std::size_t i = 0; i < count; ++i)
        if (value == choices[i].when)
            return choices[i].value;
    return otherwise;
}

// Takes the count from the array's type, so a table can grow without a count to keep in step. A
// plain pointer does not match this overload.
template <std::size_t N>
const char* chosen(const Choice (&choices)[N], const std::string& value, const char* otherwise) {
    return chosen(choices, N, value, otherwise);
}

// Tests a value against a table of names by text, not by address, since the value is a
// std::string.
template <std::size_t N>
bool listed(const char* const (&values)[N], const std::string& value) {
    for (const char* candidate : values)
        if (value == candidate)
            return true;
    return false;
}

// Empty when the drive has no device under that association, so callers test the result before
// use.
DevicePtr firstAssociated(const DevicePtr& device, const char* name) {
    const Core::DeviceList devices = _AssociatedDevices(device, name);
    return devices.empty() ? DevicePtr() : devices.front();
}

DevicePtr masterDevice() {
    _SALDeviceManager& manager = SALGlobals.m_deviceManager;
    // Falls back to the root when no master is set; the result is still empty when there is
    // neither.
    return manager.master() ? manager.master() : manager.root();
}

// Returns the stored type unchanged unless it is a plain spare. A spare is then tested for active,
// roaming and shared in that order, so an active spare is never reported as roaming or shared.
std::string refinedDriveType(const DevicePtr& drive, bool activeSpare) {
    std::string type = drive->hasAttribute(DRIVE_TYPE) ? drive->getValueFor(DRIVE_TYPE) : std::string();
    if (type != "ATTR_VALUE_DRIVE_TYPE_SPARE")
        return type;
    if (activeSpare)
        return "ATTR_VALUE_DRIVE_TYPE_SPARE_ACTIVE";
    const Core::DeviceList arrays = _AssociatedDevices(drive, SPARE_DRIVE);
    // The tests below use the first array, and stepping past the beginning needs at least one
    // entry.
    if (arrays.empty())
        return type;
    if (arrays.front()->hasAttributeAndIs("ATTR_NAME_SPARE_REBUILD_MODE", "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING"))
        return "ATTR_VALUE_DRIVE_TYPE_SPARE_ROAMING";
    // With two entries of different ids the spare is shared; with one entry, or two entries for
    // the same array, it stays a plain spare.
    Core::DeviceList::const_iterator second = ++arrays.begin();
    if (second != arrays.end() && SALDeviceId(*second) != SALDeviceId(arrays.front()))
        return "ATTR_VALUE_DRIVE_TYPE_SPARE_SHARED";
    return type;
}

// Fills the fields that come from the drive and its associations. Controller, settings and size
// stay empty here, so a function that runs before they are set must not touch them.
Facts driveFacts(const DevicePtr& drive) {
    Facts facts;
    facts.drive = drive;
    facts.activeSpare = drive->hasAttributeAndIs("ATTR_NAME_IS_ACTIVE_SPARE", "ATTR_VALUE_IS_ACTIVE_SPARE_TRUE");
    facts.driveType = refinedDriveType(drive, facts.activeSpare);
    facts.behindController = !drive->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                                        "ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE");
    facts.blockSize = drive->hasAttribute("ATTR_NAME_BLOCK_SIZE") ? drive->getValueFor("ATTR_NAME_BLOCK_SIZE") : "512";
    facts.nativeBlockSize =
        drive->hasAttribute("ATTR_NAME_NATIVE_BLOCK_SIZE") ? drive->getValueFor("ATTR_NAME_NATIVE_BLOCK_SIZE") : "512";
    // Block 4096 gives 4Kn. Block 512 with native 4096 gives 512e. Block 512 with native 512 gives
    // neither, and the two flags can never both be true.
    facts.is4Kn = facts.blockSize == "4096";
    facts.is512e = facts.blockSize == "512" && facts.nativeBlockSize != "512";
    // A missing attribute counts as not shingled, the same as an explicit none.
    facts.shingled = drive->hasAttribute(SHINGLED) &&
                     !drive->hasAttributeAndIs(SHINGLED, "ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE");
    return facts;
}

// SATA drives have separate icons for SSD and other media, and NVMe drives share one. A SAS drive
// that is not an SSD and any unknown protocol end at the plain SAS icon.
std::string driveIcon(const DevicePtr& drive) {
    const std::string protocol = drive->getValueFor("ATTR_NAME_PROTOCOL");
    const bool ssd = drive->hasAttributeAndIs("ATTR_NAME_MEDIA_TYPE", "ATTR_VALUE_MEDIA_TYPE_SSD");
    if (protocol == "ATTR_VALUE_PROTOCOL_SAS" && ssd)
        return "ICON_SASSSD_PHYSICAL_DRIVE";
    if (protocol == "ATTR_VALUE_PROTOCOL_SATA")
        return ssd ? "ICON_SATASSD_PHYSICAL_DRIVE" : "ICON_SATA_PHYSICAL_DRIVE";
    if (protocol == "ATTR_VALUE_PROTOCOL_NVME")
        return "ICON_NVME_PHYSICAL_DRIVE";
    return "ICON_SAS_PHYSICAL_DRIVE";
}

// The later association wins.
std::string typeOverlay(const Facts& facts) {
    std::string overlay = "ICON_OVERLAY_TYPE_NONE";
    if (facts.drive->hasAssociation(DATA_DRIVE))
        overlay = "ICON_OVERLAY_TYPE_DATA";
    if (facts.drive->hasAssociation(TRANSIENT_DATA_DRIVE))
        overlay = "ICON_OVERLAY_TYPE_TRANSIENT";
    // Tested last, so a drive that is both data and spare shows as spare. The active flag only
    // matters together with this association.
    if (facts.drive->hasAssociation(SPARE_DRIVE))
        overlay = facts.activeSpare ? "ICON_OVERLAY_TYPE_ACTIVE_SPARE" : "ICON_OVERLAY_TYPE_SPARE";
    return overlay;
}

// Builds the first section of the page. It runs before controller, settings and size are known and
// so relies on the drive, its derived flags and the label pieces.
DetailSection identitySection(const Facts& facts) {
    const DevicePtr& drive = facts.drive;
    PhysicalDriveLabelPieces pieces;
    // Must come before the rows, because this call fills the pieces for size, location, bay,
    // interface, protocol and media as well as returning the label.
    const std::string label = _SALGetPhysicalDriveLabel(drive, pieces);
    _DeviceStatus status;
    const std::string statusOverlay = _DeviceStatusOverlay(drive, status);
    DetailSection section(L0, DetailRows());
    _AppendRow(section, SIZE, pieces.size);
    // The row is always present; the value is trimmed, or empty when the drive has no serial
    // number.
    _AppendRow(section, "SERIAL_NUMBER",
               drive->hasAttribute("ATTR_NAME_SERIAL_NUMBER") ? Common::Trim(drive->getValueFor("ATTR_NAME_SERIAL_NUMBER"))
                                                              : std::string());
    _AppendRow(section, "LOCATION", pieces.location);
    _AppendRow(section, "LOCATION_BAY", pieces.bayNumber);
    _AppendRow(section, LABEL, label);
    _AppendRow(section, ICON, driveIcon(drive));
    _AppendRow(section, ICON_OVERLAY_STATUS, statusOverlay);
    _AppendRow(section, "ICON_OVERLAY_SPECIAL", drive->hasAttributeAndIsTrue("ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR")
                                                    ? "ICON_OVERLAY_SPECIAL_BOOT_PORT"
                                                    : "ICON_OVERLAY_SPECIAL_NONE");
    if (drive->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE", "ATTR_VALUE_ENCRYPTION_ENCRYPTED_DRIVE_TRUE"))
        _AppendRow(section, ICON_OVERLAY_STATE, "ICON_OVERLAY_STATE_ENCRYPTION");
    if (drive->hasAttribute(ERASE_STATUS)) {
        const char* task = chosen(inactiveTasks, drive->getValueFor(ERASE_STATUS), nullptr);
        if (task)
            _AppendRow(section, ICON_OVERLAY_INACTIVE_TASK, task);
    }
    _AppendRow(section, "ICON_OVERLAY_TYPE", typeOverlay(facts));
    // Inverted on purpose of the row's name: YES stands for a drive that is not behind a
    // controller.
    _AppendRow(section, "IS_NONDV", yesNo(!facts.behindController));
    _AppendRow(section, "IS_4KN", yesNo(facts.is4Kn));
    _AppendRow(section, "IS_512E", yesNo(facts.is512e));
    _AppendRow(section, "IS_SMR", yesNo(facts.shingled));
    // A shingled drive whose kind is not in the table still gets a type, the general "SMR".
    if (facts.shingled)
        _AppendRow(section, "SMR_TYPE", chosen(shingledTypes, drive->getValueFor(SHINGLED), "SMR"));
    // Present only when the drive reports the attribute, so a missing row differs from an answer
    // of NO.
    if (drive->hasAttribute(SED))
        _AppendRow(section, "IS_SED", yesNo(drive->hasAttributeAndIsTrue(SED)));
    _AppendRow(section, DEVICE_TYPE, VEKSAL::SALTypePhysicalDrive);
    if (facts.driveType != UNDEFINED)
        _AppendRow(section, "DEVICE_DRIVE_TYPE", facts.driveType);
    _AppendRow(section, "DEVICE_INTERFACE", pieces.interfaceName);
    _AppendRow(section, "DEVICE_PROTOCOL", pieces.protocol);
    _AppendRow(section, "DEVICE_MEDIA", pieces.mediaType);
    return section;
}

// An erase status takes the place of the drive's own status. While erasing or queued, the rows add
// progress and the erase pattern; in other erase states, such as completed, the erase status
// stands alone.
void statusRows(const DevicePtr& drive, DetailSection& section) {
    if (!drive->hasAttribute(ERASE_STATUS)) {
        _DisplayAttr(STATUS, drive, section);
        return;
    }
    const std::string erase = drive->getValueFor(ERASE_STATUS);
    if (erase != "ATTR_VALUE_ERASE_STATUS_ERASING" && erase != "ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE") {
        _AppendRow(section, STATUS, erase);
        return;
    }
    if (drive->hasAttribute("ATTR_NAME_ERASE_PERCENT_COMPLETE"))
        _DisplayStatusWithPercent(erase, "ATTR_NAME_ERASE_PERCENT_COMPLETE", drive, section);
    else
        _AppendRow(section, STATUS, erase);
    // The pattern is looked for in three steps: a table text, then the attribute as it is, then a
    // general sanitize text when the drive only reports that a sanitize is running. With none of
    // these there is no pattern row.
    const char* pattern = chosen(erasePatterns, drive->getValueFor(ERASE_PATTERN), nullptr);
    if (pattern)
        _AppendRow(section, ERASE_PATTERN, pattern);
    else if (drive->hasAttribute(ERASE_PATTERN))
        _DisplayAttr(ERASE_PATTERN, drive, section);
    else if (drive->hasAttributeAndIs("ATTR_NAME_SANITIZE_ERASE_RUNNING", "ATTR_VALUE_SANITIZE_ERASE_RUNNING_TRUE"))
        _AppendRow(section, ERASE_PATTERN, "STR_SANITIZE_ERASE");
}

void driveTypeRows(const Facts& facts, DetailSection& section) {
    const DevicePtr& drive = facts.drive;
    // An undefined type, or a controller that works only as an HBA, leaves out both type and
    // array. The controller is tested first because it may be empty.
    if (facts.driveType == UNDEFINED || (facts.controller && _SALIsControllerHBAOnly(facts.controller)))
        return;
    // Also catches the empty type of a drive without the attribute, which is shown as unassigned.
    if (!listed(typedDriveTypes, facts.driveType)) {
        _AppendRow(section, DRIVE_TYPE, "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED");
        return;
    }
    _AppendRow(section, DRIVE_TYPE, facts.driveType);
    const DevicePtr array = firstAssociated(drive, DATA_DRIVE);
    // Only a data drive names its array here; the arrays of spares appear in the device path.
    if (facts.driveType == "ATTR_VALUE_DRIVE_TYPE_DATA" && array)
        _AppendRow(section, "STR_ASSOCIATED_ARRAY", _SALGetArrayLabel(array, true));
}

// Gives each reason its own row and names only the first: two reasons make one row under the
// attribute name and one under an empty name, so they read as a single group.
void unsupportedReasonRows(const DevicePtr& drive, DetailSection& section) {
    const char* const name = "ATTR_NAME_DRIVE_UNSUPPORTED_REASON";
    if (!drive->hasAttribute(name))
        return;
    const Common::list<Core::AttributeValue> reasons = drive->getPublicValueFor(name);
    std::string key = name;
    for (const Core::AttributeValue& reason : reasons) {
        _AppendRow(section, key, reason.text());
        // Clearing after the first row is what leaves the following rows unnamed.
        key.clear();
    }
}

// The first stretch: status to firmware.
void identityRows(const Facts& facts, DetailSection& section) {
    const DevicePtr& drive = facts.drive;
    const bool needsFirmware =
        drive->hasAttributeAndIs("ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE", "ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE");
    statusRows(drive, section);
    // The failure reason is shown for one specific reason of a failed drive and left out for
    // others.
    if (drive->hasAttributeAndIs(STATUS, "ATTR_VALUE_STATUS_FAILED") &&
        drive->hasAttributeAndIs("ATTR_NAME_LAST_FAILURE_REASON", "ATTR_VALUE_LAST_FAILURE_REASON_PD_SED_QUAL_FAILED"))
        _DisplayAttr("ATTR_NAME_LAST_FAILURE_REASON", drive, section);
    const std::string mappedSpare = _SALGetPhysicalDriveMappedSpareLabel(drive);
    if (!mappedSpare.empty())
        _AppendRow(section, "GUI_NAME_MAPPED_SPARE_DRIVE", mappedSpare);
    // Whether the controller supports encryption decides if the drive's encryption state is worth
    // a row.
    if (facts.settings->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"))
        _DisplayAttr("ATTR_NAME_ENCRYPTION_ENCRYPTED_DRIVE", drive, section);
    if (facts.driveType != UNDEFINED)
        _DisplayAttr("ATTR_NAME_DRIVE_EXPOSED_TO_OS", drive, section);
    driveTypeRows(facts, section);
    unsupportedReasonRows(drive, section);
    // The rebuild mode belongs to the array, so it is read from the first array this drive is a
    // spare for, not from the drive.
    const DevicePtr servedArray = firstAssociated(drive, SPARE_DRIVE);
    if (servedArray)
        _DisplayAttr("ATTR_NAME_SPARE_REBUILD_MODE", servedArray, section);
    _AppendRow(section, "ATTR_NAME_VOLUME_SIZE_KB", facts.size);
    // The value holds logical then native size. A drive with 512 and 4096 gives "512e|4096" after
    // the key, and one with 4096 twice gives "4096|4096".
    _AppendRow(section, "STR_LOGICAL_PHYSICAL_BLOCK_SIZE", "STR_VALUE_LOGICAL_PHYSICAL_BLOCK_SIZE|" +
                                                             (facts.is512e ? std::string("512e") : facts.blockSize) +
                                                             "|" + facts.nativeBlockSize);
    _DisplayAttr("ATTR_NAME_INTERFACE", drive, section);
    if (facts.shingled)
        _DisplayAttr(SHINGLED, drive, section);
    for (const char* name : {"ATTR_NAME_DRIVE_MODEL", "ATTR_NAME_PRODUCT_ID", "ATTR_NAME_SERIAL_NUMBER"})
        _DisplayAttr(name, drive, section);
    // When an update is required and the minimum revision is known, the row holds the current
    // revision followed by that minimum; otherwise it is the plain revision.
    if (needsFirmware && drive->hasAttribute("ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION"))
        _AppendRow(section, "ATTR_NAME_FIRMWARE_REVISION",
                   "STR_DRIVE_FIRMARE_VERSION_WITH_RECOMMENDATION|" + drive->getValueFor("ATTR_NAME_FIRMWARE_REVISION") +
                       "|" + drive->getValueFor("ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION"));
    else
        _DisplayAttr("ATTR_NAME_FIRMWARE_REVISION", drive, section);
}

// Formats one path for _AppendPathRows, which receives this function as an argument. Key and
// arguments are chosen together by the parts that are filled in, and the path's status is added at
// the end.
std::string pathLocation(const DevicePath& path) {
    std::string key;
    std::string arguments;
    // The missing port is tested first, so a path without port and bay still takes the box and bay
    // form.
    if (path.port.empty()) {
        key = "STR_BOX_BAY";
        arguments = _getDisplayValue("ATTR_NAME_BOX", path.box) + "|" + _getDisplayValue("ATTR_NAME_BAY", path.bay);
    } else if (path.bay.empty()) {
        key = "STR_PORT_BOX_NOBAY";
        arguments = _getDisplayValue("ATTR_NAME_PORT", path.port) + "|" + _getDisplayValue("ATTR_NAME_BOX", path.box);
    } else {
        key = "STR_PORT_BOX_BAY";
        arguments = _getDisplayValue("ATTR_NAME_PORT", path.port) + "|" + _getDisplayValue("ATTR_NAME_BOX", path.box) + "|" +
                    _getDisplayValue("ATTR_NAME_BAY", path.bay);
    }
    return _PathValue(key, arguments, path.status);
}

// Picks the wear text from the table, where a row fits when each condition it asks for is met. A 5
// percent warning with the 56-day flag gives the 56-day 5 percent text, without the flag the plain
// 5 percent text; the flag alone reaches the last row.
std::string wearMessage(const DevicePtr& drive) {
    const bool smartTrip = drive->hasAttributeAndIs("ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT",
                                                    "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE");
    const bool fiftySixDay =
        drive->hasAttributeAndIs("ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE");
    const std::string utilization = drive->getValueFor("ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING");
    for (const WearMessage& row : wearMessages) {
        // Skips the row only when it requires the trip and the drive has none. The two tests below
        // follow the same pattern, and a row that passes all three wins.
        if (row.smartTrip && !smartTrip)
            continue;
        if (row.utilization && utilization != row.utilization)
            continue;
        if (row.fiftySixDay && !fiftySixDay)
            continue;
        return row.message;
    }
    // Reached when no warning fits, so a drive without wear warnings still shows a message.
    return "STR_OK";
}

// Stops as soon as the wear data has nothing more to give: no attribute adds no rows, while an
// unsupported drive or a full log adds a message only. Hours, remaining days and utilization
// follow in the remaining case.
void wearRows(const DevicePtr& drive, DetailSection& section) {
    const char* const supported = "ATTR_NAME_EXINFO_SUPPORTED";
    if (!drive->hasAttribute(supported))
        return;
    if (!drive->hasAttributeAndIs(supported, "ATTR_VALUE_EXINFO_SUPPORTED_TRUE")) {
        _AppendRow(section, "STR_SSD_STATUS_MESSAGE", "ATTR_VALUE_STATUS_NOT_SUPPORTED");
        return;
    }
    if (drive->hasAttributeAndIs("ATTR_NAME_EXINFO_LOG_FULL", "ATTR_VALUE_EXINFO_LOG_FULL_TRUE")) {
        _AppendRow(section, "STR_SSD_STATUS_MESSAGE", "STR_WEARSIGHT_WEAR_GAUGE_LOG_FULL_WARNING");
        return;
    }
    _AppendRow(section, "STR_SSD_STATUS_MESSAGE", wearMessage(drive));
    _DisplayAttr("ATTR_NAME_EXINFO_POWER_ON_HOURS", drive, section);
    const char* const remaining = "ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT";
    if (drive->hasAttribute(remaining))
        _AppendRow(section, remaining, "STR_UNITS_DAYS|" + _EscapedText(drive->getValueFor(remaining)));
    _AppendRow(section, "ATTR_NAME_EXINFO_SSD_UTILIZATION", _ToPercent(drive->getValueFor("ATTR_NAME_EXINFO_SSD_UTILIZATION"), 2));
}

// The middle stretch: paths, link rates, temperature and wear.
void attachmentRows(const Facts& facts, DetailSection& section) {
    const DevicePtr& drive = facts.drive;
    // Paths, speed and link rates are left out for a drive outside a controller; temperature and
    // wear below are handled for both kinds.
    if (facts.behindController) {
        _AppendPathRows(drive, pathLocation, section);
        if (drive->hasAttribute("ATTR_NAME_ROTATIONAL_SPEED"))
            _AppendRow(section, "ATTR_NAME_ROTATIONAL_SPEED",
                       "STR_VALUE_ROTATIONAL_SPEED|" + _EscapedText(drive->getValueFor("ATTR_NAME_ROTATIONAL_SPEED")));
        _DisplayAttr("ATTR_NAME_PHY_COUNT", drive, section);
        // Each rate makes its own group of rows, one per phy, so the phys are listed again for
        // each rate.
        for (const char* rate : {"ATTR_NAME_NEGOTIATED_LINK_RATE", "ATTR_NAME_NEGOTIATED_PHYSICAL_LINK_RATE",
                                 "ATTR_NAME_MAXIMUM_LINK_RATE"})
            __SALShowPhysicalDriveLinkRate(drive, section, rate);
    }
    _DisplayComboTemp(drive, section);
    wearRows(drive, section);
}

void bootRow(const Facts& facts, DetailSection& section) {
    const DevicePtr& drive = facts.drive;
    // Both sides must agree: the controller supports boot volumes and the drive is a boot target.
    if (!facts.settings->hasAttributeAndIsTrue("ATTR_NAME_BOOT_VOLUME_SUPPORTED") ||
        !drive->hasAttributeAndIsTrue("ATTR_NAME_BOOT_TARGET"))
        return;
    // The long unique id identifies the drive here, where the logical drive page passes its volume
    // id for the same purpose.
    _AppendBootRoleRow(*facts.settings, drive->getValueFor("ATTR_NAME_DRIVE_UNIQUE_ID_LONG"), section);
}

// The last stretch: volume, boot, sanitize, encryption and part numbers.
void volumeRows(const Facts& facts, DetailSection& section) {
    const DevicePtr& drive = facts.drive;
    // Volume, unique ids and boot role are shown only for a drive the operating system can see.
    if (drive->hasAttributeAndIs("ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE")) {
        _DisplayStorageVolumeInformation(drive, section);
        _DisplayAttr("ATTR_NAME_DRIVE_UNIQUE_ID", drive, section);
        _DisplayAttr("ATTR_NAME_DRIVE_UNIQUE_ID_LONG", drive, section);
        bootRow(facts, section);
    }
    _DisplayAttr("ATTR_NAME_WWID", drive, section);
    _DisplayAttr("ATTR_NAME_SANITIZE_ERASE_SUPPORTED", drive, section);
    // The lock capabilities need sanitize support and are held back while the drive has one of the
    // listed erase patterns.
    if (!listed(sanitizingPatterns, drive->getValueFor(ERASE_PATTERN)) &&
        drive->hasAttributeAndIsTrue("ATTR_NAME_SANITIZE_ERASE_SUPPORTED")) {
        _DisplayAttr("ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED", drive, section);
        _DisplayAttr("ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED", drive, section);
    }
    // The lock state depends on the capabilities alone, so it can appear even when the pattern
    // kept the two rows above off the page.
    if (drive->hasAttributeAndIsTrue("ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED") ||
        drive->hasAttributeAndIsTrue("ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_SUPPORTED"))
        _DisplayAttr("ATTR_NAME_SANITIZE_LOCK", drive, section);
    if (facts.settings->hasAttributeAndIsTrue("ATTR_NAME_BOOT_CONNECTOR_SUPPORTED"))
        _DisplayAttr("ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR", drive, section);
    if (drive->hasAttribute(SED)) {
        _DisplayAttr(SED, drive, section);
        _DisplayAttr("ATTR_NAME_DRIVE_SED_SECURITY_STATUS", drive, section);
    }
    _DisplayAttr("ATTR_NAME_PHYSICAL_DRIVE_OEM_ID_1_SKU", drive, section);
    _DisplayAttr("ATTR_NAME_PHYSICAL_DRIVE_OEM_ID_1_PART_NUMBER", drive, section);
}

// Adds the section only when the controller has the expected OEM id and supports carrier
// authentication; otherwise the page has no such section.
void appendAuthentication(const Facts& facts, DetailPage& page) {
    const DevicePtr& drive = facts.drive;
    if (!facts.settings->hasAttributeAndIs("ATTR_NAME_CONTROLLER_OEM_ID", "ATTR_VALUE_CONTROLLER_OEM_ID_QRX") ||
        !facts.settings->hasAttributeAndIs("ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT",
                                             "ATTR_VALUE_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT_TRUE"))
        return;
    const char* const status = "ATTR_NAME_CARRIER_AUTHENTICATION_STATUS";
    DetailSection section("STR_PHYSICAL_DRIVE_AUTHENTICATION", DetailRows());
    // A drive that reports no status is shown as failed, so a missing answer is never taken for a
    // passed one.
    _AppendRow(section, status,
               drive->hasAttribute(status) ? drive->getValueFor(status) : "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL");
    // The two versions are shown only after a successful authentication.
    if (drive->hasAttributeAndIs(status, "ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_OK"))
        for (const char* version : {"ATTR_NAME_CARRIER_APPLICATION_VERSION", "ATTR_NAME_CARRIER_BOOTLOADER_VERSION"})
            _AppendRow(section, version, drive->getValueFor(version));
    page.push_back(section);
}

void appendDevicePath(const Facts& facts, DetailPage& page) {
    const DevicePtr& drive = facts.drive;
    DetailSection section(STR_DEVICE_PATH, DetailRows());
    const DevicePtr master = masterDevice();
    // The master may be the root or another kind of device, so only an array controller becomes
    // the first step of the path.
    if (master && master->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER")) {
        bool embedded = false;
        std::string location, label, marketingLabel;
        _GetControllerLocationAndLabel(master, embedded, location, label, marketingLabel);
        _AppendRow(section, marketingLabel + "|" + SALDeviceId(master), "");
    }
    Core::DeviceList arrays;
    // A data or transient drive shows at most its first array, with data before transient. Spare
    // arrays are consulted only without either association, and then all of them are listed, since
    // a spare can serve several.
    if (drive->hasAssociation(DATA_DRIVE) || drive->hasAssociation(TRANSIENT_DATA_DRIVE)) {
        const DevicePtr array = firstAssociated(drive, drive->hasAssociation(DATA_DRIVE) ? DATA_DRIVE : TRANSIENT_DATA_DRIVE);
        if (array)
            arrays.push_back(array);
    } else {
        arrays = _AssociatedDevices(drive, SPARE_DRIVE);
    }
    for (const DevicePtr& array : arrays)
        _AppendRow(section, _SALGetArrayLabel(array, true) + "|" + SALDeviceId(array), "");
    page.push_back(section);
}

} // namespace

// Adds a header row and one row per phy below the drive. Two phys, the second not OK, give the
// header, index 1 with its rate, and index 2 as not attached.
void __SALShowPhysicalDriveLinkRate(Common::shared_ptr<Core::Device> drive, DetailSection& section, std::string name) {
    const std::string header = name == "ATTR_NAME_NEGOTIATED_LINK_RATE" ? "GUI_NAME_TRANSFER_SPEED" : name;
    unsigned int index = 1;
    for (Core::DeviceList::iterator child = drive->beginChild(); child != drive->endChild(); ++child) {
        if (!(*child)->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHY"))
            continue;
        // The header waits for the first phy, so a drive without phys adds nothing.
        if (index == 1)
            _AppendRow(section, header, "");
        _AppendRow(section, "STR_TRANSFER_RATE_PHY_INDEX|" + std::to_string(index),
                   (*child)->hasAttributeAndIs(STATUS, "ATTR_VALUE_STATUS_OK") ? (*child)->getValueFor(name)
                                                                               : "ATTR_VALUE_STATUS_DEVICE_NOT_ATTACHED");
        // Counts phys only; other children are skipped before this point and leave no gaps in the
        // numbers.
        ++index;
    }
}

// Gives an empty page, the identity section alone or the full page, depending on the level. The
// drive must not be null, because its facts are read before the level is tested.
DetailPage _SALGetPhysicalDriveDetails(Common::shared_ptr<Core::Device> drive, int level) {
    DetailPage page;
    Facts facts = driveFacts(drive);
    if (!_HeaderWanted(level))
        return page;
    page.push_back(identitySection(facts));
    if (!_DetailsWanted(level))
        return page;
    facts.controller = masterDevice();
    // The replacement object keeps settings from being null, so the functions below can query it
    // without a test. This must happen before identityRows, which is the first to use it.
    facts.settings = facts.controller ? Common::shared_ptr<Core::AttributeSource>(facts.controller)
                                      : Common::shared_ptr<Core::AttributeSource>(new Core::AttributeSource());
    facts.size = _SALGetPhysicalDriveSize(drive, true);
    DetailSection details("STR_PHYSICAL_DRIVE_DETAILS", DetailRows());
    // The three calls append to the same section, so their order is the order of the rows.
    identityRows(facts, details);
    attachmentRows(facts, details);
    volumeRows(facts, details);
    page.push_back(details);
    appendAuthentication(facts, page);
    appendDevicePath(facts, page);
    DetailSection summary(STR_LESS_INFO, DetailRows());
    _DisplayAttr(STATUS, drive, summary);
    _AppendRow(summary, "ATTR_NAME_MARKETING_BLOCKS", facts.size);
    page.push_back(summary);
    return page;
}

} // namespace VEKSAL_PRIVATE
