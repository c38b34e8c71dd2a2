// The device blink on a discovered tree: which drives each device kind
// blinks, how the controller's maintenance state changes, what the
// availability filter refuses, and blinks that run out on the host clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Filter.h"
#include "storage/registration/StorageModOperationNames.h"
#include "storage/schema/Finders.h"
#include "tests/storage/discovery/DiscoveryTree.h"

namespace {

using DiscoveryTree::ControllerDiscoveryTree;
using DiscoveryTree::DevicePtr;
namespace SM = Interface::StorageMod;
namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;

class DeviceBlink : public ControllerDiscoveryTree {
protected:
    void SetUp() override {
        ControllerDiscoveryTree::SetUp();
        rescan();
        controller = arrayControllerFinder(drive(0));
        ASSERT_TRUE(controller.get());
    }

    DevicePtr drive(int number) { return copyOf(root, number); }
    // The drive of that number in a tree.
    static DevicePtr copyOf(const DevicePtr& tree, int number) {
        Core::DeviceList found;
        Schema::findDown(tree, TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DEVICE_NUMBER,
                         std::to_string(number), found);
        return found.empty() ? DevicePtr() : found.front();
    }
    DevicePtr nth(const char* type, const char* name, const std::string& value) {
        Core::DeviceList found;
        Schema::findDown(controller, TYPE, type, name, value, found);
        return found.empty() ? DevicePtr() : found.front();
    }
    DevicePtr array(int number) { return nth(SM::Array::ATTR_VALUE_TYPE_ARRAY, SM::Array::ATTR_NAME_ARRAY_NUMBER, std::to_string(number)); }
    DevicePtr logicalDrive(int number) {
        return nth(SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, SM::LogicalDrive::ATTR_NAME_DRIVE_NUMBER,
                   std::to_string(number));
    }
    DevicePtr cage(const std::string& port) {
        return nth(SM::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE, SM::DriveCage::ATTR_NAME_PORT, port);
    }
    DevicePtr enclosure(int boxIndex) {
        return nth(SM::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, SM::StorageEnclosure::ATTR_NAME_BOX_INDEX,
                   std::to_string(boxIndex));
    }

    // Performs the blink as its callers do: taken by name, both arguments set.
    Core::OperationReturn blink(const DevicePtr& device, const std::string& interval, const std::string& concatenate) {
        EXPECT_TRUE(device->hasOperation(AC::OPERATION_WRITE_DEVICE_BLINK));
        Common::shared_ptr<Core::DeviceOperation> op = device->getOperation(AC::OPERATION_WRITE_DEVICE_BLINK);
        set(*op, AC::ATTR_NAME_BLINK_INTERVAL, interval);
        set(*op, AC::ATTR_NAME_CONCATENATE, concatenate);
        return device->perform(op);
    }
    static void set(Core::DeviceOperation& op, const char* name, const std::string& value) {
        op.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                       Core::DeviceOperation::NamedValue(name, Core::AttributeValue(value))));
    }

    Sim::Maintenance& state() { return sim.Model().FindController("CD-MAIN")->maintenance; }
    const Sim::Blink& last() {
        EXPECT_FALSE(state().blinks.empty());
        return state().blinks.back();
    }
    // The controller's flag bytes as they stand, starting with given ones.
    void seed(std::uint32_t duration, const std::vector<std::uint8_t>& flags) {
        state().duration = duration;
        state().writtenMs = sim.SimClock().MonotonicMilliseconds();
        state().flags = flags;
        state().flags.resize(128, 0);
    }

    DevicePtr controller;
};

typedef std::vector<std::uint16_t> Drives;

TEST_F(DeviceBlink, EachKindBlinksItsDrives) {
    const struct {
        const char* what;
        DevicePtr device;
        Drives drives;
    } cases[] = {
        // Every physical drive below the controller; the tape is none.
        {"controller", controller, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"array with a spare", array(0), {0, 1, 2, 4}},
        {"array with a transient drive", array(1), {6, 7}},
        {"RAID 5 logical drive: data and spare", logicalDrive(0), {0, 1, 2, 4}},
        {"RAID 1 logical drive without spares", logicalDrive(2), {6, 7}},
        {"drive cage", cage("1I"), {0, 1, 2, 3}},
        {"enclosure", enclosure(1), {4, 5}},
        {"physical drive", drive(6), {6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.device.get());
        EXPECT_TRUE(blink(c.device, "3600", AC::ATTR_VALUE_CONCATENATE_FALSE));
        EXPECT_EQ(last().drives, c.drives);
        EXPECT_EQ(last().duration, 36001u);
        EXPECT_EQ(last().interval, 3600u);
    }
}

TEST_F(DeviceBlink, RulesOfTheMaintenanceWrite) {
    // Drive 0, the one chosen, blinks and runs load test B (bit 2); drive 3
    // blinks; drive 5 runs load test A (bit 1).
    const struct {
        const char* what;
        std::uint32_t readDuration;
        const char* interval;
        const char* concatenate;
        std::uint32_t duration;
        std::uint8_t drive0, drive3, drive5;
    } cases[] = {
        {"replace", 20001, "20", AC::ATTR_VALUE_CONCATENATE_FALSE, 201, 1, 0, 0},
        {"add", 20001, "20", AC::ATTR_VALUE_CONCATENATE_TRUE, 201, 5, 1, 2},
        {"remove", 20001, "0", AC::ATTR_VALUE_CONCATENATE_TRUE, 20001, 4, 1, 2},
        {"replacing switch-off", 20001, "0", AC::ATTR_VALUE_CONCATENATE_FALSE, 1, 1, 0, 0},
        {"replacing switch-off of a maximal blink", 864001, "0", AC::ATTR_VALUE_CONCATENATE_FALSE, 864001, 4, 1, 2},
        {"unknown concatenate text replaces", 20001, "20", "yes", 201, 1, 0, 0},
        {"blanks and sign", 20001, "  +15", AC::ATTR_VALUE_CONCATENATE_FALSE, 151, 1, 0, 0},
        {"trailing letter", 20001, "15x", AC::ATTR_VALUE_CONCATENATE_FALSE, 151, 1, 0, 0},
        {"no digits", 20001, "", AC::ATTR_VALUE_CONCATENATE_FALSE, 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seed(c.readDuration, {5, 0, 0, 1, 0, 2});
        ASSERT_TRUE(blink(drive(0), c.interval, c.concatenate));
        EXPECT_EQ(state().duration, c.duration);
        EXPECT_EQ(state().flags[0], c.drive0);
        EXPECT_EQ(state().flags[3], c.drive3);
        EXPECT_EQ(state().flags[5], c.drive5);
    }
}

TEST_F(DeviceBlink, AFailedSenseWritesNothing) {
    sim.Model().FindController("CD-MAIN")->failingReads = {0x17};
    const Core::OperationReturn result = blink(drive(0), "20", AC::ATTR_VALUE_CONCATENATE_FALSE);
    EXPECT_FALSE(result);
    EXPECT_TRUE(state().blinks.empty());
}

TEST_F(DeviceBlink, ABlinkRunsOutOnTheHostClock) {
    ASSERT_TRUE(blink(drive(0), "20", AC::ATTR_VALUE_CONCATENATE_FALSE));
    sim.SimClock().Advance(10 * 1000);
    ASSERT_TRUE(blink(drive(1), "20", AC::ATTR_VALUE_CONCATENATE_TRUE));
    EXPECT_EQ(last().drives, (Drives{0, 1})) << "still blinking after 10 s";
    sim.SimClock().Advance(21 * 1000);
    ASSERT_TRUE(blink(drive(2), "20", AC::ATTR_VALUE_CONCATENATE_TRUE));
    EXPECT_EQ(last().drives, Drives{2}) << "run out after 20 s";
}

TEST_F(DeviceBlink, TheFilterJudgesTheControllerAndThePort) {
    namespace R = Interface::StorageMod::UnavailableOperationReason;
    const char* const MIXED = AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED;
    const std::string MIXED_TRUE = "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE";
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> controllerAttributes;
        bool available;
        std::string reason;
        std::string comment;
    } cases[] = {
        {"a plain controller", {}, true, "", ""},
        {"LED support outweighs HBA mode",
         {{"ATTR_NAME_HBA_MODE_LED_SUPPORT", "ATTR_VALUE_HBA_MODE_LED_SUPPORT_TRUE"},
          {AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA}},
         true, "", ""},
        {"other adapter", {{"ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_GENERIC_ARRAY_CONTROLLER"}}, false,
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
         "Top level device must be a Korrid/HBA controller or support HBA mode blinking."},
        {"HBA mode", {{AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA}}, false,
         R::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE, "Cannot blink LEDs in HBA mode"},
        {"HBA mode after reboot", {{AC::ATTR_NAME_PENDING_CONTROLLER_MODE, AC::ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA}},
         false, R::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_PENDING_HBA_MODE,
         "Cannot blink LEDs if the controller is scheduled to be in HBA mode after the next reboot"},
        {"mixed mode without any port", {{MIXED, MIXED_TRUE}}, false,
         R::ATTR_VALUE_UNAVAILABLE_REASON_ALL_PORTS_IN_HBA_MODE, "Cannot blink LEDs if all ports are in HBA mode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DevicePtr copy = root->clone();
        DevicePtr ctrl = arrayControllerFinder(Schema::findUp(copyOf(copy, 0), TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
        for (const auto& a : c.controllerAttributes)
            ctrl->Receive(Core::Attribute(a.first, Core::AttributeValue(a.second)));
        const Core::FilterReturn verdict =
            controller->getOperation(AC::OPERATION_WRITE_DEVICE_BLINK)->pFilter()->apply(copyOf(copy, 0));
        EXPECT_EQ(static_cast<bool>(verdict), c.available);
        EXPECT_EQ(verdict.getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON), c.reason);
        EXPECT_EQ(verdict.getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT), c.comment);
    }
}

} // namespace
