#include "storage/operations/WriteAllowedControllerDiscoveryOperation.h"

namespace Operations {

namespace {

namespace MR = Interface::StorageMod::ModRoot;
namespace AC = Interface::StorageMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;

Core::AttributeValue text(const std::string& value) { return Core::AttributeValue(value); }

Common::shared_ptr<Core::Capability> stringClass(const char* name, const char* cardinality) {
    return Common::shared_ptr<Core::Capability>(
        new CapabilityClass(text(name), text(CAP::ATTR_VALUE_INSTANCE_TYPE_STRING), text(cardinality),
                            text(CAP::ATTR_VALUE_ACTION_ABSOLUTE), text(CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
}

Common::shared_ptr<Core::Capability> instance(const std::string& value, bool isDefault, bool isCurrent) {
    return Common::shared_ptr<Core::Capability>(new CapabilityInstance(text(value), isDefault, isCurrent));
}

} // namespace

WriteAllowedControllerDiscoveryOperation::WriteAllowedControllerDiscoveryOperation()
    : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteAllowedControllerDiscoveryOperation::~WriteAllowedControllerDiscoveryOperation() {}

std::string WriteAllowedControllerDiscoveryOperation::nameImpl() const {
    return MR::OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY;
}

unsigned int WriteAllowedControllerDiscoveryOperation::eTypeImpl() const { return TYPE_WRITE; }

Core::OperationReturn WriteAllowedControllerDiscoveryOperation::visit(Schema::ModRoot&) {
    Common::list<std::string> names;
    for (ArgumentList::const_iterator i = beginArgument(); i != endArgument(); ++i)
        if (i->first == ACTION_SET && i->second.first == AC::ATTR_NAME_CONTROLLER_NAME)
            names.push_back(i->second.second.text());
    SetMask(getArgValue(MR::ATTR_NAME_MASK_TYPE), names);
    return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

Common::shared_ptr<Core::Capability> WriteAllowedControllerDiscoveryOperation::getCapabilityPtr(
    Common::shared_ptr<Core::Device>) {
    controllerIDTostring(std::string(), std::string());
    Common::shared_ptr<Core::Capability> root(new Core::Capability());

    Common::shared_ptr<Core::Capability> maskType = stringClass(MR::ATTR_NAME_MASK_TYPE, CAP::ATTR_VALUE_CARDINALITY_SINGLE);
    Core::CapabilityPublisher::Publish(*root, maskType);
    const bool enabled = s_maskType == MR::ATTR_VALUE_MASK_TYPE_ENABLED;
    Core::CapabilityPublisher::Publish(*maskType, instance(MR::ATTR_VALUE_MASK_TYPE_DISABLED, true, !enabled));
    Core::CapabilityPublisher::Publish(*maskType, instance(MR::ATTR_VALUE_MASK_TYPE_ENABLED, false, enabled));

    Common::shared_ptr<Core::Capability> models =
        stringClass(AC::ATTR_NAME_CONTROLLER_NAME, CAP::ATTR_VALUE_CARDINALITY_MULTIPLE);
    Core::CapabilityPublisher::Publish(*root, models);
    for (Common::map<std::string, std::string>::const_iterator i = s_ControllerIDToName.begin();
         i != s_ControllerIDToName.end(); ++i)
        Core::CapabilityPublisher::Publish(*models, instance(i->second, false, s_controllerMaskList.contains(i->second)));
    // A name of both sources ends as the table's instance, never current.
    for (const sControllerMap* row = staticControllerMap; row->vendorID != 0; ++row)
        Core::CapabilityPublisher::Publish(*models, instance(row->controllerName, false, false));
    return root;
}

} // namespace Operations
