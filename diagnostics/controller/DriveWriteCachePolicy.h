#ifndef VEK_DIAGNOSTICS_CONTROLLER_DRIVEWRITECACHEPOLICY_H
#define VEK_DIAGNOSTICS_CONTROLLER_DRIVEWRITECACHEPOLICY_H

// The drive write-cache policy of a controller parameter block as entries
// under its member node: 18 entries, one per drive class and usage, each
// naming the action; a structure without the member gets nothing.

#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

void driveWriteCachePolicyEntries(DiagnosticNode structure, const unsigned char* parameters);

} // namespace Operations

#endif
