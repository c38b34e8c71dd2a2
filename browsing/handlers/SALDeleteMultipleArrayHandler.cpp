#include "browsing/handlers/SALDeleteMultipleArrayHandler.h"

#include "browsing/details/SALDetailPages.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/handlers/SALHandlerHelpers.h"
#include "browsing/operations/SALOperationAPI.h"
#include "core/DeviceOperation.h"

namespace VEKSAL {

namespace {

const char* const kDeleteArray = "OPERATION_WRITE_DELETE_ARRAY";

bool isArray(const Common::shared_ptr<Core::Device>& device) {
    return device.get() && device->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY");
}

// Why the array does not offer its deletion now.
std::string refusal(const Common::shared_ptr<Core::Device>& array) {
    Common::shared_ptr<Core::AttributeSource> reason;
    if (array->hasUnavailableOperationReason(kDeleteArray))
        reason = array->getUnavailableOperationReason(kDeleteArray);
    const std::string text = reason.get() ? reason->getValueFor("ATTR_NAME_UNAVAILABLE_REASON") : std::string();
    return text.empty() ? std::string("STR_ERROR_OPERATION_NO_LONGER_SUPPORTED") : text;
}

std::string failure(const Core::OperationReturn& ret) {
    if (ret.hasAttribute("ATTR_NAME_OPERATION_FAILURE_REASON"))
        return ret.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON");
    const std::string status = ret.getValueFor("ATTR_NAME_STATUS");
    return status.empty() || status == "ATTR_VALUE_STATUS_FAILURE"
               ? std::string("ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR")
               : status;
}

} // namespace

DetailsPtr SALDeleteMultipleArrayHandler::PerformOperation(int performCode) {
    DetailsPtr details(new OperationDetails(m_sOperationName, performCode));
    if (!isArray(m_pDevice))
        return details;
    VEKSAL_PRIVATE::_SALDeviceManager& manager = VEKSAL_PRIVATE::SALGlobals.m_deviceManager;
    Common::vector<std::string> errors;
    // Copied: the deletions below may change the list's devices, not its ids.
    const Common::vector<std::string> ids = VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds;
    for (const std::string& id : ids) {
        Common::shared_ptr<Core::Device> array = manager.GetDevicePtr(id);
        if (!array.get())
            continue;
        const std::string label = VEKSAL_PRIVATE::_SALGetArrayLabel(array, false);
        if (!array->hasOperation(kDeleteArray)) {
            errors.push_back(label);
            errors.push_back(refusal(array));
            continue;
        }
        Core::OperationReturn ret = array->perform(array->getOperation(kDeleteArray));
        if (ret.getValueFor("ATTR_NAME_STATUS") != "ATTR_VALUE_STATUS_SUCCESS") {
            errors.push_back(label);
            errors.push_back(failure(ret));
        }
    }
    manager.RefreshAfterOperation(m_pDevice, kDeleteArray);
    if (!errors.empty()) {
        VEKSAL_PRIVATE::_SALMakeErrorPage(details, errors, ButtonActionRefresh);
        return details;
    }
    details->messages.clear();
    details->messages.push_back(OperationMessage("NOTE", "STR_DELETE_ARRAYS_SUCCESS"));
    details->SetAllTypesInvalid();
    details->resultKind = "ExecutedWithMessage";
    details->deviceId = manager.GetMasterDeviceID();
    details->buttons.clear();
    details->buttons.push_back(VEKSAL_PRIVATE::_SALDismissButton("STR_DISMISS", true));
    return details;
}

} // namespace VEKSAL
