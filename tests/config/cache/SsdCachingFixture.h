#ifndef VEK_TESTS_CONFIG_CACHE_SSDCACHINGFIXTURE_H
#define VEK_TESTS_CONFIG_CACHE_SSDCACHINGFIXTURE_H

// The SSD caching scenario on the simulated host with a state file and the
// program's operations; the cache requests (C0h) sent are recorded with
// their address and data. A case may change the scenario before start().

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/ControllerSupport.h"
#include "common/OperationRegistration.h"
#include "config/cache/SsdCachingNames.h"
#include "core/DeviceFinder.h"
#include "sim/Host.h"
#include "storage/schema/ModRoot.h"
#include "tests/foundation/TempDirTest.h"
#include "tests/config/TransformationFixture.h"

namespace SsdCachingHost {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace SA = Interface::StorageMod::Array;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
namespace Dev = Interface::ZELTMod::Device;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::DeviceOperation> OperationPtr;

struct Sent {
    std::uint32_t address;
    std::vector<std::uint8_t> data;
};

class OnHost : public TempDirTest {
protected:
    OnHost() : scenario(TransformationTest::scenario("ssd-caching.json")) {}

    void start() {
        sim.reset(new Sim::Host(scenario));
        state = dir + "/state.json";
        sim->Install();
        std::string error;
        ASSERT_TRUE(sim->AttachState(state, error)) << error;
        const Sim::Handler handler = sim->Controllers().BmicHandler(true, 0xC0);
        sim->Controllers().RegisterBmic(true, 0xC0, [this, handler](Sim::Request& r, Sim::Answer& a) {
            if ((r.frame.unit & 0xFF) == 1) {
                Sent s{r.frame.address, {}};
                if (r.command.data != nullptr)
                    s.data.assign(r.command.data, r.command.data + r.command.dataLength);
                sent.push_back(s);
            }
            handler(r, a);
        });
        VEKCOMMON::RegisterOperationsFor("vekcli", false);
        rediscover();
    }
    void SetUp() override {
        TempDirTest::SetUp();
        start();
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
    DevicePtr controller() const {
        return find(AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Dev::ATTR_NAME_TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    }
    DevicePtr logicalDrive(const char* number) const { return find(LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, LD::ATTR_NAME_DRIVE_NUMBER, number); }
    DevicePtr drive(const char* bay) const { return find(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_BAY, bay); }

    static void set(const OperationPtr& operation, const char* name, const std::string& value) {
        operation->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                               Core::DeviceOperation::NamedValue(name, Core::AttributeValue(value))));
    }
    // The caching array of the SSDs in the bays, in the tree only, with
    // its operations.
    DevicePtr createCachingArray(std::initializer_list<const char*> bays) {
        DevicePtr c = controller();
        OperationPtr create = c->getOperation(Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_CACHING_ARRAY);
        for (const char* b : bays)
            set(create, Dev::ATTR_NAME_UNIQUE_ID, drive(b)->getValueFor(Dev::ATTR_NAME_UNIQUE_ID));
        EXPECT_TRUE(static_cast<bool>(c->perform(create)));
        DevicePtr made = find(SA::ATTR_VALUE_TYPE_ARRAY, SA::ATTR_NAME_ARRAY_TYPE, SA::ATTR_VALUE_ARRAY_TYPE_CACHE);
        // As the console does: the read fills the new array's space and
        // offers its operations.
        if (made.get() != nullptr)
            made->Refresh();
        return made;
    }
    std::string stateText() const {
        std::ifstream in(state, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    Sim::Scenario scenario;
    std::unique_ptr<Sim::Host> sim;
    std::string state;
    DevicePtr root;
    std::vector<Sent> sent;
};

} // namespace SsdCachingHost

#endif
