// The rules of drive erasure: an unconfirmed erase always asks, with the
// sanitize warnings and the drives on and off the sanitize allow list.

#include "browsing/rules/SALValidationRules.h"

#include "browsing/details/SALDetailPages.h"
#include "browsing/core/SALGlobals.h"

namespace VEKSAL_PRIVATE {

namespace {

// The single-drive rule tests this attribute for the true value, the group rule for the false one.
const char* const kAllowList = "ATTR_NAME_SANITIZE_WHITELISTED_DRIVE";

// Requires the whole value to match. Any other pattern, an empty one included, is treated as an
// ordinary erase.
bool isSanitizePattern(const std::string& pattern) {
    for (const char* sanitize : {"ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE", "ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE",
                                 "ATTR_VALUE_ERASE_PATTERN_OVERWRITE"})
        if (pattern == sanitize)
            return true;
    return false;
}

// compare clamps the length to the text, so a text shorter than the start simply compares unequal.
bool startsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// Picks the warning by the use of the drive. A type without a row adds no message, but the erase
// still stops.
const struct {
    const char* driveType;
    const char* key;
} kOrdinaryErase[] = {
    {"ATTR_VALUE_DRIVE_TYPE_DATA", "STR_WARNING_ERASE_APD"},
    {"ATTR_VALUE_DRIVE_TYPE_UNASSIGNED", "STR_WARNING_ERASE_UPD"},
    {"ATTR_VALUE_DRIVE_TYPE_SPARE", "STR_WARNING_ERASE_SPD"},
};

// Sets the state itself instead of relying on an earlier question, so an unconfirmed erase can't
// go ahead even when no message was added.
bool askAndStop(ValidationCall& call) {
    call.state = "ConfirmNeeded";
    call.goAhead = false;
    return call.questionExit();
}

// The sanitize drive message: allow-listed or not, with the first
// selected drive's label for the pattern.
OperationMessage sanitizeDriveMessage(const ValidationCall& call, const NameValue& first) {
    // Starts without texts, and the early returns hand it back in that form.
    OperationMessage message("CONFIRM", Common::vector<std::string>());
    // The test for an empty selection protects the access to its first element below.
    if (!startsWith(first.first, "ATTR_NAME_ERASE_PATTERN") || SALGlobals.m_selectedDeviceIds.empty())
        return message;
    const RuleDevice selected = _RuleDevice(SALGlobals.m_selectedDeviceIds[0]);
    if (!selected.get() || !selected->isValid())
        return message;
    // The list status comes from the device the operation runs on, the label from the first
    // selected drive. A listed drive also lowers the message type to a note.
    if (_RuleIs(call.handler.device(), kAllowList, "ATTR_VALUE_SANITIZE_WHITELISTED_DRIVE_TRUE")) {
        message.texts.push_back("STR_WARNING_ERASE_SANITIZE_WHITELIST");
        message.type = "NOTE";
    } else
        message.texts.push_back("STR_WARNING_ERASE_SANITIZE_NO_WHITELIST_OEM");
    message.texts.push_back(_SALGetPhysicalDriveLabelWithTime(selected, first.second));
    return message;
}

// Adds the label of every valid drive of the sanitize groups that is
// (refused) or is not (allowed) marked off the allow list.
bool collectGroupLabels(ValidationCall& call, bool refused, Common::vector<std::string>& texts) {
    bool added = false;
    for (const NameValue& pair : call.params) {
        // The control must be known to exist before GetControl is dereferenced below, so this test
        // can't be dropped.
        if (!startsWith(pair.first, "STR_SEL_ERASE_TYPE_GROUP") || !isSanitizePattern(pair.second) ||
            !call.details->HasControl(pair.first, false))
            continue;
        // The submitted value is the erase pattern; the drives of the group are known only to the
        // page's control.
        const RuleIds ids = VEKSAL::SALOperationHandler::GetDeviceIDs(
            call.details->GetControl(pair.first, false)->GetAtrributeValue("CONTAINED_DEVICES"));
        for (const std::string& id : ids) {
            const RuleDevice drive = _RuleDevice(id);
            // For a drive marked FALSE the test yields true, so it is skipped when refused is
            // false and listed when refused is true. Calling the function once with each value
            // splits the drives into two separate lists.
            if (!drive.get() || !drive->isValid() ||
                _RuleIs(drive, kAllowList, "ATTR_VALUE_SANITIZE_WHITELISTED_DRIVE_FALSE") != refused)
                continue;
            texts.push_back(_SALGetPhysicalDriveLabelWithTime(drive, pair.second));
            added = true;
        }
    }
    // The lists already start with a heading, so their size being nonzero says nothing; this flag
    // tells whether a drive was added.
    return added;
}

} // namespace

// The first pair's value separates the two paths: an ordinary erase gets at most one warning
// chosen by drive type, a sanitize gets the fixed warnings and the drive message. Both end in
// askAndStop.
bool _EraseDriveRules(ValidationCall& call) {
    if (!call.confirmationRequired)
        return call.goAheadWithSubmitted();
    const NameValue first = _SubmittedAt(call.params, 0);
    if (!isSanitizePattern(first.second)) {
        const std::string driveType = _RuleValue(call.handler.device(), "ATTR_NAME_DRIVE_TYPE");
        for (const auto& row : kOrdinaryErase)
            if (driveType == row.driveType)
                call.ask("ConfirmNeeded", OperationMessage("CONFIRMCRITICAL", row.key));
        return askAndStop(call);
    }
    call.ask("ConfirmNeeded", OperationMessage("CONFIRMCRITICAL", "STR_WARNING_ERASE_UPD"));
    call.ask("ConfirmNeeded", OperationMessage("CONFIRMCRITICAL", "STR_WARNING_ERASE_SANITIZE"));
    call.ask("ConfirmNeeded", sanitizeDriveMessage(call, first));
    // The whole selection is tested here, while the label in the message above covers only its
    // first drive.
    RuleIds selected = SALGlobals.m_selectedDeviceIds;
    if (SALHandlerPredicates::IsHBADriveSelected(selected))
        call.ask("ConfirmNeeded", OperationMessage("WARNING", "STR_NOTE_DRIVE_EXPOSED_TO_OS"));
    return askAndStop(call);
}

bool _EraseDrivesRules(ValidationCall& call) {
    if (!call.confirmationRequired)
        return call.goAheadWithSubmitted();
    call.ask("ConfirmNeeded", OperationMessage("CONFIRMCRITICAL", "STR_WARNING_ERASE_MULTI_UPD"));
    // Each list begins with its heading text, and the labels are appended after it.
    Common::vector<std::string> allowed(1, "STR_WARNING_ERASE_MUL_SANITIZE_WHITELIST");
    Common::vector<std::string> refused(1, "STR_WARNING_ERASE_MUL_SANITIZE_NO_WHITELIST_OEM");
    const bool anyAllowed = collectGroupLabels(call, false, allowed);
    // Without sanitize support the short circuit also skips the collecting, so the refused list
    // keeps its heading alone and is not shown.
    const bool anyRefused = SALHandlerPredicates::IsSanitizeSupported() && collectGroupLabels(call, true, refused);
    // Both lists are collected before this point because the common warning has to come ahead of
    // them and depends on either having a drive.
    if (anyAllowed || anyRefused)
        call.ask("ConfirmNeeded", OperationMessage("CONFIRMCRITICAL", "STR_WARNING_ERASE_MUL_SANITIZE"));
    if (anyRefused)
        call.ask("ConfirmNeeded", OperationMessage("CONFIRM", refused));
    if (anyAllowed)
        call.ask("ConfirmNeeded", OperationMessage("NOTE", allowed));
    return askAndStop(call);
}

} // namespace VEKSAL_PRIVATE
