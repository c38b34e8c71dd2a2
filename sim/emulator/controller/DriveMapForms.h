#ifndef VEK_SIM_EMULATOR_CONTROLLER_DRIVEMAPFORMS_H
#define VEK_SIM_EMULATOR_CONTROLLER_DRIVEMAPFORMS_H

// The drive maps of the emulated controller's answers. A payload carries a
// map of device indexes in three forms: the legacy 32-drive word, the fixed
// 128-drive map and, on a controller of more than 128 physical devices, an
// extended map whose payload offset a 16-bit field holds. The emulated
// controller places its extended maps in the structure's reserved space.

#include <cstdint>
#include <cstring>
#include <vector>

#include "command/payload/Typed.h"
#include "sim/scenario/Scenario.h"

namespace Sim {

// What the controller reports as its maximum physical devices: the
// scenario's figure when it gives one, else 128 while every device index is
// below 128 and the scenario's limit beyond.
std::uint32_t MaximumPhysicalUnits(const Controller& controller);

// The maximum logical drives the emulated controller reports.
constexpr std::uint16_t kMaximumLogicalUnits = 64;

// Bytes of one map form: 16 up to 128 units, one bit per unit beyond.
inline std::size_t MapBytes(std::uint32_t units) { return units > 128 ? (units + 7) / 8 : 16; }

// A little-endian bit map of `bytes` bytes with a bit per index.
std::vector<std::uint8_t> BitMap(const std::vector<std::uint16_t>& indexes, std::size_t bytes);

// Writes a map without a legacy form: the fixed one and the extended one at
// `extendedAt` when the payload holds it.
template <class L, class Fixed, class Offset>
void PutFixedDriveMap(Payload::Typed<L>& payload, const Fixed& fixed, const Offset& offsetField,
                      std::size_t extendedAt, std::uint32_t units, const std::vector<std::uint16_t>& indexes) {
    std::vector<std::uint8_t> small = BitMap(indexes, 16);
    payload.setBytes(fixed, small.data(), small.size());
    if (units <= 128) return;
    std::vector<std::uint8_t> big = BitMap(indexes, MapBytes(units));
    if (extendedAt + big.size() > payload.length()) return;
    payload.set(offsetField, extendedAt);
    std::memcpy(payload.data() + extendedAt, big.data(), big.size());
}

// Writes the map in its forms; `extendedAt` is where the extended form goes.
template <class L, class Legacy, class Fixed, class Offset>
void PutDriveMap(Payload::Typed<L>& payload, const Legacy& legacy, const Fixed& fixed, const Offset& offsetField,
                 std::size_t extendedAt, std::uint32_t units, const std::vector<std::uint16_t>& indexes) {
    std::vector<std::uint8_t> small = BitMap(indexes, 16);
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < 4 && i < legacy.size; ++i) word |= static_cast<std::uint64_t>(small[i]) << (8 * i);
    payload.set(legacy, word);
    PutFixedDriveMap(payload, fixed, offsetField, extendedAt, units, indexes);
}

// The device indexes of the drives at these locations, in their order;
// locations of no drive are left out.
std::vector<std::uint16_t> DriveIndexes(const Controller& controller, const std::vector<std::string>& locations);

// Device indexes set in one of a block's drive maps: the fixed form at
// fixedAt, or on a controller of more than 128 units the extended form at
// the offset the 16-bit field at offsetFieldAt holds.
std::vector<std::uint16_t> MapIndexes(const std::vector<std::uint8_t>& block, std::size_t fixedAt,
                                      std::size_t offsetFieldAt, std::uint32_t units);

} // namespace Sim

#endif
