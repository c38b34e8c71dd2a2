#include "browsing/lists/SALDeviceLists.h"

#include <iterator>

#include "browsing/core/SALGlobals.h"
#include "browsing/core/SALPerform.h"
#include "foundation/Algorithm.h"
#include "storage/schema/PublishedNames.h"
#include "storage/schema/StorageModNames.h"

namespace VEKSAL_PRIVATE {

namespace {

namespace SM = Interface::StorageMod;

// One filter entry over the positions: all of them in list order, and by
// array in data offset order.
void __ProcessLogicalDriveType(const SALDeviceIds& ids, const std::string& key, const SALPositions& positions,
                               const SALPositionTable& arrays, VEKSAL::Filter& filter) {
    if (positions.empty())
        return;
    Common::vector<VEKSAL::Group> groups;
    groups.push_back(_SALSingleBucketGroup("None", "none", "None", positions));
    VEKSAL::Group byArray("Array");
    for (SALPositionTable::const_iterator array = arrays.begin(); array != arrays.end(); ++array) {
        SALPositions shared;
        Common::set_intersection(positions.begin(), positions.end(), array->second.begin(), array->second.end(),
                                 std::back_inserter(shared));
        if (shared.empty())
            continue;
        Common::sort(shared.begin(), shared.end(), _LogicalDriveSortPredicate(ids, 1));
        byArray.buckets.push_back(_SALBucket(array->first, "Location", shared));
    }
    groups.push_back(byArray);
    filter.entries.push_back(VEKSAL::Filter::Entry(key, groups));
}

} // namespace

void _SALEnumerateLogicalDrives(SALDeviceIds& ids) {
    const char* drive = SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE;
    const char* controllerType = SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
    if (_SALSelectionCount() == 0) {
        _SALPublishBelowControllers(drive, ids);
        return;
    }
    SALDevicePtr selected = _SALOnlySelectedDevice();
    if (_SALIsOfType(selected, controllerType) || _SALIsOfType(selected, SM::Array::ATTR_VALUE_TYPE_ARRAY))
        _SALPublishDeviceChildren(selected, drive, ids);
}

void _SALEnumerateLogicalDrivePartitions(SALDeviceIds& ids) {
    SALDevicePtr selected = _SALOnlySelectedDevice();
    if (_SALIsOfType(selected, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE))
        _SALPublishDeviceChildren(selected, SM::DiskExtent::ATTR_VALUE_TYPE_DISK_EXTENT, ids);
}

void _SALGetLogicalDriveArrayFilters(VEKSAL::Filter& filter) {
    SALDeviceIds ids;
    _SALEnumerateLogicalDrives(ids);
    _SALGetLogicalDriveFilters(ids, filter);
}

void _SALGetLogicalDriveFilters(const SALDeviceIds& ids, VEKSAL::Filter& filter) {
    if (ids.empty())
        return;
    filter.name = "Drive Type";
    SALPositions all;
    SALPositionTable byType;
    SALPositionTable byArray;
    for (unsigned int i = 0; i < ids.size(); ++i) {
        SALDevicePtr device = SALGlobals.m_deviceManager.GetDevicePtr(ids[i]);
        // An id the manager does not hold counts in no entry.
        if (!device)
            continue;
        all.push_back(i);
        byType[device->getValueFor(SM::LogicalDrive::ATTR_NAME_LOGICAL_DRIVE_TYPE)].push_back(i);
        if (device->hasParent())
            byArray[SALDeviceId(device->pParent())].push_back(i);
    }
    if (byType.size() != 1)
        __ProcessLogicalDriveType(ids, STR_ALL, all, byArray, filter);
    for (SALPositionTable::const_iterator type = byType.begin(); type != byType.end(); ++type)
        __ProcessLogicalDriveType(ids, type->first, type->second, byArray, filter);
}

} // namespace VEKSAL_PRIVATE
