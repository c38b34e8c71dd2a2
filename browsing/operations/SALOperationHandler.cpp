#include "browsing/operations/SALOperationHandler.h"

#include "browsing/operations/SALFinalCustomizations.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/operations/SALOperationCatalogues.h"
#include "core/DeviceFinder.h"
#include "core/DeviceOperation.h"

namespace VEKSAL {

namespace {

struct DeviceOperationRow {
    const char* requested;
    const char* deviceOperation;
};

const DeviceOperationRow kDeviceOperations[] = {
    {"OPERATION_WRITE_DELETE_CACHING_ARRAY", "OPERATION_WRITE_DELETE_ARRAY"},
    {"OPERATION_WRITE_DELETE_CACHING_LOGICAL_DRIVE", "OPERATION_WRITE_DELETE_LOGICAL_DRIVE"},
    {"OPERATION_WRITE_SET_ENCRYPTION_REKEY_CONTROLLER", "OPERATION_WRITE_SET_ENCRYPTION_REKEY"},
    {"OPERATION_WRITE_DISABLE_QR_SSD_PATHORA", "OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION"},
    {"OPERATION_WRITE_ENABLE_QR_SSD_PATHORA", "OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION"},
    {"OPERATION_WRITE_SET_ENCRYPTION_LOCK_FIRMWARE", "OPERATION_WRITE_SET_ENCRYPTION_FIRMWARE_LOCK"},
    {"OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_FIRMWARE", "OPERATION_WRITE_SET_ENCRYPTION_FIRMWARE_LOCK"},
    {"OPERATION_WRITE_SET_ENCRYPTION_SUSPEND_BOOT_PASSWORD", "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_STATE"},
    {"OPERATION_WRITE_SET_ENCRYPTION_RESUME_BOOT_PASSWORD", "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_STATE"},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE_ENCRYPTION", "OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE"},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_DISABLE_ENCRYPTION", "OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE"},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_ALLOW", "OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS"},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_DISALLOW", "OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS"},
    {"OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS_CRYPTO", "OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS"},
    {"OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS_USER", "OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS"},
    {"OPERATION_WRITE_SET_ENCRYPTION_ENABLE_CONTROLLER_PASSWORD_SKIP",
     "OPERATION_WRITE_SET_ENCRYPTION_CONTROLLER_PASSWORD_SKIP"},
    {"OPERATION_WRITE_SET_ENCRYPTION_DISABLE_CONTROLLER_PASSWORD_SKIP",
     "OPERATION_WRITE_SET_ENCRYPTION_CONTROLLER_PASSWORD_SKIP"},
    {"OPERATION_WRITE_ENABLE_DRAVIN", "OPERATION_WRITE_SET_HBA_MODE"},
    {"OPERATION_WRITE_ENABLE_DRAVIN_CANCEL", "OPERATION_WRITE_SET_HBA_MODE"},
    {"OPERATION_WRITE_ENABLE_HBA", "OPERATION_WRITE_SET_HBA_MODE"},
    {"OPERATION_WRITE_ENABLE_HBA_CANCEL", "OPERATION_WRITE_SET_HBA_MODE"},
    {"OPERATION_WRITE_ENABLE_HBA_RAID", "OPERATION_WRITE_SET_HBA_MODE"},
    {"OPERATION_WRITE_ENABLE_HBA_RAID_CANCEL", "OPERATION_WRITE_SET_HBA_MODE"},
    {"OPERATION_WRITE_ENABLE_RAID", "OPERATION_WRITE_SET_HBA_MODE"},
    {"OPERATION_WRITE_ENABLE_RAID_CANCEL", "OPERATION_WRITE_SET_HBA_MODE"},
    {"OPERATION_WRITE_ERASE_DRIVES", "OPERATION_WRITE_ERASE_DRIVE"},
    {"OPERATION_WRITE_ENABLE_ERASED_DRIVES", "OPERATION_WRITE_ENABLE_ERASED_DRIVE"},
    {"OPERATION_WRITE_STOP_DRIVES_ERASE", "OPERATION_WRITE_STOP_DRIVE_ERASE"},
};

// The operations whose page needs no device operation.
const char* const kCapabilityLess[] = {
    "OPERATION_WRITE_SET_ENCRYPTION_MANAGE_PASSWORDS", "OPERATION_WRITE_MANAGE_IDENTIFICATION_LEDS",
    "OPERATION_WRITE_ERASE_DRIVES", "OPERATION_WRITE_ENABLE_ERASED_DRIVES", "OPERATION_WRITE_STOP_DRIVES_ERASE",
    "OPERATION_WRITE_SET_ALL_PORTS_MODE", "OPERATION_WRITE_SET_ALL_PORTS_PHY_LIMIT", "OPERATION_READ_SHOW_EULA",
    "OPERATION_WRITE_SET_ALL_BACKPLANE_DISCOVERY_PROTOCOL", "OPERATION_READ_SHOW_COU",
    "OPERATION_WRITE_APPLICATION_SETTINGS"};

const char* const kConfirmation[] = {
    "OPERATION_WRITE_DELETE_ARRAY", "OPERATION_WRITE_DELETE_LOGICAL_DRIVE", "OPERATION_WRITE_DELETE_CACHING_ARRAY",
    "OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP", "OPERATION_WRITE_SPLIT_ARRAY", "OPERATION_WRITE_STOP_DRIVE_ERASE",
    "OPERATION_WRITE_STOP_DRIVES_ERASE", "OPERATION_WRITE_ENABLE_ERASED_DRIVE", "OPERATION_WRITE_ENABLE_ERASED_DRIVES",
    "OPERATION_WRITE_REENABLE_LOGICAL_DRIVE", "OPERATION_WRITE_DELETE_CACHING_LOGICAL_DRIVE",
    "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE", "OPERATION_WRITE_SET_ENCRYPTION_CRYPTO_ERASE",
    "OPERATION_WRITE_SET_ENCRYPTION_LOGOUT", "OPERATION_WRITE_SET_ENCRYPTION_LOCK_FIRMWARE",
    "OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_FIRMWARE", "OPERATION_WRITE_SET_ENCRYPTION_SUSPEND_BOOT_PASSWORD",
    "OPERATION_WRITE_SET_ENCRYPTION_RESUME_BOOT_PASSWORD", "OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE_ENCRYPTION",
    "OPERATION_WRITE_SET_ENCRYPTION_MODE_DISABLE_ENCRYPTION", "OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_DISALLOW",
    "OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_ALLOW",
    "OPERATION_WRITE_SET_ENCRYPTION_ENABLE_CONTROLLER_PASSWORD_SKIP",
    "OPERATION_WRITE_SET_ENCRYPTION_DISABLE_CONTROLLER_PASSWORD_SKIP", "OPERATION_WRITE_RECOVER_CACHE_MODULE"};

struct ButtonLabels {
    const char* execute; // empty: the operation name itself
    const char* dismiss;
    bool executeIsDefault;
};

const ButtonLabels kCreateLabels = {"", "STR_CANCEL", true};
const ButtonLabels kConfirmLabels = {"STR_YES", "STR_NO", false};

struct ButtonRow {
    const char* names[3];
    ButtonLabels labels;
};

const ButtonRow kButtonRows[] = {
    {{"OPERATION_WRITE_CREATE_ARRAY", "OPERATION_WRITE_CREATE_BOOT_CONNECTOR_ARRAY", nullptr}, kCreateLabels},
    {{"OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS", nullptr, nullptr}, {"STR_SAVE_SETTINGS", "STR_CANCEL", true}},
    {{"OPERATION_WRITE_MANAGE_SPARE_DRIVE", nullptr, nullptr}, {"STR_SAVE", "STR_CANCEL", true}},
    {{"OPERATION_WRITE_CLEAR_CONFIGURATION", "OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE",
      "OPERATION_WRITE_CLEAR_RIS"},
     {"STR_CLEAR", "STR_CANCEL", false}},
};

bool isArrayController(const Common::shared_ptr<Core::Device>& device) {
    return device.get() && device->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER");
}

Common::shared_ptr<Core::Device> cachingArrayBelow(const Common::shared_ptr<Core::Device>& controller) {
    return VEKSAL_PRIVATE::_SALCachingArrayBelow(controller);
}

} // namespace

SALOperationHandler::SALOperationHandler(const std::string& name)
    : m_sOperationName(name), m_sDeviceOperationName(name) {
    for (const DeviceOperationRow& row : kDeviceOperations)
        if (name == row.requested) {
            m_sDeviceOperationName = row.deviceOperation;
            break;
        }
    VEKSAL_PRIVATE::_SALGlobals& globals = VEKSAL_PRIVATE::SALGlobals;
    if (!globals.m_operationDeviceIds.empty())
        m_pDevice = globals.m_deviceManager.GetDevicePtr(globals.m_operationDeviceIds[0]);
    if ((name == "OPERATION_WRITE_DELETE_CACHING_ARRAY" || name == "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE") &&
        isArrayController(m_pDevice))
        m_pDevice = cachingArrayBelow(m_pDevice);
}

// The members go in the reverse of their declaration order.
SALOperationHandler::~SALOperationHandler() = default;

DetailsPtr SALOperationHandler::reloginDetails() {
    if (!m_pDevice.get() || !m_pDevice->hasUnavailableOperationReason(m_sDeviceOperationName))
        return DetailsPtr();
    Common::shared_ptr<Core::AttributeSource> reason = m_pDevice->getUnavailableOperationReason(m_sDeviceOperationName);
    const std::string text = reason.get() ? reason->getValueFor("ATTR_NAME_UNAVAILABLE_REASON") : std::string();
    if (text != "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT" || !isArrayController(m_pDevice))
        return DetailsPtr();
    HandlerPtr login = VEKSAL_PRIVATE::SALGlobals.m_operationFactory->GetOperationHandler("OPERATION_WRITE_SET_ENCRYPTION_LOGIN");
    login->SetNextOperation(m_sOperationName);
    DetailsPtr details = login->GetOperationDetails();
    details->messages.clear();
    details->messages.push_back(OperationMessage("ERROR", "STR_ENCRYPTION_LOGIN_TIMEOUT_AND_RELOGIN"));
    details->nextOperation = m_sOperationName;
    details->resultKind = "ExecutedWithNewPage";
    return details;
}

DetailsPtr SALOperationHandler::GetOperationDetails() {
    DetailsPtr details(new OperationDetails(m_sOperationName));
    if (m_pDevice.get()) {
        m_pDevice->RefreshOperations();
        if (m_pDevice->hasOperation(m_sDeviceOperationName)) {
            Common::shared_ptr<Core::DeviceOperation> operation = m_pDevice->getOperation(m_sDeviceOperationName);
            return GetOperationDetailsHelper(operation->getCapabilityPtr(m_pDevice));
        }
    }
    if (VEKSAL_PRIVATE::_SALNamed(kCapabilityLess, m_sOperationName))
        return GetOperationDetailsHelper(CapabilityPtr());
    if (!m_pDevice.get()) {
        VEKSAL_PRIVATE::_SALMakeErrorPage(details, Common::vector<std::string>(1, "STR_ERROR_DEVICE_NO_LONGER_VALID"),
                                          ButtonActionDismiss);
        return details;
    }
    if (DetailsPtr relogin = reloginDetails())
        return relogin;
    bool logout = false;
    const std::string text = refusalText(logout);
    VEKSAL_PRIVATE::_SALMakeErrorPage(details, Common::vector<std::string>(1, text),
                                      logout ? ButtonActionRefresh : ButtonActionDismiss);
    return details;
}

std::string SALOperationHandler::refusalText(bool& logout) {
    logout = false;
    if (!m_pDevice->hasUnavailableOperationReason(m_sDeviceOperationName))
        return "STR_ERROR_OPERATION_NO_LONGER_SUPPORTED";
    Common::shared_ptr<Core::AttributeSource> reason = m_pDevice->getUnavailableOperationReason(m_sDeviceOperationName);
    const std::string text = reason.get() ? reason->getValueFor("ATTR_NAME_UNAVAILABLE_REASON") : std::string();
    logout = m_sOperationName == "OPERATION_WRITE_SET_ENCRYPTION_LOGOUT" &&
             text == "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_LOGGED_IN";
    return logout ? std::string("STR_ENCRYPTION_LOGIN_TIMEOUT_AND_LOGOUT") : text;
}

DetailsPtr SALOperationHandler::ExecuteOperation(NameValueList& parameters) {
    DetailsPtr& current = VEKSAL_PRIVATE::SALGlobals.m_operationDetails;
    if (!current.get())
        return VEKSAL_PRIVATE::_SALErrorPage(m_sOperationName, "STR_ERROR_DEVICE_NO_LONGER_VALID");
    if (ValidateParameters(parameters, current))
        return PerformOperation(current->performCode);
    current->parameters = parameters;
    return current;
}

void SALOperationHandler::SetNextOperation(const std::string& name) { m_sNextOperation = name; }

Operation SALOperationHandler::GetNextOperation() {
    Operation next;
    next.name = m_sNextOperation;
    return next;
}

DetailsPtr SALOperationHandler::GetOperationDetailsHelper(CapabilityPtr capability) {
    DetailsPtr details(new OperationDetails(m_sOperationName));
    details->controls = GetOperationControls(capability);
    details->buttons = GetOperationButtons();
    GetOperationNotes(details, capability);
    FinalCustomizations(details);
    return details;
}

Common::vector<OperationButton> SALOperationHandler::GetOperationButtons() {
    Common::vector<OperationButton> buttons;
    if (m_sOperationName == "OPERATION_WRITE_SET_ENCRYPTION_MANAGE_PASSWORDS") {
        buttons.push_back(OperationButton("STR_DISMISS", true, ButtonActionDismiss));
        return buttons;
    }
    ButtonLabels labels = {"STR_OK_BUTTON", "STR_CANCEL", true};
    bool found = false;
    for (const ButtonRow& row : kButtonRows)
        for (const char* name : row.names)
            if (!found && name && m_sOperationName == name) {
                labels = row.labels;
                found = true;
            }
    if (!found && (VEKSAL_PRIVATE::_SALNamed(kConfirmation, m_sOperationName) ||
                   (m_sOperationName == "OPERATION_READ_REFRESH_SED_SECURITY_STATUS" && m_pDevice.get() &&
                    m_pDevice->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"))))
        labels = kConfirmLabels;
    OperationButton execute(*labels.execute ? std::string(labels.execute) : m_sOperationName, labels.executeIsDefault,
                            ButtonActionExecute);
    execute.operation = m_sOperationName;
    buttons.push_back(execute);
    buttons.push_back(OperationButton(labels.dismiss, !labels.executeIsDefault, ButtonActionDismiss));
    return buttons;
}

void SALOperationHandler::FinalCustomizations(DetailsPtr details) {
    VEKSAL_PRIVATE::_SALFinalCustomizations(m_sOperationName, m_pDevice, details);
}

Common::vector<std::string> SALOperationHandler::GetDeviceIDs(const std::string& ids) {
    Common::vector<std::string> result;
    if (ids.empty())
        return result;
    std::string::size_type start = 0;
    for (std::string::size_type bar = ids.find('|'); bar != std::string::npos; bar = ids.find('|', start)) {
        result.push_back(ids.substr(start, bar - start));
        start = bar + 1;
    }
    result.push_back(ids.substr(start));
    return result;
}

} // namespace VEKSAL

namespace VEKSAL_PRIVATE {

void _SALMakeErrorPage(VEKSAL::DetailsPtr details, const Common::vector<std::string>& texts, const std::string& action) {
    details->messages.clear();
    details->messages.push_back(VEKSAL::OperationMessage("ERROR", texts));
    details->buttons.clear();
    details->buttons.push_back(VEKSAL::OperationButton("STR_DISMISS", true, action));
    details->resultKind = "ExecutedWithError";
    details->deviceId.clear();
    details->SetAllTypesInvalid();
}

VEKSAL::DetailsPtr _SALErrorPage(const std::string& name, const std::string& text) {
    VEKSAL::DetailsPtr details(new VEKSAL::OperationDetails(name));
    _SALMakeErrorPage(details, Common::vector<std::string>(1, text), VEKSAL::ButtonActionDismiss);
    return details;
}

} // namespace VEKSAL_PRIVATE
