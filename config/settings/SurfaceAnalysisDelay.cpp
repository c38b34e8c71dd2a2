#include "config/settings/SurfaceAnalysisDelay.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Structures.h"

namespace Operations {

void SetSurfaceAnalysisDelay(BMICDevice& controller, std::uint16_t tenths, std::uint8_t parallelScans,
                             Core::OperationReturn& ret) {
    typedef Payload::Layout::_SURFACE_DELAY S;
    SetControllerCommand<SetSurfaceAnalysisDelayTrait> set;
    Payload::Typed<S> block = Payload::typed(set.payload());
    block.set(S::wDelay, tenths);
    block.set(S::bParallelScanCount, parallelScans);
    DeviceCommandReturn::executeCommand(set, controller, ret);
}

} // namespace Operations
