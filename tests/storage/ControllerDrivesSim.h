#ifndef VEK_TESTS_STORAGE_CONTROLLERDRIVESSIM_H
#define VEK_TESTS_STORAGE_CONTROLLERDRIVESSIM_H

// A simulated controller with its physical drives discovered; the command
// history starts empty.

#include <string>
#include <vector>

#include "storage/discovery/DiscoverPhysicalDrive.h"
#include "tests/storage/DiscoverySim.h"

namespace DiscoverySim {

class ControllerDrives : public Test {
protected:
    ControllerDrives(const std::string& json, std::size_t driveCount) : Test(json), m_driveCount(driveCount) {}

    void SetUp() override {
        Test::SetUp();
        DiscoverControllers();
        controller = FirstController();
        ASSERT_TRUE(controller.get());
        ASSERT_TRUE(Run<Operations::DiscoverPhysicalDrive>(controller));
        drives = Below(controller, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
        ASSERT_EQ(drives.size(), m_driveCount);
        sim.Controllers().ClearHistory();
    }

    DevicePtr controller;
    std::vector<DevicePtr> drives;

private:
    std::size_t m_driveCount;
};

} // namespace DiscoverySim

#endif
