// The RAID levels a controller offers with their strip sizes, and the
// minimum strip sizes it publishes.

#include "core/DeviceFinder.h"
#include "storage/operations/controller/ControllerInfoPublishing.h"
#include "storage/operations/controller/ReadArrayControllerInfo.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace LDN = Interface::StorageMod::LogicalDrive;
namespace CAP = Interface::ZELTMod::Capability;
using namespace ControllerInfo;

// Defaults in blocks by level group, the cap on the RAID 0/1 maximum and the
// parity maxima used when the controller gives no RAID 0/1 maximum.
struct StripRule {
    const char* names[2];
    const char* families[6];
    const char* mirror;
    const char* raid5;
    const char* raid6;
    const char* raid50;
    unsigned short cap01;
    unsigned short parityFallback;
};
const StripRule kRules[] = {
    {{AC::ATTR_VALUE_CONTROLLER_NAME_MDL036}, {}, "256", "128", "32", "32", 512, 512},
    {{}, {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSTREL, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_JUVREL}, "512", "128", "128", "32", 512, 512},
    {{}, {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GRULVEN}, "512", "512", "512", "512", 512, 512},
    {{},
     {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MILTROVA,
      AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN,
      AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OEM1, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SORVANI},
     "512", "512", "512", "512", 2048, 512},
    {{AC::ATTR_VALUE_CONTROLLER_NAME_MDL025},
     {AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_WENDRAKE, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZJM_QUELLOR,
      AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_BEXWITH},
     "256", "128", "32", "32", 512, 512},
};
const StripRule kOtherControllers = {{}, {}, "256", "32", "32", "32", 512, 128};

bool listed(const char* const* texts, std::size_t count, const std::string& text) {
    for (std::size_t i = 0; i < count; ++i)
        if (texts[i] != nullptr && text == texts[i])
            return true;
    return false;
}

// The name MDL036 first, then the families in table order, then the name MDL025.
const StripRule& ruleFor(const std::string& name, const std::string& family) {
    if (listed(kRules[0].names, 2, name))
        return kRules[0];
    for (const StripRule& rule : kRules)
        if (listed(rule.families, 6, family))
            return rule;
    return listed(kRules[4].names, 2, name) ? kRules[4] : kOtherControllers;
}

// A value held as an unsigned 16-bit number, else 0.
unsigned short wordOf(const Core::Device& device, const char* name) {
    if (!device.hasAttribute(name))
        return 0;
    return static_cast<std::uint16_t>(device.getPublicValueFor(name));
}

Common::shared_ptr<Core::Capability> classOf(const char* attribute) {
    return Common::shared_ptr<Core::Capability>(new CapabilityClass(
        Core::AttributeValue(attribute), Core::AttributeValue(CAP::ATTR_VALUE_INSTANCE_TYPE_STRING),
        Core::AttributeValue(CAP::ATTR_VALUE_CARDINALITY_SINGLE), Core::AttributeValue(CAP::ATTR_VALUE_ACTION_NONE),
        Core::AttributeValue(CAP::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
}

bool isArrayControllerSystem(const Common::shared_ptr<Core::Device>& system) {
    return system.get() != nullptr && system->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                                                AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
}

} // namespace

Common::shared_ptr<Core::Capability> ReadArrayControllerInfo::getCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Device> system = device.get() ? storageSystemFinder(device) : device;
    Schema::ArrayController* controller = dynamic_cast<Schema::ArrayController*>(device.get());
    if (isArrayControllerSystem(system) && controller != nullptr && controller->isDravinMode())
        return getRaidCapabilityPtr(device);
    return Common::shared_ptr<Core::Capability>(new Core::Capability());
}

Common::shared_ptr<Core::Capability> ReadArrayControllerInfo::getRaidCapabilityPtr(Common::shared_ptr<Core::Device> device) {
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Device> system = device.get() ? storageSystemFinder(device) : device;
    Schema::ArrayController* controller = isArrayControllerSystem(system)
                                              ? dynamic_cast<Schema::ArrayController*>(system.get())
                                              : nullptr;
    if (controller == nullptr)
        return root;
    const StripRule& rule = ruleFor(controller->getValueFor(AC::ATTR_NAME_CONTROLLER_NAME),
                                    controller->getValueFor(AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY));
    unsigned short max01 = wordOf(*controller, AC::ATTR_NAME_RAID_01_STRIPE_SIZE);
    unsigned short max45 = wordOf(*controller, AC::ATTR_NAME_RAID_45_STRIPE_SIZE);
    unsigned short max6 = wordOf(*controller, AC::ATTR_NAME_RAID_6_STRIPE_SIZE);
    if (max01 == 0) {
        max01 = 512;
        max45 = max6 = rule.parityFallback;
    } else {
        max01 = std::min(max01, rule.cap01);
        max45 = std::min<unsigned short>(max45, 2048);
        max6 = std::min<unsigned short>(max6, 2048);
    }
    unsigned short min01 = 16, minParity = 16;
    if (controller->hasAttributeAndIsTrue(AC::ATTR_NAME_MIN_STRIP_SIZE_SUPPORTED)) {
        if (controller->hasAttribute(AC::ATTR_NAME_MIN_RAID_0_1_STRIP_SIZE))
            min01 = wordOf(*controller, AC::ATTR_NAME_MIN_RAID_0_1_STRIP_SIZE);
        if (controller->hasAttribute(AC::ATTR_NAME_MIN_PARITY_STRIP_SIZE))
            minParity = wordOf(*controller, AC::ATTR_NAME_MIN_PARITY_STRIP_SIZE);
    }
    Common::shared_ptr<Core::Capability> raid = classOf(LDN::ATTR_NAME_RAID);
    root->Subscribe(raid);
    const bool raid56 = controller->allowRAID56();
    const bool nway = controller->allowNWayMirror();
    struct Level {
        const char* value;
        bool offered;
        bool parity;
        unsigned short maximum;
        const char* defaultSize;
    };
    const Level levels[] = {
        {LDN::ATTR_VALUE_RAID_0, true, false, max01, rule.mirror},
        {LDN::ATTR_VALUE_RAID_1, true, false, max01, rule.mirror},
        {LDN::ATTR_VALUE_RAID_1TRV, nway, false, max01, rule.mirror},
        {LDN::ATTR_VALUE_RAID_10, true, false, max01, rule.mirror},
        {LDN::ATTR_VALUE_RAID_10TRV, nway, false, max01, rule.mirror},
        {LDN::ATTR_VALUE_RAID_5, raid56 && controller->RAID5Supported(), true, max45, rule.raid5},
        {LDN::ATTR_VALUE_RAID_6, raid56 && controller->hasAttributeAndIsTrue(AC::ATTR_NAME_IS_RQX_SUPPORTED), true, max6,
         rule.raid6},
        {LDN::ATTR_VALUE_RAID_50, raid56, true, max45, rule.raid50},
        {LDN::ATTR_VALUE_RAID_60, raid56, true, max6, rule.raid50},
    };
    for (const Level& level : levels)
        if (level.offered)
            publishStripInfo(raid, level.value, level.parity ? minParity : min01, level.maximum, level.defaultSize);
    return root;
}

// A minimum of 0 never grows by doubling: it counts as 16 blocks.
void ReadArrayControllerInfo::publishStripInfo(Common::shared_ptr<Core::Capability>& raidClass, const char* level,
                                               unsigned short minimum, unsigned short maximum,
                                               const std::string& defaultSize) {
    Common::shared_ptr<Core::Capability> instance(new CapabilityInstance(Core::AttributeValue(level), false, false));
    raidClass->Subscribe(instance);
    Common::shared_ptr<Core::Capability> blocks = classOf(LDN::ATTR_NAME_STRIPE_SIZE);
    Common::shared_ptr<Core::Capability> kib = classOf(LDN::ATTR_NAME_STRIPE_SIZE_KB);
    instance->Subscribe(blocks);
    instance->Subscribe(kib);
    for (std::uint32_t v = minimum == 0 ? 16u : minimum; v <= maximum; v *= 2) {
        const bool isDefault = Conversion::toString(static_cast<unsigned int>(v)) == defaultSize;
        blocks->Subscribe(Common::shared_ptr<Core::Capability>(
            new CapabilityInstance(Core::AttributeValue(static_cast<std::uint32_t>(v)), isDefault, false)));
        kib->Subscribe(Common::shared_ptr<Core::Capability>(
            new CapabilityInstance(Core::AttributeValue(static_cast<std::uint32_t>(v / 2)), isDefault, false)));
    }
}

void ReadArrayControllerInfo::publishMinStripSize(Schema::ArrayController& controller, const Identify& identify) {
    if (!controller.hasAttributeAndIsTrue(AC::ATTR_NAME_MIN_STRIP_SIZE_SUPPORTED))
        return;
    Payload::Typed<ID> id = identifyOf(identify);
    store(controller, AC::ATTR_NAME_MIN_RAID_0_1_STRIP_SIZE,
          Core::AttributeValue(static_cast<std::uint16_t>(id.value(ID::wMinRAID01StripSize))));
    store(controller, AC::ATTR_NAME_MIN_PARITY_STRIP_SIZE,
          Core::AttributeValue(static_cast<std::uint16_t>(id.value(ID::wMinParityStripSize))));
}

} // namespace Operations
