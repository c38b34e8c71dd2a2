#ifndef VEK_CONFIG_CHANGE_LOGICALDRIVECHANGENAMES_H
#define VEK_CONFIG_CHANGE_LOGICALDRIVECHANGENAMES_H

// Names of migrating, moving, renumbering and re-enabling logical drives and
// of the composite configuration operations. Each text is the constant's
// own name.

#include "config/ConfigModNames.h"
#include "config/create/CreateNames.h"

#define VEK_NAME(N) inline constexpr const char* N = #N;

namespace Interface {
namespace ConfigMod {

namespace ArrayController {
VEK_NAME(ATTR_NAME_ASSIGN_SPARE)
VEK_NAME(ATTR_VALUE_ASSIGN_SPARE_TRUE)
VEK_NAME(ATTR_VALUE_ASSIGN_SPARE_FALSE)
VEK_NAME(ATTR_NAME_ARRAY_ID)
VEK_NAME(ATTR_NAME_PHYSICAL_DRIVE_ID)
VEK_NAME(ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT)
} // namespace ArrayController

namespace Array {
VEK_NAME(ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK)
} // namespace Array

namespace LogicalDrive {
VEK_NAME(ATTR_NAME_MOVE_TYPE)
VEK_NAME(ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY)
VEK_NAME(ATTR_VALUE_MOVE_TYPE_NEW_ARRAY)
} // namespace LogicalDrive

namespace UnavailableOperationReason {
VEK_NAME(ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_TRANSFORMATION_NOT_AVAILABLE)
VEK_NAME(ATTR_VALUE_UNAVAILABLE_REASON_VALID_TARGET_ARRAY_NOT_AVAILABLE)
VEK_NAME(ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_DISABLED)
VEK_NAME(ATTR_VALUE_UNAVAILABLE_REASON_NO_CLONEABLE_ARRAYS)
VEK_NAME(ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_ERASING)
} // namespace UnavailableOperationReason

} // namespace ConfigMod

namespace StorageMod {
namespace UnavailableOperationReason {
VEK_NAME(ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE)
} // namespace UnavailableOperationReason
} // namespace StorageMod

} // namespace Interface

#undef VEK_NAME

#endif
