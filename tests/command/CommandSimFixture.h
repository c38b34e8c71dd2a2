#ifndef VEK_TESTS_COMMAND_COMMANDSIMFIXTURE_H
#define VEK_TESTS_COMMAND_COMMANDSIMFIXTURE_H

// A simulated host with one emulated controller behind a CISS driver node,
// a SAS and a SATA drive behind it, and handles to reach them.

#include <gtest/gtest.h>

#include <string>

#include "command/ReadCommandCache.h"
#include "foundation/DebugLogger.h"
#include "foundation/OutputStream.h"
#include "sim/Host.h"
#include "system/sysmodutils.h"

namespace CommandTest {

inline Sim::Scenario OneController() {
    Sim::Scenario s;
    std::string error;
    bool ok = Sim::Scenario::Parse(R"({"controllers": [{"serial": "S1", "model": "VEK RAID 8i", "firmware": "8.32", "inquiry": true,
        "transport": "ciss",
        "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 1000, "interface": "SAS", "model": "SASDRIVE",
                    "serial": "SAS0001", "firmware": "A1"},
                   {"port": "1I", "box": 1, "bay": 2, "blocks": 2000, "interface": "SATA", "model": "SATA MODEL X",
                    "serial": "1S2N", "firmware": "FW01"}]}]})",
                                   s, error);
    EXPECT_TRUE(ok) << error;
    return s;
}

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

class SimController : public ::testing::Test {
protected:
    SimController() : sim(OneController()) {}

    void SetUp() override {
        sim.Install();
        Sim::DeviceBinding driver;
        driver.controller = 0;
        driver.transport = "ciss";
        sim.AddCharDevice("/dev/ciss0", 104, 0, driver);
        sim.Controllers().ClearHistory();
        sim.SimClock().ClearSleeps();
        SetCommandCacheState(false);
    }

    void TearDown() override {
        SetCommandCacheState(false);
        Common::DebugLogger::UnRegisterAllDebugOutputStreams();
    }

    // Captures the command log.
    Common::shared_ptr<Common::OutputStreamToBuffer> CaptureCommandLog() {
        Common::shared_ptr<Common::OutputStreamToBuffer> log(new Common::OutputStreamToBuffer());
        Common::DebugLogger::RegisterDebugOutputStream(Common::DebugLogger::LevelCommand, log);
        return log;
    }

    std::size_t Sent() { return sim.Controllers().History().size(); }
    const Sim::Command& Last() { return sim.Controllers().History().back(); }

    // Switches the cache on for the controller's device unique key.
    void CacheOn(const std::string& handle) {
        SetCommandCacheState(true);
        SetDefaultCacheFlag(true);
        InsertCacheState(handle);
    }

    Sim::Host sim;
    const std::string controller = Handle("CTRL-S1", "CISS:0000000000000000", "ARRAY_CONTROLLER");
    // Drive indices 0 and 1 carry the LUNs 0x100 and 0x101.
    const std::string sasDrive = Handle("CTRL-S1", "CISS:0000000000000001", "PHYSICAL_DRIVE");
    const std::string sataDrive = Handle("CTRL-S1", "CISS:0000000000000101", "PHYSICAL_DRIVE");
};

} // namespace CommandTest

#endif
