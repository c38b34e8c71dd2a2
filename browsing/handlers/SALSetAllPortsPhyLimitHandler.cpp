/*
 * Offers and sets the PHY rate limit of a controller's ports. GetOperationControls collects the
 * controller's limits in a main control and hands one control per capable port to
 * _SALOfferSeparately. PerformOperation wraps the two ways of running, port by port and whole
 * controller, in callbacks and gives them to _SALPortWideRequest together with the arguments and
 * the text for the separate setting. Both callbacks report through the error list they are given.
 */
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
    OperationControl control = _SALPortControl(port, kPortPrefix, "STR_PORT_NOBOX_NOBAY|");
    CapabilityPtr capability = _SALCapabilityOf(port, kOperation);
    // A port without the capability still yields its control, only without values.
    if (!capability.get())
        return control;
    for (auto c = capability->beginChild(); c != capability->endChild(); ++c) {
        const std::string argument = _SALArgumentName(*c);
        for (auto v = (*c)->beginChild(); v != (*c)->endChild(); ++v)
            _SALOfferValue(control, _SALReadValue(*v, argument));
    }
    return control;
}

// Sets one port named by a per-port parameter; every problem becomes texts.
void setPort(const Common::vector<DevicePtr>& ports, const NameValue& parameter, Texts& errors) {
    std::string id;
    DevicePtr port;
    // The length passed is that of the prefix without its terminating zero, 32 - 1 = 31. When no
    // id is read or no port carries it, port stays null and goes to _SALRunOnPort in that state,
    // along with the error list.
    if (_SALPortIdAfter(parameter.first, sizeof kPortPrefix - 1, id))
        port = _SALPortWithId(ports, id);
    // A failure names no port here.
    std::string failure;
    if (_SALRunOnPort(port, kOperation, NameValueList(1, NameValue(kLimitArgument, parameter.second)), errors, failure) &&
        !failure.empty())
        errors.push_back(failure);
}

} // namespace

OperationControls SALSetAllPortsPhyLimitHandler::GetOperationControls(CapabilityPtr) {
    OperationControl main = _SALMainControl("STR_SEL_PORT_PHY_LIMIT_SET_TYPE", "STR_SEL_CONTROLLER_PORT_PHY_LIMIT_OPTIONS");
    const DevicePtr controller = _SALMasterController();
    // Without a capability the main control gets no limits of its own, and the per-port controls
    // are still gathered.
    if (CapabilityPtr capability = _SALCapabilityOf(controller, kOperation))
        for (auto c = capability->beginChild(); c != capability->endChild(); ++c) {
            const std::string argument = _SALArgumentName(*c);
            for (auto v = (*c)->beginChild(); v != (*c)->endChild(); ++v)
                for (const std::string& text : _SALArgumentTexts(*v, argument))
                    main.values.push_back(text);
        }
    OperationControls perPort;
    for (const DevicePtr& port : _SALPortsBelow(controller))
        if (port->hasOperation(kOperation))
            perPort.push_back(portControl(port));
    _SALOfferSeparately(main, kSeparately, perPort);
    return OperationControls(1, main);
}

DetailsPtr SALSetAllPortsPhyLimitHandler::PerformOperation(int performArgument) {
    DetailsPtr details(new OperationDetails(m_sOperationName, performArgument));
    const auto eachPort = [this](Texts& errors) {
        const Common::vector<DevicePtr> ports = _SALPortsBelow(m_pDevice);
        // Position 0 is skipped, as the per-port parameters start at 1. The port count comes from
        // one listing made before the first run; with 4 ports and 3 arguments, positions 1 and 2
        // are run.
        for (std::size_t i = 1; i <= ports.size() && i < m_argumentList.size(); ++i) {
            // Each run re-enumerates the controller: the ports are found afresh.
            setPort(_SALPortsBelow(m_pDevice), m_argumentList[static_cast<unsigned int>(i)], errors);
        }
    };
    const auto whole = [this](const std::string& selection, Texts& errors) {
        std::string failure;
        // One run covers the controller; a reason is added without the device's name in front.
        if (_SALRunOnController(m_pDevice, kOperation, NameValueList(1, NameValue(kLimitArgument, selection)), errors,
                                failure) &&
            !failure.empty())
            errors.push_back(failure);
    };
    _SALPortWideRequest(details, m_pDevice, m_argumentList, kSeparately, eachPort, whole,
                        "STR_SET_ALL_PORTS_EXECUTE_SUCCESS_PHY_RATE");
    return details;
}

} // namespace VEKSAL
