#include "browsing/lists/SALDeviceLists.h"

#include <iterator>

#include "browsing/core/SALGlobals.h"
#include "browsing/core/SALPerform.h"
#include "core/DeviceFinder.h"
#include "foundation/Algorithm.h"
#include "storage/schema/PublishedNames.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/StorageModNames.h"

namespace VEKSAL_PRIVATE {

namespace {

namespace SM = Interface::StorageMod;
namespace PD = Interface::StorageMod::PhysicalDrive;

const char* const DATA_DRIVE = "ASSOCIATION_DATA_DRIVE";
const char* const TRANSIENT_DATA_DRIVE = "ASSOCIATION_TRANSIENT_DATA_DRIVE";
const char* const SPARE_DRIVE = "ASSOCIATION_SPARE_DRIVE";

typedef Common::map<std::string, SALPositions, _ArraySortPredicate> ArrayTable;

// A view key by device type; every other type is its own view.
const Common::pair<const char*, const char*> kViews[] = {
    {SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "STR_LOGICAL_VIEW"},
    {SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "STR_PHYSICAL_VIEW"},
};

std::string viewOf(const std::string& type) {
    for (const Common::pair<const char*, const char*>& view : kViews)
        if (type == view.first)
            return view.second;
    return type;
}

// The array a data drive belongs to: by its data link, else its transient one.
Core::DeviceList dataArrays(const SALDevicePtr& drive) {
    Core::DeviceList arrays = _AssociatedDevices(drive, DATA_DRIVE);
    if (arrays.empty())
        arrays = _AssociatedDevices(drive, TRANSIENT_DATA_DRIVE);
    return arrays;
}

Common::vector<std::string> arrayKeysOf(const SALDevicePtr& device) {
    Common::vector<std::string> keys;
    const std::string type = device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
    if (type == SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE) {
        if (device->hasParent())
            keys.push_back(SALDeviceId(device->pParent()));
        return keys;
    }
    if (type != SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) {
        keys.push_back(std::string());
        return keys;
    }
    const bool data = device->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_DATA);
    Core::DeviceList arrays = data ? dataArrays(device) : _AssociatedDevices(device, SPARE_DRIVE);
    for (Core::DeviceList::iterator array = arrays.begin(); array != arrays.end(); ++array) {
        keys.push_back(SALDeviceId(*array));
        if (data)
            break;
    }
    return keys;
}

Core::DeviceList drivesOfType(const SALDevicePtr& controller, const char* driveType) {
    Core::DeviceFinder finder(controller);
    finder.AddAttribute(
        Common::pair<std::string, Core::AttributeValue>(PD::ATTR_NAME_DRIVE_TYPE, Core::AttributeValue(std::string(driveType))));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

} // namespace

void _SALEnumerateConfiguredDrives(SALDeviceIds& ids) {
    SALDevicePtr controller = _SALOnlySelectedDevice();
    if (!_SALIsOfType(controller, SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        return;
    _SALPublishDeviceChildren(controller, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, ids);
    Core::DeviceList data = drivesOfType(controller, PD::ATTR_VALUE_DRIVE_TYPE_DATA);
    for (Core::DeviceList::iterator drive = data.begin(); drive != data.end(); ++drive) {
        const std::string id = SALDeviceId(*drive);
        Core::DeviceList arrays = dataArrays(*drive);
        if (!arrays.empty() && !arrays.front()->hasAttributeAndIs(SM::Array::ATTR_NAME_ARRAY_TYPE,
                                                                  SM::Array::ATTR_VALUE_ARRAY_TYPE_CACHE))
            ids.push_back(id);
        SALGlobals.m_deviceManager.RegisterDevice(id, *drive);
    }
    Core::DeviceList spares = drivesOfType(controller, PD::ATTR_VALUE_DRIVE_TYPE_SPARE);
    for (Core::DeviceList::iterator drive = spares.begin(); drive != spares.end(); ++drive)
        _SALListDevice(*drive, SALDeviceId(*drive), ids);
}

void _SALSortConfiguredDriveFilters(const SALDeviceIds& ids, VEKSAL::Filter& filter) {
    SALPositionTable views;
    views[STR_ALL];
    ArrayTable arrays;
    for (unsigned int p = 0; p < ids.size(); ++p) {
        SALDevicePtr device = SALGlobals.m_deviceManager.GetDevicePtr(ids[p]);
        // An id the manager does not hold counts in no entry.
        if (!device)
            continue;
        Common::vector<std::string> keys = arrayKeysOf(device);
        for (unsigned int k = 0; k < keys.size(); ++k)
            arrays[keys[k]].push_back(p);
        views[STR_ALL].push_back(p);
        views[viewOf(device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE))].push_back(p);
    }
    filter.name = "STR_SHOW";
    for (SALPositionTable::const_iterator view = views.begin(); view != views.end(); ++view) {
        if (view->second.empty())
            continue;
        VEKSAL::Group group("STR_ARRAY");
        for (ArrayTable::const_iterator array = arrays.begin(); array != arrays.end(); ++array) {
            SALPositions shared;
            Common::set_intersection(view->second.begin(), view->second.end(), array->second.begin(),
                                     array->second.end(), std::back_inserter(shared));
            if (shared.empty())
                continue;
            Common::sort(shared.begin(), shared.end(), _ConfiguredDriveSortPredicate(ids));
            group.buckets.push_back(_SALBucket(array->first, "None", shared));
        }
        Common::vector<VEKSAL::Group> groups;
        groups.push_back(group);
        filter.entries.push_back(VEKSAL::Filter::Entry(view->first, groups));
    }
}

void _SALGetConfiguredDriveFilters(VEKSAL::Filter& filter) {
    SALDeviceIds ids;
    _SALEnumerateConfiguredDrives(ids);
    _SALSortConfiguredDriveFilters(ids, filter);
}

} // namespace VEKSAL_PRIVATE
