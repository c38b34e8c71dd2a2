#include "sim/emulator/PendingParameters.h"

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/emulator/ControllerReset.h"

namespace Sim {

void TakePendingParameters(Controller& controller) {
    typedef Payload::Layout::_CONTROLLER_PARAMETERS P;
    std::vector<std::uint8_t>& block = controller.parameters;
    if (block.size() >= P::structureSize) {
        Payload::Typed<P> p(block.data(), block.size());
        p.set(P::bPCIeRelaxedOrderingCurrent, p.value(P::bPCIeRelaxedOrderingPending));
        return;
    }
    // Never set: the scenario's block is still the one sensed.
    if (controller.controllerParameters)
        controller.controllerParameters->relaxedOrderingCurrent = controller.controllerParameters->relaxedOrderingPending;
}

bool RebootNow(Host& host, std::size_t controller, std::string& error) {
    return host.ChangeController(controller, [](Controller& c) {
        RebootController(c);
        return Touched::Contents;
    }, error);
}

} // namespace Sim
