// Mount points and unmounting on the simulated host. A mount point is a real
// private directory, since the console writes its report files with the
// process's own file calls; an unmount takes what the medium received out
// of the directory and keeps it with the medium.

#include "sim/host/Host.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace Sim {

namespace {

// The regular files of a real directory, taken out of it.
std::map<std::string, std::string> takeFiles(const std::string& directory) {
    std::map<std::string, std::string> files;
    DIR* d = ::opendir(directory.c_str());
    if (!d)
        return files;
    std::vector<std::string> names;
    while (struct dirent* e = ::readdir(d))
        if (e->d_type == DT_REG)
            names.push_back(e->d_name);
    ::closedir(d);
    for (const std::string& name : names) {
        const std::string path = directory + "/" + name;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        files[name] = text.str();
        ::unlink(path.c_str());
    }
    return files;
}

} // namespace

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
        for (const auto& file : takeFiles(directory))
            media_[m->device][file.first] = file.second;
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
