#ifndef VEK_BROWSING_HANDLERS_SALSETALLBACKPLANEDISCOVERYPROTOCOHANDLER_H
#define VEK_BROWSING_HANDLERS_SALSETALLBACKPLANEDISCOVERYPROTOCOHANDLER_H

// The backplane discovery protocol the selected controller's connectors use
// after the next reboot: one protocol for the whole controller, or one
// protocol (with its target count for direct attach) per port.

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

class SALSetAllBackplaneDiscoveryProtocoHandler : public SALOperationHandler {
public:
    using SALOperationHandler::SALOperationHandler;

    OperationControls GetOperationControls(CapabilityPtr capability) override;
    DetailsPtr PerformOperation(int performArgument) override;
};

} // namespace VEKSAL

#endif
