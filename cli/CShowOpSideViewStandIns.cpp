// Stand-ins for controller side views whose forms land with the controller
// detail views; they print nothing yet.

#include "cli/CShowOp.h"

void CShowOp::PrintExpanderMinimumScanDuration(DevicePtr) {}

void CShowOp::PrintOOBInfo(DevicePtr) {}
