#include "browsing/SALOperationValidation.h"

#include "browsing/SALValidationRules.h"

namespace VEKSAL {

namespace {

namespace R = VEKSAL_PRIVATE;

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

// The notes of an operation's page; a row per operation that has some.
const NotesEntry kNotes[] = {
    {nullptr, nullptr},
};

bool namedIn(const char* const* names, std::size_t count, const std::string& name) {
    for (std::size_t i = 0; i < count; ++i)
        if (names[i] && name == names[i])
            return true;
    return false;
}

bool matches(const ValidationBranch& branch, const std::string& name, const std::string& firstValue) {
    if (!namedIn(branch.names, 2, name))
        return false;
    return !branch.firstValues[0] || namedIn(branch.firstValues, 3, firstValue);
}

} // namespace

ValidationCall::ValidationCall(SALOperationHandler& owner, NameValueList& submitted, NameValueList& argumentList,
                               DetailsPtr page)
    : handler(owner), params(submitted), arguments(argumentList), details(page), goAhead(true),
      confirmationRequired(true) {}

void ValidationCall::ask(const std::string& newState, const OperationMessage& message) {
    messages.push_back(message);
    state = newState;
    goAhead = false;
}

std::string ValidationCall::value(const std::string& name) const {
    for (const NameValue& pair : params)
        if (pair.first == name)
            return pair.second;
    return std::string();
}

bool ValidationCall::goAheadWithSubmitted() {
    arguments = params;
    return goAheadWithBuilt();
}

bool ValidationCall::goAheadWithBuilt() {
    goAhead = true;
    return true;
}

bool ValidationCall::questionExit() {
    if (state == "ConfirmNeeded")
        messages.push_back(OperationMessage("CONFIRMNOTE", "STR_CONFIRM_CONTINUE"));
    details->messages = messages;
    details->resultKind = state;
    goAhead = false;
    return false;
}

bool SALOperationHandler::ValidateParameters(NameValueList& parameters, DetailsPtr details) {
    m_argumentList.clear();
    m_extraArgumentList.clear();
    ValidationCall call(*this, parameters, m_argumentList, details);
    details->messages.clear();
    if (!parameters.empty() && parameters[static_cast<unsigned int>(parameters.size() - 1)].first == "Confirmed") {
        call.confirmationRequired = parameters[static_cast<unsigned int>(parameters.size() - 1)].second != "Yes";
        parameters.pop_back();
    }
    const std::string firstValue = parameters.empty() ? std::string() : parameters[0].second;
    for (const ValidationBranch& branch : kBranches)
        if (matches(branch, m_sOperationName, firstValue))
            return branch.rule ? branch.rule(call) : call.goAheadWithSubmitted();
    return call.goAheadWithSubmitted();
}

void SALOperationHandler::GetOperationNotes(DetailsPtr details, CapabilityPtr capability) {
    for (const NotesEntry& entry : kNotes)
        if (entry.name && entry.rule && m_sOperationName == entry.name)
            entry.rule(*this, details, capability);
}

} // namespace VEKSAL
