// Controller names on hand-built trees: slot phrases, blade bays, cabinet
// locations, modes, host bus adapters, and devices below a controller.

#include <gtest/gtest.h>

#include <string>

#include "cli/strings/CLIStringMapper.h"
#include "cli/strings/ControllerName.h"
#include "tests/common/DeviceFixtures.h"

namespace {

using namespace DeviceFixtures;
namespace AC = Interface::StorageMod::ArrayController;
namespace HBA = Interface::StorageMod::HostBusAdapter;

// Derives display names for controllers and for devices below them, and compares them with the
// full expected text. Trees are put together from attribute lists, and nameOf() runs
// GetControllerName on one device with the default mapper. Array controllers combine model, slot,
// blade bay, location and mode, host bus adapters follow shorter rules, and a device without a
// controller above it gets a fixed text. The last test ties the console entry ctrlName to the same
// results.
const char* const kBay = "ATTR_NAME_BLADE_SLOT";
// The mapper has a text for this key, so a test can tell whether a name was looked up: array
// controllers show the text, host bus adapters the key itself.
const char* const kModel = "ATTR_VALUE_CONTROLLER_NAME_MDL070";   // "Dravin MDL070"

struct NameCase {
    const char* what;
    Attributes attributes;
    std::string name;
};

std::string nameOf(const DevicePtr& device) { return QTMCOMMON::GetControllerName(device, defaultStringMapper); }

// A controller of the model in RAID mode, with the case's attributes on top.
DevicePtr controller(const Attributes& extra, const char* type = Types::CONTROLLER) {
    // No slot is set here, so a case has to bring its own; without one the name falls back to
    // "Unknown Controller". The adapter type and controller mode together produce "(RAID Mode)",
    // and a case that changes either of them changes that ending.
    Attributes attributes = {{AC::ATTR_NAME_CONTROLLER_NAME, "C"},
                             {AC::ATTR_NAME_MARKETING_NAME, kModel},
                             {AC::ATTR_NAME_HBA_MODE_SUPPORTED, AC::ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE},
                             {AC::ATTR_NAME_ADAPTER_TYPE, AC::ATTR_VALUE_ADAPTER_TYPE_KORHBA},
                             {AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_DRAVIN}};
    attributes.insert(attributes.end(), extra.begin(), extra.end());
    return make(type, attributes, root());
}

// The five values differ so that their order in the name can be checked. The cabinet comes first,
// so a copy starting at begin() + 1 lacks just that part.
const Attributes kLocation = {{AC::ATTR_NAME_CABINET, "1"}, {AC::ATTR_NAME_CELL, "2"}, {AC::ATTR_NAME_IO_CABINET, "3"},
                              {AC::ATTR_NAME_IO_BAY, "4"}, {AC::ATTR_NAME_IO_CHASSIS, "5"}};

// The first list is taken by value, so appending to it leaves the caller's list as it was.
Attributes with(Attributes attributes, const Attributes& more) {
    attributes.insert(attributes.end(), more.begin(), more.end());
    return attributes;
}

TEST(ControllerName, SlotBayLocationAndModeOfAnArrayController) {
    const char* S = AC::ATTR_NAME_SLOT;
    // Slot 0 counts as embedded only as the exact text "0"; "00" and " 0" print as numbers. Bay 0
    // is ignored, but an empty bay still selects the bay wording and leaves two blanks before the
    // colon. The location needs all five attributes to be present, whatever they hold: four give
    // nothing, five empty ones give "(,,,,)". A known slot or an unknown one may carry it, but a
    // missing slot drops it.
    const NameCase cases[] = {
        {"numbered slot", {{S, "3"}}, "Dravin MDL070 in Slot 3 (RAID Mode)"},
        {"embedded slot", {{S, "0"}}, "Dravin MDL070 in Slot 0 (Embedded) (RAID Mode)"},
        {"blade bay", {{S, "3"}, {kBay, "2"}}, "Dravin MDL070 in Blade Bay 2 : Slot 3 (RAID Mode)"},
        {"embedded in a blade bay", {{S, "0"}, {kBay, "2"}}, "Dravin MDL070 in Blade Bay 2 : Embedded Slot (RAID Mode)"},
        {"bay 0 is no bay", {{S, "3"}, {kBay, "0"}}, "Dravin MDL070 in Slot 3 (RAID Mode)"},
        {"an empty bay is a bay", {{S, "3"}, {kBay, ""}}, "Dravin MDL070 in Blade Bay  : Slot 3 (RAID Mode)"},
        {"unknown slot ignores the bay", {{S, AC::ATTR_VALUE_SLOT_UNKNOWN}, {kBay, "2"}},
         "Dravin MDL070 in Unknown Slot (RAID Mode)"},
        {"unknown slot keeps the location", with({{S, AC::ATTR_VALUE_SLOT_UNKNOWN}}, kLocation),
         "Dravin MDL070 in Unknown Slot (1,2,3,4,5) (RAID Mode)"},
        {"two zeros are a number", {{S, "00"}}, "Dravin MDL070 in Slot 00 (RAID Mode)"},
        {"a blank and a zero are a number", {{S, " 0"}}, "Dravin MDL070 in Slot  0 (RAID Mode)"},
        {"five location parts", with({{S, "3"}}, kLocation), "Dravin MDL070 in Slot 3 (1,2,3,4,5) (RAID Mode)"},
        {"four location parts", with({{S, "3"}}, Attributes(kLocation.begin() + 1, kLocation.end())),
         "Dravin MDL070 in Slot 3 (RAID Mode)"},
        {"five empty location parts",
         {{S, "3"}, {AC::ATTR_NAME_CABINET, ""}, {AC::ATTR_NAME_CELL, ""}, {AC::ATTR_NAME_IO_CABINET, ""},
          {AC::ATTR_NAME_IO_BAY, ""}, {AC::ATTR_NAME_IO_CHASSIS, ""}},
         "Dravin MDL070 in Slot 3 (,,,,) (RAID Mode)"},
        {"no slot, no location", kLocation, "Unknown Controller (RAID Mode)"},
        {"a model that is no key", {{S, "3"}, {AC::ATTR_NAME_MARKETING_NAME, "Vexa 12"}}, "Vexa 12 in Slot 3 (RAID Mode)"},
        {"a board without a row prints its key", {{S, "3"}, {AC::ATTR_NAME_MARKETING_NAME, "ATTR_VALUE_CONTROLLER_NAME_MDL999"}},
         "ATTR_VALUE_CONTROLLER_NAME_MDL999 in Slot 3 (RAID Mode)"},
        {"an empty model", {{S, "3"}, {AC::ATTR_NAME_MARKETING_NAME, ""}}, " in Slot 3 (RAID Mode)"},
        {"no mode", {{S, "3"}, {AC::ATTR_NAME_ADAPTER_TYPE, "ATTR_VALUE_ADAPTER_TYPE_OTHER"}}, "Dravin MDL070 in Slot 3"},
        {"unsupported mode", {{S, "3"}, {AC::ATTR_NAME_CONTROLLER_MODE, "ATTR_VALUE_CONTROLLER_MODE_MIXED"}},
         "Dravin MDL070 in Slot 3 (Unsupported Mode)"},
        {"HBA mode", {{S, "3"}, {AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA}},
         "Dravin MDL070 in Slot 3 (HBA Mode)"},
    };
    for (const NameCase& c : cases) {
        // Later attributes of a case replace the base ones.
        EXPECT_EQ(nameOf(controller(c.attributes)), c.name) << c.what;
        // A failed controller is named by the same rules, so the table runs a second time with
        // only the device type changed.
        EXPECT_EQ(nameOf(controller(c.attributes, Types::FAILED_CONTROLLER)), c.name) << c.what << ", failed";
    }
}

TEST(ControllerName, DevicesBelowAControllerNameIt) {
    // The array and the drive carry no attributes, so model and slot can only come from the board
    // above them, one or two levels up.
    DevicePtr board = controller({{AC::ATTR_NAME_SLOT, "3"}});
    DevicePtr array = make(Types::ARRAY, {}, board);
    DevicePtr drive = make(Types::PHYSICAL_DRIVE, {}, array);
    // The mode is read on the device named from: a drive has no adapter type.
    EXPECT_EQ(nameOf(drive), "Dravin MDL070 in Slot 3");
    EXPECT_EQ(nameOf(array), "Dravin MDL070 in Slot 3");

    // Unlike RAID mode, HBA mode does appear when the name is asked for a drive, although the
    // drive itself has no mode attribute.
    DevicePtr hbaMode = controller({{AC::ATTR_NAME_SLOT, "1"}, {AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA}});
    EXPECT_EQ(nameOf(make(Types::PHYSICAL_DRIVE, {}, hbaMode)), "Dravin MDL070 in Slot 1 (HBA Mode)");

    // The enclosure hangs directly below the root, so the way up from the SEP meets no controller.
    // The root itself gets the same text, and neither has a mode ending.
    DevicePtr loose = make(Types::ENCLOSURE, {}, root());
    EXPECT_EQ(nameOf(make(Types::SEP, {}, loose)), "Unknown Controller");
    EXPECT_EQ(nameOf(root()), "Unknown Controller");
}

TEST(ControllerName, HostBusAdapters) {
    const char* M = HBA::ATTR_NAME_MARKETING_NAME;
    const char* T = AC::ATTR_NAME_ADAPTER_TYPE;
    // A missing marketing name gives an empty result even for NVMe. Once the attribute is present,
    // NVMe replaces its value with the standard text, so "" and "Vexa 9" give the same name. For
    // other adapters an empty value also means no name, without the prefix.
    const NameCase cases[] = {
        {"no marketing name", {}, ""},
        {"an empty marketing name", {{M, ""}}, ""},
        {"a marketing name", {{M, "Vexa 9"}}, "Unmanaged Host Bus Adapter: Vexa 9"},
        {"the name is not looked up", {{M, kModel}}, std::string("Unmanaged Host Bus Adapter: ") + kModel},
        {"NVMe with an empty marketing name", {{M, ""}, {T, HBA::ATTR_VALUE_ADAPTER_TYPE_NVME}},
         "Unmanaged Host Bus Adapter: Standard NVM Express Controller"},
        {"NVMe with a marketing name", {{M, "Vexa 9"}, {T, HBA::ATTR_VALUE_ADAPTER_TYPE_NVME}},
         "Unmanaged Host Bus Adapter: Standard NVM Express Controller"},
        {"NVMe without a marketing name", {{T, HBA::ATTR_VALUE_ADAPTER_TYPE_NVME}}, ""},
        {"slots are not added", {{M, "Vexa 9"}, {AC::ATTR_NAME_SLOT, "4"}}, "Unmanaged Host Bus Adapter: Vexa 9"},
    };
    for (const NameCase& c : cases) {
        // The controller name "H" is set in all cases and expected in none, so falling back to it
        // would be noticed.
        DevicePtr adapter = make(Types::HBA, with({{AC::ATTR_NAME_CONTROLLER_NAME, "H"}}, c.attributes), root());
        EXPECT_EQ(nameOf(adapter), c.name) << c.what;
        // A drive below the adapter must give the same result, including the empty name.
        EXPECT_EQ(nameOf(make(Types::ADAPTER_DRIVE, {}, adapter)), c.name) << c.what << ", drive below";
    }
}

TEST(ControllerName, TheConsoleEntryUsesTheDefaultMapper) {
    // One device for each way a name is formed: an array controller, a host bus adapter and a
    // device with no controller above it.
    const DevicePtr devices[] = {controller({{AC::ATTR_NAME_SLOT, "0"}, {kBay, "5"}}),
                                 make(Types::HBA, {{HBA::ATTR_NAME_MARKETING_NAME, "Vexa 9"}}, root()),
                                 make(Types::ENCLOSURE, {}, root())};
    for (const DevicePtr& device : devices)
        EXPECT_EQ(CLIStringMapper::ctrlName(device), nameOf(device));
    // The comparison in the loop would also hold if both calls were wrong in the same way, so one
    // name is spelled out. Slot 0 with bay 5 takes the embedded wording inside the bay phrase.
    EXPECT_EQ(CLIStringMapper::ctrlName(devices[0]), "Dravin MDL070 in Blade Bay 5 : Embedded Slot (RAID Mode)");
}

} // namespace
