#ifndef VEK_CLI_COMMANDS_SPECIALSHOWNAMES_H
#define VEK_CLI_COMMANDS_SPECIALSHOWNAMES_H

// The further names the drive controller information, firmware activation
// readiness and erase pattern views read. Each text is the constant's own
// name.

#include "cli/show/ControllerDetailNames.h"
#include "cli/show/DriveSecurityNames.h"

namespace ShowNames {

// The capability switch of the browsing root.
VEK_NAME(OPERATION_WRITE_SET_CAPABILITY_MASK)
VEK_NAME(ATTR_NAME_CAPABILITY_MASK_READ_PDRIVE_CONTROLLER_INFO)

// Online firmware activation: the flash operation's validate step.
VEK_NAME(OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE)
VEK_NAME(ATTR_NAME_CMD)
VEK_NAME(ATTR_VALUE_CMD_OFA_VALIDATE)
VEK_NAME(ATTR_NAME_VALIDATE_FAILURE_REASON)
VEK_NAME(ATTR_VALUE_OPERATION_FAILURE_REASON_OFA_RUNNING)
VEK_NAME(ATTR_NAME_FIRMWARE_VERSION_PENDING)

// Unrestricted sanitize.
VEK_NAME(ATTR_VALUE_SANITIZE_UNRESTRICTED_SUPPORTED_TRUE)

} // namespace ShowNames

#endif
