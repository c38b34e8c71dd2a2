/*
 * Walks an array's logical drives in order, carrying each one's extent forward as the default
 * start of the next, and stops at the drive asked for.
 */
#include "sim/emulator/controller/LogicalDriveExtent.h"

#include <string>

namespace Sim {

namespace {

// Data drives of n drives by RAID level: n less the parity or mirror share.
struct DataShare {
    const char* raid;
    std::size_t divisor;        // mirrors keep 1 of this many
    std::size_t parityPerGroup;
};
const DataShare kShares[] = {
    {"1", 2, 0},       {"10", 2, 0},       {"1+0", 2, 0},       {"1ADM", 3, 0}, {"10ADM", 3, 0},
    {"1TRIPLE", 3, 0}, {"10TRIPLE", 3, 0}, {"5", 1, 1},         {"6", 1, 2},    {"50", 1, 1},
    {"60", 1, 2},
};

std::uint64_t DataDrives(const Array& array, const LogicalDrive& drive) {
    std::size_t n = array.drives.size();
    for (const DataShare& share : kShares) {
        if (drive.raid != share.raid) continue;
        // Two-character levels multiply parity by the group count: RAID 50 on 8 drives in 2 groups
        // leaves 6 for data. "10" also matches, but its parity is zero.
        const std::size_t groups = drive.raid.size() == 2 ? drive.parityGroups : 1;
        const std::size_t parity = share.parityPerGroup * groups;
        n = n > parity ? (n - parity) / share.divisor : 0;
        break;
    }
    // Never zero, because LogicalDriveExtent divides by it.
    return n > 0 ? n : 1;
}

} // namespace

Extent LogicalDriveExtent(const Array& array, const LogicalDrive& drive) {
    Extent extent;
    for (const LogicalDrive& ld : array.logicalDrives) {
        const std::uint64_t share = DataDrives(array, ld);
        // Rounds up: 1000 blocks over 3 data drives take 334 on each.
        const std::uint64_t blocks = ld.blocksPerDrive.value_or((ld.blocks + share - 1) / share);
        const std::uint64_t offset = ld.dataOffset.value_or(extent.offset + extent.blocksPerDrive);
        extent.offset = offset;
        extent.blocksPerDrive = blocks;
        // Matched by address, so the caller must pass an element of this array; a copy would get
        // the last drive's extent.
        if (&ld == &drive) break;
    }
    return extent;
}

} // namespace Sim
