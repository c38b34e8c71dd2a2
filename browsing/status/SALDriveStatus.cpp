// Status rules of logical drives, drives behind a controller and drives the
// operating system sees directly.

#include "browsing/status/SALDeviceStatus.h"
#include "browsing/details/SALDrivePort.h"
#include "browsing/core/SALGlobals.h"
#include "common/Personality.h"
#include "config/TransformationNames.h"
#include "storage/operations/physical/PhysicalDriveInfoNames.h"
#include "storage/operations/logical/ReaderNames.h"
#include "storage/schema/PublishedNames.h"

namespace VEKSAL_PRIVATE {
namespace SALStatusRules {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace ND = Interface::StorageMod::NonDravinPhysicalDrive;
namespace RS = VEKCOMMON::StatusRules;
typedef RS::Rule Rule;

const Rule qualificationAndErase[] = {
    {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_SED_QUAL_FAILED, "STR_MSG_SED_QUAL_FAILED", LEVEL_FAIL, 700},
    {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_SED_QUAL_IN_PROGRESS, "STR_MSG_SED_QUAL_IN_PROGRESS", LEVEL_WARN, 701},
    {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED, "STR_MSG_DRIVE_IMPROPERLY_CONNECTED", LEVEL_WARN, 300},
    {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS, "STR_MSG_LDRIVE_ERASING", LEVEL_FAIL, 326},
};

const Rule logicalDriveStates[] = {
    {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_FAILED, "STR_MSG_LDRIVE_FAILED", LEVEL_FAIL, 271},
    {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_HARDWARE_HAS_OVERHEATED, "STR_MSG_HARDWARE_HAS_OVERHEATED", LEVEL_WARN, 338},
    {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_HARDWARE_IS_OVERHEATING, "STR_MSG_HARDWARE_IS_OVERHEATING", LEVEL_WARN, 339},
    {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_INTERIM_RECOVERY, "STR_MSG_LDRIVE_INTERIM_RECOVERY", LEVEL_WARN, 272},
    {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_NOT_CONFIGURED, "STR_MSG_DEVICE_NOT_CONFIGURED", LEVEL_INFO, 340},
    {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_NOT_YET_AVAILABLE, "STR_MSG_NOT_AVAILABLE", LEVEL_INFO, 779},
    {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION, "STR_MSG_QUEUED_FOR_EXPANSION", LEVEL_INFO, 775},
    {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_READY_FOR_RECOVERY, "STR_MSG_LDRIVE_READY_FOR_RECOVERY", LEVEL_WARN, 776},
    {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_RECOVERING, "STR_MSG_LDRIVE_RECOVERING", LEVEL_WARN, 778},
    {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_WRONG_DRIVE_REPLACED, "STR_MSG_WRONG_DRIVE_REPLACED", LEVEL_WARN, 273},
    {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_SED_LOCKED, "STR_MSG_LDRIVE_SED_LOCKED", LEVEL_WARN, 974},
    {LD::ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR, LD::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_BOTH_PASSES, "STR_WARNING_LD_URE", LEVEL_WARN, 966},
    {LD::ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR, LD::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_CURRENT_PASS, "STR_WARNING_LD_URE", LEVEL_WARN, 966},
    {LD::ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR, LD::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_PREVIOUS_PASS, "STR_WARNING_LD_URE", LEVEL_WARN, 966},
    {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_ENCRYPTION_OFF, "STR_MSG_ENCRYPTED_VOLUME_ENCRYPTION_OFF", LEVEL_FAIL, 942},
    {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_PLAINTEXT_VOLUME_REJECTED_IN_ENCRYPTING_MODE, "STR_MSG_PLAINTEXT_VOLUME_REJECTED_IN_ENCRYPTING_MODE", LEVEL_FAIL, 943},
    {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER, "STR_MSG_UNSUPPORTED_ON_THIS_CONTROLLER", LEVEL_FAIL, 953},
    {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION, "STR_MSG_ENCRYPTION_MIGRATION", LEVEL_INFO, 949},
    {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING, "STR_MSG_ENCRYPTED_VOLUME_REKEYING", LEVEL_INFO, 950},
    {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_VOLUME_ENCODE_REQUESTED, "STR_MSG_VOLUME_ENCODE_REQUESTED", LEVEL_INFO, 951},
    {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEY_REQUESTED, "STR_MSG_ENCRYPTED_VOLUME_REKEY_REQUESTED", LEVEL_INFO, 952},
    {LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY, "STR_MSG_ENCRYPTED_VOLUME_WITHOUT_KEY", LEVEL_INFO, 961},
    {LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN, "STR_MSG_BACKUP_LDRIVE_HAS_MISSING_PRIMARY_LD", LEVEL_WARN, 829},
    {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_BACKUP_IN_PROGRESS, "STR_MSG_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_BACKUP_IN_PROGRESS", LEVEL_INFO, 954},
    {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_BACKUP_AND_SET_IN_PROGRESS, "STR_MSG_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_BACKUP_AND_SET_IN_PROGRESS", LEVEL_INFO, 955},
    {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_RESTORE_IN_PROGRESS, "STR_MSG_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_RESTORE_IN_PROGRESS", LEVEL_INFO, 956},
    {LD::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS, LD::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_DELETE_IN_PROGRESS, "STR_MSG_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_DELETE_IN_PROGRESS", LEVEL_INFO, 957},
};

const Rule eraseAndPaths[] = {
    {LD::ATTR_NAME_ERASE_STATUS, LD::ATTR_VALUE_ERASE_STATUS_COMPLETED, "STR_MSG_PDRIVE_ERASING", LEVEL_INFO, 326},
    {LD::ATTR_NAME_MULTI_DOMAIN_STATUS, LD::ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE, "STR_LDRIVE_MULTIDOMAIN_PATH_FAILURE", LEVEL_WARN, 799},
};

const Rule stripeLimit[] = {
    {LD::ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM, LD::ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_TRUE, "STR_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM", LEVEL_INFO, 963},
};

// A drive that caches nothing of its own: hidden, undeletable primary,
// unaligned, cached by a degraded cache drive.
void plainDrive(const std::string& id, const DevicePtr& drive, _DeviceStatus& status) {
    if (!drive->hasAttributeAndIs(LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS) &&
        drive->hasAttributeAndIs(LD::ATTR_NAME_IS_VOLUME_HIDDEN, LD::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE))
        RS::AddMessage(status, id, "STR_MSG_LDRIVE_IS_HIDDEN_FROM_OS", LEVEL_INFO, 806);
    if (IsUndeletablePrimaryDrive(drive))
        RS::AddMessage(status, id, "STR_MSG_CACHED_LDRIVE_NOT_LAST", LEVEL_INFO, 812);
    if (drive->hasAttributeAndIs(LD::ATTR_NAME_ALIGNED, LD::ATTR_VALUE_ALIGNED_FALSE))
        RS::AddMessage(status, id, "STR_LDRIVE_IS_NOT_ALIGNED", LEVEL_WARN, 854);
    if (drive->getValueFor(LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR) == LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_SSD_CACHE &&
        drive->hasAttributeAndIs(LD::ATTR_NAME_CACHE_WRITE_POLICY_STATUS, LD::ATTR_VALUE_CACHE_WRITE_POLICY_STATUS_CACHE_LUN_DEGRADED))
        RS::AddMessage(status, id, "STR_MSG_CACHE_WRITE_POLICY_STATUS_CACHE_LUN_DEGRADED", LEVEL_WARN, 948);
}

// The patterns that make an erase a sanitize.
const char* const kSanitizePatterns[] = {PD::ATTR_VALUE_ERASE_PATTERN_BLOCK_ERASE, PD::ATTR_VALUE_ERASE_PATTERN_OVERWRITE,
                                         PD::ATTR_VALUE_ERASE_PATTERN_CRYPTO_SCRAMBLE,
                                         PD::ATTR_VALUE_ERASE_PATTERN_SANITIZE_UNKNOWN};

bool sanitizing(const DevicePtr& drive) {
    if (!drive->hasAttribute(PD::ATTR_NAME_ERASE_PATTERN))
        return false;
    const std::string pattern = drive->getValueFor(PD::ATTR_NAME_ERASE_PATTERN);
    for (const char* value : kSanitizePatterns)
        if (pattern == value)
            return true;
    return false;
}

// The master controller in HBA mode, or the drive on a known port in HBA
// port mode. No master, or no device under the id, counts as not HBA.
bool hbaManaged(const std::string& id, const DevicePtr& drive) {
    const DevicePtr master = SALGlobals.m_deviceManager.master();
    if (master && master->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA))
        return true;
    if (_GetPhysicalDrivePort(drive) == "STR_UNKNOWN")
        return false;
    const DevicePtr registered = SALGlobals.m_deviceManager.GetDevicePtr(id);
    return registered && registered->hasAttributeAndIs(PD::ATTR_NAME_PORT_MODE, PD::ATTR_VALUE_PORT_MODE_HBA);
}

void raidOrHba(const std::string& id, const DevicePtr& drive, _DeviceStatus& status) {
    const bool hba = hbaManaged(id, drive);
    const bool exposed = drive->hasAttributeAndIsTrue(PD::ATTR_NAME_DRIVE_EXPOSED_TO_OS);
    const bool unsupported = drive->hasAttributeAndIs(PD::ATTR_NAME_DRIVE_TYPE, PD::ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID);
    if (hba && !exposed)
        RS::AddMessage(status, id, "STR_MSG_HBA_MODE_NOT_EXPROSED_TO_OS_DRIVE", LEVEL_WARN, 360);
    else if (!hba && unsupported)
        RS::AddMessage(status, id, exposed ? "STR_MSG_UNSUPPORTED_FOR_RAID" : "STR_MSG_UNSUPPORTED_FOR_RAID_NOT_EXPOSED_TO_OS",
                       LEVEL_WARN, exposed ? 348 : 360);
}

const Rule sanitizeLockAndQualification[] = {
    {PD::ATTR_NAME_SANITIZE_LOCK_FREEZE_ERROR, PD::ATTR_VALUE_SANITIZE_LOCK_FREEZE_ERROR_TRUE, "STR_MSG_SANITIZE_LOCK_FREEZE_ERROR", LEVEL_WARN, 966},
    {PD::ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_ERROR, PD::ATTR_VALUE_SANITIZE_LOCK_ANTIFREEZE_ERROR_TRUE, "STR_MSG_SANITIZE_LOCK_ANTIFREEZE_ERROR", LEVEL_WARN, 967},
    {PD::ATTR_NAME_DRIVE_SED_QUAL, PD::ATTR_VALUE_DRIVE_SED_QUAL_IN_PROGRESS, "STR_MSG_PD_SED_QUAL_IN_PROGRESS", LEVEL_INFO, 704},
    {PD::ATTR_NAME_DRIVE_SED_QUAL, PD::ATTR_VALUE_DRIVE_SED_QUAL_FAILED_LOCKING_ENABLED, "STR_MSG_PD_SED_QUAL_LOCKING_ENABLED", LEVEL_INFO, 702},
    {PD::ATTR_NAME_DRIVE_SED_QUAL, PD::ATTR_VALUE_DRIVE_SED_QUAL_FAILED_RANGE_LENGTH_SET, "STR_MSG_PD_SED_QUAL_RANGE_LENGTH_SET", LEVEL_INFO, 703},
};

// NVMe critical warnings of a drive the operating system sees.
const Rule nvmeWarnings[] = {
    {ND::ATTR_NAME_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD, ND::ATTR_VALUE_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD_TRUE, "STR_MSG_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD_TRUE", LEVEL_WARN, 355},
    {ND::ATTR_NAME_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD, ND::ATTR_VALUE_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD_TRUE, "STR_MSG_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD_TRUE", LEVEL_WARN, 356},
    {ND::ATTR_NAME_WARNING_DEVICE_RELIABILITY_DEGRADED, ND::ATTR_VALUE_WARNING_DEVICE_RELIABILITY_DEGRADED_TRUE, "STR_MSG_WARNING_DEVICE_RELIABILITY_DEGRADED_TRUE", LEVEL_WARN, 357},
    {ND::ATTR_NAME_WARNING_MEDIA_IN_READ_ONLY_MODE, ND::ATTR_VALUE_WARNING_MEDIA_IN_READ_ONLY_MODE_TRUE, "STR_MSG_WARNING_MEDIA_IN_READ_ONLY_MODE_TRUE", LEVEL_WARN, 358},
    {ND::ATTR_NAME_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED, ND::ATTR_VALUE_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED_TRUE, "STR_MSG_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED_TRUE", LEVEL_WARN, 359},
};

} // namespace

void LogicalDrive(const std::string& id, DevicePtr device, _DeviceStatus& status) {
    RS::AddParityInitialization(id, device, status);
    RS::AddMatching(*device, id, status, qualificationAndErase);
    RS::AddExpansion(id, device, status);
    RS::AddMatching(*device, id, status, logicalDriveStates);
    RS::AddMatching(*device, id, status, RS::LogicalDriveEncryptionFlags);
    RS::AddMatching(*device, id, status, eraseAndPaths);
    if (device->hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE))
        RS::AddCacheDriveDelete(id, device, status);
    else
        plainDrive(id, device, status);
    RS::AddMatching(*device, id, status, RS::LogicalDriveCacheStates);
    RS::AddMatching(*device, id, status, stripeLimit);
}

void PhysicalDrive(const std::string& id, DevicePtr device, _DeviceStatus& status) {
    const _DeviceStatusLevel eraseLevel =
        device->getValueFor(PD::ATTR_NAME_DRIVE_TYPE) == PD::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED ? LEVEL_INFO : LEVEL_WARN;
    if (sanitizing(device))
        RS::AddMessage(status, id, "STR_MSG_PDRIVE_SANITIZING", LEVEL_INFO, 354);
    else
        RS::AddMatchingAt(*device, id, status, RS::DriveEraseStates, eraseLevel);
    RS::AddMatching(*device, id, status, RS::DriveFailureStates);
    RS::AddMatching(*device, id, status, RS::DriveWearNotices);
    raidOrHba(id, device, status);
    if (device->hasAttribute(PD::ATTR_NAME_DRIVE_UNSUPPORTED_REASON))
        RS::AddMessage(status, id, "STR_MSG_UNSUPPORTED_DRIVE", LEVEL_WARN, 348);
    if (device->hasAttribute(PD::ATTR_NAME_CARRIER_AUTHENTICATION_STATUS) && VEKPERSONALITY::GetPersonality(device) == 1)
        RS::AddMatching(*device, id, status, RS::DriveCarrierAuthentication);
    RS::AddFirmwareUpdateNotice(id, device, status);
    RS::AddMatching(*device, id, status, RS::DriveEncryptionNotices);
    RS::AddMatching(*device, id, status, sanitizeLockAndQualification);
}

void NonDravinPhysicalDrive(const std::string& id, DevicePtr device, _DeviceStatus& status) {
    RS::AddMatching(*device, id, status, RS::DriveAdapterFailures);
    RS::AddMatching(*device, id, status, RS::DriveWearNotices);
    RS::AddMatching(*device, id, status, nvmeWarnings);
}

} // namespace SALStatusRules
} // namespace VEKSAL_PRIVATE
