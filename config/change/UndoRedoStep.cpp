#include "config/change/UndoRedoStep.h"

namespace Operations {

const UndoRedoStep kUndoStep = {"OPERATION_WRITE_UNDO", "ATTR_VALUE_UNAVAILABLE_REASON_NO_UNDOS", &CmdManager::GetUndoSize,
                                &CmdManager::Undo};
const UndoRedoStep kRedoStep = {"OPERATION_WRITE_REDO", "ATTR_VALUE_UNAVAILABLE_REASON_NO_REDOS", &CmdManager::GetRedoSize,
                                &CmdManager::Redo};

std::string undoKey(const Core::Device& controller) {
    return controller.getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID);
}

Core::FilterReturn stepVerdict(const UndoRedoStep& step, const Core::Device& controller) {
    Core::FilterReturn verdict;
    if ((CommandManager.*step.size)(undoKey(controller)) == 0)
        verdict = step.emptyReason;
    return verdict;
}

Core::OperationReturn runStep(const UndoRedoStep& step, const Core::Device& controller) {
    if (!(CommandManager.*step.run)(undoKey(controller)))
        return Core::OperationReturn("ATTR_VALUE_STATUS_FAILED");
    return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

} // namespace Operations
