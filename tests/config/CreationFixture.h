#ifndef VEK_TESTS_CONFIG_CREATIONFIXTURE_H
#define VEK_TESTS_CONFIG_CREATIONFIXTURE_H

// The creation scenario on the simulated host with a state file, the
// program's operations and a discovered tree; the set configuration, label
// and cache writes sent are counted.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/ControllerSupport.h"
#include "common/OperationRegistration.h"
#include "config/create/CreateNames.h"
#include "core/DeviceFinder.h"
#include "sim/Host.h"
#include "storage/schema/ModRoot.h"
#include "tests/foundation/TempDirTest.h"
#include "tests/config/TransformationFixture.h"

namespace CreationTest {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace SA = Interface::StorageMod::Array;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
namespace Dev = Interface::ZELTMod::Device;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::DeviceOperation> OperationPtr;

inline Sim::Scenario scenario() { return TransformationTest::scenario("creation.json"); }

class OnHost : public TempDirTest {
protected:
    OnHost() : sim(scenario()) {}

    void SetUp() override {
        TempDirTest::SetUp();
        state = dir + "/state.json";
        sim.Install();
        std::string error;
        ASSERT_TRUE(sim.AttachState(state, error)) << error;
        for (std::uint8_t opcode : {0x51, 0x54, 0x57, 0xC0}) {
            const Sim::Handler handler = sim.Controllers().BmicHandler(true, opcode);
            sim.Controllers().RegisterBmic(true, opcode, [this, handler, opcode](Sim::Request& r, Sim::Answer& a) {
                sent.push_back(opcode);
                handler(r, a);
            });
        }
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
    DevicePtr find(const char* type, const char* name, const std::string& value) const {
        Core::DeviceFinder finder(root);
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(Dev::ATTR_NAME_TYPE, Core::AttributeValue(std::string(type))));
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(name, Core::AttributeValue(value)));
        return finder.find(Core::DeviceFinder::DOWN);
    }
    DevicePtr controller() const { return find(AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Dev::ATTR_NAME_TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER); }
    DevicePtr array(const char* number) const { return find(SA::ATTR_VALUE_TYPE_ARRAY, SA::ATTR_NAME_ARRAY_NUMBER, number); }
    DevicePtr logicalDrive(const char* number) const { return find(LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, LD::ATTR_NAME_DRIVE_NUMBER, number); }
    // The physical drive in bay `bay` of box 1I:1.
    DevicePtr bay(int bay) const {
        Core::DeviceList drives;
        Core::DeviceFinder finder(root);
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(Dev::ATTR_NAME_TYPE,
                                                                           Core::AttributeValue(std::string(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))));
        finder.find(drives, Core::DeviceFinder::DOWN);
        for (Core::DeviceList::iterator d = drives.begin(); d != drives.end(); ++d)
            if ((*d)->getValueFor(PD::ATTR_NAME_BAY) == std::to_string(bay))
                return *d;
        return DevicePtr();
    }
    std::string uniqueId(int n) const { return bay(n)->getValueFor(Dev::ATTR_NAME_UNIQUE_ID); }
    std::size_t arrays() const {
        Core::DeviceList found;
        Core::DeviceFinder finder(root);
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(Dev::ATTR_NAME_TYPE,
                                                                           Core::AttributeValue(std::string(SA::ATTR_VALUE_TYPE_ARRAY))));
        finder.find(found, Core::DeviceFinder::DOWN);
        return found.size();
    }

    static void set(const OperationPtr& operation, const char* name, const std::string& value) {
        operation->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                               Core::DeviceOperation::NamedValue(name, Core::AttributeValue(value))));
    }
    // Create array on the controller from the drives of the bays.
    Core::OperationReturn createArray(std::initializer_list<int> bays) {
        DevicePtr c = controller();
        OperationPtr create = c->getOperation(Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_ARRAY);
        for (int b : bays)
            set(create, Dev::ATTR_NAME_UNIQUE_ID, uniqueId(b));
        return c->perform(create);
    }
    std::string stateText() const {
        std::ifstream in(state, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::size_t count(std::uint8_t opcode) const {
        std::size_t n = 0;
        for (std::uint8_t s : sent) n += s == opcode ? 1 : 0;
        return n;
    }

    Sim::Host sim;
    std::string state;
    DevicePtr root;
    std::vector<std::uint8_t> sent;
};

} // namespace CreationTest

#endif
