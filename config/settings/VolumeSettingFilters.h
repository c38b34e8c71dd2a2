#ifndef VEK_CONFIG_SETTINGS_VOLUMESETTINGFILTERS_H
#define VEK_CONFIG_SETTINGS_VOLUMESETTINGFILTERS_H

// The tests the logical-drive settings share: a data volume on a controller
// without caching, in good status and not activating firmware; and the
// logical drive's own status.

#include "core/Device.h"
#include "core/Filter.h"

namespace Operations {

Core::FilterReturn dataVolumeTests(const Common::shared_ptr<Core::Device>& device);

// A failed logical drive is refused as not OK, one initializing with
// `initializingReason`; available otherwise.
Core::FilterReturn logicalDriveStatus(const Common::shared_ptr<Core::Device>& drive, const char* initializingReason);

} // namespace Operations

#endif
