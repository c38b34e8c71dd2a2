#ifndef VEK_BROWSING_HANDLERS_SALPORTHANDLERSTEPS_H
#define VEK_BROWSING_HANDLERS_SALPORTHANDLERSTEPS_H

// Steps the controller-wide port handlers share: the ports below a
// controller, one argument's values read from a capability, the main and
// per-port controls, per-port parameter names, one run of a device operation
// on the controller or a port, the failure text of its return, and the frame
// and result page of the whole request.

#include <functional>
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

// Every text of the value node's attributes named by the argument, in
// attribute order; none when the argument is empty.
Texts _SALArgumentTexts(const VEKSAL::CapabilityPtr& valueNode, const std::string& argument);

// The capability of the device's operation; empty when it is not offered.
VEKSAL::CapabilityPtr _SALCapabilityOf(const DevicePtr& device, const std::string& operation);

// The port id a per-port parameter names: the name must begin with the
// prefix and be longer. False when the name names no port.
bool _SALPortIdOf(const std::string& name, const std::string& prefix, std::string& id);

// The port id a per-port parameter names by position: the name after its
// first length characters, which are not compared. False when the name is
// shorter.
bool _SALPortIdAfter(const std::string& name, std::size_t length, std::string& id);

// Of the ports, the first whose port id is the id; empty when none is.
DevicePtr _SALPortWithId(const Common::vector<DevicePtr>& ports, const std::string& id);

// The main control of a controller-wide port request: a single-choice radio
// of texts.
VEKSAL::OperationControl _SALMainControl(const std::string& name, const std::string& label);

// A per-port control: named by the prefix and the port id, labelled by the
// label prefix and the port name, a radio of texts.
VEKSAL::OperationControl _SALPortControl(const DevicePtr& port, const std::string& namePrefix,
                                         const std::string& labelPrefix);

// Adds the offered value to the control's values, then CURRENT_VALUE and
// DEFAULT_VALUE as the value is marked.
void _SALOfferValue(VEKSAL::OperationControl& control, const _SALOfferedValue& offered);

// With per-port controls, the choice of setting the ports separately: the
// last value of the main control, its default, holding the per-port
// controls. False when there are none.
bool _SALOfferSeparately(VEKSAL::OperationControl& main, const std::string& separately,
                         const VEKSAL::OperationControls& perPort);

// The device is there and valid and, its operations refreshed, still offers
// the operation.
bool _SALStillOffers(const DevicePtr& device, const std::string& operation);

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

// The run on one port of a per-port request: a port gone or no longer
// offering the operation adds STR_ERROR_DEVICE_NO_LONGER_VALID, a return
// without status the port's name text and the unknown-error reason. True when
// the return has a status; failure is then its failure text (empty on
// success).
bool _SALRunOnPort(const DevicePtr& port, const std::string& operation, const VEKSAL::NameValueList& arguments,
                   Texts& errors, std::string& failure);

// The failure text of a return that has a status: empty on success, else
// its failure reason, its status, or the unknown-error reason.
std::string _SALFailureText(const Core::OperationReturn& ret);

// "STR_PORT_NAME_X|" and the device's port name.
std::string _SALPortNameText(const DevicePtr& device);

// The result of a port request: the success note with a Dismiss button, or
// the error page of the texts with a Refresh button; every type invalid.
void _SALPortResultPage(VEKSAL::DetailsPtr details, const Texts& errors, const std::string& successNote);

// One controller-wide port request, the selection being the first
// parameter's value: STR_ERROR_DEVICE_NO_LONGER_VALID when the master
// controller or the device is gone; else the per-port runs when the
// selection is the separately value, the whole-controller run otherwise;
// then the result page with the success note.
typedef std::function<void(Texts& errors)> _SALPortRuns;
typedef std::function<void(const std::string& selection, Texts& errors)> _SALControllerRun;
void _SALPortWideRequest(VEKSAL::DetailsPtr details, const DevicePtr& device, const VEKSAL::NameValueList& parameters,
                         const std::string& separately, const _SALPortRuns& eachPort, const _SALControllerRun& whole,
                         const std::string& successNote);

} // namespace VEKSAL_PRIVATE

#endif
