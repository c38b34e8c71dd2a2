#ifndef VEK_BROWSING_HANDLERS_SALSPAREMANAGEOPERATIONHANDLER_H
#define VEK_BROWSING_HANDLERS_SALSPAREMANAGEOPERATIONHANDLER_H

// Spare drives: after success a note with the array's follow-up buttons.

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

class SALSpareManageOperationHandler : public SALOperationHandler {
public:
    using SALOperationHandler::SALOperationHandler;
    void FormatOutput(Core::OperationReturn ret, DetailsPtr details) override;
};

} // namespace VEKSAL

#endif
