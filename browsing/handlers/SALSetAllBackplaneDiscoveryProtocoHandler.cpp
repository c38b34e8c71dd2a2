/*
 * Offers the protocol choices and carries out the one submitted. GetOperationControls lists the
 * controller's values on a main radio and nests one control per offering port under the separate
 * choice. PerformOperation reads the parameters back by the same names, so the control names and
 * prefixes must stay the same in both methods. _SALPortWideRequest then decides between one run on
 * the controller and a run per port, and fills the result page.
 */
#include "browsing/handlers/SALSetAllBackplaneDiscoveryProtocoHandler.h"

#include "browsing/core/SALGlobals.h"
#include "browsing/handlers/SALPortHandlerSteps.h"

namespace VEKSAL {

namespace {

using namespace VEKSAL_PRIVATE;

const char kOperation[] = "OPERATION_WRITE_SET_BACKPLANE_DISCOVERY_PROTOCOL";
const char kProtocolArgument[] = "ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL";
const char kTargetCount[] = "ATTR_NAME_TARGET_COUNT";
const char kDirectAttach[] = "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_DIRECT_ATTACH";
const char kMainControl[] = "STR_SEL_BACKPLANE_DISCOVERY_PROTOCOL_OPTIONS";
const char kSeparately[] = "STR_SET_BACKPLANE_DISCOVERY_PROTOCOL_SEPARATELY";
const char kProtocolPrefix[] = "STR_SEL_BACKPLANE_DISCOVERY_PROTOCOL_FOR_PORT_X";
const char kTargetCountPrefix[] = "STR_SEL_TARGET_COUNT_FOR_PORT_X";

// The value of the first parameter that names the port under the prefix.
const NameValue* parameterFor(const NameValueList& parameters, const char* prefix, const std::string& id) {
    for (const NameValue& parameter : parameters) {
        std::string named;
        // The ids are compared whole, so a parameter for port 12 is not taken for port 1. The
        // result points into the given list and holds while that list is unchanged.
        if (_SALPortIdOf(parameter.first, prefix, named) && named == id)
            return &parameter;
    }
    return nullptr;
}

} // namespace

OperationControls SALSetAllBackplaneDiscoveryProtocoHandler::GetOperationControls(CapabilityPtr) {
    OperationControl main = _SALMainControl(kMainControl, kMainControl);
    const DevicePtr controller = _SALMasterController();
    // Without a master controller the capability is empty and no ports are found, so the page gets
    // a main control without values.
    if (CapabilityPtr capability = _SALCapabilityOf(controller, kOperation))
        for (auto c = capability->beginChild(); c != capability->endChild(); ++c) {
            const std::string argument = _SALArgumentName(*c);
            for (auto v = (*c)->beginChild(); v != (*c)->endChild(); ++v) {
                std::string value;
                for (const std::string& text : _SALArgumentTexts(*v, argument)) {
                    // With several texts on one value node, all are listed, and the last one
                    // becomes the key for the nested controls below.
                    value = text;
                    main.values.push_back(value);
                }
                // The base class builds the controls for the arguments nested under this value, so
                // they appear with the protocol they belong to.
                const OperationControls children = SALOperationHandler::GetOperationControls(*v);
                if (!children.empty())
                    main.AddValueControl(value, children);
            }
        }
    OperationControls perPort;
    for (const DevicePtr& port : _SALPortsBelow(controller)) {
        CapabilityPtr capability = _SALCapabilityOf(port, kOperation);
        // A port that does not offer the operation gets no control, and so no parameter that
        // PerformOperation could find for it.
        if (!capability.get())
            continue;
        const std::string id = port->getValueFor("ATTR_NAME_PORT_ID");
        OperationControl control = _SALPortControl(port, kProtocolPrefix, "STR_PORT_NOBOX_NOBAY|");
        for (auto c = capability->beginChild(); c != capability->endChild(); ++c) {
            const std::string argument = _SALArgumentName(*c);
            for (auto v = (*c)->beginChild(); v != (*c)->endChild(); ++v) {
                const _SALOfferedValue offered = _SALReadValue(*v, argument);
                _SALOfferValue(control, offered);
                OperationControls children = SALOperationHandler::GetOperationControls(*v);
                for (OperationControl& child : children) {
                    // Renamed per port, so that counts for different ports do not collide: port id
                    // 2 gives STR_SEL_TARGET_COUNT_FOR_PORT_X2, which PerformOperation looks up
                    // again.
                    child.name = kTargetCountPrefix + id;
                    child.label = "ATTR_NAME_CURRENT_TARGET_COUNT";
                }
                if (!children.empty())
                    control.AddValueControl(offered.text, children);
            }
            perPort.push_back(control);
        }
    }
    _SALOfferSeparately(main, kSeparately, perPort);
    return OperationControls(1, main);
}

DetailsPtr SALSetAllBackplaneDiscoveryProtocoHandler::PerformOperation(int performArgument) {
    DetailsPtr details(new OperationDetails(m_sOperationName, performArgument));
    const auto eachPort = [this](Texts& errors) {
        // The ids are gathered before the first run, because they stay usable as text when the
        // device objects change.
        Texts ids;
        for (const DevicePtr& port : _SALPortsBelow(m_pDevice))
            ids.push_back(port->getValueFor("ATTR_NAME_PORT_ID"));
        for (const std::string& id : ids) {
            const NameValue* protocol = parameterFor(m_argumentList, kProtocolPrefix, id);
            // A port without a submitted protocol is left as it is.
            if (!protocol)
                continue;
            // Each run re-enumerates the controller: the port is found afresh.
            DevicePtr port = _SALPortWithId(_SALPortsBelow(m_pDevice), id);
            NameValueList arguments(1, NameValue(kProtocolArgument, protocol->second));
            // The target count is sent for direct attach alone. If it was not submitted, the
            // argument still goes along with an empty value.
            if (protocol->second == kDirectAttach) {
                const NameValue* count = parameterFor(m_argumentList, kTargetCountPrefix, id);
                arguments.push_back(NameValue(kTargetCount, count ? count->second : std::string()));
            }
            std::string failure;
            // On false, the run has already added its own texts. A reported failure is added here
            // behind the port's name, and the loop goes on to the next port.
            if (_SALRunOnPort(port, kOperation, arguments, errors, failure) && !failure.empty()) {
                errors.push_back(_SALPortNameText(port));
                errors.push_back(failure);
            }
        }
    };
    const auto whole = [this](const std::string& selection, Texts& errors) {
        // Every other parameter goes to the operation under its own name, so
        // the selected protocol's own values (its target count) reach it.
        NameValueList arguments;
        // Submitting the main control with P and a parameter T with 8 sends the protocol argument
        // with P, and T with 8 unchanged.
        for (const NameValue& parameter : m_argumentList)
            if (parameter.first == kMainControl)
                arguments.push_back(NameValue(kProtocolArgument, selection));
            else
                arguments.push_back(parameter);
        std::string failure;
        if (_SALRunOnController(m_pDevice, kOperation, arguments, errors, failure) && !failure.empty())
            errors.push_back(failure);
    };
    // The callbacks use this object's members and are run inside this call. The page is filled
    // through the pointer, so details is ready to return afterwards.
    _SALPortWideRequest(details, m_pDevice, m_argumentList, kSeparately, eachPort, whole,
                        "STR_SET_ALL_BACKPLANE_DISCOVERY_PROTOCOL_EXECUTE_SUCCESS");
    return details;
}

} // namespace VEKSAL
