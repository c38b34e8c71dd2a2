#ifndef VEK_BROWSING_HANDLERS_SALERASINGDRIVESHANDLER_H
#define VEK_BROWSING_HANDLERS_SALERASINGDRIVESHANDLER_H

// Stopping the erase of the selected drives and returning erased drives to
// use: the device operation runs on every selected drive, one after the
// other, and the failures of single drives become one error page.

#include <string>

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

class SALErasingDrivesHandler : public SALOperationHandler {
public:
    using SALOperationHandler::SALOperationHandler;

    OperationControls GetOperationControls(CapabilityPtr capability) override;
    DetailsPtr PerformOperation(int performArgument) override;
};

} // namespace VEKSAL

namespace VEKSAL_PRIVATE {

// The steps of one drive: the operation with the arguments (action 8),
// the device manager's refresh after it, success formatted by the handler,
// every problem added to the errors.
void _SALRunDriveStep(VEKSAL::SALOperationHandler& handler, const std::string& id, const std::string& operation,
                      const VEKSAL::NameValueList& arguments, VEKSAL::DetailsPtr details,
                      Common::vector<std::string>& errors);

// The error page of the drives' failures, after all drives ran; nothing
// when there was none.
void _SALDriveErrorResult(VEKSAL::DetailsPtr details, const Common::vector<std::string>& errors);

} // namespace VEKSAL_PRIVATE

#endif
