// Erase words turned into erase commands on each path of a simulated
// controller, and the erase progress read back afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/operations/commands/Sanitize.h"
#include "tests/storage/ControllerDrivesSim.h"
#include "tests/storage/SanitizeSwitches.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Status = Interface::ZELTMod::OperationReturn;
using DiscoverySim::DevicePtr;
typedef Interface::StorageMod::GlobalCapabilityMaskClass Mask;

const char* const kHost = R"({"controllers": [
  {"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 5, "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "drives": [
     {"port": "1I", "box": 1, "bay": 1, "blocks": 2000000, "model": "M", "serial": "D0"},
     {"port": "1I", "box": 1, "bay": 2, "blocks": 2000000, "model": "M", "serial": "D1", "index": 5}]}]})";

class SanitizeErase : public DiscoverySim::ControllerDrives {
protected:
    SanitizeErase() : DiscoverySim::ControllerDrives(kHost, 2) {}

    void directPath(const char* interface) {
        Mask::m_SanitizeSupport = Mask::m_DirectAccessSanitizeSupport = true;
        controller->Receive(Core::Attribute(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                            Core::AttributeValue(std::string(AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX))));
        drives[1]->Receive(Core::Attribute(PD::ATTR_NAME_INTERFACE, Core::AttributeValue(std::string(interface))));
    }
    const Sim::PhysicalDrive& modelDrive() { return sim.Model().FindController("C1")->drives.at(1); }

    SanitizeSwitches switches;
};

TEST_F(SanitizeErase, OnTheControllerPathTheWordStartsTheEraseAndItsProgressIsRead) {
    SetTrue(controller, AC::ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED);
    Sanitize sanitize(drives[1]);
    ASSERT_TRUE(sanitize.mControllerSupported);
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    sanitize.DoSanitizeErase(result, 160);
    EXPECT_TRUE(result);
    EXPECT_EQ(modelDrive().options.eraseWord, 0xA2);
    EXPECT_EQ(sim.Model().FindController("C1")->drives.at(0).options.eraseWord, 0);

    std::string status, eraseStatus, pattern;
    unsigned short percent = 99;
    sanitize.ReadEraseStatus(status, eraseStatus, pattern, percent);
    EXPECT_EQ(status, PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS);
    EXPECT_EQ(eraseStatus, PD::ATTR_VALUE_ERASE_STATUS_ERASING);
    EXPECT_EQ(pattern, PD::ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE);
    EXPECT_EQ(percent, 0);
}

TEST_F(SanitizeErase, AFailedSenseOnTheControllerPathSendsNoErase) {
    SetTrue(controller, AC::ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED);
    Sanitize sanitize(drives[1]);
    sim.Model().FindController("C1")->failingReads = {0xE5};
    sim.Controllers().ClearHistory();
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    sanitize.DoSanitizeErase(result, 144);
    EXPECT_FALSE(result);
    for (const Sim::Command& c : sim.Controllers().History())
        EXPECT_NE(c.cdb.at(6), 0xE4);
    EXPECT_EQ(modelDrive().options.eraseWord, 0);
}

TEST_F(SanitizeErase, OnTheDirectPathTheWordPicksTheScsiServiceAction) {
    directPath(PD::ATTR_VALUE_INTERFACE_SAS);
    const struct {
        unsigned short word;
        std::uint8_t action;
    } cases[] = {{160, 0x03}, {144, 0x01}, {32, 0x01}, {136, 0x02}};
    for (const auto& c : cases) {
        Sanitize sanitize(drives[1]);
        ASSERT_TRUE(sanitize.mDirectAccess);
        Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
        sanitize.DoSanitizeErase(result, c.word);
        EXPECT_TRUE(result) << c.word;
        ASSERT_TRUE(modelDrive().sanitize.has_value()) << c.word;
        EXPECT_EQ(*modelDrive().sanitize, c.action) << c.word;
    }
}

TEST_F(SanitizeErase, WithoutAUsablePathTheEraseIsNotSupportedRatherThanSilentlyDone) {
    Core::OperationReturn neither(Status::ATTR_VALUE_STATUS_SUCCESS);
    Sanitize(drives[1]).DoSanitizeErase(neither, 32);
    EXPECT_EQ(neither.getValueFor(Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_NOT_SUPPORTED);

    // A SATA drive without the ATA pass-through attached.
    directPath(PD::ATTR_VALUE_INTERFACE_SATA);
    Core::OperationReturn sata(Status::ATTR_VALUE_STATUS_SUCCESS);
    Sanitize(drives[1]).DoSanitizeErase(sata, 32);
    EXPECT_EQ(sata.getValueFor(Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_NOT_SUPPORTED);
    EXPECT_FALSE(modelDrive().sanitize.has_value());
}

} // namespace
