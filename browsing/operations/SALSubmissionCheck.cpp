#include <cerrno>
#include <cstdlib>

#include "browsing/core/SALGlobals.h"
#include "browsing/operations/SALOperationAPI.h"
#include "browsing/operations/SALOperationHandler.h"
#include "browsing/core/SALPerform.h"

namespace VEKSAL_PRIVATE {

namespace {

using VEKSAL::DetailsPtr;
using VEKSAL::NameValue;
using VEKSAL::NameValueList;
using VEKSAL::OperationControl;

const char* const kRawOperations[] = {
    "OPERATION_WRITE_SCSI_COMMAND",  "OPERATION_READ_SCSI_COMMAND",         "OPERATION_WRITE_BMIC_COMMAND",
    "OPERATION_WRITE_SET_I2C",       "OPERATION_WRITE_SET_MCTP",            "OPERATION_WRITE_INJECT_FAULT",
    "OPERATION_WRITE_FAIL_PHYSICAL_DRIVE", "OPERATION_WRITE_CLEAR_CONTROLLER_CONFIG_BMIC"};

// Arguments that carry an in-process handle: an image or a raw request.
const char* const kHandleArguments[] = {"ATTR_NAME_BUFFER_ADDRESS", "ATTR_NAME_SCSI_REQUEST", "ATTR_NAME_BMIC_REQUEST",
                                        "ATTR_NAME_SMP_REQUEST", "ATTR_NAME_ATA_REQUEST"};

// Pairs that belong to the page protocol, not to a control.
const char* const kProtocolNames[] = {"Button", "Confirmed", "ConfirmSetup"};

// Inputs whose value the user types; every other control offers its values.
const char* const kOpenInputs[] = {"TextBox", "Password", "SetPassword", "Slider", "SizeControl", "File",
                                   "TextBoxWithPrompt"};

bool startsWith(const std::string& text, const char* head) { return text.compare(0, std::string(head).size(), head) == 0; }

DetailsPtr refusal(const DetailsPtr& kept) {
    DetailsPtr page(new VEKSAL::OperationDetails(*kept));
    page->resultKind = "ResubmitNeeded";
    page->messages.clear();
    page->messages.push_back(VEKSAL::OperationMessage("ERROR", "ATTR_VALUE_STATUS_ARGUMENT_INVALID"));
    return page;
}

bool belowMaster(const std::string& id) {
    const std::string master = _SALCurrentMasterId();
    return !master.empty() && SALGlobals.m_deviceManager.GetDevicePtr(id).get() &&
           SALGlobals.m_deviceManager.GetMasterDevice(id) == master;
}

bool offered(const OperationControl& control, const std::string& part) {
    for (const std::string& value : control.values) {
        if (value == part)
            return true;
        for (const std::string& piece : VEKSAL::SALOperationHandler::GetDeviceIDs(value))
            if (piece == part)
                return true;
    }
    return false;
}

bool asNumber(const std::string& text, double& number) {
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    number = std::strtod(text.c_str(), &end);
    return errno == 0 && end && *end == '\0';
}

bool numberWithin(const OperationControl& control, const std::string& value) {
    const std::string low = control.GetAtrributeValue("MINIMUM_VALUE"), high = control.GetAtrributeValue("MAXIMUM_VALUE");
    if (low.empty() && high.empty())
        return true;
    double number = 0, limit = 0;
    if (!asNumber(value, number))
        return false;
    return (low.empty() || (asNumber(low, limit) && number >= limit)) &&
           (high.empty() || (asNumber(high, limit) && number <= limit));
}

// Numbers within the control's limits; for a text, its length.
bool withinLimits(const OperationControl& control, const std::string& value) {
    const std::string dataType = control.GetAtrributeValue("DATA_TYPE");
    if (dataType == "String")
        return numberWithin(control, std::to_string(value.size()));
    return numberWithin(control, value);
}

bool acceptable(OperationControl& control, const std::string& value) {
    const std::string type = control.GetAtrributeValue("CONTROL_TYPE");
    const bool closed = control.hidden || control.displayType == "HIDDEN" || !VEKSAL_PRIVATE::_SALNamed(kOpenInputs, type);
    const bool devices = control.GetAtrributeValue("DATA_TYPE") == "DeviceID";
    for (const std::string& part : VEKSAL::SALOperationHandler::GetDeviceIDs(value)) {
        if (closed && !control.values.empty() && !offered(control, part))
            return false;
        if (devices && !belowMaster(part))
            return false;
    }
    return withinLimits(control, value);
}

bool confirmationAsked(const DetailsPtr& kept, const NameValueList& parameters) {
    if (kept->resultKind != "ConfirmNeeded" && kept->resultKind != "AgreementNeeded")
        return false;
    if (parameters.size() != kept->parameters.size() + 1)
        return false;
    for (unsigned int i = 0; i < kept->parameters.size(); ++i)
        if (parameters[i].first != kept->parameters[i].first || parameters[i].second != kept->parameters[i].second)
            return false;
    return true;
}

bool buttonCarries(const DetailsPtr& kept, const std::string& operation) {
    for (const VEKSAL::OperationButton& button : kept->buttons)
        if (!operation.empty() && button.operation == operation)
            return true;
    return false;
}

} // namespace

std::string _SALCurrentMasterId() {
    Common::shared_ptr<Core::Device> master = SALGlobals.m_deviceManager.master();
    const std::string id = master.get() ? SALDeviceId(master) : std::string();
    return id == ROOT_DEVICE_ID ? std::string() : id;
}

bool _SALIsRawOperation(const std::string& name) { return VEKSAL_PRIVATE::_SALNamed(kRawOperations, name); }

DetailsPtr _SALCheckExecution(const DetailsPtr& kept, const std::string& name) {
    if (!kept.get())
        return _SALErrorPage(name, "STR_ERROR_DEVICE_NO_LONGER_VALID");
    if (_SALIsRawOperation(name) || startsWith(name, "OPERATION_WRITE_FLASH_"))
        return _SALErrorPage(name, "STR_ERROR_OPERATION_NO_LONGER_SUPPORTED");
    _SALDeviceManager& manager = SALGlobals.m_deviceManager;
    if (!manager.CheckAccessControl(Common::shared_ptr<Core::Device>(), true))
        return _SALErrorPage(name, "STR_MSG_CONTROLLER_IS_LOCKED");
    const Common::vector<std::string>& ids = SALGlobals.m_operationDeviceIds;
    if (ids.empty() || !manager.GetDevicePtr(ids[0]).get() || manager.GetMasterDevice(ids[0]) != _SALCurrentMasterId())
        return _SALErrorPage(name, "STR_ERROR_DEVICE_NO_LONGER_VALID");
    return DetailsPtr();
}

DetailsPtr _SALCheckSubmission(const DetailsPtr& kept, const NameValueList& parameters) {
    if (!kept.get())
        return _SALErrorPage(std::string(), "STR_ERROR_DEVICE_NO_LONGER_VALID");
    const bool confirmExecute = !parameters.empty() && parameters[0].first == "Button" &&
                                parameters[0].second == VEKSAL::ButtonActionComfirmExecute;
    if (confirmExecute && !buttonCarries(kept, parameters.size() > 1 ? parameters[1].second : std::string()))
        return refusal(kept);
    for (unsigned int i = 0; i < parameters.size(); ++i) {
        const NameValue& pair = parameters[i];
        // The empty pair a short submission gains on routing carries nothing.
        if (pair.first.empty() && pair.second.empty())
            continue;
        if (VEKSAL_PRIVATE::_SALNamed(kHandleArguments, pair.first))
            return refusal(kept);
        if (pair.first == "Confirmed") {
            if (i + 1 != parameters.size() || !confirmationAsked(kept, parameters))
                return refusal(kept);
            continue;
        }
        if (VEKSAL_PRIVATE::_SALNamed(kProtocolNames, pair.first) || (confirmExecute && i == 1))
            continue;
        OperationControl* control = kept->GetControl(pair.first, true);
        if (!control || !acceptable(*control, pair.second))
            return refusal(kept);
    }
    return DetailsPtr();
}

} // namespace VEKSAL_PRIVATE
