#ifndef VEK_BROWSING_HANDLERS_SALHANDLERHELPERS_H
#define VEK_BROWSING_HANDLERS_SALHANDLERHELPERS_H

// Small steps the special operation handlers share: devices of a type below
// a root, the operation device list set to one id, the Dismiss button and
// the marks of a capability's allowed values.

#include <string>

#include "browsing/operations/SALOperationModel.h"
#include "core/Capability.h"
#include "core/Device.h"

namespace VEKSAL_PRIVATE {

// Devices at or below the root whose ATTR_NAME_TYPE is the type, in the
// finder's order; none for an empty root.
Core::DeviceList _SALDevicesOfType(const Common::shared_ptr<Core::Device>& root, const std::string& type);
// The first of them whose drive number is the text; empty when none is.
Common::shared_ptr<Core::Device> _SALLogicalDriveNumbered(const Common::shared_ptr<Core::Device>& root,
                                                          const std::string& number);
// The operation device list made exactly the one id.
void _SALSetOperationDevice(const std::string& id);
// The first id of the operation device list; empty when there is none.
std::string _SALFirstOperationDevice();
// A button without operation that closes the page.
VEKSAL::OperationButton _SALDismissButton(const std::string& label, bool isDefault);

// One allowed value of a capability argument: its text under the
// argument's attribute name and its default and current marks.
struct _SALValueNode {
    std::string value;
    bool named = false; // the node holds the argument's attribute
    bool isDefault = false;
    bool isCurrent = false;
};
_SALValueNode _SALReadValueNode(const Common::shared_ptr<Core::Capability>& node, const std::string& argument);
// Adds the marked value's text and position as default and current value;
// joined with "|" to the ones before, or as attributes of their own.
void _SALMarkValue(VEKSAL::OperationControl& control, const _SALValueNode& node, int position, bool joined);

} // namespace VEKSAL_PRIVATE

#endif
