/*
 * Fakes a server firmware with legacy variables when the scenario has one: a load of the
 * management library gets the scenario's name as its link target, and a 64 KiB BIOS segment is
 * filled with the IPL table and handed to AddBiosSegment. Without legacyFirmware in the model the
 * load is refused and no segment is added.
 */
#include "sim/roads/LegacyFirmware.h"

#include <cstddef>
#include <vector>

#include "sim/host/Host.h"
#include "sim/roads/Firmware.h"

namespace Sim {
namespace {

const char kLibraryPath[] = "/usr/lib/libqrasmintrfc.so";

// Where the table and its descriptions lie in the segment.
const std::size_t kTableAt = 0x2000;
const std::size_t kEntryBytes = 16;
const std::size_t kTextsAt = 0x3000;
const std::size_t kTextBytes = 0x40;

} // namespace

bool LegacyLibraryLoad(Host& host, const std::string& path, std::string& linkTarget) {
    if (!host.Model().legacyFirmware || path != kLibraryPath) return false;
    linkTarget = host.Model().legacyFirmware->library;
    return true;
}

void BuildLegacyFirmware(Host& host) {
    if (!host.Model().legacyFirmware) return;
    const std::vector<IplEntry>& entries = host.Model().legacyFirmware->ipl;
    std::string segment(0x10000, '\0');
    segment.replace(kTableAt - 4, 4, "$IPL");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t at = kTableAt + i * kEntryBytes;
        // Entry 1 lies at 0x2010 and its text at 0x3040, stored low byte first: 40h in byte 8, 30h
        // in byte 9.
        const std::size_t textAt = kTextsAt + i * kTextBytes;
        segment[at] = static_cast<char>(entries[i].deviceType & 0xFF);
        segment[at + 1] = static_cast<char>(entries[i].deviceType >> 8);
        segment[at + 8] = static_cast<char>(textAt & 0xFF);
        segment[at + 9] = static_cast<char>(textAt >> 8);
        segment[at + 11] = static_cast<char>(entries[i].location);
        segment.replace(textAt, entries[i].description.size(), entries[i].description);
    }
    AddBiosSegment(host, segment);
}

} // namespace Sim
