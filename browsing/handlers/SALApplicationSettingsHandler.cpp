/*
 * Offers the interface language as a single radio choice and records what the user picked. The
 * default shown comes from the shared LangSettings, and performing writes the pick back there as
 * the selected code with a changed flag; the current code is not touched here. The control's name
 * links the two halves, since PerformOperation finds its argument by the name GetOperationControls
 * published.
 */
#include "browsing/handlers/SALApplicationSettingsHandler.h"

#include "browsing/handlers/SALHandlerHelpers.h"
#include "common/Personality.h"

namespace VEKSAL {

namespace {

const char* const kSelectLanguage = "STR_SEL_LANGUAGE";

// Each name is a value the control can send back, and PerformOperation hands it to
// LanguageNameToCode.
const char* const kLanguages[] = {"STR_LANGUAGE_SYSTEM",   "STR_LANGUAGE_CHINESE",  "STR_LANGUAGE_ENGLISH",
                                  "STR_LANGUAGE_FRENCH",   "STR_LANGUAGE_GERMAN",   "STR_LANGUAGE_ITALIAN",
                                  "STR_LANGUAGE_JAPANESE", "STR_LANGUAGE_PORTUGUESE", "STR_LANGUAGE_RUSSIAN",
                                  "STR_LANGUAGE_SPANISH"};

} // namespace

OperationControls SALApplicationSettingsHandler::GetOperationControls(CapabilityPtr) {
    OperationControl control;
    control.name = control.label = kSelectLanguage;
    control.AddAttribute("CONTROL_TYPE", "Radio");
    control.AddAttribute("DATA_TYPE", "String");
    control.AddAttribute("CARDINALITY", "Single");
    for (const char* language : kLanguages)
        control.values.push_back(language);
    // Taken from the current code, not the selected one, so a recorded pick that is not yet
    // current does not show as the default.
    control.AddAttribute("DEFAULT_VALUE", VEKPERSONALITY::LanguageCodeToName(VEKPERSONALITY::LangSettings.currentCode));
    return OperationControls(1, control);
}

Common::vector<OperationButton> SALApplicationSettingsHandler::GetOperationButtons() {
    Common::vector<OperationButton> buttons;
    OperationButton change("STR_CHANGE", false, ButtonActionExecute);
    // The button's label differs from the operation it runs, so the operation is set separately.
    change.operation = m_sOperationName;
    buttons.push_back(change);
    buttons.push_back(VEKSAL_PRIVATE::_SALDismissButton("STR_CANCEL", true));
    return buttons;
}

DetailsPtr SALApplicationSettingsHandler::PerformOperation(int performCode) {
    DetailsPtr details(new OperationDetails(m_sOperationName, performCode));
    VEKPERSONALITY::_LangSettings& settings = VEKPERSONALITY::LangSettings;
    for (const NameValue& pair : m_argumentList) {
        // Other arguments are ignored, and the break below makes the first language argument the
        // one that counts.
        if (pair.first != kSelectLanguage)
            continue;
        const std::string code = VEKPERSONALITY::LanguageNameToCode(pair.second);
        // Compared with the last pick rather than the current language, so repeating a pick leaves
        // the changed flag as it was.
        if (code != settings.selectedCode) {
            settings.selectedCode = code;
            settings.changed = true;
        }
        break;
    }
    // No device operation runs here, so an empty return is formatted. The result kind is set
    // afterwards so that this value stands.
    FormatOutput(Core::OperationReturn(), details);
    details->resultKind = "ExecutedWithRescan";
    return details;
}

} // namespace VEKSAL
