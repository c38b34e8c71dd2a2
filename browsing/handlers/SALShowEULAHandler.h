#ifndef VEK_BROWSING_HANDLERS_SALSHOWEULAHANDLER_H
#define VEK_BROWSING_HANDLERS_SALSHOWEULAHANDLER_H

// An agreement text: no input, one Close button.

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

class SALShowEULAHandler : public SALOperationHandler {
public:
    using SALOperationHandler::SALOperationHandler;
    OperationControls GetOperationControls(CapabilityPtr capability) override;
    Common::vector<OperationButton> GetOperationButtons() override;
};

} // namespace VEKSAL

namespace VEKSAL_PRIVATE {

// The one STR_CLOSE button of a page that only informs.
Common::vector<VEKSAL::OperationButton> _SALCloseButtons(bool isDefault);

} // namespace VEKSAL_PRIVATE

#endif
