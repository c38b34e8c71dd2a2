#include "storage/discovery/DiscoverExternalArrayController.h"

#include <vector>

#include "command/InquiryCommands.h"
#include "command/PhysicalDeviceIterator.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/discovery/IdentifyPaths.h"
#include "storage/schema/ExternalArrayController.h"
#include "storage/schema/PhysicalDrive.h"
#include "system/SysModUtils.h"

namespace Operations {

namespace {

namespace EC = Interface::StorageMod::ExternalArrayController;
namespace AC = Interface::StorageMod::ArrayController;
typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS Status;
typedef Common::shared_ptr<Core::Device> DevicePtr;

const unsigned char kExternalControllerCategory = 7;
const unsigned char kVendorSpecific = 0;
const unsigned char kNaa = 3;
const unsigned int kAddressDesignatorBytes = 20;
const unsigned int kNaaBytes = 8;

std::string entryText(const Discovery::IdentifyAnswer& p, unsigned int offset, std::size_t size) {
    return Discovery::fieldText(p.data() + offset, size);
}

void publishIdentity(Core::Device& external, const Discovery::IdentifyAnswer& p) {
    Discovery::publishText(external, EC::ATTR_NAME_VENDOR_ID, entryText(p, Status::sDriveModel.offset, 8));
    Discovery::publishText(external, EC::ATTR_NAME_PRODUCT_ID, entryText(p, Status::sDriveModel.offset + 8, 16));
    Discovery::publishText(external, EC::ATTR_NAME_FIRMWARE_REVISION,
                           entryText(p, Status::sDriveFirmwareRevision.offset, Status::sDriveFirmwareRevision.size));
    const std::string port = entryText(p, Status::sPhysicalPort.offset, Status::sPhysicalPort.size);
    if (!port.empty() && port != "  ")
        Discovery::publishText(external, EC::ATTR_NAME_CONTROLLER_PORT,
                               port == "??" ? std::string(EC::ATTR_VALUE_CONTROLLER_PORT_UNKNOWN) : port);
    Discovery::publishText(external, EC::ATTR_NAME_WWID, Discovery::wwidText(p));
    unsigned int path = 0;
    if (Discovery::activePathPresent(p) && Discovery::activePath(p, path))
        Discovery::publishText(external, EC::ATTR_NAME_ACTIVE_PORT, Discovery::multiPathPort(p, path));
}

std::string hexText(const std::string& bytes) {
    std::string text;
    for (std::string::const_iterator b = bytes.begin(); b != bytes.end(); ++b)
        text += Conversion::hexToString(static_cast<unsigned char>(*b));
    return text;
}

// The management address from a vendor-specific descriptor, the enclosure
// address from every NAA descriptor after the first; a later one replaces
// an earlier.
void publishAddresses(Schema::ExternalArrayController& external) {
    VPDPage83 page;
    if (!page(external))
        return;
    bool skip = true;
    for (VPDPage83::const_iterator d = page.begin(); d != page.end(); ++d) {
        if (d->designatorType == kVendorSpecific && d->designatorLength >= kAddressDesignatorBytes &&
            d->designator.size() >= kAddressDesignatorBytes) {
            std::string address;
            for (unsigned int i = 19; i >= 16; --i)
                address += (address.empty() ? "" : ".") +
                           Conversion::toString(static_cast<unsigned int>(static_cast<unsigned char>(d->designator[i])));
            Discovery::publishText(external, EC::ATTR_NAME_TBM_ADDRESS, address);
        } else if (d->designatorType == kNaa && d->designatorLength == kNaaBytes && d->designator.size() == kNaaBytes) {
            if (skip)
                skip = false;
            else
                Discovery::publishText(external, EC::ATTR_NAME_ENCLOSURE_ADDRESS, hexText(d->designator));
        }
    }
}

} // namespace

DiscoverExternalArrayController::DiscoverExternalArrayController() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

DiscoverExternalArrayController::~DiscoverExternalArrayController() {}

std::string DiscoverExternalArrayController::nameImpl() const { return AC::OPERATION_DISCOVER_EXTERNAL_ARRAY_CONTROLLERS; }

unsigned int DiscoverExternalArrayController::eTypeImpl() const { return TYPE_DISCOVER; }

Common::shared_ptr<Core::Filter> DiscoverExternalArrayController::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new Discovery::StandardDiscoveryFilter());
}

Core::OperationReturn DiscoverExternalArrayController::visit(Schema::ArrayController& controller) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    DevicePtr self = controller.getDevicePtr();
    PhysicalDeviceIterator devices(static_cast<ConcreteSCSIDevice&>(controller));
    if (devices.size(kExternalControllerCategory) == 0)
        return result;
    const std::vector<std::string> handles(devices.begin(kExternalControllerCategory), devices.end(kExternalControllerCategory));
    for (std::vector<std::string>::const_iterator h = handles.begin(); h != handles.end() && result; ++h) {
        Schema::ExternalArrayController* external = new Schema::ExternalArrayController(*h);
        DevicePtr held(external);
        Schema::PhysicalDrive::StatusBuffer status;
        result = Schema::PhysicalDrive::identifyPhysicalDrive(self, controller, external->bmicIndex(), status);
        if (!result)
            break;
        publishIdentity(*external, Payload::typed(status));
        publishAddresses(*external);
        Discovery::publishText(*external, Interface::StorageMod::ExternalArrayController::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX,
                               Conversion::toString(static_cast<unsigned int>(Core::SysMod::getDeviceBusIndex(*h))));
        controller.receive(held);
    }
    return result;
}

} // namespace Operations
