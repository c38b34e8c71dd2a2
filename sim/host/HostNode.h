#ifndef VEK_SIM_HOST_HOSTNODE_H
#define VEK_SIM_HOST_HOSTNODE_H

// What the host's files and calls share inside the simulated host: a node of
// the virtual file tree, an open descriptor and a resolved path.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "sim/host/Host.h"

namespace Sim {

struct Host::Node {
    FileKind kind = FileKind::Regular;
    std::uint32_t mode = 0644;
    std::uint64_t inode = 0;
    std::uint64_t rdev = 0;
    std::string data;          // file or device bytes
    std::string target;        // symlink target
    ContentFn generate;        // contents made at each read
    WriteHook onWrite;
    DeviceBinding binding;
    std::map<std::string, std::shared_ptr<Node>> children;
};

struct Host::OpenFile {
    std::shared_ptr<Node> node;
    std::string path;
    int flags = 0;
    std::uint64_t position = 0;
};

struct Host::Resolved {
    std::shared_ptr<Node> node;    // null when missing
    std::shared_ptr<Node> parent;  // directory holding the last component
    std::string name;              // the last component
    std::string canonical;         // absolute path without links, "." or ".."
    bool missingLast = false;      // only the last component is missing
};

} // namespace Sim

#endif
