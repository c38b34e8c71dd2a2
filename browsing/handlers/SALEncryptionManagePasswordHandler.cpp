#include "browsing/handlers/SALEncryptionManagePasswordHandler.h"

namespace VEKSAL {

namespace {

struct PasswordOperation {
    const char* operation;
    const char* hint;
};

const PasswordOperation kPasswordOperations[] = {
    {"OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS", "STR_OP_HINT_SET_ENCRYPTION_PASSWORDS"},
    {"OPERATION_WRITE_SET_ENCRYPTION_RECOVERY_PARAMS", "STR_OP_HINT_SET_ENCRYPTION_RECOVERY_PARAMS"},
};

} // namespace

OperationControls SALEncryptionManagePasswordHandler::GetOperationControls(CapabilityPtr) {
    OperationControls controls;
    if (!m_pDevice.get())
        return controls;
    for (const PasswordOperation& row : kPasswordOperations) {
        if (!m_pDevice->hasOperation(row.operation))
            continue;
        OperationControl control;
        control.name = control.label = row.operation;
        control.AddAttribute("CONTROL_TYPE", "Button");
        control.AddAttribute("DATA_TYPE", "String");
        control.AddAttribute("CARDINALITY", "Single");
        control.AddAttribute("ACTION", "GetOperationDetails");
        control.AddAttribute("OPERATION", row.operation);
        control.AddAttribute("DESCRIPTION", row.hint);
        controls.push_back(control);
    }
    return controls;
}

} // namespace VEKSAL
