#ifndef VEK_CONFIG_CONTROLLERPARAMETERREWRITE_H
#define VEK_CONFIG_CONTROLLERPARAMETERREWRITE_H

// Reads the controller's 512-byte parameter block, changes what is asked
// and writes the block back; every other byte goes back as read.

#include "command/BMICDevice.h"
#include "core/OperationReturn.h"

namespace Operations {

struct ParameterChanges {
    bool clearPredictiveSpare = false;   // bit 7 of bDriveConfigurationFlags
    bool clearBootVolumes = false;       // sPrimaryBootLUN and sSecondaryBootLUN
};

// Nothing is sent when `ret` already failed; a failure goes into `ret`.
void RewriteControllerParameters(BMICDevice& controller, const ParameterChanges& changes, Core::OperationReturn& ret);

} // namespace Operations

#endif
