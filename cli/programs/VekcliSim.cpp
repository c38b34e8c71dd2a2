// The console on the simulated host of VEKCLI_SIM_SCENARIO and VEKCLI_SIM_STATE.

#include <cstdio>
#include <memory>
#include <string>

#include "cli/ConsoleMain.h"
#include "sim/Host.h"

int main(int argc, char** argv) {
    std::string error;
    std::unique_ptr<Sim::Host> host = Sim::Host::FromSetting(error);
    if (!host) {
        std::fprintf(stderr, "vekcli-sim: %s\n", error.c_str());
        return 1;
    }
    host->Install();
    return VEKCLI::Main(argc, argv);
}
