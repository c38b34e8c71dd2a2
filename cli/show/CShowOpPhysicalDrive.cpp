// The physical drive view of the show operation: headings, the detail form
// and the one-line summary.

#include "cli/show/CShowOp.h"

#include "cli/strings/CLIStringMapper.h"
#include "cli/console/CommandLibrary.h"
#include "cli/strings/DisplayValue.h"
#include "cli/show/DriveViewNames.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"

namespace {

using namespace FacadeNames;
using namespace TargetNames;
using namespace ShowNames;

// Prints a physical drive as a detail form or as one summary line. ShowPD writes the controller,
// array and enclosure headings, picks the form and ends with the lock warnings. Both forms first
// ask whether the drive is addressed by port, box and bay or by SCSI bus and ID, and word its
// address to match. The helpers build notes on shingled recording, spares and boot volumes from
// the drive and its related devices. Heading state is kept in the object between calls, so the
// order in which drives are shown affects what is printed above them.
const unsigned int kDetailLevel = 3;

// A detail line: label and attribute, at nine blanks.
struct Line {
    const char* label;
    const char* attribute;
};
// The small tables are separate because hand-built lines stand between them; merging them would
// change the order of the form.
const Line kInterfaceLines[] = {
    {"Interface Type: ", ATTR_NAME_INTERFACE},
    {"Transfer Mode: ", ATTR_NAME_TRANSFER_MODE},
};
const Line kSpeedLines[] = {
    {"Transfer Speed: ", ATTR_NAME_TRANSFER_RATE},
    {"Rotational Speed: ", ATTR_NAME_ROTATIONAL_SPEED},
};
const Line kIdentityLines[] = {
    {"Serial Number: ", ATTR_NAME_SERIAL_NUMBER}, {"WWID: ", ATTR_NAME_WWID},
    {"Model: ", ATTR_NAME_DRIVE_MODEL},           {"SATA NCQ Capable: ", ATTR_NAME_NCQ_CAPABLE},
    {"SATA NCQ Enabled: ", ATTR_NAME_NCQ_ENABLED},
};
const Line kTemperatureLines[] = {
    {"Current Temperature (C): ", ATTR_NAME_CURRENT_TEMPERATURE},
    {"Maximum Temperature (C): ", ATTR_NAME_MAXIMUM_TEMPERATURE},
};
// Used for drives addressed by box and bay only. Drives on a SCSI bus print bus and ID instead.
const Line kLocationLines[] = {
    {"Port: ", ATTR_NAME_PORT},
    {"Box: ", ATTR_NAME_BOX},
    {"Bay: ", ATTR_NAME_BAY},
};

std::string mappedLabel(const char* attribute) { return defaultStringMapper->LoadStr(attribute) + ": "; }

// True when the attribute is present and is not the "none" value. A drive that lacks the attribute
// counts as not shingled.
bool shingled(const CShowOp::DevicePtr& drive) {
    return drive->hasAttribute(ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT) &&
           !drive->hasAttributeAndIs(ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT,
                                     ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE);
}

// Turns the support value into its keyword. Callers test shingled() first, so there is a value to
// convert.
std::string shingledKeyword(const CShowOp::DevicePtr& drive) {
    return CMFacade::attrNameToKeyword(drive, drive->getValueFor(ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT));
}

// Returns the first device of an association, or a null pointer when the association is missing or
// empty. Callers must test the result.
CShowOp::DevicePtr firstOf(const CShowOp::DevicePtr& device, const char* association) {
    Common::shared_ptr<Core::DeviceAssociation> found = device->getAssociation(association);
    if (!found || found->beginDevice() == found->endDevice())
        return CShowOp::DevicePtr();
    return *found->beginDevice();
}

// Chooses one note for a spare, most specific first: active, auto replace, shared, plain. The
// early returns make this order a priority.
std::string spareNote(const CShowOp::DevicePtr& drive) {
    if (drive->hasAttributeAndIsTrue(ATTR_NAME_IS_ACTIVE_SPARE)) {
        const CShowOp::DevicePtr replaced = firstOf(drive, ASSOCIATION_ACTIVE_SPARE);
        // The replaced drive is named when it can be found; otherwise the note stops at "active
        // spare".
        return replaced ? ", active spare for " + CMFacade::pdName(replaced, 0, false) : ", active spare";
    }
    Common::shared_ptr<Core::DeviceAssociation> arrays = drive->getAssociation(ASSOCIATION_SPARE_DRIVE);
    if (!arrays || arrays->beginDevice() == arrays->endDevice())
        return ", spare";
    Core::DeviceList::iterator it = arrays->beginDevice();
    const CShowOp::DevicePtr first = *it;
    // The rebuild mode is read from the first array, and roaming outranks the shared test below.
    if (first->hasAttributeAndIs(ATTR_NAME_SPARE_REBUILD_MODE, ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING))
        return ", auto replace spare";
    // Compares the first two arrays by unique ID. Arrays A and B give "shared spare", while a
    // single array, or A listed twice, gives "spare". The iterator is advanced and checked against
    // the end before it is read.
    if (++it != arrays->endDevice() &&
        (*it)->getValueFor(ATTR_NAME_UNIQUE_ID) != first->getValueFor(ATTR_NAME_UNIQUE_ID))
        return ", shared spare";
    return ", spare";
}

// Tells whether the drive is a boot volume of its controller, matching on the long unique ID. The
// caller checks that the drive has that ID before calling.
std::string bootVolumeNote(const CShowOp::DevicePtr& drive) {
    const std::string key = drive->getValueFor(ATTR_NAME_DRIVE_UNIQUE_ID_LONG);
    Core::DeviceFinder finder(drive);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
        ATTR_NAME_TYPE, Core::AttributeValue(std::string(ATTR_VALUE_TYPE_ARRAY_CONTROLLER))));
    // Searches upwards for the array controller. With none found, or one that does not support
    // boot volumes, the note stays empty.
    const CShowOp::DevicePtr found = finder.find(Core::DeviceFinder::UP);
    if (!found || !found->hasAttributeAndIsTrue(ATTR_NAME_BOOT_VOLUME_SUPPORTED))
        return std::string();
    const CShowOp::DevicePtr controller = CMFacade::controller(drive);
    const bool primary = controller->getValueFor(ATTR_NAME_BOOT_VOLUME_PRIMARY) == key;
    const bool secondary = controller->getValueFor(ATTR_NAME_BOOT_VOLUME_SECONDARY) == key;
    // Built in parts so that both roles share one ending: ", primary bootvolume", ", secondary
    // bootvolume" or ", primary and secondary bootvolume".
    std::string note;
    if (primary)
        note = ", primary";
    if (secondary)
        note += primary ? " and secondary" : ", secondary";
    if (primary || secondary)
        note += " bootvolume";
    return note;
}

} // namespace

// Prints the headings the caller and the view options ask for, then one of the two forms.
// showLDGroups calls this with the group heading switched off to list the members of a group.
void CShowOp::ShowPD(DevicePtr drive, bool showGroupHeading, bool showControllerHeading) {
    const unsigned int level = 2;
    if (showControllerHeading && !ssdInfoView)
        m_printer.print(controllerTitle(CLIStringMapper::ctrlName(drive), drive));
    // Done once per physical drive group. The array separation is reset here, before arrayTitle
    // runs, so that the new group starts afresh.
    if (configListing && !pdGroupStarted) {
        m_printer.print_ln("");
        pdGroupStarted = true;
        arraySeparated = false;
    }
    // 3 * (2 + 1) = 9 blanks, the same column as kDetailLevel.
    const std::string indent(3 * (level + 1), ' ');
    // Fetched even when it will not be printed, because the physical view below reads it to tell
    // assigned from unassigned drives.
    const std::string heading = arrayTitle(drive);
    if (showGroupHeading)
        m_printer.print(heading);
    if (physicalView) {
        // The test relies on the word "Unassigned" in the array heading, so a change to that
        // wording has to be made here too.
        if (heading.find("Unassigned") != std::string::npos) {
            // Cleared before enclosureTitle is called, so that the unassigned section does not
            // depend on an enclosure recorded for the drives above it.
            printedEnclosure.clear();
            m_printer.print("\n\n   Unassigned\n" + enclosureTitle(drive));
        } else {
            m_printer.print(enclosureTitle(drive));
        }
    }
    if (detail)
        showPDDetail(drive, indent);
    else
        showPDSummary(drive);
    // Lock warnings follow the drive in both forms.
    showLockWarnings(drive);
}

// Prints the long form in a fixed order. Simple attributes come from the tables; values that need
// a unit, a fallback or a second attribute are built between them.
void CShowOp::showPDDetail(DevicePtr drive, const std::string& indent) {
    showSEDQualification(drive);
    const bool boxBay = CMFacade::isBoxBay(drive, false);
    if (boxBay) {
        // The address is written in pieces on one line, such as "physicaldrive 1I:1:4". Without a
        // port the box piece has to bring the indent and the word "physicaldrive" itself, giving
        // "physicaldrive 1:4".
        if (drive->hasAttribute(ATTR_NAME_PORT))
            Show(drive, ATTR_NAME_PORT, "physicaldrive ", ":", 2, 0);
        Show(drive, ATTR_NAME_BOX, drive->hasAttribute(ATTR_NAME_PORT) ? "" : "      physicaldrive ", ":", 0, 0);
        Show(drive, ATTR_NAME_BAY, "", "\n", 0, 0);
    } else {
        Show(drive, ATTR_NAME_SCSI_BUS, "physicaldrive ", ":", 2, 0);
        Show(drive, ATTR_NAME_SCSI_ID, "", "\n", 0, 0);
    }
    const unsigned int level = kDetailLevel;
    if (!boxBay) {
        Show(drive, ATTR_NAME_SCSI_BUS, "SCSI Bus: ", "\n", level, 0);
        Show(drive, ATTR_NAME_SCSI_ID, "SCSI ID: ", "\n", level, 0);
    } else {
        if (drive->hasAttributeAndIs(ATTR_NAME_MASKED_FROM_HBA_HAS_RIS, ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE))
            Show(drive, ATTR_NAME_MASKED_FROM_HBA_HAS_RIS, mappedLabel(ATTR_NAME_MASKED_FROM_HBA_HAS_RIS), "\n", level, 0);
        for (const Line& line : kLocationLines)
            Show(drive, line.attribute, line.label, "\n", level, 0);
        // A total of one path adds nothing to the location above, so the path list is left out.
        if (drive->hasAttribute(ATTR_NAME_MULTI_DOMAIN_PATH_TOTAL_PATHS) &&
            drive->getValueFor(ATTR_NAME_MULTI_DOMAIN_PATH_TOTAL_PATHS) != "1")
            ShowMultiPaths(drive);
        if (drive->hasAttribute(ATTR_NAME_LOCATION_HINT) &&
            !drive->hasAttributeAndIs(ATTR_NAME_LOCATION_HINT, ATTR_VALUE_LOCATION_HINT_NONE))
            Show(drive, ATTR_NAME_LOCATION_HINT, "Location Hint: ", "\n", level, 0);
    }
    Show(drive, ATTR_NAME_STATUS, "Status: ", "\n", level, 0);
    // The failure reason is shown only while the drive has failed, not whenever the attribute is
    // present.
    if (drive->hasAttributeAndIs(ATTR_NAME_STATUS, ATTR_VALUE_STATUS_FAILED))
        Show(drive, ATTR_NAME_LAST_FAILURE_REASON, CLIStringMapper::getDisplayName(ATTR_NAME_LAST_FAILURE_REASON, "") + ": ",
             "\n", level, 0);
    // For a shingled drive the recording keyword stands in place of the usual drive type.
    if (shingled(drive)) {
        m_printer.print_ln(indent + "Drive Type: " + shingledKeyword(drive));
    } else {
        const std::string type = CMFacade::physicalDriveType(drive);
        // The type is worked out by the facade, so it is formatted here instead of being read by
        // Show. " Drive" is added after the text, except for a type unsupported for RAID.
        m_printer.attr_print(QTMCOMMON::GetDisplayValue(ATTR_NAME_DRIVE_TYPE, type, ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
                                                        defaultStringMapper),
                             indent + "Drive Type: ", type == ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID ? "\n" : " Drive\n",
                             0);
    }
    if (drive->hasAttribute(ATTR_NAME_DRIVE_UNSUPPORTED_REASON)) {
        m_printer.print_ln(indent + "Drive Unsupported Reason: ");
        const Common::list<Core::AttributeValue> reasons = drive->getPublicValueFor(ATTR_NAME_DRIVE_UNSUPPORTED_REASON);
        // There can be several reasons. Each goes on its own line under the heading, three blanks
        // further in, at 12.
        for (const Core::AttributeValue& reason : reasons)
            m_printer.print_ln(indent + "   " +
                               QTMCOMMON::GetDisplayValue(ATTR_NAME_DRIVE_UNSUPPORTED_REASON, reason.text(), "",
                                                          defaultStringMapper));
    }
    for (const Line& line : kInterfaceLines)
        Show(drive, line.attribute, line.label, "\n", level, 0);
    // A drive that reports no block count still gets a size line, with zero.
    if (drive->hasAttribute(ATTR_NAME_TOTAL_BLOCKS))
        Show(drive, ATTR_NAME_TOTAL_BLOCKS, "Size: ", "\n", level, 0);
    else
        m_printer.print(indent + "Size: 0 GB\n");
    // Exposure to the operating system is left out when the tool runs offline.
    if (!VEKSCL_PRIVATE::_gIsOfflineCLI)
        Show(drive, ATTR_NAME_DRIVE_EXPOSED_TO_OS, mappedLabel(ATTR_NAME_DRIVE_EXPOSED_TO_OS), "\n", level, 0);
    // Both sizes share one line, so a drive with 512-byte logical and 4096-byte physical blocks
    // reads "512/4096".
    m_printer.print_ln(indent + "Logical/Physical Block Size: " + drive->getValueFor(ATTR_NAME_BLOCK_SIZE) + "/" +
                       drive->getValueFor(ATTR_NAME_NATIVE_BLOCK_SIZE));
    for (const Line& line : kSpeedLines)
        Show(drive, line.attribute, line.label, "\n", level, 0);
    if (!drive->hasAttributeAndIs(ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE, ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE)) {
        Show(drive, ATTR_NAME_FIRMWARE_REVISION, "Firmware Revision: ", "\n", level, 0);
    } else {
        // No line end here: the update note follows the revision on the same line, and print_ln
        // after it closes both the bracket and the line.
        Show(drive, ATTR_NAME_FIRMWARE_REVISION, "Firmware Revision: ", "", level, 0);
        std::string note = " (" + defaultStringMapper->LoadStr(STR_MSG_DRIVE_REQUIRES_FIRMWARE_UPDATE);
        // The recommendation needs the minimum good revision, so without it the note says only
        // that an update is required.
        if (drive->hasAttribute(ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION))
            note += " " + defaultStringMapper->LoadParmStr(STR_DRIVE_FIRMARE_VERSION_WITH_RECOMMENDATION,
                                                           drive->getValueFor(ATTR_NAME_FIRMWARE_REVISION),
                                                           drive->getValueFor(ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION));
        m_printer.print_ln(note + ")");
    }
    for (const Line& line : kIdentityLines)
        Show(drive, line.attribute, line.label, "\n", level, 0);
    // The calls from here on set the order of the form's second half; each helper prints its own
    // group of lines.
    showEraseLines(drive);
    for (const Line& line : kTemperatureLines)
        Show(drive, line.attribute, line.label, "\n", level, 0);
    ShowSSDInfo(drive);
    showPhyLines(drive);
    showCarrierAndEncryption(drive);
    ShowStorageVolumeInfo(drive, level, indent);
    showSanitizeLines(drive);
    Show(drive, ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT, mappedLabel(ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT),
         "\n", level, 0);
    Show(drive, ATTR_NAME_DRIVE_UNIQUE_ID, mappedLabel(ATTR_NAME_DRIVE_UNIQUE_ID), "\n", level, 0);
    showBootAndIdentity(drive);
    m_printer.print_ln("");
}

// Prints the drive on one line, with its address given twice: first in the short form, then
// spelled out in brackets with the properties after it. An example is "physicaldrive 1I:1:4 (port
// 1I:box 1:bay 4, SAS HDD, 1 TB, OK)".
void CShowOp::showPDSummary(DevicePtr drive) {
    if (CMFacade::isBoxBay(drive, false)) {
        m_printer.print("      physicaldrive ");
        Show(drive, ATTR_NAME_PORT, "", ":", 0, 0);
        Show(drive, ATTR_NAME_BOX, "", ":", 0, 0);
        Show(drive, ATTR_NAME_BAY, "", "", 0, 0);
        const bool port = drive->hasAttribute(ATTR_NAME_PORT);
        // Whichever part comes first must open the bracket: the port when there is one, otherwise
        // the box with " (box ".
        if (port)
            Show(drive, ATTR_NAME_PORT, " (port ", "", 0, 0);
        Show(drive, ATTR_NAME_BOX, port ? ":box " : " (box ", "", 0, 6);
        Show(drive, ATTR_NAME_BAY, ":bay ", "", 0, 6);
    } else {
        // Bus and ID fill the same pattern as port and bay above, and here the bus opens the
        // bracket as "port".
        Show(drive, ATTR_NAME_SCSI_BUS, "   physicaldrive ", ":", 1, 0);
        Show(drive, ATTR_NAME_SCSI_ID, "", "", 0, 3);
        Show(drive, ATTR_NAME_SCSI_BUS, " (port ", "", 0, 0);
        Show(drive, ATTR_NAME_SCSI_ID, ":id ", "", 0, 6);
    }
    // For an unlisted protocol only the comma is printed; the media type brings its own leading
    // blank, so the line still reads correctly.
    if (drive->hasAttributeAndIs(ATTR_NAME_PROTOCOL, ATTR_VALUE_PROTOCOL_OTHER))
        m_printer.print(",");
    else
        Show(drive, ATTR_NAME_PROTOCOL, ", ", "", 0, 0);
    // The marker depends on the logical block size, so a drive with 512-byte logical blocks on
    // 4096-byte physical ones does not get it.
    if (drive->hasAttributeAndIs(ATTR_NAME_BLOCK_SIZE, "4096"))
        m_printer.print(" 4Kn");
    if (shingled(drive))
        m_printer.print(" " + shingledKeyword(drive));
    if (drive->hasAttributeAndIsTrue(ATTR_NAME_DRIVE_FEATURE_SED))
        m_printer.print(" SED");
    Show(drive, ATTR_NAME_MEDIA_TYPE, " ", "", 0, 0);
    if (drive->hasAttribute(ATTR_NAME_TOTAL_BLOCKS))
        Show(drive, ATTR_NAME_TOTAL_BLOCKS, ", ", "", 0, 0);
    else
        m_printer.print(", 0 GB");
    Show(drive, ATTR_NAME_STATUS, ", ", "", 0, 0);
    // The notes are collected first so that they fall inside the bracket, which the last print
    // closes for both kinds of address. A drive can have a spare note, a boot note, both or none.
    std::string tail;
    if (drive->hasAssociation(ASSOCIATION_SPARE_DRIVE))
        tail += spareNote(drive);
    if (drive->hasAttribute(ATTR_NAME_DRIVE_UNIQUE_ID_LONG))
        tail += bootVolumeNote(drive);
    m_printer.print_ln(tail + ")");
}
