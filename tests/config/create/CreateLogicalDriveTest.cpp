// Logical drive creation: the geometry written into the block, the numbers
// and volume counts chosen, and creation on the simulated host surviving
// into the next tree.

#include "config/change/CmdManager.h"
#include "config/create/WriteCreateLogicalDrive.h"
#include "core/CapabilityFinder.h"
#include "tests/config/CreationFixture.h"

namespace CreationTest {
namespace {

namespace CA = Interface::ConfigMod::Array;
namespace CLD = Interface::ConfigMod::LogicalDrive;
namespace CAP = Interface::ZELTMod::Capability;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG L;
typedef Payload::Layout::_DRIVE_PARAM_TABLE T;
typedef Operations::WriteCreateLogicalDrive Create;

void setArgument(Create& operation, const char* name, const std::string& value) {
    operation.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                          Core::DeviceOperation::NamedValue(name, Core::AttributeValue(value))));
}

Create::ConfigPtr emptyBlock() { return Create::ConfigPtr(1024); }

class CreateLogicalDrive : public OnHost {
protected:
    // A new array of the bays, found again in the tree.
    Schema::Array& newArray(std::initializer_list<int> bays) {
        Core::OperationReturn made = createArray(bays);
        EXPECT_TRUE(made);
        DevicePtr a = array(made.getValueFor(SA::ATTR_NAME_ARRAY_NUMBER).c_str());
        // As the console does: the read fills the new array's space and
        // offers its operations.
        a->Refresh();
        held = a;
        return dynamic_cast<Schema::Array&>(*a);
    }
    Core::OperationReturn create(DevicePtr on, std::initializer_list<std::pair<const char*, std::string> > arguments) {
        OperationPtr operation = on->getOperation(CA::OPERATION_WRITE_CREATE_LOGICAL_DRIVE);
        for (const auto& a : arguments)
            set(operation, a.first, a.second);
        return on->perform(operation);
    }
    DevicePtr held;
};

TEST(CreateLogicalDriveGeometry, RaidLevelsWriteTheirFaultToleranceMembers) {
    const struct {
        const char* raid;
        unsigned int drives;
        unsigned int groups;
        std::uint64_t code;
        std::uint64_t distribution;
        std::uint64_t consumed;
    } cases[] = {
        {LD::ATTR_VALUE_RAID_0, 2, 0, 0, 9, 9},   {LD::ATTR_VALUE_RAID_1, 2, 0, 2, 9, 9},
        {LD::ATTR_VALUE_RAID_5, 3, 0, 3, 9, 9},   {LD::ATTR_VALUE_RAID_6, 4, 0, 5, 9, 2},
        {LD::ATTR_VALUE_RAID_60, 8, 2, 5, 7, 4},  {LD::ATTR_VALUE_RAID_50, 6, 2, 3, 7, 2},
        {LD::ATTR_VALUE_RAID_1ZUR, 3, 0, 6, 2, 2}, {LD::ATTR_VALUE_RAID_1E, 3, 0, 9, 9, 9},
    };
    for (const auto& c : cases) {
        PhysicalDriveMap drives(ConcreteBMICDevice(std::string(), 64, 128));
        for (unsigned int i = 0; i < c.drives; ++i)
            drives.set(i);
        Schema::Array array(0, LogicalDriveMap(ConcreteBMICDevice(std::string(), 64, 128)), drives, drives, drives, drives, drives,
                            Schema::Array::LogicalDriveDetailsList(), Schema::Array::SPARE_TYPE_DEDICATED, false);
        Create operation;
        setArgument(operation, LD::ATTR_NAME_RAID, c.raid);
        if (c.groups != 0)
            setArgument(operation, LD::ATTR_NAME_PARITY_GROUP_COUNT, std::to_string(c.groups));
        Create::ConfigPtr block = emptyBlock();
        Payload::Typed<L> f = Payload::typed(block);
        f.set(L::wFaultToleranceMode, 9);
        f.set(L::bDataDistributionMode, 9);
        f.set(L::wDrivesConsumedForFaultTolerance, 9);
        std::string raid;
        operation.SetupRaidLevel(array, block, raid);
        EXPECT_EQ(c.raid, raid);
        EXPECT_EQ(c.code, f.value(L::wFaultToleranceMode)) << c.raid;
        EXPECT_EQ(c.distribution, f.value(L::bDataDistributionMode)) << c.raid;
        EXPECT_EQ(c.consumed, f.value(L::wDrivesConsumedForFaultTolerance)) << c.raid;
        if (c.groups != 0) {
            EXPECT_EQ(c.groups, f.value(L::bNumberOfParityGroups)) << c.raid;
        }
    }
}

TEST(CreateLogicalDriveGeometry, VolumeSizesGeometryAndRefusals) {
    const struct {
        const char* sectors;   // nullptr: no argument
        const char* blocks;
        const char* volumes;
        unsigned short configured;
        unsigned long long largest;
        const char* reason;    // nullptr: accepted
        std::uint64_t cylinders;
        std::uint64_t os;
        std::uint64_t big;
    } cases[] = {
        {"63", "32129", nullptr, 0, 1000000, CLD::ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_SMALL, 0, 0, 0},
        {"63", "32130", nullptr, 0, 1000000, nullptr, 2, 0xFE00, 0},
        {nullptr, "32640", nullptr, 0, 1000000, nullptr, 4, 0xFD00, 0},
        {"32", "100000", "3", 0, 100000, nullptr, 4, 0xFD00, 0},   // 33333 each
        {"32", "100000", "0", 0, 1000000, CLD::ATTR_VALUE_OPERATION_FAILURE_REASON_VOLUME_COUNT_TOO_SMALL, 0, 0, 0},
        {"32", "65280", "2", 31, 1000000, CLD::ATTR_VALUE_OPERATION_FAILURE_REASON_VOLUME_COUNT_TOO_BIG, 0, 0, 0},
        {"32", "32640", "1", 31, 1000000, nullptr, 4, 0xFD00, 0},
        {"32", "200000", nullptr, 0, 100000, CLD::ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_BIG, 0, 0, 0},
        {"32", "600000000", nullptr, 0, 700000000, nullptr, 65535, 0xFD00, 600000000},
        {"0", "100000", nullptr, 0, 1000000, CLD::ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_SMALL, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Create operation;
        if (c.sectors != nullptr)
            setArgument(operation, LD::ATTR_NAME_SECTORS, c.sectors);
        setArgument(operation, LD::ATTR_NAME_USEABLE_BLOCKS, c.blocks);
        if (c.volumes != nullptr)
            setArgument(operation, CLD::ATTR_NAME_VOLUMES_TO_CREATE, c.volumes);
        Create::ConfigPtr block = emptyBlock();
        unsigned short count = 1;
        std::string reason;
        const bool accepted = operation.SetupVolumeSize(block, DevicePtr(), count, c.configured, c.largest, 512, reason);
        const std::string label = std::string(c.sectors ? c.sectors : "-") + "/" + c.blocks + "/" + (c.volumes ? c.volumes : "-");
        EXPECT_EQ(c.reason == nullptr, accepted) << label;
        if (c.reason != nullptr) {
            EXPECT_EQ(c.reason, reason) << label;
            continue;
        }
        Payload::Typed<L> f = Payload::typed(block);
        Payload::Typed<T> table = f.at(L::logicalDriveParamTable);
        EXPECT_EQ(c.cylinders, table.value(T::wMaxCylinders)) << label;
        EXPECT_EQ(255u, table.value(T::bMaxHeads)) << label;
        EXPECT_EQ(c.os, f.value(L::wOS)) << label;
        EXPECT_EQ(c.big, f.value(L::qwBigBlocksInLogicalDrive)) << label;
    }
}

// Whether a further volume fits once its offset is rounded up to the
// alignment; an offset before the array's next data offset never fits,
// where unsigned arithmetic would wrap to a small need.
TEST(CreateLogicalDriveGeometry, AlignedOffsetFitsAndAnOffsetBeforeTheNextDataOffsetNeverWraps) {
    const struct {
        unsigned long long offset, perDrive;
        unsigned int alignment;
        bool fits;
    } cases[] = {
        {1024, 500, 512 * 1024, true},    // already aligned: 2 x (1024 - 1000 + 500) = 1048
        {1024, 501, 512 * 1024, false},   // 1050 > 1048
        {1025, 1, 512 * 1024, false},     // rounded to 2048: 2 x 1049
        {1024, 500, 0, true},             // no alignment rounds nothing
        {900, 500, 0, false},             // before the next offset: wraps to 800
    };
    for (const auto& c : cases) {
        PhysicalDriveMap drives(ConcreteBMICDevice(std::string(), 64, 128));
        drives.set(0);
        drives.set(1);
        Schema::Array array(0, LogicalDriveMap(ConcreteBMICDevice(std::string(), 64, 128)), drives, drives, drives, drives, drives,
                            Schema::Array::LogicalDriveDetailsList(), Schema::Array::SPARE_TYPE_DEDICATED, false);
        array.Receive(Core::Attribute(SA::ATTR_NAME_FREE_BLOCKS, Core::AttributeValue(std::string("1048"))));
        array.Receive(Core::Attribute(SA::ATTR_NAME_NEXT_DATA_OFFSET, Core::AttributeValue(std::string("1000"))));
        Create operation;
        EXPECT_EQ(c.fits, operation.AlignLogicalDriveOffset(array, c.offset, c.perDrive, c.alignment, 512))
            << c.offset << "/" << c.perDrive << "/" << c.alignment;
    }
}

TEST(CreateLogicalDriveNumbers, LowestUnusedNumbersInOrder) {
    const struct {
        std::vector<int> existing;   // -1: a drive without a number
        unsigned short count;
        std::vector<unsigned short> chosen;
    } cases[] = {
        {{0, 1, 3}, 2, {2, 4}}, {{}, 3, {0, 1, 2}}, {{0, 1}, 2, {2, 3}}, {{0, 1}, 0, {}}, {{0, -1, 3}, 2, {2, 4}},
    };
    for (const auto& c : cases) {
        Core::DeviceList existing;
        for (int n : c.existing) {
            DevicePtr drive(new Schema::ModRoot());
            if (n >= 0)
                drive->Receive(Core::Attribute(LD::ATTR_NAME_DRIVE_NUMBER, Core::AttributeValue(std::to_string(n))));
            existing.push_back(drive);
        }
        Common::list<unsigned short> numbers;
        Create::GetUnusedLogicalDriveNumbers(existing, numbers, c.count);
        EXPECT_EQ(c.chosen, std::vector<unsigned short>(numbers.begin(), numbers.end())) << c.existing.size() << "/" << c.count;
    }
}

// The volume count offered: the largest size in granules of the alignment,
// bounded by the logical drives the controller may still take.
TEST(CreateLogicalDriveCapabilities, VolumeCountsBoundedByTheControllerLimit) {
    const struct {
        unsigned long long largest, alignment, limit, existing;
        const char* maximum;
    } cases[] = {
        {100000, 2048, 64, 0, "3"}, {131000, 2048, 64, 0, "4"}, {32200, 2048, 64, 0, "0"}, {131000, 2048, 64, 62, "2"},
        {131000, 2048, 64, 64, "0"}, {131000, 2048, 64, 70, "0"}, {100000, 0, 64, 0, "3"}, {100000, 128, 64, 0, "3"},
    };
    for (const auto& c : cases) {
        Create operation;
        Common::shared_ptr<Core::Capability> parent(new Core::Capability());
        operation.capsSetupMultipleVolumes(c.largest, c.alignment, c.limit, c.existing, parent);
        Common::shared_ptr<Core::Capability> volumes = parent->findChildCapabilityClass(CLD::ATTR_NAME_VOLUMES_TO_CREATE, false);
        ASSERT_TRUE(volumes.get() != nullptr);
        EXPECT_EQ(c.maximum, volumes->getValueFor(CAP::ATTR_NAME_MAXIMUM_VALUE))
            << c.largest << "/" << c.alignment << "/" << c.limit << "/" << c.existing;
        EXPECT_EQ("1", volumes->getValueFor(CAP::ATTR_NAME_MINIMUM_VALUE));
    }
}

std::vector<std::string> offeredLevels(const Common::shared_ptr<Core::Capability>& root) {
    std::vector<std::string> levels;
    Common::shared_ptr<Core::Capability> raid = root->findChildCapabilityClass(LD::ATTR_NAME_RAID, false);
    if (raid.get() != nullptr)
        for (Core::Capability::ChildIterator l = raid->beginChild(); l != raid->endChild(); ++l)
            levels.push_back((*l)->getValueFor(LD::ATTR_NAME_RAID));
    return levels;
}

TEST_F(CreateLogicalDrive, OffersTheLevelsTheDriveCountCarries) {
    const struct {
        std::initializer_list<int> bays;
        const char* present;
        const char* absent;
    } cases[] = {
        {{1}, LD::ATTR_VALUE_RAID_0, LD::ATTR_VALUE_RAID_1},
        {{1, 2}, LD::ATTR_VALUE_RAID_1, LD::ATTR_VALUE_RAID_5},
        {{1, 2, 3}, LD::ATTR_VALUE_RAID_5, LD::ATTR_VALUE_RAID_6},
        {{1, 2, 3, 4}, LD::ATTR_VALUE_RAID_10, LD::ATTR_VALUE_RAID_1},
    };
    for (const auto& c : cases) {
        rediscover();
        Schema::Array& a = newArray(c.bays);
        Common::shared_ptr<Core::Capability> root =
            a.getOperation(CA::OPERATION_WRITE_CREATE_LOGICAL_DRIVE)->getCapabilityPtr(held);
        const std::vector<std::string> levels = offeredLevels(root);
        EXPECT_NE(levels.end(), std::find(levels.begin(), levels.end(), c.present)) << c.bays.size();
        EXPECT_EQ(levels.end(), std::find(levels.begin(), levels.end(), c.absent)) << c.bays.size();
    }
}

TEST_F(CreateLogicalDrive, CreatesTheArrayAndItsLogicalDriveOnTheController) {
    newArray({1, 2, 3});
    Core::OperationReturn result =
        create(held, {{LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_5}, {LD::ATTR_NAME_USEABLE_BLOCKS, "1000000"},
                      {LD::ATTR_NAME_SECTORS, "32"}, {LD::ATTR_NAME_STRIPE_SIZE_KB, "256"}});
    ASSERT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS) << " " << result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON);
    EXPECT_EQ("1", result.getValueFor(LD::ATTR_NAME_DRIVE_NUMBER));
    EXPECT_EQ(1u, count(0x51));
    EXPECT_EQ(1u, count(0x57));
    rediscover();
    DevicePtr drive = logicalDrive("1");
    ASSERT_TRUE(drive.get() != nullptr);
    EXPECT_EQ(LD::ATTR_VALUE_RAID_5, drive->getValueFor(LD::ATTR_NAME_RAID));
    EXPECT_EQ("Logical Drive 2", drive->getValueFor(LD::ATTR_NAME_LOGICAL_DRIVE_NAME));
    EXPECT_EQ(2u, arrays());
    for (int b : {1, 2, 3})
        EXPECT_EQ(PD::ATTR_VALUE_DRIVE_TYPE_DATA, bay(b)->getValueFor(PD::ATTR_NAME_DRIVE_TYPE)) << b;
}

TEST_F(CreateLogicalDrive, SeveralVolumesAtOnceTakeConsecutiveFreeNumbersAndPlaces) {
    newArray({1, 2});
    Core::OperationReturn result =
        create(held, {{LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_1}, {LD::ATTR_NAME_USEABLE_BLOCKS, "200000"},
                      {LD::ATTR_NAME_SECTORS, "32"}, {LD::ATTR_NAME_STRIPE_SIZE_KB, "256"}, {CLD::ATTR_NAME_VOLUMES_TO_CREATE, "2"}});
    ASSERT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON);
    EXPECT_EQ("2", result.getValueFor(LD::ATTR_NAME_DRIVE_NUMBER));
    EXPECT_EQ(2u, count(0x51));
    rediscover();
    ASSERT_TRUE(logicalDrive("1").get() != nullptr);
    ASSERT_TRUE(logicalDrive("2").get() != nullptr);
    EXPECT_EQ(logicalDrive("1")->pParent().get(), logicalDrive("2")->pParent().get());
}

// Each refusal is decided before anything is written: the state file
// stays as it was. The visit has no check of its own on the RAID level or
// the sectors: sectors of 0 are refused by the size step, and a level the
// drives cannot carry fails without an argument error (by its size, or by
// the controller refusing the block).
TEST_F(CreateLogicalDrive, RefusedCreationsWriteNothing) {
    const struct {
        const char* what;
        std::initializer_list<int> bays;
        std::initializer_list<std::pair<const char*, std::string> > arguments;
        const char* status;
        const char* reason;
    } cases[] = {
        {"sectors 0", {1, 2, 3}, {{LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_5}, {LD::ATTR_NAME_USEABLE_BLOCKS, "100000"},
                                  {LD::ATTR_NAME_SECTORS, "0"}, {LD::ATTR_NAME_STRIPE_SIZE_KB, "256"}},
         Status::ATTR_VALUE_STATUS_FAILURE, CLD::ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_BIG},
        {"RAID 5 on two drives", {1, 2}, {{LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_5}, {LD::ATTR_NAME_USEABLE_BLOCKS, "100000"},
                                          {LD::ATTR_NAME_SECTORS, "32"}, {LD::ATTR_NAME_STRIPE_SIZE_KB, "256"}},
         Status::ATTR_VALUE_STATUS_FAILURE, nullptr},
        {"too large", {1, 2}, {{LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_1}, {LD::ATTR_NAME_USEABLE_BLOCKS, "900000000"},
                               {LD::ATTR_NAME_SECTORS, "32"}, {LD::ATTR_NAME_STRIPE_SIZE_KB, "256"}},
         Status::ATTR_VALUE_STATUS_FAILURE, CLD::ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_BIG},
    };
    for (const auto& c : cases) {
        rediscover();
        const std::string before = stateText();
        newArray(c.bays);
        Core::OperationReturn result = create(held, c.arguments);
        EXPECT_EQ(c.status, result.getValueFor(Status::ATTR_NAME_STATUS)) << c.what;
        if (c.reason != nullptr) {
            EXPECT_EQ(c.reason, result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON)) << c.what;
            EXPECT_EQ(0u, count(0x51)) << c.what;
        }
        EXPECT_EQ(before, stateText()) << c.what;
    }
}

// A failed Identify Controller still lets the size be computed: a refused
// size then replaces the command's failure with its own reason, a size
// that fits leaves the command's failure; nothing is written either way.
TEST_F(CreateLogicalDrive, AfterAFailedIdentifyARefusedSizeGivesItsReason) {
    const struct {
        const char* what;
        const char* blocks;
        bool sizeReason;
    } cases[] = {
        {"too large", "900000000", true},
        {"a size that fits", "100000", false},
    };
    for (const auto& c : cases) {
        rediscover();
        const std::string before = stateText();
        newArray({1, 2});
        // From now on: the tree was read before.
        std::vector<std::uint8_t>& failing = sim.Model().controllers[0].failingReads;
        failing.push_back(0x11);
        Core::OperationReturn result = create(held, {{LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_1}, {LD::ATTR_NAME_USEABLE_BLOCKS, c.blocks},
                                                     {LD::ATTR_NAME_SECTORS, "32"}, {LD::ATTR_NAME_STRIPE_SIZE_KB, "256"}});
        failing.clear();
        EXPECT_FALSE(result) << c.what;
        const std::string reason = result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON);
        if (c.sizeReason) {
            EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, result.getValueFor(Status::ATTR_NAME_STATUS)) << c.what;
            EXPECT_EQ(CLD::ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_BIG, reason) << c.what;
        } else {
            EXPECT_NE(CLD::ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_BIG, reason) << c.what;
        }
        EXPECT_EQ(0u, count(0x51)) << c.what;
        EXPECT_EQ(before, stateText()) << c.what;
    }
}

// Nothing records a creation, so undo and redo are reached only through
// a record pushed by hand.
TEST_F(CreateLogicalDrive, UndoAndRedoOfARecordedCreation) {
    Schema::Array& a = newArray({1, 2});
    OperationPtr operation = held->getOperation(CA::OPERATION_WRITE_CREATE_LOGICAL_DRIVE);
    for (const auto& arg : std::initializer_list<std::pair<const char*, std::string> >{
             {LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_1}, {LD::ATTR_NAME_USEABLE_BLOCKS, "100000"}, {LD::ATTR_NAME_SECTORS, "32"},
             {LD::ATTR_NAME_STRIPE_SIZE_KB, "256"}})
        set(operation, arg.first, arg.second);
    Create* record = new Create();
    for (Core::DeviceOperation::ArgumentList::const_iterator i = operation->beginArgument(); i != operation->endArgument(); ++i)
        record->SetArgument(*i);
    ASSERT_TRUE(held->perform(operation));
    const std::string key = controller()->getValueFor(Dev::ATTR_NAME_UNIQUE_ID);
    record->SetupUndo(record, controller(), 1, std::string(), a);
    EXPECT_EQ("Create Logical Drive 1, RAID " + std::string(LD::ATTR_VALUE_RAID_1) + ", Size Blocks 100000", record->ToString());
    CmdManager manager;
    manager.AddCommand(key, record, 7);
    EXPECT_EQ(1u, manager.GetUndoSize(key));
    EXPECT_EQ(0u, manager.GetRedoSize(key));
    // The tree holds no delete operation for it here: the undo fails and
    // the record still moves to the redo stack.
    EXPECT_FALSE(manager.Undo(key));
    EXPECT_EQ(1u, manager.GetRedoSize(key));
    // The block is still on the controller under that number: redo refuses
    // to write over it.
    EXPECT_FALSE(manager.Redo(key));
    EXPECT_EQ(1u, manager.GetUndoSize(key));
    EXPECT_EQ(0u, manager.GetRedoSize(key));
}

} // namespace
} // namespace CreationTest
