#ifndef VEK_CONFIG_ERASE_ARRAYREPAIRHELPERS_H
#define VEK_CONFIG_ERASE_ARRAYREPAIRHELPERS_H

// What the shrink, heal and spare-drive operations share: the members of an
// association, the argument values they read, the drive searched by unique
// id and the capability class they offer drives in.

#include <string>

#include "core/Capability.h"
#include "core/DeviceFinder.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"

namespace Operations {

// The members of the device's association, in association order; none
// without the association.
Core::DeviceList associatedDevices(const Core::Device& device, const char* association);

// The values of the absolute arguments of that name, in argument order.
Common::list<std::string> absoluteArguments(const Core::DeviceOperation& operation, const char* name);

// The first device at or below root whose unique id is the text.
Common::shared_ptr<Core::Device> deviceByUniqueId(Common::shared_ptr<Core::Device> root, const std::string& id);

// A drive in status failed or failed by predictive spare activation.
bool isFailedDrive(const Core::Device& drive);
// A fresh failed return carrying the failure reason.
Core::OperationReturn failureWith(const char* reason);

// A multiple-choice class of devices named by unique id.
Common::shared_ptr<Core::Capability> uniqueIdClass();
// A single-choice class of texts.
Common::shared_ptr<Core::Capability> textClass(const char* name);
// Adds the minimum and maximum (and, when not 0, the increment) of a
// multiple-choice class as decimal texts.
void cardinality(Core::Capability& cls, unsigned long long minimum, unsigned long long maximum,
                 unsigned long long increment = 0);

} // namespace Operations

#endif
