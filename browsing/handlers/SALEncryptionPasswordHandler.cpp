#include "browsing/handlers/SALEncryptionPasswordHandler.h"

#include "browsing/core/SALGlobals.h"
#include "browsing/handlers/SALHandlerHelpers.h"

namespace VEKSAL {

namespace {

const char* const kManagePasswords = "OPERATION_WRITE_SET_ENCRYPTION_MANAGE_PASSWORDS";

bool cryptoOfficer(const Common::shared_ptr<Core::Device>& controller) {
    return controller.get() && controller->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_LOGIN_STATUS",
                                                             "ATTR_VALUE_ENCRYPTION_LOGIN_STATUS_CRYPTO");
}

} // namespace

Common::vector<OperationButton> SALEncryptionPasswordHandler::GetOperationButtons() {
    Common::vector<OperationButton> buttons;
    OperationButton ok("STR_OK", true, ButtonActionExecute);
    ok.operation = m_sOperationName;
    buttons.push_back(ok);
    if (cryptoOfficer(m_pDevice)) {
        OperationButton back("STR_CANCEL", false, ButtonActionRedirect);
        back.operation = kManagePasswords;
        buttons.push_back(back);
    } else {
        buttons.push_back(VEKSAL_PRIVATE::_SALDismissButton("STR_CANCEL", false));
    }
    return buttons;
}

void SALEncryptionPasswordHandler::FormatOutput(Core::OperationReturn, DetailsPtr details) {
    if (cryptoOfficer(m_pDevice)) {
        HandlerPtr manage = VEKSAL_PRIVATE::SALGlobals.m_operationFactory->GetOperationHandler(kManagePasswords);
        details->Copy(manage->GetOperationDetails());
        details->deviceId.clear();
    } else {
        details->deviceId = VEKSAL_PRIVATE::_SALFirstOperationDevice() + ":EM";
        details->buttons.clear();
        details->buttons.push_back(VEKSAL_PRIVATE::_SALDismissButton("STR_DISMISS", true));
    }
    details->messages.clear();
    details->messages.push_back(OperationMessage("NOTE", "STR_EXECUTE_SUCCESSFUL|" + m_sOperationName));
    details->resultKind = "ExecutedWithMessage";
    details->SetAllTypesInvalid();
}

} // namespace VEKSAL
