#include "storage/discovery/DiscoverDriveCage.h"

#include "command/ControllerTraits.h"
#include "command/payload/Structures.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DevicePathList.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/DriveCage.h"

namespace Operations {

namespace {

namespace DC = Interface::StorageMod::DriveCage;
typedef Payload::Layout::_SENSE_BUS_PARAMETERS Bus;
typedef Payload::Layout::_BOX_INQUIRY_DATA Inquiry;

// The port of one location: the active path's long connector name where
// the storage system has them, else the short port name.
std::string cagePort(Schema::StorageEnclosure& enclosure, const Common::copy_ptr<_SENSE_BUS_PARAMETERS>& payload) {
    Common::shared_ptr<Core::Device> parent = enclosure.pParent();
    Common::shared_ptr<Core::Device> system = parent.get() ? storageSystemFinder(parent) : parent;
    const bool longNames =
        system.get() && system->hasAttributeAndIsTrue(Interface::StorageMod::ArrayController::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED);
    Payload::Typed<Bus> p = Payload::typed(payload);
    return Discovery::activePort(payload.bytes() + Bus::bLongConnectorName.offset,
                                 static_cast<unsigned int>(p.value(Bus::bActivePathNumber)), longNames,
                                 payload.bytes() + Bus::sPhysicalPort.offset);
}

} // namespace

DiscoverDriveCage::DiscoverDriveCage() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

DiscoverDriveCage::~DiscoverDriveCage() {}

std::string DiscoverDriveCage::nameImpl() const {
    return Interface::StorageMod::StorageEnclosure::OPERATION_DISCOVER_DRIVE_CAGES;
}

unsigned int DiscoverDriveCage::eTypeImpl() const { return TYPE_DISCOVER; }

Common::shared_ptr<Core::Filter> DiscoverDriveCage::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new Discovery::StandardDiscoveryFilter());
}

Core::OperationReturn DiscoverDriveCage::visit(Schema::StorageEnclosure& enclosure) {
    const Schema::StorageEnclosure::LocationList& locations = enclosure.driveCageLocationList();
    for (Schema::StorageEnclosure::LocationList::const_iterator l = locations.begin(); l != locations.end(); ++l) {
        SenseControllerCommand<SenseBusParametersTrait> sense;
        sense.SetAddress(static_cast<unsigned int>(l->first) + 256u * l->second);
        if (!sense(enclosure))
            continue;
        const Common::copy_ptr<_SENSE_BUS_PARAMETERS>& payload = sense.payload();
        Payload::Typed<Bus> p = Payload::typed(payload);
        Payload::Typed<Inquiry> inquiry(payload.bytes() + Bus::boxInquiryData.offset, Bus::boxInquiryData.size);
        Schema::DriveCage* cage = new Schema::DriveCage(l->first, l->second, cagePort(enclosure, payload),
                                                        SenseBusInstalledDriveMap(enclosure, payload));
        Discovery::publishText(*cage, DC::ATTR_NAME_PRODUCT_ID, inquiry.text(Inquiry::sProductID));
        Discovery::publishText(*cage, DC::ATTR_NAME_VENDOR_ID, inquiry.text(Inquiry::sVendorID));
        Discovery::publishText(*cage, DC::ATTR_NAME_FIRMWARE_REVISION, inquiry.text(Inquiry::sProductRevision));
        Discovery::publishText(*cage, DC::ATTR_NAME_DRIVE_BAYS,
                               Conversion::toString(static_cast<unsigned int>(p.value(Bus::bBayCount))));
        Discovery::publishText(*cage, DC::ATTR_NAME_STATUS, DC::ATTR_VALUE_STATUS_OK);
        Discovery::handOver(enclosure, cage);
    }
    return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
}

} // namespace Operations
