#ifndef VEK_BROWSING_HANDLERS_SALPORTHANDLERSTEPS_H
#define VEK_BROWSING_HANDLERS_SALPORTHANDLERSTEPS_H

// Steps the controller-wide port handlers share: the ports below a
// controller, one argument's values read from a capability, per-port
// parameter names, one run of a device operation, the failure text of its
// return and the result page of the whole request.

#include <string>

#include "browsing/operations/SALOperationHandler.h"

namespace VEKSAL_PRIVATE {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::vector<std::string> Texts;

// The master device when it is an array controller; empty otherwise.
DevicePtr _SALMasterController();

// Every port below the device, depth first; none for an empty device.
Common::vector<DevicePtr> _SALPortsBelow(const DevicePtr& device);

// The argument a capability class node names: its first ATTR_NAME_ATTRIBUTE_NAME
// that is not the interface; empty when there is none.
std::string _SALArgumentName(const VEKSAL::CapabilityPtr& classNode);

// One offered value node: its text for the argument (the last matching
// attribute; empty when none) and its current and default marks.
struct _SALOfferedValue {
    std::string text;
    bool current;
    bool isDefault;
};
_SALOfferedValue _SALReadValue(const VEKSAL::CapabilityPtr& valueNode, const std::string& argument);

// The capability of the device's operation; empty when it is not offered.
VEKSAL::CapabilityPtr _SALCapabilityOf(const DevicePtr& device, const std::string& operation);

// The port id a per-port parameter names: the name must begin with the
// prefix and be longer. False when the name names no port.
bool _SALPortIdOf(const std::string& name, const std::string& prefix, std::string& id);

// Of the ports, the first whose port id is the id; empty when none is.
DevicePtr _SALPortWithId(const Common::vector<DevicePtr>& ports, const std::string& id);

// Runs the operation once with the arguments (action 8), then has the
// device manager refresh after it.
Core::OperationReturn _SALRunOperation(const DevicePtr& device, const std::string& operation,
                                       const VEKSAL::NameValueList& arguments);

// The run on a whole controller: a device gone or no longer offering the
// operation adds STR_ERROR_DEVICE_NO_LONGER_VALID, a return without status
// STR_ERROR_VERIFY_STATUS. True when the return has a status; failure is
// then its failure text (empty on success).
bool _SALRunOnController(const DevicePtr& device, const std::string& operation, const VEKSAL::NameValueList& arguments,
                         Texts& errors, std::string& failure);

// The failure text of a return that has a status: empty on success, else
// its failure reason, its status, or the unknown-error reason.
std::string _SALFailureText(const Core::OperationReturn& ret);

// "STR_PORT_NAME_X|" and the device's port name.
std::string _SALPortNameText(const DevicePtr& device);

// The result of a port request: the success note with a Dismiss button, or
// the error page of the texts with a Refresh button; every type invalid.
void _SALPortResultPage(VEKSAL::DetailsPtr details, const Texts& errors, const std::string& successNote);

} // namespace VEKSAL_PRIVATE

#endif
