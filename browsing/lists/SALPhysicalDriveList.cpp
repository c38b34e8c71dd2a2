#include "browsing/lists/SALDeviceLists.h"

#include "browsing/core/SALGlobals.h"
#include "browsing/core/SALPerform.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/StorageModNames.h"

namespace VEKSAL_PRIVATE {

namespace {

namespace SM = Interface::StorageMod;

const char* const DATA_DRIVE = "ASSOCIATION_DATA_DRIVE";
const char* const SPARE_DRIVE = "ASSOCIATION_SPARE_DRIVE";

SALDevicePtr selectedController() {
    SALDevicePtr selected = _SALOnlySelectedDevice();
    return _SALIsOfType(selected, SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) ? selected : SALDevicePtr();
}

void listAssociated(const SALDevicePtr& array, const char* association, SALDeviceIds& ids) {
    Core::DeviceList drives = _AssociatedDevices(array, association);
    for (Core::DeviceList::iterator drive = drives.begin(); drive != drives.end(); ++drive)
        _SALListDevice(*drive, SALDeviceId(*drive), ids);
}

} // namespace

void _SALEnumeratePhysicalDrives(SALDeviceIds& ids) {
    SALDevicePtr controller = selectedController();
    if (controller)
        _SALPublishDeviceChildren(controller, SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, ids);
}

void _SALEnumerateAssignedDrives(SALDeviceIds& ids) {
    SALDevicePtr controller = selectedController();
    if (!controller)
        return;
    Core::DeviceList arrays = SALFindAllOfType(controller, SM::Array::ATTR_VALUE_TYPE_ARRAY);
    for (Core::DeviceList::iterator array = arrays.begin(); array != arrays.end(); ++array) {
        listAssociated(*array, DATA_DRIVE, ids);
        listAssociated(*array, SPARE_DRIVE, ids);
    }
}

void _SALGetAssignedDriveFilters(VEKSAL::Filter& filter) {
    SALDeviceIds ids;
    _SALEnumerateAssignedDrives(ids);
    SALPositions all;
    SALPositionTable byArray;
    for (unsigned int i = 0; i < ids.size(); ++i) {
        SALDevicePtr drive = SALGlobals.m_deviceManager.GetDevicePtr(ids[i]);
        if (!drive)
            continue;
        all.push_back(i);
        const bool data = drive->hasAttributeAndIs(SM::PhysicalDrive::ATTR_NAME_DRIVE_TYPE,
                                                   SM::PhysicalDrive::ATTR_VALUE_DRIVE_TYPE_DATA);
        Core::DeviceList arrays = _AssociatedDevices(drive, data ? DATA_DRIVE : SPARE_DRIVE);
        // A drive without the association back to its array counts under "STR_ALL" only.
        if (!arrays.empty())
            byArray[SALDeviceId(arrays.front())].push_back(i);
    }
    filter.name = "Array Type";
    if (all.empty())
        return;
    Common::vector<VEKSAL::Group> groups;
    groups.push_back(_SALSingleBucketGroup("None", "none", "None", all));
    if (byArray.size() > 1) {
        VEKSAL::Group group("Array");
        for (SALPositionTable::const_iterator array = byArray.begin(); array != byArray.end(); ++array)
            group.buckets.push_back(_SALBucket(array->first, "None", array->second));
        groups.push_back(group);
    }
    filter.entries.push_back(VEKSAL::Filter::Entry(STR_ALL, groups));
}

} // namespace VEKSAL_PRIVATE
