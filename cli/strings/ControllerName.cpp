/*
 * Builds the printed name of the controller a device belongs to. A host bus adapter is named
 * directly; any other device is first traced to its controller, whose type then picks the array or
 * the adapter wording. Array names grow from left to right: slot phrase, location, mode. The
 * patterns come from the mapper passed in, and model, bay and slot are filled into them.
 */
#include "cli/strings/ControllerName.h"

#include "cli/strings/DisplayStringKeys.h"
#include "common/DeviceNames.h"
#include "storage/schema/PublishedNames.h"

namespace QTMCOMMON {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
namespace HBA = Interface::StorageMod::HostBusAdapter;

typedef Common::shared_ptr<Core::Device> DevicePtr;

// The blade bay number; "0" when the controller is not in a blade bay.
const char* const kBladeSlot = "ATTR_NAME_BLADE_SLOT";

bool isType(const DevicePtr& device, const char* type) {
    return device->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE, type);
}

// The description goes into the pattern as it is, never looked up.
std::string adapterName(const DevicePtr& adapter, StringMapper& mapper) {
    const std::string name = mapper.LoadStr(ATTR_VALUE_TYPE_HBA);
    if (!adapter->hasAttribute(HBA::ATTR_NAME_MARKETING_NAME))
        return name;
    // The NVMe name replaces even an empty marketing name, since the test for empty comes last; an
    // adapter without the attribute has already left with the plain type name.
    std::string description = adapter->getValueFor(HBA::ATTR_NAME_MARKETING_NAME);
    if (adapter->hasAttributeAndIs(AC::ATTR_NAME_ADAPTER_TYPE, HBA::ATTR_VALUE_ADAPTER_TYPE_NVME))
        description = VEKCOMMON::strCommonNVMeContainerName;
    return description.empty() ? name : mapper.LoadParmStr(STR_NON_DRAVIN_CONTROLLER_NAME, description);
}

std::string slotPhrase(const DevicePtr& controller, const std::string& model, StringMapper& mapper) {
    const std::string slot = controller->getValueFor(AC::ATTR_NAME_SLOT);
    if (slot == AC::ATTR_VALUE_SLOT_UNKNOWN)
        return mapper.LoadParmStr(STR_CONTROLLER_NAME_UNKNOWN_SLOT, model);
    // Blade wording needs the bay attribute and a value other than "0"; bay below is used only
    // then.
    const bool inBlade = controller->hasAttribute(kBladeSlot) && controller->getValueFor(kBladeSlot) != "0";
    const std::string bay = controller->getValueFor(kBladeSlot);
    // Slot "0" means embedded, and in a blade that pattern gets just model and bay. Bay "2" with
    // slot "3" instead passes model, "2", "3" in that order.
    if (slot == "0")
        return inBlade ? mapper.LoadParmStr(STR_CONTROLLER_NAME_BLADE_EMBEDDED_SLOT, model, bay)
                       : mapper.LoadParmStr(STR_CONTROLLER_NAME_EMBEDDED_SLOT, model, slot);
    return inBlade ? mapper.LoadParmStr(STR_CONTROLLER_NAME_BLADE_SLOT, model, bay, slot)
                   : mapper.LoadParmStr(STR_CONTROLLER_NAME_SLOT, model, slot);
}

// " (cabinet,cell,I/O cabinet,I/O bay,I/O chassis)", only when all five are there.
std::string locationSuffix(const DevicePtr& controller) {
    static const char* const parts[] = {AC::ATTR_NAME_CABINET, AC::ATTR_NAME_CELL, AC::ATTR_NAME_IO_CABINET,
                                        AC::ATTR_NAME_IO_BAY, AC::ATTR_NAME_IO_CHASSIS};
    std::string suffix;
    for (const char* part : parts) {
        // One missing part drops what was gathered so far; values 1 to 5 give " (1,2,3,4,5)".
        if (!controller->hasAttribute(part))
            return std::string();
        suffix += (suffix.empty() ? " (" : ",") + controller->getValueFor(part);
    }
    return suffix + ")";
}

std::string arrayControllerName(const DevicePtr& controller, const DevicePtr& device, std::string name,
                                StringMapper& mapper) {
    // The mode is asked of the device passed in, not of its controller. It is added even when no
    // slot is reported and the name stays at the unknown text it arrived with.
    const std::string mode = VEKCOMMON::GetControllerModeString(device);
    if (controller->hasAttribute(AC::ATTR_NAME_SLOT))
        name = slotPhrase(controller, mapper.LoadStr(controller->getValueFor(AC::ATTR_NAME_MARKETING_NAME)), mapper) +
               locationSuffix(controller);
    if (!mode.empty())
        name += " (" + mode + ")";
    return name;
}

} // namespace

std::string GetControllerName(Common::shared_ptr<Core::Device> device, Common::shared_ptr<StringMapper> mapper) {
    const std::string unknown = mapper->LoadStr(STR_UNKNOWN_CONTROLLER);
    // Tested before GetController, so an adapter passed in is not sent through that lookup.
    if (isType(device, HBA::ATTR_VALUE_TYPE_HBA))
        return adapterName(device, *mapper);
    const DevicePtr controller = VEKCOMMON::GetController(device);
    if (isType(controller, AC::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) ||
        isType(controller, Interface::StorageMod::FailedArrayController::ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER))
        return arrayControllerName(controller, device, unknown, *mapper);
    if (isType(controller, HBA::ATTR_VALUE_TYPE_HBA))
        return adapterName(controller, *mapper);
    return unknown;
}

} // namespace QTMCOMMON
