// The rules of the array model on a discovered tree: the stripe-granular
// size, what counts as a change, the commit order, the validity rules and
// the sizes a transformation computes. Nothing here is committed.

#include "config/transform/VirtualArray.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "tests/config/TransformationFixture.h"

namespace {

using namespace TransformationTest;
namespace AC = Interface::StorageMod::ArrayController;

VirtualLogicalDrive& drive(Common::shared_ptr<VirtualArray>& model, unsigned short number) {
    VirtualArray::iterator d = model->beginLogicalDrive();
    for (; d != model->endLogicaldrive(); ++d)
        if (d->driveNumber() == number) break;
    return *d;
}

TEST(StripeGranularBlocks, RoundsToWholeStripesOverTheDataDrives) {
    struct Case {
        std::uint64_t usable, stripe, data, expected;
    };
    const Case cases[] = {
        {1000, 128, 3, 384},   // 7 strips, not a whole row: one more strip per drive
        {768, 128, 3, 256},    // 6 strips, two whole rows
        {1000, 128, 0, 0},     // no data drives: nothing computed
        {1000, 0, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Transformation::stripeGranularBlocks(c.usable, c.stripe, c.data)) << c.usable << "/" << c.data;
}

class Rules : public OnHost {
protected:
    void SetUp() override {
        OnHost::SetUp();
        model = VirtualArrayFactory::getFreshVirtualArray(array());
    }
    void TearDown() override {
        VirtualArrayFactory::dispose(model);
        OnHost::TearDown();
    }
    void controllerSays(const char* name, const std::string& value) {
        arrayControllerFinder(array())->Receive(Core::Attribute(name, Core::AttributeValue(value)));
    }
    std::vector<unsigned short> order() {
        VirtualArray::LogicalDriveList list;
        model->scheduledLogicalDrives(list);
        std::vector<unsigned short> numbers;
        for (VirtualArray::iterator d = list.begin(); d != list.end(); ++d) numbers.push_back(d->driveNumber());
        return numbers;
    }
    Common::shared_ptr<VirtualArray> model;
};

TEST_F(Rules, OnlyGeometryCountsAsAChange) {
    VirtualLogicalDrive& d = drive(model, 1);
    d.physicalDriveCount(9);
    d.drivesChanged(true);
    EXPECT_FALSE(d.wasModified());
    d.working().parityShift = LD::ATTR_VALUE_PARITY_SHIFT_NEVER;
    EXPECT_TRUE(d.wasModified());
}

TEST_F(Rules, CommitOrderNeverOverwritesABlockANeighbourStillHolds) {
    // Both moving up: the last first.
    drive(model, 0).working().dataOffset = 1000;
    drive(model, 1).working().dataOffset = 103400;
    EXPECT_EQ((std::vector<unsigned short>{1, 0}), order());

    // Both moving down: the first first; an unchanged one never appears.
    model = VirtualArrayFactory::getFreshVirtualArray(array());
    drive(model, 1).working().dataOffset = 102000;
    EXPECT_EQ((std::vector<unsigned short>{1}), order());

    // Ending on the neighbour's first block is not ready while it is there.
    model = VirtualArrayFactory::getFreshVirtualArray(array());
    drive(model, 0).working().blocksPerDrive = 102401;
    VirtualArray::LogicalDriveList list;
    EXPECT_FALSE(model->scheduledLogicalDrives(list));
    EXPECT_TRUE(list.empty());

    // Starting on the predecessor's last block is not ready either.
    model = VirtualArrayFactory::getFreshVirtualArray(array());
    drive(model, 1).working().dataOffset = 101999;
    EXPECT_FALSE(model->scheduledLogicalDrives(list));
    EXPECT_TRUE(list.empty());
}

TEST_F(Rules, ValidityRulesRefuseInTheirOrder) {
    struct Case {
        const char* name;
        void (*change)(VirtualLogicalDrive&);
        const char* limit;        // the controller's maximum safe full stripe, blocks
        const char* cache;        // its transformation cache, blocks
        bool valid;
    };
    const Case cases[] = {
        {"as read", [](VirtualLogicalDrive&) {}, "16384", "8192", true},
        {"RAID 50 without parity groups", [](VirtualLogicalDrive& d) { d.working().raid = LD::ATTR_VALUE_RAID_50; }, "16384",
         "8192", false},
        {"full stripe at the limit", [](VirtualLogicalDrive&) {}, "384", "8192", true},
        {"full stripe one strip block over", [](VirtualLogicalDrive& d) { d.working().stripeSize = 129; }, "384", "8192", false},
        {"no safe full stripe given", [](VirtualLogicalDrive&) {}, "", "8192", false},
        {"cache too small", [](VirtualLogicalDrive&) {}, "16384", "1", false},
        {"offset grown over itself with more data drives",
         [](VirtualLogicalDrive& d) {
             d.working().dataOffset = 1000;
             d.working().driveMap.set(3);
         },
         "16384", "8192", false},
        {"offset grown over itself on the same drives", [](VirtualLogicalDrive& d) { d.working().dataOffset = 1000; }, "16384",
         "8192", true},
    };
    for (const Case& c : cases) {
        model = VirtualArrayFactory::getFreshVirtualArray(array());
        controllerSays(AC::ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE, c.limit);
        controllerSays(AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, c.cache);
        c.change(drive(model, 0));
        EXPECT_EQ(c.valid, drive(model, 0).isValid(false)) << c.name;
    }
}

TEST_F(Rules, LogicalDrivesMustFitAndNotOverlap) {
    // Ending exactly at the end of the usable blocks fits; one more does not.
    drive(model, 1).working().dataOffset = model->availableBlocks() - drive(model, 1).working().blocksPerDrive;
    EXPECT_TRUE(model->isValid(false));
    drive(model, 1).working().dataOffset += 1;
    EXPECT_FALSE(model->isValid(false));
    // Healing does not ask for the fit.
    EXPECT_TRUE(model->isValid(true));

    model = VirtualArrayFactory::getFreshVirtualArray(array());
    drive(model, 1).working().dataOffset = drive(model, 0).working().blocksPerDrive - 1;
    EXPECT_FALSE(model->isValid(true));
}

TEST_F(Rules, TransformationsComputeTheirSizes) {
    // Grown with 32 sectors below the boot boundary: whole cylinders.
    model->Extend(0, 534765599);
    EXPECT_EQ(534757440u, drive(model, 0).working().usableBlocks);
    model = VirtualArrayFactory::getFreshVirtualArray(array());
    model->Extend(0, 534765600);
    EXPECT_EQ(534765600u, drive(model, 0).working().usableBlocks);

    // A drive added to the RAID 5s: one more data drive each, packed again.
    model = VirtualArrayFactory::getFreshVirtualArray(array());
    PhysicalDriveMap added(model->dataDrives());
    for (unsigned int i = 0; i < added.size(); ++i) added.clear(i);
    added.set(3);
    model->Expand(added, false, 512);
    const VirtualGeometry& first = drive(model, 0).working();
    EXPECT_EQ(4u, first.driveMap.count());
    EXPECT_EQ(1u, first.faultToleranceDrives);
    EXPECT_EQ(Transformation::stripeGranularBlocks(204000, 128, 3), first.blocksPerDrive);
    EXPECT_EQ(first.blocksPerDrive, drive(model, 1).working().dataOffset);

    // Deleting the first closes the gap it leaves.
    model = VirtualArrayFactory::getFreshVirtualArray(array());
    model->Delete(0);
    ASSERT_EQ(1u, model->logicalDriveCount());
    EXPECT_EQ(0u, drive(model, 1).working().dataOffset);
    EXPECT_EQ(102000u, model->GetAlignedLogicalDriveBlocksUsed(512));
}

// Removing a drive: a RAID 10 left with two drives becomes RAID 1 and is
// recomputed; a RAID 5 left with too few drives keeps its map, size and place.
TEST_F(Rules, ShrinkTurnsATwoDriveRaid10IntoRaid1AndLeavesAnInvalidOneInPlace) {
    drive(model, 0).working().raid = LD::ATTR_VALUE_RAID_10;
    const VirtualGeometry before = drive(model, 1).working();
    PhysicalDriveMap removed(model->dataDrives());
    for (unsigned int i = 0; i < removed.size(); ++i) removed.clear(i);
    removed.set(2);
    model->Shrink(removed, false, 512);
    const VirtualGeometry& first = drive(model, 0).working();
    EXPECT_EQ(LD::ATTR_VALUE_RAID_1, first.raid);
    EXPECT_EQ(2u, first.driveMap.count());
    EXPECT_EQ(Transformation::stripeGranularBlocks(first.usableBlocks, first.stripeSize, 1), first.blocksPerDrive);
    EXPECT_EQ(0u, first.dataOffset);
    const VirtualGeometry& second = drive(model, 1).working();
    EXPECT_EQ(3u, second.driveMap.count());
    EXPECT_EQ(before.blocksPerDrive, second.blocksPerDrive);
    EXPECT_EQ(before.dataOffset, second.dataOffset);
}

// A mirror grown to an odd drive count cannot stay a mirror: it becomes
// RAID 6 when the array offers it (at least four drives), else RAID 5,
// with that level's default stripe.
TEST_F(Rules, ExpandingAMirrorToAnOddCountChangesItsLevel) {
    drive(model, 0).working().raid = LD::ATTR_VALUE_RAID_10;
    PhysicalDriveMap added(model->dataDrives());
    for (unsigned int i = 0; i < added.size(); ++i) added.clear(i);
    added.set(3);
    added.set(4);
    model->Expand(added, false, 512);
    ASSERT_TRUE(model->raid5Supported());
    const bool raid6 = model->raid6Supported();
    const VirtualGeometry& first = drive(model, 0).working();
    EXPECT_EQ(5u, first.driveMap.count());
    EXPECT_EQ(raid6 ? LD::ATTR_VALUE_RAID_6 : LD::ATTR_VALUE_RAID_5, first.raid);
    EXPECT_EQ(raid6 ? model->raid6DefaultStripe() : model->raid5DefaultStripe(), first.stripeSize);
    EXPECT_EQ(raid6 ? 2u : 1u, first.faultToleranceDrives);
}

} // namespace
