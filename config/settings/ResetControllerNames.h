#ifndef VEK_CONFIG_SETTINGS_RESETCONTROLLERNAMES_H
#define VEK_CONFIG_SETTINGS_RESETCONTROLLERNAMES_H

// Names of the controller reset: its argument, the reset types and the
// refusal. Each text is the constant's own name.

#include "config/ConfigModNames.h"
#include "storage/operations/controller/ControllerInfoNames.h"

#define VEK_NAME(N) inline constexpr const char* N = #N;

namespace Interface {
namespace StorageMod {
namespace ArrayController {
VEK_NAME(ATTR_NAME_RESET_CONTROLLER_TYPE)
VEK_NAME(ATTR_VALUE_RESET_CONTROLLER_TYPE_IOP)
VEK_NAME(ATTR_VALUE_RESET_CONTROLLER_TYPE_DRIVERSOFT)
VEK_NAME(ATTR_VALUE_RESET_CONTROLLER_TYPE_FULL)
} // namespace ArrayController
} // namespace StorageMod

namespace ConfigMod {
namespace UnavailableOperationReason {
VEK_NAME(ATTR_VALUE_UNAVAILABLE_REASON_RESET_CONTROLLER_NOT_SUPPORTED)
} // namespace UnavailableOperationReason
} // namespace ConfigMod
} // namespace Interface

#undef VEK_NAME

#endif
