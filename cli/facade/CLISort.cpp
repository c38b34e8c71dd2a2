#include "cli/facade/CLISort.h"

#include <algorithm>

#include "cli/facade/CMFacade.h"
#include "cli/facade/FacadeNames.h"
#include "core/DeviceAssociation.h"

namespace N = FacadeNames;

namespace CLI_SORT {

Common::list<std::string> MasterListSpares;
Common::list<std::string> stringListSpares;

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

// Pad width of the names that follow the controller part.
const unsigned int kKeyWidth = 6;

bool holds(const Common::list<std::string>& entries, const std::string& entry) {
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

std::string placement(const DevicePtr& array, const DevicePtr& drive) {
    return array->getValueFor(N::ATTR_NAME_ARRAY_NUMBER) + ":" + CMFacade::deviceName(drive, 0);
}

// The controller's console name and one blank.
std::string controllerPart(const DevicePtr& device) {
    return CMFacade::deviceName(CMFacade::controller(device), 0) + " ";
}

bool isSpareDrive(const DevicePtr& device) {
    return CMFacade::isTargetType(device, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) &&
           device->hasAssociation(N::ASSOCIATION_SPARE_DRIVE);
}

// The marks that put drives outside RAID after the arrays.
const char* roleMark(const std::string& role) {
    if (role == N::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID)
        return "y";
    if (role == N::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_HIDDEN)
        return "z";
    return "";
}

} // namespace

DevicePtr GetSparesArray(DevicePtr device, bool reset) {
    if (reset)
        stringListSpares.clear();
    const bool qualifies = CMFacade::isTargetType(device, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) &&
                           device->hasAttribute(N::ATTR_NAME_DRIVE_TYPE) &&
                           !device->hasAttributeAndIs(N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED) &&
                           device->hasAssociation(N::ASSOCIATION_SPARE_DRIVE);
    if (!qualifies)
        return device;
    for (Common::list<std::string>::iterator i = MasterListSpares.begin(); i != MasterListSpares.end(); ++i)
        stringListSpares.push_back(*i);
    Common::shared_ptr<Core::DeviceAssociation> arrays = device->getAssociation(N::ASSOCIATION_SPARE_DRIVE);
    for (Core::DeviceList::iterator a = arrays->beginDevice(); a != arrays->endDevice(); ++a) {
        if (!(*a)->hasAttribute(N::ATTR_NAME_ARRAY_NUMBER))
            continue;
        const std::string entry = placement(*a, device);
        if (!holds(stringListSpares, entry)) {
            stringListSpares.push_back(entry);
            return *a;
        }
    }
    return device;
}

void UpdateSparesList(DevicePtr drive, DevicePtr array) {
    if (!array->hasAttribute(N::ATTR_NAME_ARRAY_NUMBER))
        return;
    const std::string entry = placement(array, drive);
    if (!holds(MasterListSpares, entry))
        MasterListSpares.push_back(entry);
}

void ClearSparesList() {
    MasterListSpares.clear();
    stringListSpares.clear();
}

std::string genDeviceNameString(DevicePtr device, bool physicalView) {
    std::string key = controllerPart(device);
    if (CMFacade::isTargetType(device, N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        return key + device->getValueFor(N::ATTR_NAME_CONTROLLER_SERIAL_NUMBER);

    DevicePtr placed = device;
    if (!physicalView) {
        placed = GetSparesArray(device, true);
        const std::string group = CMFacade::deviceName(CMFacade::array(placed), kKeyWidth);
        key += roleMark(CMFacade::physicalDriveType(device)) + group + " ";
        UpdateSparesList(device, placed);
    } else {
        const std::string enclosure = CMFacade::deviceName(CMFacade::enclosure(device), kKeyWidth);
        const bool unassigned =
            device->hasAttributeAndIs(N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
        key += (unassigned ? "" : "AAA ") + enclosure + " ";
    }

    std::string name = CMFacade::deviceName(device, kKeyWidth) + " ";
    if (isSpareDrive(device))
        name = "z" + name;
    else if (CMFacade::isTargetType(device, N::ATTR_VALUE_TYPE_LOGICAL_DRIVE))
        name = CMFacade::arrayName(device, kKeyWidth) + " " +
               CMFacade::padDigits(device->getValueFor(N::ATTR_NAME_DATA_OFFSET), 32) + name;

    if (CMFacade::isTargetType(device, N::ATTR_VALUE_TYPE_SEP) || CMFacade::isTargetType(device, N::ATTR_VALUE_TYPE_EXPANDER))
        return "z" + CMFacade::deviceName(CMFacade::array(placed), kKeyWidth) + " ";
    return key + name;
}

DevicesPred::DevicesPred(const CLIPrinter& printer, int descending)
    : m_printer(printer), m_descending(descending) {}

bool DevicesPred::operator()(DevicePtr a, DevicePtr b) {
    CMFacade facade(m_printer);
    auto key = [&facade](const DevicePtr& device) {
        return facade.deviceName(facade.controller(device), 0) + " " + facade.deviceName(facade.array(device), kKeyWidth) +
               " " + facade.deviceName(device, kKeyWidth) + " ";
    };
    return (*this)(key(a), key(b));
}

bool DevicesPred::operator()(const std::string& a, const std::string& b) const {
    // std::string compares its bytes as unsigned.
    return m_descending ? b < a : a < b;
}

} // namespace CLI_SORT
