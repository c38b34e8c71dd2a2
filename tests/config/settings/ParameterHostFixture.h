#ifndef VEK_TESTS_CONFIG_SETTINGS_PARAMETERHOSTFIXTURE_H
#define VEK_TESTS_CONFIG_SETTINGS_PARAMETERHOSTFIXTURE_H

// The controller-parameters scenario on the cache fixture's host, with the
// surface and MNP delay sets recorded beside the parameter block's.

#include "tests/config/CacheHostFixture.h"

namespace ParameterHost {

class OnHost : public CacheHost::OnHost {
protected:
    OnHost() { scenario = SimulatedHost::scenario("controller-parameters.json"); }

    void start() {
        CacheHost::OnHost::start();
        SimulatedHost::intercept(*sim, false, 0x64, [this](Sim::Request& r, Sim::Answer& a, const Sim::Handler& sense) {
            sense(r, a);
            if (r.command.data != nullptr)
                sensed = SimulatedHost::dataOf(r);
        });
        for (std::uint8_t opcode : {std::uint8_t(0x60), std::uint8_t(0x62)})
            SimulatedHost::intercept(*sim, true, opcode, [this, opcode](Sim::Request& r, Sim::Answer& a, const Sim::Handler& handler) {
                sent.push_back({opcode, SimulatedHost::dataOf(r)});
                handler(r, a);
            });
    }

    // The last parameter block the controller answered.
    std::vector<std::uint8_t> sensed;

    Sim::ParameterFields& parameters() { return *scenario.controllers[0].controllerParameters; }
    std::string attribute(const char* name) const { return controller()->getValueFor(name); }
};

} // namespace ParameterHost

#endif
