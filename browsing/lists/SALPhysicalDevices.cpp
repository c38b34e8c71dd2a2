#include "browsing/lists/SALDeviceLists.h"

#include <iterator>

#include "browsing/details/SALDrivePort.h"
#include "browsing/core/SALGlobals.h"
#include "foundation/Algorithm.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/StorageModNames.h"

namespace VEKSAL_PRIVATE {

namespace {

namespace SM = Interface::StorageMod;

typedef Common::map<std::string, SALPositions, PortSortPredicate> PortTable;

// One bucket per key of the table, with the entry's drives in it in
// configured-drive order.
template <class Table>
VEKSAL::Group groupOf(const char* name, const Table& table, const SALPositions& positions, const SALDeviceIds& drives) {
    VEKSAL::Group group(name);
    for (typename Table::const_iterator key = table.begin(); key != table.end(); ++key) {
        SALPositions shared;
        Common::set_intersection(positions.begin(), positions.end(), key->second.begin(), key->second.end(),
                                 std::back_inserter(shared));
        if (!shared.empty())
            Common::sort(shared.begin(), shared.end(), _ConfiguredDriveSortPredicate(drives));
        group.buckets.push_back(_SALBucket(key->first, "None", shared));
    }
    return group;
}

} // namespace

void _SALEnumeratePhysicalDevices(SALDeviceIds& ids) {
    SALDevicePtr controller = _SALOnlySelectedDevice();
    if (!_SALIsOfType(controller, SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        return;
    _SALPublishDeviceChildren(controller, SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, ids);
    _SALPublishDeviceChildren(controller, SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, ids);
}

void _SALGetPhysicalDevicesFilters(VEKSAL::Filter& filter) {
    SALDeviceIds drives;
    SALDeviceIds enclosureIds;
    SALDeviceIds portIds;
    _SALEnumeratePhysicalDrives(drives);
    _SALEnumerateStorageEnclosures(enclosureIds);
    _SALEnumeratePorts(portIds);
    SALPositionTable values;
    values[STR_ALL];
    SALEnclosureTable enclosures;
    PortTable ports;
    for (unsigned int e = 0; e < enclosureIds.size(); ++e)
        enclosures[enclosureIds[e]];
    for (unsigned int p = 0; p < portIds.size(); ++p)
        ports[portIds[p]];
    for (unsigned int i = 0; i < drives.size(); ++i) {
        SALDevicePtr drive = SALGlobals.m_deviceManager.GetDevicePtr(drives[i]);
        // An id the manager does not hold counts in no entry.
        if (!drive)
            continue;
        values[STR_ALL].push_back(i);
        values[drive->getValueFor(SM::PhysicalDrive::ATTR_NAME_INTERFACE)].push_back(i);
        enclosures[_GetPhysicalDriveEnclosure(drive)].push_back(i);
        ports[_GetPhysicalDrivePort(drive)].push_back(i);
    }
    filter.name = "STR_SHOW";
    for (SALPositionTable::const_iterator value = values.begin(); value != values.end(); ++value) {
        if (value->second.empty())
            continue;
        Common::vector<VEKSAL::Group> groups;
        groups.push_back(groupOf("STR_ENCLOSURE", enclosures, value->second, drives));
        groups.push_back(groupOf("STR_PORT", ports, value->second, drives));
        filter.entries.push_back(VEKSAL::Filter::Entry(value->first, groups));
    }
}

} // namespace VEKSAL_PRIVATE
