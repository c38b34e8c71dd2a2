#ifndef VEK_STORAGE_DISCOVERY_DRIVEPAIRTABLE_H
#define VEK_STORAGE_DISCOVERY_DRIVEPAIRTABLE_H

// What mirror and parity group discovery read: the data drives of the
// logical drive's array and the mirror drive pair information, whose entry
// i (the 16-bit word at byte 2i) belongs to drive i.

#include <vector>

#include "storage/schema/DriveMap.h"
#include "storage/schema/LogicalDrive.h"

namespace Discovery {

struct DrivePairTable {
    PhysicalDriveMap data;
    std::vector<unsigned short> entries;   // by drive number
};

// False, and no group to make, when the logical drive has no array above
// it, the command fails, or a data drive lies beyond the table.
bool readDrivePairTable(Schema::LogicalDrive& logicalDrive, DrivePairTable& table);

// Whether the logical drive's RAID level is one of the listed ones.
bool raidIsOneOf(const Core::Device& logicalDrive, std::initializer_list<const char*> levels);

} // namespace Discovery

#endif
