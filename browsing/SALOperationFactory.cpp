#include "browsing/SALOperationFactory.h"

#include "browsing/SALEraseDrivesHandler.h"
#include "browsing/SALErasingDrivesHandler.h"
#include "browsing/SALSetAllBackplaneDiscoveryProtocoHandler.h"
#include "browsing/SALSetAllPortsModeHandler.h"
#include "browsing/SALSetAllPortsPhyLimitHandler.h"

namespace VEKSAL {

namespace {

// Rows tested in order, first match wins; the handler of a special
// operation takes its row's creator when its class lands.
const FactoryRow kFactoryRows[] = {
    {{"OPERATION_WRITE_CREATE_ARRAY", "OPERATION_WRITE_CREATE_ARRAY_AND_RAID0",
      "OPERATION_WRITE_CREATE_BOOT_CONNECTOR_ARRAY"},
     &MakeHandler<SALOperationHandler>},
    {{"OPERATION_WRITE_CREATE_LOGICAL_DRIVE"}, &MakeHandler<SALOperationHandler>},
    {{"OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE"}, &MakeHandler<SALOperationHandler>},
    {{"OPERATION_WRITE_MANAGE_SPARE_DRIVE"}, &MakeHandler<SALOperationHandler>},
    {{"OPERATION_WRITE_CREATE_CACHING_ARRAY"}, &MakeHandler<SALOperationHandler>},
    {{"OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR"}, &MakeHandler<SALOperationHandler>},
    {{"OPERATION_WRITE_DEVICE_BLINK", "OPERATION_WRITE_MANAGE_IDENTIFICATION_LEDS"}, &MakeHandler<SALOperationHandler>},
    {{"OPERATION_WRITE_DELETE_LOGICAL_DRIVE"}, &MakeHandler<SALOperationHandler>},
    {{"OPERATION_WRITE_DELETE_CACHING_LOGICAL_DRIVE"}, &MakeHandler<SALOperationHandler>},
    {{"OPERATION_READ_SHOW_EULA", "OPERATION_READ_SHOW_COU"}, &MakeHandler<SALOperationHandler>},
    {{"OPERATION_WRITE_JOIN_ARRAY"}, &MakeHandler<SALOperationHandler>},
    {{"OPERATION_WRITE_ERASE_DRIVES"}, &MakeHandler<SALEraseDrivesHandler>},
    {{"OPERATION_WRITE_ENABLE_ERASED_DRIVES", "OPERATION_WRITE_STOP_DRIVES_ERASE"}, &MakeHandler<SALErasingDrivesHandler>},
    {{"OPERATION_WRITE_SET_ALL_PORTS_MODE"}, &MakeHandler<SALSetAllPortsModeHandler>},
    {{"OPERATION_WRITE_SET_ALL_PORTS_PHY_LIMIT"}, &MakeHandler<SALSetAllPortsPhyLimitHandler>},
    {{"OPERATION_WRITE_SET_ALL_BACKPLANE_DISCOVERY_PROTOCOL"}, &MakeHandler<SALSetAllBackplaneDiscoveryProtocoHandler>},
    {{"OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE"}, &MakeHandler<SALOperationHandler>},
    {{"OPERATION_WRITE_APPLICATION_SETTINGS"}, &MakeHandler<SALOperationHandler>},
    {{"OPERATION_WRITE_SET_ENCRYPTION_MANAGE_PASSWORDS"}, &MakeHandler<SALOperationHandler>},
    {{"STR_DELETE_SELECTED_ARRAYS"}, &MakeHandler<SALOperationHandler>},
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
