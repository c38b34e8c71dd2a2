#ifndef VEK_TESTS_CONFIG_CREATIONFIXTURE_H
#define VEK_TESTS_CONFIG_CREATIONFIXTURE_H

// The creation scenario on the simulated host with a state file, the
// program's operations and a discovered tree; the set configuration, label
// and cache writes sent are counted.

#include <cstdint>
#include <string>
#include <vector>

#include "config/create/CreateNames.h"
#include "tests/config/SimulatedHostFixture.h"

namespace CreationTest {

using namespace SimulatedHost::Names;

inline Sim::Scenario scenario() { return SimulatedHost::scenario("creation.json"); }

class OnHost : public SimulatedHost::OnHost<std::uint8_t> {
protected:
    OnHost() : sim(scenario()) {}

    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(install(sim));
        for (std::uint8_t opcode : {0x51, 0x54, 0x57, 0xC0})
            SimulatedHost::intercept(sim, true, opcode, [this, opcode](Sim::Request& r, Sim::Answer& a, const Sim::Handler& handler) {
                sent.push_back(opcode);
                handler(r, a);
            });
        discover();
    }

    // The physical drive in bay `bay` of box 1I:1.
    DevicePtr bay(int bay) const {
        Core::DeviceList drives;
        Schema::findDown(root, Dev::ATTR_NAME_TYPE, PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, drives);
        for (Core::DeviceList::iterator d = drives.begin(); d != drives.end(); ++d)
            if ((*d)->getValueFor(PD::ATTR_NAME_BAY) == std::to_string(bay))
                return *d;
        return DevicePtr();
    }
    std::string uniqueId(int n) const { return bay(n)->getValueFor(Dev::ATTR_NAME_UNIQUE_ID); }
    std::size_t arrays() const {
        Core::DeviceList found;
        Schema::findDown(root, Dev::ATTR_NAME_TYPE, SA::ATTR_VALUE_TYPE_ARRAY, found);
        return found.size();
    }

    static void set(const OperationPtr& operation, const char* name, const std::string& value) { argue(*operation, name, value); }
    // Create array on the controller from the drives of the bays.
    Core::OperationReturn createArray(std::initializer_list<int> bays) {
        DevicePtr c = controller();
        OperationPtr create = c->getOperation(Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_ARRAY);
        for (int b : bays)
            set(create, Dev::ATTR_NAME_UNIQUE_ID, uniqueId(b));
        return c->perform(create);
    }
    std::size_t count(std::uint8_t opcode) const {
        std::size_t n = 0;
        for (std::uint8_t s : sent) n += s == opcode ? 1 : 0;
        return n;
    }

    Sim::Host sim;
};

} // namespace CreationTest

#endif
