// The console on the simulated host of VEKCLI_SIM_SCENARIO and VEKCLI_SIM_STATE.
// VEKCLI_SIM_REMOTE_DEADLINE (seconds, 1 to 3600) shortens the time a command
// may wait for a remote server, for tests of slow servers. A change that the
// state file does not keep is said on standard error; the state lock a
// command's first change takes is held until the command ends.

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/console/ConsoleMain.h"
#include "cli/console/RemoteServer.h"
#include "sim/host/Host.h"

VEKCLI_KEEP_OUT_OF_CORE_FILES_FROM_START;

namespace {

// The folder this program was started from ("" when unknown).
std::string ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return std::string();
    const std::string program(path, static_cast<std::size_t>(n));
    return program.substr(0, program.rfind('/'));
}

// The default scenario where an installed program finds it, then in the
// source tree the program was built from.
std::vector<std::string> DefaultScenarios() {
    std::vector<std::string> candidates;
    const std::string folder = ProgramFolder();
    if (!folder.empty())
        candidates.push_back(folder + "/../" VEK_SIM_INSTALLED_SCENARIOS "/default.json");
    candidates.push_back(VEK_SIM_SOURCE_SCENARIOS "/default.json");
    return candidates;
}

} // namespace

int main(int argc, char** argv) {
    VEKCLI::KeepOutOfCoreFiles();
    // Reading the scenario and the state may wait long for the state's lock:
    // a handled signal ends the run with its number meanwhile, and process
    // listings show no secret.
    const std::vector<struct sigaction> inherited = VEKCLI::SignalHandlingNow();
    VEKCLI::InstallSignalHandling();
    std::vector<std::string> arguments = VEKCLI::BlankSecretArguments(argc, argv);
    std::vector<char*> words;
    for (std::string& argument : arguments)
        words.push_back(&argument[0]);
    words.push_back(nullptr);

    std::string error;
    std::unique_ptr<Sim::Host> host = Sim::Host::FromSetting(error, DefaultScenarios());
    if (!host) {
        std::fprintf(stderr, "vekcli-sim: %s\n", error.c_str());
        return 1;
    }
    host->SetStateFailureReport([](const std::string& message) {
        std::fprintf(stderr, "vekcli-sim: %s\n", message.c_str());
    });
    host->HoldStateLock(true);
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
    // Main sets the handling again once it has read its options.
    VEKCLI::RestoreSignalHandling(inherited);
    return VEKCLI::Main(argc, words.data(), "vekcli-sim", [&host] { host->ReleaseStateLock(); });
}
