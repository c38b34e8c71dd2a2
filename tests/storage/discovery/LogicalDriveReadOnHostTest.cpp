/*
 * Checks what discovery publishes for logical drives when the real operations read a simulated
 * host loaded from a scenario file. Each test starts from a new tree: the simulation is installed,
 * the operations are registered, the controllers are enabled and the root is enumerated, in that
 * order. The tests then look devices up by type and number and compare their attributes. Some go
 * on to change the simulated model, run the expand and rebuild reader on a drive found earlier,
 * and compare both the drive's attributes and the operation's return with the new figures.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/ControllerSupport.h"
#include "core/DeviceFinder.h"
#include "common/OperationRegistration.h"
#include "sim/Host.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/ModRoot.h"
#include "tests/storage/discovery/DiscoveryTree.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace LD = Interface::StorageMod::LogicalDrive;
typedef Common::shared_ptr<Core::Device> DevicePtr;

// The finder gets the type as well as the named value, since a number alone does not settle the
// kind of device: the scenario has a logical drive 2 and a physical drive 2. The search runs
// downward from root, and a device that is not found shows as a null pointer, which the tests
// check for before they use it.
DevicePtr find(const DevicePtr& root, const char* type, const char* name, const std::string& value) {
    Core::DeviceFinder finder(root);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                                                       Core::AttributeValue(std::string(type))));
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(name, Core::AttributeValue(value)));
    return finder.find(Core::DeviceFinder::DOWN);
}

// The real readers on the simulated host: a rebuilding RAID 5, its spare
// being rebuilt, and a split-mirror backup whose peer is no sibling.
class LogicalDriveReadOnHost : public TempDirTest {
protected:
    LogicalDriveReadOnHost() : sim(DiscoveryTree::loadScenario("logical-drive-info.json")) {}
    // The order counts. The simulation has to be in place before anything reads the host, and the
    // operations are registered and the controllers enabled before Reenumerate, which fills the
    // tree that drive() searches.
    void SetUp() override {
        TempDirTest::SetUp();
        sim.Install();
        VEKCOMMON::RegisterOperationsFor("vekcli", false);
        root = Schema::ModRoot::Create();
        VEKCOMMON::EnableSupportedControllers(root);
        root->Reenumerate(Core::Device::ReenumeratePredicate());
    }
    // The number is the published one, as text, and counts from 0, while the scenario counts from
    // 1: drive("0") is the entry whose number is 1 in the model.
    DevicePtr drive(const char* number) {
        return find(root, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, LD::ATTR_NAME_DRIVE_NUMBER, number);
    }
    // Declared before root, so it is destroyed after it: the fixture lets go of the device tree
    // while the simulated host still exists.
    Sim::Host sim;
    DevicePtr root;
};

TEST_F(LogicalDriveReadOnHost, ReEnumerationPublishesEveryGroup) {
    const DevicePtr rebuilding = drive("0");
    ASSERT_TRUE(rebuilding.get() != nullptr);
    // The figures hang together. A stripe of 512 blocks of 512 bytes is 256 KB. Of 500000 blocks
    // per drive 250000 are left, so the rebuild is (500000 - 250000) / 500000 = 50 percent done,
    // printed with six decimals.
    const std::pair<const char*, const char*> expected[] = {
        {LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_5},
        {LD::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_RECOVERING"},
        {LD::ATTR_NAME_LOGICAL_DRIVE_NAME, "Rebuilding five"},
        {LD::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, "6FE57A8000112233445566778899AABB"},
        {LD::ATTR_NAME_DATA_OFFSET, "2048"},
        {LD::ATTR_NAME_STRIPE_SIZE, "512"},
        {LD::ATTR_NAME_STRIPE_SIZE_KB, "256"},
        {LD::ATTR_NAME_USEABLE_BLOCKS, "1000000"},
        {LD::ATTR_NAME_BLOCKS_PER_DRIVE, "500000"},
        {LD::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, "250000"},
        {LD::ATTR_NAME_REBUILD_PERCENT_COMPLETE, "50.000000"},
        {LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA},
        {LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE},
        {LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE},
        {LD::ATTR_NAME_ARRAY_ACCELERATOR, LD::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED},
    };
    for (const auto& e : expected)
        EXPECT_EQ(e.second, rebuilding->getValueFor(e.first)) << e.first;
    EXPECT_FALSE(rebuilding->hasAttribute(LD::ATTR_NAME_ERASE_STATUS));
    // The simulated surface status: a parity level's initialisation is complete, no error, no pass yet.
    EXPECT_EQ(LD::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_NONE,
              rebuilding->getValueFor(LD::ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR));
    EXPECT_EQ(LD::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_COMPLETED,
              rebuilding->getValueFor(LD::ATTR_NAME_PARITY_INITIALIZATION_STATUS));
    EXPECT_EQ("0", rebuilding->getValueFor(LD::ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT));
    // The rebuild shows on both levels: the logical drive is recovering while the physical drive
    // that takes the data reports rebuilding.
    const DevicePtr spare = find(root, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DEVICE_NUMBER, "2");
    ASSERT_TRUE(spare.get() != nullptr);
    EXPECT_EQ(PD::ATTR_VALUE_STATUS_REBUILDING, spare->getValueFor(PD::ATTR_NAME_STATUS));

    const DevicePtr backup = drive("2");
    ASSERT_TRUE(backup.get() != nullptr);
    EXPECT_EQ(LD::ATTR_VALUE_RAID_1, backup->getValueFor(LD::ATTR_NAME_RAID));
    EXPECT_EQ(LD::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE, backup->getValueFor(LD::ATTR_NAME_IS_VOLUME_HIDDEN));
    EXPECT_EQ("2024-05-06 07:08", backup->getValueFor(LD::ATTR_NAME_BACKUP_TIMESTAMP));
    EXPECT_EQ(LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN,
              backup->getValueFor(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE));
}

// Without SSD caching support only the recorded roles show, and a pair
// member's status says the controller cannot run it.
TEST_F(LogicalDriveReadOnHost, CachingPairOnAControllerWithoutSupport) {
    const DevicePtr primary = drive("1");
    const DevicePtr cache = drive("3");
    ASSERT_TRUE(primary.get() != nullptr);
    ASSERT_TRUE(cache.get() != nullptr);
    EXPECT_EQ(LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN, primary->getValueFor(LD::ATTR_NAME_CACHING_ASSOCIATION));
    // Both members name the primary: drive 1 carries its own number as primary LUN beside the
    // cache LUN 3, and drive 3 points back to 1. The pair can thus be followed from either end.
    EXPECT_EQ("3", primary->getValueFor(LD::ATTR_NAME_CACHE_LUN));
    EXPECT_EQ("1", primary->getValueFor(LD::ATTR_NAME_PRIMARY_LUN));
    EXPECT_EQ(LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_SSD_CACHE, primary->getValueFor(LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR));
    EXPECT_EQ(LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH, primary->getValueFor(LD::ATTR_NAME_CACHE_WRITE_POLICY));
    EXPECT_EQ(LD::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN, cache->getValueFor(LD::ATTR_NAME_CACHING_ASSOCIATION));
    EXPECT_EQ("1", cache->getValueFor(LD::ATTR_NAME_PRIMARY_LUN));
    EXPECT_EQ(LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE, cache->getValueFor(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE));
    // Of the two, the primary alone names the SSD cache as its accelerator. For the cache drive
    // the check rules out that one value and leaves the actual one open.
    EXPECT_NE(LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_SSD_CACHE, cache->getValueFor(LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR));
    EXPECT_EQ("ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER", cache->getValueFor(LD::ATTR_NAME_STATUS));
}

// After enumeration the drive holds 50 percent and 250000 blocks left, so the new figures can only
// come from the operation performed here: (500000 - 100000) / 500000 = 80 percent.
TEST_F(LogicalDriveReadOnHost, ExpandRebuildRefreshesAfterTheModelAdvances) {
    const DevicePtr rebuilding = drive("0");
    ASSERT_TRUE(rebuilding.get() != nullptr);
    std::string error;
    ASSERT_TRUE(sim.ChangeModel(
        [](Sim::Scenario& s) {
            for (Sim::Controller& c : s.controllers)
                for (Sim::Array& a : c.arrays)
                    for (Sim::LogicalDrive& ld : a.logicalDrives)
                        if (ld.number == 1) ld.blocksLeft = 100000;
            return true;
        },
        error))
        << error;
    Common::shared_ptr<Core::DeviceOperation> op = rebuilding->getOperation(LD::OPERATION_READ_EXPAND_REBUILD_INFO);
    ASSERT_TRUE(op.get() != nullptr);
    const Core::OperationReturn result = rebuilding->perform(op);
    ASSERT_TRUE(static_cast<bool>(result));
    EXPECT_EQ("80.000000", rebuilding->getValueFor(LD::ATTR_NAME_REBUILD_PERCENT_COMPLETE));
    EXPECT_EQ("100000", rebuilding->getValueFor(LD::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD));
    EXPECT_EQ("80.000000", result.getValueFor(LD::ATTR_NAME_REBUILD_PERCENT_COMPLETE));
}

// Each refreshed status has its own progress figures, on the drive and in the
// return alike; a status that is neither rebuild nor expansion leaves none.
TEST_F(LogicalDriveReadOnHost, ExpandRebuildPublishesTheFiguresOfTheRefreshedStatus) {
    const DevicePtr drive0 = drive("0");
    ASSERT_TRUE(drive0.get() != nullptr);
    const char* const ABSENT = nullptr;
    struct Case {
        const char* status;
        const char* faultTolerance;
        const char* rebuildPercent;
        const char* rebuildLeft;
        const char* expandPercent;
        const char* expandLeft;
    };
    // 500000 blocks per drive, 1000000 usable, 100000 blocks left; the one
    // replacement drive meets a tolerance of one.
    const Case cases[] = {
        {"Recovering", "80.000000", "80.000000", "100000", ABSENT, ABSENT},
        {"Ready for Recovery", ABSENT, "0.000000", ABSENT, ABSENT, ABSENT},
        {"Expanding", ABSENT, ABSENT, ABSENT, "90.000000", "100000"},
        {"Queued for Expansion", ABSENT, ABSENT, ABSENT, "0.000000", ABSENT},
        {"OK", ABSENT, ABSENT, ABSENT, ABSENT, ABSENT},
    };
    // One drive goes through all rows in turn, so each row also checks that the figures of the row
    // before are withdrawn: Ready for Recovery has to drop the tolerance percentage and the blocks
    // left that Recovering published. A rebuild is measured against the blocks per drive, (500000
    // - 100000) / 500000 = 80 percent, an expansion against the usable blocks, (1000000 - 100000)
    // / 1000000 = 90 percent.
    for (const Case& c : cases) {
        std::string error;
        ASSERT_TRUE(sim.ChangeModel(
            [&c](Sim::Scenario& s) {
                for (Sim::Controller& k : s.controllers)
                    for (Sim::Array& a : k.arrays)
                        for (Sim::LogicalDrive& ld : a.logicalDrives)
                            if (ld.number == 1) {
                                ld.status = c.status;
                                // The count is 100000 in every row, so a queued status that shows
                                // 0 percent and no blocks left does so because of the status, not
                                // because of the count.
                                ld.blocksLeft = 100000;
                            }
                return true;
            },
            error))
            << error;
        const Core::OperationReturn result = drive0->perform(drive0->getOperation(LD::OPERATION_READ_EXPAND_REBUILD_INFO));
        ASSERT_TRUE(static_cast<bool>(result)) << c.status;
        const std::pair<const char*, const char*> expected[] = {
            {LD::ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE, c.faultTolerance},
            {LD::ATTR_NAME_REBUILD_PERCENT_COMPLETE, c.rebuildPercent},
            {LD::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, c.rebuildLeft},
            {LD::ATTR_NAME_EXPAND_PERCENT_COMPLETE, c.expandPercent},
            {LD::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, c.expandLeft},
        };
        for (const auto& e : expected) {
            // ABSENT is a null pointer, so this compares addresses and has to come before the
            // comparison by value, for which a null is no valid string.
            if (e.second == ABSENT) {
                EXPECT_FALSE(drive0->hasAttribute(e.first)) << c.status << " " << e.first;
                EXPECT_FALSE(result.hasAttribute(e.first)) << c.status << " " << e.first;
            } else {
                EXPECT_EQ(e.second, drive0->getValueFor(e.first)) << c.status << " " << e.first;
                EXPECT_EQ(e.second, result.getValueFor(e.first)) << c.status << " " << e.first;
            }
        }
    }
}

// More blocks left than the drive holds would wrap the unsigned difference
// into a huge percentage: the difference stays at 0.
TEST_F(LogicalDriveReadOnHost, ExpandRebuildHoldsMoreBlocksLeftThanTheTotalAtZeroDoneInsteadOfWrapping) {
    const DevicePtr drive0 = drive("0");
    ASSERT_TRUE(drive0.get() != nullptr);
    std::string error;
    // The status stays as the scenario has it, so the drive is still recovering. In unsigned
    // arithmetic 500000 - 600000 would land near the top of the type's range.
    ASSERT_TRUE(sim.ChangeModel(
        [](Sim::Scenario& s) {
            for (Sim::Controller& k : s.controllers)
                for (Sim::Array& a : k.arrays)
                    for (Sim::LogicalDrive& ld : a.logicalDrives)
                        if (ld.number == 1) ld.blocksLeft = 600000;
            return true;
        },
        error))
        << error;
    const Core::OperationReturn result = drive0->perform(drive0->getOperation(LD::OPERATION_READ_EXPAND_REBUILD_INFO));
    ASSERT_TRUE(static_cast<bool>(result));
    EXPECT_EQ("0.000000", result.getValueFor(LD::ATTR_NAME_REBUILD_PERCENT_COMPLETE));
    // Only the percentages are held at zero: the blocks left are published as read, even beyond
    // the total.
    EXPECT_EQ("600000", result.getValueFor(LD::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD));
    EXPECT_EQ("0.000000", drive0->getValueFor(LD::ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE));
}

} // namespace
