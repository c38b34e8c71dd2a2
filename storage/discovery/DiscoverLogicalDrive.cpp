#include "storage/discovery/DiscoverLogicalDrive.h"

#include "command/PhysicalDeviceIterator.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/LogicalDrive.h"

namespace Operations {

DiscoverLogicalDrive::DiscoverLogicalDrive() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

DiscoverLogicalDrive::~DiscoverLogicalDrive() {}

std::string DiscoverLogicalDrive::nameImpl() const { return Interface::StorageMod::Array::OPERATION_DISCOVER_LOGICAL_DRIVES; }

unsigned int DiscoverLogicalDrive::eTypeImpl() const { return TYPE_DISCOVER; }

Common::shared_ptr<Core::Filter> DiscoverLogicalDrive::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new Discovery::StandardDiscoveryFilter());
}

Core::OperationReturn DiscoverLogicalDrive::visit(Schema::Array& array) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    Common::shared_ptr<Core::OperationContext> context = getOperationContext();
    const std::string& source = Core::OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID;
    const bool startedHere = context.get() && context->hasContextItem(source) &&
                             context->getContextItemValue(source) ==
                                 array.getValueFor(Interface::ZELTMod::OperationReturn::ATTR_NAME_UNIQUE_ID);
    if (!startedHere) {
        const Schema::Array::LogicalDriveDetailsList& details = array.logicalDriveDetails();
        for (Schema::Array::LogicalDriveDetailsList::const_iterator d = details.begin(); d != details.end(); ++d)
            Discovery::handOver(array, new Schema::LogicalDrive(static_cast<unsigned short>(d->number), d->text));
        return result;
    }
    Schema::ArrayController* controller =
        dynamic_cast<Schema::ArrayController*>(arrayControllerFinder(array.getDevicePtr()).get());
    if (controller == nullptr)
        return result;
    LogicalDeviceIterator logical(*controller);
    const LogicalDriveMap& map = array.logicalDriveMap();
    for (unsigned int n = 0; n < map.size(); ++n) {
        if (!map.isSet(n))
            continue;
        LogicalDeviceIterator::IndexMap::iterator handle = logical.findInternal(static_cast<unsigned short>(n));
        const std::string text = handle != logical.endInternal() ? handle->second : std::string();
        Discovery::handOver(array, new Schema::LogicalDrive(static_cast<unsigned short>(n), text));
    }
    return result;
}

} // namespace Operations
