#ifndef VEK_BROWSING_HANDLERS_SALDELETELOGICALDRIVEHANDLER_H
#define VEK_BROWSING_HANDLERS_SALDELETELOGICALDRIVEHANDLER_H

// Deletes a logical drive; the last one of its array goes with the array.

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

class SALDeleteLogicalDriveHandler : public SALOperationHandler {
public:
    using SALOperationHandler::SALOperationHandler;
    DetailsPtr PerformOperation(int performCode) override;
};

} // namespace VEKSAL

namespace VEKSAL_PRIVATE {

// When the device is its array's only logical drive, the array becomes the
// device and its deletion the device operation.
void _SALDeleteArrayWithLastDrive(std::string& deviceOperation, Common::shared_ptr<Core::Device>& device);

} // namespace VEKSAL_PRIVATE

#endif
