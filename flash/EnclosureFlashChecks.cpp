#include "flash/EnclosureFlashChecks.h"

#include <string>

#include "flash/FlashModNames.h"
#include "flash/FlashProductInfo.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace HBA = Interface::StorageMod::HostBusAdapter;
namespace FR = Interface::FlashMod::UnavailableOperationReason;
namespace Reason = Interface::ZELTMod::UnavailableOperationReason;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;

} // namespace

const ControllerFirmwareRule kEnclosureFlashFirmwareRules[] = {
    {AC::ATTR_NAME_CONTROLLER_NAME, AC::ATTR_VALUE_CONTROLLER_NAME_MDL025, 1.72f},
    {AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_WENDRAKE, 1.94f},
    {AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GRULVEN, 1.54f},
    {AC::ATTR_NAME_CONTROLLER_NAME, AC::ATTR_VALUE_CONTROLLER_NAME_MDL045, 2.49f},
    {AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZJM_QUELLOR, 1.54f},
    {AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX, 0.02f},
    {AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MILTROVA, 0.01f},
    {AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH, kAnyControllerFirmware},
    {AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN, kAnyControllerFirmware},
    {AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OEM1, kAnyControllerFirmware},
    {AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SORVANI, kAnyControllerFirmware},
};

const std::size_t kEnclosureFlashFirmwareRuleCount =
    sizeof kEnclosureFlashFirmwareRules / sizeof kEnclosureFlashFirmwareRules[0];

bool controllerFirmwareAllows(const Common::shared_ptr<Core::Device>& controller, const ControllerFirmwareRule* rules,
                              std::size_t count) {
    const bool hasVersion = controller->hasAttribute(AC::ATTR_NAME_FIRMWARE_VERSION);
    const float version =
        hasVersion ? firmwareNumber(controller->getValueFor(AC::ATTR_NAME_FIRMWARE_VERSION)) : 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const ControllerFirmwareRule& rule = rules[i];
        const bool isName = std::string(rule.attribute) == AC::ATTR_NAME_CONTROLLER_NAME;
        // Without a firmware version the name is not read.
        const std::string value = isName && !hasVersion ? std::string() : controller->getValueFor(rule.attribute);
        if (value == rule.value && (rule.minimum == kAnyControllerFirmware || !(version < rule.minimum)))
            return true;
    }
    return false;
}

void judgeControllerFirmware(const Common::shared_ptr<Core::Device>& system, const ControllerFirmwareRule* rules,
                             std::size_t count, Core::FilterReturn& verdict) {
    // No storage system, or a failed controller: no firmware to judge.
    const Common::shared_ptr<Core::Device> controller =
        system ? Schema::findFirstDown(system, TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) : Common::shared_ptr<Core::Device>();
    if (!controller)
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
    else if (!controllerFirmwareAllows(controller, rules, count))
        verdict = FR::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE;
}

bool isArrayControllerSystem(const Common::shared_ptr<Core::Device>& system) {
    return system && system->hasAttributeAndIs(TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
}

bool isAdapterSystem(const Common::shared_ptr<Core::Device>& system) {
    return system && system->hasAttributeAndIs(TYPE, HBA::ATTR_VALUE_TYPE_HBA);
}

bool judgeEnclosureSystem(const Common::shared_ptr<Core::Device>& system, Core::FilterReturn& verdict) {
    if (isAdapterSystem(system) && !system->hasAttributeAndIs(HBA::ATTR_NAME_ADAPTER_TYPE, HBA::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA)) {
        verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        return false;
    }
    if (isArrayControllerSystem(system)) {
        // The activation test comes before the status test.
        FilterOFAStatus activation(1);
        FilterControllerStatus status;
        verdict = chainFilters({&activation, &status}, system);
    }
    return static_cast<bool>(verdict);
}

} // namespace Operations
