#ifndef VEK_BROWSING_HANDLERS_SALCREATECACHEARRAYHANDLER_H
#define VEK_BROWSING_HANDLERS_SALCREATECACHEARRAYHANDLER_H

// Caching array creation: after success the caching logical-drive creation
// page of the new array.

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

class SALCreateCacheArrayHandler : public SALOperationHandler {
public:
    using SALOperationHandler::SALOperationHandler;
    void FormatOutput(Core::OperationReturn ret, DetailsPtr details) override;
};

} // namespace VEKSAL

#endif
