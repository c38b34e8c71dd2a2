#ifndef VEK_TESTS_SYSTEM_FIRMWAREFIXTURE_H
#define VEK_TESTS_SYSTEM_FIRMWAREFIXTURE_H

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "sim/roads/Firmware.h"

// The bytes of a hexadecimal fixture under tests/data/firmware.
inline std::string FirmwareFixture(const std::string& name) {
    const char* data = std::getenv("VEK_TEST_DATA");
    std::string bytes, error;
    std::string path = std::string(data ? data : "tests/data") + "/firmware/" + name;
    EXPECT_TRUE(Sim::ReadHexFixture(path, bytes, error)) << error;
    return bytes;
}

#endif
