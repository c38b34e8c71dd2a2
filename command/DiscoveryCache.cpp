#include "command/DiscoveryCache.h"

#include <new>

namespace Discovery = Interface::SysMod::Discovery;

void ProcessStorageAdapterIterator(Common::list<std::string>& a, Common::list<std::string>& b,
                                   Common::list<std::string>& c, Common::list<std::string>& d,
                                   Discovery::StorageAdapterDiscoveryPredicate& predicate) {
    if (!GetCommandCacheState()) {
        Discovery::DiscoverStorageAdapters(a, b, c, d, predicate);
        return;
    }
    AdapterListCache& adapters = ModRootCacheState().adapters;
    // Device states are made only with the first lists: once the cache has
    // been switched off, the lists stay and no state comes back.
    if (!adapters.filled) {
        Discovery::DiscoverStorageAdapters(adapters.lists[0], adapters.lists[1], adapters.lists[2],
                                           adapters.lists[3], predicate);
        for (Common::list<std::string>::const_iterator i = adapters.lists[0].begin(); i != adapters.lists[0].end();
             ++i)
            InsertCacheState(*i);
        adapters.filled = true;
    }
    a = adapters.lists[0];
    b = adapters.lists[1];
    c = adapters.lists[2];
    d = adapters.lists[3];
}

void ProcessPhysicalDeviceIterator(const std::string& handle,
                                   Common::map<unsigned short, Common::list<std::string> >& out) {
    _CACHE_STATE* state = CachingStateFor(handle);
    if (state == nullptr) {
        Discovery::DiscoverUnmaskedPhysicalDevices(handle, out);
        return;
    }
    if (!state->physicalDevicesCached) {
        Discovery::DiscoverUnmaskedPhysicalDevices(handle, state->physicalDevices);
        state->physicalDevicesCached = true;
    }
    // A list the host cannot hold twice is no list, as a failed discovery
    // gives none: dropped, so that every later step finds it so too.
    try {
        out = state->physicalDevices;
    } catch (const std::bad_alloc&) {
        state->physicalDevices.clear();
        out.clear();
    }
}

void ProcessLogicalDeviceIterator(const std::string& handle, Common::list<std::string>& out,
                                  Common::map<unsigned short, std::string>& outByIndex) {
    _CACHE_STATE* state = CachingStateFor(handle);
    if (state == nullptr) {
        Discovery::DiscoverUnmaskedLogicalDevices(handle, out, outByIndex);
        return;
    }
    LogicalDeviceListCache& cache = state->logicalDevices;
    if (!cache.cached) {
        Discovery::DiscoverUnmaskedLogicalDevices(handle, cache.handles, cache.byIndex);
        cache.cached = true;
    }
    try {
        out = cache.handles;
        outByIndex = cache.byIndex;
    } catch (const std::bad_alloc&) {
        cache.handles.clear();
        cache.byIndex.clear();
        out.clear();
        outByIndex.clear();
    }
}

void ProcessStorageVolumeIterator(const std::string& handle, Common::list<std::string>& out) {
    _CACHE_STATE* state = CachingStateFor(handle);
    if (state == nullptr) {
        Discovery::DiscoverStorageVolumes(handle, out);
        return;
    }
    if (!state->storageVolumesCached) {
        Discovery::DiscoverStorageVolumes(handle, state->storageVolumes);
        state->storageVolumesCached = true;
    }
    out = state->storageVolumes;
}

void ProcessMaskedPhysicalDevice(const std::string& handle, unsigned short index,
                                 Discovery::EnPhysicalDeviceType type, Common::list<std::string>& out) {
    Discovery::DiscoverMaskedPhysicalDevice(handle, index, type, out);
}

void ProcessMaskedLogicalDevice(const std::string& handle, unsigned short index,
                                Common::map<unsigned short, std::string>& byIndex) {
    if (byIndex.find(index) != byIndex.end())
        return;
    Discovery::DiscoverMaskedLogicalDevice(handle, index, byIndex);
}
