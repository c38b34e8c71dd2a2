#ifndef VEK_SIM_STATE_ENCRYPTIONACCESSSTATE_H
#define VEK_SIM_STATE_ENCRYPTIONACCESSSTATE_H

// What the encryption access commands keep from one run to the next: the
// boot password's digest and status word and the role words. Never a
// password in clear.

#include <string>

#include <nlohmann/json.hpp>

#include "sim/scenario/Scenario.h"

namespace Sim {

void WriteEncryptionAccess(const Controller& controller, nlohmann::json& j);
bool ReadEncryptionAccess(const nlohmann::json& j, Controller& controller, const std::string& where, std::string& error);

} // namespace Sim

#endif
