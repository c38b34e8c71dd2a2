#ifndef VEK_TESTS_CONFIG_CACHEHOSTFIXTURE_H
#define VEK_TESTS_CONFIG_CACHEHOSTFIXTURE_H

// The cache-operations scenario on the simulated host with a state file and
// a discovered tree; a case may change the scenario before start(). The
// cache, parameter and flush commands sent are recorded with their data.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/config/SimulatedHostFixture.h"

namespace CacheHost {

typedef Common::shared_ptr<Core::Device> DevicePtr;

struct Sent {
    std::uint8_t opcode;
    std::vector<std::uint8_t> data;
};

class OnHost : public SimulatedHost::OnHost<Sent> {
protected:
    explicit OnHost(const char* file = "cache-operations.json") : scenario(SimulatedHost::scenario(file)) {}

    Sim::CacheStatusFields& cache() { return *scenario.controllers[0].cache; }

    void start() {
        sim.reset(new Sim::Host(scenario));
        ASSERT_NO_FATAL_FAILURE(install(*sim, "state" + std::to_string(++m_starts) + ".json"));
        for (const auto& code : std::vector<std::pair<std::uint8_t, bool> >{{0xC0, true}, {0xC1, false}, {0xC2, true}, {0x63, true}, {0x64, false}, {0x51, true}, {0x6E, true}}) {
            const std::uint8_t opcode = code.first;
            SimulatedHost::intercept(*sim, code.second, opcode, [this, opcode](Sim::Request& r, Sim::Answer& a, const Sim::Handler& handler) {
                Sent s{opcode, {}};
                if (r.command.direction == Sim::Direction::Out)
                    s.data = SimulatedHost::dataOf(r);
                sent.push_back(s);
                handler(r, a);
            });
        }
        discover();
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

private:
    int m_starts = 0;
};

} // namespace CacheHost

#endif
