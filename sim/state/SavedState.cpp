// The saved form of the model: each controller's configuration (its arrays,
// drive states and run-time state) and the host's firmware variables, as
// the state file keeps them and reads them back.

#include "sim/state/SavedState.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "sim/scenario/ArrayHealth.h"
#include "sim/scenario/ScenarioReader.h"
#include "sim/state/RunTimeState.h"

namespace Sim {

using nlohmann::json;

// Gives the form ConfigurationFromJson reads back. That reader refuses members it does not know,
// so a member added by RunTimeToJson must also be listed in RunTimeMemberNames, or a saved state
// fails to load.
json ConfigurationToJson(const Controller& c) {
    json states = json::object();
    for (const PhysicalDrive& d : c.drives) states[d.Location()] = d.state;
    json out{{"arrays", ArraysToJson(c.arrays)}, {"driveStates", states}};
    RunTimeToJson(c, out);
    return out;
}

// Works on a copy that replaces `c` only after the last check, so any failure leaves the
// controller as it was. Members that are absent keep what the controller already holds: without
// "arrays", for instance, the scenario's own arrays stay.
bool ConfigurationFromJson(const json& j, Controller& c, std::string& error) {
    std::string where = "controller " + c.serial;
    if (!j.is_object()) {
        error = where + ": must be an object";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::vector<std::string>& names = RunTimeMemberNames();
        if (it.key() != "arrays" && it.key() != "driveStates" &&
            std::find(names.begin(), names.end(), it.key()) == names.end()) {
            error = where + ": has no member \"" + it.key() + "\"";
            return false;
        }
    }
    Controller next = c;
    auto arrays = j.find("arrays");
    if (arrays != j.end() && !ReadArrays(*arrays, next.arrays, where + ".arrays", error)) return false;
    // The arrays may just have been replaced, and both the drive lookups below and RunTimeFromJson
    // need the index to match them.
    next.Reindex();
    auto states = j.find("driveStates");
    if (states != j.end()) {
        if (!states->is_object()) {
            error = where + ": \"driveStates\" must be an object";
            return false;
        }
        for (auto it = states->begin(); it != states->end(); ++it) {
            PhysicalDrive* d = next.FindDrive(it.key());
            // A drive the controller does not have is an error here, while ApplyState passes over
            // a controller the scenario lacks.
            if (!d || !it->is_string()) {
                error = where + ": drive state of " + it.key() + " does not fit the scenario";
                return false;
            }
            d->state = it->get<std::string>();
        }
    }
    // A healed logical drive has recovered by the next run unless told to
    // stay: its status is again the one its drives give, or failed when the
    // drives it rebuilt from failed first.
    for (Array& a : next.arrays)
        for (LogicalDrive& ld : a.logicalDrives)
            if (ld.healing && !ld.keepsRecovering) {
                // Needs the drive states read above, since the unit status is worked out from
                // them. A drive that gives kUnitFailed with `unitStatus` 0 is kept as "Failed";
                // with any other `unitStatus` the status is cleared, so that it follows from the
                // drives again.
                const bool lost = ld.unitStatus == 0 && UnitStatusFromDrives(next, a, ld) == kUnitFailed;
                ld.status = lost ? std::optional<std::string>("Failed") : std::nullopt;
                ld.healing = false;
                ld.healedDrives.clear();
            }
    CompleteSpareRebuilds(next);
    std::string problem;
    if (!RunTimeFromJson(j, next, problem)) {
        error = where + ": " + problem;
        return false;
    }
    // Runs last, so that it judges arrays, drive states, finished rebuilds and run-time members
    // together, as they will be used.
    if (!CheckConfiguration(next, problem)) {
        error = where + ": " + problem;
        return false;
    }
    c = std::move(next);
    return true;
}

namespace {

// The variables written in an earlier run, over the scenario's own; a
// variable the scenario no longer places is passed over.
bool ApplyFirmwareVariables(const json& state, Scenario& scenario, std::string& error) {
    auto variables = state.find("firmwareVariables");
    if (variables == state.end()) return true;
    if (!variables->is_object()) {
        error = "\"firmwareVariables\" of the state is not an object";
        return false;
    }
    for (auto it = variables->begin(); it != variables->end(); ++it) {
        // A value that is not a string becomes "?", whose odd length keeps the loop below from
        // running, so it ends in the same error as bad text.
        const std::string text = it->is_string() ? it->get<std::string>() : std::string("?");
        std::string bytes;
        for (std::size_t i = 0; i + 1 < text.size() && text.size() % 2 == 0; i += 2) {
            const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
            if (high < 0 || low < 0) break;
            bytes.push_back(static_cast<char>(high * 16 + low));
        }
        // Each pair of digits gives one byte: "0aff" gives 10 and 255, and 2 * 2 matches its 4
        // characters. An odd length or a character that is no digit leaves too few bytes, and the
        // sizes differ.
        if (bytes.size() * 2 != text.size()) {
            error = "firmware variable " + it.key() + " of the state is no hexadecimal text";
            return false;
        }
        // The path must also be a firmware variable's, so a state cannot replace the contents of
        // other host files.
        for (HostFile& f : scenario.hostFiles)
            if (f.path == it.key() && IsFirmwareVariable(f.path)) f.contents = bytes;
    }
    return true;
}

} // namespace

// All changes go to a copy of the scenario, so an error in one controller also drops the variables
// and controllers applied before it.
bool ApplyState(const json& state, Scenario& scenario, std::string& error) {
    if (!state.is_object()) {
        error = "the state is not an object";
        return false;
    }
    Scenario next = scenario;
    if (!ApplyFirmwareVariables(state, next, error)) return false;
    auto list = state.find("controllers");
    if (list != state.end()) {
        if (!list->is_object()) {
            error = "\"controllers\" of the state is not an object";
            return false;
        }
        for (auto it = list->begin(); it != list->end(); ++it) {
            Controller* c = next.FindController(it.key());
            if (!c) continue;   // a controller the scenario no longer has
            if (!ConfigurationFromJson(*it, *c, error)) return false;
        }
    }
    next.Reindex();
    scenario = std::move(next);
    return true;
}

// Updates `state` in place: entries of controllers this scenario does not name are kept.
void StoreState(const Scenario& scenario, json& state) {
    if (!state.is_object()) state = json::object();
    for (const Controller& c : scenario.controllers) StoreState(c, state);
    json variables = json::object();
    for (const HostFile& f : scenario.hostFiles)
        if (IsFirmwareVariable(f.path)) variables[f.path] = HexText(f.contents);
    // The variables are replaced as a whole, not merged. With none in the scenario, those already
    // in the state stay.
    if (!variables.empty()) state["firmwareVariables"] = variables;
}

bool IsFirmwareVariable(const std::string& path) {
    static const char kEfiVars[] = "/sys/firmware/efi/efivars/";
    // `sizeof` counts the terminating zero, hence the - 1. A path shorter than the prefix compares
    // unequal.
    return path.compare(0, sizeof kEfiVars - 1, kEfiVars) == 0;
}

void StoreState(const Controller& controller, json& state) {
    if (!state.is_object()) state = json::object();
    // Indexing creates a missing "controllers" as null, which the next line turns into an object.
    // `list` refers into `state`, so the entry set below lands there and replaces that
    // controller's earlier one whole.
    json& list = state["controllers"];
    if (!list.is_object()) list = json::object();
    list[controller.serial] = ConfigurationToJson(controller);
}

} // namespace Sim
