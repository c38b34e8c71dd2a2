#ifndef VEK_TESTS_CONFIG_SIMULATEDHOSTFIXTURE_H
#define VEK_TESTS_CONFIG_SIMULATEDHOSTFIXTURE_H

// A scenario of the test data on the simulated host with a state file in
// the case's folder, the program's operations and a discovered tree,
// rebuilt as the next invocation builds it. A fixture keeps what it records
// of the commands sent as its own `Sent`; a new tree forgets them.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/ControllerSupport.h"
#include "common/OperationRegistration.h"
#include "core/DeviceFinder.h"
#include "sim/host/Host.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/Finders.h"
#include "storage/schema/ModRoot.h"
#include "tests/foundation/TempDirTest.h"
#include "tests/TestData.h"

namespace SimulatedHost {

// The short names the scenario cases use.
namespace Names {
namespace LD = Interface::StorageMod::LogicalDrive;
namespace SA = Interface::StorageMod::Array;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
namespace Dev = Interface::ZELTMod::Device;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::DeviceOperation> OperationPtr;
} // namespace Names

using Names::DevicePtr;

// The scenario file of the test data's sim folder.
inline Sim::Scenario scenario(const std::string& file) {
    Sim::Scenario s;
    std::string error;
    EXPECT_TRUE(Sim::Scenario::Load(TestDataPath("sim/" + file), s, error)) << error;
    return s;
}

// The data a request carries; empty when it carries none.
inline std::vector<std::uint8_t> dataOf(const Sim::Request& r) {
    if (r.command.data == nullptr)
        return {};
    return std::vector<std::uint8_t>(r.command.data, r.command.data + r.command.dataLength);
}

// Called for each request of a BMIC command with the handler it had.
typedef std::function<void(Sim::Request&, Sim::Answer&, const Sim::Handler&)> Interceptor;

inline void intercept(Sim::Host& host, bool write, std::uint8_t opcode, const Interceptor& pass) {
    const Sim::Handler handler = host.Controllers().BmicHandler(write, opcode);
    host.Controllers().RegisterBmic(write, opcode, [handler, pass](Sim::Request& r, Sim::Answer& a) { pass(r, a, handler); });
}

template <class Sent>
class OnHost : public TempDirTest {
protected:
    // The tree goes before the host that answered it.
    void TearDown() override {
        root.reset();
        TempDirTest::TearDown();
    }

    // Installs the host with the state file of that name in the case's folder.
    void install(Sim::Host& host, const std::string& name = "state.json") {
        state = dir + "/" + name;
        host.Install();
        std::string error;
        ASSERT_TRUE(host.AttachState(state, error)) << error;
    }
    // The program's operations and a first tree.
    void discover() {
        VEKCOMMON::RegisterOperationsFor("vekcli", false);
        rediscover();
    }
    // A new tree, as the next invocation builds it.
    void rediscover() {
        root = Schema::ModRoot::Create();
        VEKCOMMON::EnableSupportedControllers(root);
        root->Reenumerate(Core::Device::ReenumeratePredicate());
        sent.clear();
    }

    // The first device down the tree of the type, and with the attribute's
    // value when a name is given.
    DevicePtr find(const std::string& type, const std::string& name = std::string(),
                   const std::string& value = std::string()) const {
        const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
        if (name.empty())
            return Schema::findFirstDown(root, TYPE, type);
        return Schema::findFirstDown(root, TYPE, type, name, value);
    }
    DevicePtr controller() const { return find(Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER); }
    DevicePtr array(const char* number = "0") const {
        return find(Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, Interface::StorageMod::Array::ATTR_NAME_ARRAY_NUMBER,
                    number);
    }
    DevicePtr logicalDrive(const char* number) const {
        return find(Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
                    Interface::StorageMod::LogicalDrive::ATTR_NAME_DRIVE_NUMBER, number);
    }

    static void argue(Core::DeviceOperation& op, const char* name, const std::string& value) {
        op.SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET, Core::DeviceOperation::NamedValue(name, Core::AttributeValue(value))));
    }
    std::string stateText() const { return read(state); }

    std::string state;
    DevicePtr root;
    std::vector<Sent> sent;
};

} // namespace SimulatedHost

#endif
