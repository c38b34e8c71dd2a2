#include "diagnostics/operations/WriteSetPMSState.h"

#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "core/Filter.h"
#include "diagnostics/operations/ConfiguredControllerFilter.h"
#include "diagnostics/DiagnosticModNames.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace DA = Interface::DiagnosticMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace Reason = Interface::ZELTMod::UnavailableOperationReason;

// The sense data of a start refused because monitoring already runs:
// ILLEGAL REQUEST, ASC 20h, as decimal texts.
const char kIllegalRequest[] = "5";
const char kAlreadyRunningAsc[] = "32";

const char* const kFamilies[] = {
    AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN,   AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OEM1,
    AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SORVANI,  AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH,
    AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MILTROVA, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX,
    AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GRULVEN,  AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_WENDRAKE,
    AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS,      AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BEXWITH,
};

class WriteSetPMSStateFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        bool listed = false;
        for (const char* family : kFamilies)
            if (device->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, family)) {
                listed = true;
                break;
            }
        if (!listed) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            return verdict;
        }
        return configuredControllerVerdict(device, 1);
    }
};

} // namespace

WriteSetPMSState::WriteSetPMSState() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetPMSState::~WriteSetPMSState() {}

std::string WriteSetPMSState::nameImpl() const { return DA::OPERATION_WRITE_SET_PMS_STATE; }

unsigned int WriteSetPMSState::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetPMSState::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetPMSStateFilter());
}

Common::shared_ptr<Core::Capability> WriteSetPMSState::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> state = stringArgumentClass(DA::ATTR_NAME_PMS_STATE);
    offerValue(*state, DA::ATTR_VALUE_PMS_STATE_ENABLED, false, false);
    offerValue(*state, DA::ATTR_VALUE_PMS_STATE_DISABLED, false, false);
    root->Subscribe(state);
    return root;
}

Core::OperationReturn WriteSetPMSState::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!hasArgument(DA::ATTR_NAME_PMS_STATE)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, DA::ATTR_NAME_PMS_STATE, result);
        return result;
    }
    const std::string asked = getArgValue(DA::ATTR_NAME_PMS_STATE);
    if (asked == DA::ATTR_VALUE_PMS_STATE_DISABLED) {
        NoTransferControllerCommand<StopControllerPerformanceMonitoringTrait> stop;
        DeviceCommandReturn::executeCommand(stop, controller, result);
        return result;
    }
    if (asked != DA::ATTR_VALUE_PMS_STATE_ENABLED) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DA::ATTR_NAME_PMS_STATE, result);
        return result;
    }
    NoTransferControllerCommand<StartControllerPerformanceMonitoringTrait> start;
    if (DeviceCommandReturn::executeCommand(start, controller, result))
        return result;
    const char* reason = Status::ATTR_VALUE_STATUS_NOT_SUPPORTED;
    if (result.hasAttribute(Status::ATTR_NAME_SCSI_STATUS) &&
        result.getValueFor(Status::ATTR_NAME_SCSI_SENSE_KEY) == kIllegalRequest &&
        result.getValueFor(Status::ATTR_NAME_SCSI_ASC) == kAlreadyRunningAsc)
        reason = DA::ATTR_VALUE_OPERATION_FAILURE_REASON_PMS_ALREADY_ENABLED;
    Core::AttributePublisher::Publish(
        result, Core::Attribute(Status::ATTR_NAME_OPERATION_FAILURE_REASON, Core::AttributeValue(std::string(reason))), false);
    return result;
}

} // namespace Operations
