// The server firmware's variables: a write through the seam to a variable
// file the scenario places under /sys/firmware/efi/efivars is kept in the
// model, so the next run reads what was written.

#include "sim/host/Host.h"
#include "sim/state/SavedState.h"

namespace Sim {

void BuildFirmwareVariables(Host& host) {
    for (const HostFile& file : host.Model().hostFiles) {
        if (!IsFirmwareVariable(file.path))
            continue;
        const std::string path = file.path;
        host.SetWriteHook(path, [path](Host& h, const std::string& written) {
            std::string error;
            h.ChangeModel([&path, &written](Scenario& model) {
                for (HostFile& f : model.hostFiles)
                    if (f.path == path) {
                        f.contents = written;
                        return Touched::Contents;
                    }
                return Touched::Nothing;
            }, error);
        });
    }
}

} // namespace Sim
