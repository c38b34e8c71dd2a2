/*
 * Tests how device events reach their subscribers, first on a local DeviceEventPublisher and then
 * through the process-wide registration on Device. Listener appends "name:device" to a log owned
 * by the test, so one comparison checks who was called, how often and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DeviceEventPublisher.h"
#include "TreeFixture.h"

using Common::shared_ptr;
using Core::Device;

namespace {

class Listener : public Core::DeviceEventSubscriber {
public:
    Listener(const std::string& name, std::vector<std::string>* log) : m_name(name), m_log(log) {}
    void ReceiveDeviceEvent(shared_ptr<Device> device) override {
        // A null device is logged as "-" so that the listener can record such an event without
        // dereferencing it.
        m_log->push_back(m_name + ":" + (device ? device->toString() : std::string("-")));
    }

private:
    std::string m_name;
    // Not owned: the log has to outlive every publisher that may still call this listener.
    std::vector<std::string>* m_log;
};

class DeviceEventPublisherTest : public TreeFixture::TreeTest {};

} // namespace

TEST_F(DeviceEventPublisherTest, AttachOnceAndNotifyInOrder) {
    std::vector<std::string> log;
    shared_ptr<Core::DeviceEventSubscriber> first(new Listener("1", &log));
    shared_ptr<Core::DeviceEventSubscriber> second(new Listener("2", &log));
    Core::DeviceEventPublisher publisher;
    publisher.Notify(TreeFixture::node("x"));
    EXPECT_TRUE(log.empty());

    publisher.Attach(first);
    publisher.Attach(second);
    // Attaching a subscriber again neither adds a second call nor moves it, so the log below reads
    // 1:d, 2:d.
    publisher.Attach(first);
    EXPECT_TRUE(publisher.findSubscriber(first));
    EXPECT_FALSE(publisher.findSubscriber(shared_ptr<Core::DeviceEventSubscriber>(new Listener("3", &log))));
    publisher.Notify(TreeFixture::node("d"));
    std::vector<std::string> expected = {"1:d", "2:d"};
    EXPECT_EQ(log, expected);
}

TEST_F(DeviceEventPublisherTest, ReenumerationNotifiesFirst) {
    // The process-wide publisher keeps the listener for good.
    static std::vector<std::string> log;
    // The listener writes through a raw pointer, so the log has to be static; a local vector would
    // be gone when a later re-enumeration calls the listener.
    shared_ptr<Core::DeviceEventSubscriber> listener(new Listener("before", &log));
    // Event type names are case-sensitive, and an unknown one is reported by returning false.
    EXPECT_FALSE(Device::AddDeviceEventSubscriber("attr_value_device_event_type_before_reenumerate", listener));
    EXPECT_TRUE(Device::AddDeviceEventSubscriber("ATTR_VALUE_DEVICE_EVENT_TYPE_BEFORE_REENUMERATE", listener));
    EXPECT_TRUE(Device::AddDeviceEventSubscriber("ATTR_VALUE_DEVICE_EVENT_TYPE_BEFORE_REENUMERATE", listener));

    shared_ptr<Device> root = TreeFixture::Root::make("r");
    root->Refresh();
    root->Reset();
    // One entry each for Refresh() and Reset(). The second registration above also returned true,
    // yet it did not double the calls.
    std::vector<std::string> expected = {"before:r", "before:r"};
    EXPECT_EQ(log, expected);
    // The static log survives if the test is repeated in the same process, and old entries would
    // then break the comparison.
    log.clear();
}

TEST_F(DeviceEventPublisherTest, ANullSubscriberIsNotAttachedSoNotifyDoesNotCrash) {
    std::vector<std::string> log;
    shared_ptr<Core::DeviceEventSubscriber> listener(new Listener("1", &log));
    Core::DeviceEventPublisher publisher;
    publisher.Attach(shared_ptr<Core::DeviceEventSubscriber>());
    publisher.Attach(listener);
    EXPECT_FALSE(publisher.findSubscriber(shared_ptr<Core::DeviceEventSubscriber>()));
    publisher.Notify(TreeFixture::node("d"));
    EXPECT_EQ(log, std::vector<std::string>{"1:d"});
}
