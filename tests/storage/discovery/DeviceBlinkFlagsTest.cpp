// Where the device blink puts a drive's flag byte: on a controller of more
// than 128 physical devices the extended flag array holds every entry.

#include <gtest/gtest.h>

#include <string>

#include "storage/discovery/DiscoverArray.h"
#include "storage/operations/commands/WriteDeviceBlink.h"
#include "storage/registration/StorageModOperationNames.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
using DiscoverySim::DevicePtr;

const char* const kHost = R"({"controllers": [
  {"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 5, "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "drives": [
     {"port": "2I", "box": 0, "bay": 1, "blocks": 2000000, "model": "M", "serial": "D0"},
     {"port": "2I", "box": 0, "bay": 2, "blocks": 2000000, "model": "M", "serial": "D1", "index": 200}],
   "arrays": [{"id": "A", "drives": ["2I:0:1", "2I:0:2"], "logicalDrives": [{"number": 1, "raid": "1", "blocks": 1000}]}]}]})";

class DeviceBlinkFlags : public DiscoverySim::Test {
protected:
    DeviceBlinkFlags() : DiscoverySim::Test(kHost) {}
};

TEST_F(DeviceBlinkFlags, BeyondOneHundredTwentyEightDevicesTheExtendedArrayHoldsTheFlags) {
    DiscoverControllers();
    DevicePtr controller = FirstController();
    ASSERT_TRUE(controller.get());
    ASSERT_TRUE(Run<Operations::DiscoverArray>(controller));
    std::vector<DevicePtr> arrays = Below(controller, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
    ASSERT_EQ(arrays.size(), 1u);

    Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteDeviceBlink());
    op->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::DeviceOperation::NamedValue(AC::ATTR_NAME_BLINK_INTERVAL, Core::AttributeValue(std::string("60")))));
    ASSERT_TRUE(arrays.front()->perform(op));

    const Sim::Maintenance& m = sim.Model().FindController("C1")->maintenance;
    ASSERT_EQ(m.blinks.size(), 1u);
    EXPECT_EQ(m.blinks.back().drives, (std::vector<std::uint16_t>{0, 200}));
    EXPECT_EQ(m.blinks.back().duration, 601u);
}

TEST_F(DeviceBlinkFlags, IntervalsOutsideTheOfferedRangeAreRefusedBeforeAnythingIsSent) {
    DiscoverControllers();
    DevicePtr controller = FirstController();
    ASSERT_TRUE(controller.get());
    const struct {
        const char* interval;
        bool taken;
        std::uint32_t duration;
    } cases[] = {
        // A switch-off ahead of the maximal blink: afterwards it would only unmark.
        {"0", true, 1},          {" -0", true, 1},         {"000086400", true, 864001},
        {"86400", true, 864001}, {"86401", false, 0},      {"-1", false, 0},
        {"4294967296", false, 0}, {"429496729600", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interval);
        sim.Controllers().ClearHistory();
        const std::size_t before = sim.Model().FindController("C1")->maintenance.blinks.size();
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteDeviceBlink());
        op->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::DeviceOperation::NamedValue(AC::ATTR_NAME_BLINK_INTERVAL, Core::AttributeValue(std::string(c.interval)))));
        const Core::OperationReturn result = controller->perform(op);
        const Sim::Maintenance& m = sim.Model().FindController("C1")->maintenance;
        if (c.taken) {
            EXPECT_TRUE(result);
            ASSERT_EQ(m.blinks.size(), before + 1);
            EXPECT_EQ(m.blinks.back().duration, c.duration);
        } else {
            EXPECT_EQ(result.getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_STATUS),
                      Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
            EXPECT_EQ(result.getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_ARGUMENT_NAME),
                      AC::ATTR_NAME_BLINK_INTERVAL);
            EXPECT_EQ(m.blinks.size(), before);
            EXPECT_EQ(sim.Controllers().History().size(), 0u);
        }
    }
}

} // namespace

namespace {

bool isDefault(const Common::shared_ptr<Core::Capability>& cls, const std::string& value) {
    Common::shared_ptr<Core::Capability> instance = cls->findInstanceAttribute(value);
    return instance.get() && instance->hasAttributeAndIs(Interface::ZELTMod::Capability::ATTR_NAME_DEFAULT_VALUE,
                                                         Interface::ZELTMod::Capability::ATTR_VALUE_DEFAULT_VALUE_TRUE);
}

TEST(DeviceBlinkCapability, OffersAnOpenIntervalAndTheTwoConcatenateValues) {
    namespace Cap = Interface::ZELTMod::Capability;
    Operations::WriteDeviceBlink op;
    Common::shared_ptr<Core::Capability> root = op.getCapabilityPtr(Common::shared_ptr<Core::Device>());
    ASSERT_EQ(root->size(), 2u);
    Common::shared_ptr<Core::Capability> interval = root->findChildCapabilityClass(AC::ATTR_NAME_BLINK_INTERVAL, false);
    ASSERT_TRUE(interval.get());
    EXPECT_EQ(interval->getValueFor(Cap::ATTR_NAME_MAXIMUM_VALUE), "86400");
    EXPECT_EQ(interval->getValueFor(Cap::ATTR_NAME_MINIMUM_VALUE), "0");
    EXPECT_TRUE(isDefault(interval, "0"));
    Common::shared_ptr<Core::Capability> concatenate = root->findChildCapabilityClass(AC::ATTR_NAME_CONCATENATE, false);
    ASSERT_TRUE(concatenate.get());
    EXPECT_EQ(concatenate->size(), 2u);
    EXPECT_TRUE(isDefault(concatenate, AC::ATTR_VALUE_CONCATENATE_FALSE));
    ASSERT_TRUE(concatenate->findInstanceAttribute(AC::ATTR_VALUE_CONCATENATE_TRUE).get());
    EXPECT_FALSE(isDefault(concatenate, AC::ATTR_VALUE_CONCATENATE_TRUE));
}

} // namespace
