// The RAID or HBA notices of a drive behind a controller: the selected
// controller's mode, or the drive's own port mode on a port the lookup finds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsing/status/SALDeviceStatus.h"
#include "browsing/details/SALDrivePort.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "tests/browsing/BrowsingTree.h"

namespace {

namespace PD = Interface::StorageMod::PhysicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
namespace PT = Interface::StorageMod::Port;
namespace SAL = VEKSAL_PRIVATE;
typedef Common::shared_ptr<Core::Device> DevicePtr;

std::vector<std::string> evaluate(const DevicePtr& device, const std::string& id) {
    SAL::_DeviceStatus status;
    SAL::SALDeviceStatus(id, device, status, false);
    std::vector<std::string> found;
    for (const SAL::_StatusMessage& m : status.messages())
        if (m.key != "STR_MSG_CONTROLLER_IS_LOCKED")
            found.push_back(m.key + " " + std::to_string(m.level) + " " + std::to_string(m.number));
    return found;
}

// The HBA step reads the selected controller and the drive's own port.
class DriveStatusUnderController : public BrowsingTree::Tree {
protected:
    std::vector<std::string> messages(const DevicePtr& drive) { return evaluate(drive, id(drive)); }
    void set(const DevicePtr& device, const char* name, const char* value) {
        device->Receive(Core::Attribute(name, Core::AttributeValue(std::string(value))));
    }
};

TEST_F(DriveStatusUnderController, HbaModeOfTheMasterOrOfTheDrivesPortDecidesTheRaidNotices) {
    const DevicePtr drive = drives[0];
    set(drive, PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID);
    set(drive, PD::ATTR_NAME_PORT_MODE, PD::ATTR_VALUE_PORT_MODE_HBA);
    ASSERT_TRUE(manager().SelectDevice(id(drive)));
    ASSERT_EQ(manager().master().get(), a.get());
    EXPECT_EQ(std::vector<std::string>({"STR_MSG_UNSUPPORTED_FOR_RAID_NOT_EXPOSED_TO_OS 1 360"}), messages(drive))
        << "an unknown port: RAID notices whatever the drive's port mode";
    DevicePtr port = add(a, PT::ATTR_VALUE_TYPE_PORT, "PT:1I", {});
    set(port, PT::ATTR_NAME_PORT_NAME, "1I");
    set(drive, PD::ATTR_NAME_PORT, "1I");
    EXPECT_EQ("PT:1I", SAL::_GetPhysicalDrivePort(drive));
    EXPECT_EQ(std::vector<std::string>({"STR_MSG_HBA_MODE_NOT_EXPROSED_TO_OS_DRIVE 1 360"}), messages(drive));
    set(drive, PD::ATTR_NAME_DRIVE_EXPOSED_TO_OS, PD::ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE);
    EXPECT_TRUE(messages(drive).empty()) << "an exposed drive on an HBA port";
    set(drive, PD::ATTR_NAME_PORT_MODE, "ATTR_VALUE_PORT_MODE_RAID");
    set(a, AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA);
    set(drive, PD::ATTR_NAME_DRIVE_EXPOSED_TO_OS, "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_FALSE");
    EXPECT_EQ(std::vector<std::string>({"STR_MSG_HBA_MODE_NOT_EXPROSED_TO_OS_DRIVE 1 360"}), messages(drive))
        << "the master in HBA mode, no RAID notice";
    a->clear(port);
}

} // namespace
