#ifndef VEK_CONFIG_CHANGE_LOGICALDRIVECHANGEHELPERS_H
#define VEK_CONFIG_CHANGE_LOGICALDRIVECHANGEHELPERS_H

// What the logical-drive changes and the composite configuration operations
// share: availability tests run in order, capability nodes, the check that
// requested values are offered, and running another operation by name.

#include <initializer_list>
#include <string>
#include <utility>

#include "core/Capability.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/Filter.h"
#include "core/OperationReturn.h"

namespace LogicalDriveChange {

typedef Common::shared_ptr<Core::Device> DevicePtr;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

// One availability test and the device it judges.
struct FilterStep {
    const Core::Filter& filter;
    DevicePtr device;
};

// The steps in order; the first refusal is the verdict, whole.
Core::FilterReturn firstRefusal(std::initializer_list<FilterStep> steps);

// A closed, single, absolute class of an argument.
CapabilityPtr argumentClass(const char* name, const char* instanceType = Interface::ZELTMod::Capability::ATTR_VALUE_INSTANCE_TYPE_STRING,
                            const char* cardinality = Interface::ZELTMod::Capability::ATTR_VALUE_CARDINALITY_SINGLE);
CapabilityPtr valueNode(const std::string& value, bool isDefault, bool isCurrent = false);
bool isDefault(const CapabilityPtr& node);
void markDefault(const CapabilityPtr& node);

// The first device at or below the root with the attribute text (and the
// second one), else empty.
DevicePtr firstBelow(const DevicePtr& root, const char* name, const std::string& value, const char* name2 = nullptr,
                     const std::string& value2 = std::string());

// The first checks of reshaping a data logical drive in place: its kind,
// caching, controller and firmware activation state, transformation
// capability and cache, then its array (found into `array`).
Core::FilterReturn reshapeAllowed(const DevicePtr& drive, DevicePtr& array);
// The array checks a logical drive's reshaping shares: no unaligned
// logical drives, no erase on the array's drives or the drive itself, and
// the array status.
Core::FilterReturn arrayAllowsChange(const DevicePtr& drive, const DevicePtr& array);
// An array status of OK (missing reads as OK); an initializing logical
// drive has a reason of its own.
Core::FilterReturn arrayStatusAllows(const DevicePtr& array);

// Removes every entry of the argument.
void removeArgument(Core::DeviceOperation& operation, const char* name);
// Sets the argument with the absolute action in place of any entry of the
// same name.
void replaceArgument(Core::DeviceOperation& operation, const char* name, const std::string& value);

// A re-enumeration's returns: a bare failure at the first that is not a
// success, else the given return.
Core::OperationReturn afterReenumerate(const Core::OperationReturn& result, const Core::OperationReturnList& returns);

// A bare return of the status.
Core::OperationReturn bare(const char* status);
// A failure with the reason.
Core::OperationReturn failure(const char* reason);
// A return of the status naming the argument.
Core::OperationReturn argumentProblem(const char* status, const char* name);

} // namespace LogicalDriveChange

#endif
