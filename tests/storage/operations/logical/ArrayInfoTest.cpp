// The array read on arrays of the simulated host, discovered and
// re-enumerated as the console does: label, status, type, common drive
// size, used and free space, gaps and alignment; the drive checks on
// attributes the physical drive reader leaves; the array read by name.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "storage/operations/logical/ReadArrayInfo.h"
#include "storage/operations/logical/ReaderNames.h"
#include "storage/schema/Finders.h"
#include "tests/storage/discovery/DiscoveryTree.h"

namespace {

namespace AR = Interface::StorageMod::Array;
namespace PD = Interface::StorageMod::PhysicalDrive;
using DiscoveryTree::DevicePtr;
using nlohmann::json;

// Six 1,000,000-block SAS drives in 1I:1:1 to 1I:1:6, each changed by the
// fields given for its bay, and the arrays given.
json ControllerScenario(const std::map<int, json>& driveFields, const json& arrays) {
    json drives = json::array();
    for (int bay = 1; bay <= 6; ++bay) {
        json d = {{"port", "1I"}, {"box", 1}, {"bay", bay}, {"blocks", 1000000}, {"interface", "SAS"},
                  {"model", "VK600SAS"}, {"serial", "AI0" + std::to_string(bay)}};
        std::map<int, json>::const_iterator extra = driveFields.find(bay);
        if (extra != driveFields.end())
            d.update(extra->second);
        drives.push_back(d);
    }
    json controller = {
        {"productId", "VEK RAID 8i"}, {"serial", "AI-MAIN"}, {"firmware", "2.10"}, {"slot", 2}, {"driver", "qrdv"},
        {"transport", "ciss"},
        {"pci", {{"vendor", "0xFE57"}, {"device", "0x7A01"}, {"subvendor", "0xFE58"}, {"subdevice", "0x0101"},
                 {"address", "0000:03:00.0"}}},
        {"ports", json::array({{{"name", "1I"}, {"phyMap", 15}, {"sasAddress", "5FE57AD100C0DE01"}}})},
        {"enclosures", json::array({{{"port", "1I"}, {"box", 1}, {"bays", 8}, {"vendor", "VEK"}, {"model", "VEK BP 8SFF"},
                                     {"serial", "BP1I0001"}, {"firmware", "1.04"}}})},
        {"drives", drives},
        {"arrays", arrays}};
    return json{{"name", "array information"}, {"controllers", json::array({controller})}};
}

json LogicalDrive(int number, std::uint64_t offset, std::uint64_t blocksPerDrive, const json& extra = json::object()) {
    json ld = {{"number", number}, {"raid", "5"}, {"blocks", blocksPerDrive * 2}, {"dataOffset", offset},
               {"blocksPerDrive", blocksPerDrive}};
    ld.update(extra);
    return ld;
}

json Array(const json& logicalDrives, const json& drives = json::array({"1I:1:1", "1I:1:2", "1I:1:3"}),
           const json& spares = json::array()) {
    return json::array({{{"id", "A"}, {"drives", drives}, {"spares", spares}, {"logicalDrives", logicalDrives}}});
}

Sim::Scenario Parsed(const json& j) {
    Sim::Scenario s;
    std::string error;
    EXPECT_TRUE(Sim::Scenario::Parse(j.dump(), s, error)) << error;
    return s;
}

typedef std::vector<std::pair<const char*, const char*> > Expected;

struct Case {
    const char* name;
    std::map<int, json> drives;
    json arrays;
    Expected expected;
};

const char* const ABSENT = nullptr;

class ArrayInfo : public TempDirTest {
protected:
    void TearDown() override {
        SetCommandCacheState(false);
        TempDirTest::TearDown();
    }

    void start(const json& scenario) {
        // Answers cached from the previous case's host are not this host's.
        SetCommandCacheState(false);
        sim.reset(new Sim::Host(Parsed(scenario)));
        sim->Install();
        Registration::SetStandInMaker(DiscoveryTree::standIn);
        VEKCOMMON::RegisterOperationsFor("vekcli", false);
        root = Schema::ModRoot::Create();
        VEKCOMMON::EnableSupportedControllers(root);
        VEKCOMMON::EnableCommandCache(root);
        rescan();
    }
    void rescan() { root->Reenumerate(Core::Device::ReenumeratePredicate()); }

    DevicePtr array() {
        Core::DeviceList found;
        Schema::findDown(root, Interface::ZELTMod::Device::ATTR_NAME_TYPE, AR::ATTR_VALUE_TYPE_ARRAY, found);
        return found.empty() ? DevicePtr() : found.front();
    }
    DevicePtr drive(const std::string& number) {
        Core::DeviceList found;
        Schema::findDown(root, Interface::ZELTMod::Device::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
                         PD::ATTR_NAME_DEVICE_NUMBER, number, found);
        return found.empty() ? DevicePtr() : found.front();
    }
    // Each case's scenario discovered afresh, its array holding what it expects.
    template <std::size_t N>
    void expectEach(const Case (&cases)[N]) {
        for (const Case& c : cases) {
            start(ControllerScenario(c.drives, c.arrays));
            const DevicePtr a = array();
            ASSERT_TRUE(a.get() != nullptr) << c.name;
            for (const auto& e : c.expected) {
                if (e.second == ABSENT)
                    EXPECT_FALSE(a->hasAttribute(e.first)) << c.name << ": " << e.first;
                else
                    EXPECT_EQ(a->getValueFor(e.first), e.second) << c.name << ": " << e.first;
            }
        }
    }
    // The array read by name, as a command would perform it.
    Core::OperationReturn readByName() {
        DevicePtr a = array();
        return a->perform(a->getOperation(AR::OPERATION_READ_ARRAY_INFO));
    }

    std::unique_ptr<Sim::Host> sim;
    DevicePtr root;
};



TEST_F(ArrayInfo, EachArrayScenarioPublishesItsSizesGapsAndStatus) {
    const Case cases[] = {
        {"contiguous", {}, Array(json::array({LogicalDrive(1, 0, 50000), LogicalDrive(2, 50000, 50000)})),
         {{AR::ATTR_NAME_ARRAY_LABEL, "A"},
          {AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_OK},
          {AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_DATA},
          {AR::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "1000000"},
          {AR::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE, "512"},
          {AR::ATTR_NAME_ALIGNMENT_SIZE, "512"},
          {AR::ATTR_NAME_ARRAY_HAS_GAPS, ABSENT},
          {"ATTR_NAME_ALIGNMENT_LARGEST_GAP_BLOCKS", "0"},
          {AR::ATTR_NAME_NEXT_DATA_OFFSET, "100000"},
          {AR::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, "1"},
          {AR::ATTR_NAME_MAX_ALIGNED_PHYSICAL_DRIVE_BLOCK_SIZE, "8192"},
          {AR::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES, AR::ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_FALSE},
          {AR::ATTR_NAME_FREE_BLOCKS, "2700000"},
          {AR::ATTR_NAME_TOTAL_KB, "1500000"},
          {AR::ATTR_NAME_FREE_KB, "1350000"},
          {AR::ATTR_NAME_USED_KB, "150000"},
          {AR::ATTR_NAME_PERCENT_USED, "10.00"},
          {AR::ATTR_NAME_PERCENT_FREE, "90.00"},
          {AR::ATTR_NAME_SPARE_REBUILD_MODE, AR::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED},
          {AR::ATTR_NAME_ACCELERATION_MODE, AR::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT},
          {AR::ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR, AR::ATTR_VALUE_ARRAY_ON_BOOT_CONNECTOR_FALSE}}},
        {"a gap", {}, Array(json::array({LogicalDrive(1, 0, 50000), LogicalDrive(2, 60000, 50000)})),
         {{AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_LOGICAL_DRIVES_NOT_CONTIGUOUS},
          {AR::ATTR_NAME_ARRAY_HAS_GAPS, AR::ATTR_VALUE_ARRAY_HAS_GAPS_TRUE},
          {"ATTR_NAME_ALIGNMENT_LARGEST_GAP_BLOCKS", "10000"},
          {AR::ATTR_NAME_NEXT_DATA_OFFSET, "110000"},
          {AR::ATTR_NAME_FREE_BLOCKS, "2670000"},
          {AR::ATTR_NAME_PERCENT_USED, "11.00"}}},
        {"an unaligned drive",
         {{1, {{"options", {{"blockExponent", 3}}}}}, {2, {{"options", {{"blockExponent", 3}}}}}, {3, {{"options", {{"blockExponent", 3}}}}}},
         Array(json::array({LogicalDrive(1, 0, 50000, {{"alignExponent", 3}}), LogicalDrive(2, 50001, 1000)})),
         {{AR::ATTR_NAME_ALIGNMENT_SIZE, "4096"},
          {AR::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES, AR::ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE},
          {AR::ATTR_NAME_ARRAY_HAS_GAPS, AR::ATTR_VALUE_ARRAY_HAS_GAPS_TRUE},
          {AR::ATTR_NAME_NEXT_DATA_OFFSET, "51008"},
          {AR::ATTR_NAME_MAX_ALIGNED_PHYSICAL_DRIVE_BLOCK_SIZE, "512"}}},
        // Fewer free blocks per drive than the smallest logical drive.
        {"a full array", {}, Array(json::array({LogicalDrive(1, 0, 990000)})),
         {{AR::ATTR_NAME_FREE_BLOCKS, "30000"},
          {AR::ATTR_NAME_PERCENT_USED, "100.00"},
          {AR::ATTR_NAME_PERCENT_FREE, "0.00"}}},
        {"drives of mixed sizes",
         {{1, {{"blocks", 1000}, {"options", {{"reservedBlocks", 10}}}}}, {2, {{"blocks", 800}, {"options", {{"reservedBlocks", 20}}}}},
          {3, {{"blocks", 800}, {"options", {{"reservedBlocks", 30}}}}}},
         Array(json::array({LogicalDrive(1, 0, 100)})),
         {{AR::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "800"},
          {AR::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE, "20"},
          {AR::ATTR_NAME_RIS_KB_PER_PHYSICAL_DRIVE, "10"},
          {AR::ATTR_NAME_FREE_BLOCKS, "2040"},
          {AR::ATTR_NAME_TOTAL_KB, "1170"},
          {AR::ATTR_NAME_FREE_KB, "1020"},
          {AR::ATTR_NAME_USED_KB, "150"}}},
        {"a data drive not present", {{2, {{"options", {{"deviceFlags", 0}}}}}}, Array(json::array({LogicalDrive(1, 0, 50000)})),
         {{AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE},
          {AR::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "0"},
          {AR::ATTR_NAME_ARRAY_HAS_HOTPLUG_ERROR_DRIVE, ABSENT},
          {AR::ATTR_NAME_FREE_BLOCKS, "0"},
          {AR::ATTR_NAME_PERCENT_USED, "0"},
          {AR::ATTR_NAME_TOTAL_KB, ABSENT}}},
        {"a hot-plug failure", {{2, {{"options", {{"deviceFlags", 0}, {"lastFailure", 37}}}}}},
         Array(json::array({LogicalDrive(1, 0, 50000)})),
         {{AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE},
          {AR::ATTR_NAME_ARRAY_HAS_HOTPLUG_ERROR_DRIVE, AR::ATTR_VALUE_ARRAY_HAS_HOTPLUG_ERROR_DRIVE_TRUE}}},
        {"an erasing drive", {{1, {{"options", {{"extraFlags", 16}}}}}}, Array(json::array({LogicalDrive(1, 0, 50000)})),
         {{AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_HAS_ERASING_DRIVE}}},
        {"a recovering logical drive", {}, Array(json::array({LogicalDrive(1, 0, 50000, {{"status", "Recovering"}})})),
         {{AR::ATTR_NAME_IS_ARRAY_TRANSFORMING, AR::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE},
          {AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_OK}}},
    };
    expectEach(cases);
}

// The end of the logical drive with the highest offset can lie inside an
// earlier, longer one; a new logical drive placed there, or free space
// counted from there, would overwrite that drive's data.
TEST_F(ArrayInfo, OverlappingLogicalDrivesPlaceTheNextOnePastBothSoNoNewDriveOverwritesData) {
    const Case cases[] = {
        // The second starts inside the first: no gap.
        {"inside the first", {}, Array(json::array({LogicalDrive(1, 0, 50000), LogicalDrive(2, 40000, 5000)})),
         {{AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_OK},
          {AR::ATTR_NAME_ARRAY_HAS_GAPS, ABSENT},
          {"ATTR_NAME_ALIGNMENT_LARGEST_GAP_BLOCKS", "0"},
          {AR::ATTR_NAME_NEXT_DATA_OFFSET, "50000"},
          {AR::ATTR_NAME_PERCENT_USED, "5.50"}}},
        // After a gap, the highest offset lies inside the second drive.
        {"past a gap",
         {},
         Array(json::array({LogicalDrive(1, 0, 50000), LogicalDrive(2, 100000, 200000), LogicalDrive(3, 150000, 1000)})),
         {{AR::ATTR_NAME_ARRAY_HAS_GAPS, AR::ATTR_VALUE_ARRAY_HAS_GAPS_TRUE},
          {AR::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, "2"},
          {AR::ATTR_NAME_NEXT_DATA_OFFSET, "300000"},
          {AR::ATTR_NAME_FREE_BLOCKS, "2100000"},
          {AR::ATTR_NAME_PERCENT_USED, "30.00"}}},
    };
    expectEach(cases);
}

// More reserved blocks than a drive holds leave nothing usable, not a size
// wrapped round to about 2^64 blocks.
TEST_F(ArrayInfo, ReservedBlocksPastTheDriveSizeLeaveNoFreeSpaceRatherThanAWrappedHugeOne) {
    json small = {{"blocks", 1000}, {"options", {{"reservedBlocks", 2000}}}};
    const Case cases[] = {
        {"reserved past the size", {{1, small}, {2, small}, {3, small}}, Array(json::array({LogicalDrive(1, 0, 10)})),
         {{AR::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "1000"},
          {AR::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE, "2000"},
          {AR::ATTR_NAME_FREE_BLOCKS, "0"},
          {AR::ATTR_NAME_TOTAL_KB, "0"},
          {AR::ATTR_NAME_FREE_KB, "0"},
          {AR::ATTR_NAME_USED_KB, "0"},
          {AR::ATTR_NAME_PERCENT_USED, "100.00"}}},
    };
    expectEach(cases);
}

// The spare size and boot connector come from the physical drive reader.
TEST_F(ArrayInfo, SparesTooSmallAndDrivesOnTheBootConnectorAreFlagged) {
    start(ControllerScenario({}, Array(json::array({LogicalDrive(1, 0, 50000, {{"raid", "1"}})}), json::array({"1I:1:1", "1I:1:2"}),
                                       json::array({"1I:1:3"}))));
    const DevicePtr spare = drive("2");
    ASSERT_TRUE(spare.get() != nullptr);
    ASSERT_EQ(spare->getValueFor(PD::ATTR_NAME_DRIVE_TYPE), PD::ATTR_VALUE_DRIVE_TYPE_SPARE);
    spare->Receive(Core::Attribute(PD::ATTR_NAME_TOTAL_BLOCKS, Core::AttributeValue(std::string("1000000"))));
    EXPECT_TRUE(static_cast<bool>(readByName()));
    EXPECT_EQ(array()->getValueFor(AR::ATTR_NAME_STATUS), AR::ATTR_VALUE_STATUS_OK);
    spare->Receive(Core::Attribute(PD::ATTR_NAME_TOTAL_BLOCKS, Core::AttributeValue(std::string("999999"))));
    readByName();
    EXPECT_EQ(array()->getValueFor(AR::ATTR_NAME_STATUS), AR::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL);
    // Performed by name the read runs as the top-down pass: no type change.
    EXPECT_EQ(array()->getValueFor(AR::ATTR_NAME_ARRAY_TYPE), AR::ATTR_VALUE_ARRAY_TYPE_DATA);

    const DevicePtr data = drive("1");
    data->Receive(Core::Attribute(PD::ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR,
                                  Core::AttributeValue(std::string("ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_TRUE"))));
    readByName();
    EXPECT_EQ(array()->getValueFor(AR::ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR), AR::ATTR_VALUE_ARRAY_ON_BOOT_CONNECTOR_TRUE);
}

// An alignment missing or below the block size counts as one block; no
// rounding divides by zero.
TEST_F(ArrayInfo, AnAlignmentOfZeroCountsAsOneBlock) {
    start(ControllerScenario({}, Array(json::array({LogicalDrive(1, 0, 50001), LogicalDrive(2, 50001, 1000)}))));
    const DevicePtr a = array();
    for (const char* alignment : {"0", "100"}) {
        a->Receive(Core::Attribute(AR::ATTR_NAME_ALIGNMENT_SIZE, Core::AttributeValue(std::string(alignment))));
        Operations::ReadArrayInfo op;
        Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
        bool erasing = false, initializing = false, sed = false;
        op.publishLogicalDriveInfo(dynamic_cast<Schema::Array&>(*a), false, erasing, initializing, sed, result);
        EXPECT_TRUE(static_cast<bool>(result)) << alignment;
        EXPECT_EQ(a->getValueFor(AR::ATTR_NAME_NEXT_DATA_OFFSET), "51001") << alignment;
        EXPECT_FALSE(a->hasAttribute(AR::ATTR_NAME_ARRAY_HAS_GAPS)) << alignment;
    }
}

// The bottom-up pass, with the types the logical drive reader would leave.
TEST_F(ArrayInfo, TheBottomUpPassTypesTheArrayFromItsLogicalDrives) {
    namespace LD = Interface::StorageMod::LogicalDrive;
    start(ControllerScenario({}, Array(json::array({LogicalDrive(1, 0, 50000), LogicalDrive(2, 50000, 50000)}))));
    const DevicePtr a = array();
    const Core::DeviceList drives = logicalDriveFinder(a);
    ASSERT_EQ(drives.size(), 2u);
    auto bottomUp = [&]() {
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::ReadArrayInfo());
        op->SetOperationContext(Common::shared_ptr<Core::OperationContext>(
            new Core::OperationContext(Core::OperationContext::REENUMERATE_CONTEXT_BOTTOM_UP)));
        return a->perform(op);
    };
    auto types = [&](const char* first, const char* second) {
        drives.front()->Receive(Core::Attribute(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, Core::AttributeValue(std::string(first))));
        drives.back()->Receive(Core::Attribute(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, Core::AttributeValue(std::string(second))));
    };
    struct Case {
        const char* first;
        const char* second;
        const char* array;
        const char* rewritten;   // both logical drives afterwards, or nullptr when kept
    };
    const Case cases[] = {
        {LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA, AR::ATTR_VALUE_ARRAY_TYPE_DATA, nullptr},
        // A primary among data drives makes a data array of data drives.
        {LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY,
         AR::ATTR_VALUE_ARRAY_TYPE_DATA, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA},
        // A backup without a peer array is an orphan.
        {LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP,
         AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN},
        {LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA,
         AR::ATTR_VALUE_ARRAY_TYPE_DATA, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA},
        {LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE, AR::ATTR_VALUE_ARRAY_TYPE_CACHE, nullptr},
        // A cache array keeps its type and its logical drives theirs.
        {LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA, AR::ATTR_VALUE_ARRAY_TYPE_CACHE, nullptr},
    };
    for (const Case& c : cases) {
        types(c.first, c.second);
        EXPECT_TRUE(static_cast<bool>(bottomUp()));
        EXPECT_EQ(a->getValueFor(AR::ATTR_NAME_ARRAY_TYPE), c.array) << c.first << " " << c.second;
        EXPECT_EQ(drives.front()->getValueFor(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE), c.rewritten ? c.rewritten : c.first);
        EXPECT_EQ(drives.back()->getValueFor(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE), c.rewritten ? c.rewritten : c.second);
    }
}

// Discovery runs the activation status read on a controller that supports
// and enables activation: not running unless the controller says otherwise.
TEST_F(ArrayInfo, ReenumerationReadsTheControllersActivationStatus) {
    namespace AC = Interface::StorageMod::ArrayController;
    json scenario = ControllerScenario({}, Array(json::array({LogicalDrive(1, 0, 50000)})));
    json& controller = scenario["controllers"][0];
    controller["identify"] = {{"yetMoreFlags", 5242880}, {"evenMoreFlags", 2147483648u}, {"fixedLength", 512},
                              {"totalLength", 1024}};
    controller["featurePages"] = json::array({{{"page", 14}, {"subpage", 6}, {"data", "000301"}}});
    start(scenario);
    Core::DeviceList found;
    Schema::findDown(root, Interface::ZELTMod::Device::ATTR_NAME_TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front()->getValueFor(AC::ATTR_NAME_OFA_STATUS), AC::ATTR_VALUE_OFA_STATUS_NOT_RUNNING);
    sim->Model().controllers[0].ofaStatus = 253;
    sim->Model().controllers[0].ofaDelaySet = 5;
    rescan();
    EXPECT_EQ(found.front()->getValueFor(AC::ATTR_NAME_OFA_STATUS), AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING);
    EXPECT_EQ(found.front()->getValueFor(AC::ATTR_NAME_OFA_DELAY_TIME_SET), "5");
}

// The scenario refuses an array without drives; the read takes one as it is.
TEST(ArrayWithoutDataDrives, PublishesZeroSizesAndNoInterface) {
    Schema::Array array(0, LogicalDriveMap(), PhysicalDriveMap(), PhysicalDriveMap(), PhysicalDriveMap(), PhysicalDriveMap(),
                        PhysicalDriveMap(), Schema::Array::LogicalDriveDetailsList(), Schema::Array::SPARE_TYPE_DEDICATED,
                        false);
    Operations::ReadArrayInfo op;
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    bool erasing = false, initializing = false, sed = false;
    EXPECT_TRUE(op.publishCommonDriveSize(array, erasing, result));
    op.publishLogicalDriveInfo(array, false, erasing, initializing, sed, result);
    const Expected expected = {{AR::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "0"},
                               {AR::ATTR_NAME_TOTAL_KB_PER_PHYSICAL_DRIVE, "0"},
                               {AR::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE, "0"},
                               {AR::ATTR_NAME_ALIGNMENT_SIZE, "0"},
                               {AR::ATTR_NAME_NEXT_DATA_OFFSET, "0"},
                               {AR::ATTR_NAME_FREE_BLOCKS, "0"},
                               {AR::ATTR_NAME_PERCENT_USED, "0.00"},
                               {AR::ATTR_NAME_PERCENT_FREE, "100.00"}};
    for (const auto& e : expected)
        EXPECT_EQ(array.getValueFor(e.first), e.second) << e.first;
    EXPECT_FALSE(array.hasAttribute(AR::ATTR_NAME_INTERFACE));
    EXPECT_FALSE(array.hasAttribute(AR::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT));
}

TEST(ArrayLabel, NumbersRunThroughTheLettersAndOn) {
    const std::pair<unsigned short, const char*> labels[] = {{0, "A"},   {25, "Z"},   {26, "AA"},
                                                             {27, "AB"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto& l : labels)
        EXPECT_EQ(Operations::ReadArrayInfo::arrayLabel(l.first), l.second) << l.first;
}

} // namespace
