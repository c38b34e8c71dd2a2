/*
 * Ties the redo step to the operation framework. The name, the filter and the work done in visit
 * all come from kRedoStep, so the availability check and the execution stay on the same step; the
 * published capability is a bare node without arguments.
 */
#include "config/change/WriteRedo.h"

#include "config/change/UndoRedoStep.h"

namespace Operations {

WriteRedo::WriteRedo() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteRedo::~WriteRedo() {}

std::string WriteRedo::nameImpl() const { return kRedoStep.operationName; }

unsigned int WriteRedo::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteRedo::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new UndoRedoFilter(kRedoStep));
}

Common::shared_ptr<Core::Capability> WriteRedo::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    return Common::shared_ptr<Core::Capability>(new Core::Capability());
}

Core::OperationReturn WriteRedo::visit(Schema::ArrayController& controller) { return runStep(kRedoStep, controller); }

} // namespace Operations
