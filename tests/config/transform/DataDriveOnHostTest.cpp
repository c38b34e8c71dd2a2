// The array drive transformations on a discovered tree of the simulated
// host: each one performed is seen by the next invocation with the logical
// drives' sizes unchanged; drives in use or failed are refused with nothing
// sent, other choices the capability does not offer meet the visits' own
// checks.

#include <utility>
#include <vector>

#include "config/transform/DataDriveChoices.h"
#include "config/transform/DataDriveNames.h"
#include "config/transform/WriteReplaceArray.h"
#include "core/Capability.h"
#include "storage/schema/Array.h"
#include "storage/schema/Finders.h"
#include "tests/config/TransformationFixture.h"

namespace {

using namespace TransformationTest;

namespace CA = Interface::ConfigMod::Array;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Dev = Interface::ZELTMod::Device;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace Why = Interface::ZELTMod::UnavailableOperationReason;

typedef std::vector<std::pair<std::string, std::string> > Arguments;

// An operation performed on an array, and the failure reason it gets where
// one is expected.
struct OperationCase {
    const char* what;
    const char* array;
    const char* operation;
    Arguments arguments;
    const char* reason = nullptr;
};

// Arrays of the scenario by number: A (RAID 5 on drives 0-2, spare 3,
// logical drives 0 and 1, the second expanding for a while once changed), B (RAID 1 on 4-5, logical drive 2), C (RAID 0 on
// 11-12 with a gap before logical drive 4), D (RAID 0 on 13-14, logical
// drives 5 and 6); drives 6-9 unassigned, drive 10 failed.
class DataDrives : public OnHost {
protected:
    DataDrives() : OnHost("data-drives.json") {}
    DataDrives(const Sim::Scenario& other, std::vector<std::uint8_t> moreWrites) : OnHost(other, std::move(moreWrites)) {}

    std::string drive(unsigned int number) const {
        DevicePtr d = find(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DEVICE_NUMBER, std::to_string(number));
        return d.get() ? d->getValueFor(Dev::ATTR_NAME_UNIQUE_ID) : std::string("missing");
    }
    Core::OperationReturn perform(DevicePtr device, const char* name, const Arguments& arguments) {
        Common::shared_ptr<Core::DeviceOperation> op = device->getOperation(name);
        EXPECT_TRUE(op.get()) << name << " not offered";
        if (!op.get())
            return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        return perform(device, op, arguments);
    }
    // An operation the device need not offer.
    Core::OperationReturn perform(DevicePtr device, const Common::shared_ptr<Core::DeviceOperation>& op, const Arguments& arguments) {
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

// The values a class offers, "*" marking the default.
std::vector<std::string> offered(const Common::shared_ptr<Core::Capability>& node) {
    std::vector<std::string> values;
    if (!node.get())
        return values;
    const std::string name = node->getValueFor(Interface::ZELTMod::Capability::ATTR_NAME_ATTRIBUTE_NAME);
    for (auto i = node->beginChild(); i != node->endChild(); ++i)
        values.push_back(((*i)->hasAttribute(Interface::ZELTMod::Capability::ATTR_NAME_DEFAULT_VALUE) ? "*" : "") +
                         (*i)->getValueFor(name));
    return values;
}

Common::shared_ptr<Core::Capability> firstClass(const Common::shared_ptr<Core::Capability>& node) {
    return node.get() && node->size() != 0 ? *node->beginChild() : Common::shared_ptr<Core::Capability>();
}

TEST_F(DataDrives, CapabilityTreesOfferWhatEachArrayAllows) {
    namespace CAP = Interface::ZELTMod::Capability;
    const std::string star = "*";
    DevicePtr raid5 = array("0");
    EXPECT_EQ(std::vector<std::string>({star + CA::ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY, CA::ATTR_VALUE_TRANSFORMATION_TYPE_MOVE_ARRAY,
                                        CA::ATTR_VALUE_TRANSFORMATION_TYPE_REPLACE_ARRAY}),
              offered(firstClass(raid5->getOperation(CA::OPERATION_WRITE_MANAGE_DATA_DRIVES)->getCapabilityPtr(raid5))));
    DevicePtr raid0 = array("3");
    EXPECT_EQ(std::vector<std::string>({star + CA::ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY, CA::ATTR_VALUE_TRANSFORMATION_TYPE_MOVE_ARRAY,
                                        CA::ATTR_VALUE_TRANSFORMATION_TYPE_SHRINK_ARRAY, CA::ATTR_VALUE_TRANSFORMATION_TYPE_REPLACE_ARRAY,
                                        CA::ATTR_VALUE_TRANSFORMATION_TYPE_MIRROR_ARRAY}),
              offered(firstClass(raid0->getOperation(CA::OPERATION_WRITE_MANAGE_DATA_DRIVES)->getCapabilityPtr(raid0))));

    // The move keeps the count: the array's own drives current, the
    // unassigned ones beside them; no spare, failed or foreign drive.
    Common::shared_ptr<Core::Capability> move = firstClass(raid5->getOperation(CA::OPERATION_WRITE_MOVE_ARRAY)->getCapabilityPtr(raid5));
    ASSERT_TRUE(move.get());
    EXPECT_EQ("3", move->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM));
    EXPECT_EQ("3", move->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM));
    EXPECT_EQ(std::vector<std::string>({star + drive(0), star + drive(1), star + drive(2), drive(6), drive(7), drive(8), drive(9)}),
              offered(move));

    // Expansion of the RAID 5 one drive at a time, up to the five unassigned:
    // the failed drive is offered too (only the unsupported, erase, locked,
    // predictive-failure and too small statuses keep a drive out), the
    // visit refusing it once chosen.
    Common::shared_ptr<Core::Capability> kinds = firstClass(raid5->getOperation(CA::OPERATION_WRITE_EXPAND_ARRAY)->getCapabilityPtr(raid5));
    EXPECT_EQ(std::vector<std::string>({star + CA::ATTR_VALUE_EXPAND_TYPE_ORIGINAL}), offered(kinds));
    Common::shared_ptr<Core::Capability> added = firstClass(firstClass(kinds));
    ASSERT_TRUE(added.get());
    EXPECT_EQ("1", added->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM));
    EXPECT_EQ("5", added->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM));
    EXPECT_EQ("1", added->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT));
    EXPECT_EQ(std::vector<std::string>({drive(6), drive(7), drive(8), drive(9), drive(10)}), offered(added));
}

// The side of the boot connector counts only on a controller that has one.
// Elsewhere the drives carry no side, and asking for drives off the boot
// connector would find none, so a new array would never be offered.
TEST_F(DataDrives, ReplacingOnAControllerWithoutABootConnectorOffersANewArrayRatherThanNone) {
    DevicePtr raid1 = array("1");
    // Asked of the operation itself: a tree without choices leaves it unoffered.
    auto replaceTypes = [&] { return offered(firstClass(Operations::WriteReplaceArray().getCapabilityPtr(raid1))); };
    const std::string fresh = CA::ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY;
    auto offersNewArray = [&] {
        for (const std::string& type : replaceTypes())
            if (type == fresh || type == "*" + fresh)
                return true;
        return false;
    };
    EXPECT_TRUE(offersNewArray());

    // Where the controller has one, an array off it takes drives marked off it.
    DevicePtr controller = arrayControllerFinder(raid1);
    controller->Receive(Core::Attribute("ATTR_NAME_BOOT_CONNECTOR_SUPPORTED",
                                        Core::AttributeValue(std::string("ATTR_VALUE_BOOT_CONNECTOR_SUPPORTED_TRUE"))));
    EXPECT_FALSE(offersNewArray());
    for (unsigned int n : {6u, 7u, 8u, 9u})
        find(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DEVICE_NUMBER, std::to_string(n))
            ->Receive(Core::Attribute(PD::ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR,
                                      Core::AttributeValue(std::string(PD::ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_FALSE))));
    EXPECT_TRUE(offersNewArray());
}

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
    // The second logical drive's expansion runs with the scenario's blocks
    // to go; the first, given none, is done at once.
    EXPECT_EQ(LD::ATTR_VALUE_STATUS_OK, logicalDrive("0")->getValueFor(LD::ATTR_NAME_STATUS));
    EXPECT_EQ(LD::ATTR_VALUE_STATUS_EXPANDING, logicalDrive("1")->getValueFor(LD::ATTR_NAME_STATUS));
    EXPECT_EQ("40960", logicalDrive("1")->getValueFor(LD::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND));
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

TEST_F(DataDrives, AnExpandWithoutKindStillChecksItsDrivesAndSendsNothing) {
    struct Case {
        const char* what;
        Arguments arguments;
        const char* status;
        const char* argument;
    };
    const Case cases[] = {
        {"a free drive", drives(nullptr, nullptr, {8}), Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, CA::ATTR_NAME_EXPAND_TYPE},
        // A later argument error replaces the missing kind.
        {"an unknown drive", {{Dev::ATTR_NAME_UNIQUE_ID, "no such drive"}}, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
         Dev::ATTR_NAME_UNIQUE_ID},
    };
    const std::string before = stateText();
    for (const Case& c : cases) {
        const Core::OperationReturn result = perform(array("3"), CA::OPERATION_WRITE_EXPAND_ARRAY, c.arguments);
        EXPECT_EQ(c.status, result.getValueFor(Status::ATTR_NAME_STATUS)) << c.what;
        EXPECT_EQ(c.argument, result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME)) << c.what;
        EXPECT_TRUE(sent.empty()) << c.what;
        sent.clear();
    }
    EXPECT_EQ(before, stateText());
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

TEST_F(DataDrives, ReplacingOntoAnEmptyArrayFillsIt) {
    const std::string before = usable("2");
    DevicePtr controller = arrayControllerFinder(array("1"));
    PhysicalDriveMap drives = DataDriveChoices::emptyMapFor(*controller);
    drives.set(8);
    drives.set(9);
    Core::OperationReturn made(Status::ATTR_VALUE_STATUS_SUCCESS);
    DevicePtr empty = DataDriveChoices::addNewArray(controller, drives, PD::ATTR_VALUE_INTERFACE_SAS, made);
    ASSERT_TRUE(empty.get() && made);

    const Core::OperationReturn result =
        perform(array("1"), CA::OPERATION_WRITE_REPLACE_ARRAY,
                {{CA::ATTR_NAME_REPLACE_TYPE, CA::ATTR_VALUE_REPLACE_TYPE_EXISTING_ARRAY},
                 {Dev::ATTR_NAME_UNIQUE_ID, empty->getValueFor(Dev::ATTR_NAME_UNIQUE_ID)}});
    ASSERT_TRUE(static_cast<bool>(result)) << result.getValueFor(Status::ATTR_NAME_STATUS);
    rediscover();
    const Schema::Array* holder = dynamic_cast<const Schema::Array*>(arrayFinderUp(logicalDrive("2")).get());
    ASSERT_NE(nullptr, holder);
    EXPECT_TRUE(holder->dataDriveList().isSet(8) && holder->dataDriveList().isSet(9));
    EXPECT_EQ(before, usable("2"));
}

TEST_F(DataDrives, AReplaceTypeOtherThanNewArrayNamesAnExistingTarget) {
    DevicePtr controller = arrayControllerFinder(array("1"));
    PhysicalDriveMap drives = DataDriveChoices::emptyMapFor(*controller);
    drives.set(8);
    drives.set(9);
    Core::OperationReturn made(Status::ATTR_VALUE_STATUS_SUCCESS);
    DevicePtr empty = DataDriveChoices::addNewArray(controller, drives, PD::ATTR_VALUE_INTERFACE_SAS, made);
    ASSERT_TRUE(empty.get() && made);

    const Core::OperationReturn result =
        perform(array("1"), CA::OPERATION_WRITE_REPLACE_ARRAY,
                {{CA::ATTR_NAME_REPLACE_TYPE, "ATTR_VALUE_REPLACE_TYPE_SAME_ARRAY"},
                 {Dev::ATTR_NAME_UNIQUE_ID, empty->getValueFor(Dev::ATTR_NAME_UNIQUE_ID)}});
    ASSERT_TRUE(static_cast<bool>(result)) << result.getValueFor(Status::ATTR_NAME_STATUS);
    rediscover();
    const Schema::Array* holder = dynamic_cast<const Schema::Array*>(arrayFinderUp(logicalDrive("2")).get());
    ASSERT_NE(nullptr, holder);
    EXPECT_TRUE(holder->dataDriveList().isSet(8) && holder->dataDriveList().isSet(9));
}

// Offered drives of another count than the data drives fail a move's own
// count check, a drive named twice counting once; nothing is sent.
TEST_F(DataDrives, MovingOntoAnotherNumberOfDrivesFailsWithTheDiskCount) {
    const char* TYPE = CA::ATTR_NAME_TRANSFORMATION_TYPE;
    const char* MOVE = CA::ATTR_VALUE_TRANSFORMATION_TYPE_MOVE_ARRAY;
    const struct {
        const char* operation;
        Arguments arguments;
    } cases[] = {
        {CA::OPERATION_WRITE_MOVE_ARRAY, drives(nullptr, nullptr, {6, 7})},
        {CA::OPERATION_WRITE_MOVE_ARRAY, drives(nullptr, nullptr, {6, 7, 7})},
        {CA::OPERATION_WRITE_MOVE_ARRAY, drives(nullptr, nullptr, {6, 7, 8, 9})},
        {CA::OPERATION_WRITE_MANAGE_DATA_DRIVES, drives(TYPE, MOVE, {6, 7})},
        {CA::OPERATION_WRITE_MANAGE_DATA_DRIVES, drives(TYPE, MOVE, {6, 7, 8, 9})},
    };
    const std::string before = stateText();
    for (const auto& c : cases) {
        const std::string what = std::string(c.operation) + " of " + std::to_string(c.arguments.size()) + " arguments";
        const Core::OperationReturn result = perform(array("0"), c.operation, c.arguments);
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, result.getValueFor(Status::ATTR_NAME_STATUS)) << what;
        EXPECT_EQ(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS,
                  result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON)) << what;
        EXPECT_TRUE(sent.empty()) << what;
        sent.clear();
    }
    EXPECT_EQ(before, stateText());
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

// A drive another array holds (data or spare), a failed drive, the array's
// own spare where the array keeps it (it would be data and spare at once),
// a device that is no drive and the source as its own replacement would
// overwrite live data or lay data out twice: each visit refuses them before
// anything is sent.
TEST_F(DataDrives, DrivesInUseFailedDrivesAndTheSourceAsItsOwnTargetAreRefusedRatherThanOverwritten) {
    const std::string arrayId = array("1")->getValueFor(Dev::ATTR_NAME_UNIQUE_ID);
    const char* TYPE = CA::ATTR_NAME_TRANSFORMATION_TYPE;
    const char* EXPAND = CA::ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY;
    const char* MDD = CA::OPERATION_WRITE_MANAGE_DATA_DRIVES;
    const OperationCase cases[] = {
        {"expand by another array's data drive", "0", MDD, drives(TYPE, EXPAND, {4})},
        {"expand by the array's spare", "0", MDD, drives(TYPE, EXPAND, {3})},
        {"expand by a failed drive", "0", MDD, drives(TYPE, EXPAND, {10})},
        {"expand by an array", "0", MDD, {{TYPE, EXPAND}, {Dev::ATTR_NAME_UNIQUE_ID, arrayId}}},
        {"mirror onto another array's data drives", "3", MDD, drives(TYPE, CA::ATTR_VALUE_TRANSFORMATION_TYPE_MIRROR_ARRAY, {4, 5})},
        {"expand array by another array's data drive", "3", CA::OPERATION_WRITE_EXPAND_ARRAY,
         drives(CA::ATTR_NAME_EXPAND_TYPE, CA::ATTR_VALUE_EXPAND_TYPE_ORIGINAL, {0})},
        {"expand array by a failed drive", "3", CA::OPERATION_WRITE_EXPAND_ARRAY,
         drives(CA::ATTR_NAME_EXPAND_TYPE, CA::ATTR_VALUE_EXPAND_TYPE_ORIGINAL, {10})},
        {"move onto another array's drives", "0", CA::OPERATION_WRITE_MOVE_ARRAY, drives(nullptr, nullptr, {4, 5, 6})},
        {"move onto a failed drive", "0", CA::OPERATION_WRITE_MOVE_ARRAY, drives(nullptr, nullptr, {6, 7, 10})},
        {"replace onto another array's drives", "1", CA::OPERATION_WRITE_REPLACE_ARRAY,
         drives(CA::ATTR_NAME_REPLACE_TYPE, CA::ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY, {0, 6})},
        {"replace onto the source itself", "1", CA::OPERATION_WRITE_REPLACE_ARRAY,
         {{CA::ATTR_NAME_REPLACE_TYPE, CA::ATTR_VALUE_REPLACE_TYPE_EXISTING_ARRAY}, {Dev::ATTR_NAME_UNIQUE_ID, arrayId}}},
    };
    const std::string before = stateText();
    for (const OperationCase& c : cases) {
        const Core::OperationReturn result = perform(array(c.array), c.operation, c.arguments);
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, result.getValueFor(Status::ATTR_NAME_STATUS)) << c.what;
        EXPECT_EQ(Dev::ATTR_NAME_UNIQUE_ID, result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME)) << c.what;
        EXPECT_TRUE(sent.empty()) << c.what;
        sent.clear();
    }
    EXPECT_EQ(before, stateText());
    rediscover();
    EXPECT_EQ(3u, dataDrives("0"));
    EXPECT_EQ(2u, dataDrives("3"));
}

// A choice the capability does not offer goes to the visit's own checks,
// which give their own reasons: a type of no family does nothing, a move
// type not offered still counts its drives, a mirror onto one drive of two
// goes to the controller, which refuses the layout, and a replacement onto
// an array not offered meets the target's status test.
// Choices the capability leaves out that no check of the visit refuses are
// carried out: a kind of expansion not offered, a move onto the array's own
// spare (the move drops the spares).
TEST_F(DataDrives, ChoicesTheCapabilityLeavesOutAreCarriedOutWhenTheVisitsChecksPass) {
    Core::OperationReturn result = perform(array("3"), CA::OPERATION_WRITE_EXPAND_ARRAY,
                                           drives(CA::ATTR_NAME_EXPAND_TYPE, CA::ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS, {6}));
    ASSERT_TRUE(static_cast<bool>(result)) << result.getValueFor(Status::ATTR_NAME_STATUS);
    result = perform(array("0"), CA::OPERATION_WRITE_MOVE_ARRAY, drives(nullptr, nullptr, {7, 8, 3}));
    ASSERT_TRUE(static_cast<bool>(result)) << result.getValueFor(Status::ATTR_NAME_STATUS);
    rediscover();
    EXPECT_EQ(3u, dataDrives("3"));
    EXPECT_TRUE(holds("3", 6));
    EXPECT_TRUE(holds("0", 3) && holds("0", 7) && holds("0", 8));
}

TEST_F(DataDrives, ChoicesTheCapabilityDoesNotOfferMeetTheVisitsOwnChecks) {
    const char* TYPE = CA::ATTR_NAME_TRANSFORMATION_TYPE;
    const char* MDD = CA::OPERATION_WRITE_MANAGE_DATA_DRIVES;
    const std::string before = stateText();
    Core::OperationReturn result = perform(array("0"), MDD, drives(TYPE, "ATTR_VALUE_TRANSFORMATION_TYPE_FOLD_ARRAY", {6}));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, result.getValueFor(Status::ATTR_NAME_STATUS)) << "a type of no family";
    EXPECT_TRUE(sent.empty()) << "fold";
    result = perform(array("0"), MDD, drives(TYPE, CA::ATTR_VALUE_TRANSFORMATION_TYPE_MOVE_ARRAY_ACROSS_BOOT_CONNECTOR, {6, 7}));
    EXPECT_EQ(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS, result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON))
        << "a move across the boot connector, not offered";
    EXPECT_TRUE(sent.empty()) << "move";
    result = perform(array("3"), MDD, drives(TYPE, CA::ATTR_VALUE_TRANSFORMATION_TYPE_MIRROR_ARRAY, {6}));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, result.getValueFor(Status::ATTR_NAME_STATUS)) << "a mirror onto one drive of two";
    sent.clear();
    result = perform(array("1"), CA::OPERATION_WRITE_REPLACE_ARRAY,
                     {{CA::ATTR_NAME_REPLACE_TYPE, CA::ATTR_VALUE_REPLACE_TYPE_EXISTING_ARRAY},
                      {Dev::ATTR_NAME_UNIQUE_ID, array("2")->getValueFor(Dev::ATTR_NAME_UNIQUE_ID)}});
    EXPECT_EQ(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK, result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON))
        << "a replacement onto an array whose logical drives are not contiguous";
    EXPECT_TRUE(sent.empty()) << "replace";
    EXPECT_EQ(before, stateText());
}

// The same host with array B's second drive (number 5) too small for the
// logical drives of array A and drive 6 of SATA; the set-parameters
// command that clears boot volumes is recorded too.
Sim::Scenario heldDrivesScenario() {
    Sim::Scenario s = scenario("data-drives.json");
    s.controllers[0].drives[5].blocks = 150000;
    s.controllers[0].drives[6].interface = "SATA";
    return s;
}

class HeldDrives : public DataDrives {
protected:
    HeldDrives() : DataDrives(heldDrivesScenario(), {0x63}) {}

    DevicePtr controller() { return arrayControllerFinder(array("0")); }
    void set(const DevicePtr& device, const char* name, const std::string& value) {
        device->Receive(Core::Attribute(name, Core::AttributeValue(value)));
    }
    // On a controller of mixed mode, the drive becomes the primary boot volume.
    void bootFrom(const DevicePtr& drive, const std::string& id) {
        set(controller(), "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE");
        set(drive, "ATTR_NAME_DRIVE_UNIQUE_ID_LONG", id);
        set(controller(), "ATTR_NAME_BOOT_VOLUME_PRIMARY", id);
    }
    std::string failedBy(const Core::OperationReturn& result) const {
        const std::string reason = result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON);
        return reason.empty() ? result.getValueFor(Status::ATTR_NAME_STATUS) : reason;
    }
};

// A drive in use or failed is refused only once the visit's own checks have
// passed: a drive that is also too small, a count past the controller's
// maximum or off the array's, a mixed interface and a target whose status
// is not OK (a new array holding a failed drive among them) get their own
// reasons, and nothing is sent either way.
TEST_F(HeldDrives, DrivesInUseAreRefusedRatherThanOverwrittenOnlyAfterTheOwnChecksGiveTheirReasons) {
    set(controller(), "ATTR_NAME_MAX_DRIVES_PER_ARRAY", "2");
    const char* TYPE = CA::ATTR_NAME_TRANSFORMATION_TYPE;
    const char* MDD = CA::OPERATION_WRITE_MANAGE_DATA_DRIVES;
    const char* REPLACE = CA::ATTR_NAME_REPLACE_TYPE;
    const OperationCase cases[] = {
        {"expand by a drive too small", "0", MDD, drives(TYPE, CA::ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY, {5}),
         CA::ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_SIZE_TOO_SMALL},
        {"expand past the maximum", "0", MDD, drives(TYPE, CA::ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY, {4}),
         CA::ATTR_VALUE_OPERATION_FAILURE_REASON_EXCEEDED_MAXIMUM_PHYSICAL_DRIVES_PER_ARRAY},
        {"move onto a drive too small", "0", MDD, drives(TYPE, CA::ATTR_VALUE_TRANSFORMATION_TYPE_MOVE_ARRAY, {5, 7, 8}),
         CA::ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_SIZE_TOO_SMALL},
        {"move onto fewer drives", "0", MDD, drives(TYPE, CA::ATTR_VALUE_TRANSFORMATION_TYPE_MOVE_ARRAY, {4, 7}),
         CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS},
        {"replace onto more drives than the new array may take", "0", MDD,
         drives(TYPE, CA::ATTR_VALUE_TRANSFORMATION_TYPE_REPLACE_ARRAY, {4, 7, 8}),
         CA::ATTR_VALUE_OPERATION_FAILURE_REASON_EXCEEDED_MAXIMUM_PHYSICAL_DRIVES_PER_ARRAY},
        {"expand array past the maximum", "3", CA::OPERATION_WRITE_EXPAND_ARRAY,
         drives(CA::ATTR_NAME_EXPAND_TYPE, CA::ATTR_VALUE_EXPAND_TYPE_ORIGINAL, {4}),
         CA::ATTR_VALUE_OPERATION_FAILURE_REASON_EXCEEDED_MAXIMUM_PHYSICAL_DRIVES_PER_ARRAY},
        {"move array onto a drive too small", "0", CA::OPERATION_WRITE_MOVE_ARRAY, drives(nullptr, nullptr, {5, 7, 8}),
         CA::ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_SIZE_TOO_SMALL},
        {"move array onto fewer drives", "0", CA::OPERATION_WRITE_MOVE_ARRAY, drives(nullptr, nullptr, {10, 7}),
         CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS},
        {"replace array onto drives of two interfaces", "0", CA::OPERATION_WRITE_REPLACE_ARRAY,
         drives(REPLACE, CA::ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY, {6, 4}), CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE},
        {"replace array onto more drives than the new array may take", "0", CA::OPERATION_WRITE_REPLACE_ARRAY,
         drives(REPLACE, CA::ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY, {4, 7, 8}),
         CA::ATTR_VALUE_OPERATION_FAILURE_REASON_EXCEEDED_MAXIMUM_PHYSICAL_DRIVES_PER_ARRAY},

        {"replace onto a new array holding a failed drive", "1", MDD,
         drives(TYPE, CA::ATTR_VALUE_TRANSFORMATION_TYPE_REPLACE_ARRAY, {10, 7}), CA::ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK},
        {"replace array onto a new array holding a failed drive", "1", CA::OPERATION_WRITE_REPLACE_ARRAY,
         drives(REPLACE, CA::ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY, {10, 8}), CA::ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK},
    };
    const std::string before = stateText();
    for (const OperationCase& c : cases) {
        const Core::OperationReturn result = perform(array(c.array), c.operation, c.arguments);
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, result.getValueFor(Status::ATTR_NAME_STATUS)) << c.what;
        EXPECT_EQ(c.reason, failedBy(result)) << c.what;
        EXPECT_TRUE(sent.empty()) << c.what;
        sent.clear();
    }
    // The array with a gap is not OK and is offered no replacement; onto
    // itself it gets that status rather than the refusal.
    const Core::OperationReturn result = perform(
        array("2"), Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteReplaceArray()),
        {{REPLACE, CA::ATTR_VALUE_REPLACE_TYPE_EXISTING_ARRAY}, {Dev::ATTR_NAME_UNIQUE_ID, array("2")->getValueFor(Dev::ATTR_NAME_UNIQUE_ID)}});
    EXPECT_EQ(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK, failedBy(result)) << "replace onto the source itself";
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(before, stateText());
}

// The recording-type check of an expansion comes before the refusal of a
// drive in use: such a drive of another type is refused for the mismatch.
TEST_F(HeldDrives, AnExpansionByADriveInUseOfAnotherRecordingTypeIsRefusedForTheMismatch) {
    DevicePtr held = find(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DEVICE_NUMBER, "4");
    ASSERT_TRUE(held.get());
    set(held, PD::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT, PD::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_HM);
    const std::string before = stateText();
    const Core::OperationReturn result = perform(array("3"), CA::OPERATION_WRITE_EXPAND_ARRAY,
                                                 drives(CA::ATTR_NAME_EXPAND_TYPE, CA::ATTR_VALUE_EXPAND_TYPE_ORIGINAL, {4}));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_SMR_DISK_TYPE_MISMATCH, failedBy(result));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(before, stateText());
}

// A type of no family does nothing, whatever the drives.
TEST_F(HeldDrives, ATypeOfNoFamilyWithADriveInUseDoesNothingAndSucceeds) {
    const Core::OperationReturn result =
        perform(array("0"), CA::OPERATION_WRITE_MANAGE_DATA_DRIVES,
                drives(CA::ATTR_NAME_TRANSFORMATION_TYPE, "ATTR_VALUE_TRANSFORMATION_TYPE_FOLD_ARRAY", {4, 10}));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_SUCCESS, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_TRUE(sent.empty());
}

// On a controller of mixed mode the chosen drives leave the boot volumes
// whatever the return, a refused drive in use or failed too: the failed
// drive that is the primary boot volume is cleared by each family that
// clears, and the refusal still stands.
TEST_F(HeldDrives, BootVolumeClearingRunsAlsoWhenADriveInUseIsRefusedRatherThanOverwritten) {
    DevicePtr failed = find(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DEVICE_NUMBER, "10");
    ASSERT_TRUE(failed.get());
    const std::string bootId = "5FE57A0000000A0A";
    const char* TYPE = CA::ATTR_NAME_TRANSFORMATION_TYPE;
    const char* MDD = CA::OPERATION_WRITE_MANAGE_DATA_DRIVES;
    const OperationCase cases[] = {
        {"expand", "0", MDD, drives(TYPE, CA::ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY, {10})},
        {"move", "0", MDD, drives(TYPE, CA::ATTR_VALUE_TRANSFORMATION_TYPE_MOVE_ARRAY, {10, 7, 8})},
        {"mirror", "3", MDD, drives(TYPE, CA::ATTR_VALUE_TRANSFORMATION_TYPE_MIRROR_ARRAY, {10, 7})},
        {"move array", "0", CA::OPERATION_WRITE_MOVE_ARRAY, drives(nullptr, nullptr, {10, 7, 8})},
    };
    for (const OperationCase& c : cases) {
        bootFrom(failed, bootId);
        const Core::OperationReturn result = perform(array(c.array), c.operation, c.arguments);
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, result.getValueFor(Status::ATTR_NAME_STATUS)) << c.what;
        EXPECT_EQ(1u, count(0x63)) << c.what;
        EXPECT_EQ(0u, count(0x54)) << c.what;
        sent.clear();
    }
}

// A data-drive replacement onto a healthy drive of another array is
// refused only after the new array is built and has passed its status
// test; on a controller of mixed mode the boot volumes are cleared still,
// and nothing is written.
TEST_F(HeldDrives, AReplacementOntoADriveInUseIsRefusedRatherThanOverwrittenWithTheBootVolumesCleared) {
    DevicePtr held = find(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DEVICE_NUMBER, "4");
    ASSERT_TRUE(held.get());
    set(controller(), "ATTR_NAME_BOOT_VOLUME_SUPPORTED", "ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE");
    bootFrom(held, "5FE57A0000000A04");
    const Core::OperationReturn result = perform(array("3"), CA::OPERATION_WRITE_MANAGE_DATA_DRIVES,
                                                 drives(CA::ATTR_NAME_TRANSFORMATION_TYPE, CA::ATTR_VALUE_TRANSFORMATION_TYPE_REPLACE_ARRAY, {4, 7}));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(Dev::ATTR_NAME_UNIQUE_ID, result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
    EXPECT_NE(0u, count(0x63));
    EXPECT_EQ(0u, count(0x54));
    rediscover();
    EXPECT_TRUE(holds("1", 4) && holds("1", 5));
    EXPECT_EQ(2u, dataDrives("3"));
}

// A whole-array replacement onto the source itself or onto a new array of a
// drive in use fails before the commit like any other check: on a
// controller of mixed mode nothing is sent, the boot volume clearing
// included. A new array holding a failed drive fails its status test the
// same way.
TEST_F(HeldDrives, ARefusedArrayReplacementSendsNothingNotEvenTheBootVolumeClearing) {
    DevicePtr held = find(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DEVICE_NUMBER, "4");
    DevicePtr failed = find(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DEVICE_NUMBER, "10");
    ASSERT_TRUE(held.get() && failed.get());
    const char* NEW_ARRAY = CA::ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY;
    const struct {
        OperationCase c;
        DevicePtr boot;
    } cases[] = {
        {{"onto a new array of a drive in use", "3", CA::OPERATION_WRITE_REPLACE_ARRAY, drives(CA::ATTR_NAME_REPLACE_TYPE, NEW_ARRAY, {4, 8}),
          Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
         held},
        {{"onto itself", "1", CA::OPERATION_WRITE_REPLACE_ARRAY,
          {{CA::ATTR_NAME_REPLACE_TYPE, CA::ATTR_VALUE_REPLACE_TYPE_EXISTING_ARRAY},
           {Dev::ATTR_NAME_UNIQUE_ID, array("1")->getValueFor(Dev::ATTR_NAME_UNIQUE_ID)}},
          Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
         held},
        {{"onto a new array of a failed drive", "1", CA::OPERATION_WRITE_REPLACE_ARRAY, drives(CA::ATTR_NAME_REPLACE_TYPE, NEW_ARRAY, {10, 8}),
          CA::ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK},
         failed},
    };
    set(controller(), "ATTR_NAME_BOOT_VOLUME_SUPPORTED", "ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE");
    const std::string before = stateText();
    for (const auto& k : cases) {
        bootFrom(k.boot, "5FE57A0000000A0B");
        const Core::OperationReturn result = perform(array(k.c.array), k.c.operation, k.c.arguments);
        EXPECT_EQ(k.c.reason, failedBy(result)) << k.c.what;
        if (!result.hasAttribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON)) {
            EXPECT_EQ(Dev::ATTR_NAME_UNIQUE_ID, result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME)) << k.c.what;
        }
        EXPECT_TRUE(sent.empty()) << k.c.what;
        sent.clear();
    }
    EXPECT_EQ(before, stateText());
}

// A shrink that names another array's drive is refused, but the spares it
// would drop (one smaller than a data drive that stays) are dropped first,
// on the device; nothing is written.
TEST_F(HeldDrives, AShrinkNamingADriveInUseDropsTheSparesBeforeItIsRefusedRatherThanOverwritten) {
    DevicePtr spare = find(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DEVICE_NUMBER, "3");
    ASSERT_TRUE(spare.get());
    set(spare, PD::ATTR_NAME_TOTAL_BLOCKS, "1000000");
    const Schema::Array* a = dynamic_cast<const Schema::Array*>(array("0").get());
    ASSERT_NE(nullptr, a);
    ASSERT_EQ(1u, a->spareDriveList().count());
    const Core::OperationReturn result = perform(
        array("0"), CA::OPERATION_WRITE_MANAGE_DATA_DRIVES, drives(CA::ATTR_NAME_TRANSFORMATION_TYPE, CA::ATTR_VALUE_TRANSFORMATION_TYPE_SHRINK_ARRAY, {0, 1, 4}));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(Dev::ATTR_NAME_UNIQUE_ID, result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
    EXPECT_EQ(0u, a->spareDriveList().count());
    EXPECT_TRUE(sent.empty());
}

} // namespace
