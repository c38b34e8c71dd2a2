#ifndef VEK_CORE_DEVICEASSOCIATION_H
#define VEK_CORE_DEVICEASSOCIATION_H

// A named, one-way list of related devices held by a device.

#include <cstddef>
#include <string>

#include "core/Device.h"

namespace Core {

class DeviceAssociation : public DeviceSubscriber {
public:
    explicit DeviceAssociation(const std::string& name);
    ~DeviceAssociation() override;

    // Appends the device; true.
    bool receive(Common::shared_ptr<Device> device) override;
    // Removes the first entry holding that very device.
    DeviceList::iterator clear(Common::shared_ptr<Device> device) override;

    std::string name() const { return m_name; }
    std::size_t size() const { return m_devices.size(); }
    DeviceList::iterator beginDevice() const { return m_devices.begin(); }
    DeviceList::iterator endDevice() const { return m_devices.end(); }

private:
    std::string m_name;
    mutable DeviceList m_devices;
};

} // namespace Core

#endif
