#ifndef VEK_TESTS_CONFIG_TRANSFORMATIONFIXTURE_H
#define VEK_TESTS_CONFIG_TRANSFORMATIONFIXTURE_H

// The transformation scenario on the simulated host with a state file, the
// program's operations and a discovered tree; the controller commands sent
// are recorded by opcode.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/ControllerSupport.h"
#include "common/OperationRegistration.h"
#include "config/transform/VirtualArray.h"
#include "core/DeviceFinder.h"
#include "sim/Host.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/ModRoot.h"
#include "tests/foundation/TempDirTest.h"

namespace TransformationTest {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace A = Interface::StorageMod::Array;
typedef Common::shared_ptr<Core::Device> DevicePtr;

inline Sim::Scenario scenario(const std::string& file = "transformation.json") {
    Sim::Scenario s;
    std::string error;
    const char* data = std::getenv("VEK_TEST_DATA");
    EXPECT_TRUE(Sim::Scenario::Load(std::string(data ? data : "tests/data") + "/sim/" + file, s, error)) << error;
    return s;
}

class OnHost : public TempDirTest {
protected:
    OnHost() : sim(scenario()) {}
    explicit OnHost(const std::string& file) : sim(scenario(file)) {}
    // Another scenario, and further write opcodes to record.
    OnHost(const Sim::Scenario& other, std::vector<std::uint8_t> moreWrites) : sim(other), watched(std::move(moreWrites)) {}

    void SetUp() override {
        TempDirTest::SetUp();
        state = dir + "/state.json";
        sim.Install();
        std::string error;
        ASSERT_TRUE(sim.AttachState(state, error)) << error;
        watched.insert(watched.begin(), {0x50, 0x51, 0x54});
        for (std::uint8_t opcode : watched) {
            const bool write = opcode != 0x50;
            const Sim::Handler handler = sim.Controllers().BmicHandler(write, opcode);
            sim.Controllers().RegisterBmic(write, opcode, [this, handler, opcode](Sim::Request& r, Sim::Answer& a) {
                sent.push_back({opcode, r.frame.unit});
                handler(r, a);
            });
        }
        VEKCOMMON::RegisterOperationsFor("vekcli", false);
        rediscover();
        VirtualArrayFactory::clear();
    }
    void TearDown() override {
        VirtualArrayFactory::clear();
        TempDirTest::TearDown();
    }

    // A new tree, as the next invocation builds it.
    void rediscover() {
        root = Schema::ModRoot::Create();
        VEKCOMMON::EnableSupportedControllers(root);
        root->Reenumerate(Core::Device::ReenumeratePredicate());
        sent.clear();
    }
    DevicePtr array(const char* number = "0") const {
        return find(A::ATTR_VALUE_TYPE_ARRAY, Interface::StorageMod::Array::ATTR_NAME_ARRAY_NUMBER, number);
    }
    DevicePtr logicalDrive(const char* number) const {
        return find(LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE, LD::ATTR_NAME_DRIVE_NUMBER, number);
    }
    DevicePtr find(const char* type, const char* name, const std::string& value) const {
        Core::DeviceFinder finder(root);
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                                                           Core::AttributeValue(std::string(type))));
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(name, Core::AttributeValue(value)));
        return finder.find(Core::DeviceFinder::DOWN);
    }
    std::string stateText() const {
        std::ifstream in(state, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::size_t count(std::uint8_t opcode) const {
        std::size_t n = 0;
        for (const auto& s : sent) n += s.first == opcode ? 1 : 0;
        return n;
    }

    Sim::Host sim;
    std::string state;
    DevicePtr root;
    std::vector<std::pair<std::uint8_t, std::uint16_t> > sent;
    std::vector<std::uint8_t> watched;
};

} // namespace TransformationTest

#endif
