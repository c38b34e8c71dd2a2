// The rules of the controller, port, LED and application settings.

#include "browsing/rules/SALValidationRules.h"

namespace VEKSAL_PRIVATE {

// Each name once, where it first appeared, with its last value.
bool _AdvancedControllerParameterRules(ValidationCall& call) {
    // Submitting A=1, B=2, A=3 gives A=3, B=2. The scan relies on arguments being empty at the
    // start, which ValidateParameters ensures.
    for (const NameValue& pair : call.params) {
        bool folded = false;
        for (NameValue& kept : call.arguments)
            if (kept.first == pair.first) {
                kept.second = pair.second;
                folded = true;
            }
        if (!folded)
            call.arguments.push_back(pair);
    }
    // The submitted ending would overwrite the folded list with the repeated pairs.
    return call.goAheadWithBuilt();
}

bool _PortModeRules(ValidationCall& call) {
    const std::string requested = call.value("ATTR_NAME_PORT_MODE");
    // The question is asked only for an unconfirmed change to this one mode. Submitting the mode
    // the device already has, or a different target, passes straight through.
    if (!call.confirmationRequired || requested == _RuleValue(call.handler.device(), "ATTR_NAME_PORT_MODE") ||
        requested != "ATTR_VALUE_PORT_MODE_DRAVIN")
        return call.goAheadWithSubmitted();
    call.ask("ConfirmNeeded", OperationMessage("CONFIRM", "STR_WARNING_SET_PORT_MODE_HBA"));
    return call.questionExit();
}

// An unconfirmed empty drive selection on a controller is refused.
bool _IdentificationLEDRules(ValidationCall& call) {
    // Each empty selection pair asks once more. Having no such pair at all is not refused, because
    // only a submitted empty value is tested.
    if (call.confirmationRequired &&
        _RuleIs(call.handler.device(), "ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"))
        for (const NameValue& pair : call.params)
            if (pair.first == "ATTR_NAME_CONTROL_IDENTIFICATION_LEDS_SELECT_DRIVES" && pair.second.empty())
                call.ask("ResubmitNeeded", OperationMessage("ERROR", "STR_ERROR_SELECT_AT_LEASE_ONE_DRIVE_FOR_LED"));
    return call.askOrGoAheadWithSubmitted();
}

bool _ApplicationSettingRules(ValidationCall& call) {
    // The question does not depend on which settings were submitted; only a confirmation gets past
    // it.
    if (!call.confirmationRequired)
        return call.goAheadWithSubmitted();
    call.ask("ConfirmNeeded", OperationMessage("CONFIRM", "STR_LANGUAGE_WARNING_SWITCH"));
    return call.questionExit();
}

} // namespace VEKSAL_PRIVATE
