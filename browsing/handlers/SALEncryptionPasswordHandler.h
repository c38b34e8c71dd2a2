#ifndef VEK_BROWSING_HANDLERS_SALENCRYPTIONPASSWORDHANDLER_H
#define VEK_BROWSING_HANDLERS_SALENCRYPTIONPASSWORDHANDLER_H

// A password operation opened from the management page: OK or back, and
// after success the management page again for a crypto officer, else a note
// leading to the encryption manager page.

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

class SALEncryptionPasswordHandler : public SALOperationHandler {
public:
    using SALOperationHandler::SALOperationHandler;
    Common::vector<OperationButton> GetOperationButtons() override;
    void FormatOutput(Core::OperationReturn ret, DetailsPtr details) override;
};

} // namespace VEKSAL

#endif
