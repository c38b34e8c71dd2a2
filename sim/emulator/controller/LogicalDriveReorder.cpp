// Reorder logical drives (56h): entry i of the map sent is the new number
// (0-based) of logical drive i. The short map is the 32 bytes at the start;
// a fixed structure length past 32 announces the long map of 16-bit entries
// at the offset the header holds. A map that is not a permutation of its
// entries, that the payload cannot hold, or that gives a logical drive a
// number beyond the controller's is refused with ILLEGAL REQUEST and
// changes nothing.

#include <map>
#include <set>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

typedef Payload::Layout::_REORDER_LOGICAL_DRIVES Reorder;

// The controller's largest logical drive count, as identify reports it.
const std::size_t kMaximumLogicalDrives = 64;

bool ReadMap(const Command& cmd, std::vector<std::uint16_t>& map) {
    if (cmd.data == nullptr || cmd.dataLength < Reorder::structureSize) return false;
    Payload::Typed<Reorder> p(static_cast<const void*>(cmd.data), cmd.dataLength);
    if (p.value(Reorder::dwFixedStructureLength) <= Reorder::pbUnitNumber.size) {
        for (std::size_t i = 0; i < Reorder::pbUnitNumber.size; ++i) map.push_back(cmd.data[i]);
        return true;
    }
    const std::size_t at = p.value(Reorder::wOffsetToExtendedUnitNumber);
    const std::size_t entries = p.value(Reorder::wMaximumLogicalDevicesSupported);
    if (at < Reorder::reserved.offset || at + 2 * entries > Reorder::structureSize) return false;
    for (std::size_t i = 0; i < entries; ++i)
        map.push_back(static_cast<std::uint16_t>(cmd.data[at + 2 * i] | (cmd.data[at + 2 * i + 1] << 8)));
    return true;
}

// Only the entries of existing logical drives and those they move to count;
// the rest of the map is the identity.
bool Renumbering(const Controller& c, const std::vector<std::uint16_t>& map, std::map<int, int>& numbers) {
    std::set<std::uint16_t> taken;
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (map[i] >= kMaximumLogicalDrives || !taken.insert(map[i]).second) return false;
        if (c.FindLogicalDrive(static_cast<int>(i) + 1) != nullptr) numbers[static_cast<int>(i) + 1] = map[i] + 1;
    }
    return true;
}

void ReorderLogicalDrives(Request& r, Answer& a) {
    std::vector<std::uint16_t> map;
    std::map<int, int> numbers;
    if (!ReadMap(r.command, map) || !Renumbering(r.controller, map, numbers)) {
        CheckCondition(a, kSenseIllegalRequest, 0x26, 0x00);   // invalid field in parameter list
        return;
    }
    if (ChangeController(r, a, Touched::Model, [&](Controller& c) {
            const auto renumbered = [&](int n) { return numbers.count(n) ? numbers[n] : n; };
            for (Array& array : c.arrays)
                for (LogicalDrive& ld : array.logicalDrives) {
                    ld.number = renumbered(ld.number);
                    if (ld.cachedBy) ld.cachedBy = renumbered(ld.cachedBy);
                    if (ld.mirrorPeer) ld.mirrorPeer = renumbered(ld.mirrorPeer);
                }
            c.Reindex();
            return true;
        }))
        Good(a, r.command.dataLength);
}

} // namespace

void InstallLogicalDriveReorder(Host& host) { host.Controllers().RegisterBmic(true, 0x56, ReorderLogicalDrives); }

} // namespace Sim
