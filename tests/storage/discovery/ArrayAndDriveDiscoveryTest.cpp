/*
 * Runs the array, logical drive, physical drive, tape, enclosure and cage discovery on one
 * simulated controller whose configuration is the JSON below. The fixture finds that controller
 * anew for each test, and the tests run operations on it or on the devices earlier operations
 * placed below it, so the order of runs matters. Results are read back as drive numbers, drive
 * types and attributes. The last test runs no array discovery but asks the operation's filter
 * whether the controller would be accepted.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/Filter.h"
#include "storage/discovery/DiscoverArray.h"
#include "storage/discovery/DiscoverDriveCage.h"
#include "storage/discovery/DiscoverLogicalDrive.h"
#include "storage/discovery/DiscoverPhysicalDrive.h"
#include "storage/discovery/DiscoverStorageEnclosure.h"
#include "storage/discovery/DiscoverTapeDrive.h"
#include "storage/schema/Array.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/PhysicalDrive.h"
#include "tests/storage/DiscoverySim.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace LD = Interface::StorageMod::LogicalDrive;
typedef DiscoverySim::DevicePtr DevicePtr;

// Drives by device index (their position): 0-2 in box 1 (0 and 1 data of
// array A, 2 its spare, taking over for the failed drive 1), 3-9 outside
// any box: 3 and 4 data of B, whose logical drive is transforming from 3,
// 4 and 5; 6 unassigned; 7 a tape; 8 a disk listed with the tapes; 9 the
// drive of a logical drive waiting for its parity initialisation.
const char* const kHost = R"({"controllers": [
  {"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 5, "driver": "qrdv", "transport": "ciss",
   "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
   "enclosures": [{"port": "1I", "box": 1, "bays": 8, "vendor": "VEK", "model": "VEK BP 8SFF", "serial": "BP1", "firmware": "1.04"}],
   "drives": [
     {"port": "1I", "box": 1, "bay": 1, "blocks": 2000000, "model": "M", "serial": "D0"},
     {"port": "1I", "box": 1, "bay": 2, "blocks": 2000000, "model": "M", "serial": "D1", "state": "Failed"},
     {"port": "1I", "box": 1, "bay": 3, "blocks": 2000000, "model": "M", "serial": "D2"},
     {"port": "2I", "box": 0, "bay": 1, "blocks": 2000000, "model": "M", "serial": "D3"},
     {"port": "2I", "box": 0, "bay": 2, "blocks": 2000000, "model": "M", "serial": "D4"},
     {"port": "2I", "box": 0, "bay": 3, "blocks": 2000000, "model": "M", "serial": "D5"},
     {"port": "2I", "box": 0, "bay": 4, "blocks": 2000000, "model": "M", "serial": "D6"},
     {"port": "2I", "box": 0, "bay": 5, "blocks": 2000000, "model": "VKTAPE", "serial": "T7", "tape": true},
     {"port": "2I", "box": 0, "bay": 6, "blocks": 2000000, "model": "M", "serial": "D8", "tape": true, "deviceType": 0},
     {"port": "2I", "box": 0, "bay": 7, "blocks": 2000000, "model": "M", "serial": "D9"}],
   "arrays": [
     {"id": "A", "drives": ["1I:1:1", "1I:1:2"], "spares": ["1I:1:3"],
      "logicalDrives": [{"number": 1, "raid": "1", "blocks": 1000}, {"number": 2, "raid": "1", "blocks": 1000}]},
     {"id": "B", "drives": ["2I:0:1", "2I:0:2"],
      "logicalDrives": [{"number": 3, "raid": "1", "blocks": 1000, "originalDrives": ["2I:0:1", "2I:0:2", "2I:0:3"]}]},
     {"id": "C", "drives": ["2I:0:7"], "logicalDrives": [{"number": 4, "raid": "0", "blocks": 1000, "status": "RPI Queued"}]}]}]})";

// Turns a drive map into its set positions in ascending order, so a map with bits 0 and 1 compares
// equal to {0, 1} and an empty map gives an empty vector.
std::vector<unsigned int> bits(const DriveMap& map) {
    std::vector<unsigned int> out;
    for (unsigned int n = 0; n < map.size(); ++n)
        if (map.isSet(n))
            out.push_back(n);
    return out;
}

class ArraysAndDrives : public DiscoverySim::Test {
protected:
    ArraysAndDrives() : DiscoverySim::Test(kHost) {}

    // The base set-up comes first because the controller is discovered through it. A fatal failure
    // here keeps GoogleTest from running the test body, so the tests can use the controller
    // without checking it.
    void SetUp() override {
        DiscoverySim::Test::SetUp();
        DiscoverControllers();
        controller = FirstController();
        ASSERT_TRUE(controller.get());
    }
    Schema::ArrayController& access() { return dynamic_cast<Schema::ArrayController&>(*controller); }
    // The pointers do not own the arrays; they stay usable only while the devices themselves are
    // alive.
    std::vector<const Schema::Array*> Arrays() {
        std::vector<const Schema::Array*> out;
        for (const DevicePtr& d : Below(controller, AR::ATTR_VALUE_TYPE_ARRAY))
            out.push_back(dynamic_cast<const Schema::Array*>(d.get()));
        return out;
    }
    // Places an array with no logical drives, neither in its map nor in its details, directly
    // below the controller, as if an earlier step had made it. The maps are built from the
    // controller, so the drive numbers are its device indexes. The returned pointer is the same
    // device the controller received.
    DevicePtr AddArray(unsigned short number, std::vector<unsigned int> data, std::vector<unsigned int> spares) {
        PhysicalDriveMap d(access()), s(access()), none(access());
        for (unsigned int n : data)
            d.set(n);
        for (unsigned int n : spares)
            s.set(n);
        DevicePtr a(new Schema::Array(number, LogicalDriveMap(access()), d, none, s, none, none,
                                      Schema::Array::LogicalDriveDetailsList(), Schema::Array::SPARE_TYPE_ROAMING, false));
        controller->receive(a);
        return a;
    }
    // Drive number -> drive type of the drives directly below the parent.
    static std::map<unsigned int, int> Drives(DevicePtr parent) {
        std::map<unsigned int, int> out;
        // Only direct children are looked at, and those that are not physical drives, such as
        // enclosures or tapes, fail the cast and are left out. A boxed drive below its cage
        // therefore does not show up for the controller.
        for (const DevicePtr& c : Children(parent))
            if (const Schema::PhysicalDrive* d = dynamic_cast<const Schema::PhysicalDrive*>(c.get()))
                out[d->physicalDriveNumber()] = d->driveType();
        return out;
    }
    // Gives an empty pointer when the parent has no direct child with that drive number.
    DevicePtr DriveBelow(DevicePtr parent, unsigned int n) {
        for (const DevicePtr& c : Children(parent))
            if (const Schema::PhysicalDrive* d = dynamic_cast<const Schema::PhysicalDrive*>(c.get()))
                if (d->physicalDriveNumber() == n)
                    return c;
        return DevicePtr();
    }

    DevicePtr controller;
};

TEST_F(ArraysAndDrives, LogicalDrivesSharingDataDrivesFormOneArrayAndParityInitialisationHoldsOneBack) {
    ASSERT_TRUE(Run<Operations::DiscoverArray>(controller));
    std::vector<const Schema::Array*> arrays = Arrays();
    ASSERT_EQ(2u, arrays.size()) << "logical drive 3 waits for its parity initialisation";
    // The configuration numbers logical drives from 1 and the maps from 0, so numbers 1 and 2 of
    // array A become bits 0 and 1, and the one held back, number 4, is index 3.
    EXPECT_EQ(std::vector<unsigned int>({0, 1}), bits(arrays[0]->logicalDriveMap()));
    EXPECT_EQ(std::vector<unsigned int>({0, 1}), bits(arrays[0]->dataDriveList()));
    EXPECT_EQ(std::vector<unsigned int>({2}), bits(arrays[0]->spareDriveList()));
    // Drive 2 is in both the spare and the active spare list because data drive 1 is in the state
    // Failed.
    EXPECT_EQ(std::vector<unsigned int>({2}), bits(arrays[0]->activeSpareList()));
    EXPECT_EQ(std::vector<unsigned int>({1}), bits(arrays[0]->failedDriveList()));
    ASSERT_EQ(2u, arrays[0]->logicalDriveDetails().size());
    EXPECT_EQ(0u, arrays[0]->logicalDriveDetails().begin()->number);
    // The original drives of the transforming logical drive are 3, 4 and 5, its array now holds 3
    // and 4, and the difference, 5, is the transient one.
    EXPECT_EQ(std::vector<unsigned int>({5}), bits(arrays[1]->transientDataDriveList()));
    EXPECT_EQ("1", arrays[1]->getValueFor(AR::ATTR_NAME_ARRAY_NUMBER));

    // With the support the controller reports, the logical drive stays.
    controller->Receive(Core::Attribute(AC::ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED,
                                        Core::AttributeValue(std::string(AC::ATTR_VALUE_RAPID_PARITY_INITIALIZATION_SUPPORTED_TRUE))));
    ASSERT_TRUE(Run<Operations::DiscoverArray>(controller));
    // Two arrays from the first run plus the one no longer held back make three, so the second run
    // has not added A and B again.
    EXPECT_EQ(3u, Arrays().size());
}

TEST_F(ArraysAndDrives, ArraysWithoutLogicalDrivesAreKeptUnlessTheyShareADrive) {
    // Drive 6 belongs to no configured array, while drive 0 of the next array is data of array A;
    // that is the only difference that matters between the two.
    AddArray(7, {6}, {});
    AddArray(8, {0}, {});
    ASSERT_TRUE(Run<Operations::DiscoverArray>(controller));
    // What the run handed over (the two placed ones are not handed over
    // again, so a re-enumeration would drop them as stale).
    std::map<unsigned short, const Schema::Array*> arrays;
    // The two arrays placed by hand carry the numbers 7 and 8 and may still be below the
    // controller, so the limit leaves only those the run numbered itself.
    for (const Schema::Array* a : Arrays())
        if (a->arrayNumber() < 7)
            arrays[a->arrayNumber()] = a;
    // Arrays A and B take 0 and 1. Array C is held back and uses no number, so the kept array gets
    // 2.
    ASSERT_EQ(3u, arrays.size());
    // Numbered after the discovered arrays; the one sharing drive 0 is dropped.
    EXPECT_EQ(std::vector<unsigned int>({6}), bits(arrays[2]->dataDriveList()));
    EXPECT_TRUE(bits(arrays[2]->logicalDriveMap()).empty());
    EXPECT_EQ(std::vector<unsigned int>({0, 1}), bits(arrays[0]->dataDriveList()));
}

TEST_F(ArraysAndDrives, LogicalDrivesComeFromTheStoredDetails) {
    ASSERT_TRUE(Run<Operations::DiscoverArray>(controller));
    // Array discovery has to come first, since the logical drive operation runs on an array
    // device. The first one is array A, with the logical drives 0 and 1.
    DevicePtr array = Below(controller, AR::ATTR_VALUE_TYPE_ARRAY).front();
    ASSERT_TRUE(Run<Operations::DiscoverLogicalDrive>(array));
    std::vector<DevicePtr> lds = Below(array, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    ASSERT_EQ(2u, lds.size());
    EXPECT_EQ("0", lds[0]->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER));
    EXPECT_EQ("1", lds[1]->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER));
    EXPECT_FALSE(dynamic_cast<Schema::LogicalDrive&>(*lds[0]).getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE).empty());
}

TEST_F(ArraysAndDrives, DrivesOutsideTheBoxesAreClassifiedUnderTheController) {
    ASSERT_TRUE(Run<Operations::DiscoverArray>(controller));
    ASSERT_TRUE(Run<Operations::DiscoverPhysicalDrive>(controller));
    // Boxed drives 0-2 stay for their cage; the tape 7 is no physical drive.
    EXPECT_EQ((std::map<unsigned int, int>{{3, 0}, {4, 0}, {5, 0}, {6, 2}, {8, 7}, {9, 0}}), Drives(controller));
    EXPECT_TRUE(DriveBelow(controller, 5)->hasAttributeAndIs(PD::ATTR_NAME_TRANSIENT_DATA_DRIVE, PD::ATTR_VALUE_TRANSIENT_DATA_DRIVE_TRUE));
    EXPECT_FALSE(DriveBelow(controller, 3)->hasAttribute(PD::ATTR_NAME_TRANSIENT_DATA_DRIVE));

    // An array without logical drives makes its drives type 5 and 6.
    AddArray(9, {6, 3}, {});
    // The drives have been classified once already; this pass has to change the types of existing
    // drives, 6 from 2 and 3 from 0.
    ASSERT_TRUE(Run<Operations::DiscoverPhysicalDrive>(controller));
    EXPECT_EQ(5, Drives(controller)[6]);
    EXPECT_EQ(5, Drives(controller)[3]) << "also when a configured logical drive lists it";
}

TEST_F(ArraysAndDrives, UnassignedDrivesFollowTheControllerMode) {
    struct Case {
        // Attributes to set on the controller before the pass, and the type drive 6 must then
        // have: 2 with none set, 3 in HBA mode by either attribute, 4 when HBA mode is only
        // pending.
        std::vector<std::pair<const char*, const char*>> attributes;
        int type;
    } cases[] = {
        {{}, 2},
        {{{AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA}}, 3},
        {{{AC::ATTR_NAME_CONTROLLER_MODE, "ATTR_VALUE_CONTROLLER_MODE_RAID"},
          {AC::ATTR_NAME_PENDING_CONTROLLER_MODE, AC::ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA}}, 4},
        {{{AC::ATTR_NAME_HBA_MODE_ENABLED, AC::ATTR_VALUE_HBA_MODE_ENABLED_TRUE}}, 3},
    };
    for (const Case& c : cases) {
        // The cases share one controller, so attributes left by the previous case must go first.
        // Otherwise the pending HBA mode of the third case would still be set during the fourth.
        for (const char* name : {AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_NAME_PENDING_CONTROLLER_MODE, AC::ATTR_NAME_HBA_MODE_ENABLED})
            controller->Clear(name);
        for (const auto& a : c.attributes)
            controller->Receive(Core::Attribute(a.first, Core::AttributeValue(std::string(a.second))));
        ASSERT_TRUE(Run<Operations::DiscoverPhysicalDrive>(controller));
        // A missing drive 6 would read as 0 through the map's index operator, which matches none
        // of the expected types.
        EXPECT_EQ(c.type, Drives(controller)[6]) << c.type;
    }
}

TEST_F(ArraysAndDrives, BoxedDrivesAreMadeUnderTheirCage) {
    // Each operation runs on the device the one before created: controller, enclosure, cage, then
    // drives.
    ASSERT_TRUE(Run<Operations::DiscoverStorageEnclosure>(controller));
    std::vector<DevicePtr> enclosures = Below(controller, Interface::StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
    ASSERT_EQ(1u, enclosures.size());
    ASSERT_TRUE(Run<Operations::DiscoverDriveCage>(enclosures[0]));
    std::vector<DevicePtr> cages = Children(enclosures[0]);
    ASSERT_EQ(1u, cages.size());
    ASSERT_TRUE(Run<Operations::DiscoverPhysicalDrive>(cages[0]));
    EXPECT_EQ((std::map<unsigned int, int>{{0, 0}, {1, 0}, {2, 1}}), Drives(cages[0]));
    EXPECT_TRUE(DriveBelow(cages[0], 2)->hasAttributeAndIs(PD::ATTR_NAME_IS_ACTIVE_SPARE, PD::ATTR_VALUE_IS_ACTIVE_SPARE_TRUE));
    EXPECT_FALSE(DriveBelow(cages[0], 0)->hasAttribute(PD::ATTR_NAME_IS_ACTIVE_SPARE));
    ASSERT_TRUE(Run<Operations::DiscoverTapeDrive>(cages[0]));
    EXPECT_EQ(3u, Children(cages[0]).size()) << "no tape in the box";
}

TEST_F(ArraysAndDrives, AFailedIdentifyCreatesNothingAndFailsTheRun) {
    // The model is changed after the controller was discovered, so only the operations below meet
    // the failure.
    sim.Model().controllers[0].identifyFails = true;
    // The braced list runs all three operations, in order, before the first result is checked, so
    // the empty child list afterwards covers all of them.
    for (Core::OperationReturn r : {Run<Operations::DiscoverArray>(controller), Run<Operations::DiscoverPhysicalDrive>(controller),
                                    Run<Operations::DiscoverTapeDrive>(controller)})
        EXPECT_FALSE(r);
    EXPECT_TRUE(Children(controller).empty());
}

} // namespace

namespace {

TEST_F(ArraysAndDrives, ArrayDiscoveryIsRefusedInHbaModeOrWithMismatchedPorts) {
    namespace R = Interface::StorageMod::UnavailableOperationReason;
    // The operation is only asked for its filter here and is not run.
    Common::shared_ptr<Core::DeviceOperation> op(new Operations::DiscoverArray());
    controller->Receive(Core::Attribute(AC::ATTR_NAME_STATUS, Core::AttributeValue(std::string(AC::ATTR_VALUE_STATUS_OK))));
    // The filter cases set port attributes on drives, so the drives must exist below the
    // controller first.
    ASSERT_TRUE(Run<Operations::DiscoverPhysicalDrive>(controller));
    // Drive 3 is healthy in the configuration; only the case that sets its status makes it a
    // failed one.
    DevicePtr drive = DriveBelow(controller, 6), failed = DriveBelow(controller, 3);
    struct Case {
        std::vector<std::pair<DevicePtr, std::pair<const char*, const char*>>> attributes;
        // A null reason expects the filter to accept the controller; otherwise this is the reason
        // the refusal must carry.
        const char* reason;   // null: available
    } cases[] = {
        {{}, nullptr},
        {{{controller, {AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA}}},
         R::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE},
        {{{controller, {AC::ATTR_NAME_HBA_MODE_ENABLED, AC::ATTR_VALUE_HBA_MODE_ENABLED_TRUE}}},
         R::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE},
        {{{controller, {AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED, "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"}},
          {drive, {PD::ATTR_NAME_DRIVE_PORTS_MATCH, "ATTR_VALUE_DRIVE_PORTS_MATCH_FALSE"}}},
         R::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_HAS_MISMATCHED_PORTS},
        // A failed drive's ports do not count; nor do they without mixed mode.
        {{{controller, {AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED, "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"}},
          {failed, {PD::ATTR_NAME_DRIVE_PORTS_MATCH, "ATTR_VALUE_DRIVE_PORTS_MATCH_FALSE"}},
          {failed, {PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_FAILED}}},
         nullptr},
        {{{drive, {PD::ATTR_NAME_DRIVE_PORTS_MATCH, "ATTR_VALUE_DRIVE_PORTS_MATCH_FALSE"}}}, nullptr},
        {{{controller, {AC::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_NOT_OK"}}},
         R::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK},
    };
    for (const Case& c : cases) {
        for (const char* name : {AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_NAME_HBA_MODE_ENABLED, AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED})
            controller->Clear(name);
        // The status is set back to OK for every case, because the filter also refuses a
        // controller whose status is not OK and that would hide the reason under test.
        controller->Receive(Core::Attribute(AC::ATTR_NAME_STATUS, Core::AttributeValue(std::string(AC::ATTR_VALUE_STATUS_OK))));
        // Both drives outlive a case, so a port mismatch or failed status from an earlier one
        // would carry over.
        for (const DevicePtr& d : {drive, failed}) {
            d->Clear(PD::ATTR_NAME_DRIVE_PORTS_MATCH);
            d->Clear(PD::ATTR_NAME_STATUS);
        }
        for (const auto& a : c.attributes)
            a.first->Receive(Core::Attribute(a.second.first, Core::AttributeValue(std::string(a.second.second))));
        Core::FilterReturn verdict = op->pFilter()->apply(controller);
        // Compares acceptance with what the case expects before the reason is read, which happens
        // for refusals only.
        EXPECT_EQ(c.reason == nullptr, static_cast<bool>(verdict)) << (c.reason ? c.reason : "available");
        if (c.reason) {
            EXPECT_EQ(c.reason, verdict.getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON));
        }
    }
}

} // namespace
