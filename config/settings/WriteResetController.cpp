#include "config/settings/WriteResetController.h"

#include "command/DeviceCommandReturn.h"
#include "config/settings/ResetControllerNames.h"
#include "core/Filter.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/operations/ControllerFilters.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;

// Host drivers that take the reset request, matched exactly.
const char* const kResettingDrivers[] = {"vexhba.sys", "qkvraid", "korpqi.sys", "korpqi", "korDVMD.sys"};

struct ResetType {
    const char* value;
    unsigned char code;
};

// In the order the capability offers them; the first is the default.
const ResetType kResetTypes[] = {
    {AC::ATTR_VALUE_RESET_CONTROLLER_TYPE_IOP, 1},
    {AC::ATTR_VALUE_RESET_CONTROLLER_TYPE_DRIVERSOFT, 2},
    {AC::ATTR_VALUE_RESET_CONTROLLER_TYPE_FULL, 3},
};

bool resettingDriver(const Core::Device& device) {
    for (const char* driver : kResettingDrivers)
        if (device.hasAttributeAndIs(AC::ATTR_NAME_DRIVER_NAME, driver))
            return true;
    return false;
}

class WriteResetControllerFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        // The activation's verdict stands unless the driver cannot reset at
        // all, which wins over it.
        Core::FilterReturn verdict = FilterOFAStatus(1).apply(device);
        if (!resettingDriver(*device)) {
            verdict = Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_RESET_CONTROLLER_NOT_SUPPORTED;
            verdict.Comment("This controller does not support the reset controller operation.");
        }
        return verdict;
    }
};

} // namespace

WriteResetController::WriteResetController() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteResetController::~WriteResetController() {}

std::string WriteResetController::nameImpl() const {
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_RESET_CONTROLLER;
}

unsigned int WriteResetController::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteResetController::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteResetControllerFilter());
}

Common::shared_ptr<Core::Capability> WriteResetController::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> type = stringArgumentClass(AC::ATTR_NAME_RESET_CONTROLLER_TYPE);
    for (const ResetType& t : kResetTypes)
        offerValue(*type, t.value, &t == kResetTypes, false);
    root->Subscribe(type);
    return root;
}

Core::OperationReturn WriteResetController::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(AC::ATTR_NAME_RESET_CONTROLLER_TYPE)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                                             AC::ATTR_NAME_RESET_CONTROLLER_TYPE, result);
        return result;
    }
    const std::string value = getArgValue(AC::ATTR_NAME_RESET_CONTROLLER_TYPE);
    for (const ResetType& t : kResetTypes) {
        if (value != t.value)
            continue;
        if (!static_cast<const SCSIDevice&>(controller).sendControllerResetCommand(t.code))
            result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        return result;
    }
    // Any other type sends nothing.
    return result;
}

} // namespace Operations
