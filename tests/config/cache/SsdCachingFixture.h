#ifndef VEK_TESTS_CONFIG_CACHE_SSDCACHINGFIXTURE_H
#define VEK_TESTS_CONFIG_CACHE_SSDCACHINGFIXTURE_H

// The SSD caching scenario on the simulated host with a state file and the
// program's operations; the cache requests (C0h) sent are recorded with
// their address and data. A case may change the scenario before start().

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/cache/SsdCachingNames.h"
#include "tests/config/SimulatedHostFixture.h"

namespace SsdCachingHost {

using namespace SimulatedHost::Names;

struct Sent {
    std::uint32_t address;
    std::vector<std::uint8_t> data;
};

class OnHost : public SimulatedHost::OnHost<Sent> {
protected:
    OnHost() : scenario(SimulatedHost::scenario("ssd-caching.json")) {}

    void start() {
        sim.reset(new Sim::Host(scenario));
        ASSERT_NO_FATAL_FAILURE(install(*sim));
        SimulatedHost::intercept(*sim, true, 0xC0, [this](Sim::Request& r, Sim::Answer& a, const Sim::Handler& handler) {
            if ((r.frame.unit & 0xFF) == 1)
                sent.push_back({r.frame.address, SimulatedHost::dataOf(r)});
            handler(r, a);
        });
        discover();
    }
    void SetUp() override {
        TempDirTest::SetUp();
        start();
    }

    DevicePtr drive(const char* bay) const { return find(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, PD::ATTR_NAME_BAY, bay); }

    static void set(const OperationPtr& operation, const char* name, const std::string& value) { argue(*operation, name, value); }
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

    Sim::Scenario scenario;
    std::unique_ptr<Sim::Host> sim;
};

} // namespace SsdCachingHost

#endif
