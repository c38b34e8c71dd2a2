#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "core/EventDelta.h"
#include "core/Time.h"
#include "foundation/host/Clock.h"
#include "tests/foundation/StoppedClock.h"
#include "TreeFixture.h"

using Common::shared_ptr;
using Core::AttributeValue;
using Core::Device;
using TreeFixture::attr;
using TreeFixture::node;

namespace {

// Each event as "QUALIFIER id name old>new", plus the raw events.
class Recorder : public Core::EventSubscriber {
public:
    void ReceiveEvent(Core::AttributeSource& event) override {
        events.push_back(event);
        lines.push_back(TreeFixture::eventLine(event));
    }
    std::vector<std::string> lines;
    std::vector<Core::AttributeSource> events;
};

// A clock whose wall time is fixed; without local time when not local.
class FixedClock : public StoppedClock {
public:
    explicit FixedClock(bool local) : StoppedClock(1000, 2024, 3, 7, 14, 5, 9) { broken = !local; }
};

// A published child gets its unique id from its identity text.
shared_ptr<Device> child(shared_ptr<Device> parent, const std::string& id) {
    shared_ptr<Device> d = node(id);
    parent->receive(d);
    return d;
}

class EventDeltaTest : public TreeFixture::TreeTest {
protected:
    std::vector<std::string> run(shared_ptr<Device> before, shared_ptr<Device> after) {
        EventDelta delta;
        delta.GenerateEventDeltas(recorder, before, after);
        return static_cast<Recorder&>(*recorder).lines;
    }
    shared_ptr<Core::EventSubscriber> recorder{new Recorder()};
    Recorder& rec() { return static_cast<Recorder&>(*recorder); }
};

} // namespace

TEST(CommonTime, TextOfTheLocalTime) {
    FixedClock known(true), unknown(false);
    Common::Host::Clock* previous = Common::Host::InstallClock(&known);
    EXPECT_EQ(Common::time().toString(), "2024:03:07:14:05:09");
    Common::Host::InstallClock(&unknown);
    EXPECT_EQ(Common::time().toString(), "1900:01:00:00:00:00");
    Common::Host::InstallClock(previous);
}

TEST_F(EventDeltaTest, EqualTreesGiveNoEvent) {
    shared_ptr<Device> before = TreeFixture::Root::make("r");
    child(before, "a")->Receive(attr("ATTR_NAME_STATUS", "OK"));
    shared_ptr<Device> after = before->clone();
    EXPECT_TRUE(run(before, after).empty());
}

TEST_F(EventDeltaTest, ChangedRemovedAndAddedAttributes) {
    shared_ptr<Device> before = TreeFixture::Root::make("r");
    shared_ptr<Device> a = child(before, "a");
    a->Receive(attr("ATTR_NAME_STATUS", "OK"));
    a->Receive(attr("ATTR_NAME_GONE", "x"));
    a->Receive(attr("ATTR_NAME_EMPTIED", "full"));
    a->Receive(attr("ATTR_NAME_TYPED", "5"));
    a->Receive(attr("ATTR_NAME_SAME", "s"));

    shared_ptr<Device> after = before->clone();
    shared_ptr<Device> a2 = *after->beginChild();
    a2->Receive(attr("ATTR_NAME_STATUS", "FAILED"));
    a2->Clear("ATTR_NAME_GONE");
    a2->Receive(attr("ATTR_NAME_EMPTIED", ""));
    a2->Receive(attr("ATTR_NAME_TYPED", 5));
    a2->Receive(attr("ATTR_NAME_Z_NEW", "z"));
    a2->Receive(attr("ATTR_NAME_B_NEW", "b"));

    std::vector<std::string> expected = {
        "CHANGED_DEVICE a ATTR_NAME_EMPTIED full>",
        "CHANGED_DEVICE a ATTR_NAME_GONE x>",
        "CHANGED_DEVICE a ATTR_NAME_STATUS OK>FAILED",
        // Same text, other type: still a change.
        "CHANGED_DEVICE a ATTR_NAME_TYPED 5>5",
        // Added ones last, in name order.
        "CHANGED_DEVICE a ATTR_NAME_B_NEW >b",
        "CHANGED_DEVICE a ATTR_NAME_Z_NEW >z",
    };
    EXPECT_EQ(run(before, after), expected);

    // A changed event names the device, not its other attributes; empty
    // old or new values are left out.
    const Core::AttributeSource& emptied = rec().events[0];
    EXPECT_EQ(emptied.getValueFor("ATTR_NAME_TYPE"), TreeFixture::NODE_TYPE);
    EXPECT_FALSE(emptied.hasAttribute("ATTR_NAME_NEW_VALUE"));
    EXPECT_FALSE(emptied.hasAttribute("ATTR_NAME_SAME"));
    EXPECT_TRUE(emptied.hasAttribute("ATTR_NAME_EVENT_TIME_STAMP"));
    EXPECT_FALSE(rec().events[4].hasAttribute("ATTR_NAME_OLD_VALUE"));
}

TEST_F(EventDeltaTest, NewAndDeletedSubtreesParentFirst) {
    shared_ptr<Device> before = TreeFixture::Root::make("r");
    shared_ptr<Device> a = child(before, "a");
    child(a, "a1");
    shared_ptr<Device> b = child(before, "b");

    shared_ptr<Device> after = TreeFixture::Root::make("r");
    shared_ptr<Device> b2 = child(after, "b");
    shared_ptr<Device> c = child(after, "c");
    child(c, "c1");
    // a1 moved from a to b.
    child(b2, "a1");

    std::vector<std::string> expected = {
        "DELETED_DEVICE a", "DELETED_DEVICE a1", "NEW_DEVICE a1", "NEW_DEVICE c", "NEW_DEVICE c1",
    };
    EXPECT_EQ(run(before, after), expected);

    // New and deleted events carry the device's non-empty attributes.
    const Core::AttributeSource& deleted = rec().events[0];
    EXPECT_EQ(deleted.getValueFor("ATTR_NAME_TYPE"), TreeFixture::NODE_TYPE);
    EXPECT_EQ(deleted.getValueFor("ATTR_NAME_UNIQUE_ID"), "a");
    EXPECT_FALSE(deleted.hasAttribute("ATTR_NAME_ATTR_NAME"));
}

TEST_F(EventDeltaTest, UnequalTopsAndDevicesWithoutUniqueId) {
    // Tops that are not equal give no event of their own; children still compare.
    shared_ptr<Device> left = node("top1");
    shared_ptr<Device> right = node("top2");
    left->Receive(attr("ATTR_NAME_STATUS", "OK"));
    child(right, "n");
    std::vector<std::string> expected = {"NEW_DEVICE n"};
    EXPECT_EQ(run(left, right), expected);

    // A device without a unique id: events without one.
    EventDelta delta;
    delta.GenerateEventDeltas(recorder, shared_ptr<Device>(), left);
    ASSERT_EQ(rec().events.size(), 2u);
    EXPECT_FALSE(rec().events.back().hasAttribute("ATTR_NAME_UNIQUE_ID"));
    EXPECT_EQ(rec().events.back().getValueFor("ATTR_NAME_STATUS"), "OK");
    EXPECT_EQ(rec().events.back().getValueFor("ATTR_NAME_EVENT_QUALIFIER"), "ATTR_VALUE_EVENT_QUALIFIER_NEW_DEVICE");
}
