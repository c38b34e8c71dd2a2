#include "core/DeviceEventPublisher.h"

#include <string>

namespace Core {

DeviceEventSubscriber::~DeviceEventSubscriber() {}

DeviceEventPublisher::~DeviceEventPublisher() {}

bool DeviceEventPublisher::findSubscriber(Common::shared_ptr<DeviceEventSubscriber> subscriber) const {
    typedef Common::list<Common::shared_ptr<DeviceEventSubscriber> >::const_iterator Iterator;
    for (Iterator it = m_subscribers.begin(); it != m_subscribers.end(); ++it)
        if (it->get() == subscriber.get()) return true;
    return false;
}

void DeviceEventPublisher::Attach(Common::shared_ptr<DeviceEventSubscriber> subscriber) {
    if (!subscriber || findSubscriber(subscriber)) return;
    m_subscribers.push_back(subscriber);
}

void DeviceEventPublisher::Notify(Common::shared_ptr<Device> device) {
    typedef Common::list<Common::shared_ptr<DeviceEventSubscriber> >::iterator Iterator;
    for (Iterator it = m_subscribers.begin(); it != m_subscribers.end(); ++it) (*it)->ReceiveDeviceEvent(device);
}

Common::shared_ptr<DeviceEventPublisher>& OnBeforeReenumerateEventPublisher() {
    static Common::shared_ptr<DeviceEventPublisher> publisher(new DeviceEventPublisher());
    return publisher;
}

bool Device::AddDeviceEventSubscriber(const std::string& eventType,
                                      Common::shared_ptr<DeviceEventSubscriber> subscriber) {
    if (eventType != Interface::ZELTMod::Event::ATTR_VALUE_DEVICE_EVENT_TYPE_BEFORE_REENUMERATE) return false;
    OnBeforeReenumerateEventPublisher()->Attach(subscriber);
    return true;
}

void Device::OnBeforeReenumerate() { OnBeforeReenumerateEventPublisher()->Notify(getDevicePtr()); }

} // namespace Core
