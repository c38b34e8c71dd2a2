/*
 * Hands the result of creating a caching array to the shared new-array page, naming its own
 * follow-up operation.
 */
#include "browsing/handlers/SALCreateCacheArrayHandler.h"

#include "browsing/handlers/SALCreateArrayOperationHandler.h"

namespace VEKSAL {

void SALCreateCacheArrayHandler::FormatOutput(Core::OperationReturn ret, DetailsPtr details) {
    VEKSAL_PRIVATE::_SALNewArrayPage(ret, details, "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE");
}

} // namespace VEKSAL
