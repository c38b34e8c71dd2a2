#include "sim/emulator/controller/DriveMapForms.h"

namespace Sim {

std::uint32_t MaximumPhysicalUnits(const Controller& controller) {
    if (controller.maxPhysicalUnits) return *controller.maxPhysicalUnits;
    for (std::size_t i = 0; i < controller.drives.size(); ++i)
        if (controller.DriveIndex(i) >= 128) return kMaxDrives;
    for (std::size_t i = 0; i < controller.enclosures.size(); ++i)
        if (controller.enclosures[i].processor && controller.EnclosureIndex(i) >= 128) return kMaxDrives;
    return 128;
}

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
        indexes.push_back(controller.DriveIndex(static_cast<std::size_t>(drive - controller.drives.data())));
    }
    return indexes;
}

std::vector<std::uint16_t> MapIndexes(const std::vector<std::uint8_t>& block, std::size_t fixedAt,
                                      std::size_t offsetFieldAt, std::uint32_t units) {
    std::size_t at = fixedAt;
    const std::size_t bytes = MapBytes(units);
    if (units > 128) at = static_cast<std::size_t>(block[offsetFieldAt] | (block[offsetFieldAt + 1] << 8));
    std::vector<std::uint16_t> indexes;
    if (at == 0 || at + bytes > block.size()) return indexes;
    for (std::size_t i = 0; i < bytes * 8; ++i)
        if (block[at + i / 8] & (1u << (i % 8))) indexes.push_back(static_cast<std::uint16_t>(i));
    return indexes;
}


} // namespace Sim
