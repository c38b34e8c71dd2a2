#ifndef VEK_TESTS_COMMAND_SCSISIMFIXTURE_H
#define VEK_TESTS_COMMAND_SCSISIMFIXTURE_H

// A simulated host with one emulated controller: a 512-byte-block SAS
// drive, a 4096-byte-block SAS drive and a SATA drive, an enclosure
// processor, and one logical drive, with SCSI access to each.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/ReadCommandCache.h"
#include "command/SCSIDevice.h"
#include "foundation/DebugLogger.h"
#include "foundation/OutputStream.h"
#include "sim/Host.h"
#include "system/sysmodutils.h"

namespace ScsiTest {

inline Sim::Scenario Scenario() {
    Sim::Scenario s;
    std::string error;
    bool ok = Sim::Scenario::Parse(R"({"controllers": [{"serial": "SC1", "model": "VEK RAID 8i", "firmware": "8.32",
        "transport": "ciss",
        "enclosures": [{"port": "1I", "box": 1, "bays": 4, "vendor": "VEK", "model": "BP4", "serial": "EN01",
                        "firmware": "1.04"}],
        "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 1000000, "blockSize": 512, "interface": "SAS",
                    "model": "VK500", "serial": "SAS0001", "firmware": "A1"},
                   {"port": "1I", "box": 1, "bay": 2, "blocks": 500000, "blockSize": 4096, "interface": "SAS",
                    "model": "VK4K", "serial": "SAS4K02", "firmware": "B2"},
                   {"port": "1I", "box": 1, "bay": 3, "blocks": 2000000, "interface": "SATA", "model": "VKSATA",
                    "serial": "SATA003", "firmware": "C3"}],
        "arrays": [{"id": "A", "drives": ["1I:1:1"],
                    "logicalDrives": [{"number": 1, "raid": "0", "blocks": 900000}]}]}]})",
                                   s, error);
    EXPECT_TRUE(ok) << error;
    return s;
}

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

class ScsiSim : public ::testing::Test {
public:
    ScsiSim() : sim(Scenario()) {}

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

    Common::shared_ptr<Common::OutputStreamToBuffer> CaptureCommandLog() {
        Common::shared_ptr<Common::OutputStreamToBuffer> log(new Common::OutputStreamToBuffer());
        Common::DebugLogger::RegisterDebugOutputStream(Common::DebugLogger::LevelCommand, log);
        return log;
    }

    Sim::Controller& Model() { return sim.Model().controllers[0]; }
    nlohmann::json& DriveOptions(std::size_t i) { return Model().drives[i].options; }
    nlohmann::json& EnclosureOptions() { return Model().enclosures[0].options; }

    std::size_t Sent() { return sim.Controllers().History().size(); }
    const Sim::Command& Last() { return sim.Controllers().History().back(); }
    const Sim::Command& At(std::size_t i) { return sim.Controllers().History()[i]; }
    std::vector<std::uint32_t> Sleeps() { return sim.SimClock().Sleeps(); }

    Sim::Host sim;
    ConcreteSCSIDevice controller{Handle("CISS:0000000000000000", "ARRAY_CONTROLLER")};
    // Device indices 0, 1 and 2 carry the LUNs 100h, 101h and 102h; the
    // enclosure processor follows the drives.
    ConcreteSCSIDevice drive{Handle("CISS:0000000000000001", "PHYSICAL_DRIVE")};
    ConcreteSCSIDevice drive4k{Handle("CISS:0000000000000101", "PHYSICAL_DRIVE")};
    ConcreteSCSIDevice sata{Handle("CISS:0000000000000201", "PHYSICAL_DRIVE")};
    ConcreteSCSIDevice sep{Handle("CISS:0000000000000301", "SEP")};
    ConcreteSCSIDevice logical{Handle("CISS:0000004000000000", "LOGICAL_DRIVE")};
};

inline std::vector<std::uint8_t> Bytes(std::initializer_list<int> list) {
    std::vector<std::uint8_t> v;
    for (int b : list) v.push_back(static_cast<std::uint8_t>(b));
    return v;
}

} // namespace ScsiTest

#endif
