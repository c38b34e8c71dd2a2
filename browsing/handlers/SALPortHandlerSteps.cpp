/*
 * Turns a controller-wide port request into device runs and a result page. To build the page,
 * capability nodes are read into plain values and put on radio controls, with the per-port
 * controls nested under one choice of the main control. To carry out the request,
 * _SALPortWideRequest calls either the per-port or the whole-controller callback; the two
 * _SALRunOn functions go through runChecked, which checks the device before it runs anything.
 * Problems are collected as texts in one errors list, and that list being empty at the end is what
 * makes the page a success.
 */
#include "browsing/handlers/SALPortHandlerSteps.h"

#include "browsing/core/SALGlobals.h"
#include "core/DeviceFinder.h"
#include "core/DeviceOperation.h"

namespace VEKSAL_PRIVATE {

namespace {

const char kAttributeName[] = "ATTR_NAME_ATTRIBUTE_NAME";
const char kInterface[] = "ATTR_NAME_INTERFACE";
const char kUnknownError[] = "ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR";

// The run the controller and port runs share: a device gone or no longer
// offering the operation adds STR_ERROR_DEVICE_NO_LONGER_VALID, a return
// without status the noStatus texts.
bool runChecked(const DevicePtr& device, const std::string& operation, const VEKSAL::NameValueList& arguments,
                const Texts& noStatus, Texts& errors, std::string& failure) {
    // Cleared first, so a false return leaves no text from an earlier run. The two results stay
    // apart: what is found here goes to errors, while a failure the device reports goes to
    // failure, for the caller to add with its own context.
    failure.clear();
    if (!_SALStillOffers(device, operation)) {
        errors.push_back("STR_ERROR_DEVICE_NO_LONGER_VALID");
        return false;
    }
    const Core::OperationReturn ret = _SALRunOperation(device, operation, arguments);
    // The status is tested before _SALFailureText reads it, because that function expects a return
    // that has one.
    if (!ret.hasAttribute("ATTR_NAME_STATUS")) {
        for (const std::string& text : noStatus)
            errors.push_back(text);
        return false;
    }
    failure = _SALFailureText(ret);
    return true;
}

} // namespace

DevicePtr _SALMasterController() {
    DevicePtr master = SALGlobals.m_deviceManager.master();
    // The manager's master device may be of another type, so the type is checked before it is
    // handed out as a controller.
    if (master.get() && master->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"))
        return master;
    return DevicePtr();
}

Common::vector<DevicePtr> _SALPortsBelow(const DevicePtr& device) {
    Common::vector<DevicePtr> ports;
    if (!device.get())
        return ports;
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue(std::string("ATTR_VALUE_TYPE_PORT"))));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    // Copied into a vector so that callers can loop over the ports and search them by id without
    // the finder.
    for (Core::DeviceList::iterator i = found.begin(); i != found.end(); ++i)
        ports.push_back(*i);
    return ports;
}

std::string _SALArgumentName(const VEKSAL::CapabilityPtr& classNode) {
    for (auto a = classNode->beginAttribute(); a != classNode->endAttribute(); ++a)
        if (a->first == kAttributeName && a->second.text() != kInterface)
            return a->second.text();
    return std::string();
}

_SALOfferedValue _SALReadValue(const VEKSAL::CapabilityPtr& valueNode, const std::string& argument) {
    _SALOfferedValue offered = {std::string(), false, false};
    for (auto a = valueNode->beginAttribute(); a != valueNode->endAttribute(); ++a) {
        const std::string text = a->second.text();
        // An empty argument means the class node named none; the test keeps it from matching an
        // attribute. The marks do not depend on attribute order, and a value can be both current
        // and default.
        if (!argument.empty() && a->first == argument)
            offered.text = text;
        else if (a->first == "ATTR_NAME_CURRENT_VALUE" && text == "ATTR_VALUE_CURRENT_VALUE_TRUE")
            offered.current = true;
        else if (a->first == "ATTR_NAME_DEFAULT_VALUE" && text == "ATTR_VALUE_DEFAULT_VALUE_TRUE")
            offered.isDefault = true;
    }
    return offered;
}

Texts _SALArgumentTexts(const VEKSAL::CapabilityPtr& valueNode, const std::string& argument) {
    Texts texts;
    for (auto a = valueNode->beginAttribute(); a != valueNode->endAttribute(); ++a)
        if (!argument.empty() && a->first == argument)
            texts.push_back(a->second.text());
    return texts;
}

VEKSAL::CapabilityPtr _SALCapabilityOf(const DevicePtr& device, const std::string& operation) {
    // The operation is looked up after hasOperation has confirmed it, so getOperation is not
    // called for one the device lacks.
    if (!device.get() || !device->hasOperation(operation))
        return VEKSAL::CapabilityPtr();
    return device->getOperation(operation)->getCapabilityPtr(device);
}

bool _SALPortIdOf(const std::string& name, const std::string& prefix, std::string& id) {
    // A name equal to the prefix has no id left and is refused. With the prefix
    // STR_SEL_TARGET_COUNT_FOR_PORT_X, a name ending in PORT_X2 gives the id 2. On false, id keeps
    // its old value.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    id = name.substr(prefix.size());
    return true;
}

bool _SALPortIdAfter(const std::string& name, std::size_t length, std::string& id) {
    // A name of exactly this length is accepted and gives an empty id, unlike in _SALPortIdOf.
    if (name.size() < length)
        return false;
    id = name.substr(length);
    return true;
}

DevicePtr _SALPortWithId(const Common::vector<DevicePtr>& ports, const std::string& id) {
    for (const DevicePtr& port : ports)
        if (port.get() && port->hasAttributeAndIs("ATTR_NAME_PORT_ID", id))
            return port;
    return DevicePtr();
}

VEKSAL::OperationControl _SALMainControl(const std::string& name, const std::string& label) {
    VEKSAL::OperationControl main;
    main.name = name;
    main.label = label;
    main.AddAttribute("CONTROL_TYPE", "Radio");
    main.AddAttribute("DATA_TYPE", "String");
    main.AddAttribute("CARDINALITY", "Single");
    return main;
}

VEKSAL::OperationControl _SALPortControl(const DevicePtr& port, const std::string& namePrefix,
                                         const std::string& labelPrefix) {
    VEKSAL::OperationControl control;
    // The port is used unchecked, so it must not be empty. The id in the name is what lets a
    // submitted parameter be traced back to its port; the label is for display.
    control.name = namePrefix + port->getValueFor("ATTR_NAME_PORT_ID");
    control.label = labelPrefix + port->getValueFor("ATTR_NAME_PORT_NAME");
    control.AddAttribute("CONTROL_TYPE", "Radio");
    control.AddAttribute("DATA_TYPE", "String");
    return control;
}

void _SALOfferValue(VEKSAL::OperationControl& control, const _SALOfferedValue& offered) {
    // The value is listed whether or not it is marked; the marks repeat its text, so they can be
    // matched against the list.
    control.values.push_back(offered.text);
    if (offered.current)
        control.AppendAttribute("CURRENT_VALUE", offered.text);
    if (offered.isDefault)
        control.AppendAttribute("DEFAULT_VALUE", offered.text);
}

bool _SALOfferSeparately(VEKSAL::OperationControl& main, const std::string& separately,
                         const VEKSAL::OperationControls& perPort) {
    if (perPort.empty())
        return false;
    // Call this after the other values have been added, since the choice is last just by being
    // pushed last. The per-port controls hang on the same text that _SALPortWideRequest later
    // compares with the selection.
    main.values.push_back(separately);
    main.AppendAttribute("DEFAULT_VALUE", separately);
    main.AddValueControl(separately, perPort);
    return true;
}

bool _SALStillOffers(const DevicePtr& device, const std::string& operation) {
    if (!device.get() || !device->isValid())
        return false;
    // The refresh comes before the question, so that the answer reflects the device's present
    // state and not the operations it offered when the page was built.
    device->RefreshOperations();
    return device->hasOperation(operation);
}

Core::OperationReturn _SALRunOperation(const DevicePtr& device, const std::string& operation,
                                       const VEKSAL::NameValueList& arguments) {
    // Neither the device nor the operation is tested here; runChecked does that through
    // _SALStillOffers before calling.
    Common::shared_ptr<Core::DeviceOperation> run = device->getOperation(operation);
    for (const VEKSAL::NameValue& pair : arguments)
        run->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::DeviceOperation::NamedValue(pair.first, Core::AttributeValue(pair.second))));
    Core::OperationReturn ret = device->perform(run);
    // The refresh comes after the run, and it can replace device objects, so callers with more
    // runs to do should look their devices up again. The return is already held in ret.
    SALGlobals.m_deviceManager.RefreshAfterOperation(device, operation);
    return ret;
}

bool _SALRunOnController(const DevicePtr& device, const std::string& operation, const VEKSAL::NameValueList& arguments,
                         Texts& errors, std::string& failure) {
    return runChecked(device, operation, arguments, Texts(1, "STR_ERROR_VERIFY_STATUS"), errors, failure);
}

bool _SALRunOnPort(const DevicePtr& port, const std::string& operation, const VEKSAL::NameValueList& arguments,
                   Texts& errors, std::string& failure) {
    Texts noStatus;
    // These texts are built before the port is checked, so _SALPortNameText has to accept an empty
    // port. They are added just when the return has no status.
    noStatus.push_back(_SALPortNameText(port));
    noStatus.push_back(kUnknownError);
    return runChecked(port, operation, arguments, noStatus, errors, failure);
}

std::string _SALFailureText(const Core::OperationReturn& ret) {
    const std::string status = ret.getValueFor("ATTR_NAME_STATUS");
    if (status == "ATTR_VALUE_STATUS_SUCCESS")
        return std::string();
    // A given reason wins over the status. Without one, a plain failure becomes the unknown-error
    // text, and another status is passed on as it is, so it still counts as a failure.
    if (ret.hasAttribute("ATTR_NAME_OPERATION_FAILURE_REASON"))
        return ret.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON");
    return status == "ATTR_VALUE_STATUS_FAILURE" ? std::string(kUnknownError) : status;
}

std::string _SALPortNameText(const DevicePtr& device) {
    // An empty device gives the text with nothing after the bar.
    return "STR_PORT_NAME_X|" + (device.get() ? device->getValueFor("ATTR_NAME_PORT_NAME") : std::string());
}

void _SALPortResultPage(VEKSAL::DetailsPtr details, const Texts& errors, const std::string& successNote) {
    if (!errors.empty()) {
        _SALMakeErrorPage(details, errors, VEKSAL::ButtonActionRefresh);
        return;
    }
    // Messages and buttons already on the page are dropped, so the note and the Dismiss button
    // stand alone.
    details->messages.clear();
    details->messages.push_back(VEKSAL::OperationMessage("NOTE", successNote));
    details->buttons.clear();
    details->buttons.push_back(VEKSAL::OperationButton("STR_DISMISS", true, VEKSAL::ButtonActionDismiss));
    details->resultKind = "ExecutedWithMessage";
    details->SetAllTypesInvalid();
}

void _SALPortWideRequest(VEKSAL::DetailsPtr details, const DevicePtr& device, const VEKSAL::NameValueList& parameters,
                         const std::string& separately, const _SALPortRuns& eachPort, const _SALControllerRun& whole,
                         const std::string& successNote) {
    Texts errors;
    // Without parameters the selection is empty, which leads to the whole-controller run unless
    // the separate value is empty too. The main control's value must therefore come first in the
    // list.
    const std::string selection = parameters.empty() ? std::string() : parameters[0].second;
    // The devices are checked before either callback is called, so a missing one gives a single
    // error and no run.
    if (!_SALMasterController().get() || !device.get())
        errors.push_back("STR_ERROR_DEVICE_NO_LONGER_VALID");
    else if (selection == separately)
        eachPort(errors);
    else
        whole(selection, errors);
    _SALPortResultPage(details, errors, successNote);
}

} // namespace VEKSAL_PRIVATE
