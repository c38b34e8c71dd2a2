// The logical drive view of the show operation: status text, messages, the
// summary line and the detail form with the drives of its groups; and the
// view of volumes that external storage systems present.

#include "cli/show/CShowOp.h"

#include "cli/console/CFormatter.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/show/DriveViewNames.h"
#include "common/Personality.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"

namespace {

using namespace FacadeNames;
using namespace TargetNames;
using namespace ShowNames;

// Prints a logical drive as one summary line or as a multi-line detail form. ShowLD is the entry:
// it writes the controller and array titles, works out the status text, adds wrapped messages and
// warnings, then either hands over to showLDDetail or finishes the summary itself. The helpers
// above the methods turn device attributes into text and print nothing. The methods send text to
// m_printer in reading order, so the order of their calls is the layout. Heading state such as
// ldGroupStarted, printedController and printedEnclosure lives in the CShowOp object and carries
// over from one drive to the next.
const unsigned int kWrapWidth = 79;
// Indent level of the detail lines. Where a line is put together by hand the indent is three
// blanks per level, so 3 * 3 = 9 blanks, and both kinds of line must stay aligned.
const unsigned int kDetailLevel = 3;
const char* const kMediaErrorWarning =
    "\nWarning: Unrecoverable Media Errors Detected on Drives during previous Rebuild or Background Surface "
    "Analysis (ARM) scan. Errors will be fixed automatically when the sector(s) are overwritten. Backup and "
    "Restore are recommended.\n";

// Any one of these values brings up the media error warning; they differ in the scan pass that
// found the errors, which the warning text does not tell apart.
const char* const kUncorrectedErrors[] = {
    ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_BOTH_PASSES,
    ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_CURRENT_PASS,
    ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_PREVIOUS_PASS,
};

// A status with the texts of both wordings: offline (controller supports
// rapid initialisation of every RAID level) and parity.
struct Wording {
    // Compared with the drive's status attribute; the first matching row wins.
    const char* status;
    // A key for the string mapper, not finished text. It is loaded when the controller reports
    // rapid initialisation for all RAID levels.
    const char* offline;
    // Key loaded when the controller does not report that support.
    const char* parity;
};
const Wording kRpiStatusTexts[] = {
    {ATTR_VALUE_STATUS_RPI_IN_PROGRESS, ATTR_VALUE_STATUS_RPI_IN_PROGRESS_OEM, ATTR_VALUE_STATUS_RPI_IN_PROGRESS_QRX},
    {ATTR_VALUE_STATUS_RPI_QUEUED, ATTR_VALUE_STATUS_RPI_QUEUED_OEM, ATTR_VALUE_STATUS_RPI_QUEUED_QRX},
};
// Row order matters: ShowLD takes the first two rows as initialisation messages and the rest as
// qualification messages, splitting at index 2. A new initialisation row must go before that split
// and the offset must move with it. The qualification rows repeat one key in both columns because
// their text does not depend on the controller.
const Wording kRpiMessages[] = {
    {ATTR_VALUE_STATUS_RPI_IN_PROGRESS, STR_MSG_LD_RPI_IN_PROGRESS_OEM, STR_MSG_LD_RPI_IN_PROGRESS_QRX},
    {ATTR_VALUE_STATUS_RPI_QUEUED, STR_MSG_LD_PARITY_RPI_QUEUED_OEM, STR_MSG_LD_PARITY_RPI_QUEUED_QRX},
    {ATTR_VALUE_STATUS_SED_QUAL_IN_PROGRESS, STR_MSG_LD_SED_QUAL_IN_PROGRESS, STR_MSG_LD_SED_QUAL_IN_PROGRESS},
    {ATTR_VALUE_STATUS_SED_QUAL_FAILED, STR_MSG_LD_SED_QUAL_FAILED, STR_MSG_LD_SED_QUAL_FAILED},
};

// Detail lines at nine blanks, in order.
struct Line {
    const char* label;
    const char* attribute;
};
const Line kGeometry[] = {
    {"Heads: ", ATTR_NAME_HEADS},
    {"Sectors Per Track: ", ATTR_NAME_SECTORS},
    {"Cylinders: ", ATTR_NAME_CYLINDERS},
};
// Kept apart from the geometry rows because these values are printed raw with " KB" added, and a
// row is skipped when its attribute is absent.
const Line kStripes[] = {
    {"Strip Size: ", ATTR_NAME_STRIPE_SIZE_KB},
    {"Full Stripe Size: ", ATTR_NAME_STRIPE_SIZE_FULL_VOLUME_KB},
};
// These rows are handed to Show for every detail form, not just while an erase is running.
const Line kErase[] = {
    {"Unique Identifier: ", ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER},
    {"Erase Status: ", ATTR_NAME_ERASE_STATUS},
    {"Erase Pattern: ", ATTR_NAME_ERASE_PATTERN},
    {"Erase Percent Complete: ", ATTR_NAME_ERASE_PERCENT_COMPLETE},
};

std::string loadStr(const std::string& key) { return defaultStringMapper->LoadStr(key); }

// Chooses between the two wordings by asking the controller, not the drive. The controller is used
// directly, so the drive must be one whose controller the facade can find.
bool offlineWording(const CShowOp::DevicePtr& drive) {
    return CMFacade::controller(drive)->hasAttributeAndIsTrue(ATTR_NAME_ALL_RAID_RPI_SUPPORTED);
}

// The text of the first row whose status the drive holds; empty for none.
std::string worded(const CShowOp::DevicePtr& drive, const Wording* begin, const Wording* end) {
    // Takes a half-open range so that callers can pass part of a table, as ShowLD does with the
    // message rows.
    for (const Wording* row = begin; row != end; ++row)
        if (drive->hasAttributeAndIs(ATTR_NAME_STATUS, row->status))
            return loadStr(offlineWording(drive) ? row->offline : row->parity);
    // Callers test for this empty text and then fall back to another source or print no line.
    return std::string();
}

// Serves both the summary status and the detail form's parity initialisation line, so the two use
// the same wording.
std::string rpiStatusText(const CShowOp::DevicePtr& drive) {
    return worded(drive, std::begin(kRpiStatusTexts), std::end(kRpiStatusTexts));
}

// An absent percentage reads as an empty text, which shows as zero.
std::string progress(const CShowOp::DevicePtr& drive, const char* attribute) {
    // Returns a tail that starts with a comma, ready to follow a status text. The display value is
    // trimmed so that its own padding does not leave gaps before " complete".
    return ", " +
           Common::Trim(CLIStringMapper::getDisplayValue(attribute, drive->getValueFor(attribute),
                                                         drive->getValueFor(ATTR_NAME_TYPE))) +
           " complete";
}

// Builds the status in two stages: a base text, then a running activity that replaces it or adds
// to it. With summary false the base is the plain status, because the detail form prints erase and
// initialisation state on lines of their own.
std::string statusText(const CShowOp::DevicePtr& drive, bool summary) {
    std::string text;
    const bool erasing = drive->hasAttributeAndIs(ATTR_NAME_STATUS, ATTR_VALUE_STATUS_ERASE_IN_PROGRESS);
    // A summary of a drive being erased takes the erase status as its text, and the fallback below
    // leaves that text alone even when it is empty.
    if (summary && erasing)
        text = CMFacade::attrVal(drive, ATTR_NAME_ERASE_STATUS);
    else if (summary)
        text = rpiStatusText(drive);
    // Reached in the detail form, and in a summary whose status has no initialisation wording.
    if (!(summary && erasing) && text.empty())
        text = CLIStringMapper::getDisplayValue(ATTR_NAME_STATUS, drive->getValueFor(ATTR_NAME_STATUS), "");
    // Expansion and encryption migration drop the base text and share one percentage attribute.
    // The running encode flag only changes the words in front of it.
    if (drive->hasAttributeAndIs(ATTR_NAME_STATUS, ATTR_VALUE_STATUS_EXPANDING) ||
        drive->hasAttributeAndIs(ATTR_NAME_STATUS, ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION)) {
        const bool encode = drive->hasAttributeAndIs(ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING,
                                                     ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING_TRUE);
        return loadStr(encode ? ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING : ATTR_VALUE_STATUS_TRANSFORMING) +
               progress(drive, ATTR_NAME_EXPAND_PERCENT_COMPLETE);
    }
    // Tested after the transformation case, so a drive that is expanding and rekeying at once is
    // reported as transforming or encoding.
    if (drive->hasAttributeAndIs(ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING,
                                 ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING_TRUE))
        return loadStr(ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING) +
               progress(drive, ATTR_NAME_EXPAND_PERCENT_COMPLETE);
    // Recovery keeps the base text and appends a percentage, giving the status, a comma, the value
    // and " complete".
    if (drive->hasAttributeAndIs(ATTR_NAME_STATUS, ATTR_VALUE_STATUS_RECOVERING)) {
        // The fault tolerance percentage is preferred; the general rebuild percentage is used when
        // the first is absent. With neither, the bare status is returned below.
        for (const char* attribute :
             {ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE, ATTR_NAME_REBUILD_PERCENT_COMPLETE})
            if (drive->hasAttribute(attribute))
                return text + progress(drive, attribute);
    }
    return text;
}

// Collects the optional notes of the summary line. Each note brings its own leading comma, so any
// combination joins without further separators; an encrypted cached drive gives ", cached,
// Encrypted".
std::string markers(const CShowOp::DevicePtr& drive) {
    std::string text;
    if (drive->hasAttributeAndIs(ATTR_NAME_CACHING_ASSOCIATION, ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN)) {
        text += ", cached";
    } else if (drive->hasAttributeAndIs(ATTR_NAME_CACHING_ASSOCIATION, ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN)) {
        // A cache volume is named by the personality and followed by the number of the drive it
        // serves.
        text += VEKPERSONALITY::GetPersonality(drive) == 1 ? ", QRX Cachora for Logical Drive"
                                                           : ", Flexora 4.0 for Logical Drive";
        // An unknown partner shows as " ?", so the phrase never ends without an object.
        text += drive->hasAttribute(ATTR_NAME_PRIMARY_LUN)
                    ? " " + CMFacade::toOneIndex(drive->getValueFor(ATTR_NAME_PRIMARY_LUN))
                    : std::string(" ?");
    }
    if (drive->hasAttributeAndIs(ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON))
        text += ", Encrypted";
    // An orphaned backup is marked in the same way as one that still has its set.
    if (drive->hasAttributeAndIs(ATTR_NAME_LOGICAL_DRIVE_TYPE, ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP) ||
        drive->hasAttributeAndIs(ATTR_NAME_LOGICAL_DRIVE_TYPE,
                                 ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN))
        text += ", Backup";
    return text;
}

// Compares the drive's unique identifier with the two boot volume attributes of its controller.
// One drive can hold both roles, which gives "Primary and Secondary"; no role gives an empty text,
// and the caller then prints no line.
std::string bootVolume(const CShowOp::DevicePtr& drive) {
    // Without an identifier there is nothing to compare, so the controller is not asked.
    if (!drive->hasAttribute(ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER))
        return std::string();
    const std::string id = drive->getValueFor(ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
    const CShowOp::DevicePtr controller = CMFacade::controller(drive);
    const bool primary = controller->hasAttributeAndIs(ATTR_NAME_BOOT_VOLUME_PRIMARY, id);
    const bool secondary = controller->hasAttributeAndIs(ATTR_NAME_BOOT_VOLUME_SECONDARY, id);
    if (primary)
        return secondary ? "Primary and Secondary" : "Primary";
    return secondary ? "Secondary" : std::string();
}

// Looks at the first associated storage volume and no further. A missing association, a null one
// and an empty one all count as not locked.
bool osLocked(const CShowOp::DevicePtr& drive) {
    if (!drive->hasAssociation(ASSOCIATION_STORAGE_VOLUME_DEVICE))
        return false;
    Common::shared_ptr<Core::DeviceAssociation> volumes = drive->getAssociation(ASSOCIATION_STORAGE_VOLUME_DEVICE);
    // The range test must come before the iterator is dereferenced, as an empty association has no
    // first volume.
    return volumes && volumes->beginDevice() != volumes->endDevice() &&
           (*volumes->beginDevice())->hasAttributeAndIs(ATTR_NAME_VOLUME_IN_USE, ATTR_VALUE_VOLUME_IN_USE_TRUE);
}

} // namespace

// Prints one drive. The titles and messages come first and are common to both forms; the detail
// flag then decides between the long form and the single summary line.
void CShowOp::ShowLD(DevicePtr drive) {
    m_printer.print(controllerTitle(CLIStringMapper::ctrlName(drive), drive));
    const std::string status = statusText(drive, !detail);
    // The blank line before the drives of a configuration listing is printed once. ldGroupStarted
    // remembers this across calls, so later drives of the group follow without a gap.
    if (configListing && !ldGroupStarted) {
        m_printer.print_ln("");
        ldGroupStarted = true;
    }
    const std::string indent(3 * kDetailLevel, ' ');
    m_printer.print(arrayTitle(drive));
    // Forgets the last enclosure once a logical drive has been printed, so physical drives listed
    // after it do not rely on a heading above it.
    if (physicalView)
        printedEnclosure.clear();
    CFormatter formatter;
    // The offset 2 marks the end of the initialisation rows in kRpiMessages.
    const std::string rpi = worded(drive, std::begin(kRpiMessages), std::begin(kRpiMessages) + 2);
    if (!rpi.empty())
        m_printer.print_ln(formatter.format("\n" + rpi, "", kWrapWidth));
    const std::string sed = worded(drive, std::begin(kRpiMessages) + 2, std::end(kRpiMessages));
    if (!sed.empty())
        m_printer.print_ln(formatter.format("\n" + sed, "", kWrapWidth));
    // Stops at the first match, so the warning appears at most once per drive.
    for (const char* value : kUncorrectedErrors) {
        if (!drive->hasAttributeAndIs(ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR, value))
            continue;
        m_printer.print_ln(formatter.format(kMediaErrorWarning, "", kWrapWidth));
        break;
    }
    if (detail) {
        showLDDetail(drive, status, indent);
        return;
    }
    // From here the summary is built piece by piece on one line, for example "logicaldrive 1 (500
    // GB, RAID 5, OK, cached)". The size prefix opens the bracket and the last print closes it and
    // ends the line.
    Show(drive, ATTR_NAME_DRIVE_NUMBER, "      logicaldrive ", "", 0, 0);
    Show(drive, ATTR_NAME_VOLUME_SIZE_KB, " (", "", 0, 0);
    Show(drive, ATTR_NAME_RAID, ", RAID ", "", 0, 0);
    m_printer.print_ln(", " + status + markers(drive) + ")");
}

// Prints the long form in a fixed order. Status and indent come from ShowLD, since the status is a
// composed text that Show could not fetch as an attribute.
void CShowOp::showLDDetail(DevicePtr drive, const std::string& status, const std::string& indent) {
    const unsigned int level = kDetailLevel;
    Show(drive, ATTR_NAME_DRIVE_NUMBER, "Logical Drive: ", "\n", 2, 0);
    Show(drive, ATTR_NAME_VOLUME_SIZE_KB, "Size: ", "\n", level, 0);
    Show(drive, ATTR_NAME_RAID, "Fault Tolerance: ", "\n", level, 0);
    // The group count is printed here for the two nested parity levels; the listing of the groups
    // further down depends on the attribute's presence instead.
    if (drive->hasAttributeAndIs(ATTR_NAME_RAID, ATTR_VALUE_RAID_50) ||
        drive->hasAttributeAndIs(ATTR_NAME_RAID, ATTR_VALUE_RAID_60))
        Show(drive, ATTR_NAME_PARITY_GROUP_COUNT, "Number of Parity Groups: ", "\n", level, 0);
    for (const Line& line : kGeometry)
        Show(drive, line.attribute, line.label, "\n", level, 0);
    for (const Line& line : kStripes)
        if (drive->hasAttribute(line.attribute))
            m_printer.print_ln(indent + line.label + drive->getValueFor(line.attribute) + " KB");
    // Printed directly because the text may carry a percentage, such as that of an expansion.
    m_printer.print_ln(indent + "Status: " + status);
    Show(drive, ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR, loadStr(ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR) + ": ",
         "\n", level, 0);
    Show(drive, ATTR_NAME_MULTI_DOMAIN_STATUS, "MultiDomain Status: ", "\n", level, 0);
    showLDAcceleration(drive);
    // A running or queued rapid initialisation has its own wording and takes the place of the
    // ordinary initialisation status, so one of the two is used, not both.
    const std::string rpi = rpiStatusText(drive);
    if (!rpi.empty())
        m_printer.print_ln(indent + "Parity Initialization Status: " + rpi);
    else
        Show(drive, ATTR_NAME_PARITY_INITIALIZATION_STATUS, "Parity Initialization Status: ", "\n", level, 0);
    // At most one progress line appears. The extended percentage is used when the drive status
    // itself says initialisation is in progress; if that status or the attribute is missing, the
    // ordinary percentage is tried under the separate initialisation status.
    if (drive->hasAttributeAndIs(ATTR_NAME_STATUS, ATTR_VALUE_STATUS_RPI_IN_PROGRESS) &&
        drive->hasAttribute(ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED))
        Show(drive, ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED, "Parity Initialization Progress: ",
             " complete\n", level, 0);
    else if (drive->hasAttributeAndIs(ATTR_NAME_PARITY_INITIALIZATION_STATUS,
                                      ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS) &&
             drive->hasAttribute(ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE))
        Show(drive, ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE, "Parity Initialization Progress: ", " complete\n",
             level, 0);
    if (drive->hasAttributeAndIs(ATTR_NAME_STATUS, ATTR_VALUE_STATUS_SED_LOCKED))
        Show(drive, ATTR_NAME_STATUS, "Status: ", "\n", level, 0);
    for (const Line& line : kErase)
        Show(drive, line.attribute, line.label, "\n", level, 0);
    if (drive->hasAttributeAndIs(ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM,
                                 ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_TRUE))
        Show(drive, ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM,
             loadStr(ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM) + ": ", "\n", level, 0);
    ShowStorageVolumeInfo(drive, level, indent);
    if (osLocked(drive))
        m_printer.print_ln(indent + "OS Status: LOCKED");
    // The state attribute can hold several values, and each one gets a line of its own.
    if (drive->hasAttribute(ATTR_NAME_STATE)) {
        const Common::list<Core::AttributeValue> messages = drive->getPublicValueFor(ATTR_NAME_STATE);
        for (const Core::AttributeValue& message : messages)
            m_printer.print_ln("   Logical Drive Message: " + message.text());
    }
    const std::string boot = bootVolume(drive);
    if (!boot.empty())
        m_printer.print_ln(indent + "Boot Volume: " + boot);
    Show(drive, ATTR_NAME_LOGICAL_DRIVE_NAME, "Logical Drive Label: ", "\n", level, 0);
    // Mirror groups are searched for on every drive, while parity groups are searched for only
    // when the drive has a group count. A search that finds nothing prints nothing.
    showLDGroups(drive, ATTR_VALUE_TYPE_MIRROR_GROUP, ATTR_NAME_MIRROR_GROUP_NUMBER, "Mirror Group ");
    if (drive->hasAttribute(ATTR_NAME_PARITY_GROUP_COUNT))
        showLDGroups(drive, ATTR_VALUE_TYPE_PARITY_GROUP, ATTR_NAME_PARITY_GROUP_NUMBER, "Parity Group ");
    showLDClosing(drive);
    m_printer.print_ln("");
}

// Finds the groups of one type below the drive and prints a heading and the member drives for
// each. The same code serves mirror and parity groups; the caller supplies the type, the number
// attribute and the label.
void CShowOp::showLDGroups(DevicePtr drive, const char* type, const char* number, const char* label) {
    Core::DeviceFinder finder(drive);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(ATTR_NAME_TYPE, Core::AttributeValue(type)));
    Core::DeviceList groups;
    finder.find(groups, Core::DeviceFinder::DOWN);
    for (const DevicePtr& group : groups) {
        Show(group, number, label, ":\n", kDetailLevel, 0);
        // A group without a member association keeps its heading and lists no drives.
        Common::shared_ptr<Core::DeviceAssociation> members = group->getAssociation(ASSOCIATION_DATA_DRIVE);
        if (!members)
            continue;
        // A snapshot: the listing must not hold the association's iterator.
        Core::DeviceList drives;
        for (Core::DeviceList::iterator it = members->beginDevice(); it != members->endDevice(); ++it)
            drives.push_back(*it);
        for (const DevicePtr& member : drives) {
            m_printer.print("      ");
            // Each member is printed by a separate CShowOp with its own options, so the flags and
            // heading state of this object stay as they are.
            CShowOp listing(false, m_printer, false, true, false, true, false, false, false, false, false, false);
            // ShowPD is asked for a controller heading below, so the new object needs to know
            // which controller this one has already recorded.
            listing.printedController = printedController;
            listing.ShowPD(member, false, true);
        }
    }
}

// Prints a volume presented by an external storage system. The summary puts number, product and
// identifier on one line, and only its last piece ends the line; the detail form gives each a line
// and adds the enclosure WWID and the lock state.
void CShowOp::ShowRemoteLV(DevicePtr volume) {
    m_printer.print(controllerTitle(CLIStringMapper::ctrlName(volume), volume));
    const std::string remote = CLIStringMapper::getDisplayName(ATTR_VALUE_LOCATION_REMOTE) + " - ";
    if (!detail) {
        Show(volume, ATTR_NAME_VOLUME_NUMBER, "Logical Drive: ", " ", 2, 0);
        Show(volume, ATTR_NAME_VOLUME_ENCLOSURE_PRODUCT_ID, remote, " ", 0, 0);
        Show(volume, ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, "Unique Identifier: ", "\n", 0, 0);
        return;
    }
    Show(volume, ATTR_NAME_VOLUME_NUMBER, "Logical Drive: ", "\n", 2, 0);
    Show(volume, ATTR_NAME_VOLUME_ENCLOSURE_PRODUCT_ID, remote, "\n", kDetailLevel, 0);
    Show(volume, ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, "Unique Identifier: ", "\n", kDetailLevel, 0);
    Show(volume, ATTR_NAME_VOLUME_ENCLOSURE_WWID, "Enclosure WWID: ", "\n", kDetailLevel, 0);
    if (osLocked(volume))
        m_printer.print_ln(std::string(3 * kDetailLevel, ' ') + "OS Status: LOCKED");
}
