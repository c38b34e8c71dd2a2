#ifndef VEK_SIM_EMULATOR_CONTROLLER_BLOCKSTORE_H
#define VEK_SIM_EMULATOR_CONTROLLER_BLOCKSTORE_H

// The emulated logical drives' blocks and configuration payloads, kept in
// the model: READ/WRITE (10 and 16) on a logical drive's LUN, the
// controller's read/write-logical-drive commands (20h, 30h: unit = logical
// drive number, address = block), sense/set logical drive configuration
// (50h, 51h), sense/set controller parameters (64h, 63h) and cache
// configuration status (C1h, C0h). READ and WRITE of every other target go
// on to the handler installed before. Unwritten blocks read as zeros and a
// payload never set as the scenario gives it; a write that cannot be saved
// fails with HARDWARE ERROR, internal target failure, and changes nothing.

#include <cstdint>
#include <vector>

#include "sim/scenario/Scenario.h"

namespace Sim {

// A block of a logical drive at `size` bytes: what was written there, cut or
// padded with zeros.
std::vector<std::uint8_t> StoredBlock(const LogicalDrive& drive, std::uint64_t lba, std::uint32_t size);

// Keeps a block at the size it is given; one of zeros is dropped, but where
// KeepsZeros holds.
void StoreBlock(LogicalDrive& drive, std::uint64_t lba, std::vector<std::uint8_t> bytes);

// A payload as a set command leaves it: the bytes sent, cut or padded to
// `size`, kept whatever they hold (all zeros too).
std::vector<std::uint8_t> KeptPayload(const std::uint8_t* data, std::size_t length, std::size_t size);

} // namespace Sim

#endif
