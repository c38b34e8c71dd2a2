// The simulated host's making, installing as the host seam, and its
// start-up from the environment (scenario, state, reboot, lock folder).

#include "sim/host/Host.h"
#include "sim/host/HostNode.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sim/emulator/firmware/DeferredDriveUpdate.h"
#include "sim/host/SimSetting.h"
#include "sim/roads/Roads.h"

namespace Sim {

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

} // namespace Sim
