#include "core/EventDelta.h"

#include "core/Time.h"

namespace Event = Interface::ZELTMod::Event;

namespace Core {

EventPublisher::~EventPublisher() {}

} // namespace Core

namespace {

void addIfNotEmpty(Core::AttributeSource& event, const char* name, const Core::AttributeValue& value) {
    if (!value.text().empty()) event.Receive(Core::Attribute(name, value));
}

} // namespace

EventDelta::~EventDelta() {}

void EventDelta::GenerateEventDeltas(const SubscriberPtr& subscriber, DevicePtr oldDevice, DevicePtr newDevice) {
    if (!oldDevice || !newDevice)
        GenerateNewOrDeleteEventDeltas(subscriber, oldDevice, newDevice);
    else if (*oldDevice == *newDevice)
        GenerateChangeEventDeltas(subscriber, oldDevice, newDevice);

    Core::DeviceList remaining;
    if (newDevice)
        for (Core::DeviceList::iterator it = newDevice->beginChild(); it != newDevice->endChild(); ++it)
            remaining.push_back(*it);
    if (oldDevice) {
        for (Core::DeviceList::iterator it = oldDevice->beginChild(); it != oldDevice->endChild(); ++it) {
            DevicePtr child = *it;
            Core::DeviceList::iterator match = Core::Device::findDevice(remaining.begin(), remaining.end(), *child);
            if (match != remaining.end()) {
                DevicePtr counterpart = *match;
                remaining.erase(match);
                GenerateEventDeltas(subscriber, child, counterpart);
            } else {
                GenerateEventDeltas(subscriber, child, DevicePtr());
            }
        }
    }
    for (Core::DeviceList::iterator it = remaining.begin(); it != remaining.end(); ++it)
        GenerateEventDeltas(subscriber, DevicePtr(), *it);
}

void EventDelta::GenerateNewOrDeleteEventDeltas(const SubscriberPtr& subscriber, DevicePtr oldDevice,
                                                DevicePtr newDevice) {
    if (newDevice && !oldDevice)
        CreateEventDelta(subscriber, newDevice, Event::ATTR_VALUE_EVENT_QUALIFIER_NEW_DEVICE, std::string(),
                         Core::AttributeValue(), Core::AttributeValue());
    else if (oldDevice && !newDevice)
        CreateEventDelta(subscriber, oldDevice, Event::ATTR_VALUE_EVENT_QUALIFIER_DELETED_DEVICE, std::string(),
                         Core::AttributeValue(), Core::AttributeValue());
}

void EventDelta::GenerateChangeEventDeltas(const SubscriberPtr& subscriber, DevicePtr oldDevice,
                                           DevicePtr newDevice) {
    if (!oldDevice || !newDevice) return;
    typedef Common::map<std::string, Core::AttributeValue> ValueMap;
    ValueMap current;
    for (Core::AttributeSource::const_iterator it = newDevice->beginAttribute(); it != newDevice->endAttribute(); ++it)
        current.insert(*it);

    for (Core::AttributeSource::const_iterator it = oldDevice->beginAttribute(); it != oldDevice->endAttribute();
         ++it) {
        ValueMap::iterator found = current.find(it->first);
        if (found != current.end()) {
            if (it->second.any() != found->second.any())
                CreateEventDelta(subscriber, oldDevice, Event::ATTR_VALUE_EVENT_QUALIFIER_CHANGED_DEVICE, it->first,
                                 it->second, found->second);
            current.erase(found);
        } else {
            CreateEventDelta(subscriber, oldDevice, Event::ATTR_VALUE_EVENT_QUALIFIER_CHANGED_DEVICE, it->first,
                             it->second, Core::AttributeValue());
        }
    }
    for (ValueMap::iterator it = current.begin(); it != current.end(); ++it)
        CreateEventDelta(subscriber, newDevice, Event::ATTR_VALUE_EVENT_QUALIFIER_CHANGED_DEVICE, it->first,
                         Core::AttributeValue(), it->second);
}

void EventDelta::CreateEventDelta(const SubscriberPtr& subscriber, DevicePtr device, const std::string& qualifier,
                                  const std::string& attributeName, const Core::AttributeValue& oldValue,
                                  const Core::AttributeValue& newValue) {
    if (!subscriber || !device) return;
    Core::AttributeSource event;
    if (attributeName.empty()) {
        for (Core::AttributeSource::const_iterator it = device->beginAttribute(); it != device->endAttribute(); ++it)
            if (!it->second.text().empty()) event.Receive(*it);
    }
    addIfNotEmpty(event, Event::ATTR_NAME_EVENT_TIME_STAMP, Core::AttributeValue(Common::time().toString()));
    addIfNotEmpty(event, Event::ATTR_NAME_TYPE, device->getPublicValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE));
    addIfNotEmpty(event, Event::ATTR_NAME_EVENT_QUALIFIER, Core::AttributeValue(qualifier));
    addIfNotEmpty(event, Event::ATTR_NAME_UNIQUE_ID,
                  device->getPublicValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID));
    addIfNotEmpty(event, Event::ATTR_NAME_ATTR_NAME, Core::AttributeValue(attributeName));
    addIfNotEmpty(event, Event::ATTR_NAME_OLD_VALUE, oldValue);
    addIfNotEmpty(event, Event::ATTR_NAME_NEW_VALUE, newValue);
    subscriber->ReceiveEvent(event);
}
