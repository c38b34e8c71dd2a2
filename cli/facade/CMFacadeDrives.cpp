// Drive lists resolved to the physical drives of a controller, one drive
// found by its location, drive locations by unique id, and the drive types
// present below a device.

#include "cli/facade/CMFacade.h"

#include "cli/console/CError.h"
#include "cli/facade/FacadeNames.h"
#include "cli/strings/CLIStringMapper.h"
#include "common/StringSplit.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "foundation/Set.h"

namespace N = FacadeNames;

namespace {

typedef CMFacade::DevicePtr DevicePtr;

// The port value of a drive whose port the controller does not know.
const char* const kPortUnknown = "ATTR_VALUE_PORT_UNKNOWN";

// What a wildcard of the drives value selects: a drive type.
struct Wildcard {
    const char* word;
    const char* driveType;
};

const Wildcard kWildcards[] = {
    {"", N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED},
    {"all", N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED},
    {"allunassigned", N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED},
    {"alldata", N::ATTR_VALUE_DRIVE_TYPE_DATA},
    {"allspares", N::ATTR_VALUE_DRIVE_TYPE_SPARE},
};

const Wildcard* wildcardOf(const std::string& drives) {
    for (const Wildcard& wildcard : kWildcards)
        if (drives == wildcard.word)
            return &wildcard;
    return nullptr;
}

void require(Core::DeviceFinder& finder, const char* name, const std::string& value) {
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(name, Core::AttributeValue(value)));
}

// Drives in predictive failure are left out while the controller rebuilds
// predictive spares.
bool excludesPredictive(const DevicePtr& controller) {
    return controller->hasAttributeAndIs(N::ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED,
                                         N::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE) &&
           controller->hasAttributeAndIs(N::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                         N::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
}

bool isPredictive(const DevicePtr& drive) {
    return drive->hasAttributeAndIs(N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE);
}

bool isUnassigned(const DevicePtr& drive) {
    return drive->hasAttributeAndIs(N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
}

Core::DeviceList wildcardDrives(const DevicePtr& controller, const Wildcard& wildcard, const std::string& driveType,
                                bool& allUnassigned) {
    Core::DeviceFinder finder(controller);
    require(finder, N::ATTR_NAME_TYPE, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    require(finder, N::ATTR_NAME_DRIVE_TYPE, wildcard.driveType);
    if (!driveType.empty())
        require(finder, N::ATTR_NAME_INTERFACE, CMFacade::toConfigMod(N::ATTR_NAME_INTERFACE, driveType));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    allUnassigned = true;
    for (const DevicePtr& drive : found)
        allUnassigned = allUnassigned && isUnassigned(drive);
    if (!excludesPredictive(controller))
        return found;
    Core::DeviceList kept;
    for (const DevicePtr& drive : found)
        if (!isPredictive(drive))
            kept.push_back(drive);
    return kept;
}

} // namespace

Core::DeviceList CMFacade::getPDList(DevicePtr controller, std::string& error, const std::string& drives,
                                     const std::string& driveType, bool& allUnassigned, bool& skippableUnassigned,
                                     Common::map<std::string, std::string>& aliases) {
    allUnassigned = false;
    skippableUnassigned = false;
    if (const Wildcard* wildcard = wildcardOf(drives))
        return wildcardDrives(controller, *wildcard, driveType, allUnassigned);

    const bool predictive = excludesPredictive(controller);
    const std::string wantedInterface = toConfigMod(N::ATTR_NAME_INTERFACE, driveType);
    Core::DeviceList result;
    Common::set<std::string> seen;
    bool anyNamed = false;
    allUnassigned = true;
    for (const std::string& name : VEKCOMMON::split(drives, ",")) {
        std::vector<std::string> fields = VEKCOMMON::split(name, ":");
        DevicePtr drive = findDrive(controller, fields, false);
        if (!drive.get()) {
            const Common::map<std::string, std::string>::iterator alias = aliases.find(name);
            if (alias != aliases.end() && !alias->second.empty()) {
                fields = VEKCOMMON::split(alias->second, ":");
                drive = findDrive(controller, fields, false);
            }
        }
        const bool skippable = fields.back().find('*') != std::string::npos;
        anyNamed = anyNamed || !skippable;
        if (!drive.get()) {
            if (skippable || name.empty() || name == "?")
                continue;
            error = "Cannot create/modify the array. Cannot select physical drive " + CError::typed(name);
            break;
        }
        if (predictive && isPredictive(drive))
            continue;
        if (!driveType.empty() && drive->getValueFor(N::ATTR_NAME_INTERFACE) != wantedInterface)
            continue;
        if (skippable && isUnassigned(drive))
            skippableUnassigned = true;
        if (!skippable && !isUnassigned(drive))
            allUnassigned = false;
        if (isDriveTypeUnknown(drive))
            continue;
        const std::string number = drive->getValueFor(N::ATTR_NAME_DEVICE_NUMBER);
        if (seen.contains(number)) {
            error = "There cannot be duplicate drives specified.";
            break;
        }
        result.push_back(drive);
        seen.insert(number);
    }
    if (!anyNamed)
        allUnassigned = false;
    return result;
}

DevicePtr CMFacade::findDrive(DevicePtr device, const std::vector<std::string>& fields, bool unassignedOnly) {
    DevicePtr root = device;
    if (isTargetType(device, N::ATTR_VALUE_TYPE_ARRAY) && device->hasAssociation(N::ASSOCIATION_DATA_DRIVE)) {
        Common::shared_ptr<Core::DeviceAssociation> data = device->getAssociation(N::ASSOCIATION_DATA_DRIVE);
        for (Core::DeviceList::iterator i = data->beginDevice(); i != data->endDevice(); ++i) {
            const DevicePtr found = findDrive(*i, fields, unassignedOnly);
            if (found.get()) {
                root = found;
                break;
            }
        }
    }
    const bool ported = isPortBoxBay(root, false);
    if (!isBoxBay(root, false) || fields.size() != (ported ? 3u : 2u))
        return DevicePtr();
    const auto search = [&](const std::string& port) {
        Core::DeviceFinder finder(root);
        require(finder, N::ATTR_NAME_TYPE, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
        if (unassignedOnly)
            require(finder, N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
        if (ported)
            require(finder, N::ATTR_NAME_PORT, port);
        require(finder, N::ATTR_NAME_BOX, fields[fields.size() - 2]);
        require(finder, N::ATTR_NAME_BAY, StripSkippableTag(fields.back()));
        return finder.find(Core::DeviceFinder::DOWN);
    };
    const DevicePtr drive = search(ported ? fields[0] : std::string());
    // The views name a drive of unknown port by that value's display text;
    // typed back (in any case), that name finds the drive too.
    if (!drive.get() && ported &&
        Common::UpperCase(fields[0]) == Common::UpperCase(CLIStringMapper::getDisplayValue(N::ATTR_NAME_PORT, kPortUnknown, "")))
        return search(kPortUnknown);
    return drive;
}

std::string CMFacade::getPDNameFromUID(DevicePtr device, const std::string& uniqueId) {
    const DevicePtr root = isTargetType(device, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) ? device : controller(device);
    Core::DeviceFinder finder(root);
    require(finder, N::ATTR_NAME_TYPE, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    require(finder, N::ATTR_NAME_UNIQUE_ID, uniqueId);
    const DevicePtr drive = finder.find(Core::DeviceFinder::DOWN);
    return drive.get() ? pdName(drive, 0, false) : "";
}

bool CMFacade::driveTypeCheck(DevicePtr device, const std::string& driveType, bool unassignedOnly) {
    const std::string wanted = toConfigMod(N::ATTR_NAME_INTERFACE, driveType);
    Core::DeviceFinder finder(device);
    require(finder, N::ATTR_NAME_TYPE, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    if (unassignedOnly)
        require(finder, N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    Common::set<std::string> available;
    for (const DevicePtr& drive : found)
        if (drive->hasAttribute(N::ATTR_NAME_INTERFACE) && !isDriveTypeUnknown(drive))
            available.insert(drive->getValueFor(N::ATTR_NAME_INTERFACE));
    if (available.size() == 0) {
        if (wanted == "?")
            m_printer.print_ln("\n   There are no options currently available.\n", 0);
        return wanted != "?";
    }
    std::string listing = "\nAvailable options are:";
    for (const std::string& type : available)
        listing += "\n   " + attrNameToKeyword(device, type);
    listing += "\n";
    if (wanted == "?") {
        m_printer.print_ln(listing, 0);
        return false;
    }
    if (available.contains(wanted))
        return true;
    CError::logError(m_printer, capError(device, N::ATTR_NAME_INTERFACE, CError::typed(driveType)), listing, 1);
    return false;
}

std::string CMFacade::ArrayDriveType(DevicePtr device) {
    if (!isTargetType(device, N::ATTR_VALUE_TYPE_ARRAY) || !device->hasAssociation(N::ASSOCIATION_DATA_DRIVE))
        return "";
    Common::shared_ptr<Core::DeviceAssociation> data = device->getAssociation(N::ASSOCIATION_DATA_DRIVE);
    if (data->beginDevice() == data->endDevice())
        return "";
    return (*data->beginDevice())->getValueFor(N::ATTR_NAME_INTERFACE);
}
