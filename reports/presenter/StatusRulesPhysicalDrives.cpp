#include "common/Personality.h"
#include "reports/presenter/StatusAdvisories.h"

// Status messages of physical drives, behind a controller or seen directly.

namespace VEKSDL_PRIVATE {
namespace Status {

namespace {

constexpr Severity Critical = Severity::Critical;
constexpr Severity Warning = Severity::Warning;
constexpr Severity Info = Severity::Info;

constexpr const char* ErasePrefix = "Drive Offline due to Erase Operation: The physical drive is offline";
constexpr const char* ReEnable =
    " The drive may now be brought online through the re-enable erased drive command in Vektrix.";
const std::string EraseInProgress = std::string(ErasePrefix) + " from having an erase in progress.";

const Entry kStatusMessages[] = {
    {"ATTR_VALUE_STATUS_FAILED", Critical, "The physical drive has failed."},
    {"ATTR_VALUE_STATUS_NOT_SUPPORTED", Critical,
     "Physical drive status: This drive is not supported for configuration and should be disconnected from this "
     "controller."},
    {"ATTR_VALUE_STATUS_PREDICTIVE_FAILURE", Warning,
     "Physical drive status: Predictive failure. This physical drive is predicted to fail soon."},
    {"ATTR_VALUE_STATUS_REBUILDING", Warning, "Physical drive status: The data on the physical drive is being rebuilt."},
    {"ATTR_VALUE_STATUS_SIZE_NOT_VALID", Warning,
     "Physical drive status: This drive is not supported for configuration by this version of controller firmware."},
};

const std::string kEraseMessages[][2] = {
    {"ATTR_VALUE_ERASE_STATUS_ERASING", std::string(ErasePrefix) + " and currently being erased."},
    {"ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE",
     "Drive Offline due to Erase Operation: The physical drive is currently queued for erase."},
    {"ATTR_VALUE_ERASE_STATUS_COMPLETED", std::string(ErasePrefix) + " and the erase process has completed." + ReEnable},
    {"ATTR_VALUE_ERASE_STATUS_ABORTED",
     std::string(ErasePrefix) + " and the erase process has been aborted." + ReEnable},
    {"ATTR_VALUE_ERASE_STATUS_FAILED", std::string(ErasePrefix) + " and the erase process has been failed." + ReEnable},
    {"ATTR_VALUE_ERASE_STATUS_SANITIZE_FAILED",
     std::string(ErasePrefix) + ". The requested sanitize operation has failed, and some of the original data may "
                                "still be present on the drive." + ReEnable},
    {"ATTR_VALUE_ERASE_STATUS_RESTRICTED_SANITIZE_FAILED",
     std::string(ErasePrefix) + " and the sanitize erase process has been failed."},
};

std::string eraseMessage(const DevicePtr& drive) {
    if (!drive->hasAttribute("ATTR_NAME_ERASE_STATUS"))
        return EraseInProgress;
    const std::string status = drive->getValueFor("ATTR_NAME_ERASE_STATUS");
    for (const auto& row : kEraseMessages)
        if (status == row[0])
            return row[1];
    return EraseInProgress;
}

void driveStatus(const DevicePtr& drive, Lists& lists) {
    if (!drive->hasAttribute("ATTR_NAME_STATUS"))
        return;
    const std::string status = drive->getValueFor("ATTR_NAME_STATUS");
    if (status == "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS")
        lists.add(Warning, eraseMessage(drive));
    else
        addFirst(status, kStatusMessages, lists);
}

void wear(const DevicePtr& drive, Lists& lists) {
    if (drive->hasAttributeAndIs("ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT",
                                 "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE")) {
        lists.add(Warning, "SSD has reached the maximum rated usage limit for writes (wearout) and should be replaced "
                           "immediately.");
        return;
    }
    const bool days56 = drive->hasAttributeAndIs("ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE");
    const std::string utilization = drive->getValueFor("ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING");
    const bool five = utilization == "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT";
    const bool two = utilization == "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_2PERCENT";
    const char* const Soon = " It has less than an estimated 56 days before it reaches the maximum usage limit and "
                             "should be replaced as soon as possible.";
    if (days56 && (five || two))
        lists.add(Info, std::string("SSD has less than ") + (five ? "5" : "2") +
                            "% of usage remaining before wearout." + Soon);
    else if (days56)
        lists.add(Info, "SSD has less than an estimated 56 days before it reaches the maximum usage limit for writes "
                        "(wearout) and should be replaced as soon as possible.");
    else if (five || two)
        lists.add(Info, std::string("SSD has less than ") + (five ? "5" : "2") + "% usage remaining before wearout.");
}

const Rule kQualificationAndHealth[] = {
    {false, "ATTR_NAME_DRIVE_SED_QUAL", Test::Is, "ATTR_VALUE_DRIVE_SED_QUAL_IN_PROGRESS", Info,
     "Physical drive has SED qualification in progress."},
    {true, "ATTR_NAME_DRIVE_SED_QUAL", Test::Is, "ATTR_VALUE_DRIVE_SED_QUAL_FAILED_LOCKING_ENABLED", Info,
     "Physical drive has failed SED qualification due to LockingEnabled set."},
    {true, "ATTR_NAME_DRIVE_SED_QUAL", Test::Is, "ATTR_VALUE_DRIVE_SED_QUAL_FAILED_RANGE_LENGTH_SET", Info,
     "Physical drive has failed SED qualification due to ReadLockEnabled, WriteLockEnabled, or RangeLength set."},
    {false, "ATTR_NAME_EXINFO_LOG_FULL", Test::Is, "ATTR_VALUE_EXINFO_LOG_FULL_TRUE", Warning,
     "The SSD Wear Gauge log is full. Wear Gauge parameters are not available."},
    {false, "ATTR_NAME_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD", Test::Is,
     "ATTR_VALUE_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD_TRUE", Warning, "Available spare space below threshold."},
    {false, "ATTR_NAME_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD", Test::Is,
     "ATTR_VALUE_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD_TRUE", Warning,
     "Temperature exceeded critical threshold."},
    {false, "ATTR_NAME_WARNING_DEVICE_RELIABILITY_DEGRADED", Test::Is,
     "ATTR_VALUE_WARNING_DEVICE_RELIABILITY_DEGRADED_TRUE", Warning,
     "Device reliability has been degraded due to significant media related errors or any internal error that "
     "degrades the device's reliabiity."},
    {false, "ATTR_NAME_WARNING_MEDIA_IN_READ_ONLY_MODE", Test::Is, "ATTR_VALUE_WARNING_MEDIA_IN_READ_ONLY_MODE_TRUE",
     Warning, "Media in read only mode."},
    {false, "ATTR_NAME_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED", Test::Is,
     "ATTR_VALUE_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED_TRUE", Warning, "Volatile memory backup device failed."},
};

#define VEK_LEDS " I/O operations to the device will not be affected, but the Dravin controller will not control the LEDs to this device."

const Entry kDriveAuthentication[] = {
    {"ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL", Warning,
     "Drive authentication failed. The device failed at least one test and cannot be authenticated as a genuine QRX "
     "device." VEK_LEDS},
    {"ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT0", Warning,
     "Drive authentication failed. The device failed the first test and cannot be authenticated as a genuine QRX "
     "device." VEK_LEDS},
    {"ATTR_VALUE_DRIVE_AUTHENTICATION_STATUS_FAIL_RESULT1", Warning,
     "Drive authentication failed. The device failed the second test and cannot be authenticated as a genuine QRX "
     "device. I/O operations to the device will not be affected but the Dravin controller will not control the "
     "LEDs to this device."},
};

const Entry kCarrierAuthentication[] = {
    {"ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_NO_COMMUNICATION", Warning,
     "Authentication on this drive carrier failed due to a communication error. This may not be an authentic QRX "
     "carrier." VEK_LEDS},
    {"ATTR_VALUE_CARRIER_AUTHENTICATION_STATUS_FAIL", Warning,
     "Device carrier authentication failed. This is not an authentic QRX carrier." VEK_LEDS},
};

#undef VEK_LEDS

// The table's message when the attribute is present on a drive of the
// system's own brand.
template <std::size_t N>
void authentication(const DevicePtr& drive, const char* attribute, const Entry (&entries)[N], Lists& lists) {
    if (drive->hasAttribute(attribute) && VEKPERSONALITY::GetPersonality(drive) == 1)
        addFirst(drive->getValueFor(attribute), entries, lists);
}

void firmwareUpdate(const DevicePtr& drive, Lists& lists) {
    if (!drive->hasAttributeAndIs("ATTR_NAME_DRIVE_REQUIRES_FW_UPDATE", "ATTR_VALUE_DRIVE_REQUIRES_FW_UPDATE_TRUE"))
        return;
    std::string message = "Firmware update recommended. Drive model: " + drive->getValueFor("ATTR_NAME_DRIVE_MODEL");
    if (drive->hasAttribute("ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION"))
        message += ". Minimum required firmware version: " + drive->getValueFor("ATTR_NAME_MIN_GOOD_FIRMWARE_REVISION");
    lists.add(Warning, message);
}

const Rule kProtectionAndKeys[] = {
    {false, "ATTR_NAME_MASKED_FROM_HBA_HAS_RIS", Test::Is, "ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE", Warning,
     "The drive contains controller configuration data and has been disabled in order to protect the "
     "configuration data. Please run the 'Clear configuration data' command on the drive to re-enable it."},
    {false, "ATTR_NAME_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY", Test::Is,
     "ATTR_VALUE_ENCRYPTION_ENABLED_DRIVE_HAS_BAD_KEY_TRUE", Critical,
     "The Drive Key received from the remote key manager or found in CSP NVRAM was the wrong value and did not "
     "decrypt the encryption-related parameters stored in the controller for this drive."},
    {false, "ATTR_NAME_ENCRYPTION_UNABLE_TO_DECRYPT_KEK", Test::Is, "ATTR_VALUE_ENCRYPTION_UNABLE_TO_DECRYPT_KEK_TRUE",
     Critical,
     "The Drive Key received from the remote key manager could not be decrypted using the Drive Key that "
     "corresponds to this drive."},
    {false, "ATTR_NAME_ENCRYPTION_KEK_NOT_FOUND", Test::Is, "ATTR_VALUE_ENCRYPTION_KEK_NOT_FOUND_TRUE", Critical,
     "The Drive Key was not found on the remote key manager for this drive."},
    {false, "ATTR_NAME_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_KMV_CONNECTION_ISSUE", Test::Is,
     "ATTR_VALUE_ENCRYPTION_KEK_NOT_RETRIEVED_FROM_KMV_CONNECTION_ISSUE_TRUE", Critical,
     "The Drive Key was not retrieved from the remote key manager due to connection issues for for this drive."},
    {false, "ATTR_NAME_SANITIZE_LOCK_ANTIFREEZE_ERROR", Test::True, nullptr, Warning,
     "An error occurred when applying the sanitize anti-freeze lock policy to this device. The disk may need to be "
     "power-cycled for the policy to be applied correctly."},
    {false, "ATTR_NAME_SANITIZE_LOCK_FREEZE_ERROR", Test::True, nullptr, Warning,
     "An error occurred when applying the sanitize freeze lock policy to this device. The disk may need to be "
     "power-cycled for the policy to be applied correctly."},
};

} // namespace

void physicalDrive(const DevicePtr& device, Lists& lists) {
    driveStatus(device, lists);
    if (device->hasAttributeAndIs("ATTR_NAME_MULTI_DOMAIN_STATUS", "ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE"))
        lists.add(Warning, "Redundant Path Failure: The physical drive is degraded due to the loss of a redundant path.");
    if (device->hasAttributeAndIs("ATTR_NAME_UNSUPPORTED_CONFIG_MEMBER", "ATTR_VALUE_UNSUPPORTED_CONFIG_MEMBER_TRUE"))
        lists.add(Warning, "This physical drive is part of a logical drive that is not supported by the current "
                           "configuration. Any configuration command (e.g. logical drive creation, array expansion, "
                           "etc.) or modification to the controller will result in the loss of all existing data on "
                           "the disabled logical drive(s).");
    wear(device, lists);
    walk(device, kQualificationAndHealth, lists);
    authentication(device, "ATTR_NAME_DRIVE_AUTHENTICATION_STATUS", kDriveAuthentication, lists);
    authentication(device, "ATTR_NAME_CARRIER_AUTHENTICATION_STATUS", kCarrierAuthentication, lists);
    firmwareUpdate(device, lists);
    walk(device, kProtectionAndKeys, lists);
}

} // namespace Status
} // namespace VEKSDL_PRIVATE
