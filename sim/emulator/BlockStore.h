#ifndef VEK_SIM_EMULATOR_BLOCKSTORE_H
#define VEK_SIM_EMULATOR_BLOCKSTORE_H

// Sparse blocks and configuration blocks of the emulated logical drives:
// READ/WRITE (10 and 16) on a logical drive's LUN, the controller's
// read/write-logical-drive commands (20h, 30h: unit = logical drive number,
// address = block), sense/set logical drive configuration (50h, 51h),
// sense/set controller parameters (64h, 63h) and cache configuration status
// (C1h, C0h). Every other target goes on to the handler installed before.
// Unwritten blocks and configurations read as zeros.

#include <cstdint>
#include <vector>

namespace Sim {

class Host;

// Installs the handlers and forgets every stored block.
void InstallLogicalDriveStore(Host& host);

// What a logical drive holds, by controller index and logical drive number
// (the controller's numbering, from 0).
std::vector<std::uint8_t> StoredBlock(int controller, std::uint16_t number, std::uint64_t lba, std::uint32_t size);
void StoreBlock(int controller, std::uint16_t number, std::uint64_t lba, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t>& StoredConfiguration(int controller, std::uint16_t number);
std::vector<std::uint8_t>& StoredControllerParameters(int controller);
std::vector<std::uint8_t>& StoredCacheConfigurationStatus(int controller);

} // namespace Sim

#endif
