// One console line on the default scenario: synonyms, parsing, target
// selection and the engine's parameter checks, with nothing performed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "cli/console/CError.h"
#include "cli/language/CLIHelpers.h"
#include "cli/console/CLIPrinter.h"
#include "cli/console/CommandLibrary.h"
#include "cli/commands/StorageCLI.h"
#include "cli/helpers/StorageUTILS.h"
#include "foundation/OutputStream.h"
#include "sim/host/Host.h"

namespace {

// The longest line the console reads without its line editor.
const std::size_t kLineLimit = 1023;

// The simulated host of the default scenario, without a state file, and the
// browsing layer started on it, once.
void Start() {
    static const bool started = [] {
        char locks[] = "/tmp/vekcli-fuzz-locks-XXXXXX";
        if (!::mkdtemp(locks))
            std::abort();
        ::setenv("VEKCLI_SIM_SCENARIO", VEK_SOURCE_DIR "/sim/scenarios/default.json", 1);
        ::setenv("VEKCLI_SIM_LOCKS", locks, 1);
        ::setenv("VEKCLI_SIM_STATE", "", 1);   // no state file
        std::string error;
        static std::unique_ptr<Sim::Host> host = Sim::Host::FromSetting(error);
        if (!host)
            std::abort();
        host->Install();
        return VEKSCL::SCLInitialize("vekcli", false, false, false, false, true, true, false, false);
    }();
    if (!started)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Start();
    std::string line(reinterpret_cast<const char*>(data), size < kLineLimit ? size : kLineLimit);
    line = line.substr(0, line.find_first_of(std::string("\n\0", 2)));
    line.erase(0, line.find_first_not_of(' '));
    Common::OutputStreamToBuffer out;
    CLIPrinter printer(&out);
    StorageUTILS utils(printer, false);
    std::string command = CLI_HELPERS::ReplaceSynonyms(line);
    command.erase(0, command.find_first_not_of(' '));
    // The console ends on these before any engine sees them.
    if (command.empty() || command == "exit" || command == "quit")
        return 0;
    CError::m_nErrorCode = 0;
    CError::m_shouldExitOnError = false;
    StorageCLI engine(printer, &utils);
    engine.SetCheckOnly(true);
    engine.SetReadOnlyMode(CLI_HELPERS::isReadOperation(command));
    bool report = false;
    engine.ExecuteCommandLine(command, report);
    return 0;
}
