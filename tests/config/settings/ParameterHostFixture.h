#ifndef VEK_TESTS_CONFIG_SETTINGS_PARAMETERHOSTFIXTURE_H
#define VEK_TESTS_CONFIG_SETTINGS_PARAMETERHOSTFIXTURE_H

// The controller-parameters scenario on the cache fixture's host, with the
// surface and MNP delay sets recorded beside the parameter block's.

#include "tests/config/CacheHostFixture.h"

namespace ParameterHost {

class OnHost : public CacheHost::OnHost {
protected:
    OnHost() {
        std::string error;
        const char* data = std::getenv("VEK_TEST_DATA");
        scenario = Sim::Scenario();
        EXPECT_TRUE(Sim::Scenario::Load(std::string(data ? data : "tests/data") + "/sim/controller-parameters.json", scenario, error))
            << error;
    }

    void start() {
        CacheHost::OnHost::start();
        const Sim::Handler sense = sim->Controllers().BmicHandler(false, 0x64);
        sim->Controllers().RegisterBmic(false, 0x64, [this, sense](Sim::Request& r, Sim::Answer& a) {
            sense(r, a);
            if (r.command.data != nullptr)
                sensed.assign(r.command.data, r.command.data + r.command.dataLength);
        });
        for (std::uint8_t opcode : {std::uint8_t(0x60), std::uint8_t(0x62)}) {
            const Sim::Handler handler = sim->Controllers().BmicHandler(true, opcode);
            sim->Controllers().RegisterBmic(true, opcode, [this, handler, opcode](Sim::Request& r, Sim::Answer& a) {
                CacheHost::Sent s{opcode, {}};
                if (r.command.data != nullptr)
                    s.data.assign(r.command.data, r.command.data + r.command.dataLength);
                sent.push_back(s);
                handler(r, a);
            });
        }
    }

    // The last parameter block the controller answered.
    std::vector<std::uint8_t> sensed;

    Sim::ParameterFields& parameters() { return *scenario.controllers[0].controllerParameters; }
    std::string attribute(const char* name) const { return controller()->getValueFor(name); }
};

} // namespace ParameterHost

#endif
