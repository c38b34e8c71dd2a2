#include "browsing/handlers/SALSetAllPortsPhyLimitHandler.h"

#include "browsing/handlers/SALPortHandlerSteps.h"

namespace VEKSAL {

namespace {

using namespace VEKSAL_PRIVATE;

const char kOperation[] = "OPERATION_WRITE_SET_PORT_PHY_LIMIT";
const char kLimitArgument[] = "ATTR_NAME_PORT_PHY_LIMIT";
const char kSeparately[] = "STR_SET_PORT_PHY_RATE_SET_TYPE_SEPARATELY";
const char kPortPrefix[] = "STR_SEL_PORT_PHY_RATE_FOR_PORT_";

OperationControl portControl(const DevicePtr& port) {
    OperationControl control;
    control.name = kPortPrefix + port->getValueFor("ATTR_NAME_PORT_ID");
    control.label = "STR_PORT_NOBOX_NOBAY|" + port->getValueFor("ATTR_NAME_PORT_NAME");
    control.AddAttribute("CONTROL_TYPE", "Radio");
    control.AddAttribute("DATA_TYPE", "String");
    CapabilityPtr capability = _SALCapabilityOf(port, kOperation);
    if (!capability.get())
        return control;
    for (auto c = capability->beginChild(); c != capability->endChild(); ++c) {
        const std::string argument = _SALArgumentName(*c);
        for (auto v = (*c)->beginChild(); v != (*c)->endChild(); ++v) {
            const _SALOfferedValue offered = _SALReadValue(*v, argument);
            control.values.push_back(offered.text);
            if (offered.current)
                control.AppendAttribute("CURRENT_VALUE", offered.text);
            if (offered.isDefault)
                control.AppendAttribute("DEFAULT_VALUE", offered.text);
        }
    }
    return control;
}

// Sets one port named by a per-port parameter; every problem becomes texts.
void setPort(const Common::vector<DevicePtr>& ports, const NameValue& parameter, Texts& errors) {
    std::string id;
    DevicePtr port;
    if (_SALPortIdOf(parameter.first, kPortPrefix, id))
        port = _SALPortWithId(ports, id);
    if (port.get() && port->isValid())
        port->RefreshOperations();
    if (!port.get() || !port->isValid() || !port->hasOperation(kOperation)) {
        errors.push_back("STR_ERROR_DEVICE_NO_LONGER_VALID");
        return;
    }
    const Core::OperationReturn ret =
        _SALRunOperation(port, kOperation, NameValueList(1, NameValue(kLimitArgument, parameter.second)));
    if (!ret.hasAttribute("ATTR_NAME_STATUS")) {
        errors.push_back(_SALPortNameText(port));
        errors.push_back("ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR");
    } else if (!_SALFailureText(ret).empty()) {
        errors.push_back(_SALFailureText(ret));
    }
}

} // namespace

OperationControls SALSetAllPortsPhyLimitHandler::GetOperationControls(CapabilityPtr) {
    OperationControl main;
    main.name = "STR_SEL_PORT_PHY_LIMIT_SET_TYPE";
    main.label = "STR_SEL_CONTROLLER_PORT_PHY_LIMIT_OPTIONS";
    main.AddAttribute("CONTROL_TYPE", "Radio");
    main.AddAttribute("DATA_TYPE", "String");
    main.AddAttribute("CARDINALITY", "Single");
    const DevicePtr controller = _SALMasterController();
    if (CapabilityPtr capability = _SALCapabilityOf(controller, kOperation))
        for (auto c = capability->beginChild(); c != capability->endChild(); ++c) {
            const std::string argument = _SALArgumentName(*c);
            for (auto v = (*c)->beginChild(); v != (*c)->endChild(); ++v)
                for (auto a = (*v)->beginAttribute(); a != (*v)->endAttribute(); ++a)
                    if (!argument.empty() && a->first == argument)
                        main.values.push_back(a->second.text());
        }
    OperationControls perPort;
    for (const DevicePtr& port : _SALPortsBelow(controller))
        if (port->hasOperation(kOperation))
            perPort.push_back(portControl(port));
    if (!perPort.empty()) {
        main.values.push_back(kSeparately);
        main.AppendAttribute("DEFAULT_VALUE", kSeparately);
        main.AddValueControl(kSeparately, perPort);
    }
    return OperationControls(1, main);
}

DetailsPtr SALSetAllPortsPhyLimitHandler::PerformOperation(int performArgument) {
    DetailsPtr details(new OperationDetails(m_sOperationName, performArgument));
    Texts errors;
    const std::string selection = m_argumentList.empty() ? std::string() : m_argumentList[0].second;
    if (!_SALMasterController().get() || !m_pDevice.get()) {
        errors.push_back("STR_ERROR_DEVICE_NO_LONGER_VALID");
    } else if (selection == kSeparately) {
        const Common::vector<DevicePtr> ports = _SALPortsBelow(m_pDevice);
        for (std::size_t i = 1; i <= ports.size() && i < m_argumentList.size(); ++i) {
            // Each run re-enumerates the controller: the ports are found afresh.
            setPort(_SALPortsBelow(m_pDevice), m_argumentList[static_cast<unsigned int>(i)], errors);
        }
    } else {
        std::string failure;
        if (_SALRunOnController(m_pDevice, kOperation, NameValueList(1, NameValue(kLimitArgument, selection)), errors,
                                failure) &&
            !failure.empty())
            errors.push_back(failure);
    }
    _SALPortResultPage(details, errors, "STR_SET_ALL_PORTS_EXECUTE_SUCCESS_PHY_RATE");
    return details;
}

} // namespace VEKSAL
