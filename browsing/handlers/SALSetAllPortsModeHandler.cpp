/*
 * Offers the port modes of a controller and its ports, and applies the chosen ones.
 * GetOperationControls reads the offered modes from the capabilities and builds one main control,
 * handing the per-port controls to _SALOfferSeparately. PerformOperation takes argument 0 as the
 * overall selection and the following arguments as per-port choices, then runs the operation once
 * on the controller or port by port through SetPortMode. Failures gather as texts in one list that
 * becomes the result page. Both methods work on _SALMasterController; m_pDevice serves only the
 * encryption check.
 */
#include "browsing/handlers/SALSetAllPortsModeHandler.h"

#include <algorithm>

#include "browsing/core/SALGlobals.h"
#include "browsing/handlers/SALPortHandlerSteps.h"

namespace VEKSAL {

namespace {

using namespace VEKSAL_PRIVATE;

const char kOperation[] = "OPERATION_WRITE_SET_PORT_MODE";
const char kModeArgument[] = "ATTR_NAME_PORT_MODE";
const char kRaid[] = "ATTR_VALUE_PORT_MODE_DRAVIN";
const char kHba[] = "ATTR_VALUE_PORT_MODE_HBA";
const char kMixed[] = "ATTR_VALUE_PORT_MODE_MIXED";
const char kSeparately[] = "STR_SET_PORT_MODE_SET_TYPE_SEPARATELY";
const char kPortPrefix[] = "STR_SEL_PORT_MODE_FOR_PORT_";

struct ModeRow {
    const char* mode;
    const char* allPorts;
};

// Read in both directions by allPortsValue and modeOf, so a text may stand only once in each
// column. A controller mode without a row here is not offered.
const ModeRow kModes[] = {{kRaid, "ATTR_VALUE_ALL_PORT_MODE_DRAVIN"},
                          {kHba, "ATTR_VALUE_ALL_PORT_MODE_HBA"},
                          {kMixed, "ATTR_VALUE_ALL_PORT_MODE_MIXED"}};

// The all-ports value of a device-model mode; empty for any other text.
std::string allPortsValue(const std::string& mode) {
    for (const ModeRow& row : kModes)
        if (mode == row.mode)
            return row.allPorts;
    return std::string();
}

// The device-model mode of an all-ports value; empty for any other text.
std::string modeOf(const std::string& allPorts) {
    for (const ModeRow& row : kModes)
        if (allPorts == row.allPorts)
            return row.mode;
    return std::string();
}

// The offered modes of the device and the last one marked current.
Texts offeredModes(const DevicePtr& device, std::string& current) {
    Texts values;
    CapabilityPtr capability = _SALCapabilityOf(device, kOperation);
    // Without a capability, or without a value marked current, the caller's string stays as it
    // was. Callers therefore pass an empty one and read empty as no known current mode.
    if (!capability.get())
        return values;
    for (auto c = capability->beginChild(); c != capability->endChild(); ++c) {
        const std::string argument = _SALArgumentName(*c);
        for (auto v = (*c)->beginChild(); v != (*c)->endChild(); ++v) {
            const _SALOfferedValue offered = _SALReadValue(*v, argument);
            values.push_back(offered.text);
            if (offered.current)
                current = offered.text;
        }
    }
    return values;
}

OperationControl portControl(const DevicePtr& port, const Texts& values, const std::string& current) {
    OperationControl control = _SALPortControl(port, kPortPrefix, "STR_SEL_PORT_MODE_FOR_PORT_X|");
    if (port->hasAttributeAndIsTrue("ATTR_NAME_PORT_IS_BOOT_CONNECTOR"))
        control.label += " (Boot Port)";
    // Per-port values stay device-model modes, unlike the all-ports values of the main control;
    // PerformOperation compares them with kHba, kRaid and kMixed directly.
    control.values = values;
    control.AppendAttribute("CURRENT_VALUE", current);
    return control;
}

// A port without the operation counts as HBA when it is or is headed for it.
bool countsAsHba(const DevicePtr& port) {
    // A pending mode decides alone: a port that is HBA now but has another mode pending does not
    // count.
    if (port->hasAttribute("ATTR_NAME_PENDING_PORT_MODE"))
        return port->hasAttributeAndIs("ATTR_NAME_PENDING_PORT_MODE", "ATTR_VALUE_PENDING_PORT_MODE_HBA");
    return port->hasAttributeAndIs(kModeArgument, kHba);
}

} // namespace

OperationControls SALSetAllPortsModeHandler::GetOperationControls(CapabilityPtr) {
    OperationControl main = _SALMainControl("STR_SEL_PORT_MODE_SET_TYPE", "STR_SEL_CONTROLLER_PORT_OPTIONS");
    const DevicePtr controller = _SALMasterController();
    std::string controllerCurrent;
    for (const std::string& mode : offeredModes(controller, controllerCurrent)) {
        const std::string value = allPortsValue(mode);
        if (!value.empty())
            main.values.push_back(value);
    }
    OperationControls perPort;
    for (const DevicePtr& found : _SALPortsBelow(controller)) {
        if (!found->hasOperation(kOperation))
            continue;
        // The modes are read from the port found below the controller, but the control is built on
        // the device manager's own entry for the same unique id. A port the manager does not hold
        // gets no control.
        DevicePtr port = SALGlobals.m_deviceManager.GetDevicePtr(found->getValueFor("ATTR_NAME_UNIQUE_ID"));
        std::string current;
        const Texts values = offeredModes(found, current);
        if (port.get())
            perPort.push_back(portControl(port, values, current));
    }
    // The call stands first in the condition so that it runs in every case. Only when it returns
    // false, and the controller's current mode has an all-ports value, is a default set.
    if (!_SALOfferSeparately(main, kSeparately, perPort) && !allPortsValue(controllerCurrent).empty()) {
        main.AppendAttribute("DEFAULT_VALUE", allPortsValue(controllerCurrent));
    }
    return OperationControls(1, main);
}

std::string SALSetAllPortsModeHandler::SetPortMode(Common::shared_ptr<Core::Device> port, const std::string& mode) {
    // Tested right before the run: a port that no longer offers the operation is passed over and
    // adds no error text.
    if (!_SALStillOffers(port, kOperation))
        return std::string();
    const Core::OperationReturn ret = _SALRunOperation(port, kOperation, NameValueList(1, NameValue(kModeArgument, mode)));
    // The presence of a status attribute marks a failure; a return without one counts as success.
    return ret.hasAttribute("ATTR_NAME_STATUS") ? _SALFailureText(ret) : std::string();
}

DetailsPtr SALSetAllPortsModeHandler::PerformOperation(int number) {
    DetailsPtr details(new OperationDetails(m_sOperationName, number));
    const DevicePtr controller = _SALMasterController();
    if (!controller.get()) {
        _SALMakeErrorPage(details, Texts(1, "STR_ERROR_DEVICE_NO_LONGER_VALID"), ButtonActionDismiss);
        return details;
    }
    // Ids are kept rather than pointers, so each per-port step below fetches its device from the
    // manager again.
    Texts settable;
    // Starts true and is only ever cleared. Ports without the operation are judged by their own
    // state in this loop, ports with it by the requested mode further down.
    bool allHba = true;
    for (const DevicePtr& port : _SALPortsBelow(controller)) {
        if (port->hasOperation(kOperation))
            settable.push_back(port->getValueFor("ATTR_NAME_UNIQUE_ID"));
        else if (!countsAsHba(port))
            allHba = false;
    }
    const NameValueList& arguments = m_argumentList;
    const std::string selection = arguments.empty() ? std::string() : arguments[0].second;
    // Any selection outside the table, the separate setting included, gives an empty text and
    // leads to the per-port path. An empty argument list goes the same way with a last position of
    // 0, so no port is run.
    const std::string chosen = modeOf(selection);
    // Positions 1 to N that the list holds.
    const std::size_t last = std::min(settable.size(), arguments.empty() ? 0 : arguments.size() - 1);
    if (chosen.empty()) {
        for (std::size_t i = 1; i <= last && allHba; ++i)
            allHba = arguments[static_cast<unsigned int>(i)].second == kHba;
    } else if (chosen != kHba) {
        allHba = false;
    }
    // Refused before the first run, so that a request ending with all ports in HBA mode changes
    // nothing when a crypto officer password is set and the device reports no encryption support
    // in that mode.
    if (allHba && m_pDevice.get() && m_pDevice->hasAttributeAndIsFalse("ATTR_NAME_HBA_ENCRYPTION_SUPPORTED") &&
        m_pDevice->hasAttributeAndIsTrue("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET")) {
        _SALMakeErrorPage(details, Texts(1, "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_CONFIGURED"),
                          ButtonActionDismiss);
        return details;
    }
    Texts errors;
    if (!chosen.empty()) {
        std::string failure;
        if (_SALRunOnController(controller, kOperation, NameValueList(1, NameValue(kModeArgument, chosen)), errors,
                                failure) &&
            !failure.empty()) {
            errors.push_back(_SALPortNameText(controller));
            errors.push_back(failure);
        }
    } else {
        // The HBA pass names its mode twice so that one comparison serves both rows. With port 1
        // set to HBA and port 2 to mixed, port 2 runs in the first pass and port 1 in the second.
        const char* const passes[][2] = {{kMixed, kRaid}, {kHba, kHba}};
        for (const auto& pass : passes)
            for (std::size_t i = 1; i <= last; ++i) {
                const NameValue& argument = arguments[static_cast<unsigned int>(i)];
                std::string id;
                DevicePtr port;
                // sizeof counts the terminating zero, so 28 - 1 passes the 27 characters of the
                // prefix. The port is then matched by its id, not by the argument's position, and
                // the order of settable does not matter.
                if (_SALPortIdAfter(argument.first, sizeof kPortPrefix - 1, id))
                    for (const std::string& unique : settable) {
                        DevicePtr held = SALGlobals.m_deviceManager.GetDevicePtr(unique);
                        if (held.get() && held->hasAttributeAndIs("ATTR_NAME_PORT_ID", id)) {
                            port = held;
                            break;
                        }
                    }
                if (!port.get()) {
                    errors.push_back("STR_ERROR_DEVICE_NO_LONGER_VALID");
                    continue;
                }
                if (argument.second != pass[0] && argument.second != pass[1])
                    continue;
                const std::string failure = SetPortMode(port, argument.second);
                if (!failure.empty()) {
                    // Name and reason go in as two neighbouring texts, in the same order as for
                    // the controller above.
                    errors.push_back(_SALPortNameText(port));
                    errors.push_back(failure);
                }
            }
    }
    _SALPortResultPage(details, errors, "STR_SET_ALL_PORTS_EXECUTE_SUCCESS");
    // The note on partly failed ports is left out when the request would have put every port in
    // HBA mode.
    if (!errors.empty() && !allHba)
        details->messages.push_back(OperationMessage("NOTE", "STR_ERROR_SOME_PORTS_HAVE_ERRORS"));
    return details;
}

} // namespace VEKSAL
