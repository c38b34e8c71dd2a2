// The sensor information decoder of the diagnostic read: the controller's
// sensor block in its generic form only.

#include "command/ControllerTraits.h"
#include "diagnostics/core/DiagnosticDecoderHelpers.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"

namespace Operations {

void ReadDeviceDiagnosticInfo::GetSensorInfo(BMICDevice& device, DiagnosticNode tree) {
    if (!deviceOf(device).get())
        return;
    SenseControllerCommand<SenseSensorInfoTrait> sense;
    senseStructure(*this, sense, device, Payload::Layout::_SENSOR_INFO::structureName, tree);
}

} // namespace Operations
