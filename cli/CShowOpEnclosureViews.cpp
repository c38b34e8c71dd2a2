// The enclosure views of the show operation.

#include "cli/CShowOp.h"

void CShowOp::ShowEnclosure(DevicePtr) {}

void CShowOp::ShowBackPlane(DevicePtr) {}

void CShowOp::ShowSEP(DevicePtr) {}
