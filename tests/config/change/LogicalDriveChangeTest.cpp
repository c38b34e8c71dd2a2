// Migrating, moving, renumbering and re-enabling logical drives on the
// simulated host: offered values, refusals that send nothing, and changes
// the next invocation sees.

#include <functional>
#include <utility>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "config/change/LogicalDriveChangeNames.h"
#include "config/create/WriteCreateArrayClone.h"
#include "config/change/WriteMigrateLogicalDrive.h"
#include "config/change/WriteMoveLogicalDrive.h"
#include "config/change/WriteRenumberLogicalDrive.h"
#include "core/CapabilityFinder.h"
#include "tests/common/DeviceFixtures.h"
#include "tests/config/TransformationFixture.h"

namespace {

using namespace TransformationTest;
namespace CLD = Interface::ConfigMod::LogicalDrive;
namespace Dev = Interface::ZELTMod::Device;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;
// A list of pairs and not a map: the order is kept and a name may occur more than once, which
// moves and clones need to pass several drive ids.
typedef std::vector<std::pair<std::string, std::string> > Arguments;

// The scenario is loaded anew on each call, so an edit stays with the fixture being built. The
// edit has to be done here because the base class takes the finished scenario in its constructor.
Sim::Scenario changed(const std::function<void(Sim::Scenario&)>& edit) {
    Sim::Scenario s = scenario("logical-drive-changes.json");
    edit(s);
    return s;
}

// Logical drives 1 and 2 on array A (three drives), 3 on B (three drives),
// 4 on C (two drives); drives 9 to 11 unassigned.
class Changes : public OnHost {
protected:
    // The default edit does nothing; Disabled passes its own. The codes 0x52, 0x56 and 0xE0 are
    // the ones the re-enable and renumber tests look for among the sent commands. The migrate test
    // also sees 0x50 and 0x54, which need no entry here.
    explicit Changes(const std::function<void(Sim::Scenario&)>& edit = [](Sim::Scenario&) {})
        : OnHost(changed(edit), {0x52, 0x56, 0xE0}) {}

    // Arguments are set one after the other in the order given, all with ACTION_SET. A repeated
    // name is passed on again and not merged here.
    Core::OperationReturn perform(const DevicePtr& device, Common::shared_ptr<Core::DeviceOperation> operation, const Arguments& arguments) {
        for (const auto& a : arguments)
            operation->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET, Core::DeviceOperation::NamedValue(a.first, Core::AttributeValue(a.second))));
        return device->perform(operation);
    }
    // Drives are named from 0 here, while homeOf() and the model count from 1: drive "1" is number
    // 2 there.
    Core::OperationReturn perform(const char* drive, const char* operation, const Arguments& arguments) {
        DevicePtr device = logicalDrive(drive);
        if (!device->hasOperation(operation)) {
            // ADD_FAILURE marks the test as failed but does not stop it, so a result must still be
            // returned. NOT_SUPPORTED converts to a failed result, and the missing operation is
            // not run.
            ADD_FAILURE() << operation << " not offered on " << drive;
            return Core::OperationReturn(Status::ATTR_VALUE_STATUS_NOT_SUPPORTED);
        }
        return perform(device, device->getOperation(operation), arguments);
    }
    // The array of the logical drive (1-based) in the saved state, as the
    // next invocation loads it.
    std::string homeOf(int number) const {
        // A separate host built from the plain scenario takes over the saved state, so the answer
        // comes from what was stored and not from the device tree of the running test.
        Sim::Host next(scenario("logical-drive-changes.json"));
        std::string error;
        // EXPECT and not ASSERT, since the ASSERT macros return without a value and cannot stand
        // in a function that returns a string.
        EXPECT_TRUE(next.AttachState(state, error)) << error;
        // The result joins the array's id and its number of physical drives: "B:3" means that the
        // logical drive is on array B of three drives. The count lets a test notice an array that
        // gained or lost drives.
        for (const Sim::Array& a : next.Model().controllers[0].arrays)
            for (const Sim::LogicalDrive& ld : a.logicalDrives)
                if (ld.number == number) return a.id + ":" + std::to_string(a.drives.size());
        return "none";
    }
    std::string id(const char* type, const char* name, const std::string& value) const {
        return find(type, name, value)->getValueFor(Dev::ATTR_NAME_UNIQUE_ID);
    }
    std::string driveId(const char* bay) const {
        return id(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Interface::StorageMod::PhysicalDrive::ATTR_NAME_BAY, bay);
    }
    // "offered" stands for the absence of a recorded reason; hasOperation() is not asked. Tests
    // can so compare one string for both outcomes.
    std::string reason(const char* drive, const char* operation) const {
        DevicePtr device = logicalDrive(drive);
        return device->hasUnavailableOperationReason(operation)
                   ? device->getUnavailableOperationReason(operation)->getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON)
                   : std::string("offered");
    }
};

// The values of a class below a node, with their marks.
std::vector<std::string> values(const CapabilityPtr& node, const char* name) {
    // A "*" after a value marks the default and a "!" the current one, in that order: "64!" is
    // current, "512*" is the default and "0*!" is both. An empty node or a class that is not there
    // gives an empty list, so the comparison in the test fails with a readable difference.
    std::vector<std::string> out;
    CapabilityPtr cls = node.get() ? Core::CapabilityFinder(node).findAttributeName(name) : CapabilityPtr();
    if (cls.get() == nullptr)
        return out;
    for (Core::Capability::ChildIterator c = cls->beginChild(); c != cls->endChild(); ++c)
        out.push_back((*c)->getValueFor(name) + ((*c)->hasAttributeAndIs(CAP::ATTR_NAME_DEFAULT_VALUE, CAP::ATTR_VALUE_DEFAULT_VALUE_TRUE) ? "*" : "") +
                      ((*c)->hasAttributeAndIs(CAP::ATTR_NAME_CURRENT_VALUE, CAP::ATTR_VALUE_CURRENT_VALUE_TRUE) ? "!" : ""));
    return out;
}

// Goes one level down in two steps: first the class that holds the values of this name, then the
// node in it with the wanted value. What depends on that value, such as the stripes of one RAID
// level, is then read with values() from the node returned.
CapabilityPtr child(const CapabilityPtr& node, const char* name, const std::string& value) {
    CapabilityPtr cls = Core::CapabilityFinder(node).findAttributeName(name);
    Core::CapabilityFinder finder(cls);
    finder.Add(Common::pair<std::string, Core::AttributeValue>(name, Core::AttributeValue(value)));
    return finder.find();
}

TEST_F(Changes, MigrateOffersTheLevelsTheDriveCountCarriesWithCurrentAndDefaultMarks) {
    Operations::WriteMigrateLogicalDrive migrate;
    // Three data drives: RAID 0 and 5 of the controller's 0, 1, 10, 5 (1 and
    // 10 need an even count), the last one the default; RAID 5 is current.
    CapabilityPtr tree = migrate.getCapabilityPtr(logicalDrive("0"));
    EXPECT_EQ((std::vector<std::string>{LD::ATTR_VALUE_RAID_0, std::string(LD::ATTR_VALUE_RAID_5) + "*!"}), values(tree, LD::ATTR_NAME_RAID));
    CapabilityPtr raid5 = child(tree, LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_5);
    // Stripes hang below each RAID level and not beside the levels, which is why the level is
    // picked first. The current stripe, 64 KiB, and the default, 256 KiB, are different entries
    // here, so the two marks are checked apart.
    EXPECT_EQ((std::vector<std::string>{"8", "16", "32", "64!", "128", "256*"}), values(raid5, LD::ATTR_NAME_STRIPE_SIZE_KB));
    // The same six sizes counted in 512-byte blocks, so each number is twice the one above: 64 KiB
    // is 128 blocks and 256 KiB is 512. The marks must fall on the same positions in both lists.
    EXPECT_EQ((std::vector<std::string>{"16", "32", "64", "128!", "256", "512*"}), values(raid5, LD::ATTR_NAME_STRIPE_SIZE));
    // No stripe is current under a level the drive does not have.
    EXPECT_EQ("64", values(child(tree, LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_0), LD::ATTR_NAME_STRIPE_SIZE_KB)[3]);
    // Two data drives: RAID 0 and 1 (10 needs four).
    EXPECT_EQ((std::vector<std::string>{LD::ATTR_VALUE_RAID_0, std::string(LD::ATTR_VALUE_RAID_1) + "*!"}),
              values(migrate.getCapabilityPtr(logicalDrive("3")), LD::ATTR_NAME_RAID));
    EXPECT_EQ("offered", reason("0", CLD::OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE));
}

TEST_F(Changes, MigrateKeepsWhatIsNotAskedAndTheNextInvocationSeesTheNewLayout) {
    // Only the level is passed. The stripe is left out on purpose, to see below that it stays at
    // 64 KiB.
    Core::OperationReturn result = perform("2", CLD::OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE, {{LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_0}});
    ASSERT_TRUE(static_cast<bool>(result)) << result.getValueFor(Status::ATTR_NAME_STATUS);
    // Each pair is a command code and the logical drive it went to, counted from 0. Comparing the
    // whole list also fixes the order, 0x50 before 0x54, and that nothing else was recorded.
    EXPECT_EQ((std::vector<std::pair<std::uint8_t, std::uint16_t> >{{0x50, 2}, {0x54, 2}}), sent);
    rediscover();
    EXPECT_EQ(LD::ATTR_VALUE_RAID_0, logicalDrive("2")->getValueFor(LD::ATTR_NAME_RAID));
    EXPECT_EQ("64", logicalDrive("2")->getValueFor(LD::ATTR_NAME_STRIPE_SIZE_KB)) << "the stripe it had";

    // The second request names the level the drive has by now and changes just the stripe, so a
    // migration that keeps the level has to be accepted too.
    result = perform("2", CLD::OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE, {{LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_0}, {LD::ATTR_NAME_STRIPE_SIZE_KB, "128"}});
    ASSERT_TRUE(static_cast<bool>(result)) << result.getValueFor(Status::ATTR_NAME_STATUS);
    rediscover();
    EXPECT_EQ(LD::ATTR_VALUE_RAID_0, logicalDrive("2")->getValueFor(LD::ATTR_NAME_RAID));
    EXPECT_EQ("128", logicalDrive("2")->getValueFor(LD::ATTR_NAME_STRIPE_SIZE_KB));
}

// The stripe reaches the engine as its low 16 bits, a stripe of 0 meets the
// model's save, which refuses it before anything is written, and a request
// without a level goes to the engine with an empty one.
TEST_F(Changes, MigrateTakesAStripesLow16BitsAndLeavesAZeroStripeAndAMissingLevelToTheEngine) {
    // The state is taken before the request with stripe 0, because that request must leave it
    // unchanged. The requests after it do change the state and are checked through the tree
    // instead.
    const std::string before = stateText();
    Core::OperationReturn result = perform("0", CLD::OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE,
                                           {{LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_5}, {LD::ATTR_NAME_STRIPE_SIZE, "0"}});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, result.getValueFor(Status::ATTR_NAME_STATUS)) << "a stripe of 0";
    EXPECT_EQ(before, stateText());
    // All three end at 256 KiB. 66048 blocks are 65536 + 512, so the low 16 bits are 512 blocks,
    // or 256 KiB. 33024 KiB are 66048 blocks, which gives the same 512. The third asks for 256 KiB
    // directly and leaves out the level.
    const struct {
        const char* drive;
        Arguments arguments;
    } cases[] = {
        {"0", {{LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_5}, {LD::ATTR_NAME_STRIPE_SIZE, "66048"}}},
        {"2", {{LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_5}, {LD::ATTR_NAME_STRIPE_SIZE_KB, "33024"}}},
        {"3", {{LD::ATTR_NAME_STRIPE_SIZE_KB, "256"}}},
    };
    for (const auto& c : cases) {
        // Cleared for each case, or the commands of an earlier one would satisfy the check below.
        sent.clear();
        result = perform(c.drive, CLD::OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE, c.arguments);
        EXPECT_TRUE(static_cast<bool>(result)) << c.drive << " " << result.getValueFor(Status::ATTR_NAME_STATUS);
        EXPECT_FALSE(sent.empty()) << c.drive << ": the engine's save ran";
    }
    // One rediscovery is enough for the three cases, since each works on a logical drive of its
    // own and none overwrites the result of another.
    rediscover();
    for (const auto& c : cases)
        EXPECT_EQ("256", logicalDrive(c.drive)->getValueFor(LD::ATTR_NAME_STRIPE_SIZE_KB)) << c.drive;
}

// The visit leaves the values to the engine: one the capability tree does
// not offer is not refused as an argument.
TEST_F(Changes, MigrateHandsValuesTheTreeDoesNotOfferToTheEngine) {
    // 4 KiB lies below the smallest offered stripe of 8 KiB, and 100 blocks are 50 KiB, which
    // falls between the offered 32 and 64.
    const Arguments cases[] = {
        {{LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_5}, {LD::ATTR_NAME_STRIPE_SIZE_KB, "4"}},
        {{LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_5}, {LD::ATTR_NAME_STRIPE_SIZE, "100"}},
    };
    for (const Arguments& arguments : cases) {
        sent.clear();
        Core::OperationReturn result = perform("0", CLD::OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE, arguments);
        // Just the kind of refusal is checked. Whether the engine accepts or fails the request is
        // left open; what counts is that the visit did not turn it down as a bad argument and that
        // commands went out.
        EXPECT_NE(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, result.getValueFor(Status::ATTR_NAME_STATUS)) << arguments.back().second;
        EXPECT_FALSE(sent.empty()) << arguments.back().second << ": the engine's save ran";
    }
}

TEST_F(Changes, MoveOffersOtherArraysOfTheSameDriveCountAndNewDrives) {
    Operations::WriteMoveLogicalDrive move;
    // The tree has the move type on top and the possible targets below each type, so a type has to
    // be picked with child() before its arrays can be read. Logical drive "1" is on array A of
    // three drives.
    CapabilityPtr tree = move.getCapabilityPtr(logicalDrive("1"));
    EXPECT_EQ((std::vector<std::string>{std::string(CLD::ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY) + "*", CLD::ATTR_VALUE_MOVE_TYPE_NEW_ARRAY}),
              values(tree, CLD::ATTR_NAME_MOVE_TYPE));
    // B only: not the source A, not C of two drives.
    EXPECT_EQ((std::vector<std::string>{array("1")->getValueFor(Dev::ATTR_NAME_UNIQUE_ID) + "*"}),
              values(child(tree, CLD::ATTR_NAME_MOVE_TYPE, CLD::ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY), Dev::ATTR_NAME_UNIQUE_ID));
    // Nothing else has two drives: only a new array, the default.
    EXPECT_EQ((std::vector<std::string>{std::string(CLD::ATTR_VALUE_MOVE_TYPE_NEW_ARRAY) + "*"}),
              values(move.getCapabilityPtr(logicalDrive("3")), CLD::ATTR_NAME_MOVE_TYPE));
}

// A drive in use by another array is never taken into a new one, the
// source is no target of its own drive (written twice, then deleted), and
// a refused move leaves no drive marked as a data drive.
TEST_F(Changes, MoveRefusesDrivesInUseAndTheSourceAsTargetLeavingNoDriveMarkedData) {
    const std::string existing = CLD::ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY;
    const std::string fresh = CLD::ATTR_VALUE_MOVE_TYPE_NEW_ARRAY;
    struct Case {
        const char* what;
        Arguments arguments;
        const char* status;
    };
    // An unusable target is an invalid argument, whatever makes it unusable: the source itself, an
    // id of the wrong kind, a drive in use or an unknown id. Leaving out the move type is a
    // missing argument, even though the drive id beside it is usable. The fifth row gives a good
    // id before a bad one, so it fails after a drive has already been accepted.
    const Case cases[] = {
        {"the source array", {{CLD::ATTR_NAME_MOVE_TYPE, existing}, {Dev::ATTR_NAME_UNIQUE_ID, array("0")->getValueFor(Dev::ATTR_NAME_UNIQUE_ID)}},
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"a drive as array", {{CLD::ATTR_NAME_MOVE_TYPE, existing}, {Dev::ATTR_NAME_UNIQUE_ID, driveId("9")}}, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"a data drive of another array", {{CLD::ATTR_NAME_MOVE_TYPE, fresh}, {Dev::ATTR_NAME_UNIQUE_ID, driveId("4")}},
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"no drive", {{CLD::ATTR_NAME_MOVE_TYPE, fresh}, {Dev::ATTR_NAME_UNIQUE_ID, "nothing"}}, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"a new drive, then no drive",
         {{CLD::ATTR_NAME_MOVE_TYPE, fresh}, {Dev::ATTR_NAME_UNIQUE_ID, driveId("9")}, {Dev::ATTR_NAME_UNIQUE_ID, "nothing"}},
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"no move type", {{Dev::ATTR_NAME_UNIQUE_ID, driveId("9")}}, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING},
    };
    const std::string before = stateText();
    const std::size_t arrays = Core::DeviceList(arrayFinder(root)).size();
    // The rows run on one device tree without a rediscovery in between, so something left behind
    // by one refusal would still be there for the rows after it and for the checks below.
    for (const Case& c : cases) {
        Core::OperationReturn result = perform("1", CLD::OPERATION_WRITE_MOVE_LOGICAL_DRIVE, c.arguments);
        EXPECT_EQ(c.status, result.getValueFor(Status::ATTR_NAME_STATUS)) << c.what;
    }
    // Nothing clears the record between the rows, so this one check covers all six refusals.
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(before, stateText());
    EXPECT_EQ(arrays, Core::DeviceList(arrayFinder(root)).size()) << "no array made in the tree";
    // Bay 9 is the drive the fifth row names before its unknown id. It is the one that would still
    // be marked as a data drive if the refusal did not undo the mark.
    EXPECT_EQ(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED,
              find(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Interface::StorageMod::PhysicalDrive::ATTR_NAME_BAY, "9")
                  ->getValueFor(Interface::StorageMod::PhysicalDrive::ATTR_NAME_DRIVE_TYPE));
}

TEST_F(Changes, MovedToAnExistingArrayTheDriveStaysThereForTheNextInvocation) {
    const std::string target = array("1")->getValueFor(Dev::ATTR_NAME_UNIQUE_ID);
    Core::OperationReturn result = perform("1", CLD::OPERATION_WRITE_MOVE_LOGICAL_DRIVE,
                                           {{CLD::ATTR_NAME_MOVE_TYPE, CLD::ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY}, {Dev::ATTR_NAME_UNIQUE_ID, target}});
    ASSERT_TRUE(static_cast<bool>(result)) << result.getValueFor(Status::ATTR_NAME_STATUS) << " "
                                           << result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON);
    // The model counts from 1, so the drive moved as "1" is number 2 here. Number 1 is looked up
    // as well, to show that the source array keeps its other logical drive and its three physical
    // drives.
    EXPECT_EQ("B:3", homeOf(2));
    EXPECT_EQ("A:3", homeOf(1));
    rediscover();
    // The offset is read from the rediscovered tree. It is not 0, because the start of array B is
    // taken by the logical drive it already held.
    EXPECT_EQ("102000", logicalDrive("1")->getValueFor(LD::ATTR_NAME_DATA_OFFSET)) << "after the logical drive B had";
}

// The new array may hold another number of drives than the source: the
// engine judges the layout when it saves.
TEST_F(Changes, MoveToANewArrayOfAnotherDriveCountIsLeftToTheEngine) {
    // Counted before the move, since the check below wants exactly one array more.
    const std::size_t arrays = Core::DeviceList(arrayFinder(root)).size();
    // One physical drive is given, while the logical drive comes from an array of three.
    Core::OperationReturn result = perform("1", CLD::OPERATION_WRITE_MOVE_LOGICAL_DRIVE,
                                           {{CLD::ATTR_NAME_MOVE_TYPE, CLD::ATTR_VALUE_MOVE_TYPE_NEW_ARRAY}, {Dev::ATTR_NAME_UNIQUE_ID, driveId("9")}});
    EXPECT_NE(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, result.getValueFor(Status::ATTR_NAME_STATUS));
    // The count is taken from the same device tree, without a rediscovery. It shows that the visit
    // made the array there, and says nothing about whether the save was accepted.
    EXPECT_EQ(arrays + 1, Core::DeviceList(arrayFinder(root)).size()) << "the array was made";
}

// An existing array the capability does not offer (another drive count)
// is not refused by the visit: the engine judges the layout when it saves.
TEST_F(Changes, MoveToAnExistingArrayOfAnotherDriveCountIsLeftToTheEngine) {
    // Array "2" is C with two drives, while the logical drive comes from A with three. The test of
    // the offered values shows that C is missing from the list for this drive.
    Core::OperationReturn result =
        perform("1", CLD::OPERATION_WRITE_MOVE_LOGICAL_DRIVE,
                {{CLD::ATTR_NAME_MOVE_TYPE, CLD::ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY}, {Dev::ATTR_NAME_UNIQUE_ID, array("2")->getValueFor(Dev::ATTR_NAME_UNIQUE_ID)}});
    EXPECT_NE(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_FALSE(sent.empty()) << "the engine's save ran";
}

TEST_F(Changes, MovedToANewArrayOfOfferedDrives) {
    // Logical drive "3" is alone on array C of two drives. The target takes two drives as well,
    // passed as two arguments with the same name.
    Core::OperationReturn result = perform("3", CLD::OPERATION_WRITE_MOVE_LOGICAL_DRIVE,
                                           {{CLD::ATTR_NAME_MOVE_TYPE, CLD::ATTR_VALUE_MOVE_TYPE_NEW_ARRAY},
                                            {Dev::ATTR_NAME_UNIQUE_ID, driveId("9")},
                                            {Dev::ATTR_NAME_UNIQUE_ID, driveId("10")}});
    ASSERT_TRUE(static_cast<bool>(result)) << result.getValueFor(Status::ATTR_NAME_STATUS) << result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON);
    Sim::Host next(scenario("logical-drive-changes.json"));
    std::string error;
    ASSERT_TRUE(next.AttachState(state, error)) << error;
    const Sim::LogicalDrive* moved = next.Model().controllers[0].FindLogicalDrive(4);
    // The drive must be known to exist before the loop below: the loop compares something only
    // when it meets an array whose first logical drive is number 4, and would pass without a word
    // if there were none.
    ASSERT_TRUE(moved != nullptr);
    for (const Sim::Array& a : next.Model().controllers[0].arrays)
        if (!a.logicalDrives.empty() && a.logicalDrives.front().number == 4) {
            // The comparison includes the order, which is the order in which the ids were passed.
            EXPECT_EQ((std::vector<std::string>{"1I:1:9", "1I:1:10"}), a.drives);
        }
    rediscover();
    // Bay 7 belonged to array C. With its last logical drive gone, the array no longer holds its
    // physical drives, and they are free again after a rediscovery.
    EXPECT_EQ(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED,
              find(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Interface::StorageMod::PhysicalDrive::ATTR_NAME_BAY, "7")
                  ->getValueFor(Interface::StorageMod::PhysicalDrive::ATTR_NAME_DRIVE_TYPE))
        << "the drives it left";
}

TEST_F(Changes, RenumberExchangesTwoNumbersForTheNextInvocation) {
    Operations::WriteRenumberLogicalDrive renumber;
    const std::vector<std::string> offered = values(renumber.getCapabilityPtr(logicalDrive("0")), LD::ATTR_NAME_DRIVE_NUMBER);
    // The size is asserted, as the last entry is read by its index 63 below. The numbers run from
    // 0 to 63, and the drive's own number is both the default and the current one.
    ASSERT_EQ(64u, offered.size());
    EXPECT_EQ("0*!", offered[0]);
    EXPECT_EQ("63", offered[63]);

    // The new number counts from 0, so asking for "3" exchanges the model's numbers 1 and 4. Both
    // ends are checked below: number 1 is now on C, and number 4 on A.
    Core::OperationReturn result = perform("0", CLD::OPERATION_WRITE_REORDER_LOGICAL_DRIVE, {{LD::ATTR_NAME_DRIVE_NUMBER, "3"}});
    ASSERT_TRUE(static_cast<bool>(result)) << result.getValueFor(Status::ATTR_NAME_STATUS);
    // A single command carries the whole exchange; the two drives are not renumbered one by one.
    EXPECT_EQ(1u, count(0x56));
    EXPECT_EQ("C:2", homeOf(1));
    EXPECT_EQ("A:3", homeOf(4));
    EXPECT_EQ("A:3", homeOf(2)) << "the others keep theirs";
    rediscover();
    EXPECT_EQ("102000", logicalDrive("0")->getValueFor(LD::ATTR_NAME_USEABLE_BLOCKS)) << "the RAID 1 drive of C";
}

TEST_F(Changes, RenumberRefusesNumbersOutsideTheMapAndSendsNothing) {
    const std::string before = stateText();
    // 64 is the first number after the last offered one, 63. The other two belong together: -1 cut
    // to 16 bits is 65535, so a check made after such a cut must refuse it as well.
    for (const char* number : {"64", "-1", "65535"}) {
        Core::OperationReturn result = perform("0", CLD::OPERATION_WRITE_REORDER_LOGICAL_DRIVE, {{LD::ATTR_NAME_DRIVE_NUMBER, number}});
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, result.getValueFor(Status::ATTR_NAME_STATUS)) << number;
        // The result also names the argument at fault, so a caller can tell which one to correct.
        EXPECT_EQ(LD::ATTR_NAME_DRIVE_NUMBER, result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME)) << number;
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(before, stateText());
}

// Starts with two logical drives disabled in different ways, so that both ways of re-enabling can
// be run. Drive "2" on array B has a failed expansion and the status "Failed"; drive "3" on array
// C has its media exchanged. The drives on array A stay as they are and serve as the case where
// nothing is to be re-enabled.
class Disabled : public Changes {
protected:
    Disabled()
        : Changes([](Sim::Scenario& s) {
              Sim::LogicalDrive& expanded = s.controllers[0].arrays[1].logicalDrives[0];
              expanded.expandFailure = true;
              expanded.status = "Failed";
              s.controllers[0].arrays[2].logicalDrives[0].mediaExchanged = true;
          }) {}
};

TEST_F(Disabled, ReenableSendsTheCommandOfEachStateAndTheNextInvocationSeesThemOK) {
    // The same operation is offered for both states; which command it sends is decided by the
    // state of the drive. Drive "0" is not disabled and gives the reason for that instead.
    EXPECT_EQ("offered", reason("2", CLD::OPERATION_WRITE_REENABLE_LOGICAL_DRIVE));
    EXPECT_EQ("offered", reason("3", CLD::OPERATION_WRITE_REENABLE_LOGICAL_DRIVE));
    EXPECT_EQ(Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_DISABLED, reason("0", CLD::OPERATION_WRITE_REENABLE_LOGICAL_DRIVE));
    ASSERT_TRUE(static_cast<bool>(perform("2", CLD::OPERATION_WRITE_REENABLE_LOGICAL_DRIVE, {})));
    ASSERT_TRUE(static_cast<bool>(perform("3", CLD::OPERATION_WRITE_REENABLE_LOGICAL_DRIVE, {})));
    // Drive 2 with the failed expansion gets 0x52, and drive 3 with the exchanged media gets 0xE0.
    // The order is that of the two calls above.
    EXPECT_EQ((std::vector<std::pair<std::uint8_t, std::uint16_t> >{{0x52, 2}, {0xE0, 3}}), sent);
    rediscover();
    for (const char* n : {"2", "3"}) {
        EXPECT_EQ(LD::ATTR_VALUE_STATUS_OK, logicalDrive(n)->getValueFor(LD::ATTR_NAME_STATUS)) << n;
        // Once a drive is OK again the operation must disappear for it, with the reason that a
        // drive that was not disabled gets.
        EXPECT_EQ(Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_DISABLED, reason(n, CLD::OPERATION_WRITE_REENABLE_LOGICAL_DRIVE)) << n;
    }
}

TEST_F(Disabled, TheSimulatedControllerRefusesEitherCommandForADriveInAnotherState) {
    const std::string before = stateText();
    // Neither drive has exchanged media: "0" is in order, and "2" is disabled by its failed
    // expansion. The command is built and sent directly, because the operation would not send this
    // one for them.
    for (const char* n : {"0", "2"}) {
        Schema::LogicalDrive& drive = dynamic_cast<Schema::LogicalDrive&>(*logicalDrive(n));
        NoTransferLogicalDriveCommand<AcceptMediaExchangeTrait> accept(drive.logicalDriveNumber());
        // Starts as a success, so a failed result at the end can only come from running the
        // command.
        Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
        DeviceCommandReturn::executeCommand(accept, drive, result);
        EXPECT_FALSE(static_cast<bool>(result)) << n;
    }
    // A failed drive whose expansion did not fail cannot be bypassed.
    std::string error;
    // Clears the flag and leaves the status "Failed", so the two differ. The device tree is not
    // rediscovered, and the refusal checked below is therefore the one of the simulated
    // controller, judged by its own model.
    ASSERT_TRUE(sim.ChangeModel(
        [](Sim::Scenario& s) {
            s.controllers[0].arrays[1].logicalDrives[0].expandFailure = false;
            return true;
        },
        error))
        << error;
    // Taken again after the edit, because the edit itself changes the state. The refused command
    // is measured against this text, and the last check shows that the edit did reach the state.
    const std::string failed = stateText();
    Schema::LogicalDrive& drive = dynamic_cast<Schema::LogicalDrive&>(*logicalDrive("2"));
    NoTransferLogicalDriveCommand<BypassVolumeStateTrait> bypass(drive.logicalDriveNumber());
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    DeviceCommandReturn::executeCommand(bypass, drive, result);
    EXPECT_FALSE(static_cast<bool>(result));
    EXPECT_EQ(failed, stateText());
    EXPECT_NE(before, failed);
}

// The clone enabled on controllers, as a caller would enable it.
class Clone : public Changes {
protected:
    void SetUp() override {
        Changes::SetUp();
        // The operation is registered for the device type and not on one controller. It has to
        // come before the rediscovery, so that the tree the tests use is built with the clone in
        // place.
        Core::Device::RegisterOperation(Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                                        Interface::ConfigMod::Array::OPERATION_WRITE_CLONE_ARRAY);
        rediscover();
    }
    // Found anew from array "0" on each call, so it belongs to the present tree even after a
    // rediscovery.
    DevicePtr controller() const { return arrayControllerFinder(array("0")); }
    Core::OperationReturn clone(const std::string& source, const std::vector<std::string>& bays) {
        DevicePtr c = controller();
        if (!c->hasOperation(Interface::ConfigMod::Array::OPERATION_WRITE_CLONE_ARRAY)) {
            ADD_FAILURE() << "clone not offered";
            return Core::OperationReturn(Status::ATTR_VALUE_STATUS_NOT_SUPPORTED);
        }
        // The source array goes first, followed by one argument for each bay, all under the same
        // name. The number of bays is not compared with the source here, which lets a test pass
        // too few.
        Arguments arguments{{Interface::ConfigMod::ArrayController::ATTR_NAME_ARRAY_ID, source}};
        for (const std::string& bay : bays)
            arguments.push_back({Interface::ConfigMod::ArrayController::ATTR_NAME_PHYSICAL_DRIVE_ID, driveId(bay.c_str())});
        return perform(c, c->getOperation(Interface::ConfigMod::Array::OPERATION_WRITE_CLONE_ARRAY), arguments);
    }
};

TEST_F(Clone, OffersArraysWithEnoughDrivesOfTheirInterface) {
    Operations::WriteCreateArrayClone op;
    CapabilityPtr tree = op.getCapabilityPtr(controller());
    const std::string a = array("0")->getValueFor(Dev::ATTR_NAME_UNIQUE_ID);
    // Bays 9 to 11 are unassigned, which is enough for A and B with three drives each and for C
    // with two, so all three arrays can be cloned.
    ASSERT_EQ(3u, values(tree, Interface::ConfigMod::ArrayController::ATTR_NAME_ARRAY_ID).size());
    EXPECT_EQ(a + "*", values(tree, Interface::ConfigMod::ArrayController::ATTR_NAME_ARRAY_ID)[0]);
    CapabilityPtr drives = Core::CapabilityFinder(child(tree, Interface::ConfigMod::ArrayController::ATTR_NAME_ARRAY_ID, a))
                               .findAttributeName(Interface::ConfigMod::ArrayController::ATTR_NAME_PHYSICAL_DRIVE_ID);
    ASSERT_TRUE(drives.get() != nullptr);
    EXPECT_EQ(3u, drives->size());
    // Minimum and maximum are equal: a clone takes exactly as many drives as its source has, three
    // for array A. As three are free, there is no choice left here.
    EXPECT_EQ("3", drives->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM));
    EXPECT_EQ("3", drives->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM));
}

// Each copy is named by the creation itself, as a new logical drive is.
TEST_F(Clone, ATwoLogicalDriveArrayIsRecreatedWithTheCreationsLabelsOnNewDrivesForTheNextInvocation) {
    const Core::OperationReturn result = clone(array("0")->getValueFor(Dev::ATTR_NAME_UNIQUE_ID), {"9", "10", "11"});
    ASSERT_TRUE(static_cast<bool>(result)) << result.getValueFor(Status::ATTR_NAME_STATUS) << " "
                                           << result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME) << result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON);
    Sim::Host next(scenario("logical-drive-changes.json"));
    std::string error;
    ASSERT_TRUE(next.AttachState(state, error)) << error;
    const std::vector<Sim::Array>& arrays = next.Model().controllers[0].arrays;
    // Three arrays come from the scenario and the fourth is the copy. The sizes are asserted
    // because the entries are read by index below.
    ASSERT_EQ(4u, arrays.size());
    EXPECT_EQ((std::vector<std::string>{"1I:1:9", "1I:1:10", "1I:1:11"}), arrays[3].drives);
    ASSERT_EQ(2u, arrays[3].logicalDrives.size());
    for (const Sim::LogicalDrive& ld : arrays[3].logicalDrives) {
        EXPECT_EQ("5", ld.raid);
        EXPECT_EQ(204000u, ld.blocks);
        EXPECT_EQ(64u, ld.stripSizeKiB);
        // The label is built from the number the copy was given, so it differs from the source's,
        // while level, blocks and strip size are those of the source.
        EXPECT_EQ("Logical Drive " + std::to_string(ld.number), ld.label);
    }
}

// The source is looked for only once the new array exists: a source that
// names no array leaves that array in the tree without logical drives.
TEST_F(Clone, AMissingSourceIsFoundOnlyAfterTheArrayIsMade) {
    const std::string before = stateText();
    const std::size_t arrays = Core::DeviceList(arrayFinder(root)).size();
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILED", clone("no array", {"9", "10", "11"}).getValueFor(Status::ATTR_NAME_STATUS));
    // The array stays in the device tree only. The saved state, compared below, is unchanged,
    // because no logical drive was created on it.
    EXPECT_EQ(arrays + 1, Core::DeviceList(arrayFinder(root)).size()) << "the new array stays in the tree";
    EXPECT_EQ(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_DRIVE_TYPE_DATA,
              find(Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, Interface::StorageMod::PhysicalDrive::ATTR_NAME_BAY, "9")
                  ->getValueFor(Interface::StorageMod::PhysicalDrive::ATTR_NAME_DRIVE_TYPE));
    EXPECT_EQ(before, stateText()) << "no logical drive made";
}

// The drive count is not checked ahead: the array is made of the drives
// given and the first copy that cannot fit them fails.
TEST_F(Clone, TooFewDrivesFailAtTheFirstCopy) {
    const std::size_t arrays = Core::DeviceList(arrayFinder(root)).size();
    // One physical drive cannot carry a copy of a RAID 5 logical drive, which needs at least
    // three.
    const Core::OperationReturn result = clone(array("0")->getValueFor(Dev::ATTR_NAME_UNIQUE_ID), {"9"});
    EXPECT_FALSE(static_cast<bool>(result));
    // The failure must not look like a missing argument, which would mean that the drives had been
    // counted before the array was made.
    EXPECT_NE(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(arrays + 1, Core::DeviceList(arrayFinder(root)).size());
}

// An operation that keeps the arguments of each run and succeeds.
class RecordingOperation : public Core::DeviceOperation {
public:
    explicit RecordingOperation(const std::string& name) : DeviceOperation(TYPE_MODIFIER_NONE), m_name(name) {}
    Core::OperationReturn visit(Core::Device&) override {
        std::vector<std::string> run;
        // Writes each argument as "name=value" in the order held by the operation. An action other
        // than ACTION_SET gets a prefix, so a relative argument shows up as a difference in the
        // comparison and cannot pass for an absolute one.
        for (ArgumentList::const_iterator a = beginArgument(); a != endArgument(); ++a)
            run.push_back((a->first == ACTION_SET ? "" : "not absolute: ") + a->second.first + "=" + a->second.second.text());
        runs.push_back(run);
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_SUCCESS);
    }
    // One entry for each visit, in the order of the visits. The test keeps its own pointer to the
    // operation and reads them after the clone.
    std::vector<std::vector<std::string> > runs;

protected:
    std::string nameImpl() const override { return m_name; }
    unsigned int eTypeImpl() const override { return TYPE_WRITE; }

private:
    std::string m_name;
};

// The new array of a clone, offering only its create-logical-drive.
class NewArray : public DeviceFixtures::Device {
public:
    explicit NewArray(Common::shared_ptr<RecordingOperation> create)
        : DeviceFixtures::Device(DeviceFixtures::Types::ARRAY, "new array"), m_create(create) {}
    bool hasOperation(const std::string& name) override { return name == m_create->name(); }
    // Hands out the same operation object each time, so the runs of all copies are collected in
    // one place. Arguments left over from the first copy would also show in the second run.
    Common::shared_ptr<Core::DeviceOperation> getOperation(const std::string& name) override {
        return hasOperation(name) ? m_create : Common::shared_ptr<Core::DeviceOperation>();
    }

private:
    Common::shared_ptr<RecordingOperation> m_create;
};

// Each copy gets exactly the five attributes, absolute and in order, as the
// source gives them: one the source lacks goes as an empty text and a zero
// is sent as it is; none of the creation's default arguments is sent.
TEST(CloneCopies, EachCopyGetsTheFiveAttributesAsTheSourceGivesThemAndNothingElse) {
    using namespace DeviceFixtures;
    Common::shared_ptr<RecordingOperation> create(new RecordingOperation(Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_LOGICAL_DRIVE));
    DevicePtr controller = make(Types::CONTROLLER, {}, root());
    DevicePtr source = make(Types::ARRAY, {{Dev::ATTR_NAME_UNIQUE_ID, "source array"}}, controller);
    make(Types::LOGICAL_DRIVE,
         {{LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_5},
          {LD::ATTR_NAME_USEABLE_BLOCKS, "204000"},
          {LD::ATTR_NAME_STRIPE_SIZE, "128"},
          {LD::ATTR_NAME_SECTORS, "32"},
          {LD::ATTR_NAME_ARRAY_ACCELERATOR, LD::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED}},
         source);
    // Has no stripe size and no accelerator, and its sectors are 0. This separates the two cases:
    // the absent attributes must arrive as "name=" and the zero as "name=0".
    make(Types::LOGICAL_DRIVE, {{LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_1}, {LD::ATTR_NAME_USEABLE_BLOCKS, "1000"}, {LD::ATTR_NAME_SECTORS, "0"}},
         source);
    DevicePtr target(new NewArray(create));
    set(target, A::ATTR_NAME_ARRAY_NUMBER, "7");
    // The target has to hang below the controller like the source, as the call below is given just
    // the controller, the number "7" and the source's id to find the two arrays.
    controller->receive(target);

    Operations::WriteCreateArrayClone clone;
    std::string number = "7";
    std::string sourceId = "source array";
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    // Called directly and not through a whole clone, so no array is created first and the target
    // above stands in for it. The result starts as a success, and a failing copy would change it.
    clone.cloneLogicalVolumes(*controller, number, sourceId, result);
    EXPECT_TRUE(static_cast<bool>(result)) << result.getValueFor(Status::ATTR_NAME_STATUS);
    const std::string RAID = LD::ATTR_NAME_RAID, BLOCKS = LD::ATTR_NAME_USEABLE_BLOCKS, STRIPE = LD::ATTR_NAME_STRIPE_SIZE,
                      SECTORS = LD::ATTR_NAME_SECTORS, ACCELERATOR = LD::ATTR_NAME_ARRAY_ACCELERATOR;
    // Two runs, in the order of the source's logical drives, with exactly these arguments. One
    // argument more, one less or another order fails the comparison.
    EXPECT_EQ((std::vector<std::vector<std::string> >{
                  {RAID + "=" + LD::ATTR_VALUE_RAID_5, BLOCKS + "=204000", STRIPE + "=128", SECTORS + "=32",
                   ACCELERATOR + "=" + LD::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED},
                  {RAID + "=" + LD::ATTR_VALUE_RAID_1, BLOCKS + "=1000", STRIPE + "=", SECTORS + "=0", ACCELERATOR + "="},
              }),
              create->runs);
}

} // namespace
