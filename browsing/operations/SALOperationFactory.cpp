#include "browsing/operations/SALOperationFactory.h"

#include "browsing/handlers/SALApplicationSettingsHandler.h"
#include "browsing/handlers/SALBlinkDeviceHandler.h"
#include "browsing/handlers/SALCreateArrayOperationHandler.h"
#include "browsing/handlers/SALCreateCacheArrayHandler.h"
#include "browsing/handlers/SALCreateCacheLunHandler.h"
#include "browsing/handlers/SALCreateLogicalDriveHandler.h"
#include "browsing/handlers/SALDeleteCachingLunHandler.h"
#include "browsing/handlers/SALDeleteLogicalDriveHandler.h"
#include "browsing/handlers/SALDeleteMultipleArrayHandler.h"
#include "browsing/handlers/SALEncryptionManagePasswordHandler.h"
#include "browsing/handlers/SALEraseDrivesHandler.h"
#include "browsing/handlers/SALErasingDrivesHandler.h"
#include "browsing/handlers/SALJoinArrayOperationHandler.h"
#include "browsing/handlers/SALManageArrayAcceleratorHandler.h"
#include "browsing/handlers/SALOFAValidateHandler.h"
#include "browsing/handlers/SALSetAllBackplaneDiscoveryProtocoHandler.h"
#include "browsing/handlers/SALSetAllPortsModeHandler.h"
#include "browsing/handlers/SALSetAllPortsPhyLimitHandler.h"
#include "browsing/handlers/SALShowEULAHandler.h"
#include "browsing/handlers/SALSpareManageOperationHandler.h"

namespace VEKSAL {

namespace {

// Rows tested in order, first match wins; the handler of a special
// operation takes its row's creator when its class lands.
const FactoryRow kFactoryRows[] = {
    {{"OPERATION_WRITE_CREATE_ARRAY", "OPERATION_WRITE_CREATE_ARRAY_AND_RAID0",
      "OPERATION_WRITE_CREATE_BOOT_CONNECTOR_ARRAY"},
     &MakeHandler<SALCreateArrayOperationHandler>},
    {{"OPERATION_WRITE_CREATE_LOGICAL_DRIVE"}, &MakeHandler<SALCreateLogicalDriveHandler>},
    {{"OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE"}, &MakeHandler<SALCreateCacheLunHandler>},
    {{"OPERATION_WRITE_MANAGE_SPARE_DRIVE"}, &MakeHandler<SALSpareManageOperationHandler>},
    {{"OPERATION_WRITE_CREATE_CACHING_ARRAY"}, &MakeHandler<SALCreateCacheArrayHandler>},
    {{"OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR"}, &MakeHandler<SALManageArrayAcceleratorHandler>},
    {{"OPERATION_WRITE_DEVICE_BLINK", "OPERATION_WRITE_MANAGE_IDENTIFICATION_LEDS"}, &MakeHandler<SALBlinkDeviceHandler>},
    {{"OPERATION_WRITE_DELETE_LOGICAL_DRIVE"}, &MakeHandler<SALDeleteLogicalDriveHandler>},
    {{"OPERATION_WRITE_DELETE_CACHING_LOGICAL_DRIVE"}, &MakeHandler<SALDeleteCachingLunHandler>},
    {{"OPERATION_READ_SHOW_EULA", "OPERATION_READ_SHOW_COU"}, &MakeHandler<SALShowEULAHandler>},
    {{"OPERATION_WRITE_JOIN_ARRAY"}, &MakeHandler<SALJoinArrayOperationHandler>},
    {{"OPERATION_WRITE_ERASE_DRIVES"}, &MakeHandler<SALEraseDrivesHandler>},
    {{"OPERATION_WRITE_ENABLE_ERASED_DRIVES", "OPERATION_WRITE_STOP_DRIVES_ERASE"}, &MakeHandler<SALErasingDrivesHandler>},
    {{"OPERATION_WRITE_SET_ALL_PORTS_MODE"}, &MakeHandler<SALSetAllPortsModeHandler>},
    {{"OPERATION_WRITE_SET_ALL_PORTS_PHY_LIMIT"}, &MakeHandler<SALSetAllPortsPhyLimitHandler>},
    {{"OPERATION_WRITE_SET_ALL_BACKPLANE_DISCOVERY_PROTOCOL"}, &MakeHandler<SALSetAllBackplaneDiscoveryProtocoHandler>},
    {{"OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE"}, &MakeHandler<SALOFAValidateHandler>},
    {{"OPERATION_WRITE_APPLICATION_SETTINGS"}, &MakeHandler<SALApplicationSettingsHandler>},
    {{"OPERATION_WRITE_SET_ENCRYPTION_MANAGE_PASSWORDS"}, &MakeHandler<SALEncryptionManagePasswordHandler>},
    {{"STR_DELETE_SELECTED_ARRAYS"}, &MakeHandler<SALDeleteMultipleArrayHandler>},
};

} // namespace

HandlerPtr SALOperationFactory::GetOperationHandler(const std::string& name) {
    for (const FactoryRow& row : kFactoryRows)
        for (const char* rowName : row.names)
            if (rowName && name == rowName)
                return row.create(name);
    return MakeHandler<SALOperationHandler>(name);
}

} // namespace VEKSAL
