#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/discovery/DiscoverSensors.h"
#include "storage/schema/Sensor.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace SN = Interface::StorageMod::Sensor;
typedef DiscoverySim::DevicePtr DevicePtr;

// Inlet, chip (copied into the controller), cache (not copied), an unknown
// location code and a capacitor.
std::string Scenario() {
    return R"({"controllers": [
  {"serial": "T1", "productId": "VEK RAID 8i", "firmware": "2.10", "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "sensors": [
     {"location": 0, "current": 0, "highest": 31},
     {"location": 1, "current": 58, "highest": 71, "feedsController": 1},
     {"location": 6, "current": 40, "highest": 45},
     {"location": 12, "current": 33, "highest": 34, "feedsController": 1},
     {"location": 7, "current": 29, "highest": 30, "feedsController": 256}]}]})";
}

class Sensors : public DiscoverySim::Test {
protected:
    Sensors() : DiscoverySim::Test(Scenario()) {}

    void SetUp() override {
        DiscoverySim::Test::SetUp();
        DiscoverControllers();
        controller = FirstController();
        ASSERT_TRUE(controller.get());
        SetTrue(controller, AC::ATTR_NAME_BMIC_SENSOR_SUPPORTED);
    }
    std::vector<DevicePtr> SensorsBelow() {
        std::vector<DevicePtr> out;
        for (const DevicePtr& c : Children(controller))
            if (dynamic_cast<Schema::Sensor*>(c.get()))
                out.push_back(c);
        return out;
    }
    std::vector<std::string> Values(const char* name) {
        std::vector<std::string> out;
        for (const DevicePtr& s : SensorsBelow())
            out.push_back(s->getValueFor(name));
        return out;
    }

    DevicePtr controller;
};

TEST_F(Sensors, OneChildPerRecordInIndexOrder) {
    controller->Receive(Core::Attribute(AC::ATTR_NAME_CACHE_MODULE_TEMPERATURE, Core::AttributeValue(std::string("11"))));
    ASSERT_TRUE(Run<Operations::DiscoverSensors>(controller));
    EXPECT_EQ(std::vector<std::string>({"0", "1", "2", "3", "4"}), Values(SN::ATTR_NAME_SENSOR_ID));
    EXPECT_EQ(std::vector<std::string>({SN::ATTR_VALUE_SENSOR_LOCATION_INLET_AMBIENT, SN::ATTR_VALUE_SENSOR_LOCATION_ASIC,
                                        SN::ATTR_VALUE_SENSOR_LOCATION_CACHE, SN::ATTR_VALUE_SENSOR_LOCATION_UNKNOWN,
                                        SN::ATTR_VALUE_SENSOR_LOCATION_CAPACITOR}),
              Values(SN::ATTR_NAME_SENSOR_LOCATION));
    EXPECT_EQ(std::vector<std::string>({"0", "58", "40", "33", "29"}), Values(SN::ATTR_NAME_SENSOR_CURRENT_VALUE))
        << "a reading of 0 is published";
    EXPECT_EQ(std::vector<std::string>({"31", "71", "45", "34", "30"}), Values(SN::ATTR_NAME_SENSOR_MAX_VALUE_SINCE_POWER_ON));

    // Legacy values: only where the word at 13 is nonzero.
    EXPECT_EQ("58", controller->getValueFor(AC::ATTR_NAME_CONTROLLER_TEMPERATURE));
    EXPECT_EQ("11", controller->getValueFor(AC::ATTR_NAME_CACHE_MODULE_TEMPERATURE)) << "word 0 leaves it as it was";
    EXPECT_EQ("29", controller->getValueFor(AC::ATTR_NAME_SUPERCAP_TEMPERATURE)) << "the high byte of the word counts";

    // Again: the same children, no more.
    ASSERT_TRUE(Run<Operations::DiscoverSensors>(controller));
    EXPECT_EQ(5u, SensorsBelow().size());
}

TEST_F(Sensors, WithoutSupportNoCommandIsSent) {
    controller->Clear(AC::ATTR_NAME_BMIC_SENSOR_SUPPORTED);
    sim.Controllers().ClearHistory();
    ASSERT_TRUE(Run<Operations::DiscoverSensors>(controller));
    EXPECT_EQ(0u, Sent());
    EXPECT_TRUE(SensorsBelow().empty());
}

TEST_F(Sensors, AFailedSenseGivesNoSensorAndSuccess) {
    sim.Model().controllers[0].failingReads.push_back(0x78);
    EXPECT_TRUE(Run<Operations::DiscoverSensors>(controller));
    EXPECT_TRUE(SensorsBelow().empty());
}

TEST_F(Sensors, ThirtyTwoRecordsAreRead) {
    std::vector<Sim::Sensor> full(32);
    for (std::size_t i = 0; i < full.size(); ++i)
        full[i].current = static_cast<std::uint32_t>(i);
    sim.Model().controllers[0].sensors = full;
    ASSERT_TRUE(Run<Operations::DiscoverSensors>(controller));
    ASSERT_EQ(32u, SensorsBelow().size());
    EXPECT_EQ("31", SensorsBelow().back()->getValueFor(SN::ATTR_NAME_SENSOR_CURRENT_VALUE));
}

TEST_F(Sensors, ACountAbove32GivesNone) {
    sim.Model().controllers[0].sensorCount = 33;
    ASSERT_TRUE(Run<Operations::DiscoverSensors>(controller));
    EXPECT_TRUE(SensorsBelow().empty());
}

} // namespace
