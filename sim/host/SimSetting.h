#ifndef VEK_SIM_HOST_SIMSETTING_H
#define VEK_SIM_HOST_SIMSETTING_H

// Where vekcli-sim finds its scenario and keeps its state when the
// environment does not say.

#include <string>
#include <vector>

namespace Sim {

struct SimSetting {
    // VEKCLI_SIM_SCENARIO, else the first of `candidates` that is a file.
    // False with a message naming the variable when there is none.
    static bool ScenarioPath(const std::vector<std::string>& candidates, std::string& path, std::string& error);

    // VEKCLI_SIM_STATE when set (empty: no state file); else a file of the
    // user's own, one per scenario digest, below $XDG_STATE_HOME/vekcli-sim/
    // or ~/.local/state/vekcli-sim/ (made, mode 0700, when missing). False
    // with a message when that folder cannot be had, or is a link, another
    // user's or writable by group or others; `path` empty for none.
    static bool StatePath(const std::string& digest, std::string& path, std::string& error);

    // The folder of the default state files ("" without a home).
    static std::string StateDirectory();
};

} // namespace Sim

#endif
