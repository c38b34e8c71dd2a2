#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/discovery/DiscoverRemoteVolumes.h"
#include "storage/schema/RemoteVolume.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace RV = Interface::StorageMod::RemoteVolume;
typedef DiscoverySim::DevicePtr DevicePtr;

// Two local logical drives and two external volumes (byte 4 of the LUN
// address 1): volume numbers 3 and 1 in the first two bytes, box index in
// the third.
const char* const kScenario = R"({"controllers": [
  {"serial": "R1", "productId": "VEK RAID 8i", "firmware": "2.10", "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "drives": [{"port": "1I", "box": 0, "bay": 1, "blocks": 1000000, "model": "M", "serial": "D0"}],
   "arrays": [{"id": "A", "drives": ["1I:0:1"],
               "logicalDrives": [{"number": 1, "raid": "0", "blocks": 1000}, {"number": 2, "raid": "0", "blocks": 1000}]}],
   "externalLogicalUnits": [
     {"lun": "0300020001000000", "uniqueId": "6FE57AB1001C2B3C4D5E6F7A8B9C0D1E"},
     {"lun": "0100010001000000", "uniqueId": "6FE57AB1001C2B3C4D5E6F7A8B9C0D1F"}]}]})";

class RemoteVolumes : public DiscoverySim::Test {
protected:
    RemoteVolumes() : DiscoverySim::Test(kScenario) {}
};

TEST_F(RemoteVolumes, OnePerExternalDeviceInReportOrder) {
    DiscoverControllers();
    DevicePtr controller = FirstController();
    ASSERT_TRUE(Run<Operations::DiscoverRemoteVolumes>(controller));
    std::vector<DevicePtr> volumes = Below(controller, RV::ATTR_VALUE_TYPE_REMOTE_VOLUME);
    ASSERT_EQ(2u, volumes.size()) << "the local logical drives are no remote volumes";
    const struct {
        const char* id;
        const char* number;
        const char* box;
    } expected[] = {{"6FE57AB1001C2B3C4D5E6F7A8B9C0D1E", "3", "2"}, {"6FE57AB1001C2B3C4D5E6F7A8B9C0D1F", "1", "1"}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(expected[i].id, volumes[i]->getValueFor(RV::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER)) << i;
        EXPECT_EQ(expected[i].number, volumes[i]->getValueFor(RV::ATTR_NAME_VOLUME_NUMBER)) << i;
        EXPECT_EQ(expected[i].box, volumes[i]->getValueFor(RV::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX)) << i;
    }
    // Found again: merged, not added.
    ASSERT_TRUE(Run<Operations::DiscoverRemoteVolumes>(controller));
    EXPECT_EQ(volumes, Below(controller, RV::ATTR_VALUE_TYPE_REMOTE_VOLUME));
}

} // namespace
