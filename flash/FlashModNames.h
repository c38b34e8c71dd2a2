#ifndef VEK_FLASH_FLASHMODNAMES_H
#define VEK_FLASH_FLASHMODNAMES_H

// Operation names and the status value of the flash module. Each text is
// the constant's own name.

#define VEK_NAME(N) inline constexpr const char* N = #N;

namespace Interface {
namespace FlashMod {

namespace ArrayController {
VEK_NAME(OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE)
VEK_NAME(OPERATION_WRITE_TOGGLE_ACTIVE_ROM_IMAGE)
VEK_NAME(OPERATION_WRITE_SOFT_RESET_ARRAY_CONTROLLER)
VEK_NAME(OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE)
} // namespace ArrayController

namespace NVRAM {
VEK_NAME(OPERATION_WRITE_FLASH_NVRAM)
VEK_NAME(OPERATION_READ_NVRAM)
} // namespace NVRAM

namespace FBWC {
VEK_NAME(OPERATION_WRITE_FLASH_FBWC)
} // namespace FBWC

namespace SEP {
VEK_NAME(OPERATION_WRITE_FLASH_SEP_FIRMWARE)
VEK_NAME(OPERATION_WRITE_FLASH_SES_FIRMWARE)
VEK_NAME(OPERATION_WRITE_RESET_SEP)
} // namespace SEP

namespace DriveTrivexCarrier {
VEK_NAME(OPERATION_WRITE_FLASH_DRIVE_TRIVEX_CARRIER)
} // namespace DriveTrivexCarrier

namespace PhysicalDrive {
VEK_NAME(OPERATION_WRITE_FLASH_PHYSICAL_DRIVE)
VEK_NAME(OPERATION_SENSE_DEFERRED_UPDATE_STATUS)
VEK_NAME(OPERATION_PHYSICAL_DRIVE_WRITE_DEFERRED_UPDATE)
} // namespace PhysicalDrive

namespace TapeDrive {
VEK_NAME(OPERATION_WRITE_FLASH_TAPE_DRIVE)
} // namespace TapeDrive

namespace StorageEnclosure {
VEK_NAME(OPERATION_WRITE_FLASH_BACKPLANE_PIC)
} // namespace StorageEnclosure

namespace OperationReturn {
VEK_NAME(ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR)
} // namespace OperationReturn

} // namespace FlashMod
} // namespace Interface

#undef VEK_NAME

#endif
