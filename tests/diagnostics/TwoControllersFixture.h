#ifndef VEK_TESTS_DIAGNOSTICS_TWOCONTROLLERSFIXTURE_H
#define VEK_TESTS_DIAGNOSTICS_TWOCONTROLLERSFIXTURE_H

// A simulated host of two controllers, C1 in slot 1 and C2 in slot 2, each
// with one drive in bay 1I:1:1 whose serial is "D" and its controller's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/discovery/DiscoverPhysicalDrive.h"
#include "tests/storage/DiscoverySim.h"

namespace TwoControllers {

using DiscoverySim::DevicePtr;

// `extra` heads the controller's fields, `drive` ends its drive's.
inline std::string controller(const std::string& serial, int slot, const std::string& address,
                              const std::string& extra = "", const std::string& drive = "") {
    return R"({)" + extra + R"("serial": ")" + serial + R"(", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": )" +
           std::to_string(slot) + R"(, "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": ")" + address + R"("},
   "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 2000000, "model": "M", "serial": "D)" + serial + R"(")" +
           drive + "}]}";
}

// The scenario text; `second` heads C2's fields, `drive` ends each drive's.
inline std::string host(const std::string& second = "", const std::string& drive = "") {
    return R"({"controllers": [)" + controller("C1", 1, "0000:03:00.0", "", drive) + "," +
           controller("C2", 2, "0000:04:00.0", second, drive) + "]}";
}

// The host with its controllers and their drives discovered, in the tree's order.
class Test : public DiscoverySim::Test {
protected:
    explicit Test(const std::string& drive = "") : DiscoverySim::Test(host("", drive)) {}

    void SetUp() override {
        DiscoverySim::Test::SetUp();
        DiscoverControllers();
        controllers = Below(root, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
        ASSERT_EQ(2u, controllers.size());
        for (DevicePtr c : controllers) {
            ASSERT_TRUE(Run<Operations::DiscoverPhysicalDrive>(c));
            drives.push_back(Below(c, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE).front());
        }
    }

    std::vector<DevicePtr> controllers;
    std::vector<DevicePtr> drives;
};

} // namespace TwoControllers

#endif
