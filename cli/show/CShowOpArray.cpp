// The drive-group headings and the array view of the show operation.

#include "cli/show/CShowOp.h"

#include "cli/console/CFormatter.h"
#include "cli/facade/CLISort.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/show/DriveViewNames.h"
#include "common/Personality.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"

namespace {

using namespace FacadeNames;
using namespace TargetNames;
using namespace ShowNames;

// Column limit for text passed through wrapped(). The entries of kWarnings don't go through it,
// which is why they carry their own line breaks.
const unsigned int kWrapWidth = 79;

// The drive kinds that open a group of their own, with their headings.
struct KindHeading {
    // Compared with the result of CMFacade::physicalDriveType; a kind without a row here gets no
    // heading from this table.
    const char* kind;
    // Printed as it stands, so the blank lines before and after the heading are part of the text.
    const char* heading;
};
// At most one row takes effect per drive, because arrayTitle stores the matched kind in
// printedGroup and later rows then fail its test.
const KindHeading kKindHeadings[] = {
    {ATTR_VALUE_DRIVE_TYPE_HBA_MODE, "\n   HBA Drives\n\n"},
    {ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING, "\n   Pending HBA Drives\n\n"},
    {ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_HIDDEN, "\n   Unsupported Drives \n\n"},
    {ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID, "\n   Unsupported for RAID Configuration \n\n"},
    {ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, "\n   Unassigned\n\n"},
};

// Array statuses that carry a warning, tested in this order.
struct StatusWarning {
    const char* status;
    const char* text;
};
// Shared by two rows of kWarnings, so a failed array and one with a failed physical drive give the
// same message.
const char* const kFailedDriveWarning = "One of the drives on this array have failed or has been removed.\n\n";
const StatusWarning kWarnings[] = {
    {ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL,
     "A spare drive assigned to this array is too small. Any spare assigned\nto the array must be at least as "
     "large as the smallest data drive in the\narray.  Some operations on the array will not be available until "
     "the\nspare drive is replaced.\n\n"},
    {ATTR_VALUE_STATUS_LOGICAL_DRIVES_NOT_CONTIGUOUS, "The logical drives on this array are not contiguous.\n\n"},
    {ATTR_VALUE_STATUS_HAS_ERASING_DRIVE,
     "There is a drive currently being erased on this array. In order to\nrevert the status of the array back to "
     "OK, the erasing drive must be\nreenabled.\n\n"},
    {ATTR_VALUE_STATUS_FAILED, kFailedDriveWarning},
    {ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE, kFailedDriveWarning},
};

// The empty second argument adds no text of its own, so indents and blank lines must already be in
// the text.
std::string wrapped(const std::string& text) { return CFormatter().format(text, "", kWrapWidth); }

bool isCachingArray(const CShowOp::DevicePtr& array) {
    return array->hasAttributeAndIs(ATTR_NAME_ARRAY_TYPE, ATTR_VALUE_ARRAY_TYPE_CACHE);
}

// Personality 1 selects the first name and every other value the second. arrayHeading makes the
// same choice with its own wording, so a change of name has to be made in both places.
std::string cachingArrayName(const CShowOp::DevicePtr& array) {
    return VEKPERSONALITY::GetPersonality(array) == 1 ? "QRX Cachora Array" : "Flexora 4.0 Array";
}

// True only when all three attributes match. arrayTitle uses it to keep such a drive from being
// followed to an array through its associations.
bool isLockedSED(const CShowOp::DevicePtr& device) {
    return device->hasAttributeAndIs(ATTR_NAME_TYPE, ATTR_VALUE_TYPE_PHYSICAL_DRIVE) &&
           device->hasAttributeAndIs(ATTR_NAME_DRIVE_FEATURE_SED, ATTR_VALUE_DRIVE_FEATURE_SED_TRUE) &&
           device->hasAttributeAndIs(ATTR_NAME_DRIVE_SED_SECURITY_STATUS, ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED);
}

// Gives an empty pointer both when the association is missing and when it holds no device, so
// callers need a single test before they go on.
CShowOp::DevicePtr firstOf(const CShowOp::DevicePtr& device, const char* association) {
    Common::shared_ptr<Core::DeviceAssociation> found = device->getAssociation(association);
    if (!found || found->beginDevice() == found->endDevice())
        return CShowOp::DevicePtr();
    return *found->beginDevice();
}

// The array a spare drive is listed under next; empty when none is left.
CShowOp::DevicePtr spareArray(const CShowOp::DevicePtr& drive, const std::string& targetLabel) {
    // The same call is repeated below and may give another array each time, so the number of calls
    // made here matters to the listing.
    CShowOp::DevicePtr array = CLI_SORT::GetSparesArray(drive, false);
    if (!targetLabel.empty()) {
        CShowOp::DevicePtr last;
        // With a target label, arrays are passed over until the label matches. The loop also ends
        // on an empty result, on an object without a label, or when the same array comes back
        // twice in a row; without that last test a repeated answer would loop forever.
        while (array && array != last && array->hasAttribute(ATTR_NAME_ARRAY_LABEL) &&
               array->getValueFor(ATTR_NAME_ARRAY_LABEL) != targetLabel) {
            last = array;
            array = CLI_SORT::GetSparesArray(drive, false);
        }
    }
    // Getting the drive itself back, recognised by its unique ID, counts as having no array, just
    // like an empty result.
    if (!array || array->getValueFor(ATTR_NAME_UNIQUE_ID) == drive->getValueFor(ATTR_NAME_UNIQUE_ID))
        return CShowOp::DevicePtr();
    return array;
}

std::string arrayHeading(const CShowOp::DevicePtr& array) {
    std::string heading = "\n   Array ";
    // For a caching array the whole beginning is replaced, not extended. The label follows in both
    // cases: a failed ordinary array labelled A gives "Array A (Failed)".
    if (isCachingArray(array))
        heading = VEKPERSONALITY::GetPersonality(array) == 1 ? "\n   Cachora array " : "\n   Flexora 4.0 array ";
    heading += array->getValueFor(ATTR_NAME_ARRAY_LABEL);
    if (array->hasAttributeAndIs(ATTR_NAME_STATUS, ATTR_VALUE_STATUS_FAILED))
        heading += " (Failed)";
    heading += "\n\n";
    // The line ends are added after the lookup, because the string passed to LoadStr must be the
    // bare key.
    if (array->hasAttributeAndIs(ATTR_NAME_ARRAY_HAS_GAPS, ATTR_VALUE_ARRAY_HAS_GAPS_TRUE))
        heading += wrapped(defaultStringMapper->LoadStr(STR_MSG_ARRAY_GAPS) + "\n\n");
    if (array->hasAttributeAndIs(ATTR_NAME_STATUS, ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE)) {
        // The attribute is read from the controller, not from the array, and decides which of two
        // table texts describes the initialization.
        const bool offline = CMFacade::controller(array)->hasAttributeAndIsTrue(ATTR_NAME_ALL_RAID_RPI_SUPPORTED);
        heading += wrapped(
            defaultStringMapper->LoadStr(offline ? STR_MSG_ARRAY_RPI_IN_PROGRESS_OEM : STR_MSG_ARRAY_RPI_IN_PROGRESS_QRX) +
            "\n\n");
    }
    return heading;
}

// The other array of a split-mirror backup set; empty when not found.
CShowOp::DevicePtr splitMirrorPartner(const CShowOp::DevicePtr& array) {
    if (array->beginChild() == array->endChild())
        return CShowOp::DevicePtr();
    // Only the first child is consulted; its other-signature attribute is the link to the partner
    // array.
    const CShowOp::DevicePtr first = *array->beginChild();
    if (!first->hasAttribute(ATTR_NAME_SIGNATURE_OTHER))
        return CShowOp::DevicePtr();
    // The tree the array stands in (in the console, the browsing root's).
    CShowOp::DevicePtr top = array;
    // The partner is not below this array, so the search has to start from the top of the tree and
    // run downwards.
    while (top->hasParent())
        top = top->pParent();
    Core::DeviceFinder finder(top);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
        ATTR_NAME_TYPE, Core::AttributeValue(std::string(ATTR_VALUE_TYPE_LOGICAL_DRIVE))));
    // Both attributes must match: the type keeps the search to logical drives, and the signature
    // must equal the one the first drive names as its counterpart.
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
        ATTR_NAME_SIGNATURE, Core::AttributeValue(first->getValueFor(ATTR_NAME_SIGNATURE_OTHER))));
    const CShowOp::DevicePtr partnerDrive = finder.find(Core::DeviceFinder::DOWN);
    // The finder yields a logical drive, and its parent is taken as the array; a drive without a
    // parent gives an empty result.
    return partnerDrive && partnerDrive->hasParent() ? partnerDrive->pParent() : CShowOp::DevicePtr();
}

std::string splitMirrorText(const CShowOp::DevicePtr& array) {
    const bool primary = array->hasAttributeAndIs(ATTR_NAME_ARRAY_TYPE, ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY);
    const bool backup = array->hasAttributeAndIs(ATTR_NAME_ARRAY_TYPE, ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP);
    if (!primary && !backup)
        return std::string();
    // Reached only for one of the two set types. The closing words name the partner's role, so a
    // primary array reads "as its backup".
    const CShowOp::DevicePtr partner = splitMirrorPartner(array);
    if (!partner)
        return std::string();
    return "in a split mirror backup set with Array " + partner->getValueFor(ATTR_NAME_ARRAY_LABEL) +
           (primary ? " as its backup." : " as its primary.");
}

} // namespace

// Returns the heading to print before a drive, or an empty string when its group is already open.
// The kind is tried first, then the walk upwards may replace that heading with an array's.
// printedGroup holds either a kind or an array number, so calls must follow the order of the
// listing. For two drives of array 1 in a row, the first gets the heading and the second finds "1"
// in printedGroup and gets none.
std::string CShowOp::arrayTitle(DevicePtr device) {
    std::string heading;
    const std::string kind = CMFacade::physicalDriveType(device);
    const bool lockedSED = isLockedSED(device);
    for (const KindHeading& row : kKindHeadings) {
        if (kind != row.kind || kind == printedGroup)
            continue;
        heading = row.heading;
        printedGroup = kind;
    }
    DevicePtr current = device;
    // In a configuration listing the walk is skipped, so only the kind headings can come from
    // here.
    while (current->hasParent() && !configListing) {
        // Tells whether the step goes through an association to an array. Unassigned and locked
        // drives take the parent instead, as do devices that are not physical drives, such as the
        // array reached in an earlier round.
        const bool member = current->hasAttributeAndIs(ATTR_NAME_TYPE, ATTR_VALUE_TYPE_PHYSICAL_DRIVE) &&
                            current->hasAttribute(ATTR_NAME_DRIVE_TYPE) &&
                            !current->hasAttributeAndIs(ATTR_NAME_DRIVE_TYPE, ATTR_VALUE_DRIVE_TYPE_UNASSIGNED) &&
                            !lockedSED;
        DevicePtr next;
        if (member && current->hasAssociation(ASSOCIATION_DATA_DRIVE))
            next = firstOf(current, ASSOCIATION_DATA_DRIVE);
        else if (member && current->hasAssociation(ASSOCIATION_TRANSIENT_DATA_DRIVE))
            next = firstOf(current, ASSOCIATION_TRANSIENT_DATA_DRIVE);
        else if (member && current->hasAssociation(ASSOCIATION_SPARE_DRIVE)) {
            // A spare may serve several arrays, so the choice is left to spareArray. When it has
            // none left, the empty return also drops a kind heading found above.
            next = spareArray(current, pdTargetText);
            if (!next)
                return std::string();
        } else
            next = current->pParent();
        if (!next)
            return heading;
        // Arrays are compared by number although the heading shows the label. The walk goes on to
        // the root afterwards, and a further array with another number would replace the heading.
        if (next->hasAttributeAndIs(ATTR_NAME_TYPE, ATTR_VALUE_TYPE_ARRAY) && next->hasAttribute(ATTR_NAME_ARRAY_NUMBER) &&
            next->getValueFor(ATTR_NAME_ARRAY_NUMBER) != printedGroup) {
            printedGroup = next->getValueFor(ATTR_NAME_ARRAY_NUMBER);
            heading = arrayHeading(next);
        }
        current = next;
    }
    return heading;
}

void CShowOp::ShowArray(DevicePtr array) {
    // The extra blank line comes once, before the first array of a configuration listing;
    // arraySeparated remembers that it was printed.
    if (configListing && !arraySeparated) {
        m_printer.print_ln("");
        arraySeparated = true;
    }
    m_printer.print_ln("");
    m_printer.print(controllerTitle(CLIStringMapper::ctrlName(array), array));
    const bool caching = isCachingArray(array);
    if (detail) {
        showArrayDetail(array);
    } else {
        // These three calls build one line: the parenthesis opened by the second is closed, with
        // the line end, by the third. Their order and affixes have to stay matched.
        Show(array, ATTR_NAME_ARRAY_LABEL, caching ? "   " + cachingArrayName(array) + " " : "   Array ", "", 0, 0);
        Show(array, ATTR_NAME_INTERFACE, " (", ", ", 0, 0);
        Show(array, ATTR_NAME_FREE_KB, "Unused Space: ", ")\n", 0, 0);
    }
    if (configListing) {
        // Cleared after each array, so that what was begun under the previous array doesn't carry
        // over to the next one.
        ldGroupStarted = false;
        pdGroupStarted = false;
        extraGroupStarted = false;
    }
}

void CShowOp::showArrayDetail(DevicePtr array) {
    const bool caching = isCachingArray(array);
    Show(array, ATTR_NAME_ARRAY_LABEL, caching ? cachingArrayName(array) + ": " : "Array: ", "\n", 1, 0);
    Show(array, ATTR_NAME_INTERFACE, "Interface Type: ", "\n", 2, 0);
    m_printer.print_ln("      Unused Space: " + m_facade.CalcUnusedSpace(array) + " MB (" +
                       m_facade.CalcUnusedSpacePercent(array) + "%)");
    m_printer.print_ln("      Used Space: " + m_facade.CalcUsedSpace(array) + " (" + m_facade.CalcUsedSpacePercent(array) +
                       "%)");
    Show(array, ATTR_NAME_STATUS, "Status: ", "\n", 2, 0);
    Show(array, ATTR_NAME_MULTI_DOMAIN_STATUS, "MultiDomain Status: ", "\n", 2, 0);
    // The plain type line ends in a space, not a line end, so that the split-mirror text can
    // continue it.
    if (caching)
        m_printer.print_ln("      Array Type: " + cachingArrayName(array));
    else
        Show(array, ATTR_NAME_ARRAY_TYPE, "Array Type: ", " ", 2, 0);
    // Called even when the text is empty, since it supplies the line end the type line left open.
    m_printer.print_ln(splitMirrorText(array));
    if (array->hasAssociation(ASSOCIATION_SPARE_DRIVE))
        Show(array, ATTR_NAME_SPARE_REBUILD_MODE, CLIStringMapper::getDisplayName(ATTR_NAME_SPARE_REBUILD_MODE) + ": ",
             "\n", 2, 0);
    if (!caching)
        Show(array, ATTR_NAME_ACCELERATION_MODE,
             std::string(VEKPERSONALITY::GetPersonality(array) == 1 ? "Pathora" : "I/O Bypass") + ": ", "\n", 2, 0);
    if (CMFacade::controller(array)->hasAttributeAndIsTrue(ATTR_NAME_BOOT_CONNECTOR_SUPPORTED))
        Show(array, ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR,
             CLIStringMapper::getDisplayName(ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR) + ": ", "\n", 2, 0);
    m_printer.print_ln("");
    if (array->hasAttributeAndIs(ATTR_NAME_STATUS, ATTR_VALUE_STATUS_OK))
        return;
    // The first matching row ends the method, so at most one warning is printed; a status without
    // a row prints none.
    for (const StatusWarning& row : kWarnings) {
        if (!array->hasAttributeAndIs(ATTR_NAME_STATUS, row.status))
            continue;
        m_printer.print_ln(std::string("      Warning: ") + row.text);
        return;
    }
}
