// Array creation on the simulated host: the drives offered, the drives
// refused, and the array number a new array takes.

#include "config/create/WriteCreateArray.h"
#include "core/CapabilityFinder.h"
#include "tests/config/CreationFixture.h"

namespace CreationTest {
namespace {

namespace CA = Interface::ConfigMod::Array;
namespace CAP = Interface::ZELTMod::Capability;

class CreateArray : public OnHost {};

TEST_F(CreateArray, OffersTheUnassignedDrivesOfGoodStatusByInterfaceSASFirst) {
    Common::shared_ptr<Core::Capability> root =
        controller()->getOperation(Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_ARRAY)->getCapabilityPtr(controller());
    ASSERT_EQ(1u, root->size());
    Common::shared_ptr<Core::Capability> selector = *root->beginChild();
    ASSERT_EQ(2u, selector->size());
    Core::Capability::ChildIterator sas = selector->beginChild();
    Core::Capability::ChildIterator sata = sas;
    ++sata;
    EXPECT_EQ(PD::ATTR_VALUE_INTERFACE_SAS, (*sas)->getValueFor(SA::ATTR_NAME_INTERFACE));
    EXPECT_TRUE((*sas)->hasAttributeAndIs(CAP::ATTR_NAME_DEFAULT_VALUE, CAP::ATTR_VALUE_DEFAULT_VALUE_TRUE));
    EXPECT_EQ(PD::ATTR_VALUE_INTERFACE_SATA, (*sata)->getValueFor(SA::ATTR_NAME_INTERFACE));
    EXPECT_FALSE((*sata)->hasAttribute(CAP::ATTR_NAME_DEFAULT_VALUE));
    Common::shared_ptr<Core::Capability> drives = *(*sas)->beginChild();
    // Bays 1 to 4: not the data drives, the spare or the failed drive.
    std::vector<std::string> offered;
    for (Core::Capability::ChildIterator d = drives->beginChild(); d != drives->endChild(); ++d)
        offered.push_back((*d)->getValueFor(Dev::ATTR_NAME_UNIQUE_ID));
    EXPECT_EQ(std::vector<std::string>({uniqueId(1), uniqueId(2), uniqueId(3), uniqueId(4)}), offered);
    EXPECT_EQ("1", drives->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM));
    EXPECT_EQ(controller()->getValueFor(AC::ATTR_NAME_MAX_DRIVES_PER_ARRAY), drives->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM));
}

TEST_F(CreateArray, GroupsTheDrivesIntoANewArrayUnderTheController) {
    Core::OperationReturn result = createArray({1, 2, 3});
    ASSERT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
    EXPECT_EQ("1", result.getValueFor(SA::ATTR_NAME_ARRAY_NUMBER));
    DevicePtr created = array("1");
    ASSERT_TRUE(created.get() != nullptr);
    EXPECT_EQ(controller().get(), created->pParent().get());
    for (int b : {1, 2, 3})
        EXPECT_EQ(PD::ATTR_VALUE_DRIVE_TYPE_DATA, bay(b)->getValueFor(PD::ATTR_NAME_DRIVE_TYPE)) << b;
    EXPECT_EQ(PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, bay(4)->getValueFor(PD::ATTR_NAME_DRIVE_TYPE));
    // Only the tree knows of it.
    EXPECT_TRUE(sent.empty());
}

// A drive that holds another array's data or stands by as its spare must
// not get a new configuration: the request is refused whole and nothing
// changes.
TEST_F(CreateArray, RefusesDataAndSpareDrivesOfArraysRatherThanOverlappingThem) {
    const struct {
        const char* what;
        int bay;
    } cases[] = {{"data drive of another array", 6}, {"spare", 8}};
    for (const auto& c : cases) {
        const std::string before = bay(c.bay)->getValueFor(PD::ATTR_NAME_DRIVE_TYPE);
        Core::OperationReturn result = createArray({1, c.bay});
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, result.getValueFor(Status::ATTR_NAME_STATUS)) << c.what;
        EXPECT_EQ(Dev::ATTR_NAME_UNIQUE_ID, result.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME)) << c.what;
        EXPECT_EQ(1u, arrays()) << c.what;
        EXPECT_EQ(PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, bay(1)->getValueFor(PD::ATTR_NAME_DRIVE_TYPE)) << c.what;
        EXPECT_EQ(before, bay(c.bay)->getValueFor(PD::ATTR_NAME_DRIVE_TYPE)) << c.what;
    }
    DevicePtr c = controller();
    OperationPtr create = c->getOperation(Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_ARRAY);
    set(create, Dev::ATTR_NAME_UNIQUE_ID, "NO-SUCH-DEVICE");
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, c->perform(create).getValueFor(Status::ATTR_NAME_STATUS));
}

// The visit judges no status: a failed drive, a locked one and one in
// predictive failure are taken as named (the offered drives leave them out).
TEST_F(CreateArray, TakesDrivesOfAnyStatusTheCallerNames) {
    controller()->Receive(Core::Attribute(AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                          Core::AttributeValue(std::string(AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED))));
    bay(2)->Receive(Core::Attribute(PD::ATTR_NAME_STATUS, Core::AttributeValue(std::string(PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE))));
    bay(3)->Receive(Core::Attribute(PD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS,
                                    Core::AttributeValue(std::string(PD::ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED))));
    bay(4)->Receive(Core::Attribute(PD::ATTR_NAME_STATUS, Core::AttributeValue(std::string(PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS))));
    for (int b : {2, 3, 4})
        ASSERT_EQ(bay(1)->getValueFor(PD::ATTR_NAME_INTERFACE), bay(b)->getValueFor(PD::ATTR_NAME_INTERFACE)) << b;
    Core::OperationReturn result = createArray({9, 2, 3, 4});
    ASSERT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS) << " " << result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON);
    EXPECT_EQ(2u, arrays());
    for (int b : {9, 2, 3, 4})
        EXPECT_EQ(PD::ATTR_VALUE_DRIVE_TYPE_DATA, bay(b)->getValueFor(PD::ATTR_NAME_DRIVE_TYPE)) << b;
}

// Taken modulo 256, drive number 257 would name drive 1 and put another
// drive into the array: the full number lies beyond the map and sets no
// bit, so no array is made (with success, as for a request without bits).
TEST_F(CreateArray, ADeviceNumberBeyondTheMapSetsNoBitRatherThanNamingAnotherDrive) {
    bay(1)->Receive(Core::Attribute(PD::ATTR_NAME_DEVICE_NUMBER, Core::AttributeValue(std::string("257"))));
    Core::OperationReturn result = createArray({1});
    EXPECT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_STATUS);
    EXPECT_EQ(1u, arrays());
    EXPECT_EQ(PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, bay(1)->getValueFor(PD::ATTR_NAME_DRIVE_TYPE));
}

TEST_F(CreateArray, RefusesMixedInterfacesAndAnEmptyRequestWithoutStrandingDataDrives) {
    Core::OperationReturn mixed = createArray({1, 2, 5});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, mixed.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE, mixed.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
    for (int b : {1, 2, 5})
        EXPECT_EQ(PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, bay(b)->getValueFor(PD::ATTR_NAME_DRIVE_TYPE)) << b;
    Core::OperationReturn none = createArray({});
    EXPECT_EQ(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE, none.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
    EXPECT_EQ(1u, arrays());
}

TEST_F(CreateArray, RefusesMoreDrivesThanAllowedWithoutStrandingDataDrives) {
    controller()->Receive(Core::Attribute(AC::ATTR_NAME_MAX_DRIVES_PER_ARRAY, Core::AttributeValue(std::string("2"))));
    Core::OperationReturn result = createArray({1, 2, 3});
    EXPECT_EQ(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_EXCEEDED_MAXIMUM_PHYSICAL_DRIVES_PER_ARRAY,
              result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
    EXPECT_EQ(1u, arrays());
    EXPECT_EQ(PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, bay(1)->getValueFor(PD::ATTR_NAME_DRIVE_TYPE));
}

// After a deletion the count of arrays names a number still in use: the
// new array takes the lowest free one.
TEST_F(CreateArray, TakesTheLowestFreeArrayNumberRatherThanADuplicate) {
    ASSERT_TRUE(createArray({1}));
    ASSERT_TRUE(createArray({2}));
    DevicePtr first = array("1");
    controller()->clear(first);
    ASSERT_EQ(2u, arrays());
    Core::OperationReturn result = createArray({3});
    ASSERT_TRUE(result);
    EXPECT_EQ("1", result.getValueFor(SA::ATTR_NAME_ARRAY_NUMBER));
}

TEST(CreateArrayStatus, BadStatusesLockedDrivesAndPredictiveFailureOnRequest) {
    const struct {
        const char* status;
        bool locked;
        bool rejectPredictive;
        bool good;
    } cases[] = {
        {PD::ATTR_VALUE_STATUS_OK, false, true, true},
        {PD::ATTR_VALUE_STATUS_FAILED, false, false, false},
        {PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS, false, false, false},
        {PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE, false, false, true},
        {PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE, false, true, false},
        {PD::ATTR_VALUE_STATUS_OK, true, false, false},
        {nullptr, false, true, true},
    };
    for (const auto& c : cases) {
        DevicePtr drive(new Schema::ModRoot());
        if (c.status != nullptr)
            drive->Receive(Core::Attribute(PD::ATTR_NAME_STATUS, Core::AttributeValue(std::string(c.status))));
        if (c.locked)
            drive->Receive(Core::Attribute(PD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS,
                                           Core::AttributeValue(std::string(PD::ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED))));
        EXPECT_EQ(c.good, Operations::WriteCreateArray::PhysicalDriveHasGoodStatus(drive, c.rejectPredictive))
            << (c.status ? c.status : "none") << " locked " << c.locked << " reject " << c.rejectPredictive;
    }
}

} // namespace
} // namespace CreationTest

namespace CreationTest {
namespace {

TEST_F(CreateArray, EachDriveBecomesARaid0LogicalDriveOfItsOwnArray) {
    DevicePtr c = controller();
    OperationPtr create = c->getOperation(Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_ARRAY_AND_RAID0);
    set(create, Dev::ATTR_NAME_UNIQUE_ID, uniqueId(1));
    set(create, Dev::ATTR_NAME_UNIQUE_ID, "NO-SUCH-DEVICE");
    set(create, Dev::ATTR_NAME_UNIQUE_ID, uniqueId(2));
    Core::OperationReturn result = c->perform(create);
    ASSERT_TRUE(result) << result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON);
    EXPECT_EQ("2", result.getValueFor("ATTR_NAME_ARRAYS_CREATED_COUNT"));
    rediscover();
    EXPECT_EQ(3u, arrays());
    for (const char* number : {"1", "2"}) {
        DevicePtr drive = logicalDrive(number);
        ASSERT_TRUE(drive.get() != nullptr) << number;
        EXPECT_EQ(LD::ATTR_VALUE_RAID_0, drive->getValueFor(LD::ATTR_NAME_RAID)) << number;
    }
}

TEST_F(CreateArray, TheBootConnectorFormNeedsABootConnector) {
    DevicePtr c = controller();
    EXPECT_FALSE(c->hasOperation(Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_BOOT_CONNECTOR_ARRAY));
    Common::shared_ptr<Core::AttributeSource> reason =
        c->getUnavailableOperationReason(Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_BOOT_CONNECTOR_ARRAY);
    ASSERT_TRUE(reason.get() != nullptr);
    EXPECT_NE(std::string::npos, reason->getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON)
                                     .find("ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED"));
}

} // namespace
} // namespace CreationTest
