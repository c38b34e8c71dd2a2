#ifndef VEK_BROWSING_HANDLERS_SALMANAGEARRAYACCELERATORHANDLER_H
#define VEK_BROWSING_HANDLERS_SALMANAGEARRAYACCELERATORHANDLER_H

// The array accelerator per logical drive: the offered drives not submitted
// are handed on as the ones to leave out.

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

class SALManageArrayAcceleratorHandler : public SALOperationHandler {
public:
    using SALOperationHandler::SALOperationHandler;
    DetailsPtr PerformOperation(int performCode) override;
};

} // namespace VEKSAL

#endif
