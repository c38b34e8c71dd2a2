#include "config/cache/CacheEnabledMap.h"

namespace CacheEnabledMap {

namespace {

typedef Payload::Layout::_CACHE_CONFIG_STATUS CS;

bool legacy(const Payload::Typed<CS>& fields) {
    return fields.value(CS::dwFixedStructureLength) <= CS::wOffsetToExtendedCacheDisabledMap.offset;
}

} // namespace

bool fits(const Common::copy_ptr<_CACHE_CONFIG_STATUS>& status) {
    if (status.get() == nullptr)
        return false;
    Payload::Typed<CS> fields = Payload::typed(status);
    if (legacy(fields))
        return true;
    const std::uint64_t offset = fields.value(CS::wOffsetToExtendedCacheDisabledMap);
    const std::uint64_t bytes = (fields.value(CS::wMaximumLogicalDevicesSupported) + 7) / 8;
    return offset + bytes <= status.getSize();
}

void store(CacheDisabledLogicalDriveMap& map, Common::copy_ptr<_CACHE_CONFIG_STATUS>& status) {
    Payload::Typed<CS> fields = Payload::typed(status);
    const bool none = map.count() == 0;
    fields.set(CS::bDisableFlag, none ? 1 : 0);
    if (none)
        map.clear();
    map.complement();
    const std::uint64_t extendedAt = fields.value(CS::wOffsetToExtendedCacheDisabledMap);
    if (legacy(fields) && extendedAt != 0 && extendedAt < status.getSize())
        fields.set(CS::wOffsetToExtendedCacheDisabledMap, 0);
    map.WriteTo(status);
}

} // namespace CacheEnabledMap
