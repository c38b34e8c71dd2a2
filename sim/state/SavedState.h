#ifndef VEK_SIM_STATE_SAVEDSTATE_H
#define VEK_SIM_STATE_SAVEDSTATE_H

// The saved form of the model: what the state file keeps of each controller
// and of the host's firmware variables, written and read back.

#include <string>

#include <nlohmann/json.hpp>

#include "sim/scenario/Scenario.h"

namespace Sim {

// The part of a controller that commands change: its arrays (with their
// logical drives and spares), the states, firmware and written media of its
// drives, the firmware of its enclosures and its own, its encryption, its
// parameter block, cache configuration status and host attributes, its
// enclosures' chassis serials, register windows and switch configurations,
// and the configuration payloads and written blocks of its logical drives
// (see sim/state/RunTimeState.h).
// Reading refuses unknown members, wrong types and what does not fit the
// controller, with a message naming the member.
nlohmann::json ConfigurationToJson(const Controller& controller);
bool ConfigurationFromJson(const nlohmann::json& j, Controller& controller, std::string& error);

// The state file's form: {"controllers": {"<serial>": <configuration>}}.
// ApplyState puts each stored configuration on the controller of that serial
// (false, scenario unchanged, when one does not fit); StoreState writes every
// controller's configuration into `state`, keeping its other keys.
bool ApplyState(const nlohmann::json& state, Scenario& scenario, std::string& error);
void StoreState(const Scenario& scenario, nlohmann::json& state);
// A host file that stands for a variable of the server firmware; the state
// keeps what was written to those.
bool IsFirmwareVariable(const std::string& path);
// Writes one controller's configuration into `state`, keeping the others.
void StoreState(const Controller& controller, nlohmann::json& state);

} // namespace Sim

#endif
