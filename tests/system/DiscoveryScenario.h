#ifndef VEK_TESTS_SYSTEM_DISCOVERYSCENARIO_H
#define VEK_TESTS_SYSTEM_DISCOVERYSCENARIO_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/scenario/Scenario.h"
#include "system/EsxiDiscovery.h"
#include "system/SysModUtils.h"

// A scenario from JSON text; fails the test on bad text.
inline Sim::Scenario ScenarioOf(const std::string& json) {
    Sim::Scenario s;
    std::string error;
    EXPECT_TRUE(Sim::Scenario::Parse(json, s, error)) << error;
    return s;
}

// The 28 fields of a handle.
inline std::vector<std::string> Fields(const std::string& handle) {
    std::string f[28];
    Core::SysMod::toPropertyTable(handle, f);
    return std::vector<std::string>(f, f + 28);
}

// The handle of the one array controller that adapter discovery finds with
// the base predicate.
inline std::string ControllerHandle() {
    Common::list<std::string> controllers, hbas, nvme, fourth;
    Interface::SysMod::Discovery::StorageAdapterDiscoveryPredicate base;
    Interface::SysMod::Discovery::DiscoverStorageAdapters(controllers, hbas, nvme, fourth, base);
    EXPECT_EQ(controllers.size(), 1u);
    return controllers.empty() ? std::string() : controllers.front();
}

#endif
