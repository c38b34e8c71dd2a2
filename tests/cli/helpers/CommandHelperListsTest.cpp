// The member lister of the configuration listing and the drive-type filter
// of the show views, on hand-built trees.

#include <gtest/gtest.h>

#include <string>

#include "cli/facade/FacadeNames.h"
#include "cli/helpers/StorageUTILS.h"
#include "tests/cli/FacadeFixtures.h"

namespace {

using namespace FacadeFixtures;
namespace N = FacadeNames;
namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;

// DevLister is static and appends to a vector the caller owns, while the type filter rewrites the
// target list inside a StorageUTILS object. The drives are all made under one controller and
// differ by role and interface.
class HelperLists : public FacadeTest {
protected:
    DevicePtr drive(const std::string& role, const std::string& interface = PD::ATTR_VALUE_INTERFACE_SAS) {
        return make(Types::PHYSICAL_DRIVE, {{N::ATTR_NAME_DRIVE_TYPE, role}, {N::ATTR_NAME_INTERFACE, interface}},
                    controller);
    }
    // Turns a result into one string, so order, omissions and repeats are checked by a single
    // comparison. Every entry ends with a space, including the last, and the controller shows as
    // "C" should it be listed.
    std::string ids(const StorageUTILS::DeviceVector& devices) {
        std::string text;
        for (const DevicePtr& device : devices)
            text += (device == controller ? std::string("C") : device->getValueFor("test")) + " ";
        return text;
    }
    void tag(const DevicePtr& device, const std::string& name) { set(device, "test", name); }

    // Declared after the methods that use it, which is fine because they run from test bodies,
    // once the fixture is complete.
    DevicePtr controller = make(Types::CONTROLLER, {{AC::ATTR_NAME_CONTROLLER_NAME, "Tessel 9"}}, root());
};

// The drives are created in a different order from the expected one, so creation order alone
// cannot satisfy the test. The spare and the hidden drive must not appear at all.
TEST_F(HelperLists, DrivesOutsideArraysThenTransientThenDataDrivesEachOnce) {
    DevicePtr data = drive(N::ATTR_VALUE_DRIVE_TYPE_DATA);
    DevicePtr spare = drive(N::ATTR_VALUE_DRIVE_TYPE_SPARE);
    DevicePtr unassigned = drive(N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    DevicePtr both = drive(N::ATTR_VALUE_DRIVE_TYPE_DATA);
    DevicePtr hidden = drive(N::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_HIDDEN);
    tag(data, "data");
    tag(spare, "spare");
    tag(unassigned, "unassigned");
    tag(both, "both");
    tag(hidden, "hidden");
    associate(data, N::ASSOCIATION_DATA_DRIVE, {controller});
    associate(both, N::ASSOCIATION_DATA_DRIVE, {controller});
    // This drive now has both associations. It has to be listed at the transient position, ahead
    // of data, and must not come up again among the data drives.
    associate(both, N::ASSOCIATION_TRANSIENT_DATA_DRIVE, {controller});
    StorageUTILS::DeviceVector devices;
    StorageUTILS::DevLister(controller, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, devices);
    EXPECT_EQ("unassigned both data ", ids(devices));
}

TEST_F(HelperLists, ArraysBringTheirSparesAndRepeatsStayAtTheirFirstPlace) {
    DevicePtr spare = drive(N::ATTR_VALUE_DRIVE_TYPE_SPARE);
    DevicePtr first = make(Types::ARRAY, {{"test", "A"}}, controller);
    DevicePtr second = make(Types::ARRAY, {{"test", "B"}}, controller);
    tag(spare, "spare");
    associate(spare, N::ASSOCIATION_DATA_DRIVE, {first});
    // The same spare serves both arrays. It is listed right behind A, and B must not bring it a
    // second time.
    associate(first, N::ASSOCIATION_SPARE_DRIVE, {spare});
    associate(second, N::ASSOCIATION_SPARE_DRIVE, {spare});
    StorageUTILS::DeviceVector devices;
    StorageUTILS::DevLister(controller, N::ATTR_VALUE_TYPE_ARRAY, devices);
    // Appends to the vector already filled by the array listing. The expected text stays "A spare
    // B ", so a drive that is already present is neither repeated nor moved.
    StorageUTILS::DevLister(controller, N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, devices);
    EXPECT_EQ("A spare B ", ids(devices));
    // A kind nothing matches appends nothing.
    StorageUTILS::DevLister(controller, N::ATTR_VALUE_TYPE_TAPE_DRIVE, devices);
    EXPECT_EQ(3u, devices.size());
}

TEST_F(HelperLists, DriveTypeFilterKeepsMatchesRefusesOtherKindsAndListsWhatThereIs) {
    StorageUTILS utils(printer, false);
    DevicePtr sas1 = drive(N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    DevicePtr sata = drive(N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, PD::ATTR_VALUE_INTERFACE_SATA);
    DevicePtr sas2 = drive(N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    DevicePtr logical = make(Types::LOGICAL_DRIVE, {}, controller);
    // Sets every flag to true, so that the cleared flag on a kept target can be told from an
    // untouched one.
    auto targets = [](std::initializer_list<DevicePtr> devices) {
        StorageUTILS::TargetList list;
        for (const DevicePtr& device : devices)
            list.push_back(StorageUTILS::Target(device, true));
        return list;
    };

    utils.m_targetList = targets({sas1, sata, sas2});
    std::string type = "sas";
    EXPECT_TRUE(utils.FilterTargetListByDriveType(type));
    ASSERT_EQ(2u, utils.m_targetList.size());
    EXPECT_EQ(sas1, utils.m_targetList[0].first);
    EXPECT_EQ(sas2, utils.m_targetList[1].first);
    EXPECT_FALSE(utils.m_targetList[0].second);
    EXPECT_EQ("", printed());

    // One target of the wrong kind refuses the whole list. Both entries stay in place, so the SAS
    // drive is not filtered out or kept on its own.
    utils.m_targetList = targets({sas1, logical});
    EXPECT_FALSE(utils.FilterTargetListByDriveType(type));
    EXPECT_EQ(2u, utils.m_targetList.size());
    const std::string refusal = "\nError: The specified target must be a physical drive.\n\n";
    // No marks are used in this test: printed() grows from call to call, which is why the last
    // check puts this refusal in front of the new text.
    EXPECT_EQ(refusal, printed());

    utils.m_targetList = targets({sata});
    // The assignment passes type itself, now changed, as the argument. No target matches, so the
    // list ends empty and the call returns false.
    EXPECT_FALSE(utils.FilterTargetListByDriveType(type = "ss_nvme"));
    EXPECT_TRUE(utils.m_targetList.empty());
    // "sas" is offered although the target list held just the SATA drive, so the options are not
    // taken from the targets alone. Two SAS drives exist in the tree, yet the name appears once.
    EXPECT_EQ(refusal + "\nError: Drive type not found.\n\n\nAvailable options are:\nsas\nsata\n\n", printed());
}

} // namespace
