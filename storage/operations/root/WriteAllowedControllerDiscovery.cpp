/*
 * Replaces the allowed-controller mask and offers the choices for it. visit gathers the arguments
 * into one SetMask call, and getCapabilityPtr reads the resulting static mask state back to mark
 * which values are current, so the next tree shows what the last write set.
 */
#include "storage/operations/root/WriteAllowedControllerDiscovery.h"

#include "storage/operations/root/ArgumentCapability.h"
#include "storage/registration/StorageModOperationNames.h"

namespace Operations {

namespace {

namespace MR = Interface::StorageMod::ModRoot;
namespace AC = Interface::StorageMod::ArrayController;
namespace CAP = Interface::ZELTMod::Capability;

} // namespace

WriteAllowedControllerDiscovery::WriteAllowedControllerDiscovery() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteAllowedControllerDiscovery::~WriteAllowedControllerDiscovery() {}

std::string WriteAllowedControllerDiscovery::nameImpl() const { return MR::OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY; }

unsigned int WriteAllowedControllerDiscovery::eTypeImpl() const { return TYPE_WRITE; }

Core::OperationReturn WriteAllowedControllerDiscovery::visit(Schema::ModRoot&) {
    Common::list<std::string> names;
    // A controller name may be given several times, and getArgValue would yield just the first, so
    // the whole list is walked. Names A and B arrive in SetMask as one list of two; with no names
    // the list is empty.
    for (ArgumentList::const_iterator i = beginArgument(); i != endArgument(); ++i)
        if (i->first == ACTION_SET && i->second.first == AC::ATTR_NAME_CONTROLLER_NAME)
            names.push_back(i->second.second.text());
    SetMask(getArgValue(MR::ATTR_NAME_MASK_TYPE), names);
    return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

Common::shared_ptr<Core::Capability> WriteAllowedControllerDiscovery::getCapabilityPtr(Common::shared_ptr<Core::Device>) {
    // Any result is dropped, so the call counts just for its effect on shared state. Keep it ahead
    // of the loop over s_ControllerIDToName.
    controllerIDTostring(std::string(), std::string());
    Common::shared_ptr<Core::Capability> root(new Core::Capability());

    Common::shared_ptr<Core::Capability> maskType = stringArgumentClass(MR::ATTR_NAME_MASK_TYPE);
    root->Subscribe(maskType);
    // Every mask type other than enabled shows disabled as current, so exactly one of the two
    // values is marked.
    const bool enabled = s_maskType == MR::ATTR_VALUE_MASK_TYPE_ENABLED;
    offerValue(*maskType, MR::ATTR_VALUE_MASK_TYPE_DISABLED, true, !enabled);
    offerValue(*maskType, MR::ATTR_VALUE_MASK_TYPE_ENABLED, false, enabled);

    // Multiple cardinality matches visit, which accepts repeated names.
    Common::shared_ptr<Core::Capability> models =
        stringArgumentClass(AC::ATTR_NAME_CONTROLLER_NAME, CAP::ATTR_VALUE_CARDINALITY_MULTIPLE);
    root->Subscribe(models);
    for (Common::map<std::string, std::string>::const_iterator i = s_ControllerIDToName.begin();
         i != s_ControllerIDToName.end(); ++i)
        offerValue(*models, i->second, false, s_controllerMaskList.contains(i->second));
    // A name of both sources ends as the table's instance, never current.
    for (const sControllerMap* row = staticControllerMap; row->vendorID != 0; ++row)
        offerValue(*models, row->controllerName, false, false);
    return root;
}

} // namespace Operations
