#ifndef VEK_TESTS_CONFIG_CACHEHOSTFIXTURE_H
#define VEK_TESTS_CONFIG_CACHEHOSTFIXTURE_H

// The cache-operations scenario on the simulated host with a state file and
// a discovered tree; a case may change the scenario before start(). The
// cache, parameter and flush commands sent are recorded with their data.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/ControllerSupport.h"
#include "common/OperationRegistration.h"
#include "core/DeviceFinder.h"
#include "sim/Host.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/ModRoot.h"
#include "tests/foundation/TempDirTest.h"

namespace CacheHost {

typedef Common::shared_ptr<Core::Device> DevicePtr;

struct Sent {
    std::uint8_t opcode;
    std::vector<std::uint8_t> data;
};

class OnHost : public TempDirTest {
protected:
    explicit OnHost(const char* file = "cache-operations.json") {
        std::string error;
        const char* data = std::getenv("VEK_TEST_DATA");
        EXPECT_TRUE(Sim::Scenario::Load(std::string(data ? data : "tests/data") + "/sim/" + file, scenario, error))
            << error;
    }

    Sim::CacheStatusFields& cache() { return *scenario.controllers[0].cache; }

    void start() {
        sim.reset(new Sim::Host(scenario));
        state = dir + "/state" + std::to_string(++m_starts) + ".json";
        sim->Install();
        std::string error;
        ASSERT_TRUE(sim->AttachState(state, error)) << error;
        for (const auto& code : std::vector<std::pair<std::uint8_t, bool> >{{0xC0, true}, {0xC1, false}, {0xC2, true}, {0x63, true}, {0x64, false}, {0x51, true}, {0x6E, true}}) {
            const std::uint8_t opcode = code.first;
            const Sim::Handler handler = sim->Controllers().BmicHandler(code.second, opcode);
            sim->Controllers().RegisterBmic(code.second, opcode, [this, handler, opcode](Sim::Request& r, Sim::Answer& a) {
                Sent s{opcode, {}};
                if (r.command.data != nullptr && r.command.direction == Sim::Direction::Out)
                    s.data.assign(r.command.data, r.command.data + r.command.dataLength);
                sent.push_back(s);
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
    DevicePtr find(const std::string& type, const std::string& name = "", const std::string& value = "") const {
        Core::DeviceFinder finder(root);
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                                                           Core::AttributeValue(type)));
        if (!name.empty())
            finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(name, Core::AttributeValue(value)));
        return finder.find(Core::DeviceFinder::DOWN);
    }
    DevicePtr controller() const { return find(Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER); }
    DevicePtr logicalDrive(const char* number) const {
        return find(Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
                    Interface::StorageMod::LogicalDrive::ATTR_NAME_DRIVE_NUMBER, number);
    }

    typedef std::vector<std::pair<Core::DeviceOperation::EnAction, std::pair<std::string, std::string> > > Arguments;

    // Performs the named operation of the controller with the arguments.
    Core::OperationReturn perform(const char* operation, const Arguments& arguments) {
        Common::shared_ptr<Core::DeviceOperation> op = controller()->getOperation(operation);
        EXPECT_TRUE(op.get()) << operation;
        if (!op.get())
            return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
        return perform(op, arguments);
    }
    // The same with an operation the controller does not offer.
    Core::OperationReturn perform(Common::shared_ptr<Core::DeviceOperation> op, const Arguments& arguments) {
        DevicePtr c = controller();
        for (const auto& a : arguments)
            op->SetArgument(Core::DeviceOperation::Argument(
                a.first, Core::DeviceOperation::NamedValue(a.second.first, Core::AttributeValue(a.second.second))));
        return c->perform(op);
    }

    std::string stateText() const { return read(state); }
    std::size_t count(std::uint8_t opcode) const {
        std::size_t n = 0;
        for (const Sent& s : sent)
            n += s.opcode == opcode ? 1 : 0;
        return n;
    }
    // The data of the last command sent with the opcode.
    std::vector<std::uint8_t> last(std::uint8_t opcode) const {
        for (auto s = sent.rbegin(); s != sent.rend(); ++s)
            if (s->opcode == opcode)
                return s->data;
        return {};
    }

    Sim::Scenario scenario;
    std::unique_ptr<Sim::Host> sim;
    std::string state;
    DevicePtr root;
    std::vector<Sent> sent;

private:
    int m_starts = 0;
};

} // namespace CacheHost

#endif
