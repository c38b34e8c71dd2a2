/*
 * Checks storage volume discovery from its smallest parts up to a whole run. The bus type mapping
 * and the geometry publishing are called directly with prepared input, without a host. The later
 * tests use a simulated host that has one array controller and one NVMe device, and they run host
 * bus adapter discovery on the root first, because the adapter it creates is what they work on.
 * The last test looks only at the filter, which decides from the physical drive count whether
 * volume discovery is available.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Filter.h"
#include "storage/discovery/DiscoverDiskExtent.h"
#include "storage/discovery/DiscoverHostBusAdapter.h"
#include "storage/discovery/DiscoverStorageVolume.h"
#include "storage/schema/HostBusAdapter.h"
#include "storage/schema/StorageVolume.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace SV = Interface::StorageMod::StorageVolume;
namespace HBA = Interface::StorageMod::HostBusAdapter;
using DiscoverySim::DevicePtr;
using Operations::DiscoverStorageVolume;
typedef Interface::SysMod::Discovery::StorageVolumeInformation Info;

// The match is on the whole word and is case sensitive: SCSIPT is listed as its own word for SCSI,
// while lower-case nvme and the empty text fall through to OTHER. EXPECT_STREQ compares the
// characters, not the pointers.
TEST(StorageVolumeBusType, ExactWordsOnly) {
    const struct {
        const char* field;
        const char* value;
    } cases[] = {
        {"RAID", SV::ATTR_VALUE_VOLUME_BUS_TYPE_RAID}, {"SCSI", SV::ATTR_VALUE_VOLUME_BUS_TYPE_SCSI},
        {"SCSIPT", SV::ATTR_VALUE_VOLUME_BUS_TYPE_SCSI}, {"ATA", SV::ATTR_VALUE_VOLUME_BUS_TYPE_ATA},
        {"NVME", SV::ATTR_VALUE_VOLUME_BUS_TYPE_NVME}, {"nvme", SV::ATTR_VALUE_VOLUME_BUS_TYPE_OTHER},
        {"", SV::ATTR_VALUE_VOLUME_BUS_TYPE_OTHER},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.value, DiscoverStorageVolume::volumeBusType(c.field)) << c.field;
}

// A new volume is built for each lookup, so an attribute published under an earlier mask cannot
// linger and hide a missing one.
std::string Geometry(const Info& info, const char* name) {
    Schema::StorageVolume volume("", "UID", "M", "S", "vmhba0");
    DiscoverStorageVolume::publishGeometry(volume, info);
    return volume.hasAttribute(name) ? volume.getValueFor(name) : "<absent>";
}

TEST(StorageVolumeGeometry, MaskBitsDecideWhatIsPublished) {
    Info info;
    info.useableBlocks = 1000;
    info.blockSize = 4096;
    info.heads = 0;
    info.lunId = 7;
    // Useable bytes need both bits and count 512-byte blocks whatever the
    // block size.
    info.validityMask = Info::USEABLE_BLOCKS | Info::BLOCK_SIZE | Info::HEADS | Info::LUN_ID;
    // 1000 blocks * 512 = 512000. Using the block size of 4096 would give 4096000.
    EXPECT_EQ("512000", Geometry(info, SV::ATTR_NAME_USEABLE_BYTES));
    EXPECT_EQ("1000", Geometry(info, SV::ATTR_NAME_USEABLE_BLOCKS));
    EXPECT_EQ("4096", Geometry(info, SV::ATTR_NAME_BLOCK_SIZE));
    // Zero is a real value here: the HEADS bit alone decides, so a count of 0 is still published.
    EXPECT_EQ("0", Geometry(info, SV::ATTR_NAME_HEADS));
    EXPECT_EQ("7", Geometry(info, SV::ATTR_NAME_VOLUME_LUN_ID));
    // The CYLINDERS bit is not in the mask, so nothing is published for it, whatever the field
    // holds.
    EXPECT_EQ("<absent>", Geometry(info, SV::ATTR_NAME_CYLINDERS));
    EXPECT_EQ("<absent>", Geometry(info, SV::ATTR_NAME_VOLUME_BUS_ID));

    // blockSize still holds 4096, but its bit is now off. That is enough to withhold the byte
    // count, while the block count needs only its own bit.
    info.validityMask = Info::USEABLE_BLOCKS;
    EXPECT_EQ("<absent>", Geometry(info, SV::ATTR_NAME_USEABLE_BYTES));
    EXPECT_EQ("1000", Geometry(info, SV::ATTR_NAME_USEABLE_BLOCKS));
}

// An NVMe device beside an array controller.
const char* const kHost = R"({"controllers": [
  {"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 5, "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"}},
  {"serial": "NV0001", "productId": "VEK NVMe 1.6T", "firmware": "1.0", "driver": "nvme", "transport": "nvme",
   "pci": {"vendor": 65111, "device": 31235, "subvendor": 65112, "subdevice": 1, "address": "0000:08:00.0"},
   "namespaces": [{"id": 1, "blocks": 3125627568}]}]})";

class StorageVolumeDiscovery : public DiscoverySim::Test {
protected:
    StorageVolumeDiscovery() : DiscoverySim::Test(kHost) {}
};

TEST_F(StorageVolumeDiscovery, TheNvmeDeviceHoldsItsOwnVolumeWithoutExtentsOrGeometry) {
    DevicePtr root = Schema::ModRoot::Create();
    // Volume discovery below takes an adapter, so adapter discovery has to fill the root first.
    ASSERT_TRUE(Run<Operations::DiscoverHostBusAdapter>(root));
    std::vector<DevicePtr> hbas = Below(root, HBA::ATTR_VALUE_TYPE_HBA);
    // The host lists two controllers, but only the NVMe one becomes an adapter; the ciss one must
    // not appear here.
    ASSERT_EQ(1u, hbas.size());
    Schema::HostBusAdapter& nvme = dynamic_cast<Schema::HostBusAdapter&>(*hbas[0]);

    // The adapter is passed for both arguments, since the NVMe device is also the parent of its
    // volume. The call is repeated on purpose: the second run must leave one volume, not add a
    // duplicate.
    ASSERT_TRUE(DiscoverStorageVolume::discover(nvme, nvme));
    ASSERT_TRUE(DiscoverStorageVolume::discover(nvme, nvme));
    std::vector<DevicePtr> volumes = Children(hbas[0]);
    ASSERT_EQ(1u, volumes.size());
    const DevicePtr& volume = volumes[0];
    EXPECT_EQ(SV::ATTR_VALUE_VOLUME_BUS_TYPE_NVME, volume->getValueFor(SV::ATTR_NAME_VOLUME_BUS_TYPE));
    EXPECT_FALSE(volume->getValueFor(SV::ATTR_NAME_DRIVE_ACCESS_NAME).empty());
    // Absence is checked with hasAttribute, so a value published as empty would fail here too.
    EXPECT_FALSE(volume->hasAttribute(SV::ATTR_NAME_VOLUME_IN_USE));
    EXPECT_FALSE(volume->hasAttribute(SV::ATTR_NAME_USEABLE_BLOCKS));

    // The host lists no extents: none is added and the visit succeeds.
    EXPECT_TRUE(Run<Operations::DiscoverDiskExtent>(volume));
    EXPECT_TRUE(Children(volume).empty());
}

TEST_F(StorageVolumeDiscovery, FilterWantsDrivesBelowTheDevice) {
    // Array controllers and adapters are discovered on the same root, so the filter can be asked
    // about both kinds of device.
    DevicePtr root = DiscoverControllers();
    std::vector<DevicePtr> controllers = Below(root, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    ASSERT_EQ(1u, controllers.size());
    ASSERT_TRUE(Run<Operations::DiscoverHostBusAdapter>(root));
    std::vector<DevicePtr> hbas = Below(root, HBA::ATTR_VALUE_TYPE_HBA);
    ASSERT_EQ(1u, hbas.size());

    Common::shared_ptr<Core::DeviceOperation> op(new DiscoverStorageVolume());
    // A missing count is refused just like 0. So is 65536, which is 10000h and has only zeros in
    // its low sixteen bits; 3 is the plain available case.
    const struct {
        const char* count;   // null: no attribute
        bool available;
    } cases[] = {{nullptr, false}, {"0", false}, {"65536", false}, {"3", true}};
    for (const auto& c : cases) {
        // Clearing first removes the count left by discovery or by the previous case, so that the
        // null case really has no attribute.
        controllers[0]->Clear("ATTR_NAME_PHYSICAL_DRIVE_COUNT");
        if (c.count)
            controllers[0]->Receive(Core::Attribute("ATTR_NAME_PHYSICAL_DRIVE_COUNT", Core::AttributeValue(std::string(c.count))));
        Core::FilterReturn verdict = op->pFilter()->apply(controllers[0]);
        EXPECT_EQ(c.available, static_cast<bool>(verdict)) << (c.count ? c.count : "none");
        // The comment is compared only for refusals, since an available verdict has no reason to
        // explain.
        if (!c.available) {
            EXPECT_EQ("No physical drives means no possible logical drives or storage volumes", verdict.getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT));
        }
    }
    // An adapter is refused with a shorter text that does not mention logical drives, so the two
    // comments must be kept apart.
    Core::FilterReturn adapter = op->pFilter()->apply(hbas[0]);
    EXPECT_FALSE(adapter);
    EXPECT_EQ("No physical drives means no possible storage volumes", adapter.getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT));
}

} // namespace
