#include "sim/emulator/controller/PendingParameters.h"

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/emulator/controller/ControllerReset.h"

namespace Sim {

namespace {

// The sanitize lock requested for the reboot (bits 4-5) becomes the one
// applied (bits 0-1); bits 2-3 and the request stay.
std::uint8_t appliedSanitizeLock(std::uint8_t policy) {
    return static_cast<std::uint8_t>((policy & ~0x03u) | ((policy >> 4) & 0x03u));
}

} // namespace

void TakePendingParameters(Controller& controller) {
    typedef Payload::Layout::_CONTROLLER_PARAMETERS P;
    std::vector<std::uint8_t>& block = controller.parameters;
    if (block.size() >= P::structureSize) {
        Payload::Typed<P> p(block.data(), block.size());
        p.set(P::bPCIeRelaxedOrderingCurrent, p.value(P::bPCIeRelaxedOrderingPending));
        p.set(P::bSanitizePolicy, appliedSanitizeLock(static_cast<std::uint8_t>(p.value(P::bSanitizePolicy))));
        return;
    }
    // Never set: the scenario's block is still the one sensed.
    if (controller.controllerParameters) {
        controller.controllerParameters->relaxedOrderingCurrent = controller.controllerParameters->relaxedOrderingPending;
        controller.controllerParameters->sanitizePolicy = appliedSanitizeLock(controller.controllerParameters->sanitizePolicy);
    }
}

bool RebootNow(Host& host, std::size_t controller, std::string& error) {
    return host.ChangeController(controller, [](Controller& c) {
        RebootController(c);
        return Touched::Contents;
    }, error);
}

} // namespace Sim
