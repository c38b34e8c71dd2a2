/*
 * Checks how a controller's name, slot and blade bay attributes turn into an embedded flag, a slot
 * text, a location and a label. A helper builds a device that carries just the attributes a table
 * row gives. The test hands that device to the function and compares its four outputs with the
 * row.
 */
#include <gtest/gtest.h>

#include <string>

#include "reports/library/ControllerSlotLabel.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/schema/ArrayController.h"

namespace {

namespace AC = Interface::StorageMod::ArrayController;

// A null argument leaves its attribute off the device, while an empty string is received as an
// attribute with an empty value. The table relies on the difference: a null slot gives the
// location "Unknown", an empty one "Slot ".
Common::shared_ptr<Core::Device> controller(const char* name, const char* slot, const char* bay) {
    Common::shared_ptr<Core::Device> c(new Schema::ArrayController("h", false, 32, 128, "X"));
    const std::pair<const char*, const char*> kAttributes[] = {
        {AC::ATTR_NAME_MARKETING_NAME, name}, {AC::ATTR_NAME_SLOT, slot}, {AC::ATTR_NAME_BLADE_SLOT, bay}};
    for (const auto& a : kAttributes)
        if (a.second)
            c->Receive(Core::Attribute(a.first, Core::AttributeValue(std::string(a.second))));
    return c;
}

TEST(ControllerSlotLabel, RowsBySlotAndBladeBay) {
    const struct {
        const char* name;
        const char* slot;
        const char* bay;
        bool embedded;
        const char* slotText;
        const char* location;
        const char* label;
    } kCases[] = {
        {"Q9", nullptr, nullptr, false, "", "Unknown", ""},
        {nullptr, "3", nullptr, false, "", "Unknown", ""},
        {"Q9", "ATTR_VALUE_SLOT_UNKNOWN", "2", false, "", "Unknown", "Q9 in Unknown Slot"},
        {"Q9", "0", "2", true, "2:0", "Blade Bay 2 Embedded (Slot 0)", "Q9 in Blade Bay 2 : Embedded (Slot 0)"},
        {"Q9", "0", "0", true, "0", "Embedded", "Embedded Q9 (Slot 0)"},
        {"Q9", "0", nullptr, true, "0", "Embedded", "Embedded Q9 (Slot 0)"},
        {"Q9", "3", "2", false, "2:3", "Blade Bay 2 : Slot 3", "Q9 in Blade Bay 2 : Slot 3"},
        {"Q9", "00", nullptr, false, "00", "Slot 00", "Q9 in Slot 00"},
        {"Q9", "", nullptr, false, "", "Slot ", "Q9 in Slot "},
        {"", "4", nullptr, false, "4", "Slot 4", " in Slot 4"},
    };
    for (const auto& c : kCases) {
        // The outputs start with values that differ from the expected texts, so an output the
        // function forgets to set fails even where a row expects an empty string.
        bool embedded = true;
        std::string slot = "old", location = "old", label = "old";
        VEKSDL_PRIVATE::_GetControllerSlotLocationAndLabel(controller(c.name, c.slot, c.bay), embedded, slot, location,
                                                           label);
        // Nulls are shown as "-", since a std::string must not be built from a null pointer.
        SCOPED_TRACE(std::string(c.slot ? c.slot : "-") + "/" + (c.bay ? c.bay : "-"));
        EXPECT_EQ(embedded, c.embedded);
        EXPECT_EQ(slot, c.slotText);
        EXPECT_EQ(location, c.location);
        EXPECT_EQ(label, c.label);
    }
}

} // namespace
