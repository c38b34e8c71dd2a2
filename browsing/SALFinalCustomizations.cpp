#include "browsing/SALFinalCustomizations.h"

#include "browsing/SALOperationHandler.h"

namespace VEKSAL_PRIVATE {

namespace {

void popupOnly(const std::string&, const SALCustomizedDevice&, VEKSAL::DetailsPtr details) {
    details->displayType = "POPUP";
}

struct CustomizationRow {
    const char* names[8];
    SALCustomization customize;
};

// Walked in order; the first row naming the operation runs.
const CustomizationRow kCustomizations[] = {
    {{"OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS"}, _SALControllerParameters},
    {{"OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR"}, _SALArrayAccelerator},
    {{"OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS"}, _SALAdvancedControllerParameters},
    {{"OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP", "OPERATION_WRITE_SPLIT_ARRAY"}, _SALSplitMirror},
    {{"OPERATION_WRITE_MANAGE_DATA_DRIVES", "OPERATION_WRITE_MANAGE_SPARE_DRIVE", "OPERATION_WRITE_EXPAND_ARRAY"},
     _SALSelectionPrompt},
    {{"OPERATION_WRITE_REPLACE_ARRAY"}, _SALDestinationChoice},
    {{"OPERATION_WRITE_MOVE_ARRAY", "OPERATION_WRITE_SHRINK_ARRAY"}, _SALSelectionPrompt},
    {{"OPERATION_WRITE_MOVE_LOGICAL_DRIVE"}, _SALDestinationChoice},
    {{"OPERATION_WRITE_HEAL_ARRAY", "OPERATION_WRITE_CREATE_CACHING_ARRAY"}, _SALSelectionPrompt},
    {{"OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE"}, _SALCachingLogicalDrive},
    {{"OPERATION_WRITE_CLEAR_CONFIGURATION", "OPERATION_WRITE_CLEAR_RIS", "OPERATION_WRITE_DELETE_LOGICAL_DRIVE",
      "OPERATION_WRITE_DELETE_ARRAY", "OPERATION_WRITE_ENABLE_ERASED_DRIVE", "OPERATION_WRITE_STOP_DRIVE_ERASE",
      "OPERATION_WRITE_REENABLE_LOGICAL_DRIVE", "OPERATION_WRITE_REMOVE_ARRAY_GAPS"},
     popupOnly},
    {{"OPERATION_WRITE_DELETE_CACHING_ARRAY", "OPERATION_WRITE_DELETE_CACHING_LOGICAL_DRIVE",
      "OPERATION_WRITE_SET_ENCRYPTION_LOGOUT", "OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE",
      "OPERATION_WRITE_SET_ENCRYPTION_CRYPTO_ERASE", "OPERATION_WRITE_SET_BOOT_CONTROLLER",
      "OPERATION_WRITE_SET_ENCRYPTION_RESCAN_KEYS", "OPERATION_WRITE_ALIGN_LOGICAL_DRIVES"},
     popupOnly},
    {{"OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_VOLUMES", "OPERATION_WRITE_RECOVER_CACHE_MODULE",
      "OPERATION_WRITE_APPLICATION_SETTINGS"},
     popupOnly},
    {{"OPERATION_WRITE_SET_ENCRYPTION_MODE"}, _SALEncryptionModeMerge},
    {{"OPERATION_WRITE_SET_ENCRYPTION_RECOVER_PASSWORD"}, _SALRecoveryQuestion},
    {{"OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE"}, _SALLocalKeyCache},
    {{"OPERATION_WRITE_SET_BOOT_VOLUME"}, _SALBootVolume},
    {{"OPERATION_WRITE_JOIN_ARRAY"}, _SALJoinArray},
    {{"OPERATION_WRITE_DISABLE_QR_SSD_PATHORA", "OPERATION_WRITE_ENABLE_QR_SSD_PATHORA"}, _SALSsdPathSwitch},
    {{"OPERATION_WRITE_SET_ENCRYPTION_LOCK_FIRMWARE", "OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_FIRMWARE",
      "OPERATION_WRITE_SET_ENCRYPTION_SUSPEND_BOOT_PASSWORD", "OPERATION_WRITE_SET_ENCRYPTION_RESUME_BOOT_PASSWORD"},
     _SALHideAndPopup},
    {{"OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE_ENCRYPTION"}, _SALEnableEncryption},
    {{"OPERATION_WRITE_SET_ENCRYPTION_MODE_DISABLE_ENCRYPTION", "OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_ALLOW",
      "OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS_DISALLOW"},
     _SALHideAndPopup},
    {{"OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS_CRYPTO", "OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS_USER"},
     _SALPasswordRoles},
    {{"OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER"}, _SALKeyManagerMode},
    {{"OPERATION_WRITE_SET_ENCRYPTION_ENCODE", "OPERATION_WRITE_SET_ENCRYPTION_REKEY",
      "OPERATION_WRITE_SET_ENCRYPTION_REKEY_CONTROLLER"},
     _SALEncodeVolumes},
    {{"OPERATION_WRITE_CREATE_LOGICAL_DRIVE"}, _SALCreateLogicalDrive},
    {{"OPERATION_WRITE_SET_ENCRYPTION_ENABLE_CONTROLLER_PASSWORD_SKIP",
      "OPERATION_WRITE_SET_ENCRYPTION_DISABLE_CONTROLLER_PASSWORD_SKIP"},
     _SALHideAndPopup},
    {{"OPERATION_WRITE_ENABLE_DRAVIN", "OPERATION_WRITE_ENABLE_DRAVIN_CANCEL", "OPERATION_WRITE_ENABLE_HBA",
      "OPERATION_WRITE_ENABLE_HBA_CANCEL", "OPERATION_WRITE_ENABLE_HBA_RAID", "OPERATION_WRITE_ENABLE_HBA_RAID_CANCEL",
      "OPERATION_WRITE_ENABLE_RAID", "OPERATION_WRITE_ENABLE_RAID_CANCEL"},
     _SALControllerModeSwitch},
    {{"OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION"}, _SALVolatileKeyAction},
    {{"OPERATION_WRITE_EXTEND_LOGICAL_DRIVE"}, _SALExtendLogicalDrive},
    {{"OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE"}, _SALMigrateLogicalDrive},
    {{"OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE"}, _SALFirmwareValidation},
    {{"OPERATION_WRITE_SET_BACKPLANE_DISCOVERY_PROTOCOL"}, _SALBackplaneDiscoveryProtocol},
    {{"OPERATION_READ_REFRESH_SED_SECURITY_STATUS"}, _SALRefreshSedStatus},
};

} // namespace

void _SALFinalCustomizations(const std::string& operation, const SALCustomizedDevice& device,
                             VEKSAL::DetailsPtr details) {
    if (!details.get())
        return;
    for (const CustomizationRow& row : kCustomizations)
        for (const char* name : row.names)
            if (name && operation == name) {
                row.customize(operation, device, details);
                return;
            }
}

VEKSAL::OperationControls* _SALChildList(VEKSAL::OperationControl& control, const std::string& value) {
    for (std::size_t i = 0; i < control.valueControls.size(); ++i)
        if (control.valueControls[i].first == value)
            return &control.valueControls[i].second;
    return nullptr;
}

VEKSAL::OperationControl* _SALTopControl(VEKSAL::DetailsPtr details, const std::string& name) {
    return details->GetControl(name, false);
}

} // namespace VEKSAL_PRIVATE

namespace VEKSAL {

void SALOperationHandler::FinalCustomizations(DetailsPtr details) {
    VEKSAL_PRIVATE::_SALFinalCustomizations(m_sOperationName, m_pDevice, details);
}

} // namespace VEKSAL
