// What the enclosure processor flash offers: on a controller or adapter the
// flashable processors below by product and by unique id, the firmware
// file, the parallel limit and serial or parallel; on a processor the
// firmware file. The reset-capable products carry their reset and hot-plug
// options.

#include "flash/FlashArguments.h"
#include "flash/FlashModNames.h"
#include "flash/WriteFlashSEPFirmware.h"
#include "foundation/Conversion.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/root/ArgumentCapability.h"
#include "storage/schema/Finders.h"
#include "storage/schema/SepUtils.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace Cap = Interface::ZELTMod::Capability;
namespace FSEP = Interface::FlashMod::SEP;
typedef Common::shared_ptr<Core::Capability> Node;
typedef Common::shared_ptr<Core::Device> DevicePtr;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
const char* const UNIQUE_ID = Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID;

Node argumentClass(const char* name, const char* instanceType, const char* cardinality, const char* range) {
    return Node(new CapabilityClass(Core::AttributeValue(std::string(name)), Core::AttributeValue(std::string(instanceType)),
                                    Core::AttributeValue(std::string(cardinality)),
                                    Core::AttributeValue(std::string(Cap::ATTR_VALUE_ACTION_ABSOLUTE)),
                                    Core::AttributeValue(std::string(range))));
}

bool hasChildren(const Node& node) { return node->beginChild() != node->endChild(); }

} // namespace

void WriteFlashSEPFirmware::setFlashOption(Common::shared_ptr<Core::Capability> node, std::string productId, bool hotplug) {
    if (!isResetCapableProduct(productId))
        return;
    Node reset = stringArgumentClass(FSEP::ATTR_NAME_RESET_SEP);
    offerValue(*reset, FSEP::ATTR_VALUE_RESET_SEP_TRUE, false, false);
    offerValue(*reset, FSEP::ATTR_VALUE_RESET_SEP_FALSE, true, false);
    node->Subscribe(reset);
    if (!hotplug)
        return;
    Node events = stringArgumentClass(FSEP::ATTR_NAME_DISABLE_HOTPLUG_EVENTS);
    offerValue(*events, FSEP::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_TRUE, true, false);
    offerValue(*events, FSEP::ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_FALSE, false, false);
    node->Subscribe(events);
}

Common::shared_ptr<Core::Capability> WriteFlashSEPFirmware::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    const DevicePtr system = storageSystemFinder(device);
    const bool underController = system && system->hasAttributeAndIs(TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    const Node file = OpenArgumentClass(FSEP::ATTR_NAME_FIRMWARE_FILE_NAME, Cap::ATTR_VALUE_INSTANCE_TYPE_FILE, "", true);
    Node root(new Core::Capability());
    const std::string type = device->getValueFor(TYPE);
    if (type != AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER && type != Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA) {
        root->Subscribe(file);
        setFlashOption(root, getFlashProductID(device), underController);
        return root;
    }
    const Node products = stringArgumentClass(Interface::StorageMod::SEP::ATTR_NAME_PRODUCT_ID);
    const Node uniqueIds = argumentClass(UNIQUE_ID, Cap::ATTR_VALUE_INSTANCE_TYPE_DEVICE, Cap::ATTR_VALUE_CARDINALITY_MULTIPLE,
                                         Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    const Node parallel = argumentClass(FSEP::ATTR_NAME_MAX_SEPS_PARALLEL_FLASHABLE, Cap::ATTR_VALUE_INSTANCE_TYPE_NUMERIC,
                                        Cap::ATTR_VALUE_CARDINALITY_SINGLE, Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN);
    const Node flashType = stringArgumentClass(FSEP::ATTR_NAME_FLASH_TYPE);

    Core::DeviceList seps;
    Schema::findDown(device, TYPE, Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP, seps);
    Common::map<std::string, std::uint16_t> perProduct;
    for (Core::DeviceList::iterator s = seps.begin(); s != seps.end(); ++s)
        ++perProduct[SepUtils::getProductId(*s)];
    std::uint16_t total = 0;
    for (Common::map<std::string, std::uint16_t>::iterator p = perProduct.begin(); p != perProduct.end(); ++p) {
        std::uint16_t flashable = 0;
        for (Core::DeviceList::iterator s = seps.begin(); s != seps.end(); ++s) {
            if (SepUtils::getProductId(*s) != p->first || sepFlashRefusal(*s) != nullptr)
                continue;
            offerValue(*uniqueIds, (*s)->getValueFor(UNIQUE_ID), false, false);
            ++flashable;
        }
        if (flashable == p->second)
            setFlashOption(offerValue(*products, p->first, false, false), p->first, underController);
        total = static_cast<std::uint16_t>(total + flashable);
    }
    if (hasChildren(products)) {
        offerValue(*products, "UNKNOWN", false, false);
        root->Subscribe(products);
    }
    if (hasChildren(uniqueIds))
        root->Subscribe(uniqueIds);
    if (!hasChildren(products) && !hasChildren(uniqueIds))
        return root;
    root->Subscribe(file);
    parallel->Subscribe(Node(new CapabilityInstance(Core::AttributeValue(static_cast<std::uint16_t>(0)), true, false)));
    Core::AttributePublisher::Publish(*parallel, Cap::ATTR_NAME_MAXIMUM_VALUE, Conversion::toString(static_cast<unsigned int>(total)));
    Core::AttributePublisher::Publish(*parallel, Cap::ATTR_NAME_MINIMUM_VALUE, std::string("0"));
    root->Subscribe(parallel);
    offerValue(*flashType, FSEP::ATTR_VALUE_FLASH_TYPE_SERIAL, true, true);
    offerValue(*flashType, FSEP::ATTR_VALUE_FLASH_TYPE_PARALLEL, false, false);
    root->Subscribe(flashType);
    return root;
}

} // namespace Operations
