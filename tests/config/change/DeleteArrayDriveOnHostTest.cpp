/*
 * Runs the array drive deletion against an array of the fixture's host and checks the cases in
 * which nothing may change. The operation is built by hand and given unique ids as arguments, each
 * with an action. An id that does not name a physical drive ends in an invalid argument status,
 * while a drive outside the array's data set, or an action other than set, is passed over and the
 * operation still succeeds. Both tests read the tree again through rediscover before they go on.
 */
#include "tests/config/TransformationFixture.h"

#include "config/change/WriteDeleteArrayDrive.h"
#include "core/DeviceAssociation.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/Finders.h"

namespace {

namespace AR = Interface::StorageMod::Array;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Core::DeviceOperation D;
using TransformationTest::DevicePtr;

const char* const UNIQUE_ID = Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID;

class DeleteArrayDrive : public TransformationTest::OnHost {
protected:
    // The operation is declared but never enabled on arrays: run directly.
    Core::OperationReturn perform(const std::vector<std::pair<D::EnAction, std::string> >& ids) {
        // Each pair becomes one argument under the same name, in the order given, so a test
        // decides which id is looked at first.
        Common::shared_ptr<Core::DeviceOperation> op(new Operations::WriteDeleteArrayDrive());
        for (const auto& id : ids)
            op->SetArgument(D::Argument(id.first, D::NamedValue(UNIQUE_ID, Core::AttributeValue(id.second))));
        return array()->perform(op);
    }
    std::string idOf(const DevicePtr& device) const { return device->getValueFor(UNIQUE_ID); }
    std::size_t dataDrives() const { return array()->getAssociation(AR::ASSOCIATION_DATA_DRIVE)->size(); }
    // Takes the first unassigned drive without checking for an end, so the scenario must have at
    // least one.
    DevicePtr unassignedDrive() const {
        DevicePtr controller = arrayControllerFinder(array());
        return *controller->getAssociation(Interface::StorageMod::ArrayController::ASSOCIATION_UNASSIGNED_PHYSICAL_DRIVE)->beginDevice();
    }
};

TEST_F(DeleteArrayDrive, UnknownOrNonDriveIdsAreRefusedWithNothingWritten) {
    struct Case {
        const char* name;
        std::string id;
    };
    // The ids are copied as strings before the loop and so stay usable after rediscover.
    const Case cases[] = {{"no such device", "PD:NOWHERE"},
                          {"a logical drive", idOf(logicalDrive("0"))},
                          {"the array itself", idOf(array())}};
    for (const Case& c : cases) {
        const std::string before = stateText();
        // The refused id stops the walk: the valid one after it is not looked at.
        const Core::OperationReturn ret = perform({{D::ACTION_SET, c.id}, {D::ACTION_SET, idOf(unassignedDrive())}});
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ret.getValueFor(Status::ATTR_NAME_STATUS)) << c.name;
        EXPECT_EQ(UNIQUE_ID, ret.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME)) << c.name;
        // Counts cannot be negative, so a sum of zero means that neither command was sent.
        EXPECT_EQ(0u, count(0x51) + count(0x54)) << c.name;
        EXPECT_EQ(before, stateText()) << c.name;
        rediscover();
    }
}

TEST_F(DeleteArrayDrive, DrivesOutsideTheDataSetOrOtherActionsChangeNothing) {
    // A drive of no array, and a data drive named with another action.
    DevicePtr member = *array()->getAssociation(AR::ASSOCIATION_DATA_DRIVE)->beginDevice();
    // The set argument names a drive the array does not hold and the remove argument a drive it
    // does hold, so neither selects a drive to delete.
    const Core::OperationReturn ret = perform({{D::ACTION_SET, idOf(unassignedDrive())}, {D::ACTION_REMOVE, idOf(member)}});
    ASSERT_TRUE(ret) << ret.getValueFor(Status::ATTR_NAME_STATUS);
    // Without a fresh read, the count of 3 would come from the tree as it was before the
    // operation.
    rediscover();
    EXPECT_EQ(3u, dataDrives());
    ASSERT_TRUE(logicalDrive("1").get());
}

} // namespace
