#include "flash/WriteToggleActiveRomImage.h"

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "core/Filter.h"
#include "flash/FlashModNames.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ControllerInfoNames.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;

class WriteToggleActiveRomImageFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        FilterControllerStatus status;
        FilterOFAStatus activation(1);
        Core::FilterReturn verdict = chainFilters({&status, &activation}, device);
        if (verdict && device->hasAttributeAndIs(AC::ATTR_NAME_RECOVERY_ROM_SUPPORTED, "ATTR_VALUE_RECOVERY_ROM_SUPPORTED_FALSE"))
            verdict = Interface::FlashMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_RECOVERY_ROM_NOT_SUPPORTED;
        return verdict;
    }
};

} // namespace

WriteToggleActiveRomImage::WriteToggleActiveRomImage() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteToggleActiveRomImage::~WriteToggleActiveRomImage() {}

std::string WriteToggleActiveRomImage::nameImpl() const {
    return Interface::FlashMod::ArrayController::OPERATION_WRITE_TOGGLE_ACTIVE_ROM_IMAGE;
}

unsigned int WriteToggleActiveRomImage::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteToggleActiveRomImage::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteToggleActiveRomImageFilter());
}

Core::OperationReturn WriteToggleActiveRomImage::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    NoTransferControllerCommand<ToggleActiveRomTrait> toggle;
    DeviceCommandReturn::executeCommand(toggle, controller, result);
    return result;
}

} // namespace Operations
