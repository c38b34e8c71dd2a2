#ifndef VEK_CONFIG_ERASE_SHRINKRULES_H
#define VEK_CONFIG_ERASE_SHRINKRULES_H

// The arithmetic of changing an array's data-drive count: the step of the
// count, the least count, the raw blocks the logical drives occupy, and
// whether the spares stay large enough. Counts stop at 65535 and block
// totals at 2^64-1 instead of wrapping; a RAID 50 or 60 layout with no
// parity group, or fewer drives than groups, admits no shrink.

#include "core/Device.h"
#include "storage/schema/DriveMap.h"

namespace Schema {
class Array;
}

// The step in which the array's drive count may change for the logical drive.
unsigned short moduloDriveCount(Common::shared_ptr<Core::Device> logicalDrive, const unsigned short& driveCount,
                                const bool& removeParityGroups);
// The fewest drives the array may keep for the logical drive; all ones for
// a RAID level outside the rules.
unsigned short minimumDriveCount(Common::shared_ptr<Core::Device> logicalDrive, const unsigned short& driveCount,
                                 const bool& removeParityGroups);
// The raw blocks, over all drives, the array's logical drives occupy with
// newDriveCount drives.
unsigned long long totalBlocksForDriveCount(Common::shared_ptr<Core::Device> array, unsigned short currentDriveCount,
                                            unsigned short newDriveCount, const bool& removeParityGroups);
// Every spare of the array is at least as large as the smallest data drive
// that is not removed; drives are searched below searchRoot.
bool isSpareDriveSizeOK(const Schema::Array& array, Common::shared_ptr<Core::Device> searchRoot,
                        const PhysicalDriveMap& removedDrives);

#endif
