// The rules of array creation and clearing, spare drives, healing and
// mirror splitting.

#include "browsing/rules/SALValidationRules.h"

#include "foundation/Conversion.h"

namespace VEKSAL_PRIVATE {

namespace {

const DriveQuestion kCreateArrayQuestions[] = {
    {&_SizeMismatch, "CONFIRM", "STR_WARNING_MIXED_CAP_CREATE"},
    {&SALHandlerPredicates::PredictiveFailureDriveSelected, "CONFIRM", "STR_WARNING_SMART_DRIVE_EXPAND_MOVE"},
    {&SALHandlerPredicates::IsHBADriveSelected, "CONFIRM", "STR_NOTE_DRIVE_EXPOSED_TO_OS"},
    {&SALHandlerPredicates::BootDriveSelected, "CONFIRM", "STR_WARNING_BOOT_DRIVE_IN_ARRAY"},
    {&SALHandlerPredicates::HasDravinConfigOnDrive, "CONFIRM", "STR_WARNING_DRIVE_HAS_DRAVIN_CONFIG"},
};

const DriveQuestion kRaid0Questions[] = {
    {&SALHandlerPredicates::IsHBADriveSelected, "CONFIRM", "STR_NOTE_DRIVE_EXPOSED_TO_OS"},
    {&SALHandlerPredicates::BootDriveSelected, "CONFIRM", "STR_WARNING_BOOT_DRIVE_CREATE_ARRAY_RAID_0"},
    {&SALHandlerPredicates::IsSEDSelected, "CONFIRM", "STR_WARNING_DATA_DRIVE_CONTAINS_SED"},
};

const DriveQuestion kSpareQuestions[] = {
    {&SALHandlerPredicates::PredictiveFailureDriveSelected, "CONFIRM", "STR_WARNING_SMART_DRIVE_SPARE"},
    {&SALHandlerPredicates::IsHBADriveSelected, "CONFIRM", "STR_NOTE_DRIVE_EXPOSED_TO_OS"},
    {&SALHandlerPredicates::BootDriveSelected, "CONFIRM", "STR_WARNING_BOOT_DRIVE_IN_ARRAY"},
    {&SALHandlerPredicates::IsSEDSelected, "CONFIRM", "STR_WARNING_SPARE_DRIVE_CONTAINS_SED"},
};

RuleIds idsOf(const NameValue& pair) { return VEKSAL::SALOperationHandler::GetDeviceIDs(pair.second); }

} // namespace

bool _CreateArrayRules(ValidationCall& call) {
    RuleIds ids = idsOf(_SubmittedAt(call.params, 0));
    if (_DriveQuestionsStop(call, ids, kCreateArrayQuestions))
        return call.questionExit();
    _AppendUniqueIds(call.arguments, ids);
    _AppendInterfaceOfFirst(call.arguments, ids);
    return call.goAheadWithBuilt();
}

bool _CreateArrayAndRaid0Rules(ValidationCall& call) {
    RuleIds ids = idsOf(_SubmittedAt(call.params, 0));
    if (call.confirmationRequired) {
        const unsigned int count = static_cast<unsigned int>(ids.size());
        call.ask("ConfirmNeeded",
                 OperationMessage("CONFIRM", "STR_CONFIRM_CREATE_ARRAY_AND_RAID0|" + Conversion::toString(count)));
        _AskDriveQuestions(call, ids, kRaid0Questions);
        return call.questionExit();
    }
    _AppendUniqueIds(call.arguments, ids);
    return call.goAheadWithBuilt();
}

bool _ClearConfigurationRules(ValidationCall& call) {
    call.arguments.push_back(
        NameValue("ATTR_NAME_CLEAR_CONFIGURATION_FORCED", "ATTR_VALUE_CLEAR_CONFIGURATION_FORCED_TRUE"));
    return call.goAheadWithBuilt();
}

// A confirmed submission runs no test, the failed-drive refusal included.
bool _SpareDriveRules(ValidationCall& call) {
    const NameValue first = _SubmittedAt(call.params, 0);
    const bool withMode = first.first == "ATTR_NAME_SPARE_REBUILD_MODE";
    RuleIds ids = idsOf(withMode ? _SubmittedAt(call.params, 1) : first);
    if (call.confirmationRequired) {
        if (SALHandlerPredicates::FailedDriveSelected(ids)) {
            call.ask("ResubmitNeeded", OperationMessage("ERROR", "STR_WARNING_FAILED_SPARE"));
            return call.questionExit();
        }
        if (withMode && first.second == "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING" &&
            SALHandlerPredicates::IsSizeMismatch(ids, call.handler.device()))
            call.ask("ConfirmNeeded", OperationMessage("CONFIRM", "STR_WARNING_ROAMING_SPARE_LARGER_SIZE"));
        _AskDriveQuestions(call, ids, kSpareQuestions);
        if (!call.goAhead)
            return call.questionExit();
    }
    if (withMode)
        call.arguments.push_back(first);
    _AppendUniqueIds(call.arguments, ids);
    return call.goAheadWithBuilt();
}

bool _HealArrayRules(ValidationCall& call) {
    RuleIds ids = idsOf(_SubmittedAt(call.params, 0));
    if (_DriveQuestionsStop(call, ids, kNewMemberQuestions))
        return call.questionExit();
    _AppendUniqueIds(call.arguments, ids);
    return call.goAheadWithBuilt();
}

// The drives the operation's drive control offers and preselects, in its
// option order; nothing submitted is read.
bool _SplitMirrorRules(ValidationCall& call) {
    for (const VEKSAL::OperationControl& control : call.details->controls) {
        if (control.name != "ATTR_NAME_UNIQUE_ID")
            continue;
        const RuleIds defaults = VEKSAL::SALOperationHandler::GetDeviceIDs(control.GetDefaultValue());
        for (const std::string& option : control.values)
            for (const std::string& id : defaults)
                if (option == id) {
                    call.arguments.push_back(NameValue("ATTR_NAME_UNIQUE_ID", option));
                    break;
                }
    }
    return call.goAheadWithBuilt();
}

} // namespace VEKSAL_PRIVATE
