#include "core/DeviceFinder.h"

namespace Core {

DeviceFinder::DeviceFinder(Common::shared_ptr<Device> root) : m_root(root) {}

DeviceFinder::~DeviceFinder() {}

void DeviceFinder::AddAttribute(const Common::pair<std::string, AttributeValue>& criterion) {
    m_attributes.insert(criterion);
}

void DeviceFinder::AddOperation(const std::string& name) { m_operations.push_back(name); }

void DeviceFinder::AddAssociation(const std::string& name) { m_associations.push_back(name); }

void DeviceFinder::AddFilter(Common::shared_ptr<Filter> filter) { m_filters.push_back(filter); }

bool DeviceFinder::isMatchFound(Common::shared_ptr<Device> device) {
    if (!device) return false;

    if (!meetsEveryCriterion(*device, m_attributes)) return false;

    unsigned int held = 0, total = 0;
    for (Common::list<std::string>::iterator it = m_operations.begin(); it != m_operations.end(); ++it) {
        ++total;
        if (device->hasOperation(*it)) ++held;
    }
    if (held != total) return false;

    // Every filter runs, also after one has refused.
    held = total = 0;
    for (Common::list<Common::shared_ptr<Filter> >::iterator it = m_filters.begin(); it != m_filters.end(); ++it) {
        ++total;
        if (*it && (*it)->apply(device)) ++held;
    }
    if (held != total) return false;

    held = total = 0;
    for (Common::list<std::string>::iterator it = m_associations.begin(); it != m_associations.end(); ++it) {
        ++total;
        if (device->hasAssociation(*it)) ++held;
    }
    return held == total;
}

void DeviceFinder::find(DeviceList& result, EnDirection direction) { recursiveFind(m_root, result, direction); }

Common::shared_ptr<Device> DeviceFinder::find(EnDirection direction) { return find(m_root, direction); }

Common::shared_ptr<Device> DeviceFinder::find(Common::shared_ptr<Device> start, EnDirection direction) {
    if (!start || !start->isValid()) return Common::shared_ptr<Device>();
    if (isMatchFound(start)) return start;
    if (direction == UP) {
        if (start->hasParent()) return find(start->pParent(), UP);
    } else if (direction == DOWN) {
        for (DeviceList::iterator it = start->beginChild(); it != start->endChild(); ++it) {
            Common::shared_ptr<Device> found = find(*it, DOWN);
            if (found) return found;
        }
    }
    return Common::shared_ptr<Device>();
}

void DeviceFinder::recursiveFind(Common::shared_ptr<Device> device, DeviceList& result, EnDirection direction) {
    if (!device || !device->isValid()) return;
    visitAndWalk(device, result, direction);
}

void DeviceFinder::visitAndWalk(Common::shared_ptr<Device> device, DeviceList& result, EnDirection direction) {
    if (isMatchFound(device)) result.push_back(device);
    if (direction == UP) {
        if (device->hasParent()) recursiveFind(device->pParent(), result, UP);
    } else if (direction == DOWN) {
        for (DeviceList::iterator it = device->beginChild(); it != device->endChild(); ++it)
            recursiveFind(*it, result, DOWN);
    }
}

DeletedDeviceFinder::DeletedDeviceFinder(Common::shared_ptr<Device> root) : DeviceFinder(root) {}

void DeletedDeviceFinder::recursiveFind(Common::shared_ptr<Device> device, DeviceList& result,
                                        EnDirection direction) {
    if (!device) return;
    visitAndWalk(device, result, direction);
}

} // namespace Core
