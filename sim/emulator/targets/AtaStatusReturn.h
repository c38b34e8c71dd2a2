#ifndef VEK_SIM_EMULATOR_TARGETS_ATASTATUSRETURN_H
#define VEK_SIM_EMULATOR_TARGETS_ATASTATUSRETURN_H

// The answer of an ATA PASS-THROUGH to a SATA drive: descriptor-format
// sense holding the ATA status return descriptor with the registers as the
// drive returned them.

#include <cstdint>
#include <vector>

namespace Sim {

std::vector<std::uint8_t> AtaStatusReturn(std::uint8_t error, std::uint16_t count, std::uint64_t lba, std::uint8_t device,
                                          std::uint8_t status);

} // namespace Sim

#endif
