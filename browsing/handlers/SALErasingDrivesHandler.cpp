#include "browsing/handlers/SALErasingDrivesHandler.h"

#include "browsing/details/SALDetailPages.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/handlers/SALPortHandlerSteps.h"

namespace VEKSAL_PRIVATE {

void _SALRunDriveStep(VEKSAL::SALOperationHandler& handler, const std::string& id, const std::string& operation,
                      const VEKSAL::NameValueList& arguments, VEKSAL::DetailsPtr details, Texts& errors) {
    DevicePtr drive = SALGlobals.m_deviceManager.GetDevicePtr(id);
    if (!drive.get() || !drive->isValid()) {
        errors.push_back("STR_ERROR_DEVICE_NO_LONGER_VALID");
        return;
    }
    drive->RefreshOperations();
    if (!drive->hasOperation(operation))
        return;
    const Core::OperationReturn ret = _SALRunOperation(drive, operation, arguments);
    if (!ret.hasAttribute("ATTR_NAME_STATUS")) {
        errors.push_back("STR_ERROR_VERIFY_STATUS");
        return;
    }
    const std::string failure = _SALFailureText(ret);
    if (failure.empty()) {
        details->resultKind = "Executed";
        handler.FormatOutput(ret, details);
        return;
    }
    const DetailPage page = _SALGetPhysicalDriveDetails(drive, 0);
    if (!page.empty())
        for (const auto& row : page[0].second)
            if (row.first == LABEL) {
                errors.push_back(row.second + ":");
                break;
            }
    errors.push_back(failure);
}

void _SALDriveErrorResult(VEKSAL::DetailsPtr details, const Texts& errors) {
    if (errors.empty())
        return;
    _SALMakeErrorPage(details, errors, VEKSAL::ButtonActionRefresh);
    details->messages.push_back(VEKSAL::OperationMessage("NOTE", "STR_ERROR_OTHER_DRIVES_WILL_CONTINUE"));
}

} // namespace VEKSAL_PRIVATE

namespace VEKSAL {

OperationControls SALErasingDrivesHandler::GetOperationControls(CapabilityPtr) { return OperationControls(); }

DetailsPtr SALErasingDrivesHandler::PerformOperation(int performArgument) {
    DetailsPtr details(new OperationDetails(m_sOperationName, performArgument));
    Common::vector<std::string> errors;
    const Common::vector<std::string> selected = VEKSAL_PRIVATE::SALGlobals.m_selectedDeviceIds;
    for (const std::string& id : selected)
        VEKSAL_PRIVATE::_SALRunDriveStep(*this, id, m_sDeviceOperationName, NameValueList(), details, errors);
    VEKSAL_PRIVATE::_SALDriveErrorResult(details, errors);
    return details;
}

} // namespace VEKSAL
