#include "diagnostics/operations/WriteRecoverCacheModule.h"

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "diagnostics/DiagnosticModNames.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ControllerInfoNames.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;

class WriteRecoverCacheModuleFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = FilterOFAStatus(1).apply(device);
        if (!verdict)
            return verdict;
        if (!device->hasAttributeAndIs(AC::ATTR_NAME_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE,
                                       AC::ATTR_VALUE_FIRMWARE_ALLOWS_RECOVER_CACHE_MODULE_TRUE))
            verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        return verdict;
    }
};

} // namespace

WriteRecoverCacheModule::WriteRecoverCacheModule() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteRecoverCacheModule::~WriteRecoverCacheModule() {}

std::string WriteRecoverCacheModule::nameImpl() const {
    return Interface::DiagnosticMod::ArrayController::OPERATION_WRITE_RECOVER_CACHE_MODULE;
}

unsigned int WriteRecoverCacheModule::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteRecoverCacheModule::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteRecoverCacheModuleFilter());
}

Core::OperationReturn WriteRecoverCacheModule::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    NoTransferControllerCommand<RecoverCacheModuleTrait> recover;
    DeviceCommandReturn::executeCommand(recover, controller, result);
    return result;
}

} // namespace Operations
