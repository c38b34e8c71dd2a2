/*
 * Settles from the environment which scenario file the simulator reads and which file keeps its
 * state. The scenario is a given path or the first candidate that exists. The state is a given
 * path or a file named by the scenario's digest in a per-user folder, which is made and checked
 * before the path is handed out. The digest thus has to be known before the state path is asked
 * for. Failures come back as false with a message for the user.
 */
#include "sim/host/SimSetting.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Sim {

namespace {

const char* const kScenarioVariable = "VEKCLI_SIM_SCENARIO";
const char* const kStateVariable = "VEKCLI_SIM_STATE";

// Follows symbolic links, so a link to a regular file counts; a path that cannot be examined does
// not.
bool IsFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Makes each missing folder of `path` (mode 0700); an existing one must be a
// folder that is no symbolic link. The last one, which holds the state,
// must be the user's own and writable by the user alone: the state in it is
// trusted.
bool MakeFolders(const std::string& path, std::string& error) {
    // Takes the path one prefix at a time: "/a/b" gives "/a", then "/a/b". Starting at 1 skips the
    // root's slash.
    for (std::string::size_type end = 1; end != std::string::npos && end <= path.size();) {
        end = path.find('/', end);
        const std::string folder = path.substr(0, end);
        if (end != std::string::npos) ++end;
        struct stat st;
        // EEXIST is accepted because another process may make the folder between the two calls;
        // the checks below then apply to what is there.
        if (::lstat(folder.c_str(), &st) != 0 && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "state folder " + folder + " cannot be made: " + std::strerror(errno);
            return false;
        }
        if (::lstat(folder.c_str(), &st) != 0) {
            error = "state folder " + folder + " cannot be made: " + std::strerror(errno);
            return false;
        }
        if (S_ISLNK(st.st_mode)) {
            error = "state folder " + folder + " is a symbolic link; refused";
            return false;
        }
        if (!S_ISDIR(st.st_mode)) {
            error = "state folder " + folder + " is not a folder";
            return false;
        }
        // Folders above the last may belong to others, as "/home" belongs to root, so owner and
        // write bits are checked on the last one only.
        if (end != std::string::npos) continue;
        if (st.st_uid != ::geteuid()) {
            error = "state folder " + folder + " is owned by another user (uid " + std::to_string(st.st_uid) +
                    "); refused";
            return false;
        }
        if (st.st_mode & (S_IWGRP | S_IWOTH)) {
            error = "state folder " + folder + " is writable by group or others; refused";
            return false;
        }
    }
    return true;
}

} // namespace

// A path from the environment is taken without looking for the file, and the candidates are then
// not tried. An empty variable counts as unset.
bool SimSetting::ScenarioPath(const std::vector<std::string>& candidates, std::string& path, std::string& error) {
    const char* given = std::getenv(kScenarioVariable);
    if (given && *given) {
        path = given;
        return true;
    }
    for (const std::string& candidate : candidates)
        if (!candidate.empty() && IsFile(candidate)) {
            path = candidate;
            return true;
        }
    error = std::string("no scenario file found; set ") + kScenarioVariable + " to one";
    if (!candidates.empty()) {
        error += " (looked for";
        for (const std::string& candidate : candidates)
            error += " " + candidate;
        error += ")";
    }
    return false;
}

// Relative values are passed over, so the state does not depend on the working directory; empty
// when neither variable is usable.
std::string SimSetting::StateDirectory() {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/vekcli-sim";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.local/state/vekcli-sim";
    return std::string();
}

bool SimSetting::StatePath(const std::string& digest, std::string& path, std::string& error) {
    path.clear();
    const char* given = std::getenv(kStateVariable);
    // Unlike the scenario's variable, one set to nothing counts: it gives an empty path and
    // success, meaning no changes are kept.
    if (given) {
        path = given;
        return true;
    }
    const std::string folder = StateDirectory();
    if (folder.empty()) {
        error = std::string("no home folder for the state; set ") + kStateVariable +
                " to a state file, or to nothing to keep no changes";
        return false;
    }
    if (!MakeFolders(folder, error)) return false;
    path = folder + "/" + digest + ".json";
    return true;
}

} // namespace Sim
