#ifndef VEK_SIM_SCENARIO_SCENARIOREADER_H
#define VEK_SIM_SCENARIO_SCENARIOREADER_H

// The scenario reader's pieces that the configuration of a controller
// shares with the loader: its arrays, read through the same field table.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/scenario/Scenario.h"

namespace Sim {

// Reads a list of arrays; false with "<path>[i].<field>: <why>" in `error`.
bool ReadArrays(const nlohmann::json& list, std::vector<Array>& out, const std::string& path, std::string& error);

// The JSON form of arrays that ReadArrays reads back.
nlohmann::json ArraysToJson(const std::vector<Array>& arrays);

// True when no object or list of the text nests deeper than `limit`.
bool NestingWithin(const std::string& text, std::size_t limit);

} // namespace Sim

#endif
