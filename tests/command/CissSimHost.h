#ifndef VEK_TESTS_COMMAND_CISSSIMHOST_H
#define VEK_TESTS_COMMAND_CISSSIMHOST_H

// A simulated host whose emulated controller 0 sits behind the CISS driver
// node /dev/ciss0, and handles that address it and the devices behind it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "command/ReadCommandCache.h"
#include "foundation/DebugLogger.h"
#include "foundation/OutputStream.h"
#include "sim/host/Host.h"
#include "system/SysModUtils.h"
#include "tests/command/FreshCommandCache.h"

namespace CissSim {

// Handle fields as discovery fills them for a device behind the controller.
inline std::string Handle(const std::string& key, const std::string& address, const std::string& type) {
    Core::SysMod::PropertyTable t;
    t[Core::SysMod::PROP_DEVICE_BASE_ID] = key;
    t[Core::SysMod::PROP_DEVICE_NODE] = "/dev/ciss0";
    t[Core::SysMod::PROP_PROTOCOL_TYPE] = "0";
    t[Core::SysMod::PROP_PROTOCOL_ADDRESS] = address;
    t[Core::SysMod::PROP_PARENT_PROTOCOL_ADDRESS] = "CISS:0000000000000000";
    t[Core::SysMod::PROP_DEVICE_TYPE] = type;
    return Core::SysMod::toDeviceInfo(t);
}

// Binds /dev/sg0 to emulated controller 0 and gives the handle that reaches
// the controller through it as a SCSI generic node.
inline std::string ScsiGenericHandle(Sim::Host& sim, const std::string& key) {
    Sim::DeviceBinding sg;
    sg.controller = 0;
    sg.transport = "sg";
    sim.AddCharDevice("/dev/sg0", 21, 0, sg);
    Core::SysMod::PropertyTable t;
    t[Core::SysMod::PROP_DEVICE_BASE_ID] = key;
    t[Core::SysMod::PROP_DEVICE_NODE] = "/dev/sg0";
    t[Core::SysMod::PROP_PROTOCOL_TYPE] = "5";
    t[Core::SysMod::PROP_PROTOCOL_ADDRESS] = "SCSI:0:0:0";
    t[Core::SysMod::PROP_PARENT_PROTOCOL_ADDRESS] = "SCSI:0:0:0";
    t[Core::SysMod::PROP_DEVICE_TYPE] = "ARRAY_CONTROLLER";
    return Core::SysMod::toDeviceInfo(t);
}

inline Sim::Scenario ScenarioOf(const std::string& json) {
    Sim::Scenario s;
    std::string error;
    EXPECT_TRUE(Sim::Scenario::Parse(json, s, error)) << error;
    return s;
}

// Installs the host with the controller bound, no command history and no
// recorded sleeps, and the read-command cache off.
class Test : public ::testing::Test {
public:
    explicit Test(const Sim::Scenario& scenario) : sim(scenario) {}

    void SetUp() override {
        sim.Install();
        Sim::DeviceBinding driver;
        driver.controller = 0;
        driver.transport = "ciss";
        sim.AddCharDevice("/dev/ciss0", 104, 0, driver);
        sim.Controllers().ClearHistory();
        sim.SimClock().ClearSleeps();
        ResetCommandCache();
    }
    void TearDown() override {
        ResetCommandCache();
        Common::DebugLogger::UnRegisterAllDebugOutputStreams();
    }

    // Captures the command log.
    Common::shared_ptr<Common::OutputStreamToBuffer> CaptureCommandLog() {
        Common::shared_ptr<Common::OutputStreamToBuffer> log(new Common::OutputStreamToBuffer());
        Common::DebugLogger::RegisterDebugOutputStream(Common::DebugLogger::LevelCommand, log);
        return log;
    }

    Sim::Controller& Model() { return sim.Model().controllers[0]; }
    std::size_t Sent() { return sim.Controllers().History().size(); }
    const Sim::Command& Last() { return sim.Controllers().History().back(); }
    const Sim::Command& At(std::size_t i) { return sim.Controllers().History()[i]; }
    std::vector<std::uint32_t> Sleeps() { return sim.SimClock().Sleeps(); }

    Sim::Host sim;
};

} // namespace CissSim

#endif
