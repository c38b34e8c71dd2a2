#ifndef VEK_COMMAND_STORAGEADAPTERITERATOR_H
#define VEK_COMMAND_STORAGEADAPTERITERATOR_H

// The host's storage adapters, the volumes of an adapter and storage
// extents, fetched through the read-command cache.

#include <string>

#include "foundation/Containers.h"
#include "system/EsxiDiscovery.h"

class StorageAdapterIterator {
public:
    // Decides which adapters discovery takes and with which adapter type.
    class IteratorDiscoveryPredicate : public Interface::SysMod::Discovery::StorageAdapterDiscoveryPredicate {
    public:
        bool CanDiscoverStorageAdapter(const std::string (&handle)[28],
                                       Interface::SysMod::Discovery::EnStorageAdapterType& type) override;
    };

    StorageAdapterIterator();

    // Array controllers, host bus adapters, NVMe adapters, and a list not filled.
    Common::list<std::string> m_controllers;
    Common::list<std::string> m_hostBusAdapters;
    Common::list<std::string> m_nvmeAdapters;
    Common::list<std::string> m_others;
};

class StorageVolumeIterator {
public:
    explicit StorageVolumeIterator(const std::string& adapterHandle);
    Common::list<std::string> m_volumes;
};

class StorageExtentIterator {
public:
    typedef Common::list<Interface::SysMod::Discovery::StorageExtentInfo> ExtentList;
    explicit StorageExtentIterator(std::string handle);
    std::size_t size() const { return m_extents.size(); }
    ExtentList::const_iterator beginExtent() const { return m_extents.begin(); }
    ExtentList::const_iterator endExtent() const { return m_extents.end(); }

private:
    ExtentList m_extents;
};

#endif
