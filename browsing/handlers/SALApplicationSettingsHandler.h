#ifndef VEK_BROWSING_HANDLERS_SALAPPLICATIONSETTINGSHANDLER_H
#define VEK_BROWSING_HANDLERS_SALAPPLICATIONSETTINGSHANDLER_H

// The user interface's language: a choice of the languages, and the chosen
// one recorded as the requested language.

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

class SALApplicationSettingsHandler : public SALOperationHandler {
public:
    using SALOperationHandler::SALOperationHandler;
    OperationControls GetOperationControls(CapabilityPtr capability) override;
    Common::vector<OperationButton> GetOperationButtons() override;
    DetailsPtr PerformOperation(int performCode) override;
};

} // namespace VEKSAL

#endif
