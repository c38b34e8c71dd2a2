#ifndef VEK_DIAGNOSTICS_OPERATIONS_CONFIGUREDCONTROLLERFILTER_H
#define VEK_DIAGNOSTICS_OPERATIONS_CONFIGUREDCONTROLLERFILTER_H

// The verdict of the performance monitoring operations: not applicable
// without a storage system, not configured while it reports no logical
// drive, else the online firmware activation filter's verdict.

#include "core/Device.h"
#include "core/Filter.h"

namespace Operations {

Core::FilterReturn configuredControllerVerdict(Common::shared_ptr<Core::Device> device,
                                               unsigned int refuseWhilePending);

} // namespace Operations

#endif
