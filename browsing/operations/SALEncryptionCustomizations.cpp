/*
 * Edits the pages of encryption, key and drive status operations in place through the shared
 * details object. Pages whose action is already fixed have that control hidden and become pop-ups,
 * and others lose the values that do not fit the requested operation. The mode page folds two
 * switches into one choice of three, and further functions add hints, labels and input types.
 * Controls are reached through pointers into lists owned by the page, so a pointer must be looked
 * up again after its list may have grown. Two functions also read the device, and both accept a
 * missing one.
 */
#include "browsing/status/SALDeviceDetails.h"
#include "browsing/operations/SALFinalCustomizations.h"

namespace VEKSAL_PRIVATE {

namespace {

typedef VEKSAL::DetailsPtr DetailsPtr;

// The control carrying the operation's fixed action, hidden on a pop-up.
const char* const kFixedActions[][2] = {
    {"OPERATION_WRITE_SET_ENCRYPTION_LOCK_FIRMWARE", "ATTR_NAME_ENCRYPTION_FWLOCK_ACTION"},
    {"OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_FIRMWARE", "ATTR_NAME_ENCRYPTION_FWLOCK_ACTION"},
    {"OPERATION_WRITE_SET_ENCRYPTION_SUSPEND_BOOT_PASSWORD", "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_ACTION"},
    {"OPERATION_WRITE_SET_ENCRYPTION_RESUME_BOOT_PASSWORD", "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_ACTION"},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_DISABLE_ENCRYPTION", "ATTR_NAME_ENCRYPTION_ENABLED"},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_ALLOW", "ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED"},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_DISALLOW", "ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED"},
    {"OPERATION_WRITE_SET_ENCRYPTION_ENABLE_CONTROLLER_PASSWORD_SKIP", "ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD"},
    {"OPERATION_WRITE_SET_ENCRYPTION_DISABLE_CONTROLLER_PASSWORD_SKIP", "ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD"},
};

// Used for the operations in the table above and for an enable page that has nothing further to
// fill in.
void hideAndPopup(DetailsPtr details, const char* control) {
    details->HideControl(control, true);
    details->displayType = "POPUP";
}

// These texts serve both as values of the merged control and as keys of its child lists. Both uses
// must stay equal, or a value would lose the controls that belong to it.
const char* const kWithPlaintext = "STR_ENCRYPTION_ENABLED_WITH_PLAINTEXT";
const char* const kWithoutPlaintext = "STR_ENCRYPTION_ENABLED_WITHOUT_PLAINTEXT";

} // namespace

void _SALHideAndPopup(const std::string& operation, const SALCustomizedDevice&, DetailsPtr details) {
    for (const auto& row : kFixedActions)
        if (operation == row[0]) {
            hideAndPopup(details, row[1]);
            return;
        }
}

void _SALEnableEncryption(const std::string&, const SALCustomizedDevice&, DetailsPtr details) {
    VEKSAL::OperationControl* enabled = _SALTopControl(details, "ATTR_NAME_ENCRYPTION_ENABLED");
    if (!enabled)
        return;
    // Without controls below the values there is nothing to enter, so a pop-up is enough.
    // Otherwise the FALSE value is removed and TRUE made current, which leaves enabling as the
    // only direction.
    if (enabled->valueControls.empty()) {
        hideAndPopup(details, "ATTR_NAME_ENCRYPTION_ENABLED");
        return;
    }
    enabled->RemoveValue("ATTR_VALUE_ENCRYPTION_ENABLED_FALSE");
    enabled->ChangeAtrributeValue("CURRENT_VALUE", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE");
}

void _SALEncryptionModeMerge(const std::string&, const SALCustomizedDevice&, DetailsPtr details) {
    VEKSAL::OperationControl* enabled = details->GetControl("ATTR_NAME_ENCRYPTION_ENABLED", true);
    VEKSAL::OperationControl* mixed = details->GetControl("ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED", true);
    // The merge needs both switches; with only one present, both stay as they are. The two setup
    // controls at the end are handled in either case.
    if (enabled && mixed) {
        enabled->ChangeAtrributeValue("CURRENT_VALUE", kWithoutPlaintext);
        // The index must agree with the order of the values pushed below: 0 is with plaintext, 1
        // without plaintext and 2 disabled.
        enabled->ChangeAtrributeValue("CURRENT_VALUE_INDEX", "1");
        enabled->values.clear();
        for (const char* value : {kWithPlaintext, kWithoutPlaintext, "STR_ENCRYPTION_DISABLED"})
            enabled->values.push_back(value);
        // A single entry is renamed to the first enabled value and its children are repeated for
        // the second, so both show the same inputs. The disabled value gets no children here.
        if (enabled->valueControls.size() == 1) {
            enabled->valueControls[0].first = kWithPlaintext;
            // A copy, not a reference: adding an entry may move the list that holds these
            // children, and a reference into it would then dangle.
            const VEKSAL::OperationControls children = enabled->valueControls[0].second;
            enabled->AddValueControl(kWithoutPlaintext, children);
        }
        // Looked up again: the added entry may have moved the controls below.
        mixed = details->GetControl("ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED", true);
        // The merged control now expresses this choice, so the old switch is only hidden and
        // remains in the tree.
        if (mixed)
            mixed->hidden = true;
    }
    VEKSAL::HideSingleOptionControl(details, "ATTR_NAME_ENCRYPTION_SETUP_TYPE");
    VEKSAL::HideSingleOptionControl(details, "ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED");
}

void _SALRecoveryQuestion(const std::string&, const SALCustomizedDevice& device, DetailsPtr details) {
    std::string question = device.get() ? device->getValueFor("ATTR_NAME_ENCRYPTION_RECOVERY_QUESTION") : std::string();
    // The question is text read from the device and is shown as a hint, so characters with a
    // meaning in HTML must be escaped. The call changes the string in place and therefore has to
    // come before the hint is attached. Without a device the question is empty.
    VEKSAL::SALEscapeHTML(question);
    if (VEKSAL::OperationControl* answer = _SALTopControl(details, "ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER"))
        answer->AppendAttribute("Hint", question);
    details->SetControlType("ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER", "TextBoxWithPrompt");
}

void _SALLocalKeyCache(const std::string&, const SALCustomizedDevice&, DetailsPtr details) {
    const char* const ranges[][2] = {
        {"ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS", "STR_SIDENOTE_CACHE_RETRY_ATTEMPTS"},
        {"ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_INTERVAL", "STR_SIDENOTE_CACHE_RETRY_INTERVAL"}};
    VEKSAL::OperationControl* cache = _SALTopControl(details, "ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE");
    if (!cache)
        return;
    // The retry controls sit below the values of the enable switch, not at the top level, so the
    // children of every value are searched by name.
    for (auto& entry : cache->valueControls)
        for (VEKSAL::OperationControl& control : entry.second)
            for (const auto& range : ranges)
                if (control.name == range[0]) {
                    control.SetControlType("RangeInput");
                    control.AppendAttribute("RangeLabel", range[1]);
                }
}

// Leaves only the role that the operation is meant for. The crypto operation drops the user role
// and keeps the current value; any other operation drops the crypto role and makes the user role
// current, since the removed one may have been selected.
void _SALPasswordRoles(const std::string& operation, const SALCustomizedDevice&, DetailsPtr details) {
    VEKSAL::OperationControl* role = _SALTopControl(details, "ATTR_NAME_ENCRYPTION_ROLE_TO_CHANGE");
    if (!role)
        return;
    if (operation == "OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS_CRYPTO") {
        role->RemoveValue("ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_USER");
        return;
    }
    role->RemoveValue("ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_CRYPTO");
    role->ChangeAtrributeValue("CURRENT_VALUE", "ATTR_VALUE_ENCRYPTION_ROLE_TO_CHANGE_USER");
}

void _SALKeyManagerMode(const std::string&, const SALCustomizedDevice&, DetailsPtr details) {
    VEKSAL::OperationControl* mode = _SALTopControl(details, "ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED");
    if (!mode)
        return;
    const char* const on = "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE";
    const char* const off = "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE";
    // Read before the current value is overwritten, because both changes below depend on the old
    // state. If standalone mode is on, FALSE becomes current and TRUE is removed, so the page
    // offers only the mode not in force. Any current value other than TRUE counts as off.
    const bool standalone = mode->GetCurrentValue() == on;
    mode->ChangeAtrributeValue("CURRENT_VALUE", standalone ? off : on);
    mode->RemoveValue(standalone ? on : off);
    mode->label = "STR_CHANGE_KEY_MANAGEMENT_MODE_TO";
}

void _SALEncodeVolumes(const std::string&, const SALCustomizedDevice&, DetailsPtr details) {
    // The crypto label is used only when the page has no role control; otherwise the password
    // keeps its label.
    if (details->HasControl("ATTR_NAME_ENCRYPTION_PASSWORD", false) &&
        !details->HasControl("ATTR_NAME_ENCRYPTION_MYROLE", false))
        details->ChangeControlLabel("ATTR_NAME_ENCRYPTION_PASSWORD", "STR_CRYPTO_PASSWORD");
    if (details->HasControl("ATTR_NAME_UNIQUE_ID", false))
        details->ChangeControlLabel("ATTR_NAME_UNIQUE_ID", "STR_MSG_SEL_LUN_ENCODE");
    // With no controls at all there is nothing to choose, so the page shrinks to a pop-up.
    if (details->controls.empty())
        details->displayType = "POPUP";
}

void _SALVolatileKeyAction(const std::string&, const SALCustomizedDevice&, DetailsPtr details) {
    VEKSAL::OperationControl* action = _SALTopControl(details, "ATTR_NAME_VOLATILE_KEY_ACTION");
    // A default that is already there is respected. Otherwise the first value becomes current with
    // index 0, and an empty value list gives an empty current value.
    if (!action || !action->GetDefaultValue().empty())
        return;
    action->AddAttribute("CURRENT_VALUE", action->values.empty() ? std::string() : action->values[0]);
    action->AddAttribute("CURRENT_VALUE_INDEX", "0");
}

void _SALRefreshSedStatus(const std::string&, const SALCustomizedDevice& device, DetailsPtr details) {
    // A page opened on a physical drive already has its target, so the target list is hidden and a
    // pop-up is enough. For another kind of device, or none, the list stays as it was.
    if (!device.get() || !device->hasAttributeAndIs("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"))
        return;
    details->SetControlDisplayType("ATTR_NAME_SED_REFRESH_TARGETS", "HIDDEN");
    details->displayType = "POPUP";
}

} // namespace VEKSAL_PRIVATE
