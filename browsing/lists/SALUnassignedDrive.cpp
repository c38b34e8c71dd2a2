#include "browsing/lists/SALDeviceLists.h"

#include <iterator>

#include "browsing/details/SALDrivePort.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/core/SALPerform.h"
#include "foundation/Algorithm.h"
#include "foundation/Conversion.h"
#include "storage/schema/PublishedNames.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "storage/schema/StorageModNames.h"

namespace VEKSAL_PRIVATE {

namespace {

namespace PD = Interface::StorageMod::PhysicalDrive;

const char* const UNASSIGNED = "ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE";
const char* const STORAGE_ENCLOSURE = "Storage Enclosure";

SALDevicePtr deviceOf(const SALDeviceIds& ids, unsigned int position) {
    return SALGlobals.m_deviceManager.GetDevicePtr(position < ids.size() ? ids[position] : std::string());
}

bool both(const SALDevicePtr& a, const SALDevicePtr& b, const char* name) {
    return a && b && a->hasAttribute(name) && b->hasAttribute(name);
}

bool idBefore(const SALDeviceIds& ids, unsigned int i, unsigned int j) {
    const std::string none;
    return (i < ids.size() ? ids[i] : none) < (j < ids.size() ? ids[j] : none);
}

// "STR_SIZE" and "STR_LOCATION" over the positions.
Common::vector<VEKSAL::SortList> sizeAndLocation(const SALDeviceIds& ids, const SALPositions& positions) {
    VEKSAL::SortList size("STR_SIZE");
    size.order = positions;
    Common::sort(size.order.begin(), size.order.end(), SizeSorter(ids));
    VEKSAL::SortList location("STR_LOCATION");
    location.order = positions;
    Common::sort(location.order.begin(), location.order.end(), _PhysicalDriveSortPredicate(ids));
    Common::vector<VEKSAL::SortList> lists;
    lists.push_back(size);
    lists.push_back(location);
    return lists;
}

} // namespace

void __ProcessInterface(const SALDeviceIds& ids, const std::string& value, const std::string& attributeName,
                        const SALPositions& positions, bool singleValue, const SALPositionTable& valueTable,
                        const SALEnclosureTable& enclosureTable, VEKSAL::Filter& filter) {
    if (positions.empty())
        return;
    Common::vector<VEKSAL::Group> groups;
    if (positions.size() > 1) {
        VEKSAL::Group none("STR_NONE");
        none.buckets.push_back(VEKSAL::Group::Bucket("none", sizeAndLocation(ids, positions)));
        groups.push_back(none);
    } else {
        groups.push_back(_SALSingleBucketGroup("STR_NONE", "none", "STR_NONE", positions));
    }
    if (!singleValue && value == STR_ALL) {
        VEKSAL::Group byValue(attributeName);
        for (SALPositionTable::const_iterator key = valueTable.begin(); key != valueTable.end(); ++key)
            byValue.buckets.push_back(VEKSAL::Group::Bucket(key->first, sizeAndLocation(ids, key->second)));
        groups.push_back(byValue);
    }
    VEKSAL::Group byEnclosure("STR_ENCLOSURE");
    for (SALEnclosureTable::const_iterator enclosure = enclosureTable.begin(); enclosure != enclosureTable.end();
         ++enclosure) {
        SALPositions shared;
        Common::set_intersection(positions.begin(), positions.end(), enclosure->second.begin(),
                                 enclosure->second.end(), std::back_inserter(shared));
        if (shared.empty())
            continue;
        if (shared.size() > 1)
            Common::sort(shared.begin(), shared.end(), BaySorter(ids));
        byEnclosure.buckets.push_back(_SALBucket(enclosure->first, shared.size() > 1 ? "Bay" : "STR_NONE", shared));
    }
    if (!byEnclosure.buckets.empty())
        groups.push_back(byEnclosure);
    filter.entries.push_back(VEKSAL::Filter::Entry(value, groups));
}

namespace {

// Drives grouped by the attribute's value and by enclosure.
void buildByAttribute(const SALDeviceIds& ids, const char* attributeName, VEKSAL::Filter& filter) {
    SALPositions all;
    SALPositionTable values;
    SALEnclosureTable enclosures;
    for (unsigned int i = 0; i < ids.size(); ++i) {
        SALDevicePtr drive = SALGlobals.m_deviceManager.GetDevicePtr(ids[i]);
        // An id the manager does not hold counts in no entry.
        if (!drive)
            continue;
        all.push_back(i);
        values[drive->getValueFor(attributeName)].push_back(i);
        enclosures[_GetPhysicalDriveEnclosure(drive)].push_back(i);
    }
    filter.name = attributeName;
    const bool singleValue = values.size() == 1;
    if (!singleValue)
        __ProcessInterface(ids, STR_ALL, attributeName, all, singleValue, values, enclosures, filter);
    for (SALPositionTable::const_iterator value = values.begin(); value != values.end(); ++value)
        __ProcessInterface(ids, value->first, attributeName, value->second, singleValue, values, enclosures, filter);
}

} // namespace

void _SALEnumerateUnassignedDrives(SALDeviceIds& ids) {
    SALDevicePtr controller = _SALOnlySelectedDevice();
    if (!_SALIsOfType(controller, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        return;
    Core::DeviceList drives = _AssociatedDevices(controller, UNASSIGNED);
    for (Core::DeviceList::iterator drive = drives.begin(); drive != drives.end(); ++drive)
        _SALListDevice(*drive, SALDeviceId(*drive), ids);
}

void _SALGetUnassignedDriveFilters(const SALDeviceIds& ids, VEKSAL::Filter& filter) {
    buildByAttribute(ids, PD::ATTR_NAME_INTERFACE, filter);
}

void _SALGetPhysicalDriveByTypeFilters(const SALDeviceIds& ids, VEKSAL::Filter& filter) {
    buildByAttribute(ids, PD::ATTR_NAME_DRIVE_TYPE, filter);
}

std::string EnclosureSortPredicate::_GetEnclosureNameForSorting(std::string id) {
    SALDevicePtr device = SALGlobals.m_deviceManager.GetDevicePtr(id);
    std::string name = STORAGE_ENCLOSURE;
    // An id the manager does not hold sorts as a plain enclosure.
    if (!device)
        return name;
    const std::string marketing = device->getValueFor("ATTR_NAME_MARKETING_NAME");
    if (device->hasAttribute("ATTR_NAME_MARKETING_NAME") && marketing != STORAGE_ENCLOSURE)
        name = marketing;
    else if (device->hasAttribute("ATTR_NAME_PRODUCT_ID"))
        name = device->getValueFor("ATTR_NAME_PRODUCT_ID");
    else if (device->hasAttributeAndIs("ATTR_NAME_LOCATION", "ATTR_VALUE_LOCATION_INTERNAL") &&
             !device->getValueFor("ATTR_NAME_SERIAL_NUMBER").empty())
        name = "Internal Drive Cage";
    const std::string port = device->getValueFor("ATTR_NAME_PORT");
    const std::string box = device->getValueFor("ATTR_NAME_BOX");
    if (!port.empty()) {
        name += ":" + port;
        if (!box.empty())
            name += ":" + box;
    }
    return name;
}

bool EnclosureSortPredicate::operator()(std::string present, std::string added) const {
    return _GetEnclosureNameForSorting(present) <= _GetEnclosureNameForSorting(added);
}

bool BaySorter::operator()(unsigned int i, unsigned int j) const {
    SALDevicePtr a = deviceOf(deviceIds, i);
    SALDevicePtr b = deviceOf(deviceIds, j);
    if (both(a, b, PD::ATTR_NAME_BAY))
        return Conversion::toNumber<unsigned int>(a->getValueFor(PD::ATTR_NAME_BAY)) <
               Conversion::toNumber<unsigned int>(b->getValueFor(PD::ATTR_NAME_BAY));
    return idBefore(deviceIds, i, j);
}

bool SizeSorter::operator()(unsigned int i, unsigned int j) const {
    SALDevicePtr a = deviceOf(deviceIds, i);
    SALDevicePtr b = deviceOf(deviceIds, j);
    if (!both(a, b, PD::ATTR_NAME_TOTAL_KB))
        return idBefore(deviceIds, i, j);
    const unsigned long long sizeA = Conversion::toNumber<unsigned long long>(a->getValueFor(PD::ATTR_NAME_TOTAL_KB));
    const unsigned long long sizeB = Conversion::toNumber<unsigned long long>(b->getValueFor(PD::ATTR_NAME_TOTAL_KB));
    if (sizeA != sizeB)
        return sizeA < sizeB;
    return _PhysicalDriveSortPredicate()(a, b);
}

} // namespace VEKSAL_PRIVATE
