#include "storage/discovery/DiscoverDiskExtent.h"

#include "command/StorageAdapterIterator.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/DiskExtent.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace DE = Interface::StorageMod::DiskExtent;

class DiscoverDiskExtentFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override {
        Common::shared_ptr<Core::Device> controller =
            Schema::findUp(device, Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                           Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
        if (!controller.get())
            return Core::FilterReturn();
        FilterOFAStatus activation(0);
        return activation.apply(controller);
    }
};

} // namespace

DiscoverDiskExtent::DiscoverDiskExtent() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

DiscoverDiskExtent::~DiscoverDiskExtent() {}

std::string DiscoverDiskExtent::nameImpl() const { return Interface::StorageMod::StorageVolume::OPERATION_DISCOVER_DISK_EXTENTS; }

unsigned int DiscoverDiskExtent::eTypeImpl() const { return TYPE_DISCOVER; }

Common::shared_ptr<Core::Filter> DiscoverDiskExtent::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new DiscoverDiskExtentFilter());
}

Core::OperationReturn DiscoverDiskExtent::visit(Schema::StorageVolume& volume) {
    StorageExtentIterator extents(volume.handle());
    for (StorageExtentIterator::ExtentList::const_iterator e = extents.beginExtent(); e != extents.endExtent(); ++e) {
        Schema::DiskExtent* extent =
            new Schema::DiskExtent(e->number, e->offset, e->size, e->mountPoint, e->name, e->windowsDynamicDisk);
        Discovery::publishValue(*extent, DE::ATTR_NAME_DISK_EXTENT_GUID, Core::AttributeValue(e->guid));
        Discovery::publishValue(*extent, DE::ATTR_NAME_DISK_EXTENT_TYPE_GUID, Core::AttributeValue(e->typeGuid));
        Discovery::handOver(volume, extent);
    }
    return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

} // namespace Operations
