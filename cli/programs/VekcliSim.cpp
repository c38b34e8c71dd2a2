// The console on the simulated host of VEKCLI_SIM_SCENARIO and VEKCLI_SIM_STATE.
// VEKCLI_SIM_REMOTE_DEADLINE (seconds, 1 to 3600) shortens the time a command
// may wait for a remote server, for tests of slow servers.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "cli/ConsoleMain.h"
#include "cli/RemoteServer.h"
#include "sim/Host.h"

int main(int argc, char** argv) {
    std::string error;
    std::unique_ptr<Sim::Host> host = Sim::Host::FromSetting(error);
    if (!host) {
        std::fprintf(stderr, "vekcli-sim: %s\n", error.c_str());
        return 1;
    }
    host->Install();
    if (const char* deadline = std::getenv("VEKCLI_SIM_REMOTE_DEADLINE")) {
        const long seconds = std::strtol(deadline, nullptr, 10);
        if (seconds < 1 || seconds > VEKCLI::kCommandDeadlineSeconds) {
            std::fprintf(stderr, "vekcli-sim: VEKCLI_SIM_REMOTE_DEADLINE must be 1 to %d seconds\n",
                         VEKCLI::kCommandDeadlineSeconds);
            return 1;
        }
        VEKCLI::SetRemoteCommandDeadline(static_cast<int>(seconds));
    }
    return VEKCLI::Main(argc, argv);
}
