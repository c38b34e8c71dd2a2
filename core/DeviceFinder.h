#ifndef VEK_CORE_DEVICE_FINDER_H
#define VEK_CORE_DEVICE_FINDER_H

// Finds devices up through the parents or down through the descendants by
// attribute texts, offered operations, associations and filters.

#include <string>

#include "core/AttributeSource.h"
#include "core/Device.h"
#include "core/Filter.h"
#include "foundation/Containers.h"

namespace Core {

class DeviceFinder {
public:
    enum EnDirection { UP = 1, DOWN = 2 };

    explicit DeviceFinder(Common::shared_ptr<Device> root);
    virtual ~DeviceFinder();

    // One required value per attribute name; a second call replaces it.
    void AddAttribute(const Common::pair<std::string, AttributeValue>& criterion);
    void AddOperation(const std::string& name);
    void AddAssociation(const std::string& name);
    void AddFilter(Common::shared_ptr<Filter> filter);

    // Appends every match in visiting order.
    void find(DeviceList& result, EnDirection direction);
    // The first match, or an empty pointer.
    Common::shared_ptr<Device> find(EnDirection direction);
    Common::shared_ptr<Device> find(Common::shared_ptr<Device> start, EnDirection direction);

    bool isMatchFound(Common::shared_ptr<Device> device);

protected:
    virtual void recursiveFind(Common::shared_ptr<Device> device, DeviceList& result, EnDirection direction);
    // Tests the device and goes on past it through recursiveFind.
    void visitAndWalk(Common::shared_ptr<Device> device, DeviceList& result, EnDirection direction);

private:
    Common::shared_ptr<Device> m_root;
    AttributeCriteria m_attributes;
    Common::list<std::string> m_operations;
    Common::list<std::string> m_associations;
    Common::list<Common::shared_ptr<Filter> > m_filters;
};

// Also lists devices marked deleted (and what lies beyond them).
class DeletedDeviceFinder : public DeviceFinder {
public:
    explicit DeletedDeviceFinder(Common::shared_ptr<Device> root);

protected:
    void recursiveFind(Common::shared_ptr<Device> device, DeviceList& result, EnDirection direction) override;
};

} // namespace Core

#endif
