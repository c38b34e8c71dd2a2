// Where a controller sits and the labels that name it on detail pages.

#include "browsing/details/SALDetailPages.h"

namespace VEKSAL_PRIVATE {

namespace {

// How the slot reads: the location key, the label key and which of the
// blade slot and slot follow the name.
struct SlotForm {
    const char* location;
    const char* label;
    bool embedded;
    bool blade;
    bool slot;
};

const SlotForm unknownSlot = {"STR_CONTROLLER_LOCATION_UNKNOWN", "STR_CONTROLLER_NAME_UNKNOWN_SLOT", false, false, false};
const SlotForm bladeEmbedded = {"STR_CONTROLLER_LOCATION_BLADE_EMBEDDED", "STR_CONTROLLER_NAME_BLADE_EMBEDDED_SLOT", true,
                                true, false};
const SlotForm embeddedSlot = {"STR_CONTROLLER_LOCATION_EMBEDDED", "STR_CONTROLLER_NAME_EMBEDDED_SLOT", true, false, false};
// Slot "0b" counts as embedded but keeps the plain slot texts and shows its slot, so its location
// reads "STR_CONTROLLER_LOCATION_SLOT|0b".
const SlotForm embeddedBSlot = {"STR_CONTROLLER_LOCATION_SLOT", "STR_CONTROLLER_NAME_SLOT", true, false, true};
const SlotForm bladeSlot = {"STR_CONTROLLER_LOCATION_BLADE_SLOT", "STR_CONTROLLER_NAME_BLADE_SLOT", false, true, true};
const SlotForm plainSlot = {"STR_CONTROLLER_LOCATION_SLOT", "STR_CONTROLLER_NAME_SLOT", false, false, true};

// The unknown value is tested first, so a blade slot has no effect on it. The result refers to one
// of the constants above, so the caller may keep the reference.
const SlotForm& slotForm(const std::string& slot, bool hasBlade) {
    if (slot == "ATTR_VALUE_SLOT_UNKNOWN")
        return unknownSlot;
    if (slot == "0")
        return hasBlade ? bladeEmbedded : embeddedSlot;
    if (slot == "0b")
        return embeddedBSlot;
    return hasBlade ? bladeSlot : plainSlot;
}

} // namespace

void _GetControllerLocationAndLabel(Common::shared_ptr<Core::Device> controller, bool& embedded, std::string& location,
                                    std::string& label, std::string& marketingLabel) {
    // These values stand when the slot or the controller name is missing and the function returns
    // early.
    embedded = false;
    location = "STR_CONTROLLER_LOCATION_UNKNOWN";
    label.clear();
    if (!controller->hasAttribute("ATTR_NAME_SLOT") || !controller->hasAttribute("ATTR_NAME_CONTROLLER_NAME"))
        return;
    const std::string slot = controller->getValueFor("ATTR_NAME_SLOT");
    const std::string name = controller->getValueFor("ATTR_NAME_CONTROLLER_NAME");
    const std::string marketing = controller->getValueFor("ATTR_NAME_MARKETING_NAME");
    // A blade slot stored as "0" counts as no blade, the same as a missing attribute.
    const bool hasBlade = controller->hasAttribute("ATTR_NAME_BLADE_SLOT") &&
                          controller->getValueFor("ATTR_NAME_BLADE_SLOT") != "0";
    const SlotForm& form = slotForm(slot, hasBlade);
    // The blade slot goes before the slot: blade slot 2 and slot 3 give "|2|3", and the location
    // becomes "STR_CONTROLLER_LOCATION_BLADE_SLOT|2|3".
    std::string where;
    if (form.blade)
        where += "|" + controller->getValueFor("ATTR_NAME_BLADE_SLOT");
    if (form.slot)
        where += "|" + slot;
    embedded = form.embedded;
    // The brackets make a std::string first, since two plain character pointers cannot be added.
    // The name comes before the slot numbers, as in "STR_CONTROLLER_NAME_SLOT|name|3".
    label = form.label + ("|" + name) + where;
    marketingLabel = form.label + ("|" + marketing) + where;
    location = form.location + where;
}

} // namespace VEKSAL_PRIVATE
