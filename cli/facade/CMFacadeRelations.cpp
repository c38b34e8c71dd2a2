// Where a device stands in the tree and what kind of drive it is.

#include "cli/facade/CMFacade.h"

#include "cli/console/CError.h"
#include "cli/facade/FacadeNames.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceFinder.h"

namespace N = FacadeNames;

namespace {

typedef CMFacade::DevicePtr DevicePtr;

// The first device of the association, or an empty pointer.
DevicePtr firstOf(const DevicePtr& device, const char* association) {
    if (!device->hasAssociation(association))
        return DevicePtr();
    Common::shared_ptr<Core::DeviceAssociation> members = device->getAssociation(association);
    if (!members.get() || members->beginDevice() == members->endDevice())
        return DevicePtr();
    return *members->beginDevice();
}

// Every device of the type below the device, the device itself first.
Core::DeviceList devicesBelow(const DevicePtr& device, const char* type) {
    Core::DeviceList found;
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute(N::ATTR_NAME_TYPE, Core::AttributeValue(type)));
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

DevicePtr firstBelow(const DevicePtr& device, const char* type) {
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute(N::ATTR_NAME_TYPE, Core::AttributeValue(type)));
    return finder.find(Core::DeviceFinder::DOWN);
}

const char* const kDriveTypeWord[][2] = {
    {"ATTR_VALUE_INTERFACE_SAS", "sas"},
    {"ATTR_VALUE_INTERFACE_SATA", "sata"},
    {"ATTR_VALUE_INTERFACE_SAS_SSD", "ss_sas"},
    {"ATTR_VALUE_INTERFACE_SATA_SSD", "ss_sata"},
    {"ATTR_VALUE_INTERFACE_SATA_SMR_DM", "sata_smr_dm"},
    {"ATTR_VALUE_INTERFACE_SAS_SMR_DM", "sas_smr_dm"},
    {"ATTR_VALUE_INTERFACE_SATA_4K", "sata4k"},
    {"ATTR_VALUE_INTERFACE_SATA_SMR_DM_4K", "sata_smr_dm4k"},
    {"ATTR_VALUE_INTERFACE_SAS_4K", "sas4k"},
    {"ATTR_VALUE_INTERFACE_SAS_SMR_DM_4K", "sas_smr_dm4k"},
    {"ATTR_VALUE_INTERFACE_SATA_SSD_4K", "ss_sata4k"},
    {"ATTR_VALUE_INTERFACE_SAS_SSD_4K", "ss_sas4k"},
    {"ATTR_VALUE_INTERFACE_NVME_HDD", "nvme_hdd"},
    {"ATTR_VALUE_INTERFACE_NVME_HDD_4K", "nvme_hdd_4k"},
    {"ATTR_VALUE_INTERFACE_NVME_SSD", "ss_nvme"},
    {"ATTR_VALUE_INTERFACE_NVME_SSD_4K", "ss_nvme_4k"},
};

// The drivetype= values the console accepts ("" and "?" included); the two
// drive-managed shingled kinds are accepted only in their 4K forms.
const char* const kValidDriveTypes[] = {"",          "sas",          "sata",      "ss_sas",   "ss_sata",   "sata4k",
                                        "sata_smr_dm4k", "sas4k",    "sas_smr_dm4k", "ss_sata4k", "ss_sas4k", "nvme",
                                        "nvme_hdd",  "nvme_hdd_4k",  "ss_nvme",   "ss_nvme_4k", "?"};

const char* const kUnknownInterfaces[] = {
    "ATTR_VALUE_INTERFACE_NVME_UNKNOWN",   "ATTR_VALUE_INTERFACE_NVME_UNKNOWN_4K", "ATTR_VALUE_INTERFACE_SAS_UNKNOWN",
    "ATTR_VALUE_INTERFACE_SAS_UNKNOWN_4K", "ATTR_VALUE_INTERFACE_SATA_UNKNOWN",    "ATTR_VALUE_INTERFACE_SATA_UNKNOWN_4K",
    "ATTR_VALUE_INTERFACE_UNKNOWN"};

// The RAID levels that take rapid parity initialisation on every controller.
const char* const kParityLevels[] = {N::ATTR_VALUE_RAID_4, N::ATTR_VALUE_RAID_5, N::ATTR_VALUE_RAID_6,
                                     N::ATTR_VALUE_RAID_50, N::ATTR_VALUE_RAID_60};

template <std::size_t K>
bool isOneOf(const std::string& text, const char* const (&texts)[K]) {
    for (const char* t : texts)
        if (text == t)
            return true;
    return false;
}

} // namespace

DevicePtr CMFacade::storagesystem(DevicePtr device) { return device; }

DevicePtr CMFacade::controller(DevicePtr device) {
    DevicePtr current = device;
    while (current.get() && current->hasParent() && !current->hasAttribute(N::ATTR_NAME_CONTROLLER_NAME)) {
        DevicePtr parent = current->pParent();
        if (!parent.get())
            break;
        current = parent;
    }
    return current;
}

DevicePtr CMFacade::array(DevicePtr device) {
    static const char* const kMemberships[] = {N::ASSOCIATION_DATA_DRIVE, N::ASSOCIATION_TRANSIENT_DATA_DRIVE,
                                               N::ASSOCIATION_SPARE_DRIVE};
    DevicePtr candidate = device;
    for (const char* association : kMemberships)
        if (device->hasAssociation(association)) {
            candidate = firstOf(device, association);
            break;
        }
    if (!candidate.get())
        return device;
    if (isTargetType(candidate, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE))
        return device->pParent();
    if (candidate->hasAttribute(N::ATTR_NAME_TYPE) && !isTargetType(candidate, N::ATTR_VALUE_TYPE_ARRAY))
        return device;
    return candidate;
}

DevicePtr CMFacade::enclosure(DevicePtr device) {
    DevicePtr current = device;
    while (current->hasParent() && current->hasAttribute(N::ATTR_NAME_TYPE) &&
           !isTargetType(current, N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE))
        current = current->pParent();
    if (isTargetType(current, N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE) || !current->hasAttribute(N::ATTR_NAME_TYPE))
        return current;
    return device;
}

DevicePtr CMFacade::connector(DevicePtr device) {
    DevicePtr port = firstOf(device, N::ASSOCIATION_PORT_DEVICE);
    return port.get() ? port : device;
}

std::string CMFacade::physicalDriveType(DevicePtr device) {
    if (!isTargetType(device, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))
        return "";
    const DevicePtr board = controller(device);
    const DevicePtr port = connector(device);
    const bool exposed = device->hasAttributeAndIsTrue(N::ATTR_NAME_DRIVE_EXPOSED_TO_OS);
    const bool boardHBA = board->hasAttributeAndIs(N::ATTR_NAME_CONTROLLER_MODE, N::ATTR_VALUE_CONTROLLER_MODE_HBA);
    const bool portHBA = port->hasAttributeAndIs(N::ATTR_NAME_PORT_MODE, N::ATTR_VALUE_PORT_MODE_HBA);
    const bool portMixed = port->hasAttributeAndIs(N::ATTR_NAME_PORT_MODE, N::ATTR_VALUE_PORT_MODE_MIXED);
    const bool noMixing = board->hasAttributeAndIsFalse(N::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED);
    std::string role = device->getValueFor(N::ATTR_NAME_DRIVE_TYPE);
    if (role != N::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID)
        return role;
    // Later rules override earlier ones.
    if (boardHBA || portHBA || noMixing)
        role = exposed ? N::ATTR_VALUE_DRIVE_TYPE_HBA_MODE : N::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_HIDDEN;
    if (portMixed && !exposed)
        role = N::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_HIDDEN;
    if (noMixing &&
        board->hasAttributeAndIs(N::ATTR_NAME_PENDING_CONTROLLER_MODE, N::ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA))
        role = N::ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING;
    return role;
}

bool CMFacade::isDriveTypeUnknown(DevicePtr device) {
    if (!isTargetType(device, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) || !device->hasAttribute(N::ATTR_NAME_INTERFACE))
        return false;
    return isOneOf(device->getValueFor(N::ATTR_NAME_INTERFACE), kUnknownInterfaces);
}

bool CMFacade::isDriveArrayType(DevicePtr first, DevicePtr second) {
    return first->hasAttribute(N::ATTR_NAME_INTERFACE) && second->hasAttribute(N::ATTR_NAME_INTERFACE) &&
           first->getValueFor(N::ATTR_NAME_INTERFACE) == second->getValueFor(N::ATTR_NAME_INTERFACE);
}

bool CMFacade::IsValidDriveType(std::string& driveType) {
    if (isOneOf(driveType, kValidDriveTypes))
        return true;
    m_printer.print_ln("Invalid drive type specified.", 0);
    driveType = "?";
    return false;
}

std::string CMFacade::getPDInterface(DevicePtr device) {
    if (!isTargetType(device, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))
        return "";
    return interfaceKeyword(device->getValueFor(N::ATTR_NAME_INTERFACE));
}

std::string CMFacade::interfaceKeyword(const std::string& value) {
    for (const auto& row : kDriveTypeWord)
        if (value == row[0])
            return row[1];
    return "";
}

bool CMFacade::isPortBoxBay(DevicePtr device, bool tape) {
    const DevicePtr drive =
        firstBelow(device, tape ? N::ATTR_VALUE_TYPE_TAPE_DRIVE : N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    return drive.get() && drive->hasAttribute(N::ATTR_NAME_PORT);
}

bool CMFacade::isBoxBay(DevicePtr device, bool tape) {
    const DevicePtr drive =
        firstBelow(device, tape ? N::ATTR_VALUE_TYPE_TAPE_DRIVE : N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    return drive.get() && drive->hasAttribute(N::ATTR_NAME_BOX) && drive->hasAttribute(N::ATTR_NAME_BAY);
}

std::string CMFacade::getLDNumberFromUID(DevicePtr device, const std::string& uniqueId) {
    Core::DeviceList drives = devicesBelow(controller(device), N::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    for (Core::DeviceList::iterator i = drives.begin(); i != drives.end(); ++i)
        if ((*i)->getValueFor(N::ATTR_NAME_UNIQUE_ID) == uniqueId)
            return toOneIndex((*i)->getValueFor(N::ATTR_NAME_DRIVE_NUMBER));
    return "";
}

int CMFacade::ArrayLDCount(DevicePtr device) {
    if (!isTargetType(device, N::ATTR_VALUE_TYPE_ARRAY))
        return -1;
    return static_cast<int>(devicesBelow(device, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE).size());
}

bool CMFacade::ArrayLDStatusOK(DevicePtr device) {
    if (!isTargetType(device, N::ATTR_VALUE_TYPE_ARRAY))
        return true;
    Core::DeviceList drives = devicesBelow(device, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    for (Core::DeviceList::iterator i = drives.begin(); i != drives.end(); ++i)
        if (!(*i)->hasAttributeAndIs(N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_OK))
            return false;
    return true;
}

int CMFacade::ArrayPDCount(DevicePtr device) {
    if (!isTargetType(device, N::ATTR_VALUE_TYPE_ARRAY) || !device->hasAssociation(N::ASSOCIATION_DATA_DRIVE))
        return -1;
    return static_cast<int>(device->getAssociation(N::ASSOCIATION_DATA_DRIVE)->size());
}

bool CMFacade::ValidateArrayAndDrivesOnSamePortType(DevicePtr array, const Core::DeviceList& drives, bool& error) {
    const bool arrayOnBoot = array->hasAttributeAndIsTrue(N::ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR);
    bool agree = true;
    bool allOnBoot = true;
    bool first = true;
    bool previous = false;
    for (Core::DeviceList::const_iterator i = drives.begin(); i != drives.end(); ++i) {
        const bool onBoot = (*i)->hasAttributeAndIsTrue(N::ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR);
        if (!first && onBoot != previous)
            agree = false;
        allOnBoot = allOnBoot && onBoot;
        previous = onBoot;
        first = false;
    }
    if (!agree) {
        CError::logError(m_printer,
                         "Multiple physical drives were specified that are on different port types (regular or "
                         "boot). All physical drives must be on the same port type.",
                         "", 1);
        error = true;
    }
    return arrayOnBoot == allOnBoot;
}

bool CMFacade::checkRPIRAID(DevicePtr controller, const std::string& method,
                            const CLI_HELPERS::ParameterList& parameters) {
    if (method != "rapid")
        return true;
    for (CLI_HELPERS::ParameterList::const_iterator i = parameters.begin(); i != parameters.end(); ++i)
        if (i->first == N::ATTR_NAME_RAID && isOneOf(i->second, kParityLevels))
            return true;
    return controller->hasAttributeAndIsTrue(N::ATTR_NAME_ALL_RAID_RPI_SUPPORTED);
}
