#include "storage/discovery/DiscoverExpander.h"

#include <algorithm>
#include <vector>

#include "command/PhysicalDeviceIterator.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/discovery/EnclosureDeviceList.h"
#include "storage/discovery/IdentifyPaths.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/schema/Expander.h"
#include "storage/schema/Finders.h"
#include "storage/schema/PhysicalDrive.h"

namespace Operations {

namespace {

namespace EX = Interface::StorageMod::Expander;
namespace AC = Interface::StorageMod::ArrayController;
namespace SE = Interface::StorageMod::StorageEnclosure;
namespace Reasons = Interface::ZELTMod::UnavailableOperationReason;
typedef Payload::Layout::_PHYSICAL_DRIVE_STATUS Status;
typedef Common::shared_ptr<Core::Device> DevicePtr;

const unsigned char kExpanderCategory = 5;
const unsigned char kNoBox = 255;

class DiscoverExpanderFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict;
        if (DevicePtr controller = Discovery::findArrayController(device, true)) {
            verdict = FilterOFAStatus(1).apply(controller);
            if (!verdict)
                return verdict;
        }
        const std::string type = device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
        const bool applies = type == AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER ||
                             (type == SE::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE && device->hasAttribute(SE::ATTR_NAME_BOX_INDEX));
        if (!applies)
            verdict = Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        return verdict;
    }
};

// The bytes of a field entry as they stand, NULs included.
std::string rawText(const Discovery::IdentifyAnswer& p, unsigned int offset, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(p.data() + offset), size);
}

void publishIdentity(Core::Device& expander, const Discovery::IdentifyAnswer& p, const DevicePtr& controller) {
    const bool longNames = controller && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_LONG_CONNECTOR_NAMES_SUPPORTED);
    const std::string port = Discovery::portText(p, longNames);
    Discovery::publishText(expander, EX::ATTR_NAME_PORT, port == "??" ? std::string(EX::ATTR_VALUE_PORT_UNKNOWN) : port);
    const unsigned int physicalBox = static_cast<unsigned int>(p.value(Status::bPhysicalBox));
    if (physicalBox != 0 && physicalBox != kNoBox)
        Discovery::publishText(expander, EX::ATTR_NAME_BOX, Conversion::toString(physicalBox));
    Discovery::publishText(expander, EX::ATTR_NAME_VENDOR_ID, rawText(p, Status::sDriveModel.offset, 8));
    // The product sits at the start of the serial number field.
    Discovery::publishText(expander, EX::ATTR_NAME_PRODUCT_ID, rawText(p, Status::sDriveSerialNumber.offset, 16));
    Discovery::publishText(expander, EX::ATTR_NAME_FIRMWARE_REVISION,
                           rawText(p, Status::sDriveFirmwareRevision.offset, Status::sDriveFirmwareRevision.size));
    Discovery::publishText(expander, EX::ATTR_NAME_WWID, Discovery::wwidText(p));
    unsigned int path = 0;
    const bool multiPath =
        controller && controller->hasAttributeAndIs(AC::ATTR_NAME_MULTI_PATH_SUPPORTED, AC::ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE);
    if (!multiPath || !Discovery::activePathPresent(p) || !Discovery::activePath(p, path))
        return;
    Discovery::publishText(expander, EX::ATTR_NAME_ACTIVE_PATH_PORT,
                           longNames ? Discovery::longConnectorName(p, path) : Discovery::multiPathPort(p, path));
    Discovery::publishText(expander, EX::ATTR_NAME_ACTIVE_PATH_BOX,
                           Conversion::toString(static_cast<unsigned int>(p.valueAt(Status::bMultiPathBox, path))));
}

} // namespace

DiscoverExpander::DiscoverExpander() : Core::DeviceOperation(TYPE_MODIFIER_DEFAULT) {}

DiscoverExpander::~DiscoverExpander() {}

std::string DiscoverExpander::nameImpl() const { return AC::OPERATION_DISCOVER_EXPANDERS; }

unsigned int DiscoverExpander::eTypeImpl() const { return TYPE_DISCOVER; }

Common::shared_ptr<Core::Filter> DiscoverExpander::pFilterImpl() const {
    return Common::shared_ptr<Core::Filter>(new DiscoverExpanderFilter());
}

Core::OperationReturn DiscoverExpander::visit(Schema::ArrayController& controller) {
    return discover(controller, controller, controller, kNoBox, 0, nullptr);
}

Core::OperationReturn DiscoverExpander::visit(Schema::StorageEnclosure& enclosure) {
    Discovery::EnclosureDeviceList list;
    if (!Discovery::readEnclosureDeviceList(arrayControllerFinder(enclosure.pParent()), enclosure,
                                            Discovery::EnclosureDeviceList::EXPANDERS, list))
        return Core::OperationReturn(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
    return discover(enclosure, *list.bmic, *list.scsi, list.box, list.count, list.numbers);
}

Core::OperationReturn DiscoverExpander::discover(Core::Device& parent, ConcreteBMICDevice& bmic, ConcreteSCSIDevice& scsi,
                                                 unsigned char const& box, unsigned char count,
                                                 const unsigned short* numbers) {
    Core::OperationReturn result(Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS);
    DevicePtr controller = arrayControllerFinder(parent.getDevicePtr());
    PhysicalDeviceIterator devices(scsi);
    if (devices.size(kExpanderCategory) == 0)
        return result;
    const std::vector<std::string> handles(devices.begin(kExpanderCategory), devices.end(kExpanderCategory));
    for (std::vector<std::string>::const_iterator h = handles.begin(); h != handles.end() && result; ++h) {
        Schema::Expander* expander = new Schema::Expander(*h);
        DevicePtr held(expander);
        const unsigned short number = expander->bmicIndex();
        const bool listed = count != 0 && numbers != nullptr;
        if (listed && std::find(numbers, numbers + count, number) == numbers + count)
            continue;
        Schema::PhysicalDrive::StatusBuffer status;
        result = Schema::PhysicalDrive::identifyPhysicalDrive(controller, bmic, number, status);
        if (!result)
            break;
        const Discovery::IdentifyAnswer p = Payload::typed(status);
        if (!listed && p.value(Status::bBoxIndex) != box)
            continue;
        publishIdentity(*expander, p, controller);
        parent.receive(held);
    }
    return result;
}

} // namespace Operations
