/*
 * Runs the simulated host with a transformation scenario and lists chosen controller commands as
 * pairs of opcode and unit. SetUp installs the host, wraps the watched handlers and only then
 * discovers, since discovery ends by emptying `sent`. Tests then read the list directly or through
 * count.
 */
#ifndef VEK_TESTS_CONFIG_TRANSFORMATIONFIXTURE_H
#define VEK_TESTS_CONFIG_TRANSFORMATIONFIXTURE_H

// The transformation scenario on the simulated host with a state file, the
// program's operations and a discovered tree; the controller commands sent
// are recorded by opcode.

#include <string>
#include <utility>
#include <vector>

#include "config/transform/VirtualArray.h"
#include "tests/config/SimulatedHostFixture.h"

namespace TransformationTest {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace A = Interface::StorageMod::Array;
typedef Common::shared_ptr<Core::Device> DevicePtr;

inline Sim::Scenario scenario(const std::string& file = "transformation.json") { return SimulatedHost::scenario(file); }

class OnHost : public SimulatedHost::OnHost<std::pair<std::uint8_t, std::uint16_t> > {
protected:
    typedef SimulatedHost::OnHost<std::pair<std::uint8_t, std::uint16_t> > HostFixture;

    OnHost() : sim(scenario()) {}
    explicit OnHost(const std::string& file) : sim(scenario(file)) {}
    // Another scenario, and further write opcodes to record.
    OnHost(const Sim::Scenario& other, std::vector<std::uint8_t> moreWrites) : sim(other), watched(std::move(moreWrites)) {}

    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(install(sim));
        // These three are watched in every test; 0x50 is registered as a read and the rest as
        // writes. An opcode passed in `moreWrites` must not repeat one of them, or it would be
        // wrapped and counted twice.
        watched.insert(watched.begin(), {0x50, 0x51, 0x54});
        for (std::uint8_t opcode : watched)
            SimulatedHost::intercept(sim, opcode != 0x50, opcode, [this, opcode](Sim::Request& r, Sim::Answer& a, const Sim::Handler& handler) {
                sent.push_back({opcode, r.frame.unit});
                handler(r, a);
            });
        discover();
        VirtualArrayFactory::clear();
    }
    void TearDown() override {
        VirtualArrayFactory::clear();
        HostFixture::TearDown();
    }

    std::size_t count(std::uint8_t opcode) const {
        std::size_t n = 0;
        for (const auto& s : sent) n += s.first == opcode ? 1 : 0;
        return n;
    }

    // Destroyed before the base class members, so the tree held there has to be released in
    // TearDown.
    Sim::Host sim;
    std::vector<std::uint8_t> watched;
};

} // namespace TransformationTest

#endif
