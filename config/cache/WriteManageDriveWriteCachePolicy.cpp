#include "config/cache/WriteManageDriveWriteCachePolicy.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "config/cache/CacheOperationNames.h"
#include "storage/operations/ControllerFilters.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace CAC = Interface::ConfigMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;
namespace Status = Interface::ZELTMod::OperationReturn;
typedef Payload::Layout::_CONTROLLER_PARAMETERS CP;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

// One drive state: its argument, the field's place in the policy byte, the
// controller's support switch and its current policy.
struct DriveState {
    const char* argument;
    unsigned int shift;
    const char* supported;
    const char* current;
    bool mayStayUnchanged;
};

const DriveState kStates[] = {
    {AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_CONFIGURED, 0, AC::ATTR_NAME_DWC_POLICY_SUPPORTS_CONFIGURED,
     AC::ATTR_NAME_DWC_POLICY_SAS_HDD_CONFIGURED, true},
    {AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_UNCONFIGURED, 2, AC::ATTR_NAME_DWC_POLICY_SUPPORTS_UNCONFIGURED,
     AC::ATTR_NAME_DWC_POLICY_SAS_HDD_UNCONFIGURED, false},
    {AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_HBA, 4, AC::ATTR_NAME_DWC_POLICY_SUPPORTS_HBA, AC::ATTR_NAME_DWC_POLICY_SAS_HDD_HBA,
     false},
};

// Action value, policy text shown for it and its field value.
struct PolicyAction {
    const char* action;
    const char* policy;
    unsigned int field;
};

const PolicyAction kActions[] = {
    {CAC::ATTR_VALUE_ACTION_DEFAULT, AC::ATTR_VALUE_DWC_POLICY_DWC_DEFAULT, 0},
    {CAC::ATTR_VALUE_ACTION_ENABLE, AC::ATTR_VALUE_DWC_POLICY_DWC_ENABLE, 1},
    {CAC::ATTR_VALUE_ACTION_DISABLE, AC::ATTR_VALUE_DWC_POLICY_DWC_DISABLE, 2},
    {CAC::ATTR_VALUE_ACTION_UNCHANGED, AC::ATTR_VALUE_DWC_POLICY_DWC_UNCHANGED, 3},
};
const unsigned int kUnchanged = 3;

const PolicyAction* actionOf(const std::string& text) {
    for (const PolicyAction& a : kActions)
        if (text == a.action)
            return &a;
    return nullptr;
}

class WriteManageControllerDriveWriteCachePolicyFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> controller) const override {
        Core::FilterReturn verdict;
        if (!controller->hasAttributeAndIsTrue(AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT)) {
            verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            verdict.Comment("This controller does not support the Drive Write Cache Policy feature");
            return verdict;
        }
        verdict = FilterControllerStatus().apply(controller);
        if (verdict)
            verdict = FilterOFAStatus(1).apply(controller);
        return verdict;
    }
};

} // namespace

WriteManageDriveWriteCachePolicy::WriteManageDriveWriteCachePolicy() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteManageDriveWriteCachePolicy::~WriteManageDriveWriteCachePolicy() {}

std::string WriteManageDriveWriteCachePolicy::nameImpl() const { return CAC::OPERATION_WRITE_MANAGE_DRIVE_WRITE_CACHE_POLICY; }

unsigned int WriteManageDriveWriteCachePolicy::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteManageDriveWriteCachePolicy::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteManageControllerDriveWriteCachePolicyFilter());
}

void WriteManageDriveWriteCachePolicy::publishConfigStatesAction(CapabilityPtr cls, const std::string& current,
                                                                 bool unchangedSupported) {
    for (const PolicyAction& a : kActions) {
        if (a.field == kUnchanged && !unchangedSupported)
            continue;
        cls->Subscribe(CapabilityPtr(new CapabilityInstance(Core::AttributeValue(a.action), a.field == 0, current == a.policy)));
    }
}

Common::shared_ptr<Core::Capability> WriteManageDriveWriteCachePolicy::getCapabilityPtr(Common::shared_ptr<Core::Device> controller) {
    CapabilityPtr root(new Core::Capability());
    if (!controller.get())
        return root;
    const bool unchanged = controller->hasAttributeAndIsTrue(AC::ATTR_NAME_DWC_UNCHANGED_SUPPORTED);
    for (const DriveState& s : kStates) {
        if (!controller->hasAttributeAndIsTrue(s.supported))
            continue;
        if (s.shift == 4 && !controller->hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED))
            continue;
        CapabilityPtr cls(new CapabilityClass(Core::AttributeValue(s.argument), Core::AttributeValue(CAP::ATTR_VALUE_INSTANCE_TYPE_STRING),
                                              Core::AttributeValue(CAP::ATTR_VALUE_CARDINALITY_SINGLE),
                                              Core::AttributeValue(CAP::ATTR_VALUE_ACTION_ABSOLUTE),
                                              Core::AttributeValue(CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
        publishConfigStatesAction(cls, controller->getValueFor(s.current), unchanged && s.mayStayUnchanged);
        root->Subscribe(cls);
    }
    return root;
}

Core::OperationReturn WriteManageDriveWriteCachePolicy::visit(Schema::ArrayController& controller) {
    Core::OperationReturn ret(Status::ATTR_VALUE_STATUS_SUCCESS);
    const bool unchanged = controller.hasAttributeAndIsTrue(AC::ATTR_NAME_DWC_UNCHANGED_SUPPORTED);
    bool any = false;
    for (const DriveState& s : kStates)
        any = any || hasArgument(s.argument);
    if (!any) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                             AC::ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_CONFIGURED, ret);
        return ret;
    }
    SenseControllerCommand<SenseControllerParametersTrait> sense;
    if (!DeviceCommandReturn::executeCommand(sense, controller, ret) || !ret)
        return ret;
    Common::copy_ptr<_CONTROLLER_PARAMETERS> parameters = sense.payload();
    Payload::Typed<CP> fields = Payload::typed(parameters);
    std::uint64_t first = 0;
    fields.getAt(CP::bDriveWriteCachePolicy, 0, first);
    unsigned int policy = 0;
    for (const DriveState& s : kStates) {
        unsigned int field = static_cast<unsigned int>(first >> s.shift) & 3u;
        // Any other text keeps the field as sensed.
        const PolicyAction* a = hasArgument(s.argument) ? actionOf(getArgValue(s.argument)) : nullptr;
        if (a != nullptr)
            field = a->field == kUnchanged && !(unchanged && s.mayStayUnchanged) ? 0 : a->field;
        policy |= field << s.shift;
    }
    for (unsigned int i = 0; i < CP::bDriveWriteCachePolicy.count(); ++i)
        fields.setAt(CP::bDriveWriteCachePolicy, i, policy);
    SetControllerCommand<SetControllerParametersTrait> set(*parameters);
    DeviceCommandReturn::executeCommand(set, controller, ret);
    return ret;
}

} // namespace Operations
