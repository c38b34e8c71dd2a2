#ifndef VEK_CONFIG_SETTINGS_SURFACEANALYSISDELAY_H
#define VEK_CONFIG_SETTINGS_SURFACEANALYSISDELAY_H

// Set Surface Analysis Delay: the delay in tenths of a second (0 stops the
// surface scan) and the parallel scan count, in a block of its own.

#include <cstdint>

#include "command/BMICDevice.h"
#include "core/OperationReturn.h"

namespace Operations {

// The longest delays the arguments may ask, in seconds and in tenths.
const std::uint16_t kSurfaceDelayMaxSeconds = 30;
const std::uint16_t kSurfaceDelayMaxTenths = 300;

// Nothing is sent when `ret` already failed; a failure goes into `ret`.
void SetSurfaceAnalysisDelay(BMICDevice& controller, std::uint16_t tenths, std::uint8_t parallelScans,
                             Core::OperationReturn& ret);

} // namespace Operations

#endif
