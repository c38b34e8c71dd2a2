// Automatic configuration on the simulated host: unassigned drives become
// arrays in bounded passes, free space becomes logical drives, and the
// next invocation sees them; the drive split of one pass by level.

#include <set>
#include <string>
#include <vector>

#include "config/change/LogicalDriveChangeNames.h"
#include "config/create/WriteConfigureUnassignedPhysicalDrive.h"
#include "config/create/WriteConfigureUnusedSpace.h"
#include "tests/config/TransformationFixture.h"

namespace {

using namespace TransformationTest;
namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace CA = Interface::ConfigMod::Array;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace Dev = Interface::ZELTMod::Device;

// A, one RAID 5 logical drive over half of three drives; six more drives
// unassigned. The composites are enabled as a caller would enable them.
class AutoConfiguration : public OnHost {
protected:
    explicit AutoConfiguration(const std::string& file = "auto-configuration.json") : OnHost(scenario(file), {}), m_file(file) {}
    void SetUp() override {
        OnHost::SetUp();
        Core::Device::RegisterOperation(AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, CAC::OPERATION_WRITE_AUTO_CONFIGURE_STORAGE);
        Core::Device::RegisterOperation(AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, CAC::OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE);
        Core::Device::RegisterOperation(A::ATTR_VALUE_TYPE_ARRAY, CA::OPERATION_WRITE_CONFIGURE_UNUSED_SPACE);
        rediscover();
    }
    Core::OperationReturn autoConfigure(const std::string& raid, const std::string& spare) {
        DevicePtr c = controller();
        if (!c->hasOperation(CAC::OPERATION_WRITE_AUTO_CONFIGURE_STORAGE)) {
            ADD_FAILURE() << "not offered: "
                          << (c->hasUnavailableOperationReason(CAC::OPERATION_WRITE_AUTO_CONFIGURE_STORAGE)
                                  ? c->getUnavailableOperationReason(CAC::OPERATION_WRITE_AUTO_CONFIGURE_STORAGE)
                                        ->getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON)
                                  : std::string("no reason"));
            return Core::OperationReturn(Status::ATTR_VALUE_STATUS_NOT_SUPPORTED);
        }
        Common::shared_ptr<Core::DeviceOperation> op = c->getOperation(CAC::OPERATION_WRITE_AUTO_CONFIGURE_STORAGE);
        for (const auto& a : {std::make_pair(LD::ATTR_NAME_RAID, raid), std::make_pair(CAC::ATTR_NAME_ASSIGN_SPARE, spare)})
            op->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                            Core::DeviceOperation::NamedValue(a.first, Core::AttributeValue(a.second))));
        return c->perform(op);
    }
    // The arrays the next invocation finds in the saved state.
    std::vector<Sim::Array> savedArrays() {
        Sim::Host next(scenario(m_file));
        std::string error;
        EXPECT_TRUE(next.AttachState(state, error)) << error;
        return next.Model().controllers[0].arrays;
    }

    std::string m_file;
};

TEST_F(AutoConfiguration, SixDrivesBecomeOneArrayAndEveryArrayIsFilledForTheNextInvocation) {
    const Core::OperationReturn result = autoConfigure(LD::ATTR_VALUE_RAID_5, CAC::ATTR_VALUE_ASSIGN_SPARE_FALSE);
    ASSERT_TRUE(static_cast<bool>(result)) << result.getValueFor(Status::ATTR_NAME_STATUS) << " "
                                           << result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON);
    Sim::Host next(scenario("auto-configuration.json"));
    std::string error;
    ASSERT_TRUE(next.AttachState(state, error)) << error;
    const std::vector<Sim::Array>& arrays = next.Model().controllers[0].arrays;
    ASSERT_EQ(2u, arrays.size());
    EXPECT_EQ(3u, arrays[0].drives.size());
    EXPECT_EQ(6u, arrays[1].drives.size());
    EXPECT_LE(2u, arrays[0].logicalDrives.size()) << "the free half filled";
    ASSERT_LE(1u, arrays[1].logicalDrives.size());
    for (const Sim::LogicalDrive& ld : arrays[1].logicalDrives)
        EXPECT_EQ("5", ld.raid);
    rediscover();
    EXPECT_TRUE(find(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED).get() == nullptr);
    EXPECT_FALSE(controller()->hasOperation(CAC::OPERATION_WRITE_AUTO_CONFIGURE_STORAGE)) << "nothing left to configure";
}

TEST_F(AutoConfiguration, WithASpareTheFirstDriveGuardsTheNewArrayInTheNextInvocation) {
    const Core::OperationReturn result = autoConfigure(LD::ATTR_VALUE_RAID_5, CAC::ATTR_VALUE_ASSIGN_SPARE_TRUE);
    ASSERT_TRUE(static_cast<bool>(result)) << result.getValueFor(Status::ATTR_NAME_STATUS) << " "
                                           << result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON);
    Sim::Host next(scenario("auto-configuration.json"));
    std::string error;
    ASSERT_TRUE(next.AttachState(state, error)) << error;
    const std::vector<Sim::Array>& arrays = next.Model().controllers[0].arrays;
    ASSERT_EQ(2u, arrays.size());
    EXPECT_EQ(5u, arrays[1].drives.size());
    ASSERT_EQ(1u, arrays[1].spares.size());
    EXPECT_EQ(arrays[1].drives.end(), std::find(arrays[1].drives.begin(), arrays[1].drives.end(), arrays[1].spares[0]));
}

// A, four unassigned drives of 2,000,000 blocks (bays 4-7) and three of
// 1,000,000 (bays 8-10).
class AutoConfigurationBySize : public AutoConfiguration {
protected:
    AutoConfigurationBySize() : AutoConfiguration("auto-configuration-sizes.json") {}
};

// The first pass takes the larger drives, one of them as the spare; the
// spare, unassigned again in the tree, does not end the passes: the smaller
// drives make the next array.
TEST_F(AutoConfigurationBySize, TheSmallerDrivesFormALaterArrayAfterTheLargerOnesAndTheirSpare) {
    const Core::OperationReturn result = autoConfigure(LD::ATTR_VALUE_RAID_5, CAC::ATTR_VALUE_ASSIGN_SPARE_TRUE);
    ASSERT_TRUE(static_cast<bool>(result)) << result.getValueFor(Status::ATTR_NAME_STATUS) << " "
                                           << result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON);
    const std::vector<Sim::Array> arrays = savedArrays();
    ASSERT_EQ(3u, arrays.size());
    EXPECT_EQ(3u, arrays[1].drives.size());
    ASSERT_EQ(1u, arrays[1].spares.size());
    std::set<std::string> larger(arrays[1].drives.begin(), arrays[1].drives.end());
    larger.insert(arrays[1].spares[0]);
    EXPECT_EQ(std::set<std::string>({"1I:1:4", "1I:1:5", "1I:1:6", "1I:1:7"}), larger);
    EXPECT_EQ(std::set<std::string>({"1I:1:8", "1I:1:9", "1I:1:10"}), std::set<std::string>(arrays[2].drives.begin(), arrays[2].drives.end()));
    // The later array shares the earlier one's spare.
    EXPECT_EQ(arrays[1].spares, arrays[2].spares);
    for (std::size_t a = 1; a < arrays.size(); ++a) {
        ASSERT_LE(1u, arrays[a].logicalDrives.size()) << a;
        EXPECT_EQ("5", arrays[a].logicalDrives[0].raid) << a;
    }
    rediscover();
    EXPECT_TRUE(find(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED).get() == nullptr);
}

// RAID 5 with a spare over a scenario whose drives 8 to 10 are to make the
// third array: the saved arrays.
class AutoConfigurationOfThreeArrays : public AutoConfiguration {
protected:
    explicit AutoConfigurationOfThreeArrays(const char* scenario) : AutoConfiguration(scenario) {}
    void smallerDrivesMakeTheThirdArray(std::vector<Sim::Array>& arrays) {
        const Core::OperationReturn result = autoConfigure(LD::ATTR_VALUE_RAID_5, CAC::ATTR_VALUE_ASSIGN_SPARE_TRUE);
        ASSERT_TRUE(static_cast<bool>(result)) << result.getValueFor(Status::ATTR_NAME_STATUS);
        arrays = savedArrays();
        ASSERT_EQ(3u, arrays.size());
        EXPECT_EQ(std::set<std::string>({"1I:1:8", "1I:1:9", "1I:1:10"}),
                  std::set<std::string>(arrays[2].drives.begin(), arrays[2].drives.end()));
    }
};

class AutoConfigurationByInterface : public AutoConfigurationOfThreeArrays {
protected:
    AutoConfigurationByInterface() : AutoConfigurationOfThreeArrays("auto-configuration-interfaces.json") {}
};

// A first interface group holding only the spare taken before is passed
// over: the drives of the other interface make the next array.
TEST_F(AutoConfigurationByInterface, AGroupOfOnlyEarlierSparesDoesNotEndThePasses) {
    std::vector<Sim::Array> arrays;
    ASSERT_NO_FATAL_FAILURE(smallerDrivesMakeTheThirdArray(arrays));
    rediscover();
    EXPECT_TRUE(find(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED).get() == nullptr);
}

class AutoConfigurationByRecording : public AutoConfigurationOfThreeArrays {
protected:
    AutoConfigurationByRecording() : AutoConfigurationOfThreeArrays("auto-configuration-shingled.json") {}
};

// The spare an earlier pass gave is shared by interface, also with an array
// of another capability group (shingled drives of the same interface).
TEST_F(AutoConfigurationByRecording, AnEarlierSpareIsSharedWithALaterArrayOfTheSameInterface) {
    std::vector<Sim::Array> arrays;
    ASSERT_NO_FATAL_FAILURE(smallerDrivesMakeTheThirdArray(arrays));
    ASSERT_EQ(1u, arrays[1].spares.size());
    EXPECT_EQ(arrays[1].spares, arrays[2].spares);
}

// When create-array is offered but its capability lists no drive, the pass
// still asks create-array and its refusal is the result.
TEST_F(AutoConfiguration, APassWithNoOfferedDriveEndsInTheCreateArrayRefusal) {
    DevicePtr c = controller();
    Core::DeviceList unassigned;
    Schema::findDown(c, Dev::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED,
                     unassigned);
    ASSERT_FALSE(unassigned.empty());
    for (const DevicePtr& d : unassigned)
        d->Receive(Core::Attribute(PD::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT,
                                   Core::AttributeValue(std::string(PD::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_HA))));
    ASSERT_TRUE(c->hasOperation(CAC::OPERATION_WRITE_CREATE_ARRAY));
    ASSERT_TRUE(c->hasOperation(CAC::OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE));
    Common::shared_ptr<Core::DeviceOperation> op = c->getOperation(CAC::OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE);
    op->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                    Core::DeviceOperation::NamedValue(LD::ATTR_NAME_RAID, Core::AttributeValue(std::string(LD::ATTR_VALUE_RAID_0)))));
    const Core::OperationReturn result = c->perform(op);
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, result.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE, result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
}

TEST(ConfigureUnassigned, OnePassSplitsItsDrivesByLevelAndSpareChoice) {
    struct Case {
        const char* raid;
        const char* spare;
        std::size_t drives;
        std::size_t arrayDrives;
        std::size_t spares;
    };
    const Case cases[] = {
        {LD::ATTR_VALUE_RAID_1, CAC::ATTR_VALUE_ASSIGN_SPARE_FALSE, 5, 2, 0},
        {LD::ATTR_VALUE_RAID_1, CAC::ATTR_VALUE_ASSIGN_SPARE_FALSE, 1, 1, 0},
        {LD::ATTR_VALUE_RAID_5, CAC::ATTR_VALUE_ASSIGN_SPARE_TRUE, 4, 3, 1},
        {LD::ATTR_VALUE_RAID_5, CAC::ATTR_VALUE_ASSIGN_SPARE_TRUE, 3, 3, 0},
        {LD::ATTR_VALUE_RAID_1, CAC::ATTR_VALUE_ASSIGN_SPARE_TRUE, 2, 2, 0},
        {LD::ATTR_VALUE_RAID_0, CAC::ATTR_VALUE_ASSIGN_SPARE_TRUE, 4, 4, 0},
        {LD::ATTR_VALUE_RAID_5, CAC::ATTR_VALUE_ASSIGN_SPARE_FALSE, 17, 15, 0},
        {LD::ATTR_VALUE_RAID_10, CAC::ATTR_VALUE_ASSIGN_SPARE_FALSE, 5, 4, 0},
        {LD::ATTR_VALUE_RAID_1E, CAC::ATTR_VALUE_ASSIGN_SPARE_FALSE, 4, 3, 0},
        {"", CAC::ATTR_VALUE_ASSIGN_SPARE_FALSE, 4, 4, 0},
    };
    DevicePtr system = Schema::ModRoot::Create();
    for (const Case& c : cases) {
        Core::DeviceList drives;
        for (std::size_t i = 0; i < c.drives; ++i)
            drives.push_back(Schema::ModRoot::Create());
        Core::DeviceList arrayDrives;
        Core::DeviceList spares;
        ConfigureUnassigned::ConsumeDrives(system, drives, c.raid, c.spare, arrayDrives, spares);
        EXPECT_EQ(c.arrayDrives, arrayDrives.size()) << c.raid << " " << c.drives;
        EXPECT_EQ(c.spares, spares.size()) << c.raid << " " << c.drives;
        if (c.spares == 1) {
            EXPECT_EQ(drives.begin()->get(), spares.begin()->get()) << "the first drive is the spare";
        }
    }
}

} // namespace
