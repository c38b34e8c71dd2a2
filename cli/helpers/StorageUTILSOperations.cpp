/*
 * Runs one named operation on devices, with attribute and value pairs as its arguments.
 * SetupAndProcess takes a keyword's value from m_paramList, applies the command checks and hands
 * one pair to ProcessOp, which lets the facade check the pairs for each target before performWith
 * sends them. offeredOperation is the separate gate for setters that call performWith themselves:
 * it yields the operation, or logs an error and yields a null pointer.
 */
#include "cli/helpers/StorageUTILS.h"

#include "cli/console/CError.h"

namespace {

bool isQuery(const CMFacade::ParameterPairs& arguments) {
    for (const Common::pair<std::string, std::string>& argument : arguments)
        if (argument.second == "?")
            return true;
    return false;
}

} // namespace

void StorageUTILS::ProcessOp(const std::string& operation, const CMFacade::ParameterPairs& arguments,
                             bool continueOnError) {
    // The error code is tested before each target, so an error recorded for one ends the loop
    // whatever continueOnError says; that flag only reaches processParams.
    for (unsigned int i = 0; i < m_targetList.size() && CError::errorCode() == 0; ++i) {
        const Common::shared_ptr<Core::Device> device = m_targetList[i].first;
        // Copied afresh per target, so nothing done to one target's pairs carries over to the
        // next.
        CMFacade::ParameterPairs checked = arguments;
        // A query is answered by the facade's listing and performs nothing.
        if (!m_facade.processParams(device, operation, checked, continueOnError) || isQuery(arguments))
            continue;
        CMFacade::ParameterPairs given;
        // A "default" value is left out of the perform: of a=default and b=5 only b is set.
        for (const Common::pair<std::string, std::string>& argument : checked)
            if (argument.second != "default")
                given.push_back(argument);
        performWith(device, device->getOperation(operation), given);
    }
}

Common::shared_ptr<Core::DeviceOperation> StorageUTILS::offeredOperation(const Common::shared_ptr<Core::Device>& device,
                                                                       const std::string& operation) {
    if (device->hasOperation(operation))
        return device->getOperation(operation);
    CError::logOperationError(m_printer, device, operation);
    return Common::shared_ptr<Core::DeviceOperation>();
}

void StorageUTILS::performWith(const Common::shared_ptr<Core::Device>& device,
                               Common::shared_ptr<Core::DeviceOperation> operation,
                               const CMFacade::ParameterPairs& arguments) {
    for (const Common::pair<std::string, std::string>& argument : arguments)
        operation->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::DeviceOperation::NamedValue(argument.first, Core::AttributeValue(argument.second))));
    m_facade.opErrMsg(device->perform(operation));
    // Arguments left on the operation would be added to those of a later perform on the same
    // object.
    operation->ClearArgumentList();
}

void StorageUTILS::SetupAndProcess(const std::string& keyword, const std::string& attribute,
                                   const std::string& operation, const std::string& type, const std::string& message,
                                   bool continueOnError) {
    // Popped before extraneousCheck looks at the parameters, so that the command's own keyword is
    // not among them.
    const std::string value = CLI_HELPERS::popValue(m_paramList, keyword, "");
    bool stop = false;
    extraneousCheck(stop);
    targetCheck(stop, type, message);
    if (stop)
        return;
    CMFacade::ParameterPairs arguments;
    arguments.push_back(Common::pair<std::string, std::string>(attribute, value));
    ProcessOp(operation, arguments, continueOnError);
}
