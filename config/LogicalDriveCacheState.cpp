/*
 * Switches the controller cache on or off for a list of logical drives by a read, change and write
 * of one configuration block. The block is sensed from the controller, a drive map is filled from
 * the device tree and adjusted by the list, and the block is sent back with the new map stored in
 * it. Each stage needs the one before it, so a failed sense or a block that does not fit ends the
 * work before anything is written.
 */
#include "config/LogicalDriveCacheState.h"

#include "command/ControllerCommand.h"
#include "command/ControllerTraits.h"
#include "command/DeviceCommandReturn.h"
#include "config/CacheEnabledMap.h"
#include "foundation/Conversion.h"
#include "storage/operations/ControllerInfoNames.h"
#include "storage/schema/DriveMap.h"
#include "storage/schema/Finders.h"
#include "storage/schema/StorageModNames.h"

namespace LogicalDriveCacheState {

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
// Bit n for every logical drive n below the controller whose array accelerator is on.
void setCachingEnabled(Common::shared_ptr<Core::Device> controller, DriveMap& map) {
    Core::DeviceList drives;
    Schema::findDown(controller, Interface::ZELTMod::Device::ATTR_NAME_TYPE, LD::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
                     LD::ATTR_NAME_ARRAY_ACCELERATOR, LD::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED, drives);
    for (Core::DeviceList::iterator d = drives.begin(); d != drives.end(); ++d)
        map.set(Conversion::toNumber<unsigned short>((*d)->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER)));
}

} // namespace

Core::OperationReturn UpdateControllerCacheState(Common::shared_ptr<Core::Device> controller, bool enable,
                                                 Common::list<unsigned short>& logicalDrives) {
    Core::OperationReturn result;
    BMICDevice* access = dynamic_cast<BMICDevice*>(controller.get());
    // A device that is not a BMICDevice cannot take the commands below, so it fails here with
    // nothing sent.
    if (access == nullptr) return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
    SenseControllerCommand<SenseControllerCacheConfigStatusTrait> sense;
    if (!DeviceCommandReturn::executeCommand(sense, *access, result) || !result) return result;
    Common::copy_ptr<_CACHE_CONFIG_STATUS> status = sense.payload();
    if (!CacheEnabledMap::fits(status))
        return Core::OperationReturn(LD::ATTR_VALUE_STATUS_FAILED);
    CacheDisabledLogicalDriveMap map(*access, status);
    map.InitializeDriveMap();
    setCachingEnabled(controller, map);
    // The list is applied after the tree so that it has the last word. If the tree sets bits 0 and
    // 2 and the list holds 2 with enable false, bit 2 is cleared and bit 0 stays.
    for (Common::list<unsigned short>::iterator n = logicalDrives.begin(); n != logicalDrives.end(); ++n) {
        if (enable) map.set(*n);
        else map.clear(*n);
    }
    CacheEnabledMap::store(map, status);
    // The command carries the block that was sensed, not a fresh one.
    SetControllerCommand<SetControllerCacheConfigStatusTrait> set(*status);
    DeviceCommandReturn::executeCommand(set, *access, result);
    return result;
}

} // namespace LogicalDriveCacheState
