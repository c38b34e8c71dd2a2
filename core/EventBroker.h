#ifndef VEK_CORE_EVENT_BROKER_H
#define VEK_CORE_EVENT_BROKER_H

// Named event sources, registered once per process, and the broker through
// which a client subscribes to the devices those sources watch.

#include <string>

#include "core/AttributeSource.h"
#include "core/Device.h"
#include "foundation/Containers.h"
#include "foundation/Mutex.h"

namespace Interface {
namespace ZELTMod {
namespace EventSourceTreeDelta {

inline constexpr const char* EVENT_SOURCE_ZELTMOD_TREE_DELTA = "EVENT_SOURCE_ZELTMOD_TREE_DELTA";
inline constexpr const char* ATTR_NAME_POLL_INTERVAL_DELAY = "ATTR_NAME_POLL_INTERVAL_DELAY";

} // namespace EventSourceTreeDelta
} // namespace ZELTMod
} // namespace Interface

namespace Core {

class EventSource {
public:
    virtual ~EventSource();
};

// Called by a source, on the source's own thread, with each event.
class EventSubscriber {
public:
    virtual ~EventSubscriber();
    virtual void ReceiveEvent(AttributeSource& event) = 0;
};

class EventBroker {
public:
    // Carried with a subscription; delivery does not consult it.
    class EventFilterPredicate {
    public:
        virtual ~EventFilterPredicate() {}
    };

    typedef Common::map<std::string, AttributeValue> Settings;
    // Source name to that source's settings.
    typedef Common::map<std::string, Settings> SourceSet;

    struct _BROKERED_DEVICE_SUBSCRIBER_PAIR {
        Common::shared_ptr<Device> device;
        Common::shared_ptr<EventSubscriber> subscriber;
    };

    explicit EventBroker(const SourceSet& sources);
    // Ends every subscription this broker made.
    ~EventBroker();

    static Common::shared_ptr<EventBroker> getEventBrokerPtrFor(const SourceSet& sources);

    void RegisterForEvents(Common::shared_ptr<Device> device, Common::shared_ptr<EventSubscriber> subscriber,
                           Common::shared_ptr<EventFilterPredicate> filter);
    bool supportsEventsFor(Common::shared_ptr<Device> device) const;

private:
    EventBroker(const EventBroker&) = delete;
    EventBroker& operator=(const EventBroker&) = delete;

    SourceSet m_sources;
    Common::list<_BROKERED_DEVICE_SUBSCRIBER_PAIR> m_pairs;
};

class DeviceEventSource : public EventSource {
public:
    virtual bool supportsEventsFor(Common::shared_ptr<Device> device) const = 0;
    // The source may add keys to the settings.
    virtual void RegisterForEvents(EventBroker::Settings& settings, Common::shared_ptr<Device> device,
                                   Common::shared_ptr<EventSubscriber> subscriber,
                                   Common::shared_ptr<EventBroker::EventFilterPredicate> filter) = 0;
    virtual void UnregisterForEvents(Common::shared_ptr<Device> device,
                                     Common::shared_ptr<EventSubscriber> subscriber) = 0;
};

// Guards the source registry, every source's use and every broker's lists.
Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex> brokerMutex();

} // namespace Core

class EventSourceCreatorBase {
public:
    virtual ~EventSourceCreatorBase() {}
    // A new source, owned by the caller.
    virtual Core::EventSource* createPtr() = 0;
};

template <class Source>
class EventSourceCreator : public EventSourceCreatorBase {
public:
    Core::EventSource* createPtr() override { return new Source(); }
};

// The first registration of a name wins; later ones are ignored.
void RegisterEventSource(const std::string& name, Common::shared_ptr<EventSourceCreatorBase> creator);

#endif
