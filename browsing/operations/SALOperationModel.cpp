#include "browsing/operations/SALOperationModel.h"

#include "browsing/core/SALGlobals.h"

namespace VEKSAL {

namespace {

std::string hintOf(const std::string& text) { return VEKSAL_PRIVATE::SALGlobals.m_operationHintMap[text]; }

} // namespace

Operation::Operation(const std::string& n) : name(n), label(n), hint(hintOf(n)), extra("0") {}
Operation::Operation(const std::string& n, const std::string& l) : name(n), label(l), hint(hintOf(l)), extra("0") {}
Operation::Operation(const std::string& n, const std::string& l, const std::string& e)
    : name(n), label(l), hint(hintOf(l)), extra(e) {}
Operation::Operation(const std::string& n, const std::string& l, const std::string& e, const std::string& h)
    : name(n), label(l), hint(h), extra(e) {}

OperationMessage::OperationMessage(std::string messageType, std::string text) : type(messageType) {
    texts.push_back(text);
}

OperationMessage::OperationMessage(std::string messageType, Common::vector<std::string> messageTexts)
    : type(messageType), texts(messageTexts) {}

OperationButton::OperationButton(const std::string& buttonLabel, bool isDefaultButton, const std::string& buttonAction)
    : action(buttonAction), label(buttonLabel), isDefault(isDefaultButton) {}

void OperationGroupMap::Load() {}

std::string OperationGroupMap::GetOperationGroup(const std::string& context, const std::string& operationName) {
    iterator found = find(Common::pair<std::string, std::string>(context, operationName));
    const std::string group = found == end() ? std::string() : found->second;
    return group.empty() ? std::string("Default Group") : group;
}

void OperationGroups::AddOperation(const std::string& context, Operation& operation) {
    const std::string group = VEKSAL_PRIVATE::SALGlobals.m_operationGroupMap.GetOperationGroup(context, operation.name);
    for (OperationGroup& existing : groups)
        if (existing.name == group) {
            existing.operations.push_back(operation);
            return;
        }
    OperationGroup added;
    added.name = group;
    added.operations.push_back(operation);
    groups.push_back(added);
}

OperationGroups GroupOperations(const std::string& context, Common::vector<Operation>& operations) {
    OperationGroups result;
    for (Operation& operation : operations)
        result.AddOperation(context, operation);
    return result;
}

} // namespace VEKSAL

namespace VEKSAL_PRIVATE {

std::string EscapeForMasterKey(const std::string& value) {
    std::string copy = value;
    ReplaceAll(copy, "%", "%25");
    ReplaceAll(copy, "|", "%7C");
    return copy;
}

} // namespace VEKSAL_PRIVATE
