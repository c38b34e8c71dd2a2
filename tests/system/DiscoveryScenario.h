#ifndef VEK_TESTS_SYSTEM_DISCOVERYSCENARIO_H
#define VEK_TESTS_SYSTEM_DISCOVERYSCENARIO_H

#include <gtest/gtest.h>

#include <string>

#include "sim/Scenario.h"

// A scenario from JSON text; fails the test on bad text.
inline Sim::Scenario ScenarioOf(const std::string& json) {
    Sim::Scenario s;
    std::string error;
    EXPECT_TRUE(Sim::Scenario::Parse(json, s, error)) << error;
    return s;
}

#endif
