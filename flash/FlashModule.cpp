#include "flash/FlashModule.h"

#include "command/SCSIStatus.h"
#include "flash/FlashModNames.h"
#include "flash/PhysicalDriveWriteDeferredUpdate.h"
#include "flash/ReadNVRAM.h"
#include "flash/SenseDeferredUpdate.h"
#include "flash/WriteBackgroundActivity.h"
#include "flash/WriteFlashArrayControllerFirmware.h"
#include "flash/WriteFlashFBWC.h"
#include "flash/WriteFlashNVRAM.h"
#include "flash/WriteFlashPhysicalDrive.h"
#include "flash/WriteFlashSEPFirmware.h"
#include "flash/WriteSoftResetArrayController.h"
#include "flash/WriteFlashTapeDrive.h"
#include "flash/WriteToggleActiveRomImage.h"
#include "flash/WriteFlashSESFirmware.h"
#include "flash/WriteResetSEP.h"
#include "flash/WriteFlashBackplanePIC.h"
#include "flash/WriteFlashDriveTrivexCarrier.h"
#include "storage/registration/KindTypes.h"
#include "storage/registration/StorageModOperationNames.h"

namespace Interface {
namespace FlashMod {

namespace {

using Registration::Row;

using namespace Registration::Kinds;

// Every row only declares; a pair declared again would be ignored, so the
// SES flash row stands once.
const Row kRows[] = {
    {CTRL, ArrayController::OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE, false, VEK_CREATOR(WriteFlashArrayControllerFirmware)},
    {CTRL, NVRAM::OPERATION_WRITE_FLASH_NVRAM, false, VEK_CREATOR(WriteFlashNVRAM)},
    {CTRL, NVRAM::OPERATION_READ_NVRAM, false, VEK_CREATOR(ReadNVRAM)},
    {CTRL, FBWC::OPERATION_WRITE_FLASH_FBWC, false, VEK_CREATOR(WriteFlashFBWC)},
    {CTRL, SEP::OPERATION_WRITE_FLASH_SEP_FIRMWARE, false, VEK_CREATOR(WriteFlashSEPFirmware)},
    {CTRL, ArrayController::OPERATION_WRITE_TOGGLE_ACTIVE_ROM_IMAGE, false, VEK_CREATOR(WriteToggleActiveRomImage)},
    {CTRL, ArrayController::OPERATION_WRITE_SOFT_RESET_ARRAY_CONTROLLER, false, VEK_CREATOR(WriteSoftResetArrayController)},
    {CTRL, ArrayController::OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE, false, VEK_CREATOR(WriteBackgroundActivity)},
    {HBA, SEP::OPERATION_WRITE_FLASH_SEP_FIRMWARE, false, VEK_CREATOR(WriteFlashSEPFirmware)},
    {SEPK, SEP::OPERATION_WRITE_FLASH_SEP_FIRMWARE, false, VEK_CREATOR(WriteFlashSEPFirmware)},
    {SEPK, SEP::OPERATION_WRITE_FLASH_SES_FIRMWARE, false, VEK_CREATOR(WriteFlashSESFirmware)},
    {SEPK, SEP::OPERATION_WRITE_RESET_SEP, false, VEK_CREATOR(WriteResetSEP)},
    {SEPK, ArrayController::OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE, false, VEK_CREATOR(WriteBackgroundActivity)},
    {PD, DriveTrivexCarrier::OPERATION_WRITE_FLASH_DRIVE_TRIVEX_CARRIER, false, VEK_CREATOR(WriteFlashDriveTrivexCarrier)},
    {PD, PhysicalDrive::OPERATION_WRITE_FLASH_PHYSICAL_DRIVE, false, VEK_CREATOR(WriteFlashPhysicalDrive)},
    {TAPE, TapeDrive::OPERATION_WRITE_FLASH_TAPE_DRIVE, false, VEK_CREATOR(WriteFlashTapeDrive)},
    {PD, PhysicalDrive::OPERATION_SENSE_DEFERRED_UPDATE_STATUS, false, VEK_CREATOR(SenseDeferredUpdate)},
    {PD, PhysicalDrive::OPERATION_PHYSICAL_DRIVE_WRITE_DEFERRED_UPDATE, false, VEK_CREATOR(PhysicalDriveWriteDeferredUpdate)},
    {NDPD, PhysicalDrive::OPERATION_WRITE_FLASH_PHYSICAL_DRIVE, false, VEK_CREATOR(WriteFlashPhysicalDrive)},
    {NDPD, ArrayController::OPERATION_WRITE_SET_BACKGROUND_ACTIVITY_STATE, false, VEK_CREATOR(WriteBackgroundActivity)},
    {ENCL, StorageEnclosure::OPERATION_WRITE_FLASH_BACKPLANE_PIC, false, VEK_CREATOR(WriteFlashBackplanePIC)},
};

// The reduced start: the first row alone.
const Row kReducedRows[] = {kRows[0]};

// Command status 255, check condition, illegal request, command sequence
// error, any qualifier.
void addFlashErrorDescription() {
    SCSIStatus::AddStatusDescription(255, 2, 5, 0x2C, 0xFF, OperationReturn::ATTR_VALUE_STATUS_DEVICE_FLASH_ERROR);
}

// True on the first call of the process, which adds the description.
bool FlashModInitFunction() {
    static bool sModuleInitialized = false;
    if (!Registration::firstTime(sModuleInitialized))
        return false;
    addFlashErrorDescription();
    return true;
}

} // namespace

Registration::RowTable registrationRows() { return Registration::tableOf(kRows); }

void InitializeModule() {
    if (!FlashModInitFunction())
        return;
    Registration::declare(registrationRows());
    addFlashErrorDescription();
}

void InitializeModule2() {
    if (!FlashModInitFunction())
        return;
    Registration::declare(Registration::tableOf(kReducedRows));
}

} // namespace FlashMod
} // namespace Interface
