#ifndef VEK_BROWSING_HANDLERS_SALJOINARRAYOPERATIONHANDLER_H
#define VEK_BROWSING_HANDLERS_SALJOINARRAYOPERATIONHANDLER_H

// Joining a split mirror: the joined array becomes the one operation device.

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

class SALJoinArrayOperationHandler : public SALOperationHandler {
public:
    using SALOperationHandler::SALOperationHandler;
    void FormatOutput(Core::OperationReturn ret, DetailsPtr details) override;
};

} // namespace VEKSAL

#endif
