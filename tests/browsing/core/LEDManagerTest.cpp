// The identification-LED manager against the blink operations it performs:
// intervals per duration option, which blinks end at a master change or at
// shut-down, and the concatenate order of several drives.

#include "browsing/core/SALLEDManager.h"
#include "tests/browsing/BrowsingTree.h"

namespace {

using namespace BrowsingTree;
typedef VEKSAL_PRIVATE::_SALLEDManager LEDs;
typedef Common::list<Common::shared_ptr<Core::Device> > Devices;

class LEDManager : public Tree {
protected:
    static std::string blink(const DevicePtr& device, int interval, bool concatenate) {
        return std::string(BLINK) + " " + id(device) + " ATTR_NAME_BLINK_INTERVAL=" + std::to_string(interval) +
               " ATTR_NAME_CONCATENATE=" + (concatenate ? "ATTR_VALUE_CONCATENATE_TRUE" : "ATTR_VALUE_CONCATENATE_FALSE");
    }
    static std::vector<std::string> blinks() { return performedOf(std::string(BLINK) + " "); }
    static Devices list(const std::vector<DevicePtr>& devices) {
        Devices l;
        for (const DevicePtr& device : devices)
            l.push_back(device);
        return l;
    }
    static LEDs& leds() { return SALGlobals.m_ledManager; }
    void selectOn(const DevicePtr& device) {
        ASSERT_TRUE(manager().SelectDevice(id(device)));
        clearRecords();
    }
};

TEST_F(LEDManager, IntervalOfEachDurationOption) {
    struct Case {
        int option;
        int interval;
    } cases[] = {{0, 0}, {1, 86400}, {2, 86400}, {3, 3600}, {4, 14400}, {5, 86400}, {9, 86400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        LEDs manager;
        manager.NotifyMasterDeviceChanged(a);
        clearRecords();
        manager.BlinkOn(Devices(), static_cast<LEDs::LEDManagerDurationOption>(c.option));
        EXPECT_EQ(blinks(), std::vector<std::string>{blink(a, c.interval, false)});
        EXPECT_EQ(manager.durations().find(id(a))->second, c.option);
        EXPECT_TRUE(manager.blinkPending());
    }
}

TEST_F(LEDManager, NothingBeforeAMasterIsNotified) {
    LEDs manager;
    manager.BlinkOn(list({drives[0]}), LEDs::DURATION_DEFAULT);
    EXPECT_TRUE(blinks().empty());
    EXPECT_TRUE(manager.durations().empty());
    EXPECT_FALSE(manager.blinkPending());
}

TEST_F(LEDManager, DefaultEndsAtTheMasterChangeTerminateAtShutdown) {
    selectOn(drives[0]);
    ASSERT_EQ(leds().masterDevice().get(), a.get()) << "the master change reached the manager";
    leds().BlinkOn(list({drives[0], drives[1]}), LEDs::DURATION_DEFAULT);
    EXPECT_EQ(blinks(), (std::vector<std::string>{blink(drives[0], 86400, false), blink(drives[1], 86400, true)}));

    clearRecords();
    ASSERT_TRUE(manager().SelectDevice(id(b1)));
    EXPECT_EQ(blinks(), std::vector<std::string>{blink(a, 0, false)}) << "the old master is switched off";
    EXPECT_EQ(leds().durations().find(id(a))->second, LEDs::DURATION_OFF);
    EXPECT_FALSE(leds().blinkPending());

    leds().BlinkOn(list({b1}), LEDs::DURATION_TERMINATE);
    clearRecords();
    ASSERT_TRUE(manager().SelectDevice(id(a1)));
    EXPECT_TRUE(blinks().empty()) << "a terminate blink survives the change";
    EXPECT_TRUE(leds().blinkPending());
    VEKSAL::SALShutdown();
    EXPECT_EQ(blinks(), std::vector<std::string>{blink(b, 0, false)});
    EXPECT_FALSE(leds().blinkPending());
    EXPECT_EQ(leds().durations().find(id(b))->second, LEDs::DURATION_OFF);
}

TEST_F(LEDManager, TimedBlinksRunOutOnTheController) {
    selectOn(drives[0]);
    leds().BlinkOn(list({drives[2]}), LEDs::DURATION_TIME1);
    EXPECT_EQ(blinks(), std::vector<std::string>{blink(drives[2], 3600, false)});
    clearRecords();
    ASSERT_TRUE(manager().SelectDevice(id(b1)));
    VEKSAL::SALShutdown();
    EXPECT_TRUE(blinks().empty());
    EXPECT_EQ(leds().durations().find(id(a))->second, LEDs::DURATION_TIME1);
}

TEST_F(LEDManager, OffAddressesTheWholeMaster) {
    selectOn(drives[0]);
    leds().BlinkOn(list({drives[0], drives[1]}), LEDs::DURATION_OFF);
    EXPECT_EQ(blinks(), std::vector<std::string>{blink(a, 0, false)});
}

TEST_F(LEDManager, DevicesOutsideTheMasterAreSkipped) {
    selectOn(drives[0]);
    leds().BlinkOn(list({b1, drives[1], drives[2]}), LEDs::DURATION_TIME4);
    EXPECT_EQ(blinks(), (std::vector<std::string>{blink(drives[1], 14400, false), blink(drives[2], 14400, true)}));
}

TEST_F(LEDManager, AMasterWithoutRequestIsEnteredSwitchedOffAndGetsNothing) {
    selectOn(drives[0]);
    leds().BlinkOn(Devices(), LEDs::DURATION_TERMINATE);
    ASSERT_TRUE(manager().SelectDevice(id(b1)));
    clearRecords();
    ASSERT_TRUE(manager().SelectDevice(id(h1)));
    EXPECT_TRUE(blinks().empty());
    ASSERT_NE(leds().durations().find(id(b)), leds().durations().end());
    EXPECT_EQ(leds().durations().find(id(b))->second, LEDs::DURATION_OFF);
    EXPECT_TRUE(leds().blinkPending()) << "A's terminate blink is still pending";
}

TEST_F(LEDManager, OffForTheMasterWithoutAMasterKeepsThePendingFlag) {
    LEDs manager;
    manager.PerformBlinkOperation(a, false, 20);
    ASSERT_TRUE(manager.blinkPending());
    clearRecords();
    manager.BlinkOff(false);
    EXPECT_TRUE(blinks().empty());
    EXPECT_TRUE(manager.blinkPending());
    EXPECT_TRUE(manager.durations().empty());
}

TEST_F(LEDManager, DeviceWithoutTheOperationIsPassedOver) {
    LEDs manager;
    manager.PerformBlinkOperation(hba, false, 20);
    manager.BlinkDevice("PD:none", 20);
    EXPECT_TRUE(blinks().empty());
    EXPECT_FALSE(manager.blinkPending());
}

TEST_F(LEDManager, DestructionEndsTheRunsBlinks) {
    {
        LEDs manager;
        manager.NotifyMasterDeviceChanged(b);
        manager.BlinkOn(list({b1}), LEDs::DURATION_DEFAULT);
        clearRecords();
    }
    EXPECT_EQ(blinks(), std::vector<std::string>{blink(b, 0, false)});
}

} // namespace
