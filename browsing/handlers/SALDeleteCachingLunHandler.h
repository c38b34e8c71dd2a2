#ifndef VEK_BROWSING_HANDLERS_SALDELETECACHINGLUNHANDLER_H
#define VEK_BROWSING_HANDLERS_SALDELETECACHINGLUNHANDLER_H

// Deletes a caching logical drive; the last one of its array goes with the
// array.

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

class SALDeleteCachingLunHandler : public SALOperationHandler {
public:
    using SALOperationHandler::SALOperationHandler;
    DetailsPtr PerformOperation(int performCode) override;
};

} // namespace VEKSAL

#endif
