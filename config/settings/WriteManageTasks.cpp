#include "config/settings/WriteManageTasks.h"

#include <algorithm>

#include "command/DeviceCommandReturn.h"
#include "config/settings/ControllerParameterBlock.h"
#include "config/settings/ControllerParameterNames.h"
#include "config/settings/ParameterCapabilities.h"
#include "config/settings/SurfaceAnalysisDelay.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;
namespace T = Interface::StorageMod::Tasks;
namespace Status = Interface::ZELTMod::OperationReturn;
using namespace ParameterCapabilities;

// The delay offered with START: 3 seconds.
const std::uint16_t kDefaultDelayTenths = 30;

bool isSurfaceScan(const Core::AttributeSource& task) { return task.hasAttributeAndIs(T::ATTR_NAME_TASK_TYPE, T::ATTR_VALUE_TASK_TYPE_SURFACE_SCAN); }

class WriteManageTasksFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Common::shared_ptr<Core::Device> controller = ::arrayControllerFinder(device);
        FilterControllerStatus status;
        FilterOFAStatus activation(1);
        Core::FilterReturn verdict = chainFilters({&status, &activation}, controller);
        if (verdict && !(controller.get() && controller->hasAttribute(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY)))
            verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        return verdict;
    }
};

} // namespace

WriteManageTasks::WriteManageTasks() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteManageTasks::~WriteManageTasks() {}

std::string WriteManageTasks::nameImpl() const { return CAC::OPERATION_WRITE_MANAGE_TASKS; }

unsigned int WriteManageTasks::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteManageTasks::pFilterImpl() const { return Common::shared_ptr<Core::Filter>(new WriteManageTasksFilter()); }

Common::shared_ptr<Core::Capability> WriteManageTasks::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    if (!device.get() || !isSurfaceScan(*device))
        return Common::shared_ptr<Core::Capability>();
    return getCapabilityPtrSurfaceScan(device);
}

Common::shared_ptr<Core::Capability> WriteManageTasks::getCapabilityPtrSurfaceScan(Common::shared_ptr<Core::Device> device) {
    CapabilityPtr root(new Core::Capability());
    Common::shared_ptr<Core::Device> controller = ::arrayControllerFinder(device);
    const bool stopped = controller.get() && controller->hasAttributeAndIs(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY, "0");
    CapabilityPtr action = argumentClass(T::ATTR_NAME_MANAGE_TASK_ACTION, CAP::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                         CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    CapabilityPtr start(new CapabilityInstance(Core::AttributeValue(T::ATTR_VALUE_MANAGE_TASK_ACTION_START), false, !stopped));
    CapabilityPtr delay = argumentClass(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, CAP::ATTR_VALUE_INSTANCE_TYPE_TIME,
                                        CAP::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    limits(delay, "0", std::to_string(kSurfaceDelayMaxTenths));
    offer(delay, Core::AttributeValue(kDefaultDelayTenths), true, false);
    start->Subscribe(delay);
    action->Subscribe(start);
    offer(action, Core::AttributeValue(T::ATTR_VALUE_MANAGE_TASK_ACTION_STOP), true, stopped);
    root->Subscribe(action);
    return root;
}

Core::OperationReturn WriteManageTasks::visit(Schema::Tasks& task) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!isSurfaceScan(task))
        return ret;
    return visitSurfaceScan(task, ret);
}

Core::OperationReturn WriteManageTasks::visitSurfaceScan(Schema::Tasks& task, Core::OperationReturn& ret) {
    if (!ControllerParameters::requireArgument(*this, T::ATTR_NAME_MANAGE_TASK_ACTION, ret))
        return ret;
    const std::string action = getArgValue(T::ATTR_NAME_MANAGE_TASK_ACTION);
    if (action == T::ATTR_VALUE_MANAGE_TASK_ACTION_STOP) {
        SetSurfaceAnalysisDelay(task, 0, 1, ret);
        return ret;
    }
    // Any other action sends nothing.
    if (action != T::ATTR_VALUE_MANAGE_TASK_ACTION_START)
        return ret;
    if (!ControllerParameters::requireArgument(*this, AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, ret))
        return ret;
    const std::uint16_t delay = Common::toWord(getArgValue(AC::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED));
    SetSurfaceAnalysisDelay(task, std::min(delay, kSurfaceDelayMaxTenths), 1, ret);
    return ret;
}

} // namespace Operations
