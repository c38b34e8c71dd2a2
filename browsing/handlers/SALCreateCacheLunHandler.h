#ifndef VEK_BROWSING_HANDLERS_SALCREATECACHELUNHANDLER_H
#define VEK_BROWSING_HANDLERS_SALCREATECACHELUNHANDLER_H

// Caching logical drive creation: the creation buttons with a Cancel that
// deletes an empty caching array, and its own result page.

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

class SALCreateCacheLunHandler : public SALOperationHandler {
public:
    using SALOperationHandler::SALOperationHandler;
    Common::vector<OperationButton> GetOperationButtons() override;
    void FormatOutput(Core::OperationReturn ret, DetailsPtr details) override;
};

} // namespace VEKSAL

#endif
