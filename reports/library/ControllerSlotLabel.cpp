#include "reports/library/ControllerSlotLabel.h"

#include "storage/discovery/DiscoveryNames.h"

namespace VEKSDL_PRIVATE {

namespace AC = Interface::StorageMod::ArrayController;

void _GetControllerSlotLocationAndLabel(Common::shared_ptr<Core::Device> controller, bool& embedded,
                                        std::string& slot, std::string& location, std::string& label) {
    embedded = false;
    slot.clear();
    location = "Unknown";
    label.clear();
    if (!controller || !controller->hasAttribute(AC::ATTR_NAME_MARKETING_NAME) ||
        !controller->hasAttribute(AC::ATTR_NAME_SLOT))
        return;
    const std::string m = controller->getValueFor(AC::ATTR_NAME_MARKETING_NAME);
    const std::string s = controller->getValueFor(AC::ATTR_NAME_SLOT);
    if (s == AC::ATTR_VALUE_SLOT_UNKNOWN) {
        label = m + " in Unknown Slot";
        return;
    }
    const bool bay = controller->hasAttribute(AC::ATTR_NAME_BLADE_SLOT) &&
                     !controller->hasAttributeAndIs(AC::ATTR_NAME_BLADE_SLOT, "0");
    const std::string b = controller->getValueFor(AC::ATTR_NAME_BLADE_SLOT);
    embedded = s == "0";
    if (embedded && bay) {
        slot = b + ":0";
        location = "Blade Bay " + b + " Embedded (Slot 0)";
        label = m + " in Blade Bay " + b + " : Embedded (Slot 0)";
    } else if (embedded) {
        slot = "0";
        location = "Embedded";
        label = "Embedded " + m + " (Slot 0)";
    } else if (bay) {
        slot = b + ":" + s;
        location = "Blade Bay " + b + " : Slot " + s;
        label = m + " in Blade Bay " + b + " : Slot " + s;
    } else {
        slot = s;
        location = "Slot " + s;
        label = m + " in Slot " + s;
    }
}

} // namespace VEKSDL_PRIVATE
