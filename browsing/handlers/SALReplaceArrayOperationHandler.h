#ifndef VEK_BROWSING_HANDLERS_SALREPLACEARRAYOPERATIONHANDLER_H
#define VEK_BROWSING_HANDLERS_SALREPLACEARRAYOPERATIONHANDLER_H

// Array replacement: one selector of the spare drives the capability offers
// under its spare rebuild mode.

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

class SALReplaceArrayOperationHandler : public SALOperationHandler {
public:
    using SALOperationHandler::SALOperationHandler;
    OperationControls GetOperationControls(CapabilityPtr capability) override;
};

} // namespace VEKSAL

#endif
