#ifndef VEK_BROWSING_HANDLERS_SALENCRYPTIONMANAGEPASSWORDHANDLER_H
#define VEK_BROWSING_HANDLERS_SALENCRYPTIONMANAGEPASSWORDHANDLER_H

// The password management page: one button control per password operation
// the controller offers.

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

class SALEncryptionManagePasswordHandler : public SALOperationHandler {
public:
    using SALOperationHandler::SALOperationHandler;
    OperationControls GetOperationControls(CapabilityPtr capability) override;
};

} // namespace VEKSAL

#endif
