#include "flash/WriteSoftResetArrayController.h"

#include "command/ControllerTraits.h"
#include "core/Filter.h"
#include "flash/FlashModNames.h"
#include "storage/operations/ControllerFilters.h"

namespace Operations {

namespace {

class WriteSoftResetArrayControllerFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        FilterOFAStatus activation(1);
        return activation.apply(device);
    }
};

} // namespace

WriteSoftResetArrayController::WriteSoftResetArrayController() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSoftResetArrayController::~WriteSoftResetArrayController() {}

std::string WriteSoftResetArrayController::nameImpl() const {
    return Interface::FlashMod::ArrayController::OPERATION_WRITE_SOFT_RESET_ARRAY_CONTROLLER;
}

unsigned int WriteSoftResetArrayController::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSoftResetArrayController::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSoftResetArrayControllerFilter());
}

Core::OperationReturn WriteSoftResetArrayController::visit(Schema::ArrayController& controller) {
    NoTransferControllerCommand<SoftResetControllerTrait> reset;
    reset(controller);
    return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

} // namespace Operations
