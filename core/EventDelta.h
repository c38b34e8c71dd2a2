/*
 * Declares the comparison entry points and the attribute vocabulary of the events they describe.
 * GenerateEventDeltas takes the pair of devices, the new-or-deleted and the changed cases each
 * have a method with the same arguments, and CreateEventDelta takes the details of one event. The
 * class declares no data members of its own, so subscriber and devices travel through the
 * arguments.
 */
#ifndef VEK_CORE_EVENT_DELTA_H
#define VEK_CORE_EVENT_DELTA_H

// Compares an old and a new version of a device subtree and tells a
// subscriber of every new, deleted and changed device, one event each.

#include <string>

#include "core/AttributeSource.h"
#include "core/Device.h"
#include "core/EventBroker.h"

namespace Interface {
namespace ZELTMod {
namespace Event {

// The text of each constant here equals its identifier, so a name seen in an event can be searched
// for directly in the sources.
inline constexpr const char* ATTR_NAME_EVENT_TIME_STAMP = "ATTR_NAME_EVENT_TIME_STAMP";
inline constexpr const char* ATTR_NAME_TYPE = "ATTR_NAME_TYPE";
inline constexpr const char* ATTR_NAME_EVENT_QUALIFIER = "ATTR_NAME_EVENT_QUALIFIER";
inline constexpr const char* ATTR_NAME_UNIQUE_ID = "ATTR_NAME_UNIQUE_ID";
inline constexpr const char* ATTR_NAME_ATTR_NAME = "ATTR_NAME_ATTR_NAME";
inline constexpr const char* ATTR_NAME_OLD_VALUE = "ATTR_NAME_OLD_VALUE";
inline constexpr const char* ATTR_NAME_NEW_VALUE = "ATTR_NAME_NEW_VALUE";

// Compare qualifiers as text, not by pointer: CreateEventDelta takes its qualifier as a
// std::string, which has its own storage.
inline constexpr const char* ATTR_VALUE_EVENT_QUALIFIER_NEW_DEVICE = "ATTR_VALUE_EVENT_QUALIFIER_NEW_DEVICE";
inline constexpr const char* ATTR_VALUE_EVENT_QUALIFIER_DELETED_DEVICE = "ATTR_VALUE_EVENT_QUALIFIER_DELETED_DEVICE";
inline constexpr const char* ATTR_VALUE_EVENT_QUALIFIER_CHANGED_DEVICE = "ATTR_VALUE_EVENT_QUALIFIER_CHANGED_DEVICE";

} // namespace Event
} // namespace ZELTMod
} // namespace Interface

namespace Core {

class EventPublisher {
public:
    virtual ~EventPublisher();
};

} // namespace Core

class EventDelta : public Core::AttributePublisher, public Core::EventPublisher {
public:
    typedef Common::shared_ptr<Core::EventSubscriber> SubscriberPtr;
    typedef Common::shared_ptr<Core::Device> DevicePtr;

    ~EventDelta() override;

    // Either device may be empty.
    void GenerateEventDeltas(const SubscriberPtr& subscriber, DevicePtr oldDevice, DevicePtr newDevice);
    // Devices are passed by value, so the shared pointers keep both versions alive until the call
    // returns.
    void GenerateNewOrDeleteEventDeltas(const SubscriberPtr& subscriber, DevicePtr oldDevice, DevicePtr newDevice);
    void GenerateChangeEventDeltas(const SubscriberPtr& subscriber, DevicePtr oldDevice, DevicePtr newDevice);
    void CreateEventDelta(const SubscriberPtr& subscriber, DevicePtr device, const std::string& qualifier,
                          const std::string& attributeName, const Core::AttributeValue& oldValue,
                          const Core::AttributeValue& newValue);
};

#endif
