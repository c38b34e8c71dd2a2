/*
 * Reads, offers and writes the shortest time an expander scan may take, held in one field of the
 * controller's parameter block. The filter finds the array controller and checks that it supports
 * the setting, getCapabilityPtr shows the present value with its range, and visit checks the
 * request before Modify stores it. The controller's scan time-out is the upper limit in both
 * places, so what is offered agrees with what is accepted.
 */
#include "config/settings/WriteManageExpanderScanDuration.h"

#include "command/DeviceCommandReturn.h"
#include "config/settings/ControllerParameterBlock.h"
#include "config/settings/ControllerParameterNames.h"
#include "config/settings/ParameterCapabilities.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
using namespace ParameterCapabilities;

// One name serves as the argument read by visit, the attribute holding the present value, and the
// name of the capability class.
const char* const kArgument = AC::ATTR_NAME_EXPANDER_MINIMUM_SCAN_DURATION_SECONDS;

class WriteManageExpanderScanDurationFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict;
        Common::shared_ptr<Core::Device> controller = ::arrayControllerFinder(device);
        // Handled before the filter chain, because the support check further down dereferences the
        // controller.
        if (!controller.get()) {
            verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            verdict.Comment("Array Controller not found or bad status");
            return verdict;
        }
        FilterControllerStatus status;
        FilterOFAStatus activation(1);
        verdict = chainFilters({&status, &activation}, controller);
        // Support is asked only after the chain has passed, so an earlier reason for refusal is
        // kept.
        if (verdict && !controller->hasAttributeAndIsTrue(AC::ATTR_NAME_EXPANDER_MINIMUM_SPINUP_TIME_SUPPORTED)) {
            verdict = Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
            verdict.Comment("Controller does not support this command");
        }
        return verdict;
    }
};

} // namespace

WriteManageExpanderScanDuration::WriteManageExpanderScanDuration() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteManageExpanderScanDuration::~WriteManageExpanderScanDuration() {}

std::string WriteManageExpanderScanDuration::nameImpl() const { return CAC::OPERATION_WRITE_MANAGE_EXPANDER_MINIMUM_SCAN_DURATION; }

unsigned int WriteManageExpanderScanDuration::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteManageExpanderScanDuration::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteManageExpanderScanDurationFilter());
}

Common::shared_ptr<Core::Capability> WriteManageExpanderScanDuration::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    CapabilityPtr root(new Core::Capability());
    if (!device.get())
        return root;
    // Both numbers are read as 16 bits, the same width visit uses for its comparison.
    const unsigned short current = Common::toWord(device->getValueFor(kArgument));
    const unsigned short maximum = Common::toWord(device->getValueFor(AC::ATTR_NAME_EXPANDER_SCAN_TIMEOUT_SECONDS));
    CapabilityPtr cls = argumentClass(kArgument, CAP::ATTR_VALUE_INSTANCE_TYPE_BLOCK, CAP::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    cls->Receive(Core::Attribute(CAP::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue(maximum)));
    // The lower bound is fixed at 0, and visit accepts 0 as well.
    cls->Receive(Core::Attribute(CAP::ATTR_NAME_MINIMUM_VALUE, Core::AttributeValue(static_cast<int>(0))));
    offer(cls, Core::AttributeValue(std::to_string(current)), true, true);
    root->Subscribe(cls);
    return root;
}

Core::OperationReturn WriteManageExpanderScanDuration::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    // Without the argument the visit ends here, before the block is touched.
    if (!ControllerParameters::requireArgument(*this, kArgument, ret))
        return ret;
    // Both numbers are taken as 16 bits; a value past the time-out is refused.
    const unsigned short requested = Common::toWord(getArgValue(kArgument));
    const unsigned short limit = Common::toWord(controller.getValueFor(AC::ATTR_NAME_EXPANDER_SCAN_TIMEOUT_SECONDS));
    // The limit itself is allowed: with a time-out of 120, a request for 120 is stored and 121 is
    // refused. Nothing is lowered to fit.
    if (requested > limit) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, kArgument, ret);
        return ret;
    }
    // The lambda reports a change unconditionally, since the argument is known to be present by
    // now.
    ControllerParameters::Modify(controller, [requested](ControllerParameters::Block& block, Core::OperationReturn&) {
        block.set(ControllerParameters::Layout::wExpanderSpinupMinDuration, requested);
        return true;
    }, ret);
    return ret;
}

} // namespace Operations
