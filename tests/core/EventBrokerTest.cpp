/*
 * Checks how event brokers share sources by name, pass subscriptions on to them and undo these
 * when released. A test registers a creator under a name, asks for a broker with a set of names
 * and settings, and reads from a common journal what the counting sources did. A source is built
 * when the first broker needs it and destroyed with the last broker naming it. Creators have to be
 * registered before any broker uses their name. The tests use different names, so a registration
 * in one does not decide the result of another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventBroker.h"
#include "TreeFixture.h"

using Common::shared_ptr;
using Core::Device;
using Core::EventBroker;

namespace {

// What the counting sources saw, across all of them.
struct Journal {
    int created = 0;
    int destroyed = 0;
    std::vector<std::string> calls;
};

// The sources are built by a creator, out of the test's reach, so they report to this one object,
// made on first use. It is returned by reference so that SetUp can reset it by assignment.
Journal& journal() {
    static Journal j;
    return j;
}

// Watches devices whose id starts with "w"; logs every call.
class CountingSource : public Core::DeviceEventSource {
public:
    CountingSource() { ++journal().created; }
    ~CountingSource() override { ++journal().destroyed; }

    bool supportsEventsFor(shared_ptr<Device> device) const override {
        // A null device is refused before its text is read. The first character decides: "w1" is
        // supported, "x1" is not, and an empty text compares unequal.
        return device && device->toString().compare(0, 1, "w") == 0;
    }
    void RegisterForEvents(EventBroker::Settings& settings, shared_ptr<Device> device,
                           shared_ptr<Core::EventSubscriber>, shared_ptr<EventBroker::EventFilterPredicate>) override {
        // The setting is logged to show that the values given for this source's name in the set
        // reach the source.
        journal().calls.push_back("register " + device->toString() + " " + settings["ATTR_NAME_SETTING"].text());
        settings["ATTR_NAME_SEEN"] = Core::AttributeValue("yes");
    }
    void UnregisterForEvents(shared_ptr<Device> device, shared_ptr<Core::EventSubscriber>) override {
        journal().calls.push_back("unregister " + device->toString());
    }
};

// A source that is not a device event source.
class PlainSource : public Core::EventSource {};

class NullSubscriber : public Core::EventSubscriber {
public:
    // Nothing here raises an event; the subscriber exists only to be passed to the registrations.
    void ReceiveEvent(Core::AttributeSource&) override {}
};

EventBroker::SourceSet sources(const std::string& name, const std::string& setting = "") {
    EventBroker::SourceSet set;
    // Indexing creates the entry for the name, then the setting within it.
    set[name]["ATTR_NAME_SETTING"] = Core::AttributeValue(setting);
    return set;
}

// What gets registered is a creator, not a source, so registering alone leaves the created count
// at 0.
shared_ptr<EventSourceCreatorBase> counting() {
    return shared_ptr<EventSourceCreatorBase>(new EventSourceCreator<CountingSource>());
}

class EventBrokerTest : public TreeFixture::TreeTest {
protected:
    // Without this reset, counts and calls would carry over from the test run before.
    void SetUp() override { journal() = Journal(); }
};

} // namespace

TEST_F(EventBrokerTest, SourceLivesWhileABrokerNamesIt) {
    RegisterEventSource("TEST_SOURCE_SHARED", counting());
    shared_ptr<EventBroker> first = EventBroker::getEventBrokerPtrFor(sources("TEST_SOURCE_SHARED"));
    shared_ptr<EventBroker> second = EventBroker::getEventBrokerPtrFor(sources("TEST_SOURCE_SHARED"));
    // Two brokers name the source but it is built once. Its uses go from 2 to 1 when the first
    // broker is released, and to 0 with the second, which destroys it.
    EXPECT_EQ(journal().created, 1);
    first = shared_ptr<EventBroker>();
    EXPECT_EQ(journal().destroyed, 0);
    second = shared_ptr<EventBroker>();
    EXPECT_EQ(journal().destroyed, 1);

    // A later broker starts a fresh source.
    shared_ptr<EventBroker> third = EventBroker::getEventBrokerPtrFor(sources("TEST_SOURCE_SHARED"));
    EXPECT_EQ(journal().created, 2);
}

TEST_F(EventBrokerTest, FirstRegistrationOfANameWins) {
    RegisterEventSource("TEST_SOURCE_FIRST", shared_ptr<EventSourceCreatorBase>(new EventSourceCreator<PlainSource>()));
    RegisterEventSource("TEST_SOURCE_FIRST", counting());
    shared_ptr<EventBroker> broker = EventBroker::getEventBrokerPtrFor(sources("TEST_SOURCE_FIRST"));
    // The counting creator came second under the same name and was ignored, so no counting source
    // was made.
    EXPECT_EQ(journal().created, 0);
    // A source that watches no devices supports none.
    EXPECT_FALSE(broker->supportsEventsFor(TreeFixture::node("w1")));
}

TEST_F(EventBrokerTest, SubscriptionsGoToSupportingSourcesAndEndWithTheBroker) {
    RegisterEventSource("TEST_SOURCE_SUBSCRIBE", counting());
    shared_ptr<Device> watched = TreeFixture::node("w1");
    shared_ptr<Device> other = TreeFixture::node("x1");
    shared_ptr<Core::EventSubscriber> subscriber(new NullSubscriber());
    {
        EventBroker::SourceSet set = sources("TEST_SOURCE_SUBSCRIBE", "fast");
        // Indexing alone adds a name that has no creator; the broker has to pass over it and still
        // serve the known one.
        set["TEST_SOURCE_UNKNOWN"];
        shared_ptr<EventBroker> broker = EventBroker::getEventBrokerPtrFor(set);
        EXPECT_TRUE(broker->supportsEventsFor(watched));
        EXPECT_FALSE(broker->supportsEventsFor(other));
        broker->RegisterForEvents(watched, subscriber, shared_ptr<EventBroker::EventFilterPredicate>());
        // No source supports this device, so the call leaves no trace in the journal.
        broker->RegisterForEvents(other, subscriber, shared_ptr<EventBroker::EventFilterPredicate>());
        broker->RegisterForEvents(watched, subscriber, shared_ptr<EventBroker::EventFilterPredicate>());
    }
    // Registering the same device and subscriber twice is not merged: each registration reaches
    // the source and is matched by one unregister when the block releases the broker.
    std::vector<std::string> expected = {"register w1 fast", "register w1 fast", "unregister w1",
                                         "unregister w1"};
    EXPECT_EQ(journal().calls, expected);
    EXPECT_EQ(journal().destroyed, 1);
}

TEST_F(EventBrokerTest, UnknownNamesAndEmptySetsDoNothing) {
    shared_ptr<Device> watched = TreeFixture::node("w1");
    shared_ptr<Core::EventSubscriber> subscriber(new NullSubscriber());
    // Both sets still give a usable broker, not a null pointer; it supports nothing and takes
    // registrations without effect.
    for (EventBroker::SourceSet set : {sources("TEST_SOURCE_NEVER_REGISTERED"), EventBroker::SourceSet()}) {
        shared_ptr<EventBroker> broker = EventBroker::getEventBrokerPtrFor(set);
        EXPECT_FALSE(broker->supportsEventsFor(watched));
        broker->RegisterForEvents(watched, subscriber, shared_ptr<EventBroker::EventFilterPredicate>());
    }
    EXPECT_TRUE(journal().calls.empty());
    EXPECT_EQ(journal().created, 0);
}

TEST_F(EventBrokerTest, ANameRegisteredAfterABrokerLeavesItsCountUnbalanced) {
    // Creators are registered before the first broker: a broker built before
    // its name existed still takes a use away from the name when released,
    // so the next broker neither creates the source nor supports a device.
    shared_ptr<EventBroker> early = EventBroker::getEventBrokerPtrFor(sources("TEST_SOURCE_LATE"));
    RegisterEventSource("TEST_SOURCE_LATE", counting());
    // Releasing the early broker after the registration is what upsets the count: it gives back a
    // use that was never added, as the name was unknown when it was built.
    early = shared_ptr<EventBroker>();

    shared_ptr<EventBroker> later = EventBroker::getEventBrokerPtrFor(sources("TEST_SOURCE_LATE"));
    EXPECT_EQ(journal().created, 0);
    EXPECT_FALSE(later->supportsEventsFor(TreeFixture::node("w2")));
    later = shared_ptr<EventBroker>();
    EXPECT_EQ(journal().destroyed, 0);
}
