#include "config/cache/SpareMapWrite.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"

namespace Operations {

bool RewriteSpareMap(Schema::Array& array, unsigned short logicalDriveNumber, const DriveMap& spares,
                     const BlockFinish& finish, Core::OperationReturn& ret) {
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(logicalDriveNumber);
    if (!DeviceCommandReturn::executeCommand(sense, array, ret) || !ret)
        return false;
    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> config = sense.payload();
    LogicalDriveConfigDataDriveMap data(array, config);
    data.WriteTo(config);
    LogicalDriveConfigSpareDriveMap(spares, array).WriteTo(config);
    if (finish)
        finish(config);
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(logicalDriveNumber, *config);
    return DeviceCommandReturn::executeCommand(set, array, ret) && ret;
}

} // namespace Operations
