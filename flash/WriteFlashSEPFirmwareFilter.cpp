// Where the enclosure processor flash is offered: on a processor the model
// and firmware checks decide, on a controller or adapter at least one
// processor below must pass them; the storage system above is judged
// first, and a controller's own firmware level last.

#include "core/Filter.h"
#include "flash/FlashModNames.h"
#include "flash/WriteFlashSEPFirmware.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/ControllerFilters.h"
#include "storage/operations/ControllerInfoNames.h"
#include "storage/schema/Finders.h"

namespace Operations {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace HBA = Interface::StorageMod::HostBusAdapter;
namespace FR = Interface::FlashMod::UnavailableOperationReason;
namespace Reason = Interface::ZELTMod::UnavailableOperationReason;
typedef Common::shared_ptr<Core::Device> DevicePtr;

const char* const TYPE = Interface::ZELTMod::Device::ATTR_NAME_TYPE;
const char* const SEP_TYPE = Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP;

// A controller name or firmware family and the controller firmware it
// needs; a negative minimum needs none.
struct FirmwareRule {
    const char* attribute;
    const char* value;
    float minimum;
};

const float kAny = -1.0f;

const FirmwareRule kFirmwareRules[] = {
    {AC::ATTR_NAME_CONTROLLER_NAME, AC::ATTR_VALUE_CONTROLLER_NAME_MDL025, 1.72f},
    {AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_WENDRAKE, 1.94f},
    {AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GRULVEN, 1.54f},
    {AC::ATTR_NAME_CONTROLLER_NAME, AC::ATTR_VALUE_CONTROLLER_NAME_MDL045, 2.49f},
    {AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZJM_QUELLOR, 1.54f},
    {AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OMBRIX, 0.02f},
    {AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MILTROVA, 0.01f},
    {AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_CRANETH, kAny},
    {AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TEVRIN, kAny},
    {AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OEM1, kAny},
    {AC::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SORVANI, kAny},
};

// The controller's firmware is recent enough for processor flashing.
bool controllerFirmwareAllows(const DevicePtr& controller) {
    const bool hasVersion = controller->hasAttribute(AC::ATTR_NAME_FIRMWARE_VERSION);
    const float version =
        hasVersion ? firmwareNumber(controller->getValueFor(AC::ATTR_NAME_FIRMWARE_VERSION)) : 0.0f;
    for (const FirmwareRule& rule : kFirmwareRules) {
        const bool isName = std::string(rule.attribute) == AC::ATTR_NAME_CONTROLLER_NAME;
        // Without a firmware version the name is not read.
        const std::string value = isName && !hasVersion ? std::string() : controller->getValueFor(rule.attribute);
        if (value == rule.value && (rule.minimum == kAny || !(version < rule.minimum)))
            return true;
    }
    return false;
}

class WriteFlashSEPFirmwareFilter : public Core::Filter {
protected:
    Core::FilterReturn applyImpl(DevicePtr device) const override {
        Core::FilterReturn verdict;
        const DevicePtr system = storageSystemFinder(device);
        const bool isController = system && system->hasAttributeAndIs(TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
        const bool isAdapter = system && system->hasAttributeAndIs(TYPE, HBA::ATTR_VALUE_TYPE_HBA);
        const std::string type = device->getValueFor(TYPE);
        if (isAdapter && !system->hasAttributeAndIs(HBA::ATTR_NAME_ADAPTER_TYPE, HBA::ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA)) {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            return verdict;
        }
        if (isController) {
            // The activation test comes before the status test.
            FilterOFAStatus activation(1);
            FilterControllerStatus status;
            verdict = chainFilters({&activation, &status}, system);
            if (!verdict)
                return verdict;
        }
        if (type == SEP_TYPE) {
            if (const char* reason = sepFlashRefusal(device))
                verdict = reason;
        } else if (type == AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER || type == HBA::ATTR_VALUE_TYPE_HBA) {
            Core::DeviceList seps;
            Schema::findDown(device, TYPE, SEP_TYPE, seps);
            bool flashable = false;
            for (Core::DeviceList::iterator s = seps.begin(); s != seps.end() && !flashable; ++s)
                flashable = sepFlashRefusal(*s) == nullptr;
            if (!flashable)
                verdict = FR::ATTR_VALUE_UNAVAILABLE_REASON_SEP_FIRMWARE_BELOW_MINIMUM_REVISION;
        } else {
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
            return verdict;
        }
        if (isAdapter || !verdict)
            return verdict;
        // No storage system, or a failed controller: no firmware to judge.
        const DevicePtr controller = system ? Schema::findFirstDown(system, TYPE, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) : DevicePtr();
        if (!controller)
            verdict = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        else if (!controllerFirmwareAllows(controller))
            verdict = FR::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE;
        return verdict;
    }
};

} // namespace

Common::shared_ptr<Core::Filter> makeWriteFlashSEPFirmwareFilter() {
    return Common::shared_ptr<Core::Filter>(new WriteFlashSEPFirmwareFilter());
}

} // namespace Operations
