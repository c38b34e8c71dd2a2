#ifndef VEK_BROWSING_HANDLERS_SALCREATELOGICALDRIVEHANDLER_H
#define VEK_BROWSING_HANDLERS_SALCREATELOGICALDRIVEHANDLER_H

// Logical drive creation: typed controls with full-stripe sizes, a Cancel
// that deletes a still empty array, and after success the follow-up page of
// the new drive's array.

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL {

class SALCreateLogicalDriveHandler : public SALOperationHandler {
public:
    using SALOperationHandler::SALOperationHandler;
    OperationControls GetOperationControls(CapabilityPtr capability) override;
    Common::vector<OperationButton> GetOperationButtons() override;
    void FormatOutput(Core::OperationReturn ret, DetailsPtr details) override;
};

} // namespace VEKSAL

namespace VEKSAL_PRIVATE {

// The texts of the Cancel button that deletes an empty new array.
struct EmptyArrayCancel {
    const char* deleteOperation;
    const char* confirm;
    const char* question;
};

// Execute, then Cancel: a plain Dismiss when the device holds a logical
// drive, else a confirmed deletion of the device.
Common::vector<VEKSAL::OperationButton> _SALCreationButtons(const std::string& operation,
                                                            const Common::shared_ptr<Core::Device>& device,
                                                            const EmptyArrayCancel& cancel);
// The created logical drive of the return's drive number below the master
// device; empty for a negative number or when none has it.
Common::shared_ptr<Core::Device> _SALCreatedLogicalDrive(const Core::OperationReturn& ret);

} // namespace VEKSAL_PRIVATE

#endif
