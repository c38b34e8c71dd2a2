#ifndef VEK_STORAGE_SCHEMA_STORAGEPRESPHYSICALDRIVE_H
#define VEK_STORAGE_SCHEMA_STORAGEPRESPHYSICALDRIVE_H

// How physical drives are presented: the block count of a drive's marketed
// capacity, and where a drive sits relative to the controller's memory.

#include <string>

#include "core/Device.h"
#include "foundation/SharedPtr.h"

namespace Schema {
class PhysicalDrive;
}

namespace StoragePres {
namespace PhysicalDrive {

// The marketed capacity in 512-byte-style blocks of the drive's block size,
// as decimal text; empty without a total block count, or with a block size
// of 0.
std::string marketingBlocksFor(Core::Device& drive);

// Closest to or farthest from the controller's memory, for the drives in
// bays 7 and 6 of box 0 of the one controller model that has such bays;
// no hint for any other drive.
std::string locationHintFor(Common::shared_ptr<Core::Device> controller, Schema::PhysicalDrive& drive);

} // namespace PhysicalDrive
} // namespace StoragePres

#endif
