#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/EventBroker.h"
#include "core/ModuleStart.h"
#include "core/TreeDeltaEventSource.h"
#include "core/ZELTMod.h"
#include "foundation/host/Clock.h"
#include "TreeFixture.h"

using Common::shared_ptr;
using Core::Device;
using Core::EventBroker;
using TreeFixture::attr;

namespace {

// Wall time that moves only when told, or by every sleep when asked to.
class FakeClock : public Common::Host::Clock {
public:
    void SleepMilliseconds(std::uint32_t ms) override {
        if (advanceOnSleep) m_ms += ms;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::uint64_t MonotonicMilliseconds() override { return m_ms; }
    std::time_t Now() override { return static_cast<std::time_t>(1000000 + m_ms / 1000); }
    bool LocalTime(std::time_t, std::tm& out) override {
        out = std::tm();
        return true;
    }
    std::clock_t ProcessorTime() override { return 0; }

    void advanceSeconds(unsigned int s) { m_ms += 1000ull * s; }
    std::atomic<bool> advanceOnSleep{false};

private:
    std::atomic<std::uint64_t> m_ms{0};
};

// What discovery finds below a test root: child id to attributes.
struct World {
    std::mutex mutex;
    std::map<std::string, std::map<std::string, std::string> > children;
};

World& world() {
    static World w;
    return w;
}

void setWorld(const std::map<std::string, std::map<std::string, std::string> >& children) {
    std::lock_guard<std::mutex> lock(world().mutex);
    world().children = children;
}

// Publishes the world's children below a root.
class DiscoverWorld : public Core::DeviceOperation {
public:
    DiscoverWorld() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}
    ~DiscoverWorld() override {}
    Core::OperationReturn visit(Device& device) override {
        if (!device.getValueFor("ATTR_NAME_TYPE").empty() &&
            device.getValueFor("ATTR_NAME_TYPE") != Interface::ZELTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT)
            return Core::OperationReturn();
        std::map<std::string, std::map<std::string, std::string> > children;
        {
            std::lock_guard<std::mutex> lock(world().mutex);
            children = world().children;
        }
        for (auto& c : children) {
            shared_ptr<Device> child = TreeFixture::node(c.first);
            for (auto& a : c.second) child->Receive(attr(a.first, Core::AttributeValue(a.second)));
            publish(device, child);
        }
        return Core::OperationReturn();
    }

protected:
    std::string nameImpl() const override { return "OPERATION_TEST_DISCOVER_WORLD"; }
    unsigned int eTypeImpl() const override { return TYPE_DISCOVER; }
};

// Collects events from the poller thread.
class Collector : public Core::EventSubscriber {
public:
    explicit Collector(const std::string& name = "", std::vector<std::string>* shared = nullptr)
        : m_name(name), m_shared(shared) {}

    void ReceiveEvent(Core::AttributeSource& event) override {
        const std::string line = TreeFixture::eventLine(event);
        std::lock_guard<std::mutex> lock(sharedMutex());
        m_lines.push_back(line);
        if (m_shared != nullptr) m_shared->push_back(m_name + " " + line);
        m_changed.notify_all();
    }

    // Waits (in real time) until n events came; returns them all.
    std::vector<std::string> waitFor(std::size_t n) {
        std::unique_lock<std::mutex> lock(sharedMutex());
        m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_lines.size() >= n; });
        return m_lines;
    }

    std::size_t count() {
        std::lock_guard<std::mutex> lock(sharedMutex());
        return m_lines.size();
    }

    static std::mutex& sharedMutex() {
        static std::mutex m;
        return m;
    }

private:
    std::string m_name;
    std::vector<std::string>* m_shared;
    std::vector<std::string> m_lines;
    std::condition_variable_any m_changed;
};

// The tree's root kind in these tests.
bool isTestRoot(const Device& device) { return dynamic_cast<const TreeFixture::Root*>(&device) != nullptr; }

EventBroker::SourceSet treeDelta(const std::string& interval) {
    EventBroker::SourceSet set;
    set[Interface::ZELTMod::EventSourceTreeDelta::EVENT_SOURCE_ZELTMOD_TREE_DELTA]
       [Interface::ZELTMod::EventSourceTreeDelta::ATTR_NAME_POLL_INTERVAL_DELAY] = Core::AttributeValue(interval);
    return set;
}

class TreeDeltaTest : public TreeFixture::TreeTest {
protected:
    void SetUp() override {
        Interface::ZELTMod::InitializeModule(false, false);
        setRootKindTest(&isTestRoot);
        m_previous = Common::Host::InstallClock(&clock);
        registry.push_back(shared_ptr<Core::DeviceOperation>(new DiscoverWorld()));
        setWorld({{"a", {{"ATTR_NAME_STATUS", "OK"}}}});
        root = TreeFixture::Root::make("r", &registry);
        root->Reenumerate(Device::ReenumeratePredicate());
    }
    void TearDown() override {
        root = shared_ptr<Device>();
        Common::Host::InstallClock(m_previous);
        TreeFixture::TreeTest::TearDown();
    }

    // Moves the clock on until the collector has n events (or gives up).
    std::vector<std::string> pump(Collector& collector, std::size_t n) {
        for (int i = 0; i < 2000 && collector.count() < n; ++i) {
            clock.advanceSeconds(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return collector.waitFor(n);
    }

    shared_ptr<EventBroker::EventFilterPredicate> noFilter() {
        return shared_ptr<EventBroker::EventFilterPredicate>();
    }

    FakeClock clock;
    Core::OperationList registry;
    shared_ptr<Device> root;

private:
    Common::Host::Clock* m_previous = nullptr;
};

} // namespace

TEST_F(TreeDeltaTest, PollerReportsNewChangedAndDeletedDevices) {
    shared_ptr<EventBroker> broker = EventBroker::getEventBrokerPtrFor(treeDelta("1000"));
    ASSERT_TRUE(broker->supportsEventsFor(root));
    EXPECT_FALSE(broker->supportsEventsFor(*root->beginChild()));

    Collector* collector = new Collector();
    shared_ptr<Core::EventSubscriber> subscriber(collector);
    broker->RegisterForEvents(root, subscriber, noFilter());

    setWorld({{"a", {{"ATTR_NAME_STATUS", "FAILED"}}}, {"b", {{"ATTR_NAME_STATUS", "OK"}}}});
    std::vector<std::string> expected = {"CHANGED_DEVICE a ATTR_NAME_STATUS OK>FAILED", "NEW_DEVICE b"};
    EXPECT_EQ(pump(*collector, 2), expected);

    setWorld({{"b", {{"ATTR_NAME_STATUS", "OK"}}}});
    expected.push_back("DELETED_DEVICE a");
    EXPECT_EQ(pump(*collector, 3), expected);

    // The live tree is never touched by the poller.
    EXPECT_EQ((*root->beginChild())->getValueFor("ATTR_NAME_STATUS"), "OK");

    // Releasing the broker stops the poller while it waits.
    const auto start = std::chrono::steady_clock::now();
    broker = shared_ptr<EventBroker>();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(TreeDeltaTest, SubscribersShareOnePollerAndGetEveryEventInTurn) {
    std::vector<std::string> shared;
    Collector* first = new Collector("1", &shared);
    Collector* second = new Collector("2", &shared);
    shared_ptr<Core::EventSubscriber> s1(first), s2(second);
    shared_ptr<EventBroker> broker = EventBroker::getEventBrokerPtrFor(treeDelta("1000"));
    broker->RegisterForEvents(root, s1, noFilter());
    broker->RegisterForEvents(root, s2, noFilter());
    broker->RegisterForEvents(root, s1, noFilter());

    setWorld({{"a", {{"ATTR_NAME_STATUS", "OK"}}}, {"b", {}}, {"c", {}}});
    pump(*first, 4);
    pump(*second, 2);
    broker = shared_ptr<EventBroker>();
    std::lock_guard<std::mutex> lock(Collector::sharedMutex());
    std::vector<std::string> expected = {"1 NEW_DEVICE b", "1 NEW_DEVICE c", "2 NEW_DEVICE b",
                                         "2 NEW_DEVICE c", "1 NEW_DEVICE b", "1 NEW_DEVICE c"};
    EXPECT_EQ(shared, expected);
}

TEST_F(TreeDeltaTest, PollIntervalIsSetFirstThenOnlyLowered) {
    struct Case {
        std::vector<std::string> texts;
        std::uint32_t interval;
    };
    const Case cases[] = {
        {{"5000", "2000"}, 2000}, {{"2000", "5000"}, 2000}, {{"2000", "0"}, 2000},
        {{" +3000x"}, 3000},      {{"abc"}, 0},             {{"-1"}, 4294967295u},
    };
    shared_ptr<Core::EventSubscriber> subscriber(new Collector());
    for (const Case& c : cases) {
        EventSourceZELTModTreeDelta source;
        EXPECT_EQ(source.pollInterval(), 300001u);
        for (const std::string& text : c.texts) {
            EventBroker::Settings settings;
            settings[Interface::ZELTMod::EventSourceTreeDelta::ATTR_NAME_POLL_INTERVAL_DELAY] =
                Core::AttributeValue(text);
            source.RegisterForEvents(settings, root, subscriber, noFilter());
        }
        EXPECT_EQ(source.pollInterval(), c.interval) << c.texts.front();
        for (std::size_t i = 0; i < c.texts.size(); ++i) source.UnregisterForEvents(root, subscriber);
    }

    // Without the key: the key is added empty and the interval becomes 0.
    EventSourceZELTModTreeDelta source;
    EventBroker::Settings settings;
    source.RegisterForEvents(settings, root, subscriber, noFilter());
    EXPECT_EQ(source.pollInterval(), 0u);
    EventBroker::Settings::iterator key =
        settings.find(Interface::ZELTMod::EventSourceTreeDelta::ATTR_NAME_POLL_INTERVAL_DELAY);
    ASSERT_TRUE(key != settings.end());
    EXPECT_EQ(key->second.text(), "");
    source.UnregisterForEvents(root, subscriber);
}

TEST_F(TreeDeltaTest, UnsubscribingKeepsThePollerUntilTheLastEntryGoes) {
    EventSourceZELTModTreeDelta source;
    Collector* collector = new Collector();
    shared_ptr<Core::EventSubscriber> subscriber(collector);
    shared_ptr<Core::EventSubscriber> stranger(new Collector());
    EventBroker::Settings settings;
    settings[Interface::ZELTMod::EventSourceTreeDelta::ATTR_NAME_POLL_INTERVAL_DELAY] = Core::AttributeValue("1000");
    source.RegisterForEvents(settings, root, subscriber, noFilter());
    source.RegisterForEvents(settings, root, subscriber, noFilter());

    // Not subscribed, or another device: nothing changes.
    source.UnregisterForEvents(root, stranger);
    source.UnregisterForEvents(TreeFixture::Root::make("other"), subscriber);
    source.UnregisterForEvents(root, subscriber);

    setWorld({{"a", {{"ATTR_NAME_STATUS", "OK"}}}, {"n", {}}});
    std::vector<std::string> expected = {"NEW_DEVICE n"};
    EXPECT_EQ(pump(*collector, 1), expected);
    source.UnregisterForEvents(root, subscriber);

    // Stopped: later changes reach nobody.
    setWorld({{"z", {}}});
    for (int i = 0; i < 10; ++i) {
        clock.advanceSeconds(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(collector->count(), 1u);
}

TEST_F(TreeDeltaTest, StopsPromptlyWhileCyclingOrWaiting) {
    // Back to back cycles with interval 0, then a long wait on a clock
    // that never moves: both stop without hanging.
    shared_ptr<Core::EventSubscriber> subscriber(new Collector());
    for (const char* interval : {"0", "600000"}) {
        EventSourceZELTModTreeDelta* source = new EventSourceZELTModTreeDelta();
        EventBroker::Settings settings;
        settings[Interface::ZELTMod::EventSourceTreeDelta::ATTR_NAME_POLL_INTERVAL_DELAY] =
            Core::AttributeValue(interval);
        source->RegisterForEvents(settings, root, subscriber, noFilter());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto start = std::chrono::steady_clock::now();
        // A source destroyed with a poller still running stops and joins it.
        delete source;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << interval;
    }

    // A clock that moves with every sleep cycles on its own.
    clock.advanceOnSleep = true;
    Collector* collector = new Collector();
    shared_ptr<Core::EventSubscriber> watcher(collector);
    shared_ptr<EventBroker> broker = EventBroker::getEventBrokerPtrFor(treeDelta("5000"));
    broker->RegisterForEvents(root, watcher, noFilter());
    setWorld({{"a", {{"ATTR_NAME_STATUS", "OK"}}}, {"q", {}}});
    std::vector<std::string> expected = {"NEW_DEVICE q"};
    EXPECT_EQ(collector->waitFor(1), expected);
    broker = shared_ptr<EventBroker>();
}

namespace {

// Holds the poller inside its first event until told to go on.
class SlowSubscriber : public Core::EventSubscriber {
public:
    void ReceiveEvent(Core::AttributeSource&) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_release; });
        ++m_finished;
    }
    bool waitEntered() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_entered; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_release = true;
        m_changed.notify_all();
    }
    int finished() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_finished;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_release = false;
    int m_finished = 0;
};

} // namespace

TEST_F(TreeDeltaTest, UnsubscribingDuringACycleWaitsForIt) {
    EventSourceZELTModTreeDelta source;
    SlowSubscriber* slow = new SlowSubscriber();
    shared_ptr<Core::EventSubscriber> subscriber(slow);
    EventBroker::Settings settings;
    settings[Interface::ZELTMod::EventSourceTreeDelta::ATTR_NAME_POLL_INTERVAL_DELAY] = Core::AttributeValue("1000");
    source.RegisterForEvents(settings, root, subscriber, noFilter());
    setWorld({{"a", {{"ATTR_NAME_STATUS", "OK"}}}, {"s1", {}}, {"s2", {}}});
    clock.advanceOnSleep = true;
    ASSERT_TRUE(slow->waitEntered());

    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        slow->release();
    });
    source.UnregisterForEvents(root, subscriber);
    // Both events of the cycle were delivered before the poller was joined.
    EXPECT_EQ(slow->finished(), 2);
    releaser.join();
}

TEST(ModuleStart, StartsOnceAndRegistersTheTreeDeltaSource) {
    Interface::ZELTMod::InitializeModule(false, false);
    Interface::ZELTMod::InitializeModule(true, true);
    EXPECT_FALSE(Interface::ZELTMod::debugXMLFileEnabled());
    EXPECT_FALSE(Interface::ZELTMod::profilingEnabled());

    setRootKindTest(&isTestRoot);
    shared_ptr<EventBroker> broker = EventBroker::getEventBrokerPtrFor(treeDelta("1000"));
    shared_ptr<Device> root = TreeFixture::Root::make("m");
    EXPECT_TRUE(broker->supportsEventsFor(root));
    EXPECT_FALSE(broker->supportsEventsFor(TreeFixture::node("n")));
    EXPECT_FALSE(broker->supportsEventsFor(shared_ptr<Device>()));
    // Roots are told by their kind, not by the type they carry.
    shared_ptr<Device> posing = TreeFixture::node("p");
    posing->Receive(attr("ATTR_NAME_TYPE", Core::AttributeValue(Interface::ZELTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT)));
    EXPECT_EQ(posing->getValueFor("ATTR_NAME_TYPE"), Interface::ZELTMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT);
    EXPECT_FALSE(broker->supportsEventsFor(posing));
    broker = shared_ptr<EventBroker>();
    root = shared_ptr<Device>();
    TreeFixture::Root::releaseAll();
}
