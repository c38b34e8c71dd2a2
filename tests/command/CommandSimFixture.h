#ifndef VEK_TESTS_COMMAND_COMMANDSIMFIXTURE_H
#define VEK_TESTS_COMMAND_COMMANDSIMFIXTURE_H

// A simulated host with one emulated controller behind a CISS driver node,
// a SAS and a SATA drive behind it, and handles to reach them.

#include <string>

#include "tests/command/CissSimHost.h"

namespace CommandTest {

inline Sim::Scenario OneController() {
    return CissSim::ScenarioOf(R"({"controllers": [{"serial": "S1", "productId": "VEK RAID 8i", "firmware": "8.32", "inquiry": true,
        "transport": "ciss",
        "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 1000, "interface": "SAS", "model": "SASDRIVE",
                    "serial": "SAS0001", "firmware": "A1"},
                   {"port": "1I", "box": 1, "bay": 2, "blocks": 2000, "interface": "SATA", "model": "SATA MODEL X",
                    "serial": "1S2N", "firmware": "FW01"}]}]})");
}

inline std::string Handle(const std::string& key, const std::string& address, const std::string& type) {
    return CissSim::Handle(key, address, type);
}

class SimController : public CissSim::Test {
protected:
    SimController() : CissSim::Test(OneController()) {}

    // Switches the cache on for the controller's device unique key.
    void CacheOn(const std::string& handle) {
        SetCommandCacheState(true);
        SetDefaultCacheFlag(true);
        InsertCacheState(handle);
    }

    const std::string controller = Handle("CTRL-S1", "CISS:0000000000000000", "ARRAY_CONTROLLER");
    // Drive indices 0 and 1 carry the LUNs 0x100 and 0x101.
    const std::string sasDrive = Handle("CTRL-S1", "CISS:0000000000000001", "PHYSICAL_DRIVE");
    const std::string sataDrive = Handle("CTRL-S1", "CISS:0000000000000101", "PHYSICAL_DRIVE");
};

} // namespace CommandTest

#endif
