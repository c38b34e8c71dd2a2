// The identification-LED manager through the real blink operation, on the
// controllers of the controller-discovery scenario: what the emulated
// controller is asked to blink and for how long, read from the blinks it
// recorded.

#include "browsing/core/SALLEDManager.h"
#include "storage/schema/Finders.h"
#include "tests/storage/discovery/DiscoveryTree.h"

namespace {

using DiscoveryTree::ControllerDiscoveryTree;
using DiscoveryTree::DevicePtr;
typedef VEKSAL_PRIVATE::_SALLEDManager LEDs;
typedef Common::list<Common::shared_ptr<Core::Device> > Devices;
typedef std::vector<std::uint16_t> Drives;
typedef std::vector<std::pair<std::uint32_t, Drives> > Record;
namespace PD = Interface::StorageMod::PhysicalDrive;
const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;

class LEDBlinks : public ControllerDiscoveryTree {
protected:
    void SetUp() override {
        ControllerDiscoveryTree::SetUp();
        rescan();
        for (int n = 0; n < 4; ++n)
            disk.push_back(driveOf(n));
        ASSERT_TRUE(disk[0].get());
        controller = arrayControllerFinder(disk[0]);
        Core::DeviceList controllers;
        Schema::findDown(root, TYPE, DiscoveryTree::AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, controllers);
        for (const DevicePtr& c : controllers)
            if (c.get() != controller.get())
                other = c;
        ASSERT_TRUE(other.get());
        leds.NotifyMasterDeviceChanged(controller);
    }

    DevicePtr driveOf(int number) {
        Core::DeviceList found;
        Schema::findDown(root, TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DEVICE_NUMBER,
                         std::to_string(number), found);
        return found.empty() ? DevicePtr() : found.front();
    }
    std::vector<Sim::Blink>& blinks() { return sim.Model().FindController("CD-MAIN")->maintenance.blinks; }
    // (interval, drives blinking after it) of each recorded blink.
    Record recorded() {
        Record out;
        for (const Sim::Blink& b : blinks())
            out.push_back({b.interval, b.drives});
        return out;
    }
    static Devices list(const std::vector<DevicePtr>& devices) {
        Devices l;
        for (const DevicePtr& device : devices)
            l.push_back(device);
        return l;
    }

    LEDs leds;
    DevicePtr controller, other;
    std::vector<DevicePtr> disk;
};

TEST_F(LEDBlinks, DurationOptionsSendTheirIntervalsAndConcatenateLaterDrives) {
    const struct {
        LEDs::LEDManagerDurationOption option;
        std::uint32_t interval;
    } cases[] = {{LEDs::DURATION_DEFAULT, 86400}, {LEDs::DURATION_TERMINATE, 86400}, {LEDs::DURATION_TIME1, 3600},
                 {LEDs::DURATION_TIME4, 14400}, {LEDs::DURATION_TIME24, 86400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interval);
        blinks().clear();
        leds.BlinkOn(list({disk[2], disk[0], disk[3]}), c.option);
        EXPECT_EQ(recorded(), (Record{{c.interval, {2}}, {c.interval, {0, 2}}, {c.interval, {0, 2, 3}}}));
    }
    blinks().clear();
    leds.BlinkOn(list({disk[1]}), LEDs::DURATION_OFF);
    // The whole controller is addressed; a switch-off of a maximal blink
    // only unmarks its drives and leaves the duration as read.
    EXPECT_EQ(recorded(), (Record{{86400, {}}}));
    EXPECT_EQ(blinks().back().duration, 864001u);
}

TEST_F(LEDBlinks, ADefaultBlinkEndsAtTheMasterChangeATerminateOneOutlivesIt) {
    leds.BlinkOn(list({disk[0], disk[1]}), LEDs::DURATION_DEFAULT);
    ASSERT_EQ(recorded(), (Record{{86400, {0}}, {86400, {0, 1}}}));
    blinks().clear();
    leds.NotifyMasterDeviceChanged(other);
    EXPECT_EQ(recorded(), (Record{{86400, {}}})) << "the outgoing master's drives are switched off";
    EXPECT_FALSE(leds.blinkPending());

    leds.NotifyMasterDeviceChanged(controller);
    leds.BlinkOn(list({disk[3]}), LEDs::DURATION_TERMINATE);
    blinks().clear();
    leds.NotifyMasterDeviceChanged(other);
    EXPECT_TRUE(blinks().empty());
    EXPECT_TRUE(leds.blinkPending()) << "left for the shut-down to end";
}

TEST_F(LEDBlinks, ATimedBlinkIsLeftToTheController) {
    leds.BlinkOn(list({disk[1]}), LEDs::DURATION_TIME1);
    leds.NotifyMasterDeviceChanged(other);
    EXPECT_EQ(recorded(), (Record{{3600, {1}}})) << "nothing switched it off";
    EXPECT_FALSE(leds.blinkPending());

    // Back on the controller, a new request replaces what blinks there.
    leds.NotifyMasterDeviceChanged(controller);
    leds.BlinkOn(list({disk[2], disk[0]}), LEDs::DURATION_TIME4);
    EXPECT_EQ(blinks().back().drives, (Drives{0, 2}));
    EXPECT_EQ(blinks().back().interval, 14400u);
}

} // namespace
