// Controller readers of the diagnostic read whose decoders have not landed:
// each adds nothing, so the controller's visit runs every step in order.

#include "diagnostics/ReadDeviceDiagnosticInfo.h"

namespace Operations {

void ReadDeviceDiagnosticInfo::GetSenseEraseProgress(BMICDevice&, DiagnosticNode) {}
void ReadDeviceDiagnosticInfo::GetPowerModeData(BMICDevice&, DiagnosticNode) {}
void ReadDeviceDiagnosticInfo::GetSensorInfo(BMICDevice&, DiagnosticNode) {}
void ReadDeviceDiagnosticInfo::GetOFAData(Core::Device&, DiagnosticNode) {}
void ReadDeviceDiagnosticInfo::GetOFAValidateInfo(Core::Device&, DiagnosticNode) {}
void ReadDeviceDiagnosticInfo::GetOOBMessagingInterface(Core::Device&, DiagnosticNode) {}
void ReadDeviceDiagnosticInfo::GetBackplaceDiscoveryProtocol(Core::Device&, DiagnosticNode) {}

} // namespace Operations
