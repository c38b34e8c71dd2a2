/*
 * Ties each operation name to the rule that checks its submitted parameters and to the rule that
 * writes its page notes, through two tables searched in order. ValidateParameters resets the
 * handler's argument lists, takes off a trailing confirmation pair and hands a ValidationCall to
 * the first matching rule. The rule gathers questions with ask() and finishes in an ending, which
 * either accepts the arguments or puts messages and state on the page and returns false.
 * GetOperationNotes uses the second table and lets one rule append to the page's messages. Both
 * entry points clear those messages first, so neither adds to what the other left.
 */
#include "browsing/rules/SALOperationValidation.h"

#include "browsing/rules/SALOperationNotes.h"
#include "browsing/rules/SALValidationRules.h"

namespace VEKSAL {

namespace {

namespace R = VEKSAL_PRIVATE;

// This one operation covers several transformations, so its branches also test the first submitted
// value. That makes the order of the pairs matter: the transformation type has to come first. A
// type that no branch lists matches nothing and goes ahead as submitted.
const char* const kDataDrives = "OPERATION_WRITE_MANAGE_DATA_DRIVES";

// Tested in order, first match wins. The rules of each operation fill in
// their entry's rule.
const ValidationBranch kBranches[] = {
    {{"OPERATION_WRITE_CREATE_ARRAY", "OPERATION_WRITE_CREATE_BOOT_CONNECTOR_ARRAY"}, {}, &R::_CreateArrayRules},
    {{"OPERATION_WRITE_CREATE_ARRAY_AND_RAID0"}, {}, &R::_CreateArrayAndRaid0Rules},
    {{"OPERATION_WRITE_MANAGE_SPARE_DRIVE"}, {}, &R::_SpareDriveRules},
    {{"OPERATION_WRITE_CREATE_LOGICAL_DRIVE"}, {}, &R::_CreateLogicalDriveRules},
    {{"OPERATION_WRITE_MOVE_ARRAY"}, {}, &R::_MoveArrayRules},
    {{kDataDrives}, {"ATTR_VALUE_TRANSFORMATION_TYPE_MOVE_ARRAY"}, &R::_MoveArrayRules},
    {{"OPERATION_WRITE_REPLACE_ARRAY"}, {}, &R::_ReplaceArrayRules},
    {{kDataDrives},
     {"ATTR_VALUE_TRANSFORMATION_TYPE_REPLACE_ARRAY", "ATTR_VALUE_TRANSFORMATION_TYPE_REPLACE_ARRAY_ACROSS_BOOT_CONNECTOR"},
     &R::_ReplaceArrayRules},
    {{kDataDrives},
     {"ATTR_VALUE_TRANSFORMATION_TYPE_SHRINK_ARRAY", "ATTR_VALUE_TRANSFORMATION_TYPE_SHRINK_ARRAY_NDPG",
      "ATTR_VALUE_TRANSFORMATION_TYPE_SHRINK_ARRAY_NPG"},
     &R::_DataDriveShrinkRules},
    {{kDataDrives}, {"ATTR_VALUE_TRANSFORMATION_TYPE_MIRROR_ARRAY"}, &R::_DataDriveMirrorRules},
    {{"OPERATION_WRITE_SHRINK_ARRAY"}, {}, &R::_ShrinkArrayRules},
    {{"OPERATION_WRITE_EXPAND_ARRAY"}, {}, &R::_ExpandArrayRules},
    {{kDataDrives},
     {"ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY", "ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY_NDPG",
      "ATTR_VALUE_TRANSFORMATION_TYPE_EXPAND_ARRAY_NPG"},
     &R::_ExpandArrayRules},
    {{"OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR"}, {}, &R::_ArrayAcceleratorRules},
    {{"OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP", "OPERATION_WRITE_SPLIT_ARRAY"}, {}, &R::_SplitMirrorRules},
    {{"OPERATION_WRITE_EXTEND_LOGICAL_DRIVE"}, {}, &R::_ExtendLogicalDriveRules},
    {{"OPERATION_WRITE_MOVE_LOGICAL_DRIVE"}, {}, &R::_MoveLogicalDriveRules},
    {{"OPERATION_WRITE_ERASE_DRIVE"}, {}, &R::_EraseDriveRules},
    {{"OPERATION_WRITE_ERASE_DRIVES"}, {}, &R::_EraseDrivesRules},
    {{"OPERATION_WRITE_HEAL_ARRAY"}, {}, &R::_HealArrayRules},
    {{"OPERATION_WRITE_CREATE_CACHING_ARRAY"}, {}, &R::_CreateCachingArrayRules},
    {{"OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE"}, {}, &R::_MigrateLogicalDriveRules},
    {{"OPERATION_WRITE_CLEAR_CONFIGURATION"}, {}, &R::_ClearConfigurationRules},
    {{"OPERATION_WRITE_SET_ENCRYPTION_MODE"}, {}, &R::_EncryptionSetupRules},
    {{"OPERATION_WRITE_SET_ENCRYPTION_ENCODE"}, {}, &R::_EncryptionEncodeRules},
    {{"OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE"}, {}, &R::_ReturnToFactoryRules},
    {{"OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER", "OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME"}, {}, &R::_MasterKeyRules},
    {{"OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS"}, {}, &R::_AdvancedControllerParameterRules},
    {{"OPERATION_WRITE_SET_ENCRYPTION_LOCK_FIRMWARE"}, {}, &R::_FixedArgumentRules},
    {{"OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_FIRMWARE"}, {}, &R::_FixedArgumentRules},
    {{"OPERATION_WRITE_SET_ENCRYPTION_SUSPEND_BOOT_PASSWORD"}, {}, &R::_FixedArgumentRules},
    {{"OPERATION_WRITE_SET_ENCRYPTION_RESUME_BOOT_PASSWORD"}, {}, &R::_FixedArgumentRules},
    {{"OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE_ENCRYPTION"}, {}, &R::_EnableEncryptionRules},
    {{"OPERATION_WRITE_SET_ENCRYPTION_MODE_DISABLE_ENCRYPTION"}, {}, &R::_FixedArgumentRules},
    {{"OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_ALLOW"}, {}, &R::_FixedArgumentRules},
    {{"OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_DISALLOW"}, {}, &R::_FixedArgumentRules},
    {{"OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE"}, {}, &R::_CreateCachingLogicalDriveRules},
    {{"OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS"}, {}, &R::_ModifySSDCachingRules},
    {{"OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS"}, {}, &R::_EncryptionDriveOptionRules},
    {{"OPERATION_WRITE_SET_ENCRYPTION_ENABLE_CONTROLLER_PASSWORD_SKIP"}, {}, &R::_FixedArgumentRules},
    {{"OPERATION_WRITE_SET_ENCRYPTION_DISABLE_CONTROLLER_PASSWORD_SKIP"}, {}, &R::_FixedArgumentRules},
    {{"OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE"}, {}, &R::_LocalKeyCacheRules},
    {{"OPERATION_WRITE_SET_PORT_MODE"}, {}, &R::_PortModeRules},
    {{"OPERATION_WRITE_MANAGE_IDENTIFICATION_LEDS"}, {}, &R::_IdentificationLEDRules},
    {{"OPERATION_WRITE_MANAGE_DRIVE_WRITE_CACHE_POLICY"}, {}, &R::_DriveWriteCachePolicyRules},
    {{"OPERATION_WRITE_APPLICATION_SETTINGS"}, {}, &R::_ApplicationSettingRules},
};

// The notes of an operation's page; a row per operation that has some,
// tested in order.
const NotesEntry kNotes[] = {
    {"OPERATION_WRITE_CREATE_ARRAY", &Notes::createArray},
    {"OPERATION_WRITE_CREATE_ARRAY_AND_RAID0", &Notes::fixedNotes},
    {"OPERATION_WRITE_CREATE_LOGICAL_DRIVE", &Notes::createLogicalDrive},
    {"OPERATION_WRITE_MANAGE_SPARE_DRIVE", &Notes::manageSpareDrive},
    {"OPERATION_WRITE_SET_SPARE_MODE", &Notes::setSpareMode},
    {"OPERATION_WRITE_CLEAR_CONFIGURATION", &Notes::clearConfiguration},
    {"OPERATION_WRITE_CLEAR_RIS", &Notes::fixedNotes},
    {"OPERATION_WRITE_DELETE_ARRAY", &Notes::deleteArray},
    {"OPERATION_WRITE_DELETE_CACHING_ARRAY", &Notes::fixedNotes},
    {"OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR", &Notes::manageArrayAccelerator},
    {"OPERATION_WRITE_SET_DRIVE_WRITE_CACHE", &Notes::fixedNotes},
    {"OPERATION_WRITE_EXPAND_ARRAY", &Notes::expandArray},
    {"OPERATION_WRITE_MANAGE_DATA_DRIVES", &Notes::manageDataDrives},
    {"OPERATION_WRITE_REPLACE_ARRAY", &Notes::replaceArray},
    {"OPERATION_WRITE_HEAL_ARRAY", &Notes::healArray},
    {"OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP", &Notes::splitMirror},
    {"OPERATION_WRITE_SPLIT_ARRAY", &Notes::splitMirror},
    {"OPERATION_WRITE_MANAGE_SPLIT_MIRROR_BACKUP", &Notes::manageSplitMirrorBackup},
    {"OPERATION_WRITE_EXTEND_LOGICAL_DRIVE", &Notes::fixedNotes},
    {"OPERATION_WRITE_MOVE_LOGICAL_DRIVE", &Notes::moveLogicalDrive},
    {"OPERATION_WRITE_DELETE_LOGICAL_DRIVE", &Notes::deleteLogicalDrive},
    {"OPERATION_WRITE_ERASE_DRIVE", &Notes::eraseDrive},
    {"OPERATION_WRITE_ERASE_DRIVES", &Notes::eraseDrives},
    {"OPERATION_WRITE_STOP_DRIVE_ERASE", &Notes::fixedNotes},
    {"OPERATION_WRITE_STOP_DRIVES_ERASE", &Notes::fixedNotes},
    {"OPERATION_WRITE_SHRINK_ARRAY", &Notes::shrinkArray},
    {"OPERATION_WRITE_ENABLE_ERASED_DRIVE", &Notes::fixedNotes},
    {"OPERATION_WRITE_ENABLE_ERASED_DRIVES", &Notes::fixedNotes},
    {"OPERATION_WRITE_REENABLE_LOGICAL_DRIVE", &Notes::fixedNotes},
    {"OPERATION_WRITE_CREATE_CACHING_ARRAY", &Notes::fixedNotes},
    {"OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE", &Notes::fixedNotes},
    {"OPERATION_WRITE_DELETE_CACHING_LOGICAL_DRIVE", &Notes::deleteCachingLogicalDrive},
    {"OPERATION_WRITE_REMOVE_ARRAY_GAPS", &Notes::fixedNotes},
    {"OPERATION_WRITE_ENABLE_QR_SSD_PATHORA", &Notes::fixedNotes},
    {"OPERATION_WRITE_DISABLE_QR_SSD_PATHORA", &Notes::disableSsdBypass},
    {"OPERATION_WRITE_SET_ENCRYPTION_LOGOUT", &Notes::fixedNotes},
    {"OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS", &Notes::setPasswords},
    {"OPERATION_WRITE_SET_ENCRYPTION_RECOVER_PASSWORD", &Notes::setPasswords},
    {"OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS_CRYPTO", &Notes::setPasswords},
    {"OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS_USER", &Notes::setPasswords},
    {"OPERATION_WRITE_DEVICE_BLINK", &Notes::identificationLeds},
    {"OPERATION_WRITE_MANAGE_IDENTIFICATION_LEDS", &Notes::identificationLeds},
    {"OPERATION_WRITE_JOIN_ARRAY", &Notes::joinArray},
    {"OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE", &Notes::returnToFactory},
    {"OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD", &Notes::setBootPassword},
    {"OPERATION_WRITE_SET_ENCRYPTION_REKEY", &Notes::rekey},
    {"OPERATION_WRITE_SET_ENCRYPTION_REKEY_CONTROLLER", &Notes::rekey},
    {"OPERATION_WRITE_SET_ENCRYPTION_RESCAN_KEYS", &Notes::fixedNotes},
    {"OPERATION_WRITE_SET_ENCRYPTION_RECOVERY_PARAMS", &Notes::fixedNotes},
    {"OPERATION_WRITE_SET_ENCRYPTION_KEK", &Notes::setMasterKey},
    {"OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE", &Notes::removeBootPassword},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE", &Notes::setEncryptionMode},
    {"OPERATION_WRITE_SET_SPLIT_READCACHE", &Notes::fixedNotes},
    {"OPERATION_WRITE_SET_BOOT_CONTROLLER", &Notes::fixedNotes},
    {"OPERATION_WRITE_SET_ENCRYPTION_CRYPTO_ERASE", &Notes::fixedNotes},
    {"OPERATION_WRITE_SET_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT", &Notes::fixedNotes},
    {"OPERATION_WRITE_SET_ENCRYPTION_LOCK_FIRMWARE", &Notes::fixedNotes},
    {"OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_FIRMWARE", &Notes::fixedNotes},
    {"OPERATION_WRITE_SET_ENCRYPTION_SUSPEND_BOOT_PASSWORD", &Notes::fixedNotes},
    {"OPERATION_WRITE_SET_ENCRYPTION_RESUME_BOOT_PASSWORD", &Notes::fixedNotes},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE_ENCRYPTION", &Notes::enableEncryption},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_DISABLE_ENCRYPTION", &Notes::fixedNotes},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_ALLOW", &Notes::fixedNotes},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_DISALLOW", &Notes::fixedNotes},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER", &Notes::keyManager},
    {"OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME", &Notes::keyName},
    {"OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_VOLUMES", &Notes::unlockVolumes},
    {"OPERATION_WRITE_ALIGN_LOGICAL_DRIVES", &Notes::fixedNotes},
    {"OPERATION_WRITE_SET_ENCRYPTION_ENCODE", &Notes::encode},
    {"OPERATION_WRITE_ENABLE_DRAVIN", &Notes::fixedNotes},
    {"OPERATION_WRITE_ENABLE_DRAVIN_CANCEL", &Notes::fixedNotes},
    {"OPERATION_WRITE_ENABLE_RAID", &Notes::fixedNotes},
    {"OPERATION_WRITE_ENABLE_RAID_CANCEL", &Notes::fixedNotes},
    {"OPERATION_WRITE_ENABLE_HBA", &Notes::fixedNotes},
    {"OPERATION_WRITE_ENABLE_HBA_CANCEL", &Notes::fixedNotes},
    {"OPERATION_WRITE_ENABLE_HBA_RAID", &Notes::fixedNotes},
    {"OPERATION_WRITE_ENABLE_HBA_RAID_CANCEL", &Notes::fixedNotes},
    {"OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS", &Notes::modifySsdCaching},
    {"OPERATION_WRITE_SET_POWER_MODE", &Notes::fixedNotes},
    {"OPERATION_WRITE_SET_BOOT_VOLUME", &Notes::fixedNotes},
    {"OPERATION_WRITE_SET_ENCRYPTION_ENABLE_CONTROLLER_PASSWORD_SKIP", &Notes::fixedNotes},
    {"OPERATION_WRITE_SET_ENCRYPTION_DISABLE_CONTROLLER_PASSWORD_SKIP", &Notes::fixedNotes},
    {"OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS", &Notes::driveOptions},
    {"OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION", &Notes::fixedNotes},
    {"OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE", &Notes::localKeyCache},
    {"OPERATION_READ_SHOW_EULA", &Notes::showAgreement},
    {"OPERATION_READ_SHOW_COU", &Notes::showAgreement},
    {"OPERATION_WRITE_RECOVER_CACHE_MODULE", &Notes::fixedNotes},
    {"OPERATION_WRITE_SET_PORT_MODE", &Notes::setPortMode},
    {"OPERATION_WRITE_SET_ALL_PORTS_MODE", &Notes::setAllPortsMode},
    {"OPERATION_WRITE_SET_BACKPLANE_DISCOVERY_PROTOCOL", &Notes::fixedNotes},
    {"OPERATION_WRITE_SET_ALL_BACKPLANE_DISCOVERY_PROTOCOL", &Notes::fixedNotes},
    {"OPERATION_WRITE_RESET_CONTROLLER", &Notes::fixedNotes},
    {"OPERATION_WRITE_SET_SANITIZE_LOCK", &Notes::fixedNotes},
    {"OPERATION_WRITE_MANAGE_DRIVE_WRITE_CACHE_POLICY", &Notes::driveWriteCachePolicy},
    {"OPERATION_WRITE_SET_LOGICAL_DRIVE_NAME", &Notes::fixedNotes},
    {"OPERATION_READ_REFRESH_SED_SECURITY_STATUS", &Notes::refreshSedStatus},
};

// Slots that an initializer leaves out are null and are skipped, not taken as the end of the list.
// The comparison is by content, because one side is a std::string.
bool namedIn(const char* const* names, std::size_t count, const std::string& name) {
    for (std::size_t i = 0; i < count; ++i)
        if (names[i] && name == names[i])
            return true;
    return false;
}

bool matches(const ValidationBranch& branch, const std::string& name, const std::string& firstValue) {
    // The counts here and below have to equal the array sizes in ValidationBranch, since the
    // arrays arrive as plain pointers. A larger array with an unchanged count would have its last
    // names ignored.
    if (!namedIn(branch.names, 2, name))
        return false;
    // Only slot 0 decides whether a value is needed, so a list of values has to start there. A
    // branch with none, such as the one for expanding an array, matches even an empty submission,
    // while the data drive branches need one of their listed values.
    return !branch.firstValues[0] || namedIn(branch.firstValues, 3, firstValue);
}

} // namespace

// The handler and both lists are held by reference: changes to params reach the caller's list and
// changes to arguments reach the handler's, and the call must not outlive them. It starts as going
// ahead with confirmation still required, so a rule that asks nothing succeeds.
ValidationCall::ValidationCall(SALOperationHandler& owner, NameValueList& submitted, NameValueList& argumentList,
                               DetailsPtr page)
    : handler(owner), params(submitted), arguments(argumentList), details(page), goAhead(true),
      confirmationRequired(true) {}

// Messages pile up, but the state is replaced, so the last question decides it. Asking
// "ConfirmNeeded" and then "ResubmitNeeded" keeps both messages and ends in "ResubmitNeeded". This
// does not stop the rule, which still has to return through an ending.
void ValidationCall::ask(const std::string& newState, const OperationMessage& message) {
    messages.push_back(message);
    state = newState;
    goAhead = false;
}

// An empty result can also mean that the pair was submitted with an empty value. A rule that must
// tell the two apart has to walk params itself, as the LED rule does.
std::string ValidationCall::value(const std::string& name) const {
    for (const NameValue& pair : params)
        if (pair.first == name)
            return pair.second;
    return std::string();
}

bool ValidationCall::goAheadWithSubmitted() {
    // The whole list is replaced, so pairs that a rule has already added to arguments are lost. A
    // rule that builds its own list ends in goAheadWithBuilt() instead.
    arguments = params;
    return goAheadWithBuilt();
}

// Leaves arguments as the rule filled them. Messages gathered by ask() are not copied to the page
// on this path, as only questionExit() does that.
bool ValidationCall::goAheadWithBuilt() {
    goAhead = true;
    return true;
}

bool ValidationCall::questionExit() {
    // The closing line comes after all the questions and only for a confirmation; a refusal such
    // as "ResubmitNeeded" goes out without it. It is added to the call's own list, so running this
    // ending twice would repeat it.
    if (state == "ConfirmNeeded")
        messages.push_back(OperationMessage("CONFIRMNOTE", "STR_CONFIRM_CONTINUE"));
    // Replaces the page's messages with those of the call, and the state tells the page which kind
    // of answer is needed. Pairs already placed in arguments are not removed here.
    details->messages = messages;
    details->resultKind = state;
    goAhead = false;
    return false;
}

bool SALOperationHandler::ValidateParameters(NameValueList& parameters, DetailsPtr details) {
    // Emptied before a rule runs, because rules append to the argument list and would otherwise
    // add to the pairs of an earlier validation.
    m_argumentList.clear();
    m_extraArgumentList.clear();
    ValidationCall call(*this, parameters, m_argumentList, details);
    details->messages.clear();
    // The confirmation is recognised only as the last pair. A "Confirmed" pair anywhere else stays
    // in the list as an ordinary parameter.
    if (!parameters.empty() && parameters[static_cast<unsigned int>(parameters.size() - 1)].first == "Confirmed") {
        // Exactly "Yes" counts as confirmed; "No" or "yes" leaves the questions on.
        call.confirmationRequired = parameters[static_cast<unsigned int>(parameters.size() - 1)].second != "Yes";
        // Removed whatever its value, and from the caller's own list. If it stayed,
        // goAheadWithSubmitted() would copy it into the arguments. For example, a port mode pair
        // followed by ("Confirmed", "Yes") leaves one pair, with confirmationRequired false.
        parameters.pop_back();
    }
    // Read only after the confirmation pair is gone; a submission of nothing but that pair would
    // otherwise give "Yes" as its first value. The name of the first pair is not checked.
    const std::string firstValue = parameters.empty() ? std::string() : parameters[0].second;
    // The first match returns. For managing data drives with the mirror type, the move, replace
    // and shrink branches match the name but fail on the value, so the mirror rule runs.
    for (const ValidationBranch& branch : kBranches)
        if (matches(branch, m_sOperationName, firstValue))
            return branch.rule ? branch.rule(call) : call.goAheadWithSubmitted();
    // An operation without a branch is accepted with its parameters unchanged.
    return call.goAheadWithSubmitted();
}

void SALOperationHandler::GetOperationNotes(DetailsPtr details, CapabilityPtr capability) {
    if (!details.get())
        return;
    // Cleared before the search, so an operation without a row ends with no messages rather than
    // those of an earlier call.
    details->messages.clear();
    for (const NotesEntry& entry : kNotes)
        if (entry.name && entry.rule && m_sOperationName == entry.name) {
            // One row at most is run. A rule shared by several operations, such as the fixed
            // notes, gets the handler and not the matched name.
            entry.rule(*this, details, capability);
            return;
        }
}

} // namespace VEKSAL
