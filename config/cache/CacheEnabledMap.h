#ifndef VEK_CONFIG_CACHE_CACHEENABLEDMAP_H
#define VEK_CONFIG_CACHE_CACHEENABLEDMAP_H

// The per-logical-drive cache map of a cache configuration status while the
// cache operations work on it: a set bit means caching enabled, and it is
// stored back as the controller's cache-disabled map.

#include "foundation/CopyPtr.h"
#include "storage/schema/DriveMap.h"

namespace CacheEnabledMap {

// The map of the payload lies inside it and holds at least one byte: the
// legacy 32-bit map, or an extended map that ends within the sensed bytes.
bool fits(const Common::copy_ptr<_CACHE_CONFIG_STATUS>& status);

// bDisableFlag set when no drive is enabled (the map then cleared), the map
// inverted and stored in its form: an extended map zeroes the legacy word, a
// legacy map zeroes an extended-map offset that points inside the payload.
void store(CacheDisabledLogicalDriveMap& map, Common::copy_ptr<_CACHE_CONFIG_STATUS>& status);

} // namespace CacheEnabledMap

#endif
