// The files a scenario places on the simulated host, such as the program's
// own install.

#include "sim/host/Host.h"

namespace Sim {

void BuildHostFiles(Host& host) {
    for (const HostFile& file : host.Model().hostFiles) {
        // Only whole paths from the root; no step back out of a folder.
        const std::string& path = file.path;
        const bool endsInParent = path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0;
        if (path.empty() || path[0] != '/' || path.find("/../") != std::string::npos || endsInParent)
            continue;
        host.AddFile(path, file.contents, file.mode);
    }
}

} // namespace Sim
