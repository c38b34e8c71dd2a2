#include "diagnostics/DiagnosticModule.h"

#include "diagnostics/DiagnosticModNames.h"
#include "diagnostics/operations/ReadArrayControllerManufacturingData.h"
#include "diagnostics/operations/ReadDebugLog.h"
#include "diagnostics/operations/ReadConfigurationData.h"
#include "diagnostics/core/ReadDeviceDiagnosticInfo.h"
#include "diagnostics/operations/ReadLinkErrors.h"
#include "diagnostics/operations/ReadPMSData.h"
#include "diagnostics/operations/ReadPhysicalDriveExtInfo.h"
#include "diagnostics/operations/ReadSEPInfo.h"
#include "diagnostics/operations/ReadSSDCacheStats.h"
#include "diagnostics/operations/WriteFailPhysicalDrive.h"
#include "diagnostics/operations/WriteRecoverCacheModule.h"
#include "diagnostics/operations/WriteRefreshLogicalDrives.h"
#include "diagnostics/operations/WriteRescanPhysicalDrives.h"
#include "diagnostics/operations/WriteSetPMSState.h"
#include "storage/registration/KindTypes.h"
#include "storage/registration/StorageModOperationNames.h"

namespace Interface {
namespace DiagnosticMod {

namespace {

using Registration::Row;

using namespace Registration::Kinds;

// Every row only declares.
const Row kRows[] = {
    {ARR, ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, false, VEK_CREATOR(ReadDeviceDiagnosticInfo)},
    {ARR, Array::OPERATION_WRITE_REFRESH_LOGICAL_DRIVES, false, VEK_CREATOR(WriteRefreshLogicalDrives)},
    {CTRL, ArrayController::OPERATION_READ_CONFIGURATION_DATA, false, VEK_CREATOR(ReadConfigurationData)},
    {CTRL, ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, false, VEK_CREATOR(ReadDeviceDiagnosticInfo)},
    {CTRL, ArrayController::OPERATION_READ_ARRAY_CONTROLLER_MANUFACTURING_DATA, false, VEK_CREATOR(ReadArrayControllerManufacturingData)},
    {CTRL, ArrayController::OPERATION_READ_PMS_DATA, false, VEK_CREATOR(ReadPMSData)},
    {CTRL, ArrayController::OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES, false, VEK_CREATOR(WriteRescanPhysicalDrives)},
    {CTRL, ArrayController::OPERATION_READ_DEBUG_LOG, false, VEK_CREATOR(ReadDebugLog)},
    {CTRL, ArrayController::OPERATION_READ_LINK_ERRORS, false, VEK_CREATOR(ReadLinkErrors)},
    {CTRL, ArrayController::OPERATION_WRITE_RECOVER_CACHE_MODULE, false, VEK_CREATOR(WriteRecoverCacheModule)},
    {EXTC, ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, false, VEK_CREATOR(ReadDeviceDiagnosticInfo)},
    {CTRL, ArrayController::OPERATION_WRITE_SET_PMS_STATE, false, VEK_CREATOR(WriteSetPMSState)},
    {CAGE, ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, false, VEK_CREATOR(ReadDeviceDiagnosticInfo)},
    {EXP, ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, false, VEK_CREATOR(ReadDeviceDiagnosticInfo)},
    {LD, ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, false, VEK_CREATOR(ReadDeviceDiagnosticInfo)},
    {LD, LogicalDrive::OPERATION_READ_SSD_CACHE_STATS, false, VEK_CREATOR(ReadSSDCacheStats)},
    {PD, ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, false, VEK_CREATOR(ReadDeviceDiagnosticInfo)},
    {PD, PhysicalDrive::OPERATION_WRITE_FAIL_PHYSICAL_DRIVE, false, VEK_CREATOR(WriteFailPhysicalDrive)},
    {PD, PhysicalDrive::OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO, false, VEK_CREATOR(ReadPhysicalDriveExtInfo)},
    {NDPD, ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, false, VEK_CREATOR(ReadDeviceDiagnosticInfo)},
    {NDPD, PhysicalDrive::OPERATION_READ_PHYSICAL_DRIVE_EXTRA_INFO, false, VEK_CREATOR(ReadPhysicalDriveExtInfo)},
    {SEPK, ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, false, VEK_CREATOR(ReadDeviceDiagnosticInfo)},
    {SEPK, SEP::OPERATION_READ_SEP_INFO, false, VEK_CREATOR(ReadSEPInfo)},
    {ENCL, ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, false, VEK_CREATOR(ReadDeviceDiagnosticInfo)},
    {HBA, ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, false, VEK_CREATOR(ReadDeviceDiagnosticInfo)},
    {TAPE, ArrayController::OPERATION_READ_DEVICE_DIAGNOSTIC_INFO, false, VEK_CREATOR(ReadDeviceDiagnosticInfo)},
};

} // namespace

Registration::RowTable registrationRows() { return Registration::tableOf(kRows); }

void InitializeModule() {
    static bool sModuleInitialized = false;
    Registration::declareOnce(sModuleInitialized, registrationRows());
}

} // namespace DiagnosticMod
} // namespace Interface
