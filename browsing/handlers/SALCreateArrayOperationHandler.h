#ifndef VEK_BROWSING_HANDLERS_SALCREATEARRAYOPERATIONHANDLER_H
#define VEK_BROWSING_HANDLERS_SALCREATEARRAYOPERATIONHANDLER_H

// Array creation: one drive selector filtered by interface, and after
// success the logical-drive creation page of the new array.

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

class SALCreateArrayOperationHandler : public SALOperationHandler {
public:
    using SALOperationHandler::SALOperationHandler;
    OperationControls GetOperationControls(CapabilityPtr capability) override;
    void FormatOutput(Core::OperationReturn ret, DetailsPtr details) override;
};

} // namespace VEKSAL

namespace VEKSAL_PRIVATE {

// The new array at the returned position below the first operation device
// becomes the one operation device and the follow-up operation's page fills
// the details; a negative position leaves them as they are, and a position
// that names no array gives a plain success page.
void _SALNewArrayPage(const Core::OperationReturn& ret, VEKSAL::DetailsPtr details, const std::string& followUp);

} // namespace VEKSAL_PRIVATE

#endif
