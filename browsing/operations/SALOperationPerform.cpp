#include <cstdlib>

#include "browsing/operations/SALAgreementMessages.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/operations/SALOperationHandler.h"
#include "core/DeviceFinder.h"
#include "core/DeviceOperation.h"

namespace VEKSAL {

namespace {

typedef Common::vector<std::string> Texts;

std::string lockoutMinutes(const std::string& seconds) { return VEKSAL_PRIVATE::_SALLockoutMinutes(seconds); }

// A failed login's texts: the reason, the attempts left or the lock-out.
void loginFailed(Texts& errors, const std::string& reason, const NameValueList& arguments) {
    std::string failure = reason;
    NameValueList given = arguments;
    VEKSAL_PRIVATE::InvalidLoginHandler().GetLoginFailedMessage(errors, failure, given);
}

void bootPasswordFailed(Texts& errors, const std::string& reason, const Common::shared_ptr<Core::Device>& device) {
    const std::string message = reason == "ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR"
                                    ? "STR_ENCRYPTION_CONTROLLER_PASSWORD_LOGIN_ERROR"
                                    : reason;
    const char* const attempts = "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_UNLOCK_ATTEMPTS";
    if (!device->hasAttribute(attempts)) {
        errors.push_back(message);
    } else if (device->getValueFor(attempts) == "0") {
        errors.push_back("STR_ENCRYPTION_BOOT_PASSWORD_LOGIN_LOCKED_OUT");
    } else {
        errors.push_back(message);
        errors.push_back("STR_ENCRYPTION_BOOT_PASSWORD_LOGIN_ATTEMP_REMAIN|" + device->getValueFor(attempts));
    }
}

void recoveryFailed(Texts& errors, const std::string& reason, const Common::shared_ptr<Core::Device>& device) {
    const std::string message =
        reason == "ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR" ? "STR_ENCRYPTION_RECOVER_PASSWORD_ERROR" : reason;
    const std::string attempts = device->getValueFor("ATTR_NAME_ENCRYPTION_PASSWORD_UNLOCK_ATTEMPTS_REMAINING_CRYPTO");
    if (attempts.empty()) {
        errors.push_back(message);
    } else if (attempts == "0") {
        errors.push_back("STR_ENCRYPTION_LOGIN_LOCKED_OUT|" +
                         lockoutMinutes(device->getValueFor("ATTR_NAME_ENCRYPTION_LOCKOUT_SECONDS_REMAINING_CRYPTO")));
    } else {
        errors.push_back(message);
        errors.push_back("STR_ENCRYPTION_LOGIN_ATTEMP_REMAIN|" + attempts);
    }
}

// Deletes the array a failed logical-drive creation left without drives.
bool deleteEmptyArray(const Common::shared_ptr<Core::Device>& device) {
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue(std::string("ATTR_VALUE_TYPE_LOGICAL_DRIVE"))));
    Core::DeviceList drives;
    finder.find(drives, Core::DeviceFinder::DOWN);
    if (!drives.empty())
        return false;
    VEKSAL_PRIVATE::_SALDeviceManager& manager = VEKSAL_PRIVATE::SALGlobals.m_deviceManager;
    manager.RefreshBeforeOperation(device, "OPERATION_WRITE_DELETE_ARRAY");
    if (!device->hasOperation("OPERATION_WRITE_DELETE_ARRAY"))
        return false;
    Common::shared_ptr<Core::Device> parent = device->pParent();
    device->perform(device->getOperation("OPERATION_WRITE_DELETE_ARRAY"));
    manager.RefreshAfterOperation(parent, "OPERATION_WRITE_DELETE_ARRAY");
    return true;
}

const char* const kLoginFailures[] = {"OPERATION_WRITE_SET_ENCRYPTION_LOGIN", "OPERATION_WRITE_SET_ENCRYPTION_ENCODE",
                                      "OPERATION_WRITE_SET_ENCRYPTION_REKEY",
                                      "OPERATION_WRITE_SET_ENCRYPTION_REKEY_CONTROLLER"};

} // namespace

DetailsPtr SALOperationHandler::PerformOperation(int performCode) {
    DetailsPtr details(new OperationDetails(m_sOperationName, performCode));
    Texts errors;
    bool arrayDeleted = false;
    VEKSAL_PRIVATE::_SALDeviceManager& manager = VEKSAL_PRIVATE::SALGlobals.m_deviceManager;
    if (!m_pDevice.get())
        errors.push_back("STR_ERROR_DEVICE_NO_LONGER_VALID");
    else
        manager.RefreshBeforeOperation(m_pDevice, m_sDeviceOperationName);
    if (errors.empty() && !m_pDevice->isValid())
        errors.push_back("STR_ERROR_DEVICE_NO_LONGER_VALID");
    if (errors.empty()) {
        m_pDevice->RefreshOperations();
        if (!m_pDevice->hasOperation(m_sDeviceOperationName)) {
            if (DetailsPtr relogin = reloginDetails())
                return relogin;
            bool logout = false;
            errors.push_back(refusalText(logout));
        }
    }
    if (errors.empty()) {
        Common::shared_ptr<Core::DeviceOperation> operation = m_pDevice->getOperation(m_sDeviceOperationName);
        for (const NameValue& pair : m_argumentList)
            operation->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET, Core::DeviceOperation::NamedValue(pair.first, Core::AttributeValue(pair.second))));
        for (const NameValue& pair : m_extraArgumentList)
            operation->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_GENERIC, Core::DeviceOperation::NamedValue(pair.first, Core::AttributeValue(pair.second))));
        Core::OperationReturn ret = m_pDevice->perform(operation);
        manager.RefreshAfterOperation(m_pDevice, m_sDeviceOperationName);
        if (!ret.hasAttribute("ATTR_NAME_STATUS")) {
            errors.push_back("STR_ERROR_VERIFY_STATUS");
        } else if (ret.getValueFor("ATTR_NAME_STATUS") == "ATTR_VALUE_STATUS_SUCCESS") {
            details->resultKind = "Executed";
            FormatOutput(ret, details);
            return details;
        } else {
            const std::string status = ret.getValueFor("ATTR_NAME_STATUS");
            std::string reason = "ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR";
            if (ret.hasAttribute("ATTR_NAME_OPERATION_FAILURE_REASON"))
                reason = ret.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON");
            else if (status != "ATTR_VALUE_STATUS_FAILURE")
                reason = status;
            const std::string& name = m_sOperationName;
            bool loginText = false;
            for (const char* login : kLoginFailures)
                loginText = loginText || name == login;
            if (loginText) {
                loginFailed(errors, reason, m_argumentList);
            } else if (name == "OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_VOLUMES") {
                bootPasswordFailed(errors, reason, m_pDevice);
            } else if (name == "OPERATION_WRITE_SET_ENCRYPTION_RECOVER_PASSWORD") {
                recoveryFailed(errors, reason, m_pDevice);
            } else if (name == "OPERATION_WRITE_CREATE_LOGICAL_DRIVE" &&
                       (reason == "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD" ||
                        reason == "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT")) {
                arrayDeleted = deleteEmptyArray(m_pDevice);
                loginFailed(errors, reason, m_argumentList);
            } else {
                if (name == "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE" &&
                    reason == "ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR" &&
                    m_pDevice->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"))
                    arrayDeleted = deleteEmptyArray(m_pDevice);
                errors.push_back(reason);
            }
        }
    }
    VEKSAL_PRIVATE::_SALMakeErrorPage(details, errors, arrayDeleted ? ButtonActionRefresh : ButtonActionDismiss);
    return details;
}

} // namespace VEKSAL
