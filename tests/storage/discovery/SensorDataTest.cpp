#include <gtest/gtest.h>

#include "storage/discovery/SensorData.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/Server.h"
#include "tests/storage/SchemaSimFixture.h"

using namespace SchemaTest;

namespace {
class SensorDataTest : public SchemaSim {
public:
    SensorDataTest() : SchemaSim(R"({"controllers": [{"serial": "SC1", "productId": "VEK RAID 8i", "transport": "ciss"}]})") {}
    Common::shared_ptr<Core::Device> Controller() {
        return Common::shared_ptr<Core::Device>(new Schema::ArrayController(controllerHandle, false, 32, 128, "SC1"));
    }
};
} // namespace

TEST_F(SensorDataTest, ReadsEverySensorWithSelectorOne) {
    Common::shared_ptr<Core::Device> controller = Controller();
    SensorData sensors(controller);
    ASSERT_EQ(Sent(), 1u);
    EXPECT_EQ(At(0).cdb[0], 0x26);
    EXPECT_EQ(At(0).cdb[6], 0x78);
    EXPECT_EQ(At(0).cdb[9], 0x01);   // the selector in the unit's high byte
    ASSERT_EQ(sensors.GetCount(), 3u);
    const SensorData::SensorInfo* asic = sensors.GetInfo(1);
    ASSERT_NE(asic, nullptr);
    EXPECT_EQ(asic->bLocation, 1);
    EXPECT_EQ(static_cast<unsigned>(asic->dwCurrentTemperature), 58u);
    EXPECT_EQ(static_cast<unsigned>(asic->dwMaxTemperatureSincePowerOn), 71u);
    EXPECT_EQ(static_cast<unsigned>(asic->wControllerTemperature), 1u);
    EXPECT_EQ(sensors.GetInfo(2)->bLocation, 6);
    EXPECT_EQ(sensors.GetInfo(3), nullptr);
}

TEST_F(SensorDataTest, Counts) {
    struct Case {
        const char* name;
        std::vector<Sim::Sensor> sensors;
        int claimed;   // -1: as many as the records
        unsigned count;
    } cases[] = {
        {"none", {}, -1, 0},
        {"location 9 is kept as it came", {{9, 30, 30, 0}}, -1, 1},
        {"thirty-three claimed: nothing", {{1, 30, 30, 0}}, 33, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model().sensors = c.sensors;
        if (c.claimed >= 0) Model().sensorCount = static_cast<std::uint32_t>(c.claimed);
        SensorData sensors(Controller());
        EXPECT_EQ(sensors.GetCount(), c.count);
        EXPECT_EQ(sensors.GetInfo(0) != nullptr, c.count > 0);
        if (c.count) {
            EXPECT_EQ(sensors.GetInfo(0)->bLocation, 9);
        }
    }

    std::vector<Sim::Sensor> all;
    for (unsigned i = 0; i < 32; ++i)
        all.push_back({static_cast<std::uint8_t>(i % 8), 20 + i, 40 + i, 0});
    Model().sensors = all;
    Model().sensorCount.reset();
    SensorData full(Controller());
    ASSERT_EQ(full.GetCount(), 32u);
    EXPECT_EQ(static_cast<unsigned>(full.GetInfo(31)->dwMaxTemperatureSincePowerOn), 71u);
}

TEST_F(SensorDataTest, NotAControllerOrAFailedCommand) {
    SensorData onServer(Common::shared_ptr<Core::Device>(new Schema::Server()));
    EXPECT_EQ(onServer.GetCount(), 0u);
    EXPECT_EQ(Sent(), 0u);

    Model().unitAttentions = 1000;   // every command refused
    SensorData refused(Controller());
    EXPECT_EQ(refused.GetCount(), 0u);
    EXPECT_EQ(refused.GetInfo(0), nullptr);
}
