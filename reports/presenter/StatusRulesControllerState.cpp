#include "reports/presenter/StatusAdvisories.h"

// Status messages of a controller that is not OK: why its cache is disabled
// for a cache problem, else what its controller state means.

namespace VEKSDL_PRIVATE {
namespace Status {

namespace {

constexpr Severity Critical = Severity::Critical;
constexpr Severity Warning = Severity::Warning;

#define VEK_CS "ATTR_VALUE_CACHE_STATE_"
#define VEK_DISABLED "The cache is disabled because "
#define VEK_CACHING_OPS " caching operations such as Expansion, Extension, and Migration are disabled."

const Entry kCacheStates[] = {
    {VEK_CS "DISABLED_BATTERY_WAS_HOT_REMOVED", Warning, "Caching: The backup power source(s) were hot-removed."},
    {VEK_CS "DISABLED_CACHE_SIZE_MISMATCH", Warning,
     "Caching: This controller has been set up to be a part of a redundant pair of controllers but the caching sizes "
     "are different on the two controllers. Make certain that both controllers are using cache modules with the same "
     "amount of cache memory installed."},
    {VEK_CS "DISABLED_EXPAND_IN_PROGRESS", Warning,
     "The cache for this controller is temporarily disabled since array expansion, logical drive migration, logical "
     "drive extension or any encryption-related transformation is currently in progress. Once this process "
     "completes, the cache will be re-enabled."},
    {VEK_CS "DISABLED_DIRTY_OSTREL_CACHE", Critical,
     "The write cache is currently disabled. Please restart the system and follow the boot-time prompts to "
     "re-enable the write cache on this controller."},
    {VEK_CS "DISABLED_LOW_BATTERIES", Warning,
     "Caching: The cache is disabled because the backup power source(s) are low."},
    {VEK_CS "DISABLED_LOW_BATTERIES_ON_REDUNDANT_CONTROLLER", Warning,
     "Caching: The cache is disabled because the backup power source(s) are low on the redundant controller."},
    {VEK_CS "DISABLED_LOW_RESOURCES", Warning,
     "This controller does not currently have sufficient resources to perform caching operations. Caching "
     "operations are temporarily suspended."},
    {VEK_CS "DISABLED_READ_ERROR", Warning,
     "The cache for this controller is disabled. There was an error reading data from the cache. Caching operations "
     "such as Expansion, Extension, and Migration are disabled."},
    {VEK_CS "DISABLED_REQUIRES_REBOOT", Warning,
     "The cache for this controller is temporarily disabled. The controller requires a reboot to enable the cache. "
     "Until the reboot happens," VEK_CACHING_OPS},
    {VEK_CS "DISABLED_RUN_KDX", Warning, "The cache is disabled for an unknown reason."},
    {VEK_CS "DISABLED_SNAPSHOT_IN_PROGRESS", Warning,
     "Caching: The cache for this controller is temporarily disabled since a snapshot is in progress. The controller "
     "requires a reboot to enable the cache. Until the reboot occurs," VEK_CACHING_OPS},
    {VEK_CS "DISABLED_WRITE_ERROR", Warning,
     "The cache for this controller is disabled. There was an error writing to the cache. Caching operations such "
     "as Expansion, Extension, and Migration are disabled."},
    {VEK_CS "DISABLED_WRONG_BOARD", Warning,
     "The cache on this controller contains data that does not correspond to this controller. Use of caching on "
     "this controller will result in data loss. To preserve this information, remove the cache module from this "
     "controller and reinstall it on the correct controller. To continue with data loss, perform one of the "
     "following: - For PCI and EISA controllers, reboot the system and follow the controller initialization "
     "instructions. - For RAID Array controllers, verify the caching settings and save the configuration. At least "
     "one logical drive must exist on the controller."},
    {VEK_CS "DISABLED_NOBRISK_CAPACITOR_CHARGE_IS_LOW", Warning,
     VEK_DISABLED "the charge on the backup power source is too low."},
    {VEK_CS "DISABLED_NOBRISK_CAPACITOR_NOT_ATTACHED", Warning,
     VEK_DISABLED "there are no backup power source(s) attached to the cache module."},
    {VEK_CS "DISABLED_NOBRISK_BACKUP_OPERATION_FAILED", Warning,
     VEK_DISABLED "the backup operation to flash memory failed."},
    {VEK_CS "DISABLED_NOBRISK_RESTORE_OPERATION_FAILED", Warning,
     VEK_DISABLED "the restore operation from flash memory failed."},
    {VEK_CS "DISABLED_NOBRISK_HARDWARE_FAILURE", Warning,
     VEK_DISABLED "a flash memory or backup power source hardware failure has been detected."},
    {VEK_CS "DISABLED_NOBRISK_CAPACITOR_CHARGE_FAILED", Warning,
     VEK_DISABLED "the backup power source has failed to charge to an acceptable level."},
    {VEK_CS "DISABLED_INCOMPATIBLE_CACHE_MODULE", Warning, VEK_DISABLED "an incompatible cache module is being used."},
    {VEK_CS "DISABLED_CHARGER_FAILED", Warning,
     VEK_DISABLED "the charger circuit on the flash-backed write cache module has failed."},
    {VEK_CS "ERROR_POSSIBLE_DATA_LOSS_FROM_LOW_BATT", Warning,
     "The cache detected a possible data loss from backup power source with low charge."},
    {VEK_CS "ERROR_DETECTED_RUN_KDX", Warning, "An unknown cache error was detected."},
    {VEK_CS "VALID_DATA_FOUND_IN_CACHE", Warning,
     "This controller had valid data stored in its power-backed write cache the last time it was reset or was "
     "powered up.  This indicates that the system may not have been shut down gracefully.  The array controller has "
     "automatically written, or has attempted to write, this data to the drives.  This message will continue to be "
     "displayed until the next reset or power-cycle of the array controller."},
    {VEK_CS "DISABLED_MODULE_NOT_SUPPORTED_BY_FIRMWARE", Warning,
     "This controller's firmware is not backward compatible with the cache module revision."},
    {VEK_CS "DISABLED_EXCESSIVE_ECC_ERRORS", Warning,
     "The cache has been disabled due to a large number of ECC errors detected."},
    {VEK_CS "DISABLED_EXCESSIVE_ECC_ERRORS_AT_POST", Warning,
     "The cache has been disabled due to a large number of ECC errors detected while testing the cache during POST."},
    {VEK_CS "DISABLED_ACCEL_BOARD_NOT_ATTACHED", Warning, VEK_DISABLED "the cache module is not attached."},
    {VEK_CS "DISABLED_UNSUPPORTED_BATTERIES", Warning,
     VEK_DISABLED "one or more attached backup power sources are not supported by the currently running firmware."},
    {VEK_CS "DISABLED_NOT_ENOUGH_BATTERIES", Warning,
     VEK_DISABLED "there are not enough backup power sources attached to the controller to ensure write-cache will "
                  "be held without power for the required time period."},
    {VEK_CS "DEGRADED_MODULE_RUNNING_AT_FAILSAFE_SPEED", Warning,
     "The cache module is degraded and operating at failsafe speed."},
    {VEK_CS "DISABLED_CABLE_ERROR", Warning,
     "The cache module is disabled due to a cable error from the Enerva backup power source."},
};

#undef VEK_CACHING_OPS
#undef VEK_DISABLED
#undef VEK_CS
#define VEK_ST "ATTR_VALUE_CONTROLLER_STATE_"

const Entry kControllerStates[] = {
    {VEK_ST "UNSUPPORTED_ZMR_MODE", Critical,
     "The controller is disabled because the cache module is not attached. Please re-attach the cache module to "
     "re-enable the controller."},
    {VEK_ST "NEED_UPDATED_STORAGEMOD_VERSION", Critical,
     "Controller State: A logical drive was configured with a newer version of the Array Configuration tools than "
     "is currently running. Please obtain a newer version of the Array Configuration tools to configure or diagnose "
     "this controller."},
    {VEK_ST "CONTROLLER_COMMUNICATION_ERROR", Critical,
     "The controller did not respond correctly to configuration commands. A hardware failure may have occurred."},
    {VEK_ST "HBA_HAS_NO_ACCESS_ID", Critical,
     "Controller State: The HBA does not have an access ID. External SCSI array controllers that support SSP require "
     "HBAs to have an access ID."},
    {VEK_ST "WENDRAKE_204_FIRMWARE_NEEDS_UPGRADE", Critical,
     "The controller cannot be configured. FIRMWARE UPGRADE REQUIRED: The firmware running on this controller has a "
     "known potential for data loss that can occur while executing a surface analysis scan. This controller cannot "
     "be configured until the firmware is upgraded to version 2.08 or later."},
    {VEK_ST "INCOMPATIBLE_CACHE_MODULE_ATTACHED", Critical,
     "Incompatible Cache Module attached to this controller. Access to all storage connected to this controller has "
     "been disabled. Replace the Cache Module to re-enable all storage."},
    {VEK_ST "UNSUPPORTED_CONTROLLER_MODE", Critical,
     "The controller cannot be configured. The controller is operating in an unsupported mode."},
    {VEK_ST "DIRTY_CACHE_NEEDS_FIRMWARE_DOWNGRADE", Critical,
     "FIRMWARE DOWNGRADE REQUIRED: Write Back Cache data cannot be flushed - Access to all storage has been "
     "disabled."},
};

#undef VEK_ST

} // namespace

void controllerStateMessages(const DevicePtr& device, Lists& lists) {
    const std::string state = device->getValueFor("ATTR_NAME_CONTROLLER_STATE");
    if (state == "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM")
        addFirst(device->getValueFor("ATTR_NAME_CACHE_STATE"), kCacheStates, lists);
    else
        addFirst(state, kControllerStates, lists);
}

} // namespace Status
} // namespace VEKSDL_PRIVATE
