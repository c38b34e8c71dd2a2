/*
 * Shows a page without input controls, whatever the capability holds, and takes its buttons from
 * the close-button helper shared with another handler.
 */
#include "browsing/handlers/SALOFAValidateHandler.h"

#include "browsing/handlers/SALShowEULAHandler.h"

namespace VEKSAL {

OperationControls SALOFAValidateHandler::GetOperationControls(CapabilityPtr) { return OperationControls(); }

Common::vector<OperationButton> SALOFAValidateHandler::GetOperationButtons() {
    return VEKSAL_PRIVATE::_SALCloseButtons(true);
}

} // namespace VEKSAL
