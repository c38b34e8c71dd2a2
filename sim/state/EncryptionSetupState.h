#ifndef VEK_SIM_STATE_ENCRYPTIONSETUPSTATE_H
#define VEK_SIM_STATE_ENCRYPTIONSETUPSTATE_H

// What the encryption setup commands keep from one run to the next: the
// mode word, digests of the set names and answer, the recovery question,
// the firmware lock, the key cache and the logical drives' encryption.

#include <string>

#include <nlohmann/json.hpp>

#include "sim/scenario/Scenario.h"

namespace Sim {

void WriteEncryptionSetup(const Controller& controller, nlohmann::json& j);
bool ReadEncryptionSetup(const nlohmann::json& j, Controller& controller, const std::string& where, std::string& error);

} // namespace Sim

#endif
