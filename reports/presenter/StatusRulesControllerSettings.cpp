#include "core/AttributeValue.h"
#include "foundation/List.h"
#include "reports/presenter/StatusAdvisories.h"
#include "storage/schema/ArrayController.h"

// Status messages of every controller: cache status values, cache backup,
// power and controller modes, cache module, NVRAM, disabled configuration,
// encryption, port modes, reboot reasons and online firmware activation.

namespace VEKSDL_PRIVATE {
namespace Status {

namespace {

constexpr Severity Critical = Severity::Critical;
constexpr Severity Warning = Severity::Warning;
constexpr Severity Info = Severity::Info;

const Rule kPowerModeWarnings[] = {
    {false, "ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE", Test::Is, "ATTR_VALUE_POWER_MODE_WARNING_TEMPERATURE_TRUE",
     Warning,
     "The controller has crossed a critical temperature threshold and performance has been reduced to prevent "
     "damaging components."},
    {false, "ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE", Test::Is, "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_MODE_TRUE",
     Info, "A new power mode was configured."},
    {false, "ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE", Test::Is, "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_DRIVE_TRUE",
     Info, "Drive configuration has changed while using configuration based power settings."},
};

const Entry kPowerModeReboot[] = {
    {"ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_NO_REASON", Info,
     "The controller's configured power mode requires a reboot."},
    {"ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_POWER_SAVINGS", Info, "A reboot will enable additional power savings."},
    {"ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED_PERFORMANCE", Info, "A reboot will enhance the controller's performance."},
    {"ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_NO_REASON", Info,
     "The controller's configured power mode requires a cold boot."},
    {"ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_POWER_SAVINGS", Info,
     "A cold boot will enable additional power savings."},
    {"ATTR_VALUE_POWER_MODE_WARNING_REBOOT_COLD_REQUIRED_PERFORMANCE", Info,
     "A cold boot will enhance the controller's performance."},
};

const Entry kNvramChecksum[] = {
    {"ATTR_VALUE_NVRAM_CHECKSUM_STATUS_NO_BOARD_ID", Warning,
     "NVRAM Error: Board ID could not be read (Read-Only Table failed checksum test). Unrecoverable error."},
    {"ATTR_VALUE_NVRAM_CHECKSUM_STATUS_USING_BACKUP", Warning,
     "NVRAM Error: Bootstrap NVRAM image failed checksum test, but a backup image was found and successfully "
     "restored. A system restart is needed."},
    {"ATTR_VALUE_NVRAM_CHECKSUM_STATUS_FAILED", Critical,
     "NVRAM Error: Bootstrap NVRAM image failed checksum test and could not be restored. This error may or may not be "
     "recoverable. A firmware update might be able to correct the error."},
};

#define VEK_DC "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_"
#define VEK_RECONFIGURE                                                                                           \
    " You may reconfigure the controller, but the existing configuration and data will be overwritten and "         \
    "potentially lost."
#define VEK_DATA_LOSS                                                                                             \
    " Any configuration command (e.g. logical drive creation, array expansion, etc.) or modification to the "      \
    "controller will result in the loss of all existing data on the disabled volume(s)."
#define VEK_NO_MODULE "is operating without a cache module and "

// Suffixes after "The array controller "; the last row serves every other status.
const Entry kDisabledConfiguration[] = {
    {VEK_DC "HAS_UNSUPPORTED_CONFIG", Warning, "has an unsupported configuration." VEK_RECONFIGURE},
    {VEK_DC "MAX_VOLUMES_REACHED", Warning,
     "contains more logical drives than are supported in the current configuration." VEK_DATA_LOSS},
    {VEK_DC "MAX_PDRIVES_REACHED", Warning,
     "has a configuration that requires more physical drives than are currently supported." VEK_RECONFIGURE},
    {VEK_DC "NOT_BACKWARDS_COMPATIBLE", Warning,
     "contains a volume that was created with a different version of controller firmware and is not "
     "backward-compatible with the current version of firmware." VEK_RECONFIGURE},
    {VEK_DC "HAS_UNSUPPORTED_PARITY_RAID", Warning,
     "contains one or more logical drives with a RAID level that is not supported in the current "
     "configuration." VEK_DATA_LOSS},
    {VEK_DC "EXPANDER_FOUND_ON_ZMR", Warning,
     "is connected to a SAS expander which is not supported due to a missing cache module, out of date firmware, or "
     "unsupported configuration. Access to the storage may be disabled. If access to the storage is available, "
     "making any configuration change will lead to potential data loss on those logical drives."},
    {VEK_DC "HAS_EXCEEDED_ZMR_MAX_VOLUMES", Warning,
     VEK_NO_MODULE "contains more logical drives than are supported in the current configuration." VEK_DATA_LOSS},
    {VEK_DC "BAD_VOLUME_POS_ON_ZMR", Warning, VEK_NO_MODULE "has a bad volume position." VEK_DATA_LOSS},
    {VEK_DC "HAS_UNSUPPORTED_ZMR_RAID", Warning,
     VEK_NO_MODULE "contains one or more logical drives with a RAID level that is not supported in the current "
                   "configuration." VEK_DATA_LOSS},
    {VEK_DC "BAD_DRIVE_INDEX_ON_ZMR", Warning,
     VEK_NO_MODULE "has an invalid physical drive connection." VEK_DATA_LOSS},
    {VEK_DC "HAS_UNFLUSHABLE_CACHE_FROM_LOCKED_SED", Warning,
     "cannot be configured because a logical volume with one or more locked SED(s) has been found. Unlock the locked "
     "SED(s) and perform a warm boot."},
    {"", Warning, "has an unknown disabled configuration status message." VEK_DATA_LOSS},
};

#undef VEK_NO_MODULE
#undef VEK_DATA_LOSS
#undef VEK_RECONFIGURE
#undef VEK_DC

const Rule kCacheAndCaching[] = {
    {false, "ATTR_NAME_CONTROLLER_HAS_R5_WITHOUT_CACHE", Test::Is, "ATTR_VALUE_CONTROLLER_HAS_R5_WITHOUT_CACHE_TRUE",
     Warning, "RAID 5 Logical Volume detected without a cache module. Performance will be degraded."},
    {false, "ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR", Test::Is, "ATTR_VALUE_SPLITCACHE_READ_ALLOCATION_ERROR_TRUE",
     Warning,
     "Array Controller read cache was configured for this controller, but the system was unable to allocate the "
     "requested system memory. The read cache memory is set to 0MB."},
    {false, "ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING", Test::Is, "ATTR_VALUE_SSD_CACHING_NOBATTERY_WARNING_TRUE", Warning,
     "Missing or failed backup power source. A Cachora with write-back cache write policy has been detected with No "
     "Battery Write Cache enabled. To prevent data loss caused by a power outage, connect a backup power source as "
     "soon as possible."},
};

const Rule kEncryptionFaults[] = {
    {false, "ATTR_NAME_ENCRYPTION_SELFTEST_STATUS", Test::Is, "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED", Critical,
     "The array controller failed ASIC encryption self tests."},
    {false, "ATTR_NAME_ENCRYPTION_CSP_NVRAM_STATUS", Test::Is, "ATTR_VALUE_ENCRYPTION_CSP_NVRAM_STATUS_FAILED", Critical,
     "The array controller failed to detect CSP NVRAM"},
    {false, "ATTR_NAME_ENCRYPTION_RTC_SRAM_STATUS", Test::Is, "ATTR_VALUE_ENCRYPTION_RTC_SRAM_STATUS_FAILED", Critical,
     "The array controller failed to detect RTC SRAM."},
    {false, "ATTR_NAME_ENCRYPTION_REASON_RTF", Test::Is, "ATTR_VALUE_ENCRYPTION_REASON_RTF_CORRUPT_CSP_NVRAM", Critical,
     "The array controller has corrupted CSP NVRAM."},
    {false, "ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_BAD_BOOT_PASSWORD", Test::Is,
     "ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_BAD_BOOT_PASSWORD_TRUE", Critical,
     "Encrypted logical drives are disabled because the controller password did not match."},
    {false, "ATTR_NAME_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH", Test::Is,
     "ATTR_VALUE_ENCRYPTION_LDRIVES_DISABLED_IKEK_MISMATCH_TRUE", Critical,
     "Encrypted logical drives are disabled due to master key mismatch."},
    {false, "ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY", Test::Is, "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NOT_FOUND",
     Critical, "The remote key manager indicated that the key manager was not found."},
    {false, "ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY", Test::Is,
     "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_CONNECTION_ERROR", Critical,
     "The key was not obtained from the remotes key manager because of a connection error."},
    {false, "ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD", Test::Is,
     "ATTR_VALUE_ENCRYPTION_HAS_SUSPENDED_BOOT_PASSWORD_TRUE", Warning, "The controller password is suspended."},
};

const Rule kLockAndPortModes[] = {
    {false, "ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", Test::Is, "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE", Warning,
     "The controller is locked because a valid password has not been entered."},
    {false, "ATTR_NAME_ENCRYPTION_INITIAL_STATUS_IKEK_CONTROLLER_KEY", Test::Is,
     "ATTR_VALUE_ENCRYPTION_INITIAL_STATUS_NEEDED_BUT_NOT_REQUESTED", Warning,
     "The key is needed but has not been requested from the remote key manager."},
    {false, "ATTR_NAME_PORT_MODE_CHANGED_WITHOUT_USER_INPUT", Test::True, nullptr, Info,
     "The port modes on this controller were automatically modified to resolve ports with conflicting modes."},
    {false, "ATTR_NAME_PORT_MODE_CONFLICT_USER_INPUT_REQUIRED", Test::True, nullptr, Critical,
     "The port modes on this controller are in a conflicted state. Please use the Configure Controller Port Modes "
     "action to resolve this conflict."},
};

#define VEK_RB "ATTR_VALUE_CONTROLLER_REBOOT_STATUS_"

// Reboot-status values and their reasons; an empty reason gives no message.
const char* const kRebootReasons[][2] = {
    {VEK_RB "NOT_REQUIRED", ""},
    {VEK_RB "REQUIRED_BACKPLANE_DISCOVERY_PROTOCOL", "Backplane discovery protocol"},
    {VEK_RB "REQUIRED_PORT_MODE_CHANGE", "Port mode change"},
    {VEK_RB "REQUIRED_POWER_MODE", "Power mode"},
    {VEK_RB "REQUIRED_OOB_MESSAGING_CHANGE", "Out of band messaging change"},
    {VEK_RB "REQUIRED_FW_UPDATE", "for FW Update"},
    {VEK_RB "REQUIRED_CPLD_UPDATE", "CPLD Update"},
    {VEK_RB "REQUIRED_UNLOCKED_SED_WITH_RIS", "Unlocked SED with RIS"},
    {VEK_RB "REQUIRED_POWER_MODE_SAVINGS", "Power mode savings"},
    {VEK_RB "REQUIRED_POWER_MODE_PERFORMANCE", "Power mode performance"},
    {VEK_RB "REQUIRED_PCIE_RELAXED_ORDERING", "PCIe relaxed ordering change"},
    {VEK_RB "REQUIRED_UNKNOWN", "Unknown reason"},
};

#undef VEK_RB

void rebootReasons(const DevicePtr& device, Lists& lists) {
    if (!device->hasAttribute("ATTR_NAME_CONTROLLER_REBOOT_STATUS"))
        return;
    const std::string prefix = device->hasAttributeAndIsTrue("ATTR_NAME_CONTROLLER_COLD_REBOOT_REQUIRED")
                                   ? "Cold Boot Required for "
                                   : "Reboot Required for ";
    const Common::list<Core::AttributeValue> reasons =
        device->getPublicValueFor("ATTR_NAME_CONTROLLER_REBOOT_STATUS").operator Common::list<Core::AttributeValue>();
    for (Common::list<Core::AttributeValue>::const_iterator reason = reasons.begin(); reason != reasons.end(); ++reason)
        for (const auto& row : kRebootReasons)
            if (*reason == row[0]) {
                if (*row[1])
                    lists.add(Warning, prefix + row[1]);
                break;
            }
}

void firmwareActivation(const DevicePtr& device, Lists& lists) {
    if (!device->hasAttributeAndIsTrue("ATTR_NAME_CONTROLLER_OFA_SUPPORTED") || !Schema::ArrayController::IsOFARunning(device))
        return;
    lists.add(Info, "Online Firmware Activation is in progress. Most of the operations are not available during this "
                    "time.");
    if (device->hasAttribute("ATTR_NAME_OFA_STATUS_PERCENT_COMPLETE"))
        lists.add(Info, "Online Firmware Activation Progress: " +
                            device->getValueFor("ATTR_NAME_OFA_STATUS_PERCENT_COMPLETE") + "%");
    if (device->hasAttribute("ATTR_NAME_OFA_DELAY_TIME_SET"))
        lists.add(Info, "Online Firmware Activation pending (" +
                            device->getValueFor("ATTR_NAME_OFA_DELAY_TIME_REMAINING") + " minute(s) remaining)");
}

} // namespace

void cacheStatusValues(const std::string& cacheStatus, const DevicePtr& device, Lists& lists) {
    if (cacheStatus == "ATTR_VALUE_CACHE_STATUS_PERMANENTLY_DISABLED")
        lists.add(Critical, "The cache is permanently disabled.");
    else if (cacheStatus == "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED")
        lists.add(Warning, device->hasAttributeAndIs("ATTR_NAME_CACHE_STATE_DISABLE_CODE",
                                                     "ATTR_VALUE_CACHE_STATE_DISABLE_CODE_FAILURE_CLEARED_REQUIRES_REBOOT")
                               ? "The cache is temporarily disabled. The cache backup failure has been cleared, but the "
                                 "controller requires a reboot to complete the recovery process."
                               : "The cache is temporarily disabled.");
}

void powerAndModes(const DevicePtr& device, Lists& lists) {
    if (device->hasOperation("OPERATION_WRITE_RECOVER_CACHE_MODULE"))
        lists.add(Warning, "A cache backup failure has occurred. Please run the 'Re-enable Cache Module' operation to "
                           "enable the cache.");
    walk(device, kPowerModeWarnings, lists);
    if (device->hasAttribute("ATTR_NAME_POWER_MODE_WARNING_REBOOT"))
        addFirst(device->getValueFor("ATTR_NAME_POWER_MODE_WARNING_REBOOT"), kPowerModeReboot, lists);
    if (!device->hasAttribute("ATTR_NAME_CONTROLLER_MODE"))
        return;
    const std::string mode = device->getValueFor("ATTR_NAME_CONTROLLER_MODE");
    if (mode == "ATTR_VALUE_CONTROLLER_MODE_HBA") {
        if (device->hasAttributeAndIs("ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_FALSE"))
            lists.add(Warning, "The controller is in HBA Mode. Rebooting will enable RAID Mode.");
    } else if (mode == "ATTR_VALUE_CONTROLLER_MODE_DRAVIN" &&
               device->hasAttributeAndIs("ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_TRUE")) {
        lists.add(Warning, "The controller is in RAID Mode. Rebooting will enable HBA Mode.");
    }
}

void cacheModuleAndEncryption(const DevicePtr& device, Lists& lists) {
    if (device->hasAttributeAndIs("ATTR_NAME_FLASH_MEMORY_DETACHED", "ATTR_VALUE_FLASH_MEMORY_DETACHED_TRUE"))
        lists.add(Warning, "Cache Module flash memory is not installed. Unsupported Configuration: Cache Module "
                           "functionality is limited. Action: Install the flash memory to remove these limitations.");
    if (device->hasAttribute("ATTR_NAME_NVRAM_CHECKSUM_STATUS"))
        addFirst(device->getValueFor("ATTR_NAME_NVRAM_CHECKSUM_STATUS"), kNvramChecksum, lists);
    if (device->hasAttribute("ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS")) {
        const std::string status = device->getValueFor("ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS");
        if (status != "ATTR_VALUE_CONTROLLER_DISABLED_CONFIG_STATUS_OK") {
            const std::size_t last = sizeof kDisabledConfiguration / sizeof kDisabledConfiguration[0] - 1;
            const Entry* entry = lookup(status, kDisabledConfiguration, last);
            lists.add(Warning, std::string("The array controller ") +
                                   (entry ? entry : &kDisabledConfiguration[last])->message);
        }
    }
    if (device->hasAttributeAndIs("ATTR_NAME_OSTREL_CACHE_SUPPORTED", "ATTR_VALUE_OSTREL_CACHE_SUPPORTED_TRUE") &&
        device->hasAttributeAndIs("ATTR_NAME_OSTREL_CACHE_INSTALLED", "ATTR_VALUE_OSTREL_CACHE_INSTALLED_FALSE"))
        lists.add(Warning, "This controller supports optional write cache but none was detected. Adding write cache "
                           "will improve performance and enable the creation of RAID 5 volumes.");
    walk(device, kCacheAndCaching, lists);
    if (device->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET",
                                  "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE") &&
        device->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"))
        lists.add(Warning, "Encryption is disabled for the array controller.");
    walk(device, kEncryptionFaults, lists);
}

void rebootAndActivation(const DevicePtr& device, Lists& lists) {
    walk(device, kLockAndPortModes, lists);
    rebootReasons(device, lists);
    firmwareActivation(device, lists);
}

} // namespace Status
} // namespace VEKSDL_PRIVATE
