/*
 * Offers and applies two controller settings, the power mode and the survival mode, each with its
 * own argument and its own command. One table ties a power mode's text to the attribute that must
 * allow it and to the code that is sent, and both the capability and the write read it. The filter
 * decides whether the operation is available, getCapabilityPtr lists the values with their default
 * and current marks, and visit sends the power mode before the survival mode, stopping at the
 * first failure. An absent argument skips its command, so a call with neither returns success and
 * sends nothing.
 */
#include "config/settings/WriteSetPowerMode.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "command/payload/Structures.h"
#include "config/settings/PowerSettingNames.h"
#include "core/Filter.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/operations/ControllerFilters.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace Status = Interface::ZELTMod::OperationReturn;

// The survival mode's request is the power mode's opcode at this address.
const unsigned int kSurvivalAddress = 2;
// What an unknown power-mode text is sent as.
const std::uint32_t kBalanced = 2;

// The support pair matters to the capability alone, which offers a row when the attribute holds
// the expected value. powerCode matches on the text and reads the code without looking at support.
struct PowerMode {
    const char* value;
    const char* supported;
    const char* supportedTrue;
    std::uint32_t code;
};

// In the order the capability offers them.
const PowerMode kPowerModes[] = {
    {AC::ATTR_VALUE_POWER_MODE_LOW, AC::ATTR_NAME_POWER_MODE_LOW_SUPPORTED, AC::ATTR_VALUE_POWER_MODE_LOW_SUPPORTED_TRUE, 1},
    {AC::ATTR_VALUE_POWER_MODE_LOW_AUTOMATED, AC::ATTR_NAME_POWER_MODE_LOW_AUTOMATED_SUPPORTED,
     AC::ATTR_VALUE_POWER_MODE_LOW_AUTOMATED_SUPPORTED_TRUE, kBalanced},
    {AC::ATTR_VALUE_POWER_MODE_PERFORMANT, AC::ATTR_NAME_POWER_MODE_PERFORMANT_SUPPORTED,
     AC::ATTR_VALUE_POWER_MODE_PERFORMANT_SUPPORTED_TRUE, 4},
};

// Looks for an exact text match, so the low mode gives 1 and the performant mode gives 4. A text
// that matches no row falls through to 2, the code of the automated low mode, and raises no error.
std::uint32_t powerCode(const std::string& text) {
    for (const PowerMode& m : kPowerModes)
        if (text == m.value)
            return m.code;
    return kBalanced;
}

class WriteSetPowerModeFilter : public Core::Filter {
protected:
    // The FilterOFAStatus check comes first and its refusal is returned untouched, so the power
    // mode reason appears only for a controller that passed it. Survival mode support is not
    // tested here; getCapabilityPtr does that.
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Core::FilterReturn verdict = FilterOFAStatus(1).apply(device);
        if (!verdict)
            return verdict;
        if (!device->hasAttributeAndIs(AC::ATTR_NAME_POWER_MODE_SUPPORTED, AC::ATTR_VALUE_POWER_MODE_SUPPORTED_TRUE)) {
            verdict = Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_POWER_MODE_NOT_SUPPORTED;
            verdict.Comment("The controller reports it does not support setting the power mode - "
                            "(pIDControllerBuffer->pbFeaturesSupported[10] & (BIT0 | BIT1 | BIT2))");
        }
        return verdict;
    }
};

} // namespace

WriteSetPowerMode::WriteSetPowerMode() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

WriteSetPowerMode::~WriteSetPowerMode() {}

std::string WriteSetPowerMode::nameImpl() const { return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_POWER_MODE; }

unsigned int WriteSetPowerMode::eTypeImpl() const { return TYPE_WRITE; }

Common::shared_ptr<Core::Filter> WriteSetPowerMode::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteSetPowerModeFilter());
}

// Builds one argument class per setting and leaves out a class whose conditions fail. A null
// device gives an empty root, not a null pointer.
Common::shared_ptr<Core::Capability> WriteSetPowerMode::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    if (!device.get())
        return root;
    if (device->hasAttribute(AC::ATTR_NAME_POWER_MODE_OPERATIONAL)) {
        const std::string current = device->getValueFor(AC::ATTR_NAME_POWER_MODE_OPERATIONAL);
        // The controller's own default wins, and the automated low mode stands in when it reports
        // none. With a default of performant and an operational mode of low, the performant row is
        // marked as default and the low row as current.
        const std::string fallback = device->hasAttribute(AC::ATTR_NAME_POWER_MODE_DEFAULT)
                                         ? device->getValueFor(AC::ATTR_NAME_POWER_MODE_DEFAULT)
                                         : std::string(AC::ATTR_VALUE_POWER_MODE_LOW_AUTOMATED);
        Common::shared_ptr<Core::Capability> mode = stringArgumentClass(ATTR_NAME_POWER_MODE_ARGUMENT);
        // Support is tested per row, so a default or current mode that the controller does not
        // list as supported is left out and its mark appears on no row.
        for (const PowerMode& m : kPowerModes)
            if (device->hasAttributeAndIs(m.supported, m.supportedTrue))
                offerValue(*mode, m.value, fallback == m.value, current == m.value);
        root->Subscribe(mode);
    }
    // Both attributes have to hold: a controller that supports the survival mode but does not let
    // it be configured gets no survival class.
    if (device->hasAttributeAndIs(AC::ATTR_NAME_SURVIVAL_MODE_SUPPORTED, AC::ATTR_VALUE_SURVIVAL_MODE_SUPPORTED_TRUE) &&
        device->hasAttributeAndIs(AC::ATTR_NAME_SURVIVAL_MODE_CONFIGURABLE, AC::ATTR_VALUE_SURVIVAL_MODE_CONFIGURABLE_TRUE)) {
        Common::shared_ptr<Core::Capability> survival = stringArgumentClass(AC::ATTR_NAME_SURVIVAL_MODE_ENABLED);
        const std::string current = device->getValueFor(AC::ATTR_NAME_SURVIVAL_MODE_ENABLED);
        // Enabled is the default whatever the controller reports; the current mark follows the
        // reported state.
        offerValue(*survival, AC::ATTR_VALUE_SURVIVAL_MODE_ENABLED_TRUE, true, current == AC::ATTR_VALUE_SURVIVAL_MODE_ENABLED_TRUE);
        offerValue(*survival, AC::ATTR_VALUE_SURVIVAL_MODE_ENABLED_FALSE, false,
                   current == AC::ATTR_VALUE_SURVIVAL_MODE_ENABLED_FALSE);
        root->Subscribe(survival);
    }
    return root;
}

Core::OperationReturn WriteSetPowerMode::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    const bool power = hasArgument(ATTR_NAME_POWER_MODE_ARGUMENT);
    const bool survival = hasArgument(AC::ATTR_NAME_SURVIVAL_MODE_ENABLED);
    if (power) {
        typedef Payload::Layout::_SET_POWER_MODE P;
        SetControllerCommand<SetPowerModeTrait> set;
        Payload::typed(set.payload()).set(P::dwPowerMode, powerCode(getArgValue(ATTR_NAME_POWER_MODE_ARGUMENT)));
        DeviceCommandReturn::executeCommand(set, controller, result);
    }
    // The result still says success when no power mode was given, so a survival mode on its own
    // goes through. A failed power mode command ends the call before the survival text is looked
    // at.
    if (!result || !survival)
        return result;
    // A refused survival value leaves a power mode sent before applied.
    const std::string text = getArgValue(AC::ATTR_NAME_SURVIVAL_MODE_ENABLED);
    // An unknown survival text is refused, while an unknown power mode is replaced by a default
    // code.
    if (text != AC::ATTR_VALUE_SURVIVAL_MODE_ENABLED_TRUE && text != AC::ATTR_VALUE_SURVIVAL_MODE_ENABLED_FALSE) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, AC::ATTR_NAME_SURVIVAL_MODE_ENABLED,
                                             result);
        return result;
    }
    typedef Payload::Layout::_SET_SURVIVAL_MODE S;
    SetControllerCommand<SetSurvivalModeTrait> set;
    // Must precede executeCommand, since the opcode is shared and the address is what makes this a
    // survival request.
    set.SetAddress(kSurvivalAddress);
    // The check above leaves two possible texts, so comparing with one of them is enough: enabled
    // is sent as 1, disabled as 0.
    Payload::typed(set.payload()).set(S::bSurvivalMode, static_cast<std::uint8_t>(text == AC::ATTR_VALUE_SURVIVAL_MODE_ENABLED_TRUE ? 1 : 0));
    DeviceCommandReturn::executeCommand(set, controller, result);
    return result;
}

} // namespace Operations
