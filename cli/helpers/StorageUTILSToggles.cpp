// On/off controller options of the modify command: the value checked once,
// the firmware support tested per target, then one device's switch set,
// listed or returned to its default.

#include "cli/helpers/StorageUTILS.h"

#include "cli/console/CError.h"
#include "cli/facade/CapabilityLookup.h"
#include "storage/schema/StorageModNames.h"

namespace {

// A missing attribute counts as no match, and its value is not read.
bool controllerHas(const Common::shared_ptr<Core::Device>& controller, const char* attribute, const char* value) {
    return controller->hasAttribute(attribute) && controller->getValueFor(attribute) == value;
}

} // namespace

// The command checks run once for the whole command, then each target is judged on its own. A
// controller without the support gets an error logged and the loop moves on to the next target,
// unlike ProcessOp, which ends at the first recorded error.
void StorageUTILS::SetupAndToggle(const std::string& keyword, const char* const& attribute,
                                  const char* const& onValue, const char* const& offValue,
                                  const char* const& support, const char* const& supportValue,
                                  const char* const& support2, const char* const& supportValue2,
                                  const char* const& operation, const char* message) {
    bool stop = false;
    // One string serves all targets and ToggleOption receives it by reference, so ToggleOption
    // must leave it unchanged.
    std::string value = CLI_HELPERS::popValue(m_paramList, keyword, "");
    extraneousCheck(stop);
    targetCheck(stop, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                "The specified target must be a controller.");
    if (stop)
        return;
    for (unsigned int i = 0; i < m_targetList.size(); ++i) {
        const Common::shared_ptr<Core::Device> device = m_targetList[i].first;
        // Support is read from the target's controller, while the operation itself is looked up
        // and performed on the target device.
        const Common::shared_ptr<Core::Device> controller = CMFacade::controller(device);
        // A null support2 means that the first condition decides alone.
        const bool supported = controllerHas(controller, support, supportValue) &&
                               (!support2 || controller->getValueFor(support2) == supportValue2);
        if (supported)
            ToggleOption(device, value, operation, attribute, onValue, offValue, message);
        else
            CError::logOperationError(m_printer, controller, operation);
    }
}

void StorageUTILS::ToggleOption(Common::shared_ptr<Core::Device> device, std::string& value,
                                const std::string& operation, const char* attribute, const char* onValue,
                                const char* offValue, const std::string& message) {
    Common::shared_ptr<Core::DeviceOperation> op = offeredOperation(device, operation);
    if (!op.get())
        return;
    if (value == "?") {
        const Common::shared_ptr<Core::Capability> node =
            CapabilityLookup::classNamed(op->getCapabilityPtr(device), attribute);
        m_printer.print_ln(m_facade.capOptions(node, attribute, Common::shared_ptr<Core::Device>(), "", "", false));
        return;
    }
    // Stays empty for an unknown word, for an empty value and for a default that comes back empty,
    // so one test below covers all three. For example "true" takes onValue, while "on" matches
    // nothing and ends in the caller's message.
    std::string chosen;
    if (value == "default")
        chosen = m_facade.getDefaultOption(op->getCapabilityPtr(device), attribute);
    else if (value == "enable" || value == "true")
        chosen = onValue;
    else if (value == "disable" || value == "false")
        chosen = offValue;
    if (chosen.empty()) {
        CError::logError(m_printer, message, "", 1);
        return;
    }
    // "default" performs whatever the stop flag says; a switch word only
    // when the command goes on.
    if (m_stop && value != "default")
        return;
    performWith(device, op, CMFacade::ParameterPairs(1, Common::pair<std::string, std::string>(attribute, chosen)));
}

// Finds the class node of the attribute first, then the child of it that is marked as the default.
// The result is that child node, not its value text.
Common::shared_ptr<Core::Capability> StorageUTILS::findDefaultInstanceFor(
    const std::string& attribute, Common::shared_ptr<Core::Capability> capability) {
    const Common::shared_ptr<Core::Capability> node = CapabilityLookup::classNamed(capability, attribute);
    return CapabilityLookup::childMatching(node, Interface::ZELTMod::Capability::ATTR_NAME_DEFAULT_VALUE,
                                           Interface::ZELTMod::Capability::ATTR_VALUE_DEFAULT_VALUE_TRUE);
}
