#include "browsing/core/SALGlobals.h"
#include "browsing/operations/SALOperationAPI.h"
#include "browsing/operations/SALOperationHandler.h"
#include "browsing/core/SALPerform.h"

namespace VEKSAL_PRIVATE {

namespace {

using VEKSAL::DetailsPtr;
using VEKSAL::NameValue;
using VEKSAL::NameValueList;

// Arguments that carry an in-process handle: an image or a raw request.
const char* const kHandleArguments[] = {"ATTR_NAME_BUFFER_ADDRESS", "ATTR_NAME_SCSI_REQUEST", "ATTR_NAME_BMIC_REQUEST",
                                        "ATTR_NAME_SMP_REQUEST", "ATTR_NAME_ATA_REQUEST"};

DetailsPtr refusal(const DetailsPtr& kept) {
    DetailsPtr page(kept.get() ? new VEKSAL::OperationDetails(*kept) : new VEKSAL::OperationDetails(std::string()));
    page->resultKind = "ResubmitNeeded";
    page->messages.clear();
    page->messages.push_back(VEKSAL::OperationMessage("ERROR", "ATTR_VALUE_STATUS_ARGUMENT_INVALID"));
    return page;
}

} // namespace

std::string _SALCurrentMasterId() {
    Common::shared_ptr<Core::Device> master = SALGlobals.m_deviceManager.master();
    const std::string id = master.get() ? SALDeviceId(master) : std::string();
    return id == ROOT_DEVICE_ID ? std::string() : id;
}

DetailsPtr _SALCheckSubmission(const DetailsPtr& kept, const std::string&, const NameValueList& parameters) {
    for (const NameValue& pair : parameters)
        if (VEKSAL_PRIVATE::_SALNamed(kHandleArguments, pair.first))
            return refusal(kept);
    return DetailsPtr();
}

} // namespace VEKSAL_PRIVATE
