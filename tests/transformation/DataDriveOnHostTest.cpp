// The array drive transformations on a discovered tree of the simulated
// host: each one performed is seen by the next invocation with the logical
// drives' sizes unchanged; choices the capability does not offer are
// refused with nothing sent.

#include <utility>

#include "config/DataDriveNames.h"
#include "core/Capability.h"
#include "storage/schema/Array.h"
#include "storage/schema/Finders.h"
#include "tests/transformation/TransformationFixture.h"

namespace {

using namespace TransformationTest;

namespace CA = Interface::ConfigMod::Array;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Dev = Interface::ZELTMod::Device;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace Why = Interface::ZELTMod::UnavailableOperationReason;

typedef std::vector<std::pair<std::string, std::string> > Arguments;

// Arrays of the scenario by number: A (RAID 5 on drives 0-2, spare 3,
// logical drives 0 and 1), B (RAID 1 on 4-5, logical drive 2), C (RAID 0 on
// 11-12 with a gap before logical drive 4), D (RAID 0 on 13-14, logical
// drives 5 and 6); drives 6-9 unassigned, drive 10 failed.
class DataDrives : public OnHost {
protected:
    DataDrives() : OnHost("data-drives.json") {}

    std::string drive(unsigned int number) const {
        DevicePtr d = find(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DEVICE_NUMBER, std::to_string(number));
        return d.get() ? d->getValueFor(Dev::ATTR_NAME_UNIQUE_ID) : std::string("missing");
    }
    Core::OperationReturn perform(DevicePtr device, const char* name, const Arguments& arguments) {
        Common::shared_ptr<Core::DeviceOperation> op = device->getOperation(name);
        EXPECT_TRUE(op.get()) << name << " not offered";
        if (!op.get())
            return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        for (const auto& a : arguments)
            op->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET, Core::DeviceOperation::NamedValue(a.first, Core::AttributeValue(a.second))));
        return device->perform(op);
    }
    Arguments drives(const char* typeName, const char* type, std::initializer_list<unsigned int> numbers) const {
        Arguments a;
        if (typeName != nullptr)
            a.push_back({typeName, type});
        for (unsigned int n : numbers)
            a.push_back({Dev::ATTR_NAME_UNIQUE_ID, drive(n)});
        return a;
    }
    // The data drives of the array in the next invocation's tree.
    unsigned int dataDrives(const char* number) {
        const Schema::Array* a = dynamic_cast<const Schema::Array*>(array(number).get());
        return a == nullptr ? 0 : a->dataDriveList().count();
    }
    bool holds(const char* number, unsigned int driveNumber) {
        const Schema::Array* a = dynamic_cast<const Schema::Array*>(array(number).get());
        return a != nullptr && a->dataDriveList().isSet(driveNumber);
    }
    std::string usable(const char* number) {
        DevicePtr d = logicalDrive(number);
        return d.get() ? d->getValueFor(LD::ATTR_NAME_USEABLE_BLOCKS) : std::string("missing");
    }
};

TEST_F(DataDrives, ExpandingTheRaid5ByTwoDrivesIsSeenByTheNextInvocation) {
    const std::string before1 = usable("0");
    const std::string before2 = usable("1");
    const Core::OperationReturn result =
        perform(array("0"), CA::OPERATION_WRITE_MANAGE_DATA_DRIVES,
                drives(CA::ATTR_NAME_TRANSFORMATION_TYPE, CA::ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY, {6, 7}));
    ASSERT_TRUE(static_cast<bool>(result)) << result.getValueFor(Status::ATTR_NAME_STATUS);
    EXPECT_EQ(2u, count(0x54));
    rediscover();
    EXPECT_EQ(5u, dataDrives("0"));
    EXPECT_TRUE(holds("0", 6) && holds("0", 7));
    EXPECT_EQ(before1, usable("0"));
    EXPECT_EQ(before2, usable("1"));
    EXPECT_EQ(PD::ATTR_VALUE_DRIVE_TYPE_DATA,
              find(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DEVICE_NUMBER, "6")->getValueFor(PD::ATTR_NAME_DRIVE_TYPE));
}

TEST_F(DataDrives, TheExpandOperationAddsADriveToTheRaid0) {
    const Core::OperationReturn result = perform(
        array("3"), CA::OPERATION_WRITE_EXPAND_ARRAY, drives(CA::ATTR_NAME_EXPAND_TYPE, CA::ATTR_VALUE_EXPAND_TYPE_ORIGINAL, {8}));
    ASSERT_TRUE(static_cast<bool>(result)) << result.getValueFor(Status::ATTR_NAME_STATUS);
    rediscover();
    EXPECT_EQ(3u, dataDrives("3"));
    EXPECT_EQ("199680", usable("5"));
    EXPECT_EQ("199680", usable("6"));
}

TEST_F(DataDrives, MovingAnArrayPutsItsLogicalDrivesOnTheChosenDrives) {
    const std::string before = usable("0");
    const Core::OperationReturn result = perform(array("0"), CA::OPERATION_WRITE_MOVE_ARRAY, drives(nullptr, nullptr, {6, 7, 8}));
    ASSERT_TRUE(static_cast<bool>(result)) << result.getValueFor(Status::ATTR_NAME_STATUS);
    rediscover();
    EXPECT_EQ(3u, dataDrives("0"));
    EXPECT_TRUE(holds("0", 6) && holds("0", 7) && holds("0", 8));
    EXPECT_FALSE(holds("0", 0));
    EXPECT_EQ(before, usable("0"));
    EXPECT_EQ(PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED,
              find(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DEVICE_NUMBER, "0")->getValueFor(PD::ATTR_NAME_DRIVE_TYPE));
}

TEST_F(DataDrives, ReplacingOntoANewArrayRetiresTheSource) {
    const std::string before = usable("2");
    const Core::OperationReturn result = perform(
        array("1"), CA::OPERATION_WRITE_REPLACE_ARRAY, drives(CA::ATTR_NAME_REPLACE_TYPE, CA::ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY, {6, 7}));
    ASSERT_TRUE(static_cast<bool>(result)) << result.getValueFor(Status::ATTR_NAME_STATUS);
    rediscover();
    DevicePtr moved = logicalDrive("2");
    ASSERT_TRUE(moved.get());
    EXPECT_EQ(before, usable("2"));
    const Schema::Array* holder = dynamic_cast<const Schema::Array*>(arrayFinderUp(moved).get());
    ASSERT_NE(nullptr, holder);
    EXPECT_TRUE(holder->dataDriveList().isSet(6) && holder->dataDriveList().isSet(7));
    EXPECT_EQ(2u, holder->dataDriveList().count());
    EXPECT_EQ(PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED,
              find(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DEVICE_NUMBER, "4")->getValueFor(PD::ATTR_NAME_DRIVE_TYPE));
}

TEST_F(DataDrives, ClosingTheGapMovesTheSecondLogicalDriveBehindTheFirst) {
    EXPECT_FALSE(array("0")->hasOperation(CA::OPERATION_WRITE_REMOVE_ARRAY_GAPS));
    EXPECT_EQ(Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_NO_GAPS,
              array("0")->getUnavailableOperationReason(CA::OPERATION_WRITE_REMOVE_ARRAY_GAPS)->getValueFor(Why::ATTR_NAME_UNAVAILABLE_REASON));
    const Core::OperationReturn result = perform(array("2"), CA::OPERATION_WRITE_REMOVE_ARRAY_GAPS, {});
    ASSERT_TRUE(static_cast<bool>(result)) << result.getValueFor(Status::ATTR_NAME_STATUS);
    EXPECT_EQ(0u, VirtualArrayFactory::size());
    rediscover();
    EXPECT_EQ(A::ATTR_VALUE_STATUS_OK, array("2")->getValueFor(A::ATTR_NAME_STATUS));
    EXPECT_EQ("100000", logicalDrive("4")->getValueFor(LD::ATTR_NAME_DATA_OFFSET));
    EXPECT_EQ("200000", usable("4"));
}

// Every visit takes only drives and counts its capability offers now:
// another array's data drive, a spare, a failed drive, an array, a count
// off the step and a type not offered are refused before anything is sent.
TEST_F(DataDrives, ChoicesTheCapabilityDoesNotOfferAreRefusedWithNothingSent) {
    const std::string arrayId = array("1")->getValueFor(Dev::ATTR_NAME_UNIQUE_ID);
    struct Case {
        const char* what;
        const char* array;
        const char* operation;
        Arguments arguments;
        const char* argument;
    };
    const char* TYPE = CA::ATTR_NAME_TRANSFORMATION_TYPE;
    const char* EXPAND = CA::ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY;
    const char* MDD = CA::OPERATION_WRITE_MANAGE_DATA_DRIVES;
    const Case cases[] = {
        {"expand by another array's data drive", "0", MDD, drives(TYPE, EXPAND, {4}), Dev::ATTR_NAME_UNIQUE_ID},
        {"expand by the array's spare", "0", MDD, drives(TYPE, EXPAND, {3}), Dev::ATTR_NAME_UNIQUE_ID},
        {"expand by a failed drive", "0", MDD, drives(TYPE, EXPAND, {10}), Dev::ATTR_NAME_UNIQUE_ID},
        {"expand by an array", "0", MDD, {{TYPE, EXPAND}, {Dev::ATTR_NAME_UNIQUE_ID, arrayId}}, Dev::ATTR_NAME_UNIQUE_ID},
        {"an unknown type", "0", MDD, drives(TYPE, "ATTR_VALUE_TRANSFORMATION_TYPE_FOLD_ARRAY", {6}), TYPE},
        {"across the boot connector, not offered", "0", MDD,
         drives(TYPE, CA::ATTR_VALUE_TRANSFORMATION_TYPE_MOVE_ARRAY_ACROSS_BOOT_CONNECTOR, {6, 7, 8}), TYPE},
        {"move onto two drives of three", "0", MDD, drives(TYPE, CA::ATTR_VALUE_TRANSFORMATION_TYPE_MOVE_ARRAY, {6, 7}),
         Dev::ATTR_NAME_UNIQUE_ID},
        {"mirror onto one drive of two", "3", MDD, drives(TYPE, CA::ATTR_VALUE_TRANSFORMATION_TYPE_MIRROR_ARRAY, {6}),
         Dev::ATTR_NAME_UNIQUE_ID},
        {"expand array by another array's data drive", "3", CA::OPERATION_WRITE_EXPAND_ARRAY,
         drives(CA::ATTR_NAME_EXPAND_TYPE, CA::ATTR_VALUE_EXPAND_TYPE_ORIGINAL, {0}), Dev::ATTR_NAME_UNIQUE_ID},
        {"expand array by a failed drive", "3", CA::OPERATION_WRITE_EXPAND_ARRAY,
         drives(CA::ATTR_NAME_EXPAND_TYPE, CA::ATTR_VALUE_EXPAND_TYPE_ORIGINAL, {10}), Dev::ATTR_NAME_UNIQUE_ID},
        {"expand array by parity groups, not offered", "3", CA::OPERATION_WRITE_EXPAND_ARRAY,
         drives(CA::ATTR_NAME_EXPAND_TYPE, CA::ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS, {6}), CA::ATTR_NAME_EXPAND_TYPE},
        {"move onto the spare", "0", CA::OPERATION_WRITE_MOVE_ARRAY, drives(nullptr, nullptr, {6, 7, 3}), Dev::ATTR_NAME_UNIQUE_ID},
        {"move onto another array's drives", "0", CA::OPERATION_WRITE_MOVE_ARRAY, drives(nullptr, nullptr, {4, 5, 6}),
         Dev::ATTR_NAME_UNIQUE_ID},
        {"move onto a failed drive", "0", CA::OPERATION_WRITE_MOVE_ARRAY, drives(nullptr, nullptr, {6, 7, 10}), Dev::ATTR_NAME_UNIQUE_ID},
        {"move onto too few drives", "0", CA::OPERATION_WRITE_MOVE_ARRAY, drives(nullptr, nullptr, {6, 7}), Dev::ATTR_NAME_UNIQUE_ID},
        {"replace onto another array's drives", "1", CA::OPERATION_WRITE_REPLACE_ARRAY,
         drives(CA::ATTR_NAME_REPLACE_TYPE, CA::ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY, {0, 6}), Dev::ATTR_NAME_UNIQUE_ID},
        {"replace onto an array that is not empty", "1", CA::OPERATION_WRITE_REPLACE_ARRAY,
         {{CA::ATTR_NAME_REPLACE_TYPE, CA::ATTR_VALUE_REPLACE_TYPE_EXISTING_ARRAY},
          {Dev::ATTR_NAME_UNIQUE_ID, array("3")->getValueFor(Dev::ATTR_NAME_UNIQUE_ID)}},
         CA::ATTR_NAME_REPLACE_TYPE},
    };
    const std::string before = stateText();
    for (const Case& c : cases) {
        const Core::OperationReturn result = perform(array(c.array), c.operation, c.arguments);
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, result.getValueFor(Status::ATTR_NAME_STATUS)) << c.what;
        EXPECT_EQ(c.argument, result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME)) << c.what;
        EXPECT_TRUE(sent.empty()) << c.what;
        sent.clear();
    }
    EXPECT_EQ(before, stateText());
    rediscover();
    EXPECT_EQ(3u, dataDrives("0"));
    EXPECT_EQ(2u, dataDrives("3"));
}

} // namespace
