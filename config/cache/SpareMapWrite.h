#ifndef VEK_CONFIG_CACHE_SPAREMAPWRITE_H
#define VEK_CONFIG_CACHE_SPAREMAPWRITE_H

// One logical drive's configuration block rewritten with a new spare map:
// sensed, its data-drive map written back in the controller's form, the
// spare map written, `finish` run on the block, then set (51h).

#include <functional>

#include "command/payload/Structures.h"
#include "core/OperationReturn.h"
#include "foundation/CopyPtr.h"
#include "storage/schema/Array.h"
#include "storage/schema/DriveMap.h"

namespace Operations {

typedef std::function<void(Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>&)> BlockFinish;

// False when the sense failed (nothing set); otherwise whether the set
// succeeded. Nothing is sent once `ret` has failed.
bool RewriteSpareMap(Schema::Array& array, unsigned short logicalDriveNumber, const DriveMap& spares,
                     const BlockFinish& finish, Core::OperationReturn& ret);

} // namespace Operations

#endif
