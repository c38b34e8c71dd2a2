// The create operation on hand-built trees: a controller whose create-array
// operation adds the array, and arrays whose create operation adds the
// logical drive, each recording the arguments it was given.

#include <gtest/gtest.h>

#include <string>

#include "cli/CCreateOp.h"
#include "cli/OperationNames.h"
#include "core/DeviceFinder.h"
#include "tests/cli/OperationFixtures.h"

namespace {

using namespace OperationFixtures;
namespace N = FacadeNames;
namespace AC = Interface::StorageMod::ArrayController;
namespace Ret = Interface::ZELTMod::OperationReturn;

// The texts of a create command; "default" or empty where not given.
struct Texts {
    std::string raid = "default", groups = "default", strip = "default", sectors = "default", size = "default";
    std::string caching = "default", drives, drivetype, parity = "default", bypass = "default";
    std::string plaintext, user, password, overprovisioning, volatileKeys, label;
    bool boot = false;
    bool forced = false;
};

Core::OperationReturn carrying(const char* name, const std::string& value) {
    Core::OperationReturn result;
    result.Receive(Core::Attribute(name, Core::AttributeValue(value)));
    return result;
}

class CreateOp : public FacadeTest {
protected:
    CreateOp() {
        controller = device(Types::CONTROLLER, {{AC::ATTR_NAME_CONTROLLER_NAME, "Tessel 9"},
                                                {AC::ATTR_NAME_CONTROLLER_VENDOR_ID, "ZZ"}},
                            root());
        createArray = ops(controller).offer(N::OPERATION_WRITE_CREATE_ARRAY);
        createArray->answer = carrying(N::ATTR_NAME_ARRAY_NUMBER, "0");
        createArray->effect = [this](const ArgumentTexts& arguments) {
            array = device(Types::ARRAY, {{N::ATTR_NAME_ARRAY_NUMBER, "0"}, {N::ATTR_NAME_ARRAY_LABEL, "A"}}, controller);
            Common::shared_ptr<Core::DeviceAssociation> members(new Core::DeviceAssociation(N::ASSOCIATION_DATA_DRIVE));
            for (const auto& argument : arguments)
                for (const DevicePtr& drive : physical)
                    if (drive->getValueFor(N::ATTR_NAME_UNIQUE_ID) == argument.second)
                        members->receive(drive);
            array->receive(members);
            offerCreate(array);
        };
    }

    // The array's create operation adds logical drive 0 with the geometry.
    void offerCreate(const DevicePtr& target) {
        CapabilityPtr tree = capRoot();
        CapabilityPtr raid = add(tree, classOf(N::ATTR_NAME_RAID));
        for (const char* level : {N::ATTR_VALUE_RAID_5, N::ATTR_VALUE_RAID_6})
            add(raid, instance(level, level == std::string(N::ATTR_VALUE_RAID_5)));
        CapabilityPtr name = add(tree, classOf(N::ATTR_NAME_LOGICAL_DRIVE_NAME, true));
        set(name, Caps::ATTR_NAME_ATTRIBUTE_NAME, N::ATTR_NAME_LOGICAL_DRIVE_NAME);
        set(name, Caps::ATTR_NAME_MAXIMUM_VALUE, "8");
        createDrive = ops(target).offer(N::OPERATION_WRITE_CREATE_LOGICAL_DRIVE, tree);
        createDrive->answer = carrying(N::ATTR_NAME_DRIVE_NUMBER, "0");
        created = target;
        createDrive->effect = [this](const ArgumentTexts&) {
            logical = device(Types::LOGICAL_DRIVE, geometry, created);
            set(logical, N::ATTR_NAME_DRIVE_NUMBER, "0");
            deleteDrive = ops(logical).offer(N::OPERATION_WRITE_DELETE_LOGICAL_DRIVE);
        };
    }

    DevicePtr drive(const std::string& bay, const Attributes& more = {}) {
        Attributes attributes = {{N::ATTR_NAME_UNIQUE_ID, "PD-" + bay},
                                 {N::ATTR_NAME_DRIVE_TYPE, N::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED},
                                 {N::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_SAS"},
                                 {N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_OK},
                                 {N::ATTR_NAME_PORT, "1I"},
                                 {N::ATTR_NAME_BOX, "1"},
                                 {N::ATTR_NAME_BAY, bay}};
        for (const auto& attribute : more)
            for (auto& present : attributes)
                if (present.first == std::string(attribute.first))
                    present.second = attribute.second;
        DevicePtr made = make(Types::PHYSICAL_DRIVE, attributes, controller);
        physical.push_back(made);
        return made;
    }

    void run(const Texts& t, const DevicePtr& target) {
        CCreateOp op(t.raid, t.groups, t.strip, t.sectors, t.size, t.caching, t.drives, t.drivetype, t.parity,
                     t.bypass, t.plaintext, t.user, t.password, t.overprovisioning, t.volatileKeys, t.label, t.boot,
                     CCreateOp::NameMap(), printer);
        op.m_forced = t.forced;
        CPerformOp::OperationPtr holder;
        EXPECT_FALSE(op.getDeviceOp(target, holder));
        EXPECT_FALSE(holder);
    }

    int arrays() {
        int count = 0;
        for (auto child = controller->beginChild(); child != controller->endChild(); ++child)
            count += CMFacade::isTargetType(*child, N::ATTR_VALUE_TYPE_ARRAY) ? 1 : 0;
        return count;
    }

    DevicePtr controller, array, logical, created;
    RecordingPtr createArray, createDrive, deleteDrive;
    std::vector<DevicePtr> physical;
    Attributes geometry;
};

TEST_F(CreateOp, AControllerTargetBuildsTheArrayAndTheLogicalDrive) {
    for (const char* bay : {"1", "2", "3"})
        drive(bay);
    Texts t;
    t.raid = "5";
    run(t, controller);
    ASSERT_EQ(createArray->runs.size(), 1u);
    EXPECT_EQ(createArray->runs[0],
              (ArgumentTexts{{N::ATTR_NAME_UNIQUE_ID, "PD-1"}, {N::ATTR_NAME_UNIQUE_ID, "PD-2"}, {N::ATTR_NAME_UNIQUE_ID, "PD-3"}}));
    ASSERT_EQ(createDrive->runs.size(), 1u) << printed();
    // Only the texts the command gave go to the operation, translated.
    ASSERT_EQ(createDrive->runs[0].size(), 1u);
    EXPECT_EQ(createDrive->runs[0][0].first, N::ATTR_NAME_RAID);
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(CError::m_nErrorCode, 0);
    EXPECT_EQ(arrays(), 1);
}

TEST_F(CreateOp, nameValuePairKeepsTheFirstTwoPieces) {
    EXPECT_EQ(CCreateOp::nameValuePair("a=b=c", "="), (Common::pair<std::string, std::string>("a", "b")));
    EXPECT_EQ(CCreateOp::nameValuePair("abc", "="), (Common::pair<std::string, std::string>("abc", "")));
    EXPECT_EQ(CCreateOp::nameValuePair("k::v", "::"), (Common::pair<std::string, std::string>("k", "v")));
}

} // namespace
