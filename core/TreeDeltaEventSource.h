#ifndef VEK_CORE_TREE_DELTA_EVENT_SOURCE_H
#define VEK_CORE_TREE_DELTA_EVENT_SOURCE_H

// The tree-delta event source: one poller thread per watched root keeps a
// private copy of the tree, re-reads it at the poll interval and hands the
// differences to the event-delta generator.

#include <atomic>
#include <cstdint>

#include "core/Device.h"
#include "core/EventBroker.h"
#include "core/EventDelta.h"
#include "foundation/Containers.h"
#include "foundation/Mutex.h"
#include "foundation/Thread.h"

class EventPollerThread;

// The dynamic type test of the tree's root kind, which the storage schema
// defines; until it is set no device is a root.
typedef bool (*RootKindTest)(const Core::Device& device);
void setRootKindTest(RootKindTest test);

class EventSourceManager {
public:
    struct _SUBSCRIBER_AND_PREDICATE {
        Common::shared_ptr<Core::EventSubscriber> subscriber;
        Common::shared_ptr<Core::EventBroker::EventFilterPredicate> predicate;
    };
    typedef Common::list<_SUBSCRIBER_AND_PREDICATE> SubscriberList;

    struct _DEVICE_AND_SUBSCRIBER {
        EventPollerThread* poller = nullptr;
        Common::Synchronization::Thread* thread = nullptr;
        Common::shared_ptr<std::atomic<bool> > running;
        Common::shared_ptr<Core::Device> device;
        Common::shared_ptr<SubscriberList> subscribers;
    };
    typedef Common::list<_DEVICE_AND_SUBSCRIBER> RecordList;
    typedef RecordList::iterator iterator;

    void Add(const _DEVICE_AND_SUBSCRIBER& record) { m_records.push_back(record); }
    iterator Erase(iterator position) { return m_records.erase(position); }
    iterator begin() { return m_records.begin(); }
    iterator end() { return m_records.end(); }

private:
    RecordList m_records;
};

class EventSourceZELTModTreeDelta : public Core::DeviceEventSource {
public:
    // The interval no subscription has set yet.
    static const std::uint32_t UNSET_POLL_INTERVAL = 300001;

    EventSourceZELTModTreeDelta();
    // Stops and joins any poller still running.
    ~EventSourceZELTModTreeDelta() override;

    // Only roots are watched.
    bool supportsEventsFor(Common::shared_ptr<Core::Device> device) const override;
    void RegisterForEvents(Core::EventBroker::Settings& settings, Common::shared_ptr<Core::Device> device,
                           Common::shared_ptr<Core::EventSubscriber> subscriber,
                           Common::shared_ptr<Core::EventBroker::EventFilterPredicate> filter) override;
    void UnregisterForEvents(Common::shared_ptr<Core::Device> device,
                             Common::shared_ptr<Core::EventSubscriber> subscriber) override;

    std::uint32_t pollInterval() const { return m_pollInterval; }

private:
    static void stop(EventSourceManager::_DEVICE_AND_SUBSCRIBER& record);

    std::atomic<std::uint32_t> m_pollInterval;
    EventSourceManager m_manager;
};

class EventPollerThread : public Common::Synchronization::Threadable, public EventDelta, public Core::CloneConsumer {
public:
    EventPollerThread(Common::shared_ptr<std::atomic<bool> > running, std::atomic<std::uint32_t>* pollInterval,
                      Common::shared_ptr<Core::Device> device,
                      Common::shared_ptr<EventSourceManager::SubscriberList> subscribers);
    ~EventPollerThread() override;

    void operator()() override;

private:
    // Clones the watched device's root and finds the device's counterpart
    // in the clone; false when either is missing.
    bool takePrivateTree();
    bool watchedDeviceDetached() const;
    // False when the poller was stopped while it waited.
    bool waitForNextCycle();

    Common::shared_ptr<std::atomic<bool> > m_running;
    std::atomic<std::uint32_t>* m_pollInterval;
    // The live device, kept alive by the record. Its pointers are shared
    // by other threads, so the poller takes no share of any live device.
    Core::Device* m_device;
    Common::shared_ptr<EventSourceManager::SubscriberList> m_subscribers;
    Common::shared_ptr<Core::Device> m_privateTree;
    Common::shared_ptr<Core::Device> m_counterpart;
};

// Shared by every tree-delta source and poller.
Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex> subscriberSourceMutex();

#endif
