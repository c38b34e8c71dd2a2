/*
 * Searches the device tree and turns the results into lists for the commands: devices of one type,
 * targets narrowed to one drive interface, and devices in listing order. FindBelow is the common
 * search that the other two methods build on. FilterTargetListByDriveType rewrites the shared
 * m_targetList, so code that runs after it sees only the drives it kept. DevLister works on the
 * caller's vector instead, and runs the discoveries for a type before it searches for that type.
 */
#include "cli/helpers/StorageUTILS.h"

#include <unordered_set>

#include "cli/console/CError.h"
#include "cli/facade/FacadeNames.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"
#include "foundation/Set.h"
#include "storage/registration/StorageModOperationNames.h"

namespace N = FacadeNames;

namespace {

// The roles of drives listed before the array members.
const char* const kOutsideArrayRoles[] = {N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, N::ATTR_VALUE_DRIVE_TYPE_HBA_MODE,
                                          N::ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING,
                                          N::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID};

// The discoveries run on the enclosures and the controller before a kind.
struct Discovery {
    const char* type;
    const char* operation;
};
const Discovery kDiscoveries[] = {
    {N::ATTR_VALUE_TYPE_SEP, Interface::StorageMod::ArrayController::OPERATION_DISCOVER_SEPS},
    {N::ATTR_VALUE_TYPE_EXPANDER, Interface::StorageMod::ArrayController::OPERATION_DISCOVER_EXPANDERS},
};

// A device that does not offer the operation is passed over silently, and the result of performing
// it is not examined.
void performIfOffered(const Common::shared_ptr<Core::Device>& device, const char* operation) {
    if (device->hasOperation(operation))
        device->perform(device->getOperation(operation));
}

// A drive without the role attribute counts as inside, because each comparison also requires the
// attribute to be present.
bool isOutsideArray(const Common::shared_ptr<Core::Device>& drive) {
    const std::string role = drive->getValueFor(N::ATTR_NAME_DRIVE_TYPE);
    for (const char* outside : kOutsideArrayRoles)
        if (drive->hasAttribute(N::ATTR_NAME_DRIVE_TYPE) && role == outside)
            return true;
    return false;
}

} // namespace

// Collects the devices of the given type downwards from the root. A null association leaves the
// search unrestricted by association, and the list is empty when nothing matches.
Core::DeviceList StorageUTILS::FindBelow(const Common::shared_ptr<Core::Device>& root, const std::string& type,
                                         const char* association) {
    Core::DeviceFinder finder(root);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(N::ATTR_NAME_TYPE, Core::AttributeValue(type)));
    if (association)
        finder.AddAssociation(association);
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

// Keeps only the targets with the wanted interface and returns true if at least one remains. A "?"
// or a target that is not a physical drive returns false with m_targetList unchanged; when no
// drive matches, the list is left empty.
bool StorageUTILS::FilterTargetListByDriveType(std::string& driveType) {
    if (m_targetList.empty())
        return false;
    m_facade.IsValidDriveType(driveType);
    // Taken before the list is replaced, because the listing of available types needs the
    // controller after m_targetList may have become empty.
    const Common::shared_ptr<Core::Device> controller = CMFacade::controller(m_targetList[0].first);
    if (driveType == "?") {
        m_facade.driveTypeCheck(controller, driveType, false);
        return false;
    }
    // Matches are gathered apart so that an early return for a wrong target kind does not leave a
    // half-filtered list.
    TargetList kept;
    for (unsigned int i = 0; i < m_targetList.size(); ++i) {
        const Common::shared_ptr<Core::Device>& device = m_targetList[i].first;
        if (!CMFacade::isTargetType(device, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)) {
            CError::logError(m_printer, "The specified target must be a physical drive.", "", 1);
            return false;
        }
        const std::string interface = CMFacade::toConfigMod(N::ATTR_NAME_INTERFACE, driveType);
        if (device->hasAttributeAndIs(N::ATTR_NAME_INTERFACE, interface) && !CMFacade::isDriveTypeUnknown(device))
            kept.push_back(Target(device, false));
    }
    m_targetList = kept;
    if (!m_targetList.empty())
        return true;
    std::string listing = "\nAvailable options are:\n";
    Common::set<std::string> listed;
    for (const Common::shared_ptr<Core::Device>& drive :
         FindBelow(controller, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, nullptr)) {
        if (!drive->hasAttribute(N::ATTR_NAME_INTERFACE) || CMFacade::isDriveTypeUnknown(drive))
            continue;
        const std::string keyword =
            CMFacade::attrNameToKeyword(controller, drive->getValueFor(N::ATTR_NAME_INTERFACE));
        // Several drives usually share an interface, so a keyword is listed once: three drives
        // with two interfaces give two lines.
        if (listed.find(keyword) != listed.end())
            continue;
        listed.insert(keyword);
        listing += keyword + "\n";
    }
    CError::logError(m_printer, "Drive type not found.", "", 1);
    m_printer.print_ln(listing);
    return false;
}

// Appends the devices of one type to the vector. Physical drives come in the order outside an
// array, transient data drives, data drives; an array is followed directly by its spares. Entries
// the caller already had stay in front and take part in the removal of duplicates.
void StorageUTILS::DevLister(Common::shared_ptr<Core::Device> controller, const std::string& type,
                             DeviceVector& devices) {
    Core::DeviceList working;
    const bool drives = type == N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
    if (drives) {
        working = FindBelow(controller, type, N::ASSOCIATION_TRANSIENT_DATA_DRIVE);
        for (const Common::shared_ptr<Core::Device>& drive : FindBelow(controller, type, nullptr))
            if (isOutsideArray(drive))
                devices.push_back(drive);
    }
    // Must run before the search below, so that devices found by a discovery can be part of its
    // result. Types without an entry in the table trigger no operation.
    for (const Discovery& discovery : kDiscoveries) {
        if (type != discovery.type)
            continue;
        for (const Common::shared_ptr<Core::Device>& enclosure :
             FindBelow(controller, N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, nullptr))
            performIfOffered(enclosure, discovery.operation);
        performIfOffered(controller, discovery.operation);
    }
    for (const Common::shared_ptr<Core::Device>& device :
         FindBelow(controller, type, drives ? N::ASSOCIATION_DATA_DRIVE : nullptr))
        working.push_back(device);
    for (const Common::shared_ptr<Core::Device>& device : working) {
        devices.push_back(device);
        if (type != N::ATTR_VALUE_TYPE_ARRAY || !device->hasAssociation(N::ASSOCIATION_SPARE_DRIVE))
            continue;
        Common::shared_ptr<Core::DeviceAssociation> spares = device->getAssociation(N::ASSOCIATION_SPARE_DRIVE);
        // A spare assigned to two arrays is added after both here, and the final pass keeps it
        // only behind the first.
        for (Core::DeviceList::iterator spare = spares->beginDevice(); spare != spares->endDevice(); ++spare)
            devices.push_back(*spare);
    }
    // Each device once, at its first place.
    DeviceVector unique;
    // Identity is the object's address, not its attributes. insert() reports true only for an
    // address not met before, so X, Y, X becomes X, Y with the order kept.
    std::unordered_set<const Core::Device*> seen;
    for (const Common::shared_ptr<Core::Device>& device : devices)
        if (seen.insert(device.get()).second)
            unique.push_back(device);
    devices = unique;
}
