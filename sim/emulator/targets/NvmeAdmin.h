#ifndef VEK_SIM_EMULATOR_TARGETS_NVMEADMIN_H
#define VEK_SIM_EMULATOR_TARGETS_NVMEADMIN_H

// The admin commands of a simulated NVMe device beyond its names: identify
// namespace and the SMART / health log page.

#include <cstdint>

#include "sim/scenario/Scenario.h"

namespace Sim {

// Answers identify namespace (CNS 0) and Get Log Page 02h of the 120-byte
// record; false for any other command, which the caller answers.
bool NvmeAdminAnswer(const Controller& device, const std::uint8_t* record, std::uint8_t* data, std::uint32_t length,
                     std::uint16_t& completion);

// FRMW and NN of the identify controller data.
void NvmeIdentifyExtras(const Controller& device, std::uint8_t* data);

} // namespace Sim

#endif
