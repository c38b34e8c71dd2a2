/*
 * Turns a controller's drives and enclosures into device indexes and the bit maps that carry them.
 * DriveIndexes yields the list that BitMap can encode.
 */
#include "sim/emulator/DriveMapForms.h"

namespace Sim {

std::uint32_t MaximumPhysicalUnits(const Controller& controller) {
    for (std::size_t i = 0; i < controller.drives.size(); ++i)
        if (controller.DriveIndex(i) >= 128) return kMaxDrives;
    // Only enclosures with a processor count, since the others do not widen the range.
    for (std::size_t i = 0; i < controller.enclosures.size(); ++i)
        if (controller.enclosures[i].processor && controller.EnclosureIndex(i) >= 128) return kMaxDrives;
    return 128;
}

// Index 10 sets bit 2 of byte 1; an index past the map's end is dropped, and duplicates set the
// same bit.
std::vector<std::uint8_t> BitMap(const std::vector<std::uint16_t>& indexes, std::size_t bytes) {
    std::vector<std::uint8_t> map(bytes, 0);
    for (std::uint16_t index : indexes)
        if (index / 8u < map.size()) map[index / 8u] = static_cast<std::uint8_t>(map[index / 8u] | (1u << (index % 8u)));
    return map;
}

std::vector<std::uint16_t> DriveIndexes(const Controller& controller, const std::vector<std::string>& locations) {
    std::vector<std::uint16_t> indexes;
    for (const std::string& location : locations) {
        const PhysicalDrive* drive = controller.FindDrive(location);
        if (drive == nullptr) continue;
        // The pointer's distance from the first drive is its position in the list.
        indexes.push_back(controller.DriveIndex(static_cast<std::size_t>(drive - controller.drives.data())));
    }
    return indexes;
}

} // namespace Sim
