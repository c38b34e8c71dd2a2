#include <gtest/gtest.h>

#include <cstdio>

#include "sim/Host.h"

namespace {

TEST(SimPciRoad, PublishesTheListAndConfigurationOfEveryController) {
    Sim::Scenario s;
    std::string error;
    ASSERT_TRUE(Sim::Scenario::Parse(R"({"controllers": [
        {"serial": "A", "driver": "qrdv",
         "pci": {"vendor": "0x9005", "device": "0x028f", "subvendor": "0x1d49", "subdevice": "0x0600",
                 "address": "0000:0b:1c.2"}},
        {"serial": "B", "pci": {"vendor": "0x9005", "device": "0x0290"}}]})", s, error)) << error;
    Sim::Host sim(s);

    std::vector<std::string> lines;
    ASSERT_TRUE(sim.ReadLines("/proc/bus/pci/devices", lines));
    ASSERT_EQ(lines.size(), 2u);
    unsigned lead, bus, devfn, id;
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "%4x%2x\t%2x\t%x", &lead, &bus, &devfn, &id), 4) << lines[0];
    EXPECT_EQ(bus, 0x0Bu);
    EXPECT_EQ(devfn, (0x1Cu << 3) | 2);
    EXPECT_EQ(id, 0x9005028Fu);
    EXPECT_NE(lines[0].find("qrdv"), std::string::npos);
    ASSERT_EQ(std::sscanf(lines[1].c_str(), "%4x%2x\t%2x\t%x", &lead, &bus, &devfn, &id), 4) << lines[1];
    EXPECT_EQ(bus, 4u);   // no address: bus 3 + index

    std::string config;
    ASSERT_TRUE(sim.ReadFile("/proc/bus/pci/0b/1c.2", config));
    ASSERT_EQ(config.size(), 256u);
    EXPECT_EQ(static_cast<unsigned char>(config[0x2C]), 0x49);
    EXPECT_EQ(static_cast<unsigned char>(config[0x2D]), 0x1D);
    EXPECT_EQ(static_cast<unsigned char>(config[0x2E]), 0x00);
    EXPECT_EQ(static_cast<unsigned char>(config[0x2F]), 0x06);

    std::string text, real;
    ASSERT_TRUE(sim.ReadFile("/sys/bus/pci/devices/0000:0b:1c.2/subsystem_device", text));
    EXPECT_EQ(text, "0x0600\n");
    ASSERT_TRUE(sim.RealPath("/sys/bus/pci/devices/0000:0b:1c.2/driver", real));
    EXPECT_EQ(real, "/sys/bus/pci/drivers/qrdv");
    ASSERT_TRUE(sim.RealPath("/sys/bus/pci/drivers/qrdv/0000:0b:1c.2", real));
    EXPECT_EQ(real, "/sys/devices/pci0000:00/0000:0b:1c.2");
}

} // namespace
