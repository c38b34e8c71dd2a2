#ifndef VEK_TESTS_SYSTEM_SIMFIXTURE_H
#define VEK_TESTS_SYSTEM_SIMFIXTURE_H

// A simulated host with one emulated controller behind a driver node, a
// block SCSI generic node and a SCSI generic node, and handles to reach it.

#include <gtest/gtest.h>

#include <string>

#include "sim/host/Host.h"
#include "system/SysModUtils.h"

namespace SysTest {

inline Sim::Scenario OneController() {
    Sim::Scenario s;
    std::string error;
    bool ok = Sim::Scenario::Parse(R"({"controllers": [{"serial": "S1", "productId": "VEK RAID 8i", "transport": "ciss",
        "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 1000}]}]})", s, error);
    EXPECT_TRUE(ok) << error;
    return s;
}

class SimHost : public ::testing::Test {
protected:
    SimHost() : sim(OneController()) {}
    void SetUp() override {
        sim.Install();
        AddNode("/dev/ciss0", 104, 0, "ciss");
        AddNode("/dev/bsg/0:0:0:0", 250, 0, "bsg");
        AddNode("/dev/sg0", 21, 0, "sg");
        AddNode("/dev/mpt2ctl:0", 10, 220, "csmi");
        sim.Controllers().ClearHistory();
    }

    // A character node of the emulated controller on the given transport.
    void AddNode(const std::string& path, unsigned major, unsigned minor, const std::string& transport) {
        Sim::DeviceBinding binding;
        binding.controller = 0;
        binding.transport = transport;
        sim.AddCharDevice(path, major, minor, binding);
    }

    static std::string Handle(const std::string& node, const std::string& protocol, const std::string& address,
                              const std::string& parent = "", const std::string& type = "",
                              const std::string& bus = "") {
        Core::SysMod::PropertyTable t;
        t[Core::SysMod::PROP_DEVICE_BASE_ID] = "KEY";
        t[Core::SysMod::PROP_DEVICE_NODE] = node;
        t[Core::SysMod::PROP_PROTOCOL_TYPE] = protocol;
        t[Core::SysMod::PROP_PROTOCOL_ADDRESS] = address;
        t[Core::SysMod::PROP_PARENT_PROTOCOL_ADDRESS] = parent.empty() ? address : parent;
        t[Core::SysMod::PROP_DEVICE_TYPE] = type;
        t[Core::SysMod::PROP_BUS_TYPE] = bus;
        return Core::SysMod::toDeviceInfo(t);
    }

    const Sim::Command& Last() { return sim.Controllers().History().back(); }

    Sim::Host sim;
};

} // namespace SysTest

#endif
