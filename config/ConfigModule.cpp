#include "config/ConfigModule.h"

#include "config/ConfigModNames.h"
#include "config/encryption/EncryptionNames.h"
#include "config/cache/WriteFlushDisableCache.h"
#include "config/cache/WriteManageArrayAccelerator.h"
#include "config/settings/ReadBMICData.h"
#include "config/settings/WriteManageAdvancedControllerParameters.h"
#include "config/settings/WriteManageControllerParameters.h"
#include "config/settings/WriteManageExpanderScanDuration.h"
#include "config/settings/WriteManageTasks.h"
#include "config/settings/WriteSetBackplaneDiscoveryProtocol.h"
#include "config/settings/WriteSetPortMode.h"
#include "config/settings/WriteSetPortPhyRateLimit.h"
#include "config/settings/WritePCIeRelaxedOrdering.h"
#include "config/cache/WriteManageDriveWriteCachePolicy.h"
#include "config/cache/WriteManageSpareDrive.h"
#include "config/cache/WriteManageLogicalDriveAcceleration.h"
#include "config/change/WriteClearConfiguration.h"
#include "config/change/WriteDeleteArray.h"
#include "config/change/WriteDeleteArrayDrive.h"
#include "config/change/WriteDeleteLogicalDrive.h"
#include "config/create/WriteAutoConfigureStorage.h"
#include "config/create/WriteConfigureUnassignedPhysicalDrive.h"
#include "config/create/WriteCreateArrayClone.h"
#include "config/create/WriteConfigureUnusedSpace.h"
#include "config/change/WriteMigrateLogicalDrive.h"
#include "config/change/WriteMoveLogicalDrive.h"
#include "config/change/WriteReenableLogicalDrive.h"
#include "config/change/WriteRenumberLogicalDrive.h"
#include "config/settings/WriteResetController.h"
#include "config/create/WriteCreateArray.h"
#include "config/create/WriteCreateArrayAndR0.h"
#include "config/create/WriteCreateBootConnectorArray.h"
#include "config/create/WriteCreateLogicalDrive.h"
#include "config/encryption/EncryptionAccessOperations.h"
#include "config/encryption/WriteSetEncryptionForeignLocalKeyImport.h"
#include "config/encryption/WriteSetEncryptionKEK.h"
#include "config/encryption/WriteSetEncryptionLocalKEKCache.h"
#include "config/encryption/WriteSetEncryptionModeEnable.h"
#include "config/encryption/WriteSetEncryptionModeKeyManager.h"
#include "config/encryption/WriteSetEncryptionModeKeyName.h"
#include "config/encryption/WriteSetEncryptionModeMixedVols.h"
#include "config/encryption/WriteSetEncryptionModeServer.h"
#include "config/encryption/WriteSetEncryptionRescanKeys.h"
#include "config/encryption/WriteSetEncryptionSetServerName.h"
#include "config/encryption/WriteSetEncryptionLogin.h"
#include "config/encryption/WriteSetEncryptionLogout.h"
#include "config/encryption/WriteSetEncryptionMode.h"
#include "config/encryption/WriteSetEncryptionOneButtonSetup.h"
#include "config/encryption/WriteSetEncryptionPasswords.h"
#include "config/mirror/WriteCreateSplitMirrorBackup.h"
#include "config/mirror/WriteJoinArray.h"
#include "config/mirror/WriteManageSplitMirrorBackup.h"
#include "config/mirror/WriteMirrorArray.h"
#include "config/erase/WriteSplitArray.h"
#include "config/mirror/WriteHealArray.h"
#include "config/erase/WriteSetSpareMode.h"
#include "config/erase/WriteShrinkArray.h"
#include "config/cache/WriteCreateCachingArray.h"
#include "config/cache/WriteCreateCachingLogicalDrive.h"
#include "config/cache/WriteDeleteSSDCaching.h"
#include "config/cache/WriteManageSSDCaching.h"
#include "config/erase/WriteClearControllerConfigBMIC.h"
#include "config/erase/WriteClearRIS.h"
#include "config/erase/WriteEnableErasedDrive.h"
#include "config/erase/WriteEraseDrive.h"
#include "config/erase/WriteModifyRIS.h"
#include "config/change/WriteRedo.h"
#include "config/erase/WriteStopDriveErase.h"
#include "config/change/WriteUndo.h"
#include "config/transform/WriteRemoveArrayGaps.h"
#include "config/transform/WriteAlignLogicalDrives.h"
#include "config/transform/WriteReplaceArray.h"
#include "config/transform/WriteMoveArray.h"
#include "config/transform/WriteManageDataDrives.h"
#include "config/transform/WriteExpandArray.h"
#include "config/change/WriteExtendLogicalDrive.h"
#include "config/settings/WriteSetBootController.h"
#include "config/settings/WriteSetBootDevice.h"
#include "config/settings/WriteSetBootVolume.h"
#include "config/settings/WriteSetHBAMode.h"
#include "config/settings/WriteSetI2C.h"
#include "config/settings/WriteSetInjectFault.h"
#include "config/settings/WriteSetLogicalDriveName.h"
#include "config/settings/WriteSetMCTP.h"
#include "config/settings/WriteSetOOBMessageInterface.h"
#include "config/settings/WriteSetVolumeMixFlag.h"
#include "config/settings/WriteSetVolumeVisibility.h"
#include "config/settings/WriteSetPowerMode.h"
#include "config/settings/QBRMode.h"
#include "config/settings/ReadSEPConfigurationMode.h"
#include "config/settings/ReadSEPZoning.h"
#include "config/settings/WriteSetSEPConfigurationMode.h"
#include "config/settings/WriteSetSEPZoning.h"
#include "config/settings/WriteSetSanitizeLock.h"
#include "config/settings/WriteSetSplitReadCache.h"
#include "core/SecretAttributes.h"
#include "storage/registration/KindTypes.h"
#include "storage/registration/StorageModOperationNames.h"
#include "config/encryption/WriteSetEncryptionEncode.h"
#include "config/encryption/WriteSetEncryptionDisableOnUnit.h"
#include "config/encryption/WriteSetEncryptionRekey.h"
#include "config/encryption/WriteSetEncryptionCryptoErase.h"
#include "config/encryption/WriteSetEncryptionDriveOptions.h"
#include "config/encryption/WriteSetEncryptionVolatileKey.h"
#include "config/encryption/ReadRefreshSEDSecurityStatus.h"

namespace Interface {
namespace ConfigMod {

namespace {

using Registration::Row;

using namespace Registration::Kinds;

namespace AC = ArrayController;

// Every row only declares.
const Row kRows[] = {
    {CTRL, AC::OPERATION_WRITE_AUTO_CONFIGURE_STORAGE, false, VEK_CREATOR(WriteAutoConfigureStorage)},
    {CTRL, AC::OPERATION_WRITE_CLEAR_CONFIGURATION, false, VEK_CREATOR(WriteClearConfiguration)},
    {CTRL, AC::OPERATION_WRITE_CLEAR_CONTROLLER_CONFIG_BMIC, false, VEK_CREATOR(WriteClearControllerConfigBMIC)},
    {CTRL, AC::OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE, false, VEK_CREATOR(WriteConfigureUnassignedPhysicalDrive)},
    {CTRL, AC::OPERATION_WRITE_CREATE_ARRAY, false, VEK_CREATOR(WriteCreateArray)},
    {CTRL, AC::OPERATION_WRITE_CREATE_ARRAY_AND_RAID0, false, VEK_CREATOR(WriteCreateArrayAndR0)},
    {CTRL, Array::OPERATION_WRITE_CLONE_ARRAY, false, VEK_CREATOR(WriteCreateArrayClone)},
    {CTRL, AC::OPERATION_WRITE_CREATE_CACHING_ARRAY, false, VEK_CREATOR(WriteCreateCachingArray)},
    {CTRL, AC::OPERATION_WRITE_CREATE_BOOT_CONNECTOR_ARRAY, false, VEK_CREATOR(WriteCreateBootConnectorArray)},
    {CTRL, AC::OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS, false, VEK_CREATOR(WriteManageAdvancedControllerParameters)},
    {CTRL, AC::OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR, false, VEK_CREATOR(WriteManageArrayAccelerator)},
    {CTRL, AC::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS, false, VEK_CREATOR(WriteManageControllerParameters)},
    {CTRL, AC::OPERATION_WRITE_MANAGE_DRIVE_WRITE_CACHE_POLICY, false, VEK_CREATOR(WriteManageDriveWriteCachePolicy)},
    {CTRL, AC::OPERATION_WRITE_SET_SANITIZE_LOCK, false, VEK_CREATOR(WriteSetSanitizeLock)},
    {CTRL, AC::OPERATION_WRITE_SET_BOOT_VOLUME, false, VEK_CREATOR(WriteSetBootVolume)},
    {CTRL, AC::OPERATION_WRITE_SET_BOOT_CONTROLLER, false, VEK_CREATOR(WriteSetBootController)},
    {CTRL, AC::OPERATION_WRITE_SET_HBA_MODE, false, VEK_CREATOR(WriteSetHBAMode)},
    {CTRL, AC::OPERATION_WRITE_SET_SPLIT_READCACHE, false, VEK_CREATOR(WriteSetSplitReadCache)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_MANAGE_USER, false, VEK_CREATOR(WriteSetEncryptionManageUser)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_RESET_ROLES, false, VEK_CREATOR(WriteSetEncryptionResetRoles)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_FIRMWARE_LOCK, false, VEK_CREATOR(WriteSetEncryptionFirmwareLock)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_PASSWORDS, false, VEK_CREATOR(WriteSetEncryptionPasswords)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_MODE, false, VEK_CREATOR(WriteSetEncryptionMode)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_NAME, false, VEK_CREATOR(WriteSetEncryptionModeKeyName)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_MODE_MIXED_VOLS, false, VEK_CREATOR(WriteSetEncryptionModeMixedVols)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_MODE_KEY_MANAGER, false, VEK_CREATOR(WriteSetEncryptionModeKeyManager)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_MODE_ENABLE, false, VEK_CREATOR(WriteSetEncryptionModeEnable)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_ONE_BUTTON_SETUP, false, VEK_CREATOR(WriteSetEncryptionOneButtonSetup)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE, false, VEK_CREATOR(WriteSetEncryptionReturnToFactory)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_LOGIN, false, VEK_CREATOR(WriteSetEncryptionLogin)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_LOGOUT, false, VEK_CREATOR(WriteSetEncryptionLogout)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_KEK, false, VEK_CREATOR(WriteSetEncryptionKEK)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_REKEY, false, VEK_CREATOR(WriteSetEncryptionRekey)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_RECOVERY_PARAMS, false, VEK_CREATOR(WriteSetEncryptionRecoveryParams)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_RECOVER_PASSWORD, false, VEK_CREATOR(WriteSetEncryptionRecoverPassword)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_SERVER_NAME, false, VEK_CREATOR(WriteSetEncryptionSetServerName)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_RESCAN_KEYS, false, VEK_CREATOR(WriteSetEncryptionRescanKeys)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD, false, VEK_CREATOR(WriteSetEncryptionBootPassword)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_STATE, false, VEK_CREATOR(WriteSetEncryptionEnableBootPassword)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_BOOT_PASSWORD_REMOVE, false, VEK_CREATOR(WriteSetEncryptionRemoveBootPassword)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_UNLOCK_VOLUMES, false, VEK_CREATOR(WriteSetEncryptionUnlockVolumes)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE, false, VEK_CREATOR(WriteSetEncryptionLocalKEKCache)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_FOREIGN_LOCAL_KEY_IMPORT, false, VEK_CREATOR(WriteSetEncryptionForeignLocalKeyImport)},
    {CTRL, AC::OPERATION_WRITE_SET_ENCRYPTION_CONTROLLER_PASSWORD_SKIP, false, VEK_CREATOR(WriteSetEncryptionControllerPasswordSkip)},
    {CTRL, AC::OPERATION_WRITE_SET_POWER_MODE, false, VEK_CREATOR(WriteSetPowerMode)},
    {CTRL, Port::OPERATION_WRITE_SET_PORT_MODE, false, VEK_CREATOR(WriteSetPortMode)},
    {CTRL, AC::OPERATION_WRITE_INJECT_FAULT, false, VEK_CREATOR(WriteSetInjectFault)},
    {CTRL, AC::OPERATION_WRITE_CLEAR_RIS, false, VEK_CREATOR(WriteClearRIS)},
    {CTRL, AC::OPERATION_READ_BMIC_DATA, false, VEK_CREATOR(ReadBMICData)},
    {CTRL, AC::OPERATION_WRITE_UNDO, false, VEK_CREATOR(WriteUndo)},
    {CTRL, AC::OPERATION_WRITE_REDO, false, VEK_CREATOR(WriteRedo)},
    {CTRL, AC::OPERATION_WRITE_RESET_CONTROLLER, false, VEK_CREATOR(WriteResetController)},
    {CTRL, AC::OPERATION_WRITE_SET_PORT_PHY_LIMIT, false, VEK_CREATOR(WriteSetPortPhyRateLimit)},
    {CTRL, AC::OPERATION_WRITE_SET_I2C, false, VEK_CREATOR(WriteSetI2C)},
    {CTRL, AC::OPERATION_WRITE_SET_MCTP, false, VEK_CREATOR(WriteSetMCTP)},
    {CTRL, AC::OPERATION_WRITE_SET_OUT_OF_BAND_MESSAGE_INTERFACE, false, VEK_CREATOR(WriteSetOOBMessageInterface)},
    {CTRL, AC::OPERATION_WRITE_SET_PCIE_RELAXED_ORDERING, false, VEK_CREATOR(WritePCIeRelaxedOrdering)},
    {CTRL, AC::OPERATION_WRITE_SET_BACKPLANE_DISCOVERY_PROTOCOL, false, VEK_CREATOR(WriteSetBackplaneDiscoveryProtocol)},
    {CTRL, AC::OPERATION_WRITE_MANAGE_EXPANDER_MINIMUM_SCAN_DURATION, false, VEK_CREATOR(WriteManageExpanderScanDuration)},
    {CTRL, PhysicalDrive::OPERATION_READ_REFRESH_SED_SECURITY_STATUS, false, VEK_CREATOR(ReadRefreshSEDSecurityStatus)},

    {TASK, AC::OPERATION_WRITE_MANAGE_TASKS, false, VEK_CREATOR(WriteManageTasks)},

    {PORT, Port::OPERATION_WRITE_SET_PORT_MODE, false, VEK_CREATOR(WriteSetPortMode)},
    {PORT, AC::OPERATION_WRITE_SET_PORT_PHY_LIMIT, false, VEK_CREATOR(WriteSetPortPhyRateLimit)},
    {PORT, AC::OPERATION_WRITE_SET_BACKPLANE_DISCOVERY_PROTOCOL, false, VEK_CREATOR(WriteSetBackplaneDiscoveryProtocol)},

    {ROOT, AC::OPERATION_WRITE_SET_BOOT_VOLUME, false, VEK_CREATOR(WriteSetBootVolume)},
    {ROOT, ModRoot::OPERATION_WRITE_SET_BOOT_DEVICE, false, VEK_CREATOR(WriteSetBootDevice)},
    {ROOT, AC::OPERATION_WRITE_SET_ENCRYPTION_MODE_SERVER, false, VEK_CREATOR(WriteSetEncryptionModeServer)},
    {ROOT, AC::OPERATION_WRITE_CLEAR_ENCRYPTION_MODE_SERVER, false, VEK_CREATOR(WriteClearEncryptionModeServer)},

    {TAPE, TapeDrive::OPERATION_WRITE_DISABLE_QBR_MODE, false, VEK_CREATOR(WriteDisableQBRMode)},
    {TAPE, TapeDrive::OPERATION_WRITE_ENABLE_QBR_MODE, false, VEK_CREATOR(WriteEnableQBRMode)},

    {ARR, Array::OPERATION_WRITE_CONFIGURE_UNUSED_SPACE, false, VEK_CREATOR(WriteConfigureUnusedSpace)},
    {ARR, Array::OPERATION_WRITE_CREATE_LOGICAL_DRIVE, false, VEK_CREATOR(WriteCreateLogicalDrive)},
    {ARR, Array::OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE, false, VEK_CREATOR(WriteCreateCachingLogicalDrive)},
    {ARR, Array::OPERATION_WRITE_REMOVE_ARRAY_GAPS, false, VEK_CREATOR(WriteRemoveArrayGaps)},
    {ARR, Array::OPERATION_WRITE_ALIGN_LOGICAL_DRIVES, false, VEK_CREATOR(WriteAlignLogicalDrives)},
    {ARR, Array::OPERATION_WRITE_DELETE_ARRAY, false, VEK_CREATOR(WriteDeleteArray)},
    {ARR, PhysicalDrive::OPERATION_WRITE_ERASE_DRIVE, false, VEK_CREATOR(WriteEraseDrive)},
    {ARR, Array::OPERATION_WRITE_EXPAND_ARRAY, false, VEK_CREATOR(WriteExpandArray)},
    {ARR, Array::OPERATION_WRITE_JOIN_ARRAY, false, VEK_CREATOR(WriteJoinArray)},
    {ARR, Array::OPERATION_WRITE_MANAGE_SPARE_DRIVE, false, VEK_CREATOR(WriteManageSpareDrive)},
    {ARR, Array::OPERATION_WRITE_MIRROR_ARRAY, false, VEK_CREATOR(WriteMirrorArray)},
    {ARR, Array::OPERATION_WRITE_REPLACE_ARRAY, false, VEK_CREATOR(WriteReplaceArray)},
    {ARR, Array::OPERATION_WRITE_MOVE_ARRAY, false, VEK_CREATOR(WriteMoveArray)},
    {ARR, Array::OPERATION_WRITE_MOVE_ARRAY_ACROSS_BOOT_CONNECTOR, false, VEK_CREATOR(WriteMoveArrayAcrossBootConnector)},
    {ARR, Array::OPERATION_WRITE_HEAL_ARRAY, false, VEK_CREATOR(WriteHealArray)},
    {ARR, Array::OPERATION_WRITE_DELETE_ARRAY_DRIVE, false, VEK_CREATOR(WriteDeleteArrayDrive)},
    {ARR, Array::OPERATION_WRITE_SHRINK_ARRAY, false, VEK_CREATOR(WriteShrinkArray)},
    {ARR, Array::OPERATION_WRITE_SPLIT_ARRAY, false, VEK_CREATOR(WriteSplitArray)},
    {ARR, LogicalDrive::OPERATION_WRITE_SET_VOLUME_VISIBILITY, false, VEK_CREATOR(WriteSetVolumeVisibility)},
    {ARR, Array::OPERATION_WRITE_CREATE_SPLIT_MIRROR_BACKUP, false, VEK_CREATOR(WriteCreateSplitMirrorBackup)},
    {ARR, Array::OPERATION_WRITE_MANAGE_SPLIT_MIRROR_BACKUP, false, VEK_CREATOR(WriteManageSplitMirrorBackup)},
    {ARR, Array::OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION, false, VEK_CREATOR(WriteManageLogicalDriveAcceleration)},
    {ARR, AC::OPERATION_WRITE_SET_ENCRYPTION_REKEY, false, VEK_CREATOR(WriteSetEncryptionRekey)},
    {ARR, Array::OPERATION_WRITE_MANAGE_DATA_DRIVES, false, VEK_CREATOR(WriteManageDataDrives)},
    {ARR, AC::OPERATION_WRITE_SET_ENCRYPTION_ENCODE, false, VEK_CREATOR(WriteSetEncryptionEncode)},
    {ARR, AC::OPERATION_WRITE_SET_ENCRYPTION_DISABLE_ON_UNIT, false, VEK_CREATOR(WriteSetEncryptionDisableOnUnit)},
    {ARR, AC::OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS, false, VEK_CREATOR(WriteSetEncryptionDriveOptions)},
    {ARR, PhysicalDrive::OPERATION_READ_REFRESH_SED_SECURITY_STATUS, false, VEK_CREATOR(ReadRefreshSEDSecurityStatus)},

    {CTRL, AC::OPERATION_WRITE_SET_SPARE_MODE, false, VEK_CREATOR(WriteSetSpareMode)},
    {CTRL, PhysicalDrive::OPERATION_WRITE_ERASE_DRIVE, false, VEK_CREATOR(WriteEraseDrive)},
    {CTRL, AC::OPERATION_WRITE_FLUSH_DISABLE_CACHE, false, VEK_CREATOR(WriteFlushDisableCache)},

    {LD, Array::OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE, false, VEK_CREATOR(WriteCreateCachingLogicalDrive)},
    {LD, LogicalDrive::OPERATION_WRITE_DELETE_LOGICAL_DRIVE, false, VEK_CREATOR(WriteDeleteLogicalDrive)},
    {LD, LogicalDrive::OPERATION_WRITE_ENABLE_ERASED_DRIVE, false, VEK_CREATOR(WriteEnableErasedDrive)},
    {LD, PhysicalDrive::OPERATION_WRITE_ERASE_DRIVE, false, VEK_CREATOR(WriteEraseDrive)},
    {LD, LogicalDrive::OPERATION_WRITE_EXTEND_LOGICAL_DRIVE, false, VEK_CREATOR(WriteExtendLogicalDrive)},
    {LD, LogicalDrive::OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE, false, VEK_CREATOR(WriteMigrateLogicalDrive)},
    {LD, LogicalDrive::OPERATION_WRITE_MOVE_LOGICAL_DRIVE, false, VEK_CREATOR(WriteMoveLogicalDrive)},
    {LD, LogicalDrive::OPERATION_WRITE_REENABLE_LOGICAL_DRIVE, false, VEK_CREATOR(WriteReenableLogicalDrive)},
    {LD, LogicalDrive::OPERATION_WRITE_REORDER_LOGICAL_DRIVE, false, VEK_CREATOR(WriteRenumberLogicalDrive)},
    {LD, LogicalDrive::OPERATION_WRITE_SET_LOGICAL_DRIVE_NAME, false, VEK_CREATOR(WriteSetLogicalDriveName)},
    {LD, LogicalDrive::OPERATION_WRITE_STOP_DRIVE_ERASE, false, VEK_CREATOR(WriteStopDriveErase)},
    {LD, LogicalDrive::OPERATION_WRITE_SET_VOLUME_VISIBILITY, false, VEK_CREATOR(WriteSetVolumeVisibility)},
    {LD, LogicalDrive::OPERATION_WRITE_SET_VOLUME_MIX_FLAG, false, VEK_CREATOR(WriteSetVolumeMixFlag)},
    {LD, AC::OPERATION_WRITE_MODIFY_SSD_CACHING_PARAMETERS, false, VEK_CREATOR(WriteManageSSDCaching)},
    {LD, LogicalDrive::OPERATION_WRITE_DELETE_SSD_CACHING, false, VEK_CREATOR(WriteDeleteSSDCaching)},
    {LD, AC::OPERATION_WRITE_SET_ENCRYPTION_REKEY, false, VEK_CREATOR(WriteSetEncryptionRekey)},
    {LD, AC::OPERATION_WRITE_SET_ENCRYPTION_ENCODE, false, VEK_CREATOR(WriteSetEncryptionEncode)},
    {LD, AC::OPERATION_WRITE_SET_ENCRYPTION_DISABLE_ON_UNIT, false, VEK_CREATOR(WriteSetEncryptionDisableOnUnit)},
    {LD, AC::OPERATION_WRITE_SET_ENCRYPTION_CRYPTO_ERASE, false, VEK_CREATOR(WriteSetEncryptionCryptoErase)},
    {LD, AC::OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS, false, VEK_CREATOR(WriteSetEncryptionDriveOptions)},
    {LD, LogicalDrive::OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION, false, VEK_CREATOR(WriteSetEncryptionVolatileKey)},
    {LD, AC::OPERATION_WRITE_SET_BOOT_VOLUME, false, VEK_CREATOR(WriteSetBootVolume)},

    {PD, LogicalDrive::OPERATION_WRITE_SET_ENCRYPTION_VOLATILE_KEY_ACTION, false, VEK_CREATOR(WriteSetEncryptionVolatileKey)},
    {PD, AC::OPERATION_WRITE_SET_ENCRYPTION_DRIVE_OPTIONS, false, VEK_CREATOR(WriteSetEncryptionDriveOptions)},
    {PD, AC::OPERATION_WRITE_CLEAR_RIS, false, VEK_CREATOR(WriteClearRIS)},
    {PD, AC::OPERATION_WRITE_CLEAR_CONTROLLER_CONFIG_BMIC, false, VEK_CREATOR(WriteClearControllerConfigBMIC)},
    {PD, LogicalDrive::OPERATION_WRITE_ENABLE_ERASED_DRIVE, false, VEK_CREATOR(WriteEnableErasedDrive)},
    {PD, PhysicalDrive::OPERATION_WRITE_ERASE_DRIVE, false, VEK_CREATOR(WriteEraseDrive)},
    {PD, LogicalDrive::OPERATION_WRITE_STOP_DRIVE_ERASE, false, VEK_CREATOR(WriteStopDriveErase)},
    {PD, PhysicalDrive::OPERATION_WRITE_MODIFY_RIS, false, VEK_CREATOR(WriteModifyRIS)},
    {PD, AC::OPERATION_WRITE_SET_ENCRYPTION_REKEY, false, VEK_CREATOR(WriteSetEncryptionRekey)},
    {PD, AC::OPERATION_WRITE_SET_ENCRYPTION_ENCODE, false, VEK_CREATOR(WriteSetEncryptionEncode)},
    {PD, AC::OPERATION_WRITE_SET_ENCRYPTION_DISABLE_ON_UNIT, false, VEK_CREATOR(WriteSetEncryptionDisableOnUnit)},
    {PD, AC::OPERATION_WRITE_SET_BOOT_VOLUME, false, VEK_CREATOR(WriteSetBootVolume)},
    {PD, PhysicalDrive::OPERATION_READ_REFRESH_SED_SECURITY_STATUS, false, VEK_CREATOR(ReadRefreshSEDSecurityStatus)},

    {SEPK, SEP::OPERATION_READ_SEP_CONFIGURATION_MODE, false, VEK_CREATOR(ReadSEPConfigurationMode)},
    {SEPK, SEP::OPERATION_WRITE_SET_SEP_CONFIGURATION_MODE, false, VEK_CREATOR(WriteSetSEPConfigurationMode)},
    {SEPK, SEP::OPERATION_READ_SEP_ZONING, false, VEK_CREATOR(ReadSEPZoning)},
    {SEPK, SEP::OPERATION_WRITE_SET_SEP_ZONING, false, VEK_CREATOR(WriteSetSEPZoning)},
};

// The arguments of the encryption operations whose values are secrets.
const char* const kSecretArguments[] = {
    AC::ATTR_NAME_CURRENT_PASSWORD,      AC::ATTR_NAME_NEW_PASSWORD,           AC::ATTR_NAME_OLD_PASSWORD,
    AC::ATTR_NAME_ENCRYPTION_PASSWORD,   AC::ATTR_NAME_ENCRYPTION_BOOT_PASSWORD, AC::ATTR_NAME_ENCRYPTION_RECOVERY_ANSWER,
    AC::ATTR_NAME_KEK_NAME,
};

} // namespace

Registration::RowTable registrationRows() { return Registration::tableOf(kRows); }

void InitializeModule() {
    static bool sModuleInitialized = false;
    for (const char* name : kSecretArguments)
        Core::AddSecretAttributeName(name);
    installDataDriveComputations(Operations::WriteManageDataDrives::computations());
    Registration::declareOnce(sModuleInitialized, registrationRows());
}

} // namespace ConfigMod
} // namespace Interface
