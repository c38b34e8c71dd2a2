#ifndef VEK_BROWSING_HANDLERS_SALSETALLPORTSMODEHANDLER_H
#define VEK_BROWSING_HANDLERS_SALSETALLPORTSMODEHANDLER_H

// The mode of every port of the selected controller in one step: one mode
// for the whole controller, or one mode per port set separately, RAID and
// mixed ports before HBA ports.

#include <string>

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

class SALSetAllPortsModeHandler : public SALOperationHandler {
public:
    using SALOperationHandler::SALOperationHandler;

    OperationControls GetOperationControls(CapabilityPtr capability) override;
    DetailsPtr PerformOperation(int number) override;
    // The failure reason of the port's run; empty on success and when
    // nothing ran.
    std::string SetPortMode(Common::shared_ptr<Core::Device> port, const std::string& mode);
};

} // namespace VEKSAL

#endif
