// The drive views of the show operation not yet filled in.

#include "cli/CShowOp.h"

void CShowOp::ShowRemoteLV(DevicePtr) {}
