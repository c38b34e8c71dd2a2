#ifndef VEK_CONFIG_CHANGE_DELETIONNAMES_H
#define VEK_CONFIG_CHANGE_DELETIONNAMES_H

// Names the deletion operations read beyond the lower layers' own. Each
// text is the constant's own name.

#include "config/ConfigModNames.h"
#include "config/TransformationNames.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/controller/ControllerInfoNames.h"

#ifndef VEK_NAME
#define VEK_NAME(N) inline constexpr const char* N = #N;
#endif

namespace Interface {
namespace ConfigMod {
namespace ArrayController {
VEK_NAME(ATTR_NAME_CLEAR_CONFIGURATION_FORCED)
VEK_NAME(ATTR_VALUE_OPERATION_FAILURE_REASON_HAS_MOUNTED_VOLUMES)
VEK_NAME(ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_CACHE_RATIO)
} // namespace ArrayController
namespace UnavailableOperationReason {
VEK_NAME(ATTR_VALUE_UNAVAILABLE_REASON_NOT_ALL_LOGICAL_DRIVES_DELETEABLE)
VEK_NAME(ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_CACHE_ARRAY)
VEK_NAME(ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_PRIMARY_LOGICAL_DRIVE_IN_ARRAY)
VEK_NAME(ATTR_VALUE_UNAVAILABLE_REASON_CACHE_IS_FLUSHING)
VEK_NAME(ATTR_VALUE_UNAVAILABLE_REASON_IN_USE_BY_OS)
} // namespace UnavailableOperationReason
} // namespace ConfigMod
} // namespace Interface

#endif
