#include <cstdint>

#include "core/ZELTMod.h"
#include "reports/presenter/StatusAdvisories.h"

// Status messages of logical drives, and the controller's advisory that its
// cache serves no eligible logical drive.

namespace VEKSDL_PRIVATE {
namespace Status {

namespace {

constexpr Severity Critical = Severity::Critical;
constexpr Severity Warning = Severity::Warning;
constexpr Severity Info = Severity::Info;

#define VEK_LD "Logical drive status: "

const Entry kRapidParity[] = {
    {"ATTR_VALUE_STATUS_RPI_IN_PROGRESS", Warning,
     VEK_LD "Offline rapid parity initialization is currently in progress on this logical drive. The logical drive "
            "will not be available to the operating system until the initialization process completes. Most "
            "operations on the logical drive will not be available while the initialization process is in progress."},
    {"ATTR_VALUE_STATUS_RPI_QUEUED", Warning,
     VEK_LD "Queued for offline parity initialization. The logical drive will not be available to the operating "
            "system until the initialization process completes. Most operations on the logical drive will not be "
            "available while the initialization is queued or in progress."},
};

const Entry kBackgroundParity[] = {
    {"ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS", Info,
     VEK_LD "Background parity initialization is currently in progress on this logical drive. When background "
            "parity initialization completes, the performance of the logical drive will improve."},
    {"ATTR_VALUE_PARITY_INITIALIZATION_STATUS_NOT_STARTED", Info,
     VEK_LD "Background parity initialization is currently queued on this logical drive. Background parity "
            "initialization will start when I/O is performed on the drive. When background parity initialization "
            "completes, the performance of the logical drive will improve."},
};

const Entry kStatusMessages[] = {
    {"ATTR_VALUE_STATUS_DISABLED_FROM_SCSI_ID_CONFLICT", Critical,
     VEK_LD "The logical drive is disabled from a SCSI ID conflict."},
    {"ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED", Critical,
     VEK_LD "A physical drive is improperly connected. To correct this problem, check the data and power "
            "connections to the physical drive."},
    {"ATTR_VALUE_STATUS_EXPANDING", Warning,
     VEK_LD "The current array controller is performing capacity expansion, extension, or migration on this "
            "logical drive."},
    {"ATTR_VALUE_STATUS_FAILED", Critical,
     VEK_LD "This logical drive has failed and cannot be used. All data on this logical drive has been lost."},
    {"ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER", Critical,
     VEK_LD "This logical drive is unsupported on this controller. Host access to this volume is denied. Volume may "
            "still be deleted/reconfigured with data loss."},
    {"ATTR_VALUE_STATUS_HARDWARE_HAS_OVERHEATED", Critical, VEK_LD "A hardware device has overheated."},
    {"ATTR_VALUE_STATUS_HARDWARE_IS_OVERHEATING", Warning, VEK_LD "A hardware device is overheating."},
    {"ATTR_VALUE_STATUS_INTERIM_RECOVERY", Warning,
     VEK_LD "The current array controller has a bad or missing drive. This logical drive is operating in interim "
            "recovery mode with reduced performance and a further physical drive failure may result in data loss "
            "depending on the fault tolerance."},
    {"ATTR_VALUE_STATUS_NOT_CONFIGURED", Warning, VEK_LD "The logical drive is not configured."},
    {"ATTR_VALUE_STATUS_NOT_YET_AVAILABLE", Warning, VEK_LD "The logical drive is not yet available."},
    {"ATTR_VALUE_STATUS_EJECTED", Warning, VEK_LD "The logical drive is offline from being ejected."},
    {"ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION", Warning, VEK_LD "The logical drive is queued for expansion"},
    {"ATTR_VALUE_STATUS_READY_FOR_RECOVERY", Warning, VEK_LD "The logical drive is queued for rebuilding"},
    {"ATTR_VALUE_STATUS_RECOVERING", Warning, VEK_LD "The array controller is rebuilding this logical drive"},
    {"ATTR_VALUE_STATUS_WRONG_DRIVE_REPLACED", Critical,
     VEK_LD "A physical drive has been incorrectly replaced. Return the original drive to its slot and replace the "
            "drive that failed."},
    {"ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_ENCRYPTION_OFF", Critical,
     VEK_LD "This logical drive is offline. Encryption is turned off for the encrypted volume."},
    {"ATTR_VALUE_STATUS_PLAINTEXT_VOLUME_REJECTED_IN_ENCRYPTING_MODE", Critical,
     VEK_LD "Plaintext logical drive rejected in encryption mode."},
    {"ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION", Info,
     VEK_LD "Performing encryption migration from plaintext to encrypted text."},
    {"ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING", Info, VEK_LD "Performing encryption rekey."},
    {"ATTR_VALUE_STATUS_VOLUME_ENCODE_REQUESTED", Info, VEK_LD "Converting plaintext to encrypted text requested."},
    {"ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEY_REQUESTED", Info, VEK_LD "Encryption rekey requested."},
    {"ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY", Info, VEK_LD "Offline because it is encrypted and has no key."},
    {"ATTR_VALUE_STATUS_SED_QUAL_IN_PROGRESS", Info, VEK_LD "Offline because SED qualification is in progress."},
    {"ATTR_VALUE_STATUS_SED_QUAL_FAILED", Info, VEK_LD "Offline because SED qualification failed."},
};

#define VEK_STRIPE                                                                                              \
    "This logical drive has a high physical drive count as well as a high strip size value such that a controller " \
    "lock up could occur. It is recommended that the stripe size be migrated to a lower value."

const Rule kFurtherRules[] = {
    {false, "ATTR_NAME_STATE", Test::Is, "ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP", Warning,
     VEK_LD VEK_STRIPE},
    {false, "ATTR_NAME_MULTI_DOMAIN_STATUS", Test::Is, "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE", Warning,
     "Redundant Path Failure: The logical drive is degraded due to the loss of a redundant path."},
    {false, "ATTR_NAME_STATE", Test::Is, "ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP", Warning, VEK_STRIPE},
};

const Rule kLaterRules[] = {
    {false, "ATTR_NAME_LOGICAL_DRIVE_TYPE", Test::Is, "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN",
     Warning,
     "This logical drive is a backup drive whose primary drive cannot be matched. This may happen after settings "
     "are changed on the primary drive."},
    {false, "ATTR_NAME_ALIGNED", Test::Is, "ATTR_VALUE_ALIGNED_FALSE", Warning,
     VEK_LD "This logical drive is not aligned to the array's optimal physical drive block size. Performance of this "
            "logical drive will be degraded until it is re-aligned using the Vektrix."},
    {false, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT", Test::Is, "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_KEYWAIT_TRUE",
     Warning, "The controller is waiting for an encryption key to unlock this encrypted logical drive."},
    {false, "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE", Test::Is,
     "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_TRUE", Warning, "This logical drive is using a volatile key."},
};

#undef VEK_STRIPE
#undef VEK_LD

const char* const kUncorrectedErrors[] = {
    "ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_BOTH_PASSES",
    "ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_CURRENT_PASS",
    "ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_PREVIOUS_PASS",
};

void statusMessage(const DevicePtr& drive, const std::string& status, Lists& lists) {
    if (status != "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS") {
        addFirst(status, kStatusMessages, lists);
        return;
    }
    if (!drive->hasAttribute("ATTR_NAME_ERASE_STATUS"))
        lists.add(Warning, "Logical drive status: The logical drive is offline from having an erase in progress.");
    else if (drive->getValueFor("ATTR_NAME_ERASE_STATUS") == "ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE")
        lists.add(Warning, "Logical drive status: The logical drive is queued for erase.");
    else
        lists.add(Warning, "Drive Offline due to Erase Operation: The logical drive is offline from having an erase in "
                           "progress.");
}

} // namespace

void logicalDrive(const DevicePtr& device, Lists& lists) {
    const std::string status = device->getValueFor("ATTR_NAME_STATUS");
    if (device->hasAttribute("ATTR_NAME_PARITY_INITIALIZATION_STATUS") && !addFirst(status, kRapidParity, lists))
        addFirst(device->getValueFor("ATTR_NAME_PARITY_INITIALIZATION_STATUS"), kBackgroundParity, lists);
    statusMessage(device, status, lists);
    walk(device, kFurtherRules, lists);
    if (device->hasAttributeAndIs("ATTR_NAME_IS_VOLUME_HIDDEN", "ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE") &&
        !device->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"))
        lists.add(Info, "This logical drive is hidden and not accessible from the operating system.");
    walk(device, kLaterRules, lists);
    for (const char* value : kUncorrectedErrors)
        if (device->hasAttributeAndIs("ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR", value)) {
            lists.add(Warning, "This logical drive has Unrecoverable Media Errors Detected on Drives during previous "
                               "Rebuild or Background Surface Analysis (ARM) scan.\n"
                               "Errors will be fixed automatically when the sector(s) are overwritten.\n"
                               "Backup and Restore are recommended.");
            break;
        }
    if (device->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SED_LOCKED"))
        lists.add(Warning, "This logical drive has been configured with one or more SEDs that are in a locked state. "
                           "The volume may be inaccessible.");
}

void cacheNotConfigured(const DevicePtr& device, Lists& lists) {
    const char* const Type = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
    const char* const LogicalDrive = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
    const char* const Primary = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY";
    const bool drivesPresent = !device->hasAttributeAndIs("ATTR_NAME_PHYSICAL_DRIVE_COUNT", "0");
    const bool hbaMode =
        device->hasAttributeAndIs("ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA") ||
        (!device->hasAttribute("ATTR_NAME_CONTROLLER_MODE") &&
         device->hasAttributeAndIs("ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE"));
    if (hbaMode)
        return;
    bool reports = drivesPresent;
    if (device->hasAttribute("ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT")) {
        const std::int32_t data = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(leadingDecimal(device->getValueFor("ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT"))));
        const std::int32_t primaries = static_cast<std::int32_t>(
            findBelow(device, {{Type, LogicalDrive}, {"ATTR_NAME_LOGICAL_DRIVE_TYPE", Primary}}).size());
        const std::int32_t eligible =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(data) + static_cast<std::uint32_t>(primaries));
        std::int32_t bypassing = 0;
        for (const char* kind : {"ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA", Primary})
            bypassing += static_cast<std::int32_t>(
                findBelow(device, {{Type, LogicalDrive},
                                   {"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS"},
                                   {"ATTR_NAME_LOGICAL_DRIVE_TYPE", kind}})
                    .size());
        reports = eligible != 0 && drivesPresent && eligible != bypassing;
    }
    if (reports)
        lists.add(Warning, "The cache for this controller is not enabled for any eligible logical drive.");
}

} // namespace Status
} // namespace VEKSDL_PRIVATE
