/*
 * Presents a controller's cache as pseudo devices and lists the drives and arrays that serve for
 * caching, with their filters and detail pages. _SALEnumerateControllerCacheManagers has to come
 * first, as it registers the ":CM" and ":CC" ids under which the device manager finds the
 * controller; the other listings start from such a selected id. The selection and the device
 * manager are shared through SALGlobals. Filters hold positions in the id list they were built
 * from, so list and filter must keep the same order.
 */
#include "browsing/lists/SALCacheManager.h"

#include "browsing/status/SALDisplayValue.h"
#include "browsing/status/SALEncryptionManager.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/core/SALPerform.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "foundation/Set.h"
#include "storage/schema/PublishedNames.h"

namespace VEKSAL_PRIVATE {

namespace {

const char* const CONTROLLER = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
const char* const ARRAY = "ATTR_VALUE_TYPE_ARRAY";
const char* const LOGICAL_DRIVE = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
const char* const PHYSICAL_DRIVE = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
const char* const ATTR_NAME_ARRAY_TYPE = "ATTR_NAME_ARRAY_TYPE";
const char* const ATTR_VALUE_ARRAY_TYPE_CACHE = "ATTR_VALUE_ARRAY_TYPE_CACHE";
const char* const ATTR_NAME_DRIVE_TYPE = "ATTR_NAME_DRIVE_TYPE";
const char* const ATTR_VALUE_DRIVE_TYPE_DATA = "ATTR_VALUE_DRIVE_TYPE_DATA";
const char* const ASSOCIATION_DATA_DRIVE = "ASSOCIATION_DATA_DRIVE";
const char* const ASSOCIATION_SPARE_DRIVE = "ASSOCIATION_SPARE_DRIVE";

_SALDeviceManager& manager() { return SALGlobals.m_deviceManager; }

std::string firstSelected() {
    return SALGlobals.m_selectedDeviceIds.empty() ? std::string() : SALGlobals.m_selectedDeviceIds[0];
}

// The first device of the association; empty without one.
SALDevicePtr firstAssociated(const SALDevicePtr& device, const char* association) {
    Core::DeviceList devices = _AssociatedDevices(device, association);
    return devices.empty() ? SALDevicePtr() : devices.front();
}

// Accepts a null array and answers false, so the result of firstAssociated can be passed in
// untested.
bool isCachingArray(const SALDevicePtr& array) {
    return array && array->hasAttributeAndIs(ATTR_NAME_ARRAY_TYPE, ATTR_VALUE_ARRAY_TYPE_CACHE);
}

// Caching logical drives, then data drives of caching arrays, in search order.
void listCachoraMembers(const SALDevicePtr& controller, SALDeviceIds& ids) {
    Core::DeviceList drives = SALFindAllOfType(controller, LOGICAL_DRIVE);
    for (Core::DeviceList::iterator drive = drives.begin(); drive != drives.end(); ++drive)
        if ((*drive)->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"))
            _SALListDevice(*drive, SALDeviceId(*drive), ids);
    // The search goes down from the controller and takes in data drives of every array. Only those
    // whose first associated array is a caching one are listed.
    Core::DeviceFinder finder(controller);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(ATTR_NAME_DRIVE_TYPE,
                                                                        Core::AttributeValue(ATTR_VALUE_DRIVE_TYPE_DATA)));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    for (Core::DeviceList::iterator drive = found.begin(); drive != found.end(); ++drive)
        if ((*drive)->hasAssociation(ASSOCIATION_DATA_DRIVE) && isCachingArray(firstAssociated(*drive, ASSOCIATION_DATA_DRIVE)))
            _SALListDevice(*drive, SALDeviceId(*drive), ids);
}

// Null when the selected id resolves to anything but a controller; the callers then list no
// members. A registered pseudo id passes, since it resolves to its controller.
SALDevicePtr selectedController() {
    SALDevicePtr device = manager().GetDevicePtr(firstSelected());
    return _SALIsOfType(device, CONTROLLER) ? device : SALDevicePtr();
}

// The array a listed drive is counted under; false when it has none.
bool arrayKeyOf(const SALDevicePtr& device, const std::string& type, std::string& key) {
    key.clear();
    // A logical drive without a parent array still returns true, with an empty key, and is grouped
    // under that empty key. Only a physical drive without an array returns false.
    if (type == LOGICAL_DRIVE) {
        SALDevicePtr array = device->pParent();
        if (array)
            key = SALDeviceId(array);
        return true;
    }
    if (type != PHYSICAL_DRIVE)
        return true;
    // Every drive type other than data is looked up through the spare association.
    const char* association = device->hasAttributeAndIs(ATTR_NAME_DRIVE_TYPE, ATTR_VALUE_DRIVE_TYPE_DATA)
                                  ? ASSOCIATION_DATA_DRIVE
                                  : ASSOCIATION_SPARE_DRIVE;
    SALDevicePtr array = firstAssociated(device, association);
    if (!array)
        return false;
    key = SALDeviceId(array);
    return true;
}

void appendHeader(DetailPage& page, const char* label, const char* icon, const std::string& type) {
    DetailSection header(L0, DetailRows());
    _AppendRow(header, LABEL, label);
    _AppendRow(header, ICON, icon);
    _AppendRow(header, DEVICE_TYPE, type);
    page.push_back(header);
}

const char* const kCacheDetailAttributes[] = {
    "ATTR_NAME_CACHE_STATUS",          "ATTR_NAME_CACHE_STATE",          "ATTR_NAME_CACHE_STATE_DISABLE_CODE",
    "ATTR_NAME_CONTROLLER_MEMORY_SIZE_KB", "ATTR_NAME_CACHE_SIZE_TOTAL_KB", "ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC_KB",
    "GUI_ATTR_NAME_CACHE_BACKUP_TYPE", "ATTR_NAME_BATTERY_PACK_COUNT",   "ATTR_NAME_BATTERY_STATUS",
};

void displayReadWriteSizes(const SALDevicePtr& controller, DetailSection& section) {
    _DisplayAttr("ATTR_NAME_CACHE_SIZE_READ_KB", controller, section);
    _DisplayAttr("ATTR_NAME_CACHE_SIZE_WRITE_KB", controller, section);
}

void appendRatioRow(const SALDevicePtr& controller, DetailSection& section) {
    const char* const ratioName = "ATTR_NAME_CACHE_RATIO";
    if (!controller->hasAttribute(ratioName))
        return;
    const std::string ratio = controller->getValueFor(ratioName);
    const std::string::size_type last = ratio.rfind('_');
    // A ratio without an underscore, or with nothing after the last one, gives no row.
    if (last == std::string::npos || last + 1 >= ratio.size())
        return;
    // The number after the last underscore is the write share, and the read share is the rest of
    // 100. A value ending in "_75" gives the row text "STR_READ_WRITE|25|75".
    const int write = Conversion::toNumber<int>(ratio.substr(last + 1));
    _AppendRow(section, ratioName,
               std::string(STR_READ_WRITE) + "|" + std::to_string(100 - write) + "|" + std::to_string(write));
}

DetailSection cachingSettings(const SALDevicePtr& controller) {
    DetailSection section(STR_CACHING_SETTINGS, DetailRows());
    const unsigned int logicalDrives = Common::toWord(controller->getValueFor("ATTR_NAME_LOGICAL_DRIVE_COUNT"));
    const unsigned int cachedDrives = Common::toWord(controller->getValueFor("ATTR_NAME_CACHED_DATA_LOGICAL_DRIVE_COUNT"));
    const char* const backup = "GUI_ATTR_NAME_CACHE_BACKUP_TYPE";
    // A split cache shows its sizes whatever the drive counts are. Otherwise ratio and sizes
    // appear only when the controller has logical drives and at least one of them is cached.
    if (controller->hasAttributeAndIs("ATTR_NAME_HAS_SPLITCACHE", "ATTR_VALUE_HAS_SPLITCACHE_TRUE")) {
        displayReadWriteSizes(controller, section);
        if (controller->hasAttribute(backup))
            _AppendRow(section, STR_WRITE_CACHE_BACKUP_POWER_SOURCE, controller->getValueFor(backup));
    } else if (logicalDrives != 0 && cachedDrives != 0) {
        appendRatioRow(controller, section);
        // Only the sizes depend on the cache being configured; the ratio row above is added either
        // way.
        if (!controller->hasAttributeAndIs("ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED"))
            displayReadWriteSizes(controller, section);
    }
    const char* const supported = "ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SUPPORTED";
    const char* const threshold = "ATTR_NAME_LARGE_WRITE_CACHE_BYPASS_THRESHOLD_SIZE";
    _DisplayAttr("ATTR_NAME_NO_BATTERY_WRITE_CACHE", controller, section);
    _DisplayAttr(supported, controller, section);
    if (controller->hasAttributeAndIsTrue(supported) && controller->hasAttribute(threshold)) {
        // The size counts units of 16 KiB.
        const unsigned long long kib = 16ull * Conversion::toNumber<unsigned long long>(controller->getValueFor(threshold));
        // A stored size of 64 becomes 16 * 64 = 1024 and the row text "STR_KIB|1024".
        _AppendRow(section, threshold, std::string(STR_KIB) + "|" + std::to_string(kib));
    }
    return section;
}

} // namespace

bool _SALHasPseudoSuffix(const std::string& id, const char* suffix) {
    // The id must have something in front of the suffix: "X:CM" matches ":CM", while ":CM" alone
    // does not. The size test also keeps the unsigned subtraction from wrapping.
    return id.size() > 3 && id.compare(id.size() - 3, 3, suffix) == 0;
}

void _SALEnumerateControllerCacheManagers(SALDeviceIds& ids) {
    SALDevicePtr controller = _SALOnlySelectedDevice();
    if (!_SALIsOfType(controller, CONTROLLER) || !_SALShowManager(controller, "cache"))
        return;
    const std::string selected = firstSelected();
    // A selected cache manager lists itself under its own id. Without this return a second ":CM"
    // would be appended and registered.
    if (_SALHasPseudoSuffix(selected, ":CM")) {
        ids.push_back(selected);
        return;
    }
    ids.push_back(selected + ":CM");
    // Both ids are registered here although only ":CM" is listed, because _SALEnumerateCaches
    // later forms the ":CC" id without registering it.
    manager().RegisterPseudoDevice(selected + ":CM", selected);
    manager().RegisterPseudoDevice(selected + ":CC", selected);
}

void _SALEnumerateCaches(SALDeviceIds& ids) {
    const std::string selected = firstSelected();
    // Protects the subtraction below, which would wrap for a shorter id. For a selected "C1:CM",
    // the last three characters are cut off and "C1:CC" is listed.
    if (selected.size() < 3)
        return;
    // Listed before the device is tested; for anything but a cache manager
    // the formed id names no device unless it is a controller cache itself.
    ids.push_back(selected.substr(0, selected.size() - 3) + ":CC");
    SALDevicePtr controller = selectedController();
    if (controller)
        listCachoraMembers(controller, ids);
}

// Gives the same members as _SALEnumerateCaches, but without the controller cache in front, so
// positions from one list do not fit the other.
void _SALEnumerateCachoras(SALDeviceIds& ids) {
    SALDevicePtr controller = selectedController();
    if (controller)
        listCachoraMembers(controller, ids);
}

void _SALEnumerateCachoraArrays(SALDeviceIds& ids) {
    SALDevicePtr controller = selectedController();
    if (!controller)
        return;
    // Goes through all arrays of the controller and keeps their search order; a controller without
    // caching arrays adds nothing.
    Core::DeviceList arrays = SALFindAllOfType(controller, ARRAY);
    for (Core::DeviceList::iterator array = arrays.begin(); array != arrays.end(); ++array)
        if (isCachingArray(*array))
            _SALListDevice(*array, SALDeviceId(*array), ids);
}

void _SALSortCacheFilters(const SALDeviceIds& ids, VEKSAL::Filter& filter) {
    SALPositions all;
    SALPositionTable arrays;
    Common::set<std::string> controllers;
    for (unsigned int position = 0; position < ids.size(); ++position) {
        SALDevicePtr device = manager().GetDevicePtr(ids[position]);
        if (!device)
            continue;
        const std::string type = device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
        std::string key;
        const bool hasKey = arrayKeyOf(device, type, key);
        // Counted even when the device has no key. Such a drive makes the "STR_ALL" entry exist
        // but appears in none of its buckets.
        all.push_back(position);
        // Controllers are kept by their listed id, which for a controller cache is the ":CC" id
        // and not that of the controller it resolves to. Their type is tested before the key,
        // which would be empty for them.
        if (type == CONTROLLER)
            controllers.insert(ids[position]);
        else if (hasKey)
            arrays[key].push_back(position);
    }
    // Set before the empty test, so a filter without entries still carries its name.
    filter.name = "STR_SHOW";
    if (all.empty())
        return;
    VEKSAL::Group group("STR_ARRAY");
    // A controller's bucket has no positions and stands only for the controller itself. These
    // buckets go in before those of the arrays.
    for (Common::set<std::string>::const_iterator id = controllers.begin(); id != controllers.end(); ++id)
        group.buckets.push_back(_SALBucket(*id, "None", SALPositions()));
    // Every counted position is in "STR_ALL", so a key's list is its own intersection with it.
    for (SALPositionTable::const_iterator array = arrays.begin(); array != arrays.end(); ++array)
        group.buckets.push_back(_SALBucket(array->first, "None", array->second));
    Common::vector<VEKSAL::Group> groups;
    groups.push_back(group);
    filter.entries.push_back(VEKSAL::Filter::Entry(STR_ALL, groups));
}

// Enumerates the caches anew, so the positions follow the order that _SALEnumerateCaches yields
// for the current selection.
void _SALGetCacheFilters(VEKSAL::Filter& filter) {
    SALDeviceIds ids;
    _SALEnumerateCaches(ids);
    _SALSortCacheFilters(ids, filter);
}

// This list holds drives only and uses the configured drive filter instead of the cache filter
// above.
void _SALGetCachoraFilters(VEKSAL::Filter& filter) {
    SALDeviceIds ids;
    _SALEnumerateCachoras(ids);
    _SALSortConfiguredDriveFilters(ids, filter);
}

// The page consists of the header alone, so the device is not used; a level that wants no header
// gives an empty page.
DetailPage _SALGetCacheManagerDetails(Common::shared_ptr<Core::Device>, int level) {
    DetailPage page;
    if (_HeaderWanted(level))
        appendHeader(page, "STR_DEVICE_NAME_CACHE_MANAGER", ICON_CACHE_MANAGER, VEKSAL::SALTypeCacheManager);
    return page;
}

DetailPage _SALGetControllerCacheDetails(Common::shared_ptr<Core::Device> controller, int level) {
    DetailPage page;
    if (!_HeaderWanted(level))
        return page;
    appendHeader(page, "STR_DEVICE_NAME_CONTROLLER_CACHE", ICON_CONTROLLER_CACHE, VEKSAL::SALTypeControllerCache);
    // The page grows with the level: nothing, then the header, then the details and caching
    // settings. From here on the controller is dereferenced and must not be null.
    if (!_DetailsWanted(level))
        return page;
    DetailSection details("STR_CONTROLLER_CACHE_DETAILS", DetailRows());
    for (const char* name : kCacheDetailAttributes)
        _DisplayAttr(name, controller, details);
    page.push_back(details);
    page.push_back(cachingSettings(controller));
    return page;
}

} // namespace VEKSAL_PRIVATE
