// The drive views of the show operation not yet filled in.

#include "cli/CShowOp.h"

void CShowOp::ShowNonDVPD(DevicePtr) {}

void CShowOp::ShowTD(DevicePtr) {}

void CShowOp::ShowRemoteLV(DevicePtr) {}

void CShowOp::ShowSSDSummary(DevicePtr, const std::string&) {}
