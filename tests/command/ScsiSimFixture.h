#ifndef VEK_TESTS_COMMAND_SCSISIMFIXTURE_H
#define VEK_TESTS_COMMAND_SCSISIMFIXTURE_H

// A simulated host with one emulated controller: a 512-byte-block SAS
// drive, a 4096-byte-block SAS drive and a SATA drive, an enclosure
// processor, and one logical drive, with SCSI access to each.

#include <cstdint>
#include <string>
#include <vector>

#include "command/SCSIDevice.h"
#include "tests/command/CissSimHost.h"

namespace ScsiTest {

inline Sim::Scenario Scenario() {
    return CissSim::ScenarioOf(R"({"controllers": [{"serial": "SC1", "productId": "VEK RAID 8i", "firmware": "8.32",
        "transport": "ciss",
        "enclosures": [{"port": "1I", "box": 1, "bays": 4, "vendor": "VEK", "model": "BP4", "serial": "EN01",
                        "firmware": "1.04"}],
        "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 1000000, "blockSize": 512, "interface": "SAS",
                    "model": "VK500", "serial": "SAS0001", "firmware": "A1",
                    "options": {"sanitizeSupport": 55}},
                   {"port": "1I", "box": 1, "bay": 2, "blocks": 500000, "blockSize": 4096, "interface": "SAS",
                    "model": "VK4K", "serial": "SAS4K02", "firmware": "B2"},
                   {"port": "1I", "box": 1, "bay": 3, "blocks": 2000000, "interface": "SATA", "model": "VKSATA",
                    "serial": "SATA003", "firmware": "C3"}],
        "arrays": [{"id": "A", "drives": ["1I:1:1"],
                    "logicalDrives": [{"number": 1, "raid": "0", "blocks": 900000}]}]}]})");
}

inline std::string Handle(const std::string& address, const std::string& type) {
    return CissSim::Handle("KEY-SC1", address, type);
}

class ScsiSim : public CissSim::Test {
public:
    ScsiSim() : CissSim::Test(Scenario()) {}

    Sim::PhysicalDrive& Drive(std::size_t i) { return Model().drives[i]; }
    Sim::Enclosure& Enclosure() { return Model().enclosures[0]; }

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
