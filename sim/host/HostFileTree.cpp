// The simulated host's virtual file tree: its making from the model and the
// roads, path resolution, and the nodes tests and roads add, read and change.

#include "sim/host/Host.h"
#include "sim/host/HostNode.h"

#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "sim/roads/Roads.h"

namespace Sim {

namespace {

const std::uint64_t kDevice = 0x5E;   // st_dev of every simulated node

std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        if (j > i) parts.push_back(path.substr(i, j - i));
        i = j + 1;
    }
    return parts;
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += "/" + n;
    return out.empty() ? "/" : out;
}

} // namespace

void Host::Refresh() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    bool outer = !rebuilding_;
    rebuilding_ = true;
    root_ = std::make_shared<Node>();
    root_->kind = FileKind::Directory;
    root_->mode = 0755;
    root_->inode = 1;
    BuildBase();
    for (Builder road : Roads()) road(*this);
    std::vector<std::function<void()>> pinned = pinned_;
    for (const auto& addition : pinned) addition();
    if (outer) rebuilding_ = false;
}

void Host::Pin(std::function<void()> addition) {
    if (!rebuilding_) pinned_.push_back(std::move(addition));
}

void Host::BuildBase() {
    for (const char* d : {"/proc/driver", "/proc/scsi", "/proc/bus/pci", "/sys/class/scsi_host", "/sys/class/scsi_device",
                          "/sys/bus/pci/devices", "/sys/devices", "/sys/firmware", "/dev/shm", "/tmp"})
        AddDirectory(d);
    AddCharDevice("/dev/mem", 1, 1, DeviceBinding(), 0640);
    AddCharDevice("/dev/null", 1, 3, DeviceBinding(), 0666);
}

// --- File tree -------------------------------------------------------------

bool Host::Resolve(const std::string& path, bool followLast, Resolved& out, int& error) {
    out = Resolved();
    if (path.empty()) {
        error = ENOENT;
        return false;
    }
    std::deque<std::string> rest;
    for (const std::string& p : Split(path)) rest.push_back(p);
    std::vector<std::shared_ptr<Node>> nodes{root_};
    std::vector<std::string> names;
    int hops = 0;
    while (!rest.empty()) {
        std::string c = rest.front();
        rest.pop_front();
        if (c == ".") continue;
        if (c == "..") {
            if (!names.empty()) {
                nodes.pop_back();
                names.pop_back();
            }
            continue;
        }
        const std::shared_ptr<Node>& dir = nodes.back();
        if (dir->kind != FileKind::Directory) {
            error = ENOTDIR;
            return false;
        }
        auto it = dir->children.find(c);
        if (it == dir->children.end()) {
            error = ENOENT;
            if (rest.empty()) {
                out.missingLast = true;
                out.parent = dir;
                out.name = c;
                names.push_back(c);
                out.canonical = Join(names);
            }
            return false;
        }
        std::shared_ptr<Node> child = it->second;
        if (child->kind == FileKind::Symlink && (!rest.empty() || followLast)) {
            if (++hops > 40) {
                error = ELOOP;
                return false;
            }
            std::vector<std::string> target = Split(child->target);
            if (!child->target.empty() && child->target[0] == '/') {
                nodes.resize(1);
                names.clear();
            }
            for (auto t = target.rbegin(); t != target.rend(); ++t) rest.push_front(*t);
            continue;
        }
        nodes.push_back(child);
        names.push_back(c);
    }
    out.node = nodes.back();
    out.parent = nodes.size() > 1 ? nodes[nodes.size() - 2] : root_;
    out.name = names.empty() ? std::string() : names.back();
    out.canonical = Join(names);
    return true;
}

bool Host::ResolveOrFail(const std::string& path, bool followLast, Resolved& out) {
    int e = 0;
    if (Resolve(path, followLast, out, e)) return true;
    errno = e;
    return false;
}

std::shared_ptr<Host::Node> Host::MakeParents(const std::string& path, std::string& name) {
    std::vector<std::string> parts = Split(path);
    if (parts.empty()) return nullptr;
    name = parts.back();
    parts.pop_back();
    std::shared_ptr<Node> dir = root_;
    std::string sofar;
    for (const std::string& p : parts) {
        sofar = JoinPath(sofar.empty() ? "/" : sofar, p);
        if (p == "." || p == "..") {
            Resolved r;
            int e = 0;
            if (!Resolve(sofar, true, r, e) || r.node->kind != FileKind::Directory) return nullptr;
            dir = r.node;
            continue;
        }
        auto it = dir->children.find(p);
        if (it == dir->children.end()) {
            auto d = std::make_shared<Node>();
            d->kind = FileKind::Directory;
            d->mode = 0755;
            d->inode = nextInode_++;
            dir->children[p] = d;
            dir = d;
        } else if (it->second->kind == FileKind::Symlink) {
            Resolved r;
            int e = 0;
            if (!Resolve(sofar, true, r, e) || r.node->kind != FileKind::Directory) return nullptr;
            dir = r.node;
        } else if (it->second->kind == FileKind::Directory) {
            dir = it->second;
        } else {
            return nullptr;
        }
    }
    return dir;
}

void Host::Place(const std::string& path, std::shared_ptr<Node> node) {
    std::string name;
    std::shared_ptr<Node> dir = MakeParents(path, name);
    if (!dir || name == "." || name == "..") return;
    node->inode = nextInode_++;
    dir->children[name] = node;
}

void Host::AddDirectory(const std::string& path, std::uint32_t mode) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Pin([this, path, mode] { AddDirectory(path, mode); });
    Resolved r;
    int e = 0;
    if (Resolve(path, true, r, e) && r.node->kind == FileKind::Directory) {
        r.node->mode = mode;
        return;
    }
    auto n = std::make_shared<Node>();
    n->kind = FileKind::Directory;
    n->mode = mode;
    Place(path, n);
}

void Host::AddFile(const std::string& path, const std::string& contents, std::uint32_t mode) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Pin([this, path, contents, mode] { AddFile(path, contents, mode); });
    auto n = std::make_shared<Node>();
    n->kind = FileKind::Regular;
    n->mode = mode;
    n->data = contents;
    Place(path, n);
}

void Host::AddGeneratedFile(const std::string& path, ContentFn contents, std::uint32_t mode) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Pin([this, path, contents, mode] { AddGeneratedFile(path, contents, mode); });
    auto n = std::make_shared<Node>();
    n->kind = FileKind::Regular;
    n->mode = mode;
    n->generate = std::move(contents);
    Place(path, n);
}

void Host::AddSymlink(const std::string& path, const std::string& target) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Pin([this, path, target] { AddSymlink(path, target); });
    auto n = std::make_shared<Node>();
    n->kind = FileKind::Symlink;
    n->mode = 0777;
    n->target = target;
    Place(path, n);
}

void Host::AddCharDevice(const std::string& path, unsigned major, unsigned minor, DeviceBinding binding,
                         std::uint32_t mode) {
    AddDevice(FileKind::CharDevice, path, major, minor, std::move(binding), mode);
}

void Host::AddBlockDevice(const std::string& path, unsigned major, unsigned minor, DeviceBinding binding,
                          std::uint32_t mode) {
    AddDevice(FileKind::BlockDevice, path, major, minor, std::move(binding), mode);
}

void Host::AddDevice(FileKind kind, const std::string& path, unsigned major, unsigned minor, DeviceBinding binding,
                     std::uint32_t mode) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Pin([this, kind, path, major, minor, binding, mode] { AddDevice(kind, path, major, minor, binding, mode); });
    auto n = std::make_shared<Node>();
    n->kind = kind;
    n->mode = mode;
    n->rdev = makedev(major, minor);
    n->binding = std::move(binding);
    Place(path, n);
}

bool Host::SetContents(const std::string& path, const std::string& contents) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    int e = 0;
    if (!Resolve(path, true, r, e) || r.node->kind == FileKind::Directory) return false;
    r.node->data = contents;
    r.node->generate = nullptr;
    return true;
}

bool Host::Contents(const std::string& path, std::string& contents) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    int e = 0;
    if (!Resolve(path, true, r, e) || r.node->kind == FileKind::Directory) return false;
    std::string scratch;
    contents = NodeBytes(*r.node, scratch);
    return true;
}

void Host::SetWriteHook(const std::string& path, WriteHook hook) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Pin([this, path, hook] { SetWriteHook(path, hook); });
    Resolved r;
    int e = 0;
    if (Resolve(path, true, r, e)) r.node->onWrite = std::move(hook);
}

bool Host::Remove(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Pin([this, path] { Remove(path); });
    Resolved r;
    int e = 0;
    if (!Resolve(path, false, r, e) || r.node == root_) return false;
    return r.parent->children.erase(r.name) == 1;
}

bool Host::Exists(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    int e = 0;
    return Resolve(path, false, r, e);
}

void Host::AddMemory(std::uint64_t physicalAddress, const std::string& bytes) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Pin([this, physicalAddress, bytes] { AddMemory(physicalAddress, bytes); });
    Resolved r;
    int e = 0;
    if (!Resolve("/dev/mem", true, r, e)) return;
    std::string& data = r.node->data;
    if (physicalAddress > (1ull << 32)) return;   // beyond what a fixture holds
    if (data.size() < physicalAddress + bytes.size()) data.resize(physicalAddress + bytes.size(), '\0');
    data.replace(physicalAddress, bytes.size(), bytes);
}

const std::string& Host::NodeBytes(Node& node, std::string& scratch) {
    if (!node.generate) return node.data;
    scratch = node.generate(*this);
    return scratch;
}

void Host::Written(const std::shared_ptr<Node>& node) {
    if (node->onWrite) {
        WriteHook hook = node->onWrite;
        hook(*this, node->data);
    }
}

void Host::FillStatus(const Node& node, FileStatus& status) const {
    status.kind = node.kind;
    status.mode = node.mode & 07777;
    status.device = kDevice;
    status.rdevice = node.rdev;
    status.inode = node.inode;
    switch (node.kind) {
    case FileKind::Symlink: status.size = node.target.size(); break;
    case FileKind::Regular: status.size = node.generate ? 4096 : node.data.size(); break;
    default: status.size = 0;
    }
}

} // namespace Sim
