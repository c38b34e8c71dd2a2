#include "core/TreeDeltaEventSource.h"

#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "foundation/host/Clock.h"

namespace DeviceNames = Interface::ZELTMod::Device;

namespace {

typedef Common::Synchronization::RecursiveProcessMutex RecursiveMutex;
typedef Common::Synchronization::ScopedMutexLock<RecursiveMutex> Lock;

// Used by reference so that no thread copies the pointer (its count is not atomic).
Common::shared_ptr<RecursiveMutex>& sourceMutex() {
    static Common::shared_ptr<RecursiveMutex> mutex(new RecursiveMutex());
    return mutex;
}

bool isRootType(const Core::Device& device) {
    return device.getValueFor(DeviceNames::ATTR_NAME_TYPE) == Interface::ZELTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT;
}

std::atomic<RootKindTest>& rootKindTest() {
    static std::atomic<RootKindTest> test(nullptr);
    return test;
}

} // namespace

void setRootKindTest(RootKindTest test) { rootKindTest() = test; }

Common::shared_ptr<RecursiveMutex> subscriberSourceMutex() {
    Lock lock(*sourceMutex());
    return sourceMutex();
}

// ---------------------------------------------------------------------------

EventSourceZELTModTreeDelta::EventSourceZELTModTreeDelta() : m_pollInterval(UNSET_POLL_INTERVAL) {}

EventSourceZELTModTreeDelta::~EventSourceZELTModTreeDelta() {
    EventSourceManager::RecordList left;
    {
        Lock lock(*sourceMutex());
        for (EventSourceManager::iterator it = m_manager.begin(); it != m_manager.end();) {
            *it->running = false;
            left.push_back(*it);
            it = m_manager.Erase(it);
        }
    }
    for (EventSourceManager::iterator it = left.begin(); it != left.end(); ++it) stop(*it);
}

void EventSourceZELTModTreeDelta::stop(EventSourceManager::_DEVICE_AND_SUBSCRIBER& record) {
    if (record.thread != nullptr) record.thread->Join();
    delete record.thread;
    record.thread = nullptr;
    delete record.poller;
    record.poller = nullptr;
}

bool EventSourceZELTModTreeDelta::supportsEventsFor(Common::shared_ptr<Core::Device> device) const {
    Lock lock(*sourceMutex());
    const RootKindTest isRoot = rootKindTest();
    return device && isRoot != nullptr && isRoot(*device);
}

void EventSourceZELTModTreeDelta::RegisterForEvents(Core::EventBroker::Settings& settings,
                                                    Common::shared_ptr<Core::Device> device,
                                                    Common::shared_ptr<Core::EventSubscriber> subscriber,
                                                    Common::shared_ptr<Core::EventBroker::EventFilterPredicate> filter) {
    Lock lock(*sourceMutex());
    if (!device) return;

    const char* key = Interface::ZELTMod::EventSourceTreeDelta::ATTR_NAME_POLL_INTERVAL_DELAY;
    Core::EventBroker::Settings::iterator setting = settings.find(key);
    if (setting == settings.end())
        setting = settings.insert(Core::EventBroker::Settings::value_type(key, Core::AttributeValue())).first;
    const std::uint32_t requested = Common::toDWord(setting->second.text());

    const std::uint32_t current = m_pollInterval;
    if (current == UNSET_POLL_INTERVAL || (requested != 0 && requested < current)) m_pollInterval = requested;

    EventSourceManager::_SUBSCRIBER_AND_PREDICATE entry;
    entry.subscriber = subscriber;
    entry.predicate = filter;

    for (EventSourceManager::iterator it = m_manager.begin(); it != m_manager.end(); ++it) {
        if (it->device && *it->device == *device) {
            it->subscribers->push_back(entry);
            return;
        }
    }

    EventSourceManager::_DEVICE_AND_SUBSCRIBER record;
    record.running = Common::shared_ptr<std::atomic<bool> >(new std::atomic<bool>(true));
    record.device = device;
    record.subscribers = Common::shared_ptr<EventSourceManager::SubscriberList>(new EventSourceManager::SubscriberList());
    record.subscribers->push_back(entry);
    record.poller = new EventPollerThread(record.running, &m_pollInterval, device, record.subscribers);
    record.thread = new Common::Synchronization::Thread(*record.poller);
    m_manager.Add(record);
}

void EventSourceZELTModTreeDelta::UnregisterForEvents(Common::shared_ptr<Core::Device> device,
                                                      Common::shared_ptr<Core::EventSubscriber> subscriber) {
    EventSourceManager::RecordList ended;
    {
        Lock lock(*sourceMutex());
        if (!device) return;
        EventSourceManager::iterator it = m_manager.begin();
        while (it != m_manager.end() && !(it->device && *it->device == *device)) ++it;
        if (it == m_manager.end()) return;

        EventSourceManager::SubscriberList& list = *it->subscribers;
        for (EventSourceManager::SubscriberList::iterator s = list.begin(); s != list.end(); ++s) {
            if (s->subscriber.get() == subscriber.get()) {
                list.erase(s);
                break;
            }
        }
        if (!list.empty()) return;

        *it->running = false;
        ended.push_back(*it);
        m_manager.Erase(it);
    }
    // The poller needs the source lock to finish a cycle: join without it.
    stop(ended.front());
}

// ---------------------------------------------------------------------------

EventPollerThread::EventPollerThread(Common::shared_ptr<std::atomic<bool> > running,
                                     std::atomic<std::uint32_t>* pollInterval, Common::shared_ptr<Core::Device> device,
                                     Common::shared_ptr<EventSourceManager::SubscriberList> subscribers)
    : m_running(running), m_pollInterval(pollInterval), m_device(device.get()), m_subscribers(subscribers) {}

EventPollerThread::~EventPollerThread() {}

bool EventPollerThread::takePrivateTree() {
    // The root: the first device upward, the watched one included, of the root type.
    const Core::Device* root = m_device;
    while (root != nullptr && !isRootType(*root))
        root = root->parentDevice();
    if (root == nullptr)
        return false;
    m_privateTree = root->clone();
    if (!m_privateTree)
        return false;
    if (root == m_device) {
        m_counterpart = m_privateTree;
        return true;
    }
    Core::DeviceFinder down(m_privateTree);
    down.AddAttribute(Core::Attribute(DeviceNames::ATTR_NAME_UNIQUE_ID,
                                      m_device->getPublicValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID)));
    m_counterpart = down.find(Core::DeviceFinder::DOWN);
    return static_cast<bool>(m_counterpart);
}

bool EventPollerThread::watchedDeviceDetached() const {
    return !m_device->hasParent() && !isRootType(*m_device);
}

bool EventPollerThread::waitForNextCycle() {
    Common::Host::Clock& clock = Common::Host::clock();
    const std::uint32_t start = static_cast<std::uint32_t>(clock.Now());
    std::uint32_t current = static_cast<std::uint32_t>(clock.Now());
    const std::uint32_t interval = *m_pollInterval;
    if (!*m_running) return false;
    while ((current - start) * 1000u < interval) {
        clock.SleepMilliseconds(500);
        current = static_cast<std::uint32_t>(clock.Now());
        if (!*m_running) return false;
    }
    return true;
}

void EventPollerThread::operator()() {
    // Re-reads the private copy without discovery of associations and
    // without offering write operations.
    class EventRefreshPredicate : public Core::Device::ReenumeratePredicate {
    public:
        bool canPerformAssociateFor(Common::shared_ptr<Core::Device>, const std::string&) const override {
            return false;
        }
        bool deferWriteOperationRegistration() const override { return true; }
    };

    if (m_device != nullptr && takePrivateTree()) {
        const EventRefreshPredicate predicate;
        while (*m_running && !watchedDeviceDetached()) {
            if (!waitForNextCycle()) continue;
            if (watchedDeviceDetached()) break;

            Lock lock(*sourceMutex());
            Common::shared_ptr<Core::Device> snapshot = m_counterpart->clone();
            m_counterpart->Reenumerate(predicate);
            for (EventSourceManager::SubscriberList::iterator it = m_subscribers->begin(); it != m_subscribers->end();
                 ++it)
                GenerateEventDeltas(it->subscriber, snapshot, m_counterpart);
            if (snapshot) snapshot->Reset();
        }
    }

    if (m_privateTree) m_privateTree->Reset();
    m_counterpart = Common::shared_ptr<Core::Device>();
    m_privateTree = Common::shared_ptr<Core::Device>();
}
