// The rules of controller encryption: set-up, encoding, factory mode,
// enabling, drive options, the master key and its cache, and the
// operations whose one argument their name fixes. Key and password values
// pass through unchanged and are never logged.

#include "browsing/rules/SALValidationRules.h"

#include "browsing/status/SALDeviceDetails.h"
#include "browsing/core/SALGlobals.h"
#include "foundation/Conversion.h"

namespace VEKSAL_PRIVATE {

namespace {

// Used in both directions: the page submits its choice under this name, and the translated true or
// false value is sent under it too.
const char* const kEnabled = "ATTR_NAME_ENCRYPTION_ENABLED";
const char* const kMixed = "ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED";
const char* const kKeyName = "ATTR_NAME_KEK_NAME";
// Name of a pair that only carries the state of the dialogue. askWithMarker appends it,
// markerIsLast recognises it on the next submission, and it is removed before the pairs are used
// further.
const char* const kSetupMarker = "ConfirmSetup";

// One row per operation, and the operation name alone selects the pair to send. A new operation of
// this kind needs its row here, or _FixedArgumentRules goes ahead without an argument.
const struct {
    const char* operation;
    const char* name;
    const char* value;
} kFixedArguments[] = {
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_DISABLE_ENCRYPTION", kEnabled, "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_ALLOW", kMixed,
     "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE"},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_DISALLOW", kMixed,
     "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_FALSE"},
    {"OPERATION_WRITE_SET_ENCRYPTION_LOCK_FIRMWARE", "ATTR_NAME_ENCRYPTION_FWLOCK_ACTION",
     "ATTR_VALUE_ENCRYPTION_FWLOCK_ACTION_LOCK"},
    {"OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_FIRMWARE", "ATTR_NAME_ENCRYPTION_FWLOCK_ACTION",
     "ATTR_VALUE_ENCRYPTION_FWLOCK_ACTION_UNLOCK"},
    {"OPERATION_WRITE_SET_ENCRYPTION_SUSPEND_BOOT_PASSWORD", "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_ACTION",
     "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_ACTION_SUSPEND"},
    {"OPERATION_WRITE_SET_ENCRYPTION_RESUME_BOOT_PASSWORD", "ATTR_NAME_ENCRYPTION_BOOT_PASSWORD_ACTION",
     "ATTR_VALUE_ENCRYPTION_BOOT_PASSWORD_ACTION_RESUME"},
    {"OPERATION_WRITE_SET_ENCRYPTION_ENABLE_CONTROLLER_PASSWORD_SKIP", "ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD",
     "ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_TRUE"},
    {"OPERATION_WRITE_SET_ENCRYPTION_DISABLE_CONTROLLER_PASSWORD_SKIP", "ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD",
     "ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_FALSE"},
};

// The encryption choice of the page as the two encryption attributes;
// every other choice turns encryption off.
const struct {
    const char* choice;
    // Value for the mixed-volumes attribute. The enabled value needs no column, since a matching
    // row already means that encryption is turned on.
    const char* mixed;
} kSettingTranslations[] = {
    {"STR_ENCRYPTION_ENABLED_WITH_PLAINTEXT", "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE"},
    {"STR_ENCRYPTION_ENABLED_WITHOUT_PLAINTEXT", "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_FALSE"},
};

// The loop runs to the end on purpose of the last pair winning when a name occurs more than once;
// absent is returned only when the name doesn't occur at all.
std::string lastSubmitted(const ValidationCall& call, const std::string& name, const std::string& absent) {
    std::string value = absent;
    for (const NameValue& pair : call.params)
        if (pair.first == name)
            value = pair.second;
    return value;
}

// Only the last position counts. The test for emptiness must come first, because size() - 1 would
// wrap round to a huge index on an empty list.
bool markerIsLast(const ValidationCall& call) {
    return !call.params.empty() && call.params[static_cast<unsigned int>(call.params.size() - 1)].first == kSetupMarker;
}

// Takes the first variable of that name. Without one the result is empty, and the record simply
// has an empty field between two bars.
std::string systemName() {
    for (const NameValue& variable : VEKSAL::SALGetVariables())
        if (variable.first == "SystemName")
            return variable.second;
    return std::string();
}

// The record a user keeps of the master key: the controller's identity as
// it stands, then the key name as given.
std::string masterKeyRecord(const RuleDevice& controller, const std::string& keyName) {
    // The marketing name is preferred when the controller has one; the controller name is the
    // fallback.
    const char* const productName =
        _RuleHas(controller, "ATTR_NAME_MARKETING_NAME") ? "ATTR_NAME_MARKETING_NAME" : "ATTR_NAME_CONTROLLER_NAME";
    // Bars separate the text key from its values, whose order is fixed: system, product, slot,
    // serial number, key name. A changed order would put the values in the wrong places of the
    // text.
    return "STR_NOTE_SET_ENCRYPTION_KEK_RECORD_PLUS_INFO|" + systemName() + "|" + _RuleValue(controller, productName) +
           "|" + _RuleValue(controller, "ATTR_NAME_SLOT") + "|" +
           _RuleValue(controller, "ATTR_NAME_CONTROLLER_SERIAL_NUMBER") + "|" + keyName;
}

// The statement is loaded straight into the messages without call.ask, so the state and goAhead
// have to be set here by hand.
bool askAgreement(ValidationCall& call) {
    VEKSAL::SALOperationHandler::LoadEncryptionEulaStatement(call.messages);
    call.state = "AgreementNeeded";
    call.goAhead = false;
    return call.questionExit();
}

// The marker must be the last pair pushed before leaving, since markerIsLast looks nowhere else.
bool askWithMarker(ValidationCall& call) {
    call.params.push_back(NameValue(kSetupMarker, ""));
    return call.questionExit();
}

// Rebuilds the arguments in submission order and replaces only the enabled pair. The choice with
// plaintext becomes two pairs, enabled true and mixed volumes true; STR_ENCRYPTION_DISABLED
// becomes the single pair enabled false.
bool goAheadTranslated(ValidationCall& call) {
    for (const NameValue& pair : call.params) {
        if (pair.first != kEnabled) {
            call.arguments.push_back(pair);
            continue;
        }
        // Staying null means that no row matched, which both turns encryption off and leaves out
        // the mixed-volumes pair.
        const char* mixed = nullptr;
        for (const auto& row : kSettingTranslations)
            if (pair.second == row.choice)
                mixed = row.mixed;
        call.arguments.push_back(
            NameValue(kEnabled, mixed ? "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE" : "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"));
        if (mixed)
            call.arguments.push_back(NameValue(kMixed, mixed));
    }
    return call.goAheadWithBuilt();
}

bool oneStepSetup(ValidationCall& call) {
    // Tested before the confirmation flag, so the agreement follows the warnings even when the
    // submission arrives confirmed. The order is warnings with marker, then agreement, then go
    // ahead.
    if (markerIsLast(call)) {
        call.params.pop_back();
        return askAgreement(call);
    }
    if (!call.confirmationRequired)
        return call.goAheadWithSubmitted();
    call.ask("ConfirmNeeded", OperationMessage("CONFIRMCRITICAL", "STR_NOTE_SET_ENCRYPTION_ONE_BUTTON"));
    // An absent value matches neither branch, and the user then gets the general note alone.
    const std::string encode = lastSubmitted(call, "ATTR_NAME_ENCRYPTION_ENCODE_DATA", "");
    if (encode == "ATTR_VALUE_ENCRYPTION_ENCODE_DATA_TRUE")
        call.ask("ConfirmNeeded", OperationMessage("WARNING", "STR_NOTE_LOCAL_EXPRESS_ENCODE_TRUE"));
    else if (encode == "ATTR_VALUE_ENCRYPTION_ENCODE_DATA_FALSE")
        call.ask("ConfirmNeeded", OperationMessage("WARNING", "STR_NOTE_LOCAL_EXPRESS_ENCODE_FALSE"));
    return askWithMarker(call);
}

} // namespace

// A dialogue over submissions: the record question (or the one-step
// warnings) leaves a marker pair that brings the agreement next.
bool _EncryptionSetupRules(ValidationCall& call) {
    if (call.value("ATTR_NAME_ENCRYPTION_SETUP_TYPE") == "ATTR_VALUE_ENCRYPTION_SETUP_TYPE_AUTO")
        return oneStepSetup(call);
    // Remembered before the pair is popped, because the record question below still has to know
    // whether it was already asked.
    const bool marker = markerIsLast(call);
    // Confirmed and without a marker means the dialogue is over, so only the translation is left.
    if (!marker && !call.confirmationRequired)
        return goAheadTranslated(call);
    // Removed here so that the marker can't reach the arguments through goAheadTranslated, which
    // copies every pair it doesn't know.
    if (marker)
        call.params.pop_back();
    // A page without the enabling control offers no choice that would need a record or an
    // agreement.
    if (!call.details->HasControl(kEnabled, true))
        return goAheadTranslated(call);
    // In local mode the first submission asks about the record and adds the marker, the second
    // finds the marker and goes to the agreement, and the confirmed third is translated. Without
    // local mode the first submission already goes to the agreement.
    if (!marker && lastSubmitted(call, "ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "") ==
                       "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE") {
        // Escaped for the record shown to the user only; the submitted key name pair keeps its
        // value.
        const std::string keyName = EscapeForMasterKey(_EscapedText(lastSubmitted(call, kKeyName, "")));
        call.ask("ConfirmNeeded", OperationMessage("CONFIRMCRITICAL", masterKeyRecord(call.handler.device(), keyName)));
        return askWithMarker(call);
    }
    // A missing choice differs from the disabled one too, so it also brings up the agreement.
    if (lastSubmitted(call, kEnabled, "") != "STR_ENCRYPTION_DISABLED")
        return askAgreement(call);
    return goAheadTranslated(call);
}

// Asks only about the choice not to preserve data, read from the first pair by position whatever
// its name.
bool _EncryptionEncodeRules(ValidationCall& call) {
    if (call.confirmationRequired &&
        _SubmittedAt(call.params, 0).second == "ATTR_VALUE_ENCRYPTION_ENCODE_PRESERVE_DATA_FALSE") {
        call.ask("ConfirmNeeded", OperationMessage("CONFIRM", "STR_ENCRYPTION_ENCODE_PRESERVE_DATA_FALSE"));
        return call.questionExit();
    }
    // One unique-id pair can name several devices, so its value is split into ids and appended as
    // such. The other pairs keep their value and their place.
    for (const NameValue& pair : call.params) {
        if (pair.first == "ATTR_NAME_UNIQUE_ID")
            _AppendUniqueIds(call.arguments, VEKSAL::SALOperationHandler::GetDeviceIDs(pair.second));
        else
            call.arguments.push_back(pair);
    }
    return call.goAheadWithBuilt();
}

// The question depends on the page as well: without a key name control the operation goes ahead
// unasked.
bool _ReturnToFactoryRules(ValidationCall& call) {
    if (!call.confirmationRequired || !call.details->HasControl(kKeyName, false))
        return call.goAheadWithSubmitted();
    call.ask("ConfirmNeeded", OperationMessage("CONFIRM", "STR_ENCRYPTION_RETURN_TO_FACTORY_MODE"));
    return call.questionExit();
}

// Needs the agreement on each unconfirmed submission, whatever pairs came with it.
bool _EnableEncryptionRules(ValidationCall& call) {
    if (call.confirmationRequired)
        return askAgreement(call);
    const NameValue enabled(kEnabled, "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE");
    bool met = false;
    // A submitted enabled pair keeps its place but has its value forced to true; if none was met,
    // one is added at the end. Either way the arguments ask for encryption to be on.
    for (const NameValue& pair : call.params) {
        met = met || pair.first == kEnabled;
        call.arguments.push_back(pair.first == kEnabled ? enabled : pair);
    }
    if (!met)
        call.arguments.push_back(enabled);
    return call.goAheadWithBuilt();
}

// Only a volatile key set to true raises the critical note. Other options leave no question
// behind, so the final call goes ahead with the submitted pairs.
bool _EncryptionDriveOptionRules(ValidationCall& call) {
    if (!call.confirmationRequired)
        return call.goAheadWithSubmitted();
    for (const NameValue& pair : call.params)
        if (pair.first == "ATTR_NAME_VOLATILE_KEY" && pair.second == "ATTR_VALUE_VOLATILE_KEY_TRUE")
            call.ask("ConfirmNeeded", OperationMessage("CONFIRMCRITICAL", "STR_NOTE_SET_ENCRYPTION_DRIVE_OPTIONS"));
    return call.askOrGoAheadWithSubmitted();
}

// The key manager asks when leaving local mode, the key name while in it.
bool _MasterKeyRules(ValidationCall& call) {
    // The two operations share these rules and differ in the controller state that makes them ask,
    // and in the volatile key test further down.
    const bool keyManager = call.handler.operationName() == "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER";
    const RuleDevice& controller = call.handler.device();
    const char* const asksWhen = keyManager ? "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE"
                                            : "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE";
    // Looks at the controller's present state, not at the submitted one; in the opposite state the
    // pairs go on unasked.
    if (!call.confirmationRequired || !_RuleIs(controller, "ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", asksWhen))
        return call.goAheadWithSubmitted();
    call.ask("ConfirmNeeded",
             OperationMessage("CONFIRMCRITICAL", masterKeyRecord(controller, _EscapedText(call.value(kKeyName)))));
    // One logical drive that has both volatile key attributes set to true is enough. get() turns
    // the device found into the condition, null meaning none.
    if (keyManager &&
        _FirstBelow(controller, {NameValue("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"),
                                 NameValue("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE",
                                           "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE"),
                                 NameValue("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP",
                                           "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_BACKUP_TRUE")})
            .get())
        call.ask("ConfirmNeeded",
                 OperationMessage("CONFIRM", "STR_NOTE_SET_ENCRYPTION_CHANGE_TO_LOCAL_MODE_VOLATILE_KEY"));
    // The record question was asked above in any case, so goAhead needs no test.
    return call.questionExit();
}

// Asks only when the controller's key cache is persistent at present.
bool _LocalKeyCacheRules(ValidationCall& call) {
    if (!call.confirmationRequired || !_RuleIs(call.handler.device(), "ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT",
                                               "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_PERSISTENT_TRUE"))
        return call.goAheadWithSubmitted();
    // Turning the cache off takes precedence, since the retry count is examined only in the other
    // branch. A submission without a retry count is read as 0 and therefore asks about it.
    if (lastSubmitted(call, "ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE", "") ==
        "ATTR_VALUE_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE_FALSE")
        call.ask("ConfirmNeeded", OperationMessage("CONFIRM", "STR_ENCRYPTION_LOCAL_KEK_CACHE_DISABLED"));
    else if (Conversion::toNumber<int>(
                 lastSubmitted(call, "ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS", "0")) == 0)
        call.ask("ConfirmNeeded", OperationMessage("CONFIRM", "STR_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_0"));
    return call.askOrGoAheadWithSubmitted();
}

// Ignores both the submitted pairs and the confirmation flag. The operation names in the table are
// distinct, so the loop adds at most one pair although it doesn't stop at a match.
bool _FixedArgumentRules(ValidationCall& call) {
    for (const auto& row : kFixedArguments)
        if (call.handler.operationName() == row.operation)
            call.arguments.push_back(NameValue(row.name, row.value));
    return call.goAheadWithBuilt();
}

} // namespace VEKSAL_PRIVATE
