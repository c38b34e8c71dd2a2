/*
 * Lists the arrays that belong to the current selection and builds the filter that sorts them by
 * array type. _SALEnumerateArrays fills the id list, and the filter function turns it into
 * positions, grouped by type. Positions are indexes into exactly that id list, so a filter fits
 * only a list with the same content and order.
 */
#include "browsing/lists/SALDeviceLists.h"

#include "browsing/core/SALDeviceAPI.h"
#include "browsing/core/SALGlobals.h"
#include "foundation/Algorithm.h"
#include "storage/schema/PublishedNames.h"
#include "storage/schema/StorageModNames.h"

namespace VEKSAL_PRIVATE {

namespace {

namespace SM = Interface::StorageMod;

// A type's sort list: "Label" over two or more arrays, "None" over one.
const char* sortNameOf(const SALPositions& positions) { return positions.size() > 1 ? "Label" : "None"; }

// One filter entry over the positions: the "Array Type" group for "STR_ALL",
// else the "None" group in array number order.
void __ProcessArrayType(const SALDeviceIds& ids, const std::string& key, const SALPositions& positions,
                        const SALPositionTable& byType, VEKSAL::Filter& filter) {
    if (positions.empty())
        return;
    Common::vector<VEKSAL::Group> groups;
    if (key == STR_ALL) {
        VEKSAL::Group group("Array Type");
        for (SALPositionTable::const_iterator type = byType.begin(); type != byType.end(); ++type)
            group.buckets.push_back(_SALBucket(type->first, sortNameOf(type->second), type->second));
        groups.push_back(group);
    } else {
        // A copy is sorted because the positions belong to the caller's table. The predicate needs
        // the ids to get from a position to its array.
        SALPositions ordered = positions;
        if (ordered.size() > 1)
            Common::sort(ordered.begin(), ordered.end(), _LogicalArraySortPredicate(ids));
        groups.push_back(_SALSingleBucketGroup("None", "none", sortNameOf(ordered), ordered));
    }
    filter.entries.push_back(VEKSAL::Filter::Entry(key, groups));
}

} // namespace

void _SALEnumerateArrays(SALDeviceIds& ids) {
    const char* array = SM::Array::ATTR_VALUE_TYPE_ARRAY;
    // With nothing selected, the arrays of all listed controllers follow one another in controller
    // order. A selection that is neither a controller nor an array adds nothing.
    if (_SALSelectionCount() == 0) {
        Core::DeviceList controllers = _SALSortedDravinControllers();
        for (Core::DeviceList::iterator controller = controllers.begin(); controller != controllers.end(); ++controller)
            _SALPublishDeviceChildren(*controller, array, ids);
        return;
    }
    SALDevicePtr selected = _SALOnlySelectedDevice();
    if (_SALIsOfType(selected, SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        _SALPublishDeviceChildren(selected, array, ids);
    else if (_SALIsOfType(selected, array))
        _SALListDevice(selected, SALGlobals.m_selectedDeviceIds[0], ids);
}

void _SALGetLogicalArrayFilters(VEKSAL::Filter& filter) {
    SALDeviceIds ids;
    _SALEnumerateArrays(ids);
    _SALGetLogicalArrayFilters(ids, filter);
}

void _SALGetLogicalArrayFilters(const SALDeviceIds& ids, VEKSAL::Filter& filter) {
    if (ids.empty())
        return;
    SALPositions all;
    SALPositionTable byType;
    for (unsigned int p = 0; p < ids.size(); ++p) {
        SALDevicePtr device = SALGlobals.m_deviceManager.GetDevicePtr(ids[p]);
        // An id the manager does not hold counts in no entry.
        if (!device)
            continue;
        all.push_back(p);
        byType[device->getValueFor(SM::Array::ATTR_NAME_ARRAY_TYPE)].push_back(p);
    }
    filter.name = SM::Array::ATTR_NAME_ARRAY_TYPE;
    // The combined entry comes first and only for two or more types, as with one type it would
    // cover the same arrays again. With type A at positions 0 and 2 and type B at 1, it holds the
    // buckets {0, 2} sorted by "Label" and {1} by "None"; entries for A and B follow.
    if (byType.size() > 1)
        __ProcessArrayType(ids, STR_ALL, all, byType, filter);
    for (SALPositionTable::const_iterator type = byType.begin(); type != byType.end(); ++type)
        __ProcessArrayType(ids, type->first, type->second, byType, filter);
}

} // namespace VEKSAL_PRIVATE
