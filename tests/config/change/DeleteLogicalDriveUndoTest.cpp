// The undo record of a logical drive deletion on the simulated host: saved
// before the drive goes, undone by creating it again on its array, redone by
// deleting it again, through the undo and redo stacks.

#include "tests/config/CreationFixture.h"

#include "config/change/CmdManager.h"
#include "config/ConfigModNames.h"
#include "config/change/WriteDeleteLogicalDrive.h"
#include "sim/emulator/controller/BlockStore.h"

namespace CreationTest {
namespace {

namespace CA = Interface::ConfigMod::Array;
namespace CLD = Interface::ConfigMod::LogicalDrive;

DevicePtr processRoot() {
    DevicePtr root = Schema::ModRoot::Create();
    VEKCOMMON::EnableSupportedControllers(root);
    return root;
}

class DeleteUndo : public OnHost {
protected:
    void SetUp() override {
        OnHost::SetUp();
        // One tree of the controller at a time.
        root = DevicePtr();
        Core::DeviceFactory::SetRootCreator(&processRoot);
        root = Core::DeviceFactory().pRoot();
        refresh();
    }
    // The undo finds its devices in the process-wide tree: read it again.
    void refresh() { root->Reenumerate(Core::Device::ReenumeratePredicate()); }
    Core::OperationReturn deleteDrive(const char* number) {
        DevicePtr drive = logicalDrive(number);
        OperationPtr remove = drive->getOperation(CLD::OPERATION_WRITE_DELETE_LOGICAL_DRIVE);
        return drive->perform(remove);
    }
    void createOn(const char* arrayNumber) {
        OperationPtr create = array(arrayNumber)->getOperation(CA::OPERATION_WRITE_CREATE_LOGICAL_DRIVE);
        set(create, LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_1);
        set(create, LD::ATTR_NAME_USEABLE_BLOCKS, "100000");
        set(create, LD::ATTR_NAME_SECTORS, "32");
        set(create, LD::ATTR_NAME_STRIPE_SIZE_KB, "256");
        const Core::OperationReturn ret = array(arrayNumber)->perform(create);
        ASSERT_TRUE(ret) << ret.getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_STATUS);
        refresh();
    }
    // A new array B of two logical drives, the second one's first block
    // with the boot record signature.
    void secondDrive() {
        const Core::OperationReturn made = createArray({1, 2});
        ASSERT_EQ("1", made.getValueFor(SA::ATTR_NAME_ARRAY_NUMBER));
        // The new array is in the tree only: its read offers its operations.
        array("1")->Refresh();
        createOn("1");
        createOn("1");
        std::string error;
        ASSERT_TRUE(sim.ChangeModel(
            [](Sim::Scenario& s) {
                std::vector<std::uint8_t> block(512, 0);
                block[510] = 0x55;
                block[511] = 0xAA;
                Sim::StoreBlock(s.controllers[0].arrays.back().logicalDrives.back(), 0, block);
                return true;
            },
            error))
            << error;
        refresh();
    }
};

TEST_F(DeleteUndo, RecordTextAndEmptyRecordFails) {
    Operations::WriteDeleteLogicalDrive record;
    EXPECT_EQ("Delete: 0", record.ToString());
    // No controller carries the empty id.
    EXPECT_FALSE(record.Undo());
    EXPECT_FALSE(record.Redo());
}

TEST_F(DeleteUndo, UndoBuildsTheDriveAgainAndRedoDeletesIt) {
    secondDrive();
    DevicePtr drive = logicalDrive("2");
    ASSERT_TRUE(drive.get());
    const std::string raid = drive->getValueFor(LD::ATTR_NAME_RAID);
    const std::string blocks = drive->getValueFor(LD::ATTR_NAME_USEABLE_BLOCKS);
    // The simulated controller reports no geometry; a real one reports the
    // sectors the drive was made with, which the rebuild needs.
    drive->Receive(Core::Attribute(LD::ATTR_NAME_SECTORS, Core::AttributeValue(std::string("32"))));
    Operations::WriteDeleteLogicalDrive* record = new Operations::WriteDeleteLogicalDrive();
    record->CreateUndoData(controller(), dynamic_cast<Schema::LogicalDrive&>(*drive), array("1"), record);
    const Operations::DeleteLogicalDriveUndoData& saved = record->undoRecord();
    EXPECT_EQ(2u, saved.driveNumber);
    EXPECT_EQ(raid, saved.raid);
    EXPECT_EQ(blocks, saved.useableBlocks);
    EXPECT_EQ(CLD::ATTR_VALUE_VOLUME_VISIBLE_TRUE, saved.volumeVisible);
    EXPECT_TRUE(saved.hadMBR);
    EXPECT_EQ("Delete: 2", record->ToString());

    ASSERT_TRUE(deleteDrive("2"));
    refresh();
    ASSERT_FALSE(logicalDrive("2").get());
    const std::string key = controller()->getValueFor(Dev::ATTR_NAME_UNIQUE_ID);
    CmdManager manager;
    manager.AddCommand(key, record, 1);
    ASSERT_TRUE(manager.Undo(key));
    refresh();
    ASSERT_TRUE(logicalDrive("2").get());
    EXPECT_EQ(raid, logicalDrive("2")->getValueFor(LD::ATTR_NAME_RAID));
    EXPECT_EQ(blocks, logicalDrive("2")->getValueFor(LD::ATTR_NAME_USEABLE_BLOCKS));
    ASSERT_TRUE(manager.Redo(key));
    refresh();
    EXPECT_FALSE(logicalDrive("2").get());
    // The first drive of the array stayed throughout.
    EXPECT_TRUE(logicalDrive("1").get());
}

TEST_F(DeleteUndo, UndoWithoutItsArrayFails) {
    DevicePtr drive = logicalDrive("0");
    Operations::WriteDeleteLogicalDrive record;
    record.CreateUndoData(controller(), dynamic_cast<Schema::LogicalDrive&>(*drive), array("0"), &record);
    // The array, left empty by its only logical drive, goes too.
    ASSERT_TRUE(deleteDrive("0"));
    refresh();
    DevicePtr empty = array("0");
    ASSERT_TRUE(empty.get());
    ASSERT_TRUE(empty->perform(empty->getOperation(CA::OPERATION_WRITE_DELETE_ARRAY)));
    refresh();
    ASSERT_FALSE(array("0").get());
    EXPECT_FALSE(record.Undo());
    EXPECT_FALSE(record.Redo());
}

} // namespace
} // namespace CreationTest
