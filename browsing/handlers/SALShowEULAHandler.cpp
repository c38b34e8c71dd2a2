/*
 * Gives the agreement page an empty control list and one button from _SALCloseButtons, a helper
 * that other pages can share.
 */
#include "browsing/handlers/SALShowEULAHandler.h"

#include "browsing/handlers/SALHandlerHelpers.h"

namespace VEKSAL {

OperationControls SALShowEULAHandler::GetOperationControls(CapabilityPtr) { return OperationControls(); }

// Passing false means Close is not the default button here.
Common::vector<OperationButton> SALShowEULAHandler::GetOperationButtons() {
    return VEKSAL_PRIVATE::_SALCloseButtons(false);
}

} // namespace VEKSAL

namespace VEKSAL_PRIVATE {

Common::vector<VEKSAL::OperationButton> _SALCloseButtons(bool isDefault) {
    return Common::vector<VEKSAL::OperationButton>(1, _SALDismissButton("STR_CLOSE", isDefault));
}

} // namespace VEKSAL_PRIVATE
