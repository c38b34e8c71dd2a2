#ifndef VEK_BROWSING_HANDLERS_SALOFAVALIDATEHANDLER_H
#define VEK_BROWSING_HANDLERS_SALOFAVALIDATEHANDLER_H

// Whether a controller firmware can be activated online: no input, one
// default Close button.

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

class SALOFAValidateHandler : public SALOperationHandler {
public:
    using SALOperationHandler::SALOperationHandler;
    OperationControls GetOperationControls(CapabilityPtr capability) override;
    Common::vector<OperationButton> GetOperationButtons() override;
};

} // namespace VEKSAL

#endif
