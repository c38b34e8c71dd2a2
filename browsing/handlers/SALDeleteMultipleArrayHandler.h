#ifndef VEK_BROWSING_HANDLERS_SALDELETEMULTIPLEARRAYHANDLER_H
#define VEK_BROWSING_HANDLERS_SALDELETEMULTIPLEARRAYHANDLER_H

// Deletes every selected array of the master device in one request and
// reports each one that refused or failed.

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

class SALDeleteMultipleArrayHandler : public SALOperationHandler {
public:
    using SALOperationHandler::SALOperationHandler;
    DetailsPtr PerformOperation(int performCode) override;
};

} // namespace VEKSAL

#endif
