#include "config/settings/WritePCIeRelaxedOrdering.h"

#include "command/DeviceCommandReturn.h"
#include "config/settings/ControllerParameterBlock.h"
#include "config/settings/ControllerParameterNames.h"
#include "config/settings/ParameterCapabilities.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;
using namespace ParameterCapabilities;

class WritePCIeRelaxedOrderingFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        FilterOFAStatus activation(1);
        FilterControllerStatus status;
        Core::FilterReturn verdict = chainFilters({&activation, &status}, device);
        Common::shared_ptr<Core::Device> controller = ::arrayControllerFinder(device);
        if (verdict && !(controller.get() && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_PCIE_RELAXED_ORDERING_SUPPORTED))) {
            verdict = Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
            verdict.Comment("The controller reports it does not support setting PCIe Relaxed Ordering");
        }
        return verdict;
    }
};

} // namespace

WritePCIeRelaxedOrdering::WritePCIeRelaxedOrdering() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WritePCIeRelaxedOrdering::~WritePCIeRelaxedOrdering() {}

std::string WritePCIeRelaxedOrdering::nameImpl() const { return CAC::OPERATION_WRITE_SET_PCIE_RELAXED_ORDERING; }

unsigned int WritePCIeRelaxedOrdering::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WritePCIeRelaxedOrdering::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WritePCIeRelaxedOrderingFilter());
}

Common::shared_ptr<Core::Capability> WritePCIeRelaxedOrdering::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    CapabilityPtr root(new Core::Capability());
    const std::string current = device.get() ? device->getValueFor(AC::ATTR_NAME_PCIE_RELAXED_ORDERING_CURRENT) : std::string();
    CapabilityPtr cls = argumentClass(CAC::ATTR_NAME_PCIE_RELAXED_ORDERING, Interface::ZELTMod::Capability::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                      Interface::ZELTMod::Capability::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    offer(cls, Core::AttributeValue(CAC::ATTR_VALUE_PCIE_RELAXED_ORDERING_ENABLE), false,
          current == AC::ATTR_VALUE_PCIE_RELAXED_ORDERING_CURRENT_ENABLED);
    offer(cls, Core::AttributeValue(CAC::ATTR_VALUE_PCIE_RELAXED_ORDERING_DISABLE), true,
          current == AC::ATTR_VALUE_PCIE_RELAXED_ORDERING_CURRENT_DISABLED);
    root->Subscribe(cls);
    return root;
}

Core::OperationReturn WritePCIeRelaxedOrdering::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!ControllerParameters::requireArgument(*this, CAC::ATTR_NAME_PCIE_RELAXED_ORDERING, ret))
        return ret;
    const bool enable = getArgValue(CAC::ATTR_NAME_PCIE_RELAXED_ORDERING) == CAC::ATTR_VALUE_PCIE_RELAXED_ORDERING_ENABLE;
    ControllerParameters::Modify(controller, [enable](ControllerParameters::Block& block, Core::OperationReturn&) {
        block.set(ControllerParameters::Layout::bPCIeRelaxedOrderingPending, enable ? 1 : 0);
        return true;
    }, ret);
    return ret;
}

} // namespace Operations
