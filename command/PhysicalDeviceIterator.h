#ifndef VEK_COMMAND_PHYSICALDEVICEITERATOR_H
#define VEK_COMMAND_PHYSICALDEVICEITERATOR_H

// The physical and logical devices behind a controller, by category and by
// the index the controller uses for them, fetched through the read-command
// cache. Masked devices are fetched by index on demand.

#include <string>

#include "command/SCSIDevice.h"
#include "foundation/Containers.h"

class PhysicalDeviceIterator {
public:
    typedef Common::list<std::string> HandleList;
    typedef Common::map<unsigned short, HandleList> CategoryMap;

    explicit PhysicalDeviceIterator(ConcreteSCSIDevice& controller);
    // The index points into this iterator's own lists.
    PhysicalDeviceIterator(const PhysicalDeviceIterator&) = delete;
    PhysicalDeviceIterator& operator=(const PhysicalDeviceIterator&) = delete;

    // A category not seen yet is added with no devices.
    std::size_t size(unsigned char category);
    HandleList::iterator begin(unsigned char category);
    HandleList::iterator end(unsigned char category);

    // The handles of every category, in category order; begin() builds the list.
    HandleList::iterator begin();
    HandleList::iterator end();
    void BuildCombinedDeviceList();

    // The handle of the device with that index; empty when there is none.
    std::string find(unsigned short index);
    // The same, after asking for the masked device of that index and category.
    std::string GetDeviceInfo(ConcreteSCSIDevice& controller, unsigned short index, unsigned char category);

    std::string getSasAddress(const std::string& handle) const;
    void getSasAddress(const std::string& handle, unsigned char* address) const;
    std::string getParentSasAddress(const std::string& handle) const;
    unsigned char getPhyIdentifier(const std::string& handle) const;
    unsigned char getParentPhyIdentifier(const std::string& handle) const;
    unsigned short getDeviceType(const std::string& handle) const;

private:
    HandleList& category(unsigned char category);

    CategoryMap m_categories;
    HandleList m_combined;
    // Into the category lists, whose elements never move.
    Common::map<unsigned short, const std::string*> m_byIndex;
};

class LogicalDeviceIterator {
public:
    typedef Common::map<unsigned short, std::string> IndexMap;

    explicit LogicalDeviceIterator(ConcreteSCSIDevice& controller);

    // The index's entry, fetching a masked logical device when it is not
    // listed; the map's end when the controller has no such device.
    IndexMap::iterator findInternal(unsigned short index);
    IndexMap::iterator endInternal() { return m_byIndex.end(); }

    const Common::list<std::string>& handles() const { return m_handles; }

private:
    Common::list<std::string> m_handles;
    IndexMap m_byIndex;
    std::string m_controller;
};

#endif
