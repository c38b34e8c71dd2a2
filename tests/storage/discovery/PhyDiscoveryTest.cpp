/*
 * Checks phy discovery on a simulated controller with three drives: one child device per phy, with
 * its status, what is attached and its link rates. The fixture discovers the controller and then
 * its physical drives, because the phy operation runs on a drive; the tests then run it on single
 * drives and read the phys found below them. A failing read and the filter that decides whether
 * the operation applies to a device are covered as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Filter.h"
#include "storage/discovery/DiscoverPhy.h"
#include "storage/discovery/DiscoverPhysicalDrive.h"
#include "storage/schema/Phy.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace PH = Interface::StorageMod::Phy;
namespace SM = Interface::StorageMod;
typedef DiscoverySim::DevicePtr DevicePtr;

// Drive 0 with two phys, drive 1 an NVMe drive with one, drive 2 claiming
// more phys than the tables hold.
const char* const kScenario = R"({"controllers": [
  {"serial": "Y1", "productId": "VEK RAID 8i", "firmware": "2.10", "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "drives": [
     {"port": "1I", "box": 0, "bay": 1, "blocks": 1000, "model": "M", "serial": "D0", "interface": "SAS",
      "phys": [{"attachedType": 1, "attachedIndex": 7, "negotiated": 11, "physical": 11, "maximum": 11},
               {"attachedType": 255, "attachedIndex": 0, "negotiated": 1, "physical": 1, "maximum": 10}]},
     {"port": "1I", "box": 0, "bay": 2, "blocks": 1000, "model": "M", "serial": "D1", "interface": "NVMe",
      "phys": [{"attachedType": 0, "attachedIndex": 9, "negotiated": 10, "physical": 10, "maximum": 11}]},
     {"port": "1I", "box": 0, "bay": 3, "blocks": 1000, "model": "M", "serial": "D2", "phyCount": 300}]}]})";

class Phys : public DiscoverySim::Test {
protected:
    Phys() : DiscoverySim::Test(kScenario) {}

    void SetUp() override {
        DiscoverySim::Test::SetUp();
        DiscoverControllers();
        ASSERT_TRUE(Run<Operations::DiscoverPhysicalDrive>(FirstController()));
        drives = Below(FirstController(), SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
        // The tests index drives by position, so a missing drive has to stop them here: a failed
        // ASSERT in SetUp keeps the test body from running.
        ASSERT_EQ(3u, drives.size());
    }
    std::vector<DevicePtr> drives;
};

TEST_F(Phys, StatusRatesAndWhatIsAttached) {
    ASSERT_TRUE(Run<Operations::DiscoverPhy>(drives[0]));
    std::vector<DevicePtr> phys = Below(drives[0], PH::ATTR_VALUE_TYPE_PHY);
    ASSERT_EQ(2u, phys.size());
    EXPECT_EQ(PH::ATTR_VALUE_STATUS_OK, phys[0]->getValueFor(PH::ATTR_NAME_STATUS));
    EXPECT_EQ("1", phys[0]->getValueFor(PH::ATTR_NAME_ATTACHED_DEVICE_TYPE));
    EXPECT_EQ("7", phys[0]->getValueFor(PH::ATTR_NAME_ATTACHED_BMIC_INDEX));
    EXPECT_EQ(PH::ATTR_VALUE_NEGOTIATED_PHYSICAL_LINK_RATE_12_0_GBPS, phys[0]->getValueFor(PH::ATTR_NAME_NEGOTIATED_PHYSICAL_LINK_RATE));
    EXPECT_EQ(PH::ATTR_VALUE_MAXIMUM_LINK_RATE_12_0_GBPS, phys[0]->getValueFor(PH::ATTR_NAME_MAXIMUM_LINK_RATE));
    // The second phy has attached type 255, which is published as it is and also turns the status
    // into not attached. Its maximum rate code 10 reads as 6.0 Gbps, where code 11 on the first
    // phy reads as 12.0 Gbps.
    EXPECT_EQ(PH::ATTR_VALUE_STATUS_DEVICE_NOT_ATTACHED, phys[1]->getValueFor(PH::ATTR_NAME_STATUS));
    EXPECT_EQ("255", phys[1]->getValueFor(PH::ATTR_NAME_ATTACHED_DEVICE_TYPE));
    EXPECT_EQ("0", phys[1]->getValueFor(PH::ATTR_NAME_ATTACHED_BMIC_INDEX));
    EXPECT_EQ(PH::ATTR_VALUE_MAXIMUM_LINK_RATE_6_0_GBPS, phys[1]->getValueFor(PH::ATTR_NAME_MAXIMUM_LINK_RATE));

    // The NVMe drive's rates are PCIe generations.
    ASSERT_TRUE(Run<Operations::DiscoverPhy>(drives[1]));
    phys = Below(drives[1], PH::ATTR_VALUE_TYPE_PHY);
    ASSERT_EQ(1u, phys.size());
    // The maximum here is code 11, the same that gave 12.0 Gbps on the SAS drive, so the drive's
    // interface decides how a code is read. Only the PCIE_GEN part is compared, not the
    // generation.
    const std::string pcie = phys[0]->getValueFor(PH::ATTR_NAME_MAXIMUM_LINK_RATE);
    EXPECT_NE(std::string::npos, pcie.find("PCIE_GEN")) << pcie;

    // A count beyond the 256 entries of the tables is clamped to them.
    ASSERT_TRUE(Run<Operations::DiscoverPhy>(drives[2]));
    EXPECT_EQ(256u, Below(drives[2], PH::ATTR_VALUE_TYPE_PHY).size());
}

TEST_F(Phys, FailuresAndRefusal) {
    sim.Model().controllers[0].failingReads = {0x15};
    EXPECT_FALSE(Run<Operations::DiscoverPhy>(drives[0])) << "the identify's failure is the operation's";
    // A failed read leaves no half-built phys behind.
    EXPECT_TRUE(Below(drives[0], PH::ATTR_VALUE_TYPE_PHY).empty());

    // No controller above the drive: refused as probably behind an adapter.
    DevicePtr loose(new Schema::PhysicalDrive("", 0, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED));
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::DiscoverPhy());
    const Core::FilterReturn verdict = op->pFilter()->apply(loose);
    EXPECT_FALSE(verdict);
    EXPECT_EQ("Parent controller not found - probably an HBA.",
              verdict.getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT));
    // The failing read is still set, yet drive 0 passes: the filter's verdict does not depend on
    // that read.
    EXPECT_TRUE(op->pFilter()->apply(drives[0]));
}

} // namespace
