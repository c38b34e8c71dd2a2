#include "storage/discovery/DiscoverRemoteVolumes.h"

#include "command/PhysicalDeviceIterator.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/RemoteVolume.h"
#include "system/SysModUtils.h"

namespace Operations {

namespace {

namespace RV = Interface::StorageMod::RemoteVolume;

// Handle fields of an external logical device.
const int kUniqueIdentifierField = 18;
const int kVolumeNumberField = 19;

} // namespace

DiscoverRemoteVolumes::DiscoverRemoteVolumes() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

DiscoverRemoteVolumes::~DiscoverRemoteVolumes() {}

std::string DiscoverRemoteVolumes::nameImpl() const {
    return Interface::StorageMod::ArrayController::OPERATION_DISCOVER_REMOTE_VOLUMES;
}

unsigned int DiscoverRemoteVolumes::eTypeImpl() const { return TYPE_DISCOVER; }

Common::shared_ptr<Core::Filter> DiscoverRemoteVolumes::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new Discovery::StandardDiscoveryFilter());
}

Core::OperationReturn DiscoverRemoteVolumes::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result;
    LogicalDeviceIterator devices(controller);
    for (const std::string& handle : devices.handles()) {
        Core::SysMod::PropertyTable fields;
        Core::SysMod::toPropertyTable(handle, fields);
        Schema::RemoteVolume* volume = new Schema::RemoteVolume();
        Discovery::publishText(*volume, RV::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, fields[kUniqueIdentifierField]);
        Discovery::publishValue(*volume, RV::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX,
                                Core::AttributeValue(Core::SysMod::getDeviceBusIndex(handle)));
        Discovery::publishText(*volume, RV::ATTR_NAME_VOLUME_NUMBER, fields[kVolumeNumberField]);
        Discovery::handOver(controller, volume);
    }
    return result;
}

} // namespace Operations
