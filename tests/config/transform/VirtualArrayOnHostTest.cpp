// The array model on a discovered tree of the simulated host: committed in
// a safe order and seen by the next invocation; layouts the engine or the
// controller refuses leave the configuration as it was.

#include <vector>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "storage/schema/Array.h"
#include "tests/config/TransformationFixture.h"

namespace {

using namespace TransformationTest;
// Changes the layout of a simulated array and checks what the controller keeps. Some tests edit
// the working geometry of a VirtualArray and commit it with save; others sense a logical drive's
// configuration block, alter its fields directly or through UpdateConfigBuffer, and may send it
// back themselves. Results are read from the sent commands, the state text, the block's bytes or
// the device tree, which is discovered again after a change. Tests that edit a model take a fresh
// one, so edits left in a shared model cannot leak in.
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG L;

// Searches by drive number, not by position. ADD_FAILURE marks the test failed but does not stop
// it, so a miss still returns the first logical drive; the model must therefore hold at least one.
// The reference points into the model and is of use only while the model holds that drive.
VirtualLogicalDrive& drive(Common::shared_ptr<VirtualArray>& model, unsigned short number) {
    for (VirtualArray::iterator d = model->beginLogicalDrive(); d != model->endLogicaldrive(); ++d)
        if (d->driveNumber() == number) return *d;
    ADD_FAILURE() << "no logical drive " << number;
    return *model->beginLogicalDrive();
}

TEST_F(OnHost, ModelHoldsTheTreeInOffsetOrder) {
    Common::shared_ptr<VirtualArray> model = VirtualArrayFactory::getVirtualArray(array());
    ASSERT_EQ(2u, model->logicalDriveCount());
    EXPECT_EQ(3u, model->dataDrives().count());
    EXPECT_EQ(2000000u, model->availableBlocks());
    EXPECT_TRUE(model->raid5Supported());
    EXPECT_EQ(512u, model->raid5DefaultStripe());
    const VirtualLogicalDrive& first = *model->beginLogicalDrive();
    EXPECT_EQ(0u, first.driveNumber());
    // One more than the three drives in the logical drive's own map, which is compared with the
    // array's data drives below.
    EXPECT_EQ(4u, first.physicalDriveCount());
    EXPECT_EQ(32u, first.sectors());
    EXPECT_EQ(128u, first.working().stripeSize);
    EXPECT_TRUE(first.working().driveMap.identical(model->dataDrives()));
    EXPECT_FALSE(first.wasModified());

    // The same device object gives the same model until it is disposed.
    drive(model, 1).working().parityShift = LD::ATTR_VALUE_PARITY_SHIFT_NEVER;
    Common::shared_ptr<VirtualArray> again = VirtualArrayFactory::getVirtualArray(array());
    EXPECT_EQ(model.get(), again.get());
    EXPECT_TRUE(drive(again, 1).wasModified());
    Common::shared_ptr<VirtualArray> fresh = VirtualArrayFactory::getFreshVirtualArray(array());
    EXPECT_NE(model.get(), fresh.get());
    EXPECT_FALSE(drive(fresh, 1).wasModified());
    VirtualArrayFactory::dispose(fresh);
    EXPECT_EQ(0u, VirtualArrayFactory::size());
}

TEST_F(OnHost, GrowingTheFirstMovesTheSecondFirstAndTheNextInvocationSeesBoth) {
    Common::shared_ptr<VirtualArray> model = VirtualArrayFactory::getFreshVirtualArray(array());
    // The three-drive RAID 5 has two drives' worth of data, so 522240 blocks take 522240 / 2 =
    // 261120 on each drive, exactly 2040 strips of 128. The second logical drive has to start
    // right behind them, at 261120.
    model->Extend(0, 522240);
    EXPECT_EQ(261120u, drive(model, 1).working().dataOffset);
    const Core::OperationReturn result = model->save(false);
    VirtualArrayFactory::dispose(model);
    // Checked only after the dispose, because a failing ASSERT leaves the test at once and would
    // skip the clean-up.
    ASSERT_TRUE(static_cast<bool>(result));
    // Sense then change for each, the one moving out of the way first.
    const std::vector<std::pair<std::uint8_t, std::uint16_t> > expected = {{0x50, 1}, {0x54, 1}, {0x50, 0}, {0x54, 0}};
    // The second logical drive starts at block 102400 until it is moved. Writing the first one
    // beforehand would let it reach block 261119, over data the second still holds.
    EXPECT_EQ(expected, sent);

    Sim::Host next(scenario());
    std::string error;
    ASSERT_TRUE(next.AttachState(state, error)) << error;
    const Sim::Array& a = next.Model().controllers[0].arrays[0];
    ASSERT_EQ(2u, a.logicalDrives.size());
    // The simulator's model numbers logical drives from 1, the commands and the array model from
    // 0: its drive 1 is number 0 here. The offset is optional there, and value_or(0) turns a
    // lacking one into an ordinary mismatch.
    EXPECT_EQ(522240u, next.Model().controllers[0].FindLogicalDrive(1)->blocks);
    EXPECT_EQ(261120u, next.Model().controllers[0].FindLogicalDrive(2)->dataOffset.value_or(0));

    rediscover();
    EXPECT_EQ("522240", logicalDrive("0")->getValueFor(LD::ATTR_NAME_USEABLE_BLOCKS));
    EXPECT_EQ("261120", logicalDrive("1")->getValueFor(LD::ATTR_NAME_DATA_OFFSET));
}

// Layouts the engine refuses before anything is sent.
TEST_F(OnHost, RefusedLayoutsSendNothing) {
    struct Case {
        const char* name;
        void (*change)(Common::shared_ptr<VirtualArray>&);
    };
    // Each logical drive takes 102000 blocks per drive, the first from 0 and the second from
    // 102400. So 150000 blocks run past the neighbour's start, and 1900000 + 102000 = 2002000
    // exceeds the 2000000 available.
    const Case cases[] = {
        {"neighbours moving into each other's space",
         [](Common::shared_ptr<VirtualArray>& m) {
             // The final layout has no overlap, 0 to 101999 and 102400 to 204399. It is refused
             // because neither drive can be written first: each lands on blocks the other still
             // occupies.
             drive(m, 0).working().dataOffset = 102400;
             drive(m, 1).working().dataOffset = 0;
         }},
        {"an extent grown over its neighbour", [](Common::shared_ptr<VirtualArray>& m) { drive(m, 0).working().blocksPerDrive = 150000; }},
        {"past the end of the drives", [](Common::shared_ptr<VirtualArray>& m) { drive(m, 1).working().dataOffset = 1900000; }},
        {"a RAID 50 without parity groups",
         [](Common::shared_ptr<VirtualArray>& m) { drive(m, 1).working().raid = LD::ATTR_VALUE_RAID_50; }},
    };
    for (const Case& c : cases) {
        const std::string before = stateText();
        Common::shared_ptr<VirtualArray> model = VirtualArrayFactory::getFreshVirtualArray(array());
        c.change(model);
        EXPECT_FALSE(static_cast<bool>(model->save(false))) << c.name;
        VirtualArrayFactory::dispose(model);
        // The list is not emptied between cases, so it must stay empty through the whole loop.
        // Even a sense command would show up here.
        EXPECT_TRUE(sent.empty()) << c.name;
        EXPECT_EQ(before, stateText()) << c.name;
    }
}

// Blocks the controller refuses: the state file stays byte for byte.
TEST_F(OnHost, ControllerRefusesImpossibleBlocks) {
    struct Case {
        const char* name;
        void (*change)(Payload::Typed<L>&);
    };
    // Byte 2 with 0x10 is bit 20 of the map, counted from the lowest bit of byte 0. With 102000
    // blocks per drive, an offset of 1950000 ends at 2052000, past the 2000000 available, and
    // 50000 lies inside the first logical drive's 0 to 101999.
    const Case cases[] = {
        {"a drive the controller lacks", [](Payload::Typed<L>& f) { f.setAt(L::pbBigDriveAssignmentMap, 2, 0x10); }},
        {"past the drives' end", [](Payload::Typed<L>& f) { f.set(L::dwDataOffset, 1950000); }},
        {"over the other logical drive", [](Payload::Typed<L>& f) { f.set(L::dwDataOffset, 50000); }},
    };
    // The reference form of dynamic_cast throws std::bad_cast if the device is no Schema::Array,
    // so a wrong fixture ends the test here.
    Schema::Array& a = dynamic_cast<Schema::Array&>(*array());
    for (const Case& c : cases) {
        const std::string before = stateText();
        Core::OperationReturn result;
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(1);
        ASSERT_TRUE(DeviceCommandReturn::executeCommand(sense, a, result) && result);
        // Starting from the block just sensed leaves the case's own field as the only difference,
        // so the refusal can be put down to it.
        Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> block = sense.payload();
        Payload::Typed<L> fields = Payload::typed(block);
        c.change(fields);
        SetLogicalDriveCommand<ChangeLogicalDriveConfigurationTrait> change(1, *block);
        // The return value is left aside: the controller's refusal is looked for in result, which
        // the next line tests.
        DeviceCommandReturn::executeCommand(change, a, result);
        EXPECT_FALSE(static_cast<bool>(result)) << c.name;
        EXPECT_EQ(before, stateText()) << c.name;
    }
}

TEST_F(OnHost, BlockAssigningNoDriveDeletesTheLogicalDrive) {
    Schema::Array& a = dynamic_cast<Schema::Array&>(*array());
    Core::OperationReturn result;
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(1);
    ASSERT_TRUE(DeviceCommandReturn::executeCommand(sense, a, result) && result);
    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> block = sense.payload();
    Payload::Typed<L> fields = Payload::typed(block);
    const unsigned char none[16] = {};
    fields.setBytes(L::pbBigDriveAssignmentMap, none, sizeof(none));
    // The count goes to zero along with the 16 map bytes, so that the two fields agree that no
    // drive is assigned.
    fields.set(L::wAssignedDrives, 0);
    SetLogicalDriveCommand<ChangeLogicalDriveConfigurationTrait> change(1, *block);
    DeviceCommandReturn::executeCommand(change, a, result);
    ASSERT_TRUE(static_cast<bool>(result));
    rediscover();
    EXPECT_TRUE(logicalDrive("1").get() == nullptr);
    EXPECT_TRUE(logicalDrive("0").get() != nullptr);
}

// The block a model writes is the block it reads back: rewriting it with
// the same model changes no byte.
TEST_F(OnHost, UnchangedModelRewritesTheBlockItWrote) {
    Common::shared_ptr<VirtualArray> model = VirtualArrayFactory::getFreshVirtualArray(array());
    Schema::Array& a = dynamic_cast<Schema::Array&>(*array());
    const DevicePtr controller = arrayControllerFinder(array());
    Core::OperationReturn result;
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(0);
    ASSERT_TRUE(DeviceCommandReturn::executeCommand(sense, a, result) && result);
    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> block = sense.payload();
    // Starts as true so that the check after the call proves UpdateConfigBuffer cleared it.
    bool rescan = true;
    drive(model, 0).UpdateConfigBuffer(controller, a, block, model->spareDrives(), rescan, 512);
    EXPECT_FALSE(rescan);
    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> again = block;
    // The comparison is between the first and second write, not with the sensed block, which the
    // first write may legitimately change.
    drive(model, 0).UpdateConfigBuffer(controller, a, again, model->spareDrives(), rescan, 512);
    EXPECT_EQ(0, std::memcmp(block.bytes(), again.bytes(), block.getSize()));
    Payload::Typed<L> f = Payload::typed(block);
    EXPECT_EQ(3u, f.value(L::wAssignedDrives));
    // Bits 0, 1 and 2, that is 1 + 2 + 4, match the three assigned drives.
    EXPECT_EQ(0x07u, f.value(L::pbBigDriveAssignmentMap));
    EXPECT_EQ(128u, f.value(L::wDistributionBlocks));
    EXPECT_EQ(3u, f.value(L::wFaultToleranceMode));
    // Zero says that the size is a whole number of cylinders, which the parameter table states in
    // full.
    EXPECT_EQ(0u, f.value(L::qwBigBlocksInLogicalDrive));
    EXPECT_EQ(4u, f.value(L::wPhysicalDrives));

    // Sent unchanged, the controller keeps the same layout.
    SetLogicalDriveCommand<ChangeLogicalDriveConfigurationTrait> change(0, *block);
    ASSERT_TRUE(DeviceCommandReturn::executeCommand(change, a, result) && result);
    rediscover();
    Common::shared_ptr<VirtualArray> reread = VirtualArrayFactory::getFreshVirtualArray(array());
    // The controller keeps an even share of the blocks on each data drive.
    EXPECT_TRUE(drive(reread, 0).working() == drive(model, 0).working());
}

// On a controller of at most 128 drives the maps take their fixed form, and
// writing them clears the 16 bytes from each extended-offset field: bytes
// 250 to 267 go back zero.
TEST_F(OnHost, WritingTheDriveMapsOfAControllerOfAtMost128DrivesLeavesBytes250To267Zero) {
    Common::shared_ptr<VirtualArray> model = VirtualArrayFactory::getFreshVirtualArray(array());
    Schema::Array& a = dynamic_cast<Schema::Array&>(*array());
    Core::OperationReturn result;
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(0);
    ASSERT_TRUE(DeviceCommandReturn::executeCommand(sense, a, result) && result);
    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> block = sense.payload();
    Payload::Typed<L> f = Payload::typed(block);
    // The offsets are given non-zero values first; otherwise zeros found afterwards would not show
    // that the write cleared them.
    f.set(L::wOffsetToExtendedDriveAssignmentMap, 0x0300);
    f.set(L::wOffsetToExtendedSpareAssignmentMap, 0x0320);
    f.set(L::wOffsetToExtendedPhysicalDriveOrderList, 0x1234);
    f.set(L::dwTotalStructureLength, 1024);
    // The largest count that still takes the fixed form.
    f.set(L::wMaximumPhysicalDevicesSupported, 128);
    f.set(L::wMaximumPhysicalDrivesPerLogicalUnit, 64);
    f.set(L::dwFixedStructureLength, 300);
    bool rescan = false;
    drive(model, 0).UpdateConfigBuffer(arrayControllerFinder(array()), a, block, model->spareDrives(), rescan, 512);
    const unsigned char* bytes = block.bytes();
    // The end iterator is exclusive, so this covers 18 bytes: 16 from byte 250 reach 265, and 16
    // from byte 252 reach 267.
    EXPECT_EQ(std::vector<unsigned char>(bytes + 250, bytes + 268), std::vector<unsigned char>(18, 0));
    // The data drives are in the fixed map.
    EXPECT_NE(std::vector<unsigned char>(bytes + 98, bytes + 114), std::vector<unsigned char>(16, 0));
}

// Below 65,536 cylinders the parameter table can only state whole
// cylinders; a size with a partial cylinder must still reach the controller
// in full, or the logical drive would lose its last blocks.
TEST_F(OnHost, ASizeWithAPartialCylinderKeepsItsLastBlocks) {
    Common::shared_ptr<VirtualArray> model = VirtualArrayFactory::getFreshVirtualArray(array());
    Schema::Array& a = dynamic_cast<Schema::Array&>(*array());
    Core::OperationReturn result;
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(0);
    ASSERT_TRUE(DeviceCommandReturn::executeCommand(sense, a, result) && result);
    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> block = sense.payload();
    VirtualLogicalDrive& ld = drive(model, 0);
    // Widened before multiplying, so the product is computed in 64 bits.
    const std::uint64_t cylinder = std::uint64_t{ld.sectors()} * ld.heads();
    // With a zero cylinder the sizes below would be 0 and 1 and test nothing.
    ASSERT_NE(0u, cylinder);
    bool rescan = false;
    struct Case {
        std::uint64_t usable;
        std::uint64_t big;
    };
    // Ten whole cylinders fit the table, so the big field stays 0. One block more still gives 10
    // in the table, rounded down, and the big field carries the full count.
    const Case cases[] = {{10 * cylinder, 0}, {10 * cylinder + 1, 10 * cylinder + 1}};
    for (const Case& c : cases) {
        ld.working().usableBlocks = c.usable;
        ld.UpdateConfigBuffer(arrayControllerFinder(array()), a, block, model->spareDrives(), rescan, 512);
        Payload::Typed<L> f = Payload::typed(block);
        EXPECT_EQ(c.big, f.value(L::qwBigBlocksInLogicalDrive)) << c.usable;
        EXPECT_EQ(10u, f.at(L::logicalDriveParamTable).value(Payload::Layout::_DRIVE_PARAM_TABLE::wMaxCylinders)) << c.usable;
    }
}

} // namespace
