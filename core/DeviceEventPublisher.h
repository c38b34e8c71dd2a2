#ifndef VEK_CORE_DEVICE_EVENT_PUBLISHER_H
#define VEK_CORE_DEVICE_EVENT_PUBLISHER_H

// Synchronous notices that something is about to happen to a device.

#include "core/Device.h"
#include "foundation/Containers.h"

namespace Interface {
namespace ZELTMod {
namespace Event {

inline constexpr const char* ATTR_VALUE_DEVICE_EVENT_TYPE_BEFORE_REENUMERATE =
    "ATTR_VALUE_DEVICE_EVENT_TYPE_BEFORE_REENUMERATE";

} // namespace Event
} // namespace ZELTMod
} // namespace Interface

namespace Core {

class DeviceEventSubscriber {
public:
    virtual ~DeviceEventSubscriber();
    virtual void ReceiveDeviceEvent(Common::shared_ptr<Device> device) = 0;
};

class DeviceEventPublisher {
public:
    virtual ~DeviceEventPublisher();

    // The same subscriber object is attached.
    bool findSubscriber(Common::shared_ptr<DeviceEventSubscriber> subscriber) const;
    // Appends the subscriber unless it is attached already.
    void Attach(Common::shared_ptr<DeviceEventSubscriber> subscriber);
    // Tells every subscriber, in attach order.
    void Notify(Common::shared_ptr<Device> device);

private:
    Common::list<Common::shared_ptr<DeviceEventSubscriber> > m_subscribers;
};

// The process-wide publisher of the before-re-enumerate event.
Common::shared_ptr<DeviceEventPublisher>& OnBeforeReenumerateEventPublisher();

} // namespace Core

#endif
