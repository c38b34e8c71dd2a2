#ifndef VEK_BROWSING_LISTS_SALCACHEMANAGER_H
#define VEK_BROWSING_LISTS_SALCACHEMANAGER_H

// A controller's cache as devices of the browsing layer: the cache manager
// (the controller's id with ":CM") and the controller cache (":CC"), both
// resolving to the controller, the lists of caches and caching arrays,
// their filter and the two pseudo devices' pages.

#include <string>

#include "browsing/details/SALDetailPages.h"
#include "browsing/lists/SALDeviceLists.h"

namespace VEKSAL_PRIVATE {

inline constexpr const char* ICON_CACHE_MANAGER = "ICON_CACHE_MANAGER";
inline constexpr const char* ICON_CONTROLLER_CACHE = "ICON_CONTROLLER_CACHE";
inline constexpr const char* STR_CACHING_SETTINGS = "STR_CACHING_SETTINGS";
inline constexpr const char* STR_WRITE_CACHE_BACKUP_POWER_SOURCE = "STR_WRITE_CACHE_BACKUP_POWER_SOURCE";
inline constexpr const char* STR_READ_WRITE = "STR_READ_WRITE";
inline constexpr const char* STR_KIB = "STR_KIB";

// The id with its three-character pseudo suffix; false for a shorter id.
bool _SALHasPseudoSuffix(const std::string& id, const char* suffix);

// The cache manager of the one selected controller, registering both of
// its pseudo ids.
void _SALEnumerateControllerCacheManagers(SALDeviceIds& ids);
// Below the selected cache manager: the controller cache (the selected id
// with its last three characters replaced by ":CC"), then the caching
// logical drives and the drives of caching arrays of the controller the
// selected id resolves to. An id shorter than three characters lists nothing.
void _SALEnumerateCaches(SALDeviceIds& ids);
void _SALEnumerateCachoraArrays(SALDeviceIds& ids);
// The caching logical drives and drives of caching arrays of the selected
// controller.
void _SALEnumerateCachoras(SALDeviceIds& ids);

// "STR_SHOW" with one "STR_ALL" entry grouping the positions by array,
// controllers first.
void _SALSortCacheFilters(const SALDeviceIds& ids, VEKSAL::Filter& filter);
void _SALGetCacheFilters(VEKSAL::Filter& filter);
void _SALGetCachoraFilters(VEKSAL::Filter& filter);

DetailPage _SALGetCacheManagerDetails(Common::shared_ptr<Core::Device> controller, int level);
DetailPage _SALGetControllerCacheDetails(Common::shared_ptr<Core::Device> controller, int level);

} // namespace VEKSAL_PRIVATE

#endif
