#ifndef VEK_CONFIG_LOGICALDRIVECACHESTATE_H
#define VEK_CONFIG_LOGICALDRIVECACHESTATE_H

// The controller's cache-disabled map rewritten from the device tree: the
// logical drives whose array accelerator is on keep the cache, the listed
// ones are turned on or off, and the map sent is the complement.

#include "core/Device.h"
#include "core/OperationReturn.h"
#include "foundation/Containers.h"

namespace LogicalDriveCacheState {

Core::OperationReturn UpdateControllerCacheState(Common::shared_ptr<Core::Device> controller, bool enable,
                                                 Common::list<unsigned short>& logicalDrives);

} // namespace LogicalDriveCacheState

#endif
