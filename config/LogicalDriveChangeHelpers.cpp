/*
 * Gathers the small steps that logical drive changes share: running filters in sequence, building
 * and searching capability trees, editing the arguments of an operation and shaping its result.
 * The functions keep no state between calls. The searches answer a null pointer when nothing
 * matches and accept a null starting node, so lookups can be chained without a test after each
 * one.
 */
#include "config/LogicalDriveChangeHelpers.h"

#include "command/DeviceCommandReturn.h"
#include "core/CapabilityFinder.h"
#include "storage/schema/Finders.h"

namespace LogicalDriveChange {

namespace {

namespace CAP = Interface::ZELTMod::Capability;

Core::AttributeValue text(const std::string& value) { return Core::AttributeValue(value); }

} // namespace

// The order of the steps decides which reason the caller sees, because later filters are not run
// after a refusal. An empty list returns the default verdict.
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

// The lookup takes two stages: first the argument node that carries the name, then, searching from
// that node, the one whose attribute of the same name holds the value.
CapabilityPtr offeredValue(const CapabilityPtr& node, const char* name, const std::string& value) {
    if (node.get() == nullptr)
        return CapabilityPtr();
    CapabilityPtr argument = Core::CapabilityFinder(node).findAttributeName(name);
    if (argument.get() == nullptr)
        return CapabilityPtr();
    Core::CapabilityFinder values(argument);
    values.Add(Common::pair<std::string, Core::AttributeValue>(name, text(value)));
    return values.find();
}

// Each step searches from the node the previous step found. For the path (A, 1), (B, 2), B is
// looked for from the node of A's value 1, so a B offered only under another value of A does not
// count. After a miss the node stays null through the remaining steps.
bool isOffered(const CapabilityPtr& root, std::initializer_list<std::pair<const char*, std::string> > path) {
    CapabilityPtr node = root;
    for (const auto& step : path)
        node = offeredValue(node, step.first, step.second);
    return node.get() != nullptr;
}

// A null name2 selects the search by one attribute, and value2 is then ignored.
DevicePtr firstBelow(const DevicePtr& root, const char* name, const std::string& value, const char* name2, const std::string& value2) {
    Core::DeviceList found;
    if (root.get() == nullptr)
        return DevicePtr();
    if (name2 == nullptr)
        Schema::findDown(root, name, value, found);
    else
        Schema::findDown(root, name, value, name2, value2, found);
    return found.empty() ? DevicePtr() : found.front();
}

// Duplicates are removed too, since the loop ends only after a full scan without a match. It
// therefore relies on ClearArgument really taking the entry out.
void removeArgument(Core::DeviceOperation& operation, const char* name) {
    for (bool again = true; again;) {
        again = false;
        for (Core::DeviceOperation::ArgumentList::const_iterator a = operation.beginArgument(); a != operation.endArgument(); ++a)
            if (a->second.first == name) {
                // The entry is copied and the scan restarted because clearing can invalidate both
                // the iterator and a reference into the list.
                const Core::DeviceOperation::Argument entry = *a;
                operation.ClearArgument(entry);
                again = true;
                break;
            }
    }
}

// Removing first keeps older values of the name from staying beside the new one.
void replaceArgument(Core::DeviceOperation& operation, const char* name, const std::string& value) {
    removeArgument(operation, name);
    operation.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                                          Core::DeviceOperation::NamedValue(name, text(value))));
}

// One failed entry turns even a successful result into a plain failure, and the attributes of the
// result are dropped. With an empty list the result passes through unchanged.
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

// The result starts as a success, and what the caller gets is whatever ArgumentProblem makes of
// it.
Core::OperationReturn argumentProblem(const char* status, const char* name) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    DeviceCommandReturn::ArgumentProblem(status, name, result);
    return result;
}

} // namespace LogicalDriveChange
