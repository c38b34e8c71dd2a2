#ifndef VEK_TESTS_SIM_STATE_STATEFIXTURE_H
#define VEK_TESTS_SIM_STATE_STATEFIXTURE_H

// What the state file tests share: a private directory, file contents, the
// text of a state and of a model, and a lowered file size limit that makes a
// save fail.

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/host/Host.h"
#include "sim/state/SavedState.h"

namespace SimTest {

// A private directory, removed with what it holds.
class TempDir {
public:
    TempDir() {
        std::string pattern = "/tmp/vek-sim-state-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        path_ = ::mkdtemp(name.data());
    }
    ~TempDir() {
        for (const std::string& n : Names())
            if (::unlink((path_ + "/" + n).c_str()) != 0) ::rmdir((path_ + "/" + n).c_str());
        ::rmdir(path_.c_str());
    }
    const std::string& Path() const { return path_; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(path_.c_str())) {
            while (dirent* e = ::readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
            ::closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void Spit(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The state a Host of `scenario` would save, with `body` as its other keys.
inline std::string StateOf(const Sim::Scenario& scenario, const std::string& body) {
    return "{\"scenarioDigest\": \"" + scenario.digest + "\"" + (body.empty() ? "" : ", " + body) + "}";
}

// Every controller's configuration as a state keeps it.
inline std::string ModelText(const Sim::Host& sim) {
    nlohmann::json j = nlohmann::json::array();
    for (const Sim::Controller& c : sim.Model().controllers) j.push_back(Sim::ConfigurationToJson(c));
    return j.dump();
}

// Lowers the limit on the size of files this process writes, so a save fails.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &limit_);
        rlimit lower = limit_;
        lower.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &limit_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit limit_{};
    void (*previous_)(int) = nullptr;
};

} // namespace SimTest

#endif
