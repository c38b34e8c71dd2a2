#include "flash/WriteBackgroundActivity.h"

#include "command/CSMICommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "core/Filter.h"
#include "flash/FlashModNames.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace FAC = Interface::FlashMod::ArrayController;
namespace FSEP = Interface::FlashMod::SEP;
namespace HBA = Interface::StorageMod::HostBusAdapter;
namespace Status = Interface::ZELTMod::OperationReturn;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;

bool isController(const Core::Device& device) {
    return device.hasAttributeAndIs(TYPE, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
}

// A SEP or directly seen drive whose storage system is a CSMI adapter.
bool behindCsmiAdapter(Common::shared_ptr<Core::Device> device) {
    if (!device->hasAttributeAndIs(TYPE, Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP) &&
        !device->hasAttributeAndIs(TYPE, Interface::StorageMod::NonDravinPhysicalDrive::ATTR_VALUE_TYPE_NON_DRAVIN_PHYSICAL_DRIVE))
        return false;
    Common::shared_ptr<Core::Device> system = storageSystemFinder(device);
    return system.get() && system->hasAttributeAndIs(TYPE, HBA::ATTR_VALUE_TYPE_HBA) &&
           system->hasAttributeAndIs(HBA::ATTR_NAME_ADAPTER_TYPE, HBA::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA);
}

class WriteBackgroundActivityFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        if (isController(*device)) {
            FilterControllerStatus status;
            FilterOFAStatus activation(1);
            return chainFilters({&status, &activation}, device);
        }
        Core::FilterReturn verdict;
        if (!behindCsmiAdapter(device))
            verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        return verdict;
    }
};

} // namespace

WriteBackgroundActivity::WriteBackgroundActivity() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteBackgroundActivity::~WriteBackgroundActivity() {}

std::string WriteBackgroundActivity::nameImpl() const { return FAC::OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE; }

unsigned int WriteBackgroundActivity::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteBackgroundActivity::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteBackgroundActivityFilter());
}

Common::shared_ptr<Core::Capability> WriteBackgroundActivity::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> state = stringArgumentClass(FAC::ATTR_NAME_BACKGROUND_ACTIVITY_STATE);
    offerValue(*state, FAC::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_ENABLE, false, false);
    offerValue(*state, FAC::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE, false, false);
    root->Subscribe(state);
    if (device.get() && isController(*device)) {
        Common::shared_ptr<Core::Capability> hotplug = stringArgumentClass(FSEP::ATTR_NAME_DISABLE_HOTPLUG_EVENTS);
        offerValue(*hotplug, FSEP::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_TRUE, true, false);
        offerValue(*hotplug, FSEP::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_FALSE, false, false);
        root->Subscribe(hotplug);
    }
    return root;
}

namespace {

// The state argument; a missing one is marked in the return.
bool stateGiven(const Core::DeviceOperation& operation, Core::OperationReturn& result) {
    if (operation.hasArgument(FAC::ATTR_NAME_BACKGROUND_ACTIVITY_STATE))
        return true;
    DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                                         FAC::ATTR_NAME_BACKGROUND_ACTIVITY_STATE, result);
    return false;
}

template <class Trait>
void sendWithFlag(BMICDevice& controller, unsigned int hotplug) {
    NoTransferControllerCommand<Trait> command;
    command.SetAddress(hotplug);
    command(controller);
}

} // namespace

Core::OperationReturn WriteBackgroundActivity::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!stateGiven(*this, result))
        return result;
    const unsigned int hotplug =
        !hasArgument(FSEP::ATTR_NAME_DISABLE_HOTPLUG_EVENTS) ||
                hasArgumentAndIs(FSEP::ATTR_NAME_DISABLE_HOTPLUG_EVENTS, FSEP::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_TRUE)
            ? 1u
            : 0u;
    // Pause and resume are paired by the caller; their outcome is not
    // reported. Any other state sends nothing.
    const std::string state = getArgValue(FAC::ATTR_NAME_BACKGROUND_ACTIVITY_STATE);
    if (state == FAC::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE)
        sendWithFlag<PauseBackgroundActivityTrait>(controller, hotplug);
    else if (state == FAC::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_ENABLE)
        sendWithFlag<ResumeBackgroundActivityTrait>(controller, hotplug);
    return result;
}

Core::OperationReturn WriteBackgroundActivity::visit(Schema::SEP& sep) { return visit(static_cast<CSMIDevice&>(sep)); }

Core::OperationReturn WriteBackgroundActivity::visit(Schema::NonDravinPhysicalDrive& drive) {
    return visit(static_cast<CSMIDevice&>(drive));
}

Core::OperationReturn WriteBackgroundActivity::visit(CSMIDevice& device) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    if (!stateGiven(*this, result))
        return result;
    // Only the resume state resumes; every other state pauses.
    CSMIPauseResumeActivity command(!hasArgumentAndIs(FSEP::ATTR_NAME_BACKGROUND_ACTIVITY_STATE,
                                                      FSEP::ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_ENABLE));
    command(device);
    return result;
}

} // namespace Operations
