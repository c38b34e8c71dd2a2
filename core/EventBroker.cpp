#include "core/EventBroker.h"

#include <cstdint>
#include <mutex>

namespace {

typedef Common::Synchronization::RecursiveProcessMutex RecursiveMutex;
typedef Common::Synchronization::ScopedMutexLock<RecursiveMutex> Lock;

struct _EVENT_SOURCE_CREATOR {
    std::string name;
    Common::shared_ptr<EventSourceCreatorBase> creator;
    Core::EventSource* source = nullptr;
    std::uint32_t useCount = 0;
};

Common::list<_EVENT_SOURCE_CREATOR>& eventSourceList() {
    static Common::list<_EVENT_SOURCE_CREATOR> s_eventSourceList;
    return s_eventSourceList;
}

_EVENT_SOURCE_CREATOR* getEventSourceCreator(const std::string& name) {
    Common::list<_EVENT_SOURCE_CREATOR>& records = eventSourceList();
    for (Common::list<_EVENT_SOURCE_CREATOR>::iterator it = records.begin(); it != records.end(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

Core::DeviceEventSource* deviceSourceOf(const _EVENT_SOURCE_CREATOR* record) {
    if (record == nullptr || record->source == nullptr) return nullptr;
    return dynamic_cast<Core::DeviceEventSource*>(record->source);
}

// The one broker lock; used by reference so no thread copies its pointer.
Common::shared_ptr<RecursiveMutex>& brokerMutexRef() {
    static Common::shared_ptr<RecursiveMutex> mutex(new RecursiveMutex());
    return mutex;
}

} // namespace

namespace Core {

EventSource::~EventSource() {}

EventSubscriber::~EventSubscriber() {}

Common::shared_ptr<RecursiveMutex> brokerMutex() {
    Lock lock(*brokerMutexRef());
    return brokerMutexRef();
}

EventBroker::EventBroker(const SourceSet& sources) : m_sources(sources) {
    Lock lock(*brokerMutexRef());
    for (SourceSet::iterator it = m_sources.begin(); it != m_sources.end(); ++it) {
        _EVENT_SOURCE_CREATOR* record = getEventSourceCreator(it->first);
        if (record == nullptr) continue;
        if (record->useCount == 0 && record->source == nullptr && record->creator)
            record->source = record->creator->createPtr();
        ++record->useCount;
    }
}

EventBroker::~EventBroker() {
    Lock lock(*brokerMutexRef());
    for (SourceSet::iterator it = m_sources.begin(); it != m_sources.end(); ++it) {
        _EVENT_SOURCE_CREATOR* record = getEventSourceCreator(it->first);
        if (record == nullptr) continue;
        if (DeviceEventSource* source = deviceSourceOf(record)) {
            for (Common::list<_BROKERED_DEVICE_SUBSCRIBER_PAIR>::iterator p = m_pairs.begin(); p != m_pairs.end();
                 ++p)
                if (source->supportsEventsFor(p->device)) source->UnregisterForEvents(p->device, p->subscriber);
        }
        if (--record->useCount == 0) {
            delete record->source;
            record->source = nullptr;
        }
    }
}

Common::shared_ptr<EventBroker> EventBroker::getEventBrokerPtrFor(const SourceSet& sources) {
    Lock lock(*brokerMutexRef());
    return Common::shared_ptr<EventBroker>(new EventBroker(sources));
}

void EventBroker::RegisterForEvents(Common::shared_ptr<Device> device, Common::shared_ptr<EventSubscriber> subscriber,
                                    Common::shared_ptr<EventFilterPredicate> filter) {
    Lock lock(*brokerMutexRef());
    for (SourceSet::iterator it = m_sources.begin(); it != m_sources.end(); ++it) {
        DeviceEventSource* source = deviceSourceOf(getEventSourceCreator(it->first));
        if (source == nullptr || !source->supportsEventsFor(device)) continue;
        _BROKERED_DEVICE_SUBSCRIBER_PAIR pair;
        pair.device = device;
        pair.subscriber = subscriber;
        m_pairs.push_back(pair);
        source->RegisterForEvents(it->second, device, subscriber, filter);
    }
}

bool EventBroker::supportsEventsFor(Common::shared_ptr<Device> device) const {
    Lock lock(*brokerMutexRef());
    for (SourceSet::const_iterator it = m_sources.begin(); it != m_sources.end(); ++it) {
        DeviceEventSource* source = deviceSourceOf(getEventSourceCreator(it->first));
        if (source != nullptr && source->supportsEventsFor(device)) return true;
    }
    return false;
}

} // namespace Core

void RegisterEventSource(const std::string& name, Common::shared_ptr<EventSourceCreatorBase> creator) {
    Lock lock(*brokerMutexRef());
    if (getEventSourceCreator(name) != nullptr) return;
    _EVENT_SOURCE_CREATOR record;
    record.name = name;
    record.creator = creator;
    eventSourceList().push_back(record);
}
