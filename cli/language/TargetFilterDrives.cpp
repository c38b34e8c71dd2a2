// Physical and logical drive selection below the selected controller or
// array, and the property conditions both take.

#include <algorithm>

#include "cli/console/CError.h"
#include "cli/language/CLIHelpers.h"
#include "cli/facade/CLISort.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/facade/CMFacade.h"
#include "cli/language/CRangeExpander.h"
#include "cli/console/CommandLibrary.h"
#include "cli/language/TargetFilter.h"
#include "cli/language/TargetNames.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceOperation.h"
#include "foundation/Conversion.h"
#include "foundation/Set.h"
#include "storage/discovery/DiscoveryNames.h"

namespace N = FacadeNames;
namespace SM = Interface::StorageMod;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

const char *const kWholeDrives = "all";

// The drive-role wildcards and the role each selects.
struct RoleWildcard {
    const char *word;
    const char *role;
};
const RoleWildcard kRoleWildcards[] = {
    {"allunassigned", N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED},
    {"allspares", N::ATTR_VALUE_DRIVE_TYPE_SPARE},
    {"alldata", N::ATTR_VALUE_DRIVE_TYPE_DATA},
};

// The roles "all" below a controller takes after the spares and the
// transient data drives, in this order; the data drives come last.
const char *const kAllRoleSteps[][2] = {
    {N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, nullptr},
    {N::ATTR_VALUE_DRIVE_TYPE_HBA_MODE, N::ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING},
    {N::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID, nullptr},
};

// Status values of "status=", by the text the user types (any case).
struct StatusWord {
    const char *key;     // display-string key of the typed text, or null
    const char *literal; // the typed text when there is no key
    const char *value;
};
const StatusWord kStatusWords[] = {
    {SM::PhysicalDrive::ATTR_VALUE_STATUS_FAILED, nullptr, SM::PhysicalDrive::ATTR_VALUE_STATUS_FAILED},
    {N::ATTR_VALUE_STATUS_OK, nullptr, N::ATTR_VALUE_STATUS_OK},
    {nullptr, "predictivefailure", N::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE},
};
const char *const kStatusOptions = "\nAvailable options are:\nfailed\nok\npredictivefailure\n";

Common::pair<std::string, Core::AttributeValue> criterion(const char *name, const std::string &value) {
    return Common::pair<std::string, Core::AttributeValue>(name, Core::AttributeValue(value));
}

Core::DeviceList findBelow(const DevicePtr &root, const char *type) { return TargetFilter::findBelow(root, type); }

// The physical drives below the root that hold the role (one of two) or,
// with no roles, the association.
Core::DeviceList drivesBelow(const DevicePtr &root, const char *role, const char *otherRole, const char *association) {
    Core::DeviceList kept;
    for (const DevicePtr &drive : findBelow(root, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)) {
        const bool matches = association
                                 ? drive->hasAssociation(association)
                                 : drive->hasAttributeAndIs(N::ATTR_NAME_DRIVE_TYPE, role) ||
                                       (otherRole && drive->hasAttributeAndIs(N::ATTR_NAME_DRIVE_TYPE, otherRole));
        if (matches)
            kept.push_back(drive);
    }
    return kept;
}

void append(Core::DeviceList &to, const Core::DeviceList &from) {
    for (const DevicePtr &device : from)
        to.push_back(device);
}

Core::DeviceList members(const DevicePtr &device, const char *association) {
    Core::DeviceList found;
    if (!device->hasAssociation(association))
        return found;
    const Common::shared_ptr<Core::DeviceAssociation> link = device->getAssociation(association);
    for (Core::DeviceList::iterator member = link->beginDevice(); member != link->endDevice(); ++member)
        found.push_back(*member);
    return found;
}

bool isType(const DevicePtr &device, const char *type) { return device->hasAttributeAndIs(N::ATTR_NAME_TYPE, type); }

bool passesSSDTest(const DevicePtr &drive) {
    return drive->hasAttributeAndIs(N::ATTR_NAME_INTERFACE, TargetNames::ATTR_VALUE_INTERFACE_SAS_SSD) ||
           drive->hasAttributeAndIs(N::ATTR_NAME_INTERFACE, TargetNames::ATTR_VALUE_INTERFACE_SATA_SSD);
}

// Every device once, at its first place, kept only when its volume
// identifier was not kept before.
Core::DeviceList distinctVolumes(const Core::DeviceList &devices) {
    Core::DeviceList kept;
    Common::set<std::string> seen;
    for (const DevicePtr &device : devices) {
        const std::string identifier = device->getValueFor(N::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
        if (seen.contains(identifier))
            continue;
        seen.insert(identifier);
        kept.push_back(device);
    }
    return kept;
}

// The console lowers every word of the line; the not-found message quotes
// the drive word as the user typed it. The quotes around a value (typed, or
// added to each argument of a one-shot run) are not part of the word.
std::string asTyped(const std::string &word) {
    std::string line = VEKSCL_PRIVATE::gCurrentCommArea.command;
    std::replace(line.begin(), line.end(), '\t', ' ');
    for (std::string typed : CLI_HELPERS::cli_split(line, true, ' ')) {
        typed.erase(std::remove(typed.begin(), typed.end(), '"'), typed.end());
        if (Common::LowerCase(typed) == word)
            return typed;
    }
    return word;
}

bool allDigits(const std::string &word) {
    return std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

Core::DeviceList TargetFilter::findBelow(const Common::shared_ptr<Core::Device> &root, const char *type) {
    Core::DeviceFinder finder(root);
    finder.AddAttribute(criterion(N::ATTR_NAME_TYPE, type));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

bool TargetFilter::takeParent(DevicePtr &parent) {
    if (m_selection.empty() || !m_selection[0].first.get())
        return false;
    parent = m_selection[0].first;
    return true;
}

bool TargetFilter::processPDList(const std::string &word, const std::string &arrayWord, bool ssdOnly) {
    DevicePtr scope;
    if (!takeParent(scope))
        return false;
    bool reported = false;
    const std::string kind = ssdOnly ? " SSD" : "";
    const std::string notFound =
        "The specified controller does not have any" + kind + " physical drives identified by '" + CError::typed(asTyped(word)) + "'";
    const RoleWildcard *wildcard = nullptr;
    for (const RoleWildcard &row : kRoleWildcards)
        if (word == row.word)
            wildcard = &row;

    if (wildcard) {
        m_selection.clear();
        // Below an array the drives hang below its controller: search there
        // and keep the array's own drives, as "all" does.
        const bool belowArray = isType(scope, N::ATTR_VALUE_TYPE_ARRAY);
        Core::DeviceList drives = drivesBelow(belowArray ? scope->pParent() : scope, wildcard->role, nullptr, nullptr);
        if (ssdOnly)
            SSDPDFilter(drives);
        DevList2DevPairVector(drives, m_selection);
        if (belowArray)
            SetPDTargetDevice(scope->getValueFor(N::ATTR_NAME_ARRAY_LABEL));
    } else if (word == kWholeDrives) {
        m_selection.clear();
        DevicePtr root = scope;
        const DevicePtr parent = scope->pParent();
        if ((isType(scope, N::ATTR_VALUE_TYPE_ARRAY) || isType(scope, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) &&
            parent.get() && !isType(parent, Interface::ZELTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT))
            root = parent;
        Core::DeviceList drives;
        if (arrayWord.empty()) {
            for (Core::DeviceList::iterator child = root->beginChild(); child != root->endChild(); ++child)
                if (isType(*child, N::ATTR_VALUE_TYPE_ARRAY))
                    append(drives, members(*child, N::ASSOCIATION_SPARE_DRIVE));
            append(drives, drivesBelow(root, nullptr, nullptr, N::ASSOCIATION_TRANSIENT_DATA_DRIVE));
            for (const auto &step : kAllRoleSteps)
                append(drives, drivesBelow(root, step[0], step[1], nullptr));
            append(drives, drivesBelow(root, nullptr, nullptr, N::ASSOCIATION_DATA_DRIVE));
        } else {
            drives = findBelow(root, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
        }
        if (ssdOnly)
            SSDPDFilter(drives);
        DevList2DevPairVector(drives, m_selection);
        m_pdArrayLabel = arrayWord;
        SetPDTargetDevice(arrayWord);
    } else if (word.find('=') != std::string::npos) {
        PropertyFilter(word, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
        if (ssdOnly)
            m_selection.erase(std::remove_if(m_selection.begin(), m_selection.end(),
                                             [](const Target &t) { return !passesSSDTest(t.first); }),
                              m_selection.end());
    } else {
        CRangeExpander::DualPaths dualPaths;
        const std::string expanded = CRangeExpander::expandDriveNumbers(word, dualPaths, m_printer, true);
        if (expanded.empty()) {
            m_selection.clear();
            return false;
        }
        CMFacade facade(m_printer);
        std::string problem;
        bool allUnassigned = false;
        bool skippableUnassigned = false;
        const Core::DeviceList drives = facade.getPDList(CMFacade::controller(scope), problem, expanded, "",
                                                         allUnassigned, skippableUnassigned, dualPaths);
        m_selection.clear();
        for (const DevicePtr &drive : drives)
            if (!ssdOnly || passesSSDTest(drive))
                m_selection.push_back(Target(drive, false));
        if (!problem.empty()) {
            CError::logError(m_printer, notFound, "", 1);
            reported = true;
        }
    }

    if (m_selection.empty() && !reported) {
        const std::string none = "The specified controller does not have any" + kind + " physical drives on it.";
        CError::logError(m_printer, word == kWholeDrives ? none : notFound, "", 1);
        return false;
    }
    return !reported;
}

void TargetFilter::SetPDTargetDevice(std::string label) {
    if (label.empty())
        return;
    Selection kept;
    for (const Target &target : m_selection) {
        const DevicePtr drive = target.first;
        DevicePtr array;
        const Core::DeviceList data = members(drive, N::ASSOCIATION_DATA_DRIVE);
        const Core::DeviceList transient = members(drive, N::ASSOCIATION_TRANSIENT_DATA_DRIVE);
        if (!data.empty())
            array = data.front();
        else if (!transient.empty())
            array = transient.front();
        else
            for (const DevicePtr &served : members(drive, N::ASSOCIATION_SPARE_DRIVE)) {
                if (served->hasAttributeAndIs(N::ATTR_NAME_ARRAY_LABEL, label))
                    array = served;
                else
                    CLI_SORT::UpdateSparesList(drive, served);
            }
        if (array.get() && array->hasAttributeAndIs(N::ATTR_NAME_ARRAY_LABEL, label))
            kept.push_back(Target(drive, false));
    }
    m_selection = kept;
}

bool TargetFilter::processLDList(const std::string &word) {
    DevicePtr parent;
    if (!takeParent(parent))
        return false;
    bool invalid = false;
    if (word == kWholeDrives) {
        m_selection.clear();
        Core::DeviceList volumes = findBelow(parent, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
        if (VEKSCL_PRIVATE::_gIsOfflineCLI)
            append(volumes, findBelow(parent, SM::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME));
        Core::DeviceList kept = distinctVolumes(volumes);
        DevList2DevPairVector(kept, m_selection);
    } else if (word.find('=') != std::string::npos) {
        PropertyFilter(word, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    } else if (allDigits(word)) {
        m_selection.clear();
        Core::DeviceFinder finder(parent);
        finder.AddAttribute(criterion(N::ATTR_NAME_TYPE, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
        finder.AddAttribute(criterion(N::ATTR_NAME_DRIVE_NUMBER, CMFacade::toZeroIndex(word)));
        Core::DeviceList drives;
        finder.find(drives, Core::DeviceFinder::DOWN);
        DevList2DevPairVector(drives, m_selection);
        if (m_selection.empty())
            for (const DevicePtr &volume :
                 distinctVolumes(findBelow(parent, SM::RemoteVolume::ATTR_VALUE_TYPE_REMOTE_VOLUME)))
                if (volume->getValueFor(N::ATTR_NAME_VOLUME_NUMBER) == word) {
                    m_selection.push_back(Target(volume, false));
                    break;
                }
    } else {
        CError::logError(m_printer, "Invalid parameters. \"logicaldrive " + CError::typed(word) + "\"", "", 1);
        invalid = true;
    }

    if (m_selection.empty() && word == kWholeDrives) {
        const bool locked = parent->hasAttributeAndIs(
            SM::ArrayController::ATTR_NAME_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD,
            SM::ArrayController::ATTR_VALUE_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD_TRUE);
        CError::logError(m_printer,
                         locked ? "One or more drives are locked due to a missing controller password."
                                : "The specified device does not have any logical drives.",
                         "", 1);
        return false;
    }
    if (m_selection.empty()) {
        CError::logError(m_printer, "The specified device does not have a logicaldrive identified by \"" + CError::typed(word) + "\"",
                         "", 1);
        return false;
    }
    return !invalid;
}

bool TargetFilter::PropertyFilter(const std::string &condition, const char *type) {
    DevicePtr parent;
    if (!takeParent(parent))
        return false;
    m_selection.clear();
    const std::vector<std::string> parts = CLI_HELPERS::cli_split(condition, false, '=');
    const std::string name = parts.empty() ? "" : parts[0];
    const std::string value = parts.size() > 1 ? parts[1] : "";
    Core::DeviceFinder finder(parent);
    finder.AddAttribute(criterion(N::ATTR_NAME_TYPE, type));
    Core::DeviceList found;

    if (name == "port") {
        finder.AddAttribute(criterion(N::ATTR_NAME_PORT, QTMCLI::upperCase(value)));
        finder.find(found, Core::DeviceFinder::DOWN);
    } else if (name == "status") {
        const std::string typed = QTMCLI::upperCase(value);
        const StatusWord *status = nullptr;
        for (const StatusWord &row : kStatusWords) {
            const std::string text = row.key ? defaultStringMapper->LoadStr(row.key) : row.literal;
            if (!status && typed == QTMCLI::upperCase(text))
                status = &row;
        }
        if (!status) {
            if (value == "?")
                m_printer.print_ln(kStatusOptions);
            else
                CError::logError(m_printer, "Invalid parameters. " + CError::typed(condition), "", 1);
            return false;
        }
        finder.AddAttribute(criterion(N::ATTR_NAME_STATUS, status->value));
        finder.find(found, Core::DeviceFinder::DOWN);
    } else if (name == "osname") {
        Core::DeviceList candidates;
        finder.find(candidates, Core::DeviceFinder::DOWN);
        for (const DevicePtr &device : candidates)
            for (const DevicePtr &volume : members(device, SM::StorageVolume::ASSOCIATION_STORAGE_VOLUME_DEVICE))
                if (volume->hasAttributeAndIs(SM::StorageVolume::ATTR_NAME_DRIVE_ACCESS_NAME, value)) {
                    found.push_back(device);
                    break;
                }
    } else {
        CError::logError(m_printer, "Invalid parameters. " + CError::typed(condition), "", 1);
        return false;
    }
    DevList2DevPairVector(found, m_selection);
    return true;
}
