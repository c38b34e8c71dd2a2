/*
 * Gives schema tests a host to send commands to and a way to see what was sent. The constructor
 * parses a JSON scenario into the host model, and SetUp then puts the device node in place. From
 * there Model() reaches the emulated state, while Sent() and At() read the command history.
 */
#ifndef VEK_TESTS_COMMAND_SCHEMA_SCHEMASIMFIXTURE_H
#define VEK_TESTS_COMMAND_SCHEMA_SCHEMASIMFIXTURE_H

// A simulated host with one emulated controller behind /dev/ciss0 and
// handles that address it and the devices behind it.

#include <gtest/gtest.h>

#include <string>

#include "command/ReadCommandCache.h"
#include "sim/Host.h"
#include "system/sysmodutils.h"

namespace SchemaTest {

inline std::string Handle(const std::string& address, const std::string& type) {
    Core::SysMod::PropertyTable t;
    t[Core::SysMod::PROP_DEVICE_BASE_ID] = "KEY-SC1";
    t[Core::SysMod::PROP_DEVICE_NODE] = "/dev/ciss0";
    t[Core::SysMod::PROP_PROTOCOL_TYPE] = "0";
    t[Core::SysMod::PROP_PROTOCOL_ADDRESS] = address;
    t[Core::SysMod::PROP_PARENT_PROTOCOL_ADDRESS] = "CISS:0000000000000000";
    t[Core::SysMod::PROP_DEVICE_TYPE] = type;
    return Core::SysMod::toDeviceInfo(t);
}

inline Sim::Scenario ScenarioOf(const std::string& json) {
    Sim::Scenario s;
    std::string error;
    // A scenario that does not parse marks the test failed but does not stop it.
    EXPECT_TRUE(Sim::Scenario::Parse(json, s, error)) << error;
    return s;
}

class SchemaSim : public ::testing::Test {
public:
    explicit SchemaSim(const std::string& json) : sim(ScenarioOf(json)) {}
    void SetUp() override {
        sim.Install();
        Sim::DeviceBinding driver;
        driver.controller = 0;
        driver.transport = "ciss";
        sim.AddCharDevice("/dev/ciss0", 104, 0, driver);
        // Sent() has to count from zero in the test body.
        sim.Controllers().ClearHistory();
        // With the cache on, a repeated read could be answered without a command.
        SetCommandCacheState(false);
    }
    void TearDown() override { SetCommandCacheState(false); }

    Sim::Controller& Model() { return sim.Model().controllers[0]; }
    std::size_t Sent() { return sim.Controllers().History().size(); }
    const Sim::Command& At(std::size_t i) { return sim.Controllers().History()[i]; }

    Sim::Host sim;
    const std::string controllerHandle = Handle("CISS:0000000000000000", "ARRAY_CONTROLLER");
};

} // namespace SchemaTest

#endif
