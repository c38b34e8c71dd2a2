#include <gtest/gtest.h>

#include "core/DeviceAssociation.h"
#include "storage/schema/Array.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/ModRoot.h"
#include "tests/storage/schema/SchemaTestKinds.h"

namespace {

using Schema::Array;
using Schema::DevicePtr;
using Schema::LogicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;

void set(DevicePtr d, const std::string& name, const std::string& value) {
    d->Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

TEST(ArrayCaching, FiguresFromTheController) {
    DevicePtr root = Schema::ModRoot::Create();
    DevicePtr controller(new Schema::ArrayController("h", false, 32, 128, "X"));
    root->receive(controller);
    set(controller, AC::ATTR_NAME_SSD_CACHING_ALGO0_TYPE, "1");
    set(controller, AC::ATTR_NAME_SSD_CACHING_ALGO0_FIXED_HEADER_SIZE, "200");
    set(controller, AC::ATTR_NAME_SSD_CACHING_ALGO0_BYTES_PER_CACHE_LINE, "16");
    set(controller, AC::ATTR_NAME_SSD_CACHING_ALGO0_MAXDATAVOL_BITS, "20");
    set(controller, AC::ATTR_NAME_SSD_CACHING_ALGO1_TYPE, "2");
    set(controller, AC::ATTR_NAME_SSD_CACHING_ALGO1_MAXDATAVOL_BITS, "64");
    set(controller, AC::ATTR_NAME_SSD_CACHING_MEMORY_AVAILABLE, "1000");
    set(controller, AC::ATTR_NAME_SSD_CACHING_VERSION, "2");
    set(controller, AC::ATTR_NAME_SSD_CACHING_256KB_CACHE_LINE_SUPPORTED, "ATTR_VALUE_SSD_CACHING_256KB_CACHE_LINE_SUPPORTED_TRUE");

    Array::UpdateCachingInfo(controller);
    EXPECT_TRUE(Array::m_cachingDataInit);
    EXPECT_EQ(50u, Array::RuzEvaviLinesByAlgorithm(1));
    EXPECT_EQ(512ull << 20, Array::MaxDataVolumePossibleIn512BlocksByAlgo(controller, 1));
    EXPECT_EQ(256ull << 20, Array::MaxDataVolumePossibleBlocks(controller, 1, 128));
    EXPECT_EQ(0u, Array::MaxDataVolumePossibleBlocks(controller, 1, 100));
    EXPECT_EQ(128ull * 0x00FFFFFFFFFFFFFFull, Array::MaxDataVolumePossibleBlocks(controller, 2, 64));
    ASSERT_EQ(1u, Array::m_supportedAlgorithms.size());
    EXPECT_EQ(2u, Array::m_supportedAlgorithms.front());

    // Type 7 lands in slot 1 as well; a header as large as the memory leaves no lines.
    set(controller, AC::ATTR_NAME_SSD_CACHING_ALGO2_TYPE, "7");
    set(controller, AC::ATTR_NAME_SSD_CACHING_ALGO2_FIXED_HEADER_SIZE, "1000");
    set(controller, AC::ATTR_NAME_SSD_CACHING_ALGO2_BYTES_PER_CACHE_LINE, "8");
    Array::UpdateCachingInfo(controller);
    EXPECT_EQ(0u, Array::RuzEvaviLinesByAlgorithm(2));
    EXPECT_EQ(Array::m_cachingInfo[1].bytesPerCacheLine, 8);
}

class Siblings : public ::testing::Test {
protected:
    void SetUp() override {
        controller = DevicePtr(new Schema::ArrayController("h", false, 32, 128, "X"));
        a = make(1, "S1", "S2");
        b = make(2, "S2", "S1");
    }
    DevicePtr make(unsigned short n, const char* signature, const char* other) {
        DevicePtr d(new LogicalDrive(n, "h"));
        set(d, LD::ATTR_NAME_SIGNATURE, signature);
        set(d, LD::ATTR_NAME_SIGNATURE_OTHER, other);
        set(d, LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_0);
        set(d, LD::ATTR_NAME_TOTAL_BLOCKS, "1000");
        for (const char* name : {LD::ATTR_NAME_STRIPE_SIZE, LD::ATTR_NAME_SECTORS, LD::ATTR_NAME_ARRAY_ACCELERATOR,
                                 LD::ATTR_NAME_DATA_OFFSET})
            set(d, name, "v");
        return d;
    }
    bool sibling(DevicePtr x, DevicePtr y) {
        return dynamic_cast<LogicalDrive*>(x.get())->isSplitMirrorSibling(controller, *dynamic_cast<LogicalDrive*>(y.get()));
    }
    DevicePtr controller, a, b;
};

TEST_F(Siblings, CrosswiseSignaturesLevelsAndSizes) {
    EXPECT_TRUE(sibling(a, b));
    EXPECT_TRUE(sibling(b, a));
    EXPECT_FALSE(sibling(a, a));
    set(b, LD::ATTR_NAME_SIGNATURE_OTHER, "S9");
    EXPECT_FALSE(sibling(a, b));
    set(b, LD::ATTR_NAME_SIGNATURE_OTHER, "S1");

    set(a, LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_1);
    set(a, LD::ATTR_NAME_TOTAL_BLOCKS, "2000");
    EXPECT_FALSE(sibling(a, b));
    set(controller, AC::ATTR_NAME_NWAY_MIRRORING_ENABLED, AC::ATTR_VALUE_NWAY_MIRRORING_ENABLED_TRUE);
    EXPECT_TRUE(sibling(a, b));
    set(b, LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_10);
    EXPECT_FALSE(sibling(a, b));

    set(a, LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_0);
    set(a, LD::ATTR_NAME_TOTAL_BLOCKS, "1000");
    set(b, LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_0);
    set(b, LD::ATTR_NAME_DATA_OFFSET, "w");
    EXPECT_FALSE(sibling(a, b));
}

TEST_F(Siblings, EncryptionStates) {
    set(controller, AC::ATTR_NAME_ENCRYPTION_ENABLED, AC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE);
    EXPECT_FALSE(sibling(a, b));
    set(a, LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF);
    set(b, LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF);
    EXPECT_TRUE(sibling(a, b));
    set(a, LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON);
    set(b, LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON);
    EXPECT_FALSE(sibling(a, b));
    for (const char* name : {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT, LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_WAIT,
                             LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_REKEY_RUNNING,
                             LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_WAITING,
                             LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_ENCODE_RUNNING}) {
        set(a, name, "x");
        set(b, name, "x");
    }
    EXPECT_TRUE(sibling(a, b));
    set(a, LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE, "y");
    EXPECT_FALSE(sibling(a, b));
    set(b, LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE, "y");
    EXPECT_TRUE(sibling(a, b));
}

TEST(LogicalDriveUse, FirstAssociatedVolumeDecides) {
    DevicePtr drive(new LogicalDrive(0, "h"));
    LogicalDrive& d = *dynamic_cast<LogicalDrive*>(drive.get());
    EXPECT_FALSE(d.isLogicalDriveInUse());
    DevicePtr idle = TestKinds::plain(Interface::StorageMod::StorageVolume::ATTR_VALUE_TYPE_STORAGE_VOLUME, "v1");
    DevicePtr busy = TestKinds::plain(Interface::StorageMod::StorageVolume::ATTR_VALUE_TYPE_STORAGE_VOLUME, "v2");
    set(busy, Interface::StorageMod::StorageVolume::ATTR_NAME_VOLUME_IN_USE,
        Interface::StorageMod::StorageVolume::ATTR_VALUE_VOLUME_IN_USE_TRUE);
    Common::shared_ptr<Core::DeviceAssociation> link(
        new Core::DeviceAssociation(Interface::StorageMod::StorageVolume::ASSOCIATION_STORAGE_VOLUME_DEVICE));
    link->receive(idle);
    link->receive(busy);
    drive->receive(link);
    EXPECT_FALSE(d.isLogicalDriveInUse());

    DevicePtr other(new LogicalDrive(1, "h"));
    Common::shared_ptr<Core::DeviceAssociation> used(
        new Core::DeviceAssociation(Interface::StorageMod::StorageVolume::ASSOCIATION_STORAGE_VOLUME_DEVICE));
    used->receive(busy);
    used->receive(idle);
    other->receive(used);
    EXPECT_TRUE(dynamic_cast<LogicalDrive*>(other.get())->isLogicalDriveInUse());
}

} // namespace
