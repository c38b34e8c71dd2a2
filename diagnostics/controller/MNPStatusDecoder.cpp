// The monitor and performance status decoder of the diagnostic read: the
// payload in its generic form only.

#include "command/ControllerTraits.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

void ReadDeviceDiagnosticInfo::GetSenseMNPStatus(BMICDevice& controller, DiagnosticNode parent) {
    const char kStructure[] = "MNP_STATUS";
    SenseControllerCommand<SenseMNPStatusTrait> sense;
    senseStructure(*this, sense, controller, kStructure, parent);
}

} // namespace Operations
