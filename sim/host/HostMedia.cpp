// Mount points and unmounting on the simulated host. A mount point is a real
// private directory, since the console writes its report files with the
// process's own file calls: a mount puts what the medium holds into it, and
// an unmount takes its files and folders out again and keeps them with the
// medium.

#include "sim/host/Host.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Sim {

namespace {

const char* const kById = "/dev/disk/by-id/";

// A path below a medium's root: relative, without an empty, "." or ".."
// component, so that nothing is written outside the mount point.
bool pathOnMedium(const std::string& path) {
    for (std::string::size_type start = 0;;) {
        const std::string::size_type slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (name.empty() || name == "." || name == "..")
            return false;
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

// The regular files and folders of a real directory below `below` (empty,
// or a folder's path with its "/"), taken out of it.
void takeFiles(const std::string& directory, const std::string& below, std::map<std::string, std::string>& files) {
    DIR* d = ::opendir((directory + "/" + below).c_str());
    if (!d)
        return;
    std::vector<std::pair<std::string, unsigned char>> entries;
    while (struct dirent* e = ::readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            entries.push_back({e->d_name, e->d_type});
    ::closedir(d);
    for (const auto& entry : entries) {
        const std::string relative = below + entry.first;
        const std::string path = directory + "/" + relative;
        if (entry.second == DT_DIR) {
            files[relative + "/"] = "";
            takeFiles(directory, relative + "/", files);
            ::rmdir(path.c_str());
        } else if (entry.second == DT_REG) {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            files[relative] = text.str();
            ::unlink(path.c_str());
        }
    }
}

} // namespace

void Host::FillMount(const std::string& device, const std::string& directory) {
    auto medium = media_.find(device);
    if (medium == media_.end()) {
        medium = media_.emplace(device, std::map<std::string, std::string>()).first;
        for (const RemovableDevice& removable : scenario_.removableDevices)
            if (kById + removable.name == device)
                for (const MediumEntry& entry : removable.files)
                    if (pathOnMedium(entry.path))
                        medium->second[entry.folder ? entry.path + "/" : entry.path] = entry.contents;
    }
    for (const auto& entry : medium->second) {
        // The folders on its way, its own when it is one.
        for (std::string::size_type slash = entry.first.find('/'); slash != std::string::npos;
             slash = entry.first.find('/', slash + 1))
            ::mkdir((directory + "/" + entry.first.substr(0, slash)).c_str(), 0700);
        if (entry.first.back() != '/') {
            std::ofstream out(directory + "/" + entry.first, std::ios::binary | std::ios::trunc);
            out << entry.second;
        }
    }
}

int Host::MakeTemporaryDirectory(std::string& pathTemplate) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    std::vector<char> name(pathTemplate.begin(), pathTemplate.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        return -1;
    pathTemplate = name.data();
    AddDirectory(pathTemplate, 0700);
    return 0;
}

int Host::Unmount(const std::string& directory) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (auto m = mounts_.begin(); m != mounts_.end(); ++m) {
        if (m->directory != directory)
            continue;
        std::map<std::string, std::string>& medium = media_[m->device];
        medium.clear();
        takeFiles(directory, "", medium);
        mounts_.erase(m);
        return 0;
    }
    errno = EINVAL;
    return -1;
}

int Host::RemoveDirectory(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (::rmdir(path.c_str()) != 0)
        return -1;
    Remove(path);
    return 0;
}

std::map<std::string, std::string> Host::MediumFiles(const std::string& device) const {
    const auto found = media_.find(device);
    return found == media_.end() ? std::map<std::string, std::string>() : found->second;
}

} // namespace Sim
