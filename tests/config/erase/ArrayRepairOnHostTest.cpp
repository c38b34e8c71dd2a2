// Shrink, heal, spare drives and the spare activation mode on the simulated
// host: each change is seen by the next run, and refusals change nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "common/ControllerSupport.h"
#include "common/OperationRegistration.h"
#include "config/erase/ArrayRepairNames.h"
#include "config/transform/VirtualArray.h"
#include "config/mirror/WriteHealArray.h"
#include "config/erase/WriteSetSpareMode.h"
#include "sim/host/Host.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/Array.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/ModRoot.h"
#include "storage/schema/PhysicalDrive.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "tests/config/SimulatedHostFixture.h"

namespace {

namespace SAC = Interface::StorageMod::ArrayController;
namespace SA = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CA = Interface::ConfigMod::Array;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef std::vector<std::pair<std::string, std::string> > Arguments;
const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
const char* const UNIQUE_ID = Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID;

class ArrayRepairOnHost : public SimulatedHost::OnHost<std::uint8_t> {
protected:
    typedef SimulatedHost::OnHost<std::uint8_t> HostFixture;

    ArrayRepairOnHost() { load("array-repair.json"); }
    void load(const std::string& file) { scenario = SimulatedHost::scenario(file); }
    void SetUp() override {
        TempDirTest::SetUp();
        state = dir + "/state.json";
    }
    void TearDown() override {
        VirtualArrayFactory::clear();
        HostFixture::TearDown();
    }

    // A new run: a new host on the same state file, and its tree.
    void run() {
        sim.reset(new Sim::Host(scenario));
        ASSERT_NO_FATAL_FAILURE(install(*sim));
        for (std::uint8_t opcode : {0x51, 0x54, 0x63, 0x64})
            SimulatedHost::intercept(*sim, opcode != 0x64, opcode, [this, opcode](Sim::Request& r, Sim::Answer& a, const Sim::Handler& handler) {
                sent.push_back(opcode);
                handler(r, a);
            });
        VEKCOMMON::RegisterOperationsFor("vekcli", false);
        rediscover();
    }
    // A new tree in the same run.
    void rediscover() {
        VirtualArrayFactory::clear();
        HostFixture::rediscover();
    }

    DevicePtr drive(const std::string& bay) const {
        for (const auto& d : all(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))
            if (d->getValueFor(PD::ATTR_NAME_BAY) == bay)
                return d;
        ADD_FAILURE() << "no drive in bay " << bay;
        return DevicePtr();
    }
    std::vector<DevicePtr> all(const char* type) const {
        Core::DeviceList found;
        Schema::findDown(root, TYPE, type, found);
        return std::vector<DevicePtr>(found.begin(), found.end());
    }
    std::string uid(const std::string& bay) const { return drive(bay)->getValueFor(UNIQUE_ID); }
    std::string driveType(const std::string& bay) const { return drive(bay)->getValueFor(PD::ATTR_NAME_DRIVE_TYPE); }

    // The reason and comment the device records for an operation it does not offer.
    std::string refusal(DevicePtr device, const char* operation) const {
        if (!device->hasUnavailableOperationReason(operation))
            return "";
        const Common::shared_ptr<Core::AttributeSource> r = device->getUnavailableOperationReason(operation);
        return r->getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON) + " " +
               r->getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT);
    }

    Core::OperationReturn perform(DevicePtr device, const char* operation, const Arguments& arguments) {
        Common::shared_ptr<Core::DeviceOperation> op = device->getOperation(operation);
        EXPECT_TRUE(op.get()) << operation << ": " << refusal(device, operation);
        if (!op.get())
            return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        for (const auto& a : arguments)
            op->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                            Core::DeviceOperation::NamedValue(a.first, Core::AttributeValue(a.second))));
        return device->perform(op);
    }

    Sim::Scenario scenario;
    std::unique_ptr<Sim::Host> sim;
};

TEST_F(ArrayRepairOnHost, ShrinkOfARaid10IsSeenByTheNextRun) {
    run();
    const Core::OperationReturn ret = perform(array("0"), CA::OPERATION_WRITE_SHRINK_ARRAY,
                                              {{CA::ATTR_NAME_SHRINK_TYPE, CA::ATTR_VALUE_SHRINK_TYPE_ORIGINAL},
                                               {UNIQUE_ID, uid("3")}, {UNIQUE_ID, uid("4")}});
    ASSERT_TRUE(ret) << ret.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON);
    run();
    EXPECT_EQ(2u, static_cast<Schema::Array&>(*array("0")).dataDriveList().count());
    EXPECT_EQ(LD::ATTR_VALUE_RAID_1, logicalDrive("0")->getValueFor(LD::ATTR_NAME_RAID));
    EXPECT_EQ(PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, driveType("3"));
    EXPECT_EQ(PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, driveType("4"));
}

TEST_F(ArrayRepairOnHost, RefusedShrinkSendsNothing) {
    run();
    const std::string before = stateText();
    const Core::OperationReturn ret = perform(array("0"), CA::OPERATION_WRITE_SHRINK_ARRAY,
                                              {{CA::ATTR_NAME_SHRINK_TYPE, CA::ATTR_VALUE_SHRINK_TYPE_ORIGINAL}, {UNIQUE_ID, uid("3")}});
    EXPECT_EQ(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS, ret.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(before, stateText());
}

TEST_F(ArrayRepairOnHost, HealOfADegradedRaid1RecoversUntilTheNextRun) {
    run();
    Common::shared_ptr<Core::DeviceOperation> heal = array("1")->getOperation(CA::OPERATION_WRITE_HEAL_ARRAY);
    ASSERT_TRUE(heal.get());
    const Common::shared_ptr<Core::Capability> offered = heal->getCapabilityPtr(array("1"));
    ASSERT_EQ(1u, offered->size());
    const Common::shared_ptr<Core::Capability> drives = *offered->beginChild();
    EXPECT_EQ("1", drives->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM));
    std::vector<std::string> ids;
    for (auto i = drives->beginChild(); i != drives->endChild(); ++i)
        ids.push_back((*i)->getValueFor(UNIQUE_ID));
    // Equal sizes in drive order; the drive below the logical drive's extent is left out.
    EXPECT_EQ(std::vector<std::string>({uid("7"), uid("8")}), ids);

    ASSERT_TRUE(perform(array("1"), CA::OPERATION_WRITE_HEAL_ARRAY, {{UNIQUE_ID, uid("7")}}));
    rediscover();
    EXPECT_EQ(LD::ATTR_VALUE_STATUS_RECOVERING, logicalDrive("1")->getValueFor(LD::ATTR_NAME_STATUS));
    EXPECT_EQ(PD::ATTR_VALUE_DRIVE_TYPE_DATA, driveType("7"));
    run();
    EXPECT_EQ(LD::ATTR_VALUE_STATUS_OK, logicalDrive("1")->getValueFor(LD::ATTR_NAME_STATUS));
}

TEST_F(ArrayRepairOnHost, HealRefusalsSaveNothingAndNeverTakeADriveInUseByAnArray) {
    run();
    const std::string before = stateText();
    const struct Case {
        const char* what;
        Arguments arguments;
        const char* status;
        const char* reason;
    } cases[] = {
        {"no replacement", {}, Status::ATTR_VALUE_STATUS_FAILURE, CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS},
        {"two replacements", {{UNIQUE_ID, uid("7")}, {UNIQUE_ID, uid("8")}}, Status::ATTR_VALUE_STATUS_FAILURE,
         CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS},
        {"too small", {{UNIQUE_ID, uid("9")}}, Status::ATTR_VALUE_STATUS_FAILURE,
         CA::ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_SIZE_TOO_SMALL},
        // The visit leaves assignment to the capability tree; the save refuses it.
        {"a data drive of another array", {{UNIQUE_ID, uid("1")}}, Status::ATTR_VALUE_STATUS_FAILURE, ""},
        {"the surviving drive", {{UNIQUE_ID, uid("5")}}, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {"no such drive", {{UNIQUE_ID, "NOPE"}}, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
    };
    for (const Case& c : cases) {
        const Core::OperationReturn ret = perform(array("1"), CA::OPERATION_WRITE_HEAL_ARRAY, c.arguments);
        EXPECT_EQ(c.status, ret.getValueFor(Status::ATTR_NAME_STATUS)) << c.what;
        EXPECT_EQ(c.reason, ret.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON)) << c.what;
    }
    EXPECT_EQ(before, stateText());
}

TEST_F(ArrayRepairOnHost, AFailedHealStillClearsTheBootEntriesOfItsDrivesInMixedMode) {
    run();
    controller()->Receive(Core::Attribute(SAC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED,
                                          Core::AttributeValue(std::string("ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"))));
    const std::string before = stateText();
    sent.clear();
    const Core::OperationReturn ret = perform(array("1"), CA::OPERATION_WRITE_HEAL_ARRAY, {});
    EXPECT_EQ(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS, ret.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
    // The surviving drive's boot entries are looked at; no configuration is written.
    EXPECT_EQ(std::vector<std::uint8_t>({0x64}), sent);
    EXPECT_EQ(before, stateText());
}

TEST_F(ArrayRepairOnHost, AScenarioLogicalDriveCanKeepRecovering) {
    scenario.controllers[0].arrays[1].logicalDrives[0].keepsRecovering = true;
    run();
    ASSERT_TRUE(perform(array("1"), CA::OPERATION_WRITE_HEAL_ARRAY, {{UNIQUE_ID, uid("8")}}));
    run();
    run();
    EXPECT_EQ(LD::ATTR_VALUE_STATUS_RECOVERING, logicalDrive("1")->getValueFor(LD::ATTR_NAME_STATUS));
}

TEST_F(ArrayRepairOnHost, SparesAndTheirModeAreSeenByTheNextRun) {
    run();
    ASSERT_TRUE(perform(array("0"), CA::OPERATION_WRITE_MANAGE_SPARE_DRIVE,
                        {{SA::ATTR_NAME_SPARE_REBUILD_MODE, SA::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING}, {UNIQUE_ID, uid("8")}}));
    run();
    EXPECT_EQ(PD::ATTR_VALUE_DRIVE_TYPE_SPARE, driveType("8"));
    EXPECT_TRUE(static_cast<Schema::Array&>(*array("0")).spareDriveList().count() == 1);
    EXPECT_EQ(SA::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING, array("0")->getValueFor(SA::ATTR_NAME_SPARE_REBUILD_MODE));
    // The whole set is passed each time: none left means none.
    ASSERT_TRUE(perform(array("0"), CA::OPERATION_WRITE_MANAGE_SPARE_DRIVE, {}));
    run();
    EXPECT_EQ(PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, driveType("8"));
    EXPECT_EQ(0u, static_cast<Schema::Array&>(*array("0")).spareDriveList().count());
}

TEST_F(ArrayRepairOnHost, SpareRefusalsChangeNothing) {
    run();
    const std::string before = stateText();
    // The visit checks status, interface and size; it sends nothing when one fails.
    const struct Case {
        const char* what;
        std::string bay;
        const char* reason;
    } cases[] = {
        {"a failed drive", "6", CA::ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_STATUS_NOT_OK},
        {"too small", "9", CA::ATTR_VALUE_OPERATION_FAILURE_REASON_SPARE_DRIVE_SIZE_TOO_SMALL},
    };
    for (const Case& c : cases) {
        sent.clear();
        const Core::OperationReturn ret = perform(array("0"), CA::OPERATION_WRITE_MANAGE_SPARE_DRIVE, {{UNIQUE_ID, uid(c.bay)}});
        EXPECT_EQ(Status::ATTR_VALUE_STATUS_FAILURE, ret.getValueFor(Status::ATTR_NAME_STATUS)) << c.what;
        EXPECT_EQ(c.reason, ret.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON)) << c.what;
        EXPECT_TRUE(sent.empty()) << c.what;
    }
    // Assignment is the capability tree's check: a data drive reaches the
    // controller, which refuses the block.
    for (const char* bay : {"5", "1"}) {
        sent.clear();
        const Core::OperationReturn ret = perform(array("0"), CA::OPERATION_WRITE_MANAGE_SPARE_DRIVE, {{UNIQUE_ID, uid(bay)}});
        EXPECT_FALSE(ret) << bay;
        EXPECT_EQ("", ret.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON)) << bay;
        EXPECT_EQ(0x51, sent.empty() ? 0 : sent.back()) << bay;
    }
    EXPECT_EQ(before, stateText());
}

TEST_F(ArrayRepairOnHost, ASpareBeyondTheRequestedMapIsAnArgumentErrorNotASuccess) {
    run();
    // A drive numbered past the 128 bits of this controller's map.
    Schema::PhysicalDrive* beyond = new Schema::PhysicalDrive("beyond", 200, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED);
    Discovery::handOver(*controller(), beyond);
    const DevicePtr eight = drive("8");
    for (const char* name : {UNIQUE_ID, PD::ATTR_NAME_STATUS, PD::ATTR_NAME_INTERFACE, PD::ATTR_NAME_TOTAL_BLOCKS, PD::ATTR_NAME_DRIVE_TYPE})
        beyond->Receive(Core::Attribute(name, Core::AttributeValue(name == UNIQUE_ID ? std::string("BEYOND") : eight->getValueFor(name))));
    const std::string before = stateText();
    sent.clear();
    const Core::OperationReturn ret = perform(array("0"), CA::OPERATION_WRITE_MANAGE_SPARE_DRIVE, {{UNIQUE_ID, "BEYOND"}});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ret.getValueFor(Status::ATTR_NAME_STATUS));
    EXPECT_EQ(UNIQUE_ID, ret.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(before, stateText());
}

TEST_F(ArrayRepairOnHost, TheControllerRefusesADataDriveAsSpare) {
    run();
    const std::string before = stateText();
    Schema::Array& a = static_cast<Schema::Array&>(*array("0"));
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(0);
    Core::OperationReturn ret;
    ASSERT_TRUE(DeviceCommandReturn::executeCommand(sense, a, ret) && ret);
    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> config = sense.payload();
    PhysicalDriveMap spares(a);
    spares.set(static_cast<Schema::PhysicalDrive&>(*drive("5")).physicalDriveNumber());
    LogicalDriveConfigSpareDriveMap(spares, a).WriteTo(config);
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(0, *config);
    DeviceCommandReturn::executeCommand(set, a, ret);
    EXPECT_FALSE(ret);
    EXPECT_EQ(before, stateText());
}

TEST_F(ArrayRepairOnHost, SpareModeWritesParametersAndRaid0SparesInItsOrder) {
    // A recovering array refuses a mode switch: here every array is healthy.
    scenario.controllers[0].drives[5].state = "OK";
    scenario.controllers[0].arrays[1].logicalDrives[0].status = "OK";
    run();
    ASSERT_TRUE(controller()->hasAttributeAndIs(SAC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, SAC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED));
    ASSERT_TRUE(perform(controller(), CAC::OPERATION_WRITE_SET_SPARE_MODE,
                        {{CAC::ATTR_NAME_SPARE_MODE, CAC::ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD}}));
    // On: the parameters first, then the RAID 0 logical drive's block.
    EXPECT_EQ(std::vector<std::uint8_t>({0x64, 0x63, 0x51}), sent);
    run();
    EXPECT_TRUE(controller()->hasAttributeAndIs(SAC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, SAC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED));
    EXPECT_EQ(PD::ATTR_VALUE_DRIVE_TYPE_SPARE, driveType("12"));
    ASSERT_TRUE(perform(controller(), CAC::OPERATION_WRITE_SET_SPARE_MODE, {{CAC::ATTR_NAME_SPARE_MODE, CAC::ATTR_VALUE_SPARE_MODE_LEGACY}}));
    // Off: the block first, then the parameters.
    EXPECT_EQ(std::vector<std::uint8_t>({0x64, 0x51, 0x63}), sent);
    run();
    EXPECT_TRUE(controller()->hasAttributeAndIs(SAC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, SAC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED));
    // Already off: only the sense.
    Core::OperationReturn scratch(Status::ATTR_VALUE_STATUS_SUCCESS);
    Operations::WriteSetSpareMode::TurnOffPredictiveSpareMode(static_cast<Schema::ArrayController&>(*controller()), scratch);
    EXPECT_TRUE(scratch);
    EXPECT_EQ(std::vector<std::uint8_t>({0x64}), sent);
    // The mode in force: nothing sent.
    sent.clear();
    EXPECT_TRUE(perform(controller(), CAC::OPERATION_WRITE_SET_SPARE_MODE, {{CAC::ATTR_NAME_SPARE_MODE, CAC::ATTR_VALUE_SPARE_MODE_LEGACY}}));
    EXPECT_TRUE(sent.empty());
    const Core::OperationReturn bad = perform(controller(), CAC::OPERATION_WRITE_SET_SPARE_MODE, {{CAC::ATTR_NAME_SPARE_MODE, "ATTR_VALUE_SPARE_MODE_SOMETIMES"}});
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, bad.getValueFor(Status::ATTR_NAME_STATUS));
}

TEST_F(ArrayRepairOnHost, MissingDrivesCountWhenEveryLogicalDriveAgrees) {
    load("array-repair-missing.json");
    const struct Case {
        std::uint16_t first, second;
        unsigned short verified;
    } cases[] = {{1, 1, 1}, {1, 2, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        scenario.controllers[0].arrays[0].logicalDrives[0].missingDrives = c.first;
        scenario.controllers[0].arrays[0].logicalDrives[1].missingDrives = c.second;
        run();
        ASSERT_TRUE(controller()->hasAttributeAndIsTrue(SAC::ATTR_NAME_MISSING_DRIVE_COUNT_SUPPORTED));
        EXPECT_EQ(c.verified, Operations::WriteHealArray::getVerifiedMissingDriveCount(&static_cast<Schema::Array&>(*array("0"))))
            << c.first << "/" << c.second;
    }
    // The verified count asks for one replacement, not marked as a default.
    for (Sim::LogicalDrive& ld : scenario.controllers[0].arrays[0].logicalDrives)
        ld.missingDrives = 1;
    run();
    Operations::WriteHealArray heal;
    const Common::shared_ptr<Core::Capability> offered = heal.getCapabilityPtr(array("0"));
    ASSERT_EQ(1u, offered->size());
    const Common::shared_ptr<Core::Capability> drives = *offered->beginChild();
    EXPECT_EQ("1", drives->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM));
    ASSERT_EQ(1u, drives->size());
    EXPECT_FALSE((*drives->beginChild())->hasAttribute(CAP::ATTR_NAME_DEFAULT_VALUE));
}

TEST_F(ArrayRepairOnHost, ClearingTheConfigurationSwitchesPredictiveSpareRebuildOff) {
    scenario.controllers[0].drives[5].state = "OK";
    scenario.controllers[0].arrays[1].logicalDrives[0].status = "OK";
    run();
    ASSERT_TRUE(perform(controller(), CAC::OPERATION_WRITE_SET_SPARE_MODE,
                        {{CAC::ATTR_NAME_SPARE_MODE, CAC::ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD}}));
    run();
    ASSERT_TRUE(controller()->hasAttributeAndIs(SAC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, SAC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED));
    const Core::OperationReturn ret = perform(controller(), CAC::OPERATION_WRITE_CLEAR_CONFIGURATION, {});
    ASSERT_TRUE(ret) << ret.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON);
    run();
    EXPECT_TRUE(controller()->hasAttributeAndIs(SAC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, SAC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED));
    EXPECT_TRUE(all(SA::ATTR_VALUE_TYPE_ARRAY).empty());
}

} // namespace
