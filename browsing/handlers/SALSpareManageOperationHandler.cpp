/*
 * Fills in the result page: the array details with the success text first, then the result kind,
 * and finally all types are marked invalid.
 */
#include "browsing/handlers/SALSpareManageOperationHandler.h"

#include "browsing/handlers/SALHandlerHelpers.h"
#include "browsing/operations/SALOperationCatalogues.h"

namespace VEKSAL {

void SALSpareManageOperationHandler::FormatOutput(Core::OperationReturn, DetailsPtr details) {
    VEKSAL_PRIVATE::_SALGetNewArrayDetails(details, "STR_SPARE_MANAGEMENT_SUCCESSFUL");
    details->resultKind = "ExecutedWithMessage";
    details->SetAllTypesInvalid();
}

} // namespace VEKSAL
