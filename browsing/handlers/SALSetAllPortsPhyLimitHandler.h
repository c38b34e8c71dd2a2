#ifndef VEK_BROWSING_HANDLERS_SALSETALLPORTSPHYLIMITHANDLER_H
#define VEK_BROWSING_HANDLERS_SALSETALLPORTSPHYLIMITHANDLER_H

// The maximum PHY link rate of every port of the selected controller in one
// step: one limit for the whole controller, or one limit per port.

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

class SALSetAllPortsPhyLimitHandler : public SALOperationHandler {
public:
    using SALOperationHandler::SALOperationHandler;

    OperationControls GetOperationControls(CapabilityPtr capability) override;
    DetailsPtr PerformOperation(int performArgument) override;
};

} // namespace VEKSAL

#endif
