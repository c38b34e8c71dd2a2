// The drive views of the show operation.

#include "cli/CShowOp.h"

void CShowOp::ShowPD(DevicePtr, bool, bool) {}

void CShowOp::ShowNonDVPD(DevicePtr) {}

void CShowOp::ShowTD(DevicePtr) {}

void CShowOp::ShowLD(DevicePtr) {}

void CShowOp::ShowRemoteLV(DevicePtr) {}

void CShowOp::ShowArray(DevicePtr) {}

void CShowOp::ShowSSDSummary(DevicePtr, const std::string&) {}
