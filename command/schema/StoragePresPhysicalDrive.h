#ifndef VEK_COMMAND_SCHEMA_STORAGEPRESPHYSICALDRIVE_H
#define VEK_COMMAND_SCHEMA_STORAGEPRESPHYSICALDRIVE_H

// How physical drives are presented: the block count of a drive's marketed
// capacity, and where a drive sits relative to the controller's memory.

#include <string>

#include "core/Device.h"

namespace StoragePres {
namespace PhysicalDrive {

// The marketed capacity in 512-byte-style blocks of the drive's block size,
// as decimal text; empty without a total block count, or with a block size
// of 0.
std::string marketingBlocksFor(Core::Device& drive);

} // namespace PhysicalDrive
} // namespace StoragePres

#endif
