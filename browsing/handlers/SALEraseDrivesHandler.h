#ifndef VEK_BROWSING_HANDLERS_SALERASEDRIVESHANDLER_H
#define VEK_BROWSING_HANDLERS_SALERASEDRIVESHANDLER_H

// Erasing the selected drives: drives with the same erase choices share a
// group with one pattern choice (and, for sanitize patterns, a completion
// mode); every drive of a group is erased with the pattern picked for it.

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

class SALEraseDrivesHandler : public SALOperationHandler {
public:
    using SALOperationHandler::SALOperationHandler;

    OperationControls GetOperationControls(CapabilityPtr capability) override;
    DetailsPtr PerformOperation(int performArgument) override;
};

} // namespace VEKSAL

#endif
