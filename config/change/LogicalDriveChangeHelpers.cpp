#include "config/change/LogicalDriveChangeHelpers.h"

#include "command/DeviceCommandReturn.h"
#include "config/DeviceKindFilters.h"
#include "config/change/LogicalDriveChangeNames.h"
#include "config/SharedTransformationFilters.h"
#include "core/DeviceAssociation.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"

namespace LogicalDriveChange {

namespace {

namespace CAP = Interface::ZELTMod::Capability;

namespace LD = Interface::StorageMod::LogicalDrive;
namespace SA = Interface::StorageMod::Array;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

Core::AttributeValue text(const std::string& value) { return Core::AttributeValue(value); }

bool anyErasing(const DevicePtr& array, const char* association) {
    if (!array->hasAssociation(association))
        return false;
    Common::shared_ptr<Core::DeviceAssociation> drives = array->getAssociation(association);
    for (Core::DeviceList::iterator d = drives->beginDevice(); drives.get() && d != drives->endDevice(); ++d)
        if (d->get() && (*d)->hasAttributeAndIs(PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS))
            return true;
    return false;
}

} // namespace

Core::FilterReturn arrayAllowsChange(const DevicePtr& drive, const DevicePtr& array) {
    Core::FilterReturn verdict;
    if (array->hasAttributeAndIs(SA::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES, SA::ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE))
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES;
    else if (anyErasing(array, SA::ASSOCIATION_DATA_DRIVE) || anyErasing(array, SA::ASSOCIATION_SPARE_DRIVE) ||
             drive->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS))
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_ERASING;
    return verdict ? arrayStatusAllows(array) : verdict;
}

Core::FilterReturn reshapeAllowed(const DevicePtr& drive, DevicePtr& array) {
    Core::FilterReturn verdict = firstRefusal({
        {FilterIsDataLogicalDevice(false), drive},
        {FilterIsNotCaching(), drive},
        {FilterControllerStatus(), drive},
        {FilterOFAStatus(1), drive},
        {FilterTransformationCapable(), drive},
        {FilterCacheStatus(false), drive},
    });
    if (!verdict)
        return verdict;
    array = arrayFinderUp(drive);
    if (array.get() == nullptr)
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_INTERNAL_ERROR;
    return verdict;
}

Core::FilterReturn arrayStatusAllows(const DevicePtr& array) {
    Core::FilterReturn verdict;
    const std::string status = array->hasAttribute(SA::ATTR_NAME_STATUS) ? array->getValueFor(SA::ATTR_NAME_STATUS)
                                                                         : std::string(SA::ATTR_VALUE_STATUS_OK);
    if (status == SA::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE)
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE;
    else if (status != SA::ATTR_VALUE_STATUS_OK)
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK;
    return verdict;
}

Core::FilterReturn firstRefusal(std::initializer_list<FilterStep> steps) {
    Core::FilterReturn verdict;
    for (const FilterStep& step : steps) {
        verdict = step.filter.apply(step.device);
        if (!verdict)
            break;
    }
    return verdict;
}

CapabilityPtr argumentClass(const char* name, const char* instanceType, const char* cardinality) {
    return CapabilityPtr(new CapabilityClass(text(name), text(instanceType), text(cardinality), text(CAP::ATTR_VALUE_ACTION_ABSOLUTE),
                                             text(CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
}

CapabilityPtr valueNode(const std::string& value, bool isDefault, bool isCurrent) {
    return CapabilityPtr(new CapabilityInstance(text(value), isDefault, isCurrent));
}

bool isDefault(const CapabilityPtr& node) { return node->hasAttributeAndIs(CAP::ATTR_NAME_DEFAULT_VALUE, CAP::ATTR_VALUE_DEFAULT_VALUE_TRUE); }

void markDefault(const CapabilityPtr& node) {
    node->Receive(Core::Attribute(CAP::ATTR_NAME_DEFAULT_VALUE, text(CAP::ATTR_VALUE_DEFAULT_VALUE_TRUE)));
}

DevicePtr firstBelow(const DevicePtr& root, const char* name, const std::string& value, const char* name2, const std::string& value2) {
    if (root.get() == nullptr)
        return DevicePtr();
    if (name2 == nullptr)
        return Schema::findFirstDown(root, name, value);
    return Schema::findFirstDown(root, name, value, name2, value2);
}

void removeArgument(Core::DeviceOperation& operation, const char* name) {
    for (bool again = true; again;) {
        again = false;
        for (Core::DeviceOperation::ArgumentList::const_iterator a = operation.beginArgument(); a != operation.endArgument(); ++a)
            if (a->second.first == name) {
                const Core::DeviceOperation::Argument entry = *a;
                operation.ClearArgument(entry);
                again = true;
                break;
            }
    }
}

void replaceArgument(Core::DeviceOperation& operation, const char* name, const std::string& value) {
    removeArgument(operation, name);
    operation.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                          Core::DeviceOperation::NamedValue(name, text(value))));
}

Core::OperationReturn afterReenumerate(const Core::OperationReturn& result, const Core::OperationReturnList& returns) {
    for (Core::OperationReturnList::const_iterator r = returns.begin(); r != returns.end(); ++r)
        if (!*r)
            return bare(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
    return result;
}

Core::OperationReturn bare(const char* status) { return Core::OperationReturn(status); }

Core::OperationReturn failure(const char* reason) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
    result.Receive(Core::Attribute(Interface::ZELTMod::OperationReturn::ATTR_NAME_OPERATION_FAILURE_REASON, text(reason)));
    return result;
}

Core::OperationReturn argumentProblem(const char* status, const char* name) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    DeviceCommandReturn::ArgumentProblem(status, name, result);
    return result;
}

} // namespace LogicalDriveChange
