#include "sim/host/Host.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "sim/roads/Roads.h"
#include "sim/host/SimSetting.h"
#include "sim/state/StateFile.h"
#include "sim/emulator/firmware/DeferredDriveUpdate.h"
#include "sim/roads/LegacyFirmware.h"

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

bool Readable(int flags) { return (flags & O_ACCMODE) != O_WRONLY; }
bool Writable(int flags) { return (flags & O_ACCMODE) != O_RDONLY; }

} // namespace

std::string JoinPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

Host::Host(Scenario scenario)
    : scenario_(std::move(scenario)), clock_(scenario_.clockStart), emulator_(*this) {
    scenario_.Reindex();
    root_ = std::make_shared<Node>();
    root_->kind = FileKind::Directory;
    root_->inode = 1;
    for (Builder install : Transports()) install(*this);
    Refresh();
}

Host::~Host() {
    Uninstall();
    for (auto& m : mappings_) ::munmap(m.first, m.second);
}

void Host::Install() {
    if (installed_) return;
    previous_ = Core::SysMod::Host::InstallHost(this);
    installed_ = true;
}

void Host::Uninstall() {
    if (!installed_) return;
    Core::SysMod::Host::InstallHost(previous_);
    installed_ = false;
    previous_ = nullptr;
}

std::unique_ptr<Host> Host::FromSetting(std::string& error, const std::vector<std::string>& scenarios) {
    std::string scenarioPath, statePath;
    Scenario scenario;
    if (!SimSetting::ScenarioPath(scenarios, scenarioPath, error) || !Scenario::Load(scenarioPath, scenario, error))
        return nullptr;
    if (!SimSetting::StatePath(scenario.digest, statePath, error)) return nullptr;
    std::unique_ptr<Host> host(new Host(std::move(scenario)));
    if (!statePath.empty() && !host->AttachState(statePath, error)) return nullptr;
    // A run that starts as after a reboot: queued deferred drive updates are applied.
    const char* reboot = std::getenv("VEKCLI_SIM_REBOOT");
    if (reboot && std::string(reboot) == "1" && !RebootWithDeferredUpdates(*host, error)) return nullptr;
    // Lock files of one run's controllers may live apart from other runs'.
    const char* lockPath = std::getenv("VEKCLI_SIM_LOCKS");
    if (lockPath && *lockPath) {
        if (*lockPath != '/') {
            error = "VEKCLI_SIM_LOCKS must be an absolute directory";
            return nullptr;
        }
        // Lock files that cannot be made would read as held by another run;
        // a folder that another user may change could hold planted ones.
        // Looked at without a trailing "/", which would follow a link.
        std::string folder = lockPath;
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        struct stat lockStatus;
        std::string problem;
        if (::lstat(folder.c_str(), &lockStatus) != 0)
            problem = std::string(": ") + std::strerror(errno);
        else if (S_ISLNK(lockStatus.st_mode))
            problem = ", which is a symbolic link";
        else if (!S_ISDIR(lockStatus.st_mode))
            problem = ", which is not a directory";
        else if (lockStatus.st_uid != ::geteuid())
            problem = ", which is owned by another user (uid " + std::to_string(lockStatus.st_uid) + ")";
        else if (lockStatus.st_mode & S_IWOTH)
            problem = ", which is writable by others";
        if (!problem.empty()) {
            error = std::string("VEKCLI_SIM_LOCKS names ") + lockPath + problem;
            return nullptr;
        }
        host->lockDirectory_ = lockPath;
        if (host->lockDirectory_.back() != '/') host->lockDirectory_ += '/';
    }
    return host;
}

// --- Scenario and state ---------------------------------------------------

namespace {

// Puts a saved state (an object) over `scenario`. A state that is not empty
// must carry the scenario's digest and name only controllers it has.
bool ApplySaved(const std::string& path, const nlohmann::json& state, Scenario& scenario, std::string& error) {
    if (state.empty()) return true;
    auto digest = state.find("scenarioDigest");
    if (digest == state.end() || !digest->is_string() || digest->get<std::string>() != scenario.digest) {
        error = StateFile::Refusal(path, "was made for another scenario");
        return false;
    }
    std::string problem;
    auto list = state.find("controllers");
    if (list != state.end() && list->is_object())
        for (auto it = list->begin(); it != list->end() && problem.empty(); ++it)
            if (!scenario.FindController(it.key())) problem = "controller " + it.key() + " is not in the scenario";
    // ApplyState leaves the scenario as it was when it fails.
    if (problem.empty() && ApplyState(state, scenario, problem)) return true;
    error = StateFile::Refusal(path, "does not fit the scenario (" + problem + ")");
    return false;
}

// A controller's configuration holds together.
bool CheckController(const Controller& c, std::string& error) {
    std::string problem;
    if (CheckConfiguration(c, problem)) return true;
    error = "controller " + c.serial + ": " + problem;
    return false;
}

bool CheckModel(const Scenario& s, std::string& error) {
    return std::all_of(s.controllers.begin(), s.controllers.end(),
                       [&](const Controller& c) { return CheckController(c, error); });
}

} // namespace

// A change prepared on a copy of what it edits: Prepare makes it from a
// model (false: refused), Store writes its part of the state and Adopt moves
// it into a model that Prepare was given or one equal to it.
class ChangeProposal {
public:
    virtual ~ChangeProposal() = default;
    virtual bool Prepare(const Scenario& model, std::string& problem) = 0;
    virtual void Store(nlohmann::json& state) const = 0;
    virtual void Adopt(Scenario& model) = 0;
    Touched touched = Touched::Nothing;
};

namespace {

class ModelProposal : public ChangeProposal {
public:
    explicit ModelProposal(const std::function<Touched(Scenario&)>& change) : change_(change) {}
    bool Prepare(const Scenario& model, std::string& problem) override {
        next_ = model;
        touched = change_(next_);
        if (touched == Touched::Nothing) return true;
        next_.Reindex();
        return CheckModel(next_, problem);
    }
    void Store(nlohmann::json& state) const override { StoreState(next_, state); }
    void Adopt(Scenario& model) override { model = std::move(next_); }

private:
    const std::function<Touched(Scenario&)>& change_;
    Scenario next_;
};

class ControllerProposal : public ChangeProposal {
public:
    ControllerProposal(std::size_t index, const std::function<Touched(Controller&)>& change)
        : index_(index), change_(change) {}
    bool Prepare(const Scenario& model, std::string& problem) override {
        touched = Touched::Nothing;
        if (index_ >= model.controllers.size()) return true;
        next_ = model.controllers[index_];
        touched = change_(next_);
        if (touched == Touched::Nothing) return true;
        next_.Reindex();
        return CheckController(next_, problem);
    }
    void Store(nlohmann::json& state) const override { StoreState(next_, state); }
    void Adopt(Scenario& model) override { model.controllers[index_] = std::move(next_); }

private:
    std::size_t index_;
    const std::function<Touched(Controller&)>& change_;
    Controller next_;
};

} // namespace

bool Host::AttachState(const std::string& path, std::string& error, std::chrono::milliseconds lockWait) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    stateHold_.Release();
    StateFile file(path, lockWait);
    nlohmann::json state;
    if (!file.Load(state, error)) return false;
    Scenario next = scenario_;
    if (!ApplySaved(path, state, next, error)) return false;
    scenario_ = std::move(next);
    statePath_ = path;
    stateLockWait_ = lockWait;
    heldState_ = std::move(state);
    Refresh();
    return true;
}

bool Host::ChangeModel(const std::function<bool(Scenario&)>& change, std::string& error) {
    return ChangeModel([&](Scenario& s) { return change(s) ? Touched::Model : Touched::Nothing; }, error);
}

bool Host::ChangeModel(const std::function<Touched(Scenario&)>& change, std::string& error) {
    ModelProposal proposal(change);
    return Commit(proposal, error);
}

bool Host::ChangeController(std::size_t index, const std::function<Touched(Controller&)>& change,
                            std::string& error) {
    ControllerProposal proposal(index, change);
    return Commit(proposal, error);
}

bool Host::Commit(ChangeProposal& proposal, std::string& error) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (statePath_.empty()) {
        if (!proposal.Prepare(scenario_, error)) return false;
        if (proposal.touched == Touched::Nothing) return true;
        proposal.Adopt(scenario_);
        if (proposal.touched == Touched::Model) Refresh();
        return true;
    }
    // A state other than the one this host holds was saved by another: it
    // is applied first, and the whole model is saved over it.
    bool elsewhere = false;
    bool refused = false;   // by the change's own check, not for the state file's sake
    Scenario latest;
    nlohmann::json saved;
    StateFile file(statePath_, stateLockWait_);
    const bool kept = file.Update(
        [&](nlohmann::json& state, std::string& problem) {
            elsewhere = state != heldState_;
            if (elsewhere) {
                latest = scenario_;
                if (!ApplySaved(statePath_, state, latest, problem)) return StateFile::Change::Refuse;
            }
            refused = !proposal.Prepare(elsewhere ? latest : scenario_, problem);
            if (refused) return StateFile::Change::Refuse;
            if (proposal.touched == Touched::Nothing) {
                saved = state;
                return StateFile::Change::Keep;
            }
            if (elsewhere) {
                proposal.Adopt(latest);
                StoreState(latest, state);
            } else {
                proposal.Store(state);
            }
            state["scenarioDigest"] = scenario_.digest;
            saved = state;
            return StateFile::Change::Save;
        },
        error, holdStateLock_ ? &stateHold_ : nullptr);
    if (!kept) {
        if (!refused && stateFailureReport_) stateFailureReport_(error + "; the change was not kept");
        return false;
    }
    heldState_ = std::move(saved);
    if (elsewhere) scenario_ = std::move(latest);
    else if (proposal.touched != Touched::Nothing) proposal.Adopt(scenario_);
    if (elsewhere || proposal.touched == Touched::Model) Refresh();
    return true;
}

void Host::SetStateFailureReport(std::function<void(const std::string&)> report) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    stateFailureReport_ = std::move(report);
}

void Host::HoldStateLock(bool hold) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    holdStateLock_ = hold;
    if (!hold) stateHold_.Release();
}

void Host::ReleaseStateLock() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    stateHold_.Release();
}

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

// --- The seam: files --------------------------------------------------------

bool Host::ReadFile(const std::string& path, std::string& contents) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    if (!ResolveOrFail(path, true, r)) return false;
    if (r.node->kind == FileKind::Directory) {
        errno = EISDIR;
        return false;
    }
    std::string scratch;
    contents = NodeBytes(*r.node, scratch);
    return true;
}

bool Host::ListDirectory(const std::string& path, std::vector<std::string>& names) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    if (!ResolveOrFail(path, true, r)) return false;
    if (r.node->kind != FileKind::Directory) {
        errno = ENOTDIR;
        return false;
    }
    for (const auto& c : r.node->children) names.push_back(c.first);
    return true;
}

int Host::Stat(const std::string& path, FileStatus& status) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    if (!ResolveOrFail(path, true, r)) return -1;
    FillStatus(*r.node, status);
    return 0;
}

int Host::LStat(const std::string& path, FileStatus& status) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    if (!ResolveOrFail(path, false, r)) return -1;
    FillStatus(*r.node, status);
    return 0;
}

bool Host::ReadLink(const std::string& path, std::string& target) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    if (!ResolveOrFail(path, false, r)) return false;
    if (r.node->kind != FileKind::Symlink) {
        errno = EINVAL;
        return false;
    }
    target = r.node->target;
    return true;
}

bool Host::RealPath(const std::string& path, std::string& resolved) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    if (!ResolveOrFail(path, true, r)) return false;
    resolved = r.canonical;
    return true;
}

int Host::Access(const std::string& path, int mode) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    if (!ResolveOrFail(path, true, r)) return -1;
    // The console runs as root: only execution needs a permission bit.
    if ((mode & X_OK) && r.node->kind != FileKind::Directory && (r.node->mode & 0111) == 0) {
        errno = EACCES;
        return -1;
    }
    return 0;
}

bool Host::WriteFile(const std::string& path, const std::string& contents, bool append) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    int e = 0;
    std::shared_ptr<Node> node;
    if (Resolve(path, true, r, e)) {
        node = r.node;
        if (node->kind == FileKind::Directory) {
            errno = EISDIR;
            return false;
        }
    } else if (r.missingLast && r.parent && r.parent->kind == FileKind::Directory) {
        node = std::make_shared<Node>();
        node->kind = FileKind::Regular;
        node->mode = 0644;
        node->inode = nextInode_++;
        r.parent->children[r.name] = node;
    } else {
        errno = e;
        return false;
    }
    if (append) {
        if (node->generate) node->data = node->generate(*this);
        node->data += contents;
    } else {
        node->data = contents;
    }
    node->generate = nullptr;
    Written(node);
    return true;
}

int Host::Unlink(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    if (!ResolveOrFail(path, false, r)) return -1;
    if (r.node->kind == FileKind::Directory) {
        errno = EISDIR;
        return -1;
    }
    r.parent->children.erase(r.name);
    return 0;
}

int Host::PlaceNode(const std::string& path, const std::shared_ptr<Node>& node) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    int e = 0;
    if (Resolve(path, false, r, e)) {
        errno = EEXIST;
        return -1;
    }
    if (!r.missingLast || !r.parent || r.parent->kind != FileKind::Directory) {
        errno = e;
        return -1;
    }
    node->inode = nextInode_++;
    r.parent->children[r.name] = node;
    return 0;
}

int Host::MakeCharDevice(const std::string& path, unsigned major, unsigned minor) {
    auto n = std::make_shared<Node>();
    n->kind = FileKind::CharDevice;
    n->mode = 0;
    n->rdev = makedev(major, minor);
    return PlaceNode(path, n);
}

int Host::MakeDirectory(const std::string& path, std::uint32_t mode) {
    auto n = std::make_shared<Node>();
    n->kind = FileKind::Directory;
    n->mode = mode & 07777;
    return PlaceNode(path, n);
}

int Host::Mount(const std::string& device, const std::string& directory, const std::string& type) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    FileStatus node, target;
    if (Stat(device, node) != 0 || Stat(directory, target) != 0) return -1;
    if (node.kind != FileKind::BlockDevice) {
        errno = ENOTBLK;
        return -1;
    }
    if (target.kind != FileKind::Directory) {
        errno = ENOTDIR;
        return -1;
    }
    for (const MountRecord& m : mounts_)
        if (m.device == device || m.directory == directory) {
            errno = EBUSY;
            return -1;
        }
    mounts_.push_back({device, directory, type});
    return 0;
}

bool Host::IsMountedOn(const std::string& device, const std::string& directory) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (const MountRecord& m : mounts_)
        if (m.device == device && m.directory == directory) return true;
    return false;
}

// --- The seam: descriptors --------------------------------------------------

int Host::Open(const std::string& path, int flags) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Resolved r;
    int e = 0;
    bool found = Resolve(path, (flags & O_NOFOLLOW) == 0, r, e);
    std::shared_ptr<Node> node;
    if (found) {
        node = r.node;
        if ((flags & O_CREAT) && (flags & O_EXCL)) {
            errno = EEXIST;
            return -1;
        }
        if (node->kind == FileKind::Symlink) {   // O_NOFOLLOW on a link
            errno = ELOOP;
            return -1;
        }
        if ((flags & O_DIRECTORY) && node->kind != FileKind::Directory) {
            errno = ENOTDIR;
            return -1;
        }
        if (node->kind == FileKind::Directory && Writable(flags)) {
            errno = EISDIR;
            return -1;
        }
        if ((flags & O_TRUNC) && Writable(flags) && node->kind == FileKind::Regular) {
            node->data.clear();
            node->generate = nullptr;
        }
    } else if ((flags & O_CREAT) && r.missingLast && r.parent && r.parent->kind == FileKind::Directory) {
        node = std::make_shared<Node>();
        node->kind = FileKind::Regular;
        node->mode = 0644;
        node->inode = nextInode_++;
        r.parent->children[r.name] = node;
    } else {
        errno = e;
        return -1;
    }
    auto file = std::make_shared<OpenFile>();
    file->node = node;
    file->path = path;
    file->flags = flags;
    int fd = nextFd_++;
    files_[fd] = file;
    return fd;
}

int Host::Close(int fd) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (files_.erase(fd) == 0) {
        errno = EBADF;
        return -1;
    }
    return 0;
}

Host::OpenFile* Host::OpenForTransfer(int fd, bool write) {
    auto it = files_.find(fd);
    if (it == files_.end() || !(write ? Writable(it->second->flags) : Readable(it->second->flags))) {
        errno = EBADF;
        return nullptr;
    }
    if (it->second->node->kind == FileKind::Directory) {
        errno = EISDIR;
        return nullptr;
    }
    return it->second.get();
}

ssize_t Host::Read(int fd, void* buffer, std::size_t length) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    OpenFile* open = OpenForTransfer(fd, false);
    if (!open) return -1;
    OpenFile& f = *open;
    std::string scratch;
    const std::string& bytes = NodeBytes(*f.node, scratch);
    if (f.position >= bytes.size()) return 0;
    std::size_t n = std::min<std::size_t>(length, bytes.size() - f.position);
    if (n) std::memcpy(buffer, bytes.data() + f.position, n);
    f.position += n;
    return static_cast<ssize_t>(n);
}

ssize_t Host::Write(int fd, const void* buffer, std::size_t length) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    OpenFile* open = OpenForTransfer(fd, true);
    if (!open) return -1;
    OpenFile& f = *open;
    std::string& data = f.node->data;
    if (f.node->generate) {
        data = f.node->generate(*this);
        f.node->generate = nullptr;
    }
    if (f.flags & O_APPEND) f.position = data.size();
    if (data.size() < f.position + length) data.resize(f.position + length, '\0');
    if (length) data.replace(f.position, length, static_cast<const char*>(buffer), length);
    f.position += length;
    Written(f.node);
    return static_cast<ssize_t>(length);
}

off_t Host::Seek(int fd, off_t offset, int whence) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = files_.find(fd);
    if (it == files_.end()) {
        errno = EBADF;
        return -1;
    }
    OpenFile& f = *it->second;
    off_t base = 0;
    switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<off_t>(f.position); break;
    case SEEK_END: {
        std::string scratch;
        base = static_cast<off_t>(NodeBytes(*f.node, scratch).size());
        break;
    }
    default: errno = EINVAL; return -1;
    }
    if (offset < -base) {
        errno = EINVAL;
        return -1;
    }
    f.position = static_cast<std::uint64_t>(base + offset);
    return static_cast<off_t>(f.position);
}

void* Host::Map(std::size_t length, int prot, int flags, int fd, off_t offset) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (length == 0 || offset < 0) {
        errno = EINVAL;
        return MAP_FAILED;
    }
    std::string scratch;
    const std::string* source = &scratch;
    if (!(flags & MAP_ANONYMOUS)) {
        auto it = files_.find(fd);
        if (it == files_.end()) {
            errno = EBADF;
            return MAP_FAILED;
        }
        if (it->second->node->kind == FileKind::Directory) {
            errno = ENODEV;
            return MAP_FAILED;
        }
        source = &NodeBytes(*it->second->node, scratch);
    }
    const std::string& bytes = *source;
    // A private copy of the node's bytes; what lies beyond them reads as zeros.
    void* address = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED) return MAP_FAILED;
    std::uint64_t from = static_cast<std::uint64_t>(offset);
    if (from < bytes.size()) std::memcpy(address, bytes.data() + from, std::min<std::size_t>(length, bytes.size() - from));
    if (prot != (PROT_READ | PROT_WRITE)) ::mprotect(address, length, prot);
    mappings_[address] = length;
    return address;
}

int Host::Unmap(void* address, std::size_t length) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = mappings_.find(address);
    if (it == mappings_.end() || length == 0 || length > it->second) {
        errno = EINVAL;
        return -1;
    }
    ::munmap(it->first, it->second);
    mappings_.erase(it);
    return 0;
}

// --- The seam: ioctls -------------------------------------------------------

void Host::RegisterIoctl(unsigned long request, IoctlDecoder decoder) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ioctls_[request] = std::move(decoder);
}

Answer Host::Execute(const Command& command) {
    // The host before the emulator, as an ioctl takes them: a handler's change takes the host's lock.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return emulator_.Execute(command);
}

int Host::Ioctl(int fd, unsigned long request, void* arg) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = files_.find(fd);
    if (it == files_.end()) {
        errno = EBADF;
        return -1;
    }
    std::shared_ptr<OpenFile> f = it->second;
    if (f->node->kind != FileKind::CharDevice && f->node->kind != FileKind::BlockDevice) {
        errno = ENOTTY;
        return -1;
    }
    auto d = ioctls_.find(request);
    if (d == ioctls_.end()) {
        errno = ENOTTY;
        return -1;
    }
    IoctlDecoder decoder = d->second;
    DeviceBinding binding = f->node->binding;
    return decoder(*this, IoctlCall{fd, f->path, binding, request, arg});
}

// --- The seam: management interface -----------------------------------------

void Host::RegisterMgmtCallback(const std::string& apiName, std::uint64_t callbackId, MgmtCallback callback) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    drivers_[apiName][callbackId] = std::move(callback);
}

int Host::MgmtUserInit(vmk_MgmtApiSignature* signature, std::uint64_t, vmk_MgmtUserHandle* handle) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!signature || !handle) {
        errno = EINVAL;
        return EINVAL;
    }
    *handle = 0;
    std::string name(signature->name, strnlen(signature->name, sizeof signature->name));
    if (drivers_.find(name) == drivers_.end()) {
        errno = ENOENT;
        return ENOENT;
    }
    vmk_MgmtUserHandle h = nextHandle_++;
    handles_[h] = name;
    *handle = h;
    return 0;
}

int Host::MgmtUserCallbackInvoke(vmk_MgmtUserHandle handle, std::uint64_t instanceId, std::uint64_t callbackId,
                                 std::uint32_t argCount, void* const* args) {
    MgmtCallback callback;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        auto h = handles_.find(handle);
        if (h == handles_.end()) {
            errno = EINVAL;
            return EINVAL;
        }
        auto& callbacks = drivers_[h->second];
        auto c = callbacks.find(callbackId);
        if (c == callbacks.end()) {
            errno = ENOSYS;
            return ENOSYS;
        }
        callback = c->second;
    }
    return callback(*this, instanceId, argCount, args);
}

int Host::MgmtUserDestroy(vmk_MgmtUserHandle handle) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (handles_.erase(handle) == 0) {
        errno = EINVAL;
        return EINVAL;
    }
    return 0;
}

// --- The seam: vendor library -----------------------------------------------

bool Host::VendorLibraryLoad(const std::string& path, std::string& linkTarget) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return LegacyLibraryLoad(*this, path, linkTarget);
}

int Host::VendorOpenRequest(const char* path, int mode) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return LegacyOpen(*this, path, mode);
}

int Host::VendorIoctlRequest(int fd, int command, void* request, int) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return LegacyIoctl(*this, fd, command, request);
}

int Host::VendorCloseRequest(int fd) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return LegacyClose(*this, fd);
}

} // namespace Sim
