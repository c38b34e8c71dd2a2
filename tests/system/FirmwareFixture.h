#ifndef VEK_TESTS_SYSTEM_FIRMWAREFIXTURE_H
#define VEK_TESTS_SYSTEM_FIRMWAREFIXTURE_H

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "sim/roads/Firmware.h"
#include "tests/TestData.h"

// The bytes of a hexadecimal fixture under tests/data/firmware.
inline std::string FirmwareFixture(const std::string& name) {
    std::string bytes, error;
    std::string path = TestDataPath("firmware/" + name);
    EXPECT_TRUE(Sim::ReadHexFixture(path, bytes, error)) << error;
    return bytes;
}

#endif
