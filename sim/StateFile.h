#ifndef VEK_SIM_STATEFILE_H
#define VEK_SIM_STATEFILE_H

// A JSON file that keeps what write commands changed, shared by every
// invocation on the simulated host. Each load-modify-save runs under an
// exclusive lock on "<path>.lock"; a save writes a temporary file in the same
// directory, syncs it and renames it over the state, so a reader sees the old
// or the new state, never a part of one.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace Sim {

class StateFile {
public:
    explicit StateFile(std::string path);

    const std::string& Path() const { return path_; }

    // Reads the state under a shared lock. A missing file is an empty object.
    bool Load(nlohmann::json& state, std::string& error) const;

    // Loads the state, lets `change` modify it and saves it, all under the
    // exclusive lock. `change` returns false to leave the file untouched.
    // A state file that cannot be read or parsed fails the update with a
    // message naming the file and is left as it is.
    bool Update(const std::function<bool(nlohmann::json&)>& change, std::string& error);

private:
    std::string path_;
};

} // namespace Sim

#endif
