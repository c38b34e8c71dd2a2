#include "storage/discovery/DiscoverPhy.h"

#include "command/payload/Structures.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/Finders.h"
#include "storage/schema/Phy.h"

namespace Operations {

namespace {

namespace PH = Interface::StorageMod::Phy;
typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS Status;
typedef Common::shared_ptr<Core::Device> DevicePtr;

const unsigned char kNothingAttached = 255;
const unsigned char kNvmeDevice = 9;
const unsigned int kPhyTables = 256;

class WriteDiscoverPhyFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict;
        if (!Discovery::findArrayController(device, true)) {
            verdict = Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            verdict.Comment("Parent controller not found - probably an HBA.");
        }
        return verdict;
    }
};

} // namespace

DiscoverPhy::DiscoverPhy() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

DiscoverPhy::~DiscoverPhy() {}

std::string DiscoverPhy::nameImpl() const { return Interface::StorageMod::PhysicalDrive::OPERATION_DISCOVER_PHYS; }

unsigned int DiscoverPhy::eTypeImpl() const { return TYPE_DISCOVER; }

Common::shared_ptr<Core::Filter> DiscoverPhy::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new WriteDiscoverPhyFilter());
}

Core::OperationReturn DiscoverPhy::visit(Schema::Expander& expander) {
    return discover(expander, expander, expander.bmicIndex());
}

Core::OperationReturn DiscoverPhy::visit(Schema::PhysicalDrive& drive) {
    return discover(drive, drive, drive.physicalDriveNumber());
}

Core::OperationReturn DiscoverPhy::visit(Schema::TapeDrive& tape) { return discover(tape, tape, tape.tapeDriveNumber()); }

Core::OperationReturn DiscoverPhy::visit(Schema::SEP& sep) { return discover(sep, sep, sep.bmicIndex()); }

Core::OperationReturn DiscoverPhy::discover(Core::Device& device, BMICDevice& bmic, unsigned short const& number) {
    Schema::PhysicalDrive::StatusBuffer status;
    Core::OperationReturn result =
        Schema::PhysicalDrive::identifyPhysicalDrive(arrayControllerFinder(device.getDevicePtr()), bmic, number, status);
    if (!result)
        return result;
    const Payload::Typed<Status> p = Payload::typed(status);
    const bool pcie = p.value(Status::bDeviceType) == kNvmeDevice;
    // The tables hold 256 phys: a larger count is clamped to them.
    unsigned int count = static_cast<unsigned int>(p.value(Status::wPHYCount));
    count = count > kPhyTables ? kPhyTables : count;
    for (unsigned int n = 0; n < count; ++n) {
        Schema::Phy* phy = new Schema::Phy(static_cast<unsigned short>(n));
        const unsigned char attached = static_cast<unsigned char>(p.valueAt(Status::bPHYConnectedDeviceType, n));
        Discovery::publishText(*phy, PH::ATTR_NAME_STATUS,
                               attached != kNothingAttached ? PH::ATTR_VALUE_STATUS_OK : PH::ATTR_VALUE_STATUS_DEVICE_NOT_ATTACHED);
        Discovery::publishText(*phy, PH::ATTR_NAME_NEGOTIATED_LINK_RATE,
                               Schema::PhysicalDrive::negotiatedLinkRate(
                                   static_cast<unsigned char>(p.valueAt(Status::bNegotiatedLogicalLinkRate, n)), pcie));
        Discovery::publishText(*phy, PH::ATTR_NAME_NEGOTIATED_PHYSICAL_LINK_RATE,
                               Schema::PhysicalDrive::negotiatedPhysicalLinkRate(
                                   static_cast<unsigned char>(p.valueAt(Status::bNegotiatedPhysicalLinkRate, n)), pcie));
        Discovery::publishText(*phy, PH::ATTR_NAME_MAXIMUM_LINK_RATE,
                               Schema::PhysicalDrive::maximumLinkRate(static_cast<unsigned char>(p.valueAt(Status::bMaxLinkRate, n)),
                                                                      pcie));
        Discovery::publishValue(*phy, PH::ATTR_NAME_ATTACHED_DEVICE_TYPE, Core::AttributeValue(attached));
        Discovery::publishValue(*phy, PH::ATTR_NAME_ATTACHED_BMIC_INDEX,
                                Core::AttributeValue(static_cast<unsigned short>(p.valueAt(Status::wPHYToAttachedDeviceIndex, n))));
        Discovery::handOver(device, phy);
    }
    return result;
}

} // namespace Operations
