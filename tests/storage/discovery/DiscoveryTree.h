#ifndef VEK_TESTS_STORAGE_DISCOVERY_DISCOVERYTREE_H
#define VEK_TESTS_STORAGE_DISCOVERY_DISCOVERYTREE_H

// The controller-discovery scenario on the simulated host, with the
// console's start-up lists and stand-ins for the operations not built yet,
// rescanned as the console rescans.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "command/ReadCommandCache.h"
#include "common/ControllerSupport.h"
#include "common/OperationRegistration.h"
#include "sim/host/Host.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/registration/RegistrationTable.h"
#include "storage/schema/ModRoot.h"
#include "tests/foundation/TempDirTest.h"
#include "tests/TestData.h"
#include "tests/command/FreshCommandCache.h"

namespace DiscoveryTree {

namespace SM = Interface::StorageMod;
namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace LD = Interface::StorageMod::LogicalDrive;
typedef Common::shared_ptr<Core::Device> DevicePtr;

// Until the controller and logical drive readers are built, what they
// would publish before discovery reads it: the controller's status and
// logical drive count, each logical drive's RAID level.
class ReaderStandIn : public Core::DeviceOperation {
public:
    explicit ReaderStandIn(const std::string& name) : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT), m_name(name) {}
    Core::OperationReturn visit(Core::Device& device) override {
        if (m_name == AC::OPERATION_READ_ARRAY_CONTROLLER_INFO) {
            publish(device, AC::ATTR_NAME_STATUS, AC::ATTR_VALUE_STATUS_OK);
            publish(device, AC::ATTR_NAME_LOGICAL_DRIVE_COUNT, "3");
        }
        if (m_name == LD::OPERATION_READ_LOGICAL_DRIVE_INFO)
            publish(device, LD::ATTR_NAME_RAID,
                    device.getValueFor(LD::ATTR_NAME_DRIVE_NUMBER) == "2" ? LD::ATTR_VALUE_RAID_1 : "ATTR_VALUE_RAID_5");
        return Core::OperationReturn();
    }

protected:
    std::string nameImpl() const override { return m_name; }
    unsigned int eTypeImpl() const override { return TYPE_READ; }

private:
    static void publish(Core::Device& device, const char* name, const char* value) {
        device.Receive(Core::Attribute(name, Core::AttributeValue(std::string(value))));
    }
    std::string m_name;
};

// Every other operation that is not built yet: inert.
class Inert : public Core::DeviceOperation {
public:
    explicit Inert(const std::string& name) : Core::DeviceOperation(TYPE_MODIFIER_NONE), m_name(name) {}
    Core::OperationReturn visit(Core::Device&) override { return Core::OperationReturn(); }

protected:
    std::string nameImpl() const override { return m_name; }
    unsigned int eTypeImpl() const override { return TYPE_WRITE; }

private:
    std::string m_name;
};

class StandInCreator : public DeviceOperationCreatorBase {
public:
    explicit StandInCreator(const std::string& name) : m_name(name) {}
    Common::shared_ptr<Core::DeviceOperation> createOperationPtr() override {
        if (m_name == AC::OPERATION_READ_ARRAY_CONTROLLER_INFO || m_name == LD::OPERATION_READ_LOGICAL_DRIVE_INFO)
            return Common::shared_ptr<Core::DeviceOperation>(new ReaderStandIn(m_name));
        return Common::shared_ptr<Core::DeviceOperation>(new Inert(m_name));
    }

private:
    std::string m_name;
};

inline Registration::CreatorPtr standIn(const Registration::Row& row) {
    return Registration::CreatorPtr(new StandInCreator(row.operation));
}

inline Sim::Scenario loadScenario(const std::string& file = "controller-discovery.json") {
    Sim::Scenario s;
    std::string error;
    EXPECT_TRUE(Sim::Scenario::Load(TestDataPath("sim/" + file), s, error))
        << error;
    return s;
}

// A root over the installed host, re-enumerated once with the program's
// operations.
inline DevicePtr reenumeratedRoot() {
    Registration::SetStandInMaker(standIn);
    VEKCOMMON::RegisterOperationsFor("vekcli", false);
    DevicePtr root = Schema::ModRoot::Create();
    VEKCOMMON::EnableSupportedControllers(root);
    root->Reenumerate(Core::Device::ReenumeratePredicate());
    return root;
}

class ControllerDiscoveryTree : public TempDirTest {
protected:
    ControllerDiscoveryTree() : sim(loadScenario()) {}
    explicit ControllerDiscoveryTree(const std::string& file) : sim(loadScenario(file)) {}

    void SetUp() override {
        TempDirTest::SetUp();
        // Answers and adapter lists cached by an earlier test's host are
        // not this host's.
        ResetCommandCache();
        sim.Install();
        Registration::SetStandInMaker(standIn);
        VEKCOMMON::RegisterOperationsFor("vekcli", false);
        root = Schema::ModRoot::Create();
        VEKCOMMON::EnableSupportedControllers(root);
        // Discovery reads uncached: tests change the host's answers under
        // the tree and read them again.
    }
    void TearDown() override {
        ResetCommandCache();
        TempDirTest::TearDown();
    }

    void rescan() { root->Reenumerate(Core::Device::ReenumeratePredicate()); }

    Sim::Host sim;
    DevicePtr root;
};

} // namespace DiscoveryTree

#endif
