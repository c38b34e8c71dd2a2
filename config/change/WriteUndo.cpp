/*
 * Ties the undo step to the operation framework in the same way as WriteRedo does for redo. Name,
 * filter and visit all take kUndoStep, so the check and the work cannot refer to different steps;
 * the capability has no arguments.
 */
#include "config/change/WriteUndo.h"

#include "config/change/UndoRedoStep.h"

namespace Operations {

WriteUndo::WriteUndo() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteUndo::~WriteUndo() {}

std::string WriteUndo::nameImpl() const { return kUndoStep.operationName; }

unsigned int WriteUndo::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteUndo::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new UndoRedoFilter(kUndoStep));
}

Common::shared_ptr<Core::Capability> WriteUndo::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    return Common::shared_ptr<Core::Capability>(new Core::Capability());
}

Core::OperationReturn WriteUndo::visit(Schema::ArrayController& controller) { return runStep(kUndoStep, controller); }

} // namespace Operations
