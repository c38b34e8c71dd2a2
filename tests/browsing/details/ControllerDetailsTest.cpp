// The controller page on fixture controllers: frame, header, hardware,
// manufacturing data, power, settings, encryption, configuration, ports,
// status, sensors and attached devices.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsing/status/SALDisplayValue.h"
#include "browsing/core/SALGlobals.h"
#include "core/OperationReturn.h"
#include "tests/browsing/DetailPageFixture.h"

namespace {

using namespace DetailPageFixture;
using DeviceFixtures::Attributes;
using DeviceFixtures::make;
namespace Types = DeviceFixtures::Types;
// Titles in page order. Tests compare whole vectors, so a section that moves fails just as one
// that is gone.
typedef std::vector<std::string> Titles;

// The names from here to TEMPERATURES are section titles in the untranslated form the page
// returns. Most are text keys, but ADVANCED is the name of an operation that also serves as a
// title.
const char* const HARDWARE = "STR_CONTROLLER_HARDWARE_INFO";
const char* const MANUFACTURING = "STR_LABEL_CONTROLLER_MANUFACTURING_DATA";
const char* const POWER = "STR_LABEL_CONTROLLER_POWER_SETTINGS";
const char* const SETTINGS = "STR_LABEL_CONTROLLER_SETTINGS";
const char* const ENCRYPTION = "STR_ENCRYPTION_SETTINGS";
const char* const ADVANCED = "OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS";
const char* const CONFIGURATION = "STR_CONTROLLER_CONFIGURATION";
const char* const BOOT_PRIORITY = "STR_CONTROLLER_BOOT_PRIORITY";
const char* const PORTS = "STR_CONTROLLER_PORT";
const char* const STATUS = "STR_CONTROLLER_STATUS";
const char* const TEMPERATURES = "STR_TEMPERATURE_SENSORS";
// READ and HBA are not titles: READ is the operation that ManufacturingController offers, and HBA
// is the controller mode value that the HBA cases set.
const char* const READ = "OPERATION_READ_ARRAY_CONTROLLER_MANUFACTURING_DATA";
const char* const HBA = "ATTR_VALUE_CONTROLLER_MODE_HBA";

// A controller whose manufacturing read answers the attributes.
class ManufacturingController : public DeviceFixtures::Device {
public:
    // Keeps its own copy of the answer, so a case table may go away before the device does. The
    // answer is separate from the device's attributes, which are set afterwards.
    ManufacturingController(const std::string& text, const Attributes& answer)
        : DeviceFixtures::Device(Types::CONTROLLER, text), m_answer(answer) {}
    // Answers by name alone, so the read is on offer whatever attributes the device holds.
    bool hasOperation(const std::string& name) override { return name == READ; }
    // An empty pointer is enough here because perform() ignores its argument.
    Common::shared_ptr<Core::DeviceOperation> getOperation(const std::string&) override {
        return Common::shared_ptr<Core::DeviceOperation>();
    }
    // Counts the call, then publishes the answer in its stored order. The status is just one more
    // attribute of the answer, so a case picks success or failure by what it lists.
    Core::OperationReturn perform(Common::shared_ptr<Core::DeviceOperation>) override {
        ++performed;
        Core::OperationReturn result;
        for (const auto& attribute : m_answer)
            Core::AttributePublisher::Publish(result, Core::Attribute(attribute.first, Core::AttributeValue(attribute.second)), false);
        return result;
    }
    // Number of reads so far. It is public so that a test can compare it before and after a page
    // request.
    int performed = 0;

private:
    // Holds the status attribute as well as the manufacturing values.
    Attributes m_answer;
};

// Hangs the device below root(), just as ports, arrays and enclosures are later hung below a
// controller. The type can be replaced to build a failed controller from the same attributes.
DevicePtr controller(const Attributes& attributes, const char* type = Types::CONTROLLER) {
    return make(type, attributes, DetailPageFixture::root());
}

// Level 3 is the full page. Tests that need another depth call the function directly: level 0 for
// the header, level 2 for a page that must not trigger the manufacturing read.
SAL::DetailPage page(const DevicePtr& device) { return SAL::_SALGetArrayControllerDetails(device, 3); }

// Stores one attribute whose value is a list, which the plain name and text pairs of Attributes
// cannot express. The order of texts is kept, and the reboot reason test depends on it.
void setList(const DevicePtr& device, const char* name, const std::vector<const char*>& texts) {
    Common::list<Core::AttributeValue> values;
    for (const char* text : texts)
        values.push_back(Core::AttributeValue(std::string(text)));
    device->Receive(Core::Attribute(name, Core::AttributeValue(values)));
}

// Shared base of the tests below. They use the global device manager, so its state has to be reset
// between them.
class ControllerPage : public ::testing::Test {
protected:
    // Runs before each test, so that no master device left by an earlier test affects the pages of
    // the next one.
    void SetUp() override { SAL::SALGlobals.m_deviceManager.ClearMasterDevice(); }
};

// Each case states the complete list of titles, so it also proves which sections are absent.
TEST_F(ControllerPage, SectionsFollowThePageWideFacts) {
    // The value says FALSE, yet the HBA case that uses it still expects the settings section. It
    // is the presence of the attribute that brings the section up, not its value.
    const Attributes sanitize = {{"ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED", "ATTR_VALUE_CONTROLLER_SANITIZE_SUPPORTED_FALSE"}};
    // The cases pick the entries by index: [0] leads to the advanced section and [1] to the
    // encryption section. Reordering them would change what the cases test.
    const Attributes advanced = {{"ATTR_NAME_ELEVATOR_SORT", "ATTR_VALUE_ELEVATOR_SORT_ENABLED"},
                                 {"ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"}};
    // The drive count is read as a number: "-2" and " +3" are not zero and bring up settings and
    // advanced, while "abc" counts as 0 and an absent count acts the same, so both sections stay
    // away. HBA mode drops encryption, advanced and configuration even with a count of 3. With
    // mixed mode support, boot priority takes the place of configuration.
    const struct {
        const char* what;
        Attributes attributes;
        Titles sections;
    } cases[] = {
        {"no logical drive", advanced, {"L0", HARDWARE, ENCRYPTION, CONFIGURATION, PORTS, STATUS}},
        {"count -2 is not 0", Attributes{{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "-2"}, advanced[0], advanced[1]},
         {"L0", HARDWARE, SETTINGS, ENCRYPTION, ADVANCED, CONFIGURATION, PORTS, STATUS}},
        {"count +3 after a blank", Attributes{{"ATTR_NAME_LOGICAL_DRIVE_COUNT", " +3"}, advanced[0]},
         {"L0", HARDWARE, SETTINGS, ADVANCED, CONFIGURATION, PORTS, STATUS}},
        {"letters count 0", Attributes{{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "abc"}, advanced[0]}, {"L0", HARDWARE, CONFIGURATION, PORTS, STATUS}},
        {"HBA mode without mixed mode",
         Attributes{{"ATTR_NAME_CONTROLLER_MODE", HBA}, {"ATTR_NAME_LOGICAL_DRIVE_COUNT", "3"}, advanced[0], advanced[1]},
         {"L0", HARDWARE, PORTS, STATUS}},
        {"HBA mode with mixed mode",
         Attributes{{"ATTR_NAME_CONTROLLER_MODE", HBA}, {"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"}},
         {"L0", HARDWARE, BOOT_PRIORITY, PORTS, STATUS}},
        {"HBA mode with sanitize support", Attributes{{"ATTR_NAME_CONTROLLER_MODE", HBA}, sanitize[0]}, {"L0", HARDWARE, SETTINGS, PORTS, STATUS}},
        {"sanitize lock freeze without drives",
         Attributes{{"ATTR_NAME_SANITIZE_LOCK_FREEZE_SUPPORTED", "ATTR_VALUE_SANITIZE_LOCK_FREEZE_SUPPORTED_TRUE"}},
         {"L0", HARDWARE, SETTINGS, CONFIGURATION, PORTS, STATUS}},
    };
    for (const auto& c : cases) {
        // A copy, because the case is const and one more attribute has to be added.
        Attributes attributes = c.attributes;
        // Glimmark controllers have no temperature section: the frame alone shows.
        attributes.push_back({"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GLIMMARK"});
        // The shared table gives no hint which row failed, so the case's description is added to
        // the message.
        EXPECT_EQ(c.sections, titles(page(controller(attributes)))) << c.what;
    }
    // The fixture's shared level check gets the page function itself and a controller without
    // attributes.
    expectLevelRule(SAL::_SALGetArrayControllerDetails, controller({}), "controller");
}

// The header is section "L0", requested alone with level 0. The first part compares the complete
// row list, the second part varies type, slot and vendor.
TEST_F(ControllerPage, HeaderRowsIconsAndVendorCode) {
    // Slot "0" selects the embedded location, label and icon. The vendor id is stored with blanks
    // around it and still gives code "q". The empty controller mode leaves no row behind, and
    // without a marketing name the generic name is shown while the marketing label ends in an
    // empty argument.
    const DevicePtr device = controller({{"ATTR_NAME_BOOT_VOLUME_PRIMARY", "600A"},
                                         {"ATTR_NAME_SLOT", "0"},
                                         {"ATTR_NAME_CONTROLLER_NAME", "VKC"},
                                         {"ATTR_NAME_CONTROLLER_VENDOR_ID", " QRX "},
                                         {"ATTR_NAME_CONTROLLER_MODE", ""},
                                         {"ATTR_NAME_HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_FALSE"},
                                         {"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
                                         {"ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_RAID"}});
    // The comparison covers order as well as content. HBA_MODE_ONLY is "Yes" although
    // HBA_MODE_ENABLED is false: at this point the controller has no port in RAID mode. The
    // encryption overlay follows from encryption being enabled.
    EXPECT_EQ(Rows({{"BOOT_VOLUME_PRIMARY", "600A"},
                    {"NAME", "VKC"},
                    {"MARKETING_NAME", "ATTR_VALUE_CONTROLLER_NAME_GENERIC"},
                    {"LOCATION", "STR_CONTROLLER_LOCATION_EMBEDDED"},
                    {"LABEL", "STR_CONTROLLER_NAME_EMBEDDED_SLOT|VKC"},
                    {"MARKETING_LABEL", "STR_CONTROLLER_NAME_EMBEDDED_SLOT|"},
                    {"VENDOR", "q"},
                    {"HBA_MODE_ENABLED", "ATTR_VALUE_HBA_MODE_ENABLED_FALSE"},
                    {"HBA_MODE_ONLY", "Yes"},
                    {"ICON_OVERLAY_STATUS", "ICON_OVERLAY_STATUS_OK"},
                    {"ICON_OVERLAY_STATE", "ICON_OVERLAY_STATE_ENCRYPTION"},
                    {"ICON", "ICON_EMBEDDED_ARRAY_CONTROLLER"},
                    {"DEVICE_TYPE", "TypeDravinController"},
                    {"ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_RAID"}}),
              section(SAL::_SALGetArrayControllerDetails(device, 0), "L0"));

    // Slot 0 gives an embedded icon and slot 3 a standup one, and the failed type adds FAILED to
    // either. For the vendor, "QR" gives "q", while lower case "qr" and the longer "QRXX" give
    // "o".
    const struct {
        const char* type;
        const char* slot;
        const char* vendor;
        const char* icon;
        const char* code;
    } cases[] = {
        {Types::FAILED_CONTROLLER, "0", "QR", "ICON_EMBEDDED_FAILED_ARRAY_CONTROLLER", "q"},
        {Types::FAILED_CONTROLLER, "3", "qr", "ICON_STANDUP_FAILED_ARRAY_CONTROLLER", "o"},
        {Types::CONTROLLER, "3", "QRXX", "ICON_STANDUP_ARRAY_CONTROLLER", "o"},
    };
    for (const auto& c : cases) {
        const SAL::DetailPage header = SAL::_SALGetArrayControllerDetails(
            controller({{"ATTR_NAME_SLOT", c.slot}, {"ATTR_NAME_CONTROLLER_NAME", "N"}, {"ATTR_NAME_CONTROLLER_VENDOR_ID", c.vendor}},
                       c.type),
            0);
        EXPECT_EQ(c.icon, value(header, "L0", "ICON")) << c.icon;
        EXPECT_EQ(c.code, value(header, "L0", "VENDOR")) << c.vendor;
        EXPECT_EQ("<none>", value(header, "L0", "ICON_OVERLAY_STATE"));
    }
    // An absent vendor id gives the same code as an unknown one.
    EXPECT_EQ("o", value(SAL::_SALGetArrayControllerDetails(controller({}), 0), "L0", "VENDOR"));
    // A port in RAID mode: the controller is not HBA-only.
    make(Types::PORT, {{"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_RAID"}}, device);
    // The same device is asked again, so the added port is the one thing that can have changed the
    // answer from "Yes" to "No".
    EXPECT_EQ("No", value(SAL::_SALGetArrayControllerDetails(device, 0), "L0", "HBA_MODE_ONLY"));
}

// Each case builds its own controller and looks up one row of the hardware section, so the
// attributes of one case cannot influence another.
TEST_F(ControllerPage, PciAddressDataRateFirmwareAndPorts) {
    // Decimal values that become hexadecimal in the address: 255 is ff, 31 is 1f and 7 stays 7,
    // giving "ff:1f.7". Bus and device are padded to two digits, so bus 11 and device 0 read
    // "0b:00". A function of 18 (hex 12) is expected as 2.
    const Attributes pci = {{"ATTR_NAME_PCI_BUS", "255"}, {"ATTR_NAME_PCI_DEVICE", "31"}, {"ATTR_NAME_PCI_FUNCTION", "7"}};
    // The last number of a data rate is a rate per lane times the width: 985 * 8 = 7880 for
    // generation 3, 1969 * 16 = 31504 for generation 4 and 250 * 1 for generation 1. An unknown
    // generation or a width that is not a number gives no row. A firmware build is appended after
    // a dash even when it is "0".
    const struct {
        Attributes attributes;
        // The key is part of the expectation. A domain moves the address to another key and pads
        // to four digits, "0001:", and the firmware version appears under the RAID stack key for
        // the Juvrel family or the MDL036 name.
        const char* key;
        const char* value;
    } cases[] = {
        {{{"ATTR_NAME_PCI_BUS", "11"}, {"ATTR_NAME_PCI_DEVICE", "0"}, {"ATTR_NAME_PCI_FUNCTION", "0"}}, "STR_PCI_ADDRESS", "0b:00.0"},
        {pci, "STR_PCI_ADDRESS", "ff:1f.7"},
        {{pci[0], pci[1], {"ATTR_NAME_PCI_FUNCTION", "18"}}, "STR_PCI_ADDRESS", "ff:1f.2"},
        {{pci[0], pci[1], pci[2], {"ATTR_NAME_PCI_DOMAIN", "1"}}, "STR_PCI_ADDRESS_WITH_DOMAIN", "0001:ff:1f.7"},
        {{pci[0], pci[1], {"ATTR_NAME_PCI_DOMAIN", "1"}}, "STR_PCI_ADDRESS_WITH_DOMAIN", "<none>"},
        {{{"ATTR_NAME_PCIE_GEN", "ATTR_VALUE_PCIE_GEN_GEN3"}, {"ATTR_NAME_PCIE_WIDTH", "8"}}, "STR_NEGOTIATED_PCIE_DATA_RATE",
         "STR_PCIE_DATA_RATE_EXPANDED|3|8|7880"},
        {{{"ATTR_NAME_PCIE_GEN", "ATTR_VALUE_PCIE_GEN_GEN4"}, {"ATTR_NAME_PCIE_WIDTH", "16"}}, "STR_NEGOTIATED_PCIE_DATA_RATE",
         "STR_PCIE_DATA_RATE_EXPANDED|4|16|31504"},
        {{{"ATTR_NAME_PCIE_GEN", "ATTR_VALUE_PCIE_GEN_GEN1"}, {"ATTR_NAME_PCIE_WIDTH", "1"}}, "STR_NEGOTIATED_PCIE_DATA_RATE",
         "STR_PCIE_DATA_RATE_EXPANDED|1|1|250"},
        {{{"ATTR_NAME_PCIE_GEN", "ATTR_VALUE_PCIE_GEN_UNKNOWN"}, {"ATTR_NAME_PCIE_WIDTH", "8"}}, "STR_NEGOTIATED_PCIE_DATA_RATE", "<none>"},
        {{{"ATTR_NAME_PCIE_GEN", "ATTR_VALUE_PCIE_GEN_GEN2"}, {"ATTR_NAME_PCIE_WIDTH", "x"}}, "STR_NEGOTIATED_PCIE_DATA_RATE", "<none>"},
        {{{"ATTR_NAME_FIRMWARE_VERSION", "1.98"}, {"ATTR_NAME_FIRMWARE_BUILD", "0"}}, "ATTR_NAME_FIRMWARE_VERSION", "1.98-0"},
        {{{"ATTR_NAME_FIRMWARE_VERSION", "1.98"}}, "ATTR_NAME_FIRMWARE_VERSION", "1.98"},
        {{{"ATTR_NAME_FIRMWARE_VERSION", "2.1"}, {"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_JUVREL"}},
         "STR_RAID_STACK_VERSION", "2.1"},
        {{{"ATTR_NAME_FIRMWARE_VERSION", "2.1"}, {"ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_MDL036"}},
         "STR_RAID_STACK_VERSION", "2.1"},
        {{{"ATTR_NAME_OSTREL_OPTION_ROM_FW_REVISION", "4.2"}, {"ATTR_NAME_OSTREL_OPTION_ROM_FW_BUILD", "7"}},
         "ATTR_NAME_OSTREL_OPTION_ROM_FW_REVISION", "4.2-7"},
        {{{"ATTR_NAME_PORTS_INTERNAL", "0"}, {"ATTR_NAME_PORTS_EXTERNAL", "2"}, {"ATTR_NAME_PORTS", "2"}}, "ATTR_NAME_PORTS",
         "STR_PORT_INFO_TEMPLATE_EXTERNAL_ONLY|2"},
        {{{"ATTR_NAME_PORTS_INTERNAL", "8"}, {"ATTR_NAME_PORTS_EXTERNAL", "0"}, {"ATTR_NAME_PORTS", "8"}}, "ATTR_NAME_PORTS",
         "STR_PORT_INFO_TEMPLATE_INTERNAL_ONLY|8"},
        {{{"ATTR_NAME_PORTS_INTERNAL", "8"}, {"ATTR_NAME_PORTS_EXTERNAL", "4"}, {"ATTR_NAME_PORTS", "12"}}, "ATTR_NAME_PORTS",
         "STR_PORT_INFO_TEMPLATE|12|8|4"},
        {{{"ATTR_NAME_PORTS_INTERNAL", "0"}, {"ATTR_NAME_PORTS_EXTERNAL", "0"}, {"ATTR_NAME_PORTS", "0"}}, "ATTR_NAME_PORTS",
         "STR_PORT_INFO_TEMPLATE_EXTERNAL_ONLY|0"},
        {{{"ATTR_NAME_PORTS_INTERNAL", "4"}, {"ATTR_NAME_PORTS", "4"}}, "ATTR_NAME_PORTS", "STR_PORT_INFO_TEMPLATE|4|4|"},
        {{{"ATTR_NAME_CONTROLLER_NAME", "VKC"}, {"ATTR_NAME_MARKETING_NAME", "VK 8i"}}, "ATTR_NAME_CONTROLLER_NAME", "VK 8i"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, value(page(controller(c.attributes)), HARDWARE, c.key)) << c.key << " " << c.value;
}

// Counts the reads as well as checking the rows: none at level 2, and one for each full page.
TEST_F(ControllerPage, ManufacturingDataIsReadOnEveryFullRequest) {
    // Lists the part number before the serial number, while the default format expects the serial
    // number first. The page sets the row order, not the answer.
    const Attributes success = {{Interface::ZELTMod::OperationReturn::ATTR_NAME_STATUS, Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_SUCCESS},
                                {"ATTR_NAME_MANUFACTURING_PART_NUMBER", "PN-7"},
                                {"ATTR_NAME_MANUFACTURING_SERIAL_NUMBER", "SN-1"},
                                {"ATTR_NAME_MANUFACTURING_1_MODEL", "M1"}};
    const struct {
        const char* what;
        Attributes answer;
        // Null means that the attribute is not set on the device at all.
        const char* format;
        // Kept apart from the rows, because a successful read without a format yields a section
        // that has no rows.
        bool section;
        // The format chooses among the values read: the default format leaves out the model "M1",
        // and the second format shows nothing else.
        Rows rows;
    } cases[] = {
        {"default format", success, "ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_DEFAULT", true,
         {{"ATTR_NAME_MANUFACTURING_SERIAL_NUMBER", "SN-1"}, {"ATTR_NAME_MANUFACTURING_PART_NUMBER", "PN-7"}}},
        {"second format", success, "ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_OEM1", true, {{"ATTR_NAME_MANUFACTURING_1_MODEL", "M1"}}},
        {"no format", success, nullptr, true, {}},
        {"failed read",
         {{Interface::ZELTMod::OperationReturn::ATTR_NAME_STATUS, Interface::ZELTMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE},
          {"ATTR_NAME_MANUFACTURING_SERIAL_NUMBER", "SN-1"}}, "ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_DEFAULT", false,
         {}},
    };
    for (const auto& c : cases) {
        // The raw pointer is kept just to read the counter. The shared pointer made on the next
        // line owns the device, so reader must not be deleted or used after the loop body ends.
        ManufacturingController* reader = new ManufacturingController("CTRL:manufacturing", c.answer);
        const DevicePtr device(reader);
        if (c.format)
            DeviceFixtures::set(device, "ATTR_NAME_CONTROLLER_MANUFACTURING_DATA_FORMAT", c.format);
        // This device is not made by controller(), so it has to be put below the root by hand.
        DetailPageFixture::root()->receive(device);
        // The page itself is of no interest here, only that building it left the counter at 0.
        SAL::_SALGetArrayControllerDetails(device, 2);
        EXPECT_EQ(0, reader->performed) << c.what;
        // Keep the result instead of calling page() again: another full request would raise the
        // counter and break the check that follows.
        const Titles sections = titles(page(device));
        EXPECT_EQ(1, reader->performed) << c.what;
        // Index 2 is the place after "L0" and the hardware section. When the read fails, the
        // section is dropped and configuration moves up into that place, even though the answer
        // held a serial number.
        EXPECT_EQ(c.section ? MANUFACTURING : CONFIGURATION, sections[2]) << c.what;
        // Asks for a second full page on purpose of the count below: the data is read again, not
        // kept from the first request, so the total becomes 2.
        EXPECT_EQ(c.rows, section(page(device), MANUFACTURING)) << c.what;
        EXPECT_EQ(2, reader->performed) << c.what;
    }
}

// Covers two sources for the reboot warning: a list of reasons when the controller reports reboot
// reasons, and the stored warning attribute otherwise.
TEST_F(ControllerPage, PowerModesAndRebootReasons) {
    const Attributes supported = {{"ATTR_NAME_POWER_MODE_SUPPORTED", "ATTR_VALUE_POWER_MODE_SUPPORTED_TRUE"}};
    // Adds reason support to the power mode flag. Both detailed controllers below start from this
    // set.
    const Attributes reasons = {supported[0], {"ATTR_NAME_CONTROLLER_SUPPORTS_REBOOT_REASONS", "ATTR_VALUE_CONTROLLER_SUPPORTS_REBOOT_REASONS_TRUE"}};
    // Configured and operational mode are equal on this controller, and just the configured row is
    // expected.
    const DevicePtr both = controller(reasons);
    DeviceFixtures::set(both, "ATTR_NAME_POWER_MODE_CONFIGURED", "ATTR_VALUE_POWER_MODE_MAXPERFORMANCE");
    DeviceFixtures::set(both, "ATTR_NAME_POWER_MODE_OPERATIONAL", "ATTR_VALUE_POWER_MODE_MAXPERFORMANCE");
    DeviceFixtures::set(both, "ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_MODE_TRUE");
    DeviceFixtures::set(both, "ATTR_NAME_CONTROLLER_COLD_REBOOT_REQUIRED", "ATTR_VALUE_CONTROLLER_COLD_REBOOT_REQUIRED_TRUE");
    // Two reasons are stored but one is shown. The expected row carries the later one, SAVINGS, so
    // the order of this list matters.
    setList(both, "ATTR_NAME_CONTROLLER_REBOOT_STATUS",
            {"ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE_PERFORMANCE",
             "ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE_SAVINGS"});
    // The cold reboot flag selects the cold boot type in the template. The reason's value reaches
    // the text with a "2" appended.
    EXPECT_EQ(Rows({{"ATTR_NAME_POWER_MODE_CONFIGURED", "ATTR_VALUE_POWER_MODE_MAXPERFORMANCE"},
                    {"ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE", "STR_POWER_MODE_WARNING_CHANGED_MODE"},
                    {"ATTR_NAME_POWER_MODE_WARNING_REBOOT",
                     "STR_BOOT_POWER_MODE_REBOOT_TEMPLATE|STR_BOOT_TYPE_COLD|ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE_SAVINGS2"}}),
              section(page(both), POWER));

    // The counterpart: without the cold reboot flag the boot type is warm, and without a
    // configured mode the operational mode gets its own row.
    const DevicePtr plain = controller(reasons);
    setList(plain, "ATTR_NAME_CONTROLLER_REBOOT_STATUS", {"ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE"});
    DeviceFixtures::set(plain, "ATTR_NAME_POWER_MODE_OPERATIONAL", "ATTR_VALUE_POWER_MODE_BALANCED");
    EXPECT_EQ(Rows({{"ATTR_NAME_POWER_MODE_OPERATIONAL", "ATTR_VALUE_POWER_MODE_BALANCED"},
                    {"ATTR_NAME_POWER_MODE_WARNING_REBOOT",
                     "STR_BOOT_POWER_MODE_REBOOT_TEMPLATE|STR_BOOT_TYPE_WARM|ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE2"}}),
              section(page(plain), POWER));

    // None of these controllers reports reboot reasons. A stored warning is passed through as it
    // is, and "not required" gives no row.
    const struct {
        const char* what;
        Attributes attributes;
        // Separate from the rows, since power mode support alone brings up the section even when
        // it stays empty. Survival mode support alone does not; it also needs the enabled
        // attribute.
        bool section;
        Rows rows;
    } cases[] = {
        {"stored reboot warning", {supported[0], {"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED"}},
         true, {{"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_REQUIRED"}}},
        {"reboot not required", {supported[0], {"ATTR_NAME_POWER_MODE_WARNING_REBOOT", "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_NOT_REQUIRED"}},
         true, {}},
        {"survival without enabled", {{"ATTR_NAME_SURVIVAL_MODE_SUPPORTED", "ATTR_VALUE_SURVIVAL_MODE_SUPPORTED_TRUE"}}, false, {}},
        {"survival only",
         {{"ATTR_NAME_SURVIVAL_MODE_SUPPORTED", "ATTR_VALUE_SURVIVAL_MODE_SUPPORTED_TRUE"},
          {"ATTR_NAME_SURVIVAL_MODE_ENABLED", "ATTR_VALUE_SURVIVAL_MODE_ENABLED_TRUE"}},
         true, {{"ATTR_NAME_SURVIVAL_MODE_ENABLED", "ATTR_VALUE_SURVIVAL_MODE_ENABLED_TRUE"}}},
    };
    for (const auto& c : cases) {
        const SAL::DetailPage full = page(controller(c.attributes));
        // These controllers have no manufacturing section, so the power section directly follows
        // the hardware section at index 2.
        EXPECT_EQ(c.section, titles(full)[2] == POWER) << c.what;
        EXPECT_EQ(c.rows, section(full, POWER)) << c.what;
    }
}

// Checks which settings rows depend on another attribute, then how the surface scan rows are
// worded, and last what HBA mode leaves of the section.
TEST_F(ControllerPage, SettingsAndAdvancedParameters) {
    // Several values here are set while the flag they depend on is false or absent: a parallel
    // scan count of 2, OFA enabled, a pending sanitize lock and the degraded performance
    // optimization. The drive count of 1 is needed for the settings and advanced sections to
    // appear.
    const Attributes base = {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "1"},
                             {"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "0"},
                             {"ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE"},
                             {"ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED", "ATTR_VALUE_PARALLEL_SURFACE_SCAN_SUPPORTED_FALSE"},
                             {"ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT", "2"},
                             {"ATTR_NAME_CONTROLLER_OFA_SUPPORTED", "ATTR_VALUE_CONTROLLER_OFA_SUPPORTED_FALSE"},
                             {"ATTR_NAME_CONTROLLER_OFA_ENABLED", "ATTR_VALUE_CONTROLLER_OFA_ENABLED_TRUE"},
                             {"ATTR_NAME_SANITIZE_LOCK_CHANGED", "ATTR_VALUE_SANITIZE_LOCK_CHANGED_TRUE"},
                             {"ATTR_NAME_PENDING_SANITIZE_LOCK", "ATTR_VALUE_SANITIZE_LOCK_FREEZE"},
                             {"ATTR_NAME_DRIVE_WRITE_CACHE_POLICY_SUPPORT", "ATTR_VALUE_DRIVE_WRITE_CACHE_POLICY_SUPPORT_TRUE"},
                             {"ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION", "ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED"},
                             {"ATTR_NAME_MNP_DELAY", "5"}};
    const SAL::DetailPage full = page(controller(base));
    // Compares keys only, so the list checks presence and order. The values of interest follow one
    // by one.
    std::vector<std::string> settingKeys;
    for (const auto& row : section(full, SETTINGS))
        settingKeys.push_back(row.first);
    // No parallel counts while parallel scan is false, no enabled row while OFA
    // is unsupported, no pending lock without lock support.
    EXPECT_EQ(std::vector<std::string>({"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "STR_SURFACE_SCAN_DELAY",
                                        "ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED", "ATTR_NAME_CONTROLLER_OFA_SUPPORTED",
                                        "STR_DRIVE_WRITE_CACHE_POLICY"}),
              settingKeys);
    // A delay of 0 means disabled in the priority row, although the seconds row still shows 0.
    EXPECT_EQ("ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_DISABLED", value(full, SETTINGS, "ATTR_NAME_SURFACE_ANALYSIS_DELAY"));
    EXPECT_EQ("STR_UNITS_SECONDS|0", value(full, SETTINGS, "STR_SURFACE_SCAN_DELAY"));
    // The row exists because the policy is supported, but no policy is stored, so its text is
    // empty.
    EXPECT_EQ("", value(full, SETTINGS, "STR_DRIVE_WRITE_CACHE_POLICY"));
    // The degraded-performance row waits for its supported flag; the MNP row is built by hand.
    EXPECT_EQ(Rows({{"ATTR_NAME_MNP_DELAY", "STR_UNITS_MINUTES|5"}}), section(full, ADVANCED));

    // With the same delay of 3, the aggressive mode decides: when it is true the priority is high
    // and the delay does not apply, when it is false the priority is idle and the 3 seconds are
    // shown. An empty value acts like true.
    const struct {
        const char* aggressive;
        const char* delay;
        const char* priority;
        const char* delayText;
    } surface[] = {
        {"ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_TRUE", "3", "ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_HIGH", "STR_NOT_APPLICABLE"},
        {"", "3", "ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_HIGH", "STR_NOT_APPLICABLE"},
        {"ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE", "3", "ATTR_VALUE_SURFACE_ANALYSIS_PRIORITY_IDLE", "STR_UNITS_SECONDS|3"},
    };
    for (const auto& c : surface) {
        const SAL::DetailPage scan = page(controller({{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "1"},
                                                     {"ATTR_NAME_SURFACE_ANALYSIS_DELAY", c.delay},
                                                     {"ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE", c.aggressive}}));
        EXPECT_EQ(c.priority, value(scan, SETTINGS, "ATTR_NAME_SURFACE_ANALYSIS_DELAY")) << c.aggressive;
        EXPECT_EQ(c.delayText, value(scan, SETTINGS, "STR_SURFACE_SCAN_DELAY")) << c.aggressive;
    }
    // Here the aggressive attribute is absent instead of empty, and then the seconds row is left
    // out.
    EXPECT_FALSE(hasKey(section(page(controller({{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "1"}, {"ATTR_NAME_SURFACE_ANALYSIS_DELAY", "3"}})), SETTINGS),
                        "STR_SURFACE_SCAN_DELAY"));
    // In HBA mode only the sanitize and later rows, and never the advanced section.
    Attributes hba = base;
    // The other attributes stay in place, so rows and sections that vanish do so because of the
    // mode and not for lack of data.
    hba.push_back({"ATTR_NAME_CONTROLLER_MODE", HBA});
    hba.push_back({"ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED", "ATTR_VALUE_CONTROLLER_SANITIZE_SUPPORTED_TRUE"});
    const SAL::DetailPage hbaPage = page(controller(hba));
    // Without HBA mode the surface scan delay comes first. Here sanitize support leads, so the
    // surface scan rows before it are gone.
    EXPECT_EQ("ATTR_NAME_CONTROLLER_SANITIZE_SUPPORTED", section(hbaPage, SETTINGS).front().first);
    EXPECT_EQ(Titles({"L0", HARDWARE, SETTINGS, PORTS, STATUS}), titles(hbaPage));
}

// Both variants start from the same attributes, so the different row lists come from the mode and
// the officer password.
TEST_F(ControllerPage, EncryptionOneButtonAndFull) {
    // Contains TRUE and FALSE values alike. The full list shows a row for the FALSE ones too, for
    // instance for the recovery parameters.
    const Attributes common = {{"ATTR_NAME_ENCRYPTION_SUPPORTED", "ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"},
                               {"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
                               {"ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED", "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE"},
                               {"ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_USER_PASSWORD_SET_TRUE"},
                               {"ATTR_NAME_ENCRYPTION_RECOVERY_PARAMS_SET", "ATTR_VALUE_ENCRYPTION_RECOVERY_PARAMS_SET_FALSE"},
                               {"ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET", "ATTR_VALUE_ENCRYPTION_LOCAL_KEK_SET_TRUE"},
                               {"ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET", "ATTR_VALUE_ENCRYPTION_REMOTE_KEK_SET_FALSE"},
                               {"ATTR_NAME_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD", "ATTR_VALUE_FALSE"},
                               {"ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_VOLUMES", "ATTR_VALUE_FALSE"}};
    // The password, key and volume state rows that the full variant shows are dropped in one
    // button mode.
    Attributes oneButton = common;
    oneButton.push_back({"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"});
    const Rows one = section(page(controller(oneButton)), ENCRYPTION);
    // Has to stop the test on a wrong size, because the lines below index up to one[3].
    ASSERT_EQ(4u, one.size());
    EXPECT_EQ(std::make_pair(std::string("STR_ENCRYPTION_ENABLED"), std::string("ATTR_VALUE_ENCRYPTION_ENABLED_TRUE")), one[0]);
    // The standalone attribute is never stored, and the row still appears with the "not set" text.
    EXPECT_EQ(std::make_pair(std::string("ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED"), std::string("STR_NOT_SET")), one[1]);
    EXPECT_EQ("ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", one[2].first);
    EXPECT_EQ("ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED", one[3].first);

    Attributes full = common;
    full.push_back({"ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE"});
    std::vector<std::string> keys;
    for (const auto& row : section(page(controller(full)), ENCRYPTION))
        keys.push_back(row.first);
    // The page order differs from the stored order: mixed volumes comes after the locked volumes
    // row, although it is stored before the passwords.
    EXPECT_EQ(std::vector<std::string>({"STR_ENCRYPTION_ENABLED", "ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET",
                                        "ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET", "ATTR_NAME_ENCRYPTION_RECOVERY_PARAMS_SET",
                                        "ATTR_NAME_ENCRYPTION_LOCAL_KEK_SET", "ATTR_NAME_ENCRYPTION_REMOTE_KEK_SET",
                                        "ATTR_NAME_ENCRYPTION_HAS_LOCKED_VOLUMES_MISSING_BOOT_PASSWORD",
                                        "ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED", "ATTR_NAME_ENCRYPTION_HAS_SUSPENDED_VOLUMES"}),
              keys);
    // HBA mode removes the whole section in spite of encryption support.
    full.push_back({"ATTR_NAME_CONTROLLER_MODE", HBA});
    EXPECT_EQ("<none>", value(page(controller(full)), ENCRYPTION, "STR_ENCRYPTION_ENABLED"));
}

// Boot volumes are checked in the configuration section, then the ports by the keys of their rows.
TEST_F(ControllerPage, BootVolumesAndPorts) {
    // An identifier of 32 zeros stands for no boot volume and is shown as "none". Mixed mode
    // support without HBA mode keeps the configuration section, which is where the boot rows are
    // looked up.
    const DevicePtr device = controller({{"ATTR_NAME_BOOT_VOLUME_PRIMARY", std::string(32, '0')},
                                         {"ATTR_NAME_BOOT_VOLUME_SECONDARY", "600B"},
                                         {"ATTR_NAME_ARRAY_COUNT", "1"},
                                         {"ATTR_NAME_CACHE_ARRAY_COUNT", "1"},
                                         {"ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE"}});
    const DevicePtr array = make(Types::ARRAY, {}, device);
    // Linked to the secondary boot volume by its identifier "600B", even though it hangs below an
    // array and not directly below the controller. Drive number 65535, the largest 16-bit value,
    // is expected as 0 in the label.
    make(Types::LOGICAL_DRIVE, {{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "600B"}, {"ATTR_NAME_DRIVE_NUMBER", "65535"}}, array);
    // Current and next protocol differ in their prefix but both end in SGPIO, so they count as
    // equal and no row for the next reboot is expected. The boot connector flag changes the key of
    // the heading row.
    make(Types::PORT, {{"ATTR_NAME_PORT_NAME", "1I"},
                       {"ATTR_NAME_PORT_IS_BOOT_CONNECTOR", "ATTR_VALUE_PORT_IS_BOOT_CONNECTOR_TRUE"},
                       {"ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_MIXED"},
                       {"ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL", "ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_SGPIO"},
                       {"ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL", "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_SGPIO"}},
         device);
    // A short next-reboot value compares as the empty text, as does the absent current one.
    make(Types::PORT, {{"ATTR_NAME_PORT_NAME", "2E"}, {"ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL", "SHORT"}}, device);
    // Current and next protocol differ here, so both rows are expected.
    make(Types::PORT, {{"ATTR_NAME_PORT_NAME", "3E"},
                                               {"ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL", "X"},
                                               {"ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL", "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_SGPIO"}},
                                 device);
    // No current protocol is stored, but this value is long enough to leave some text to compare,
    // so the row for the next reboot appears, unlike for port 2E.
    make(Types::PORT, {{"ATTR_NAME_PORT_NAME", "4E"}, {"ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL", "ATTR_VALUE_BP_NEXT_REBOOT_X"}}, device);
    const SAL::DetailPage full = page(device);
    EXPECT_EQ("STR_NONE", value(full, CONFIGURATION, "ATTR_NAME_BOOT_VOLUME_PRIMARY"));
    EXPECT_EQ("STR_BOOT_LD_TEMPLATE|0|600B", value(full, CONFIGURATION, "ATTR_NAME_BOOT_VOLUME_SECONDARY"));
    // The row stays away although a cache array count of 1 is stored.
    EXPECT_FALSE(hasKey(section(full, CONFIGURATION), "ATTR_NAME_CACHE_ARRAY_COUNT"));
    const Rows ports = section(full, PORTS);
    std::vector<std::string> keys;
    for (const auto& row : ports)
        keys.push_back(row.first);
    // The section is one flat list: a heading row with the port name, followed by that port's own
    // rows. Port 2E has a heading and nothing else.
    EXPECT_EQ(std::vector<std::string>({"STR_PORT_NAME_BOOT|1I", "ATTR_NAME_PORT_MODE", "ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL",
                                        "STR_PORT_NAME|2E", "STR_PORT_NAME|3E", "ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL",
                                        "ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL", "STR_PORT_NAME|4E",
                                        "ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL"}),
              keys);
}

// Runs status and temperature expectations side by side on the same page, then checks the sensor
// devices below a controller.
TEST_F(ControllerPage, StatusTemperaturesAndSensors) {
    // An unknown status bit still reads as OK and hides the lockup state, while a bad status
    // without a state gives no row. The Ostrel case leaves out the controller's own 51 degrees.
    // Its battery count " 0", with a leading blank, keeps the supercap row, whereas the plain "0"
    // of the last case goes with no supercap row.
    const struct {
        const char* what;
        Attributes attributes;
        Rows status;
        Rows temperatures;
    } cases[] = {
        {"ok status hides the state",
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_UNKNOWN_BIT_SET"}, {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_LOCKUP"},
          {"ATTR_NAME_CONTROLLER_TEMPERATURE", "51"}},
         {{"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_STATUS_OK"}},
         {{"ATTR_NAME_CONTROLLER_TEMPERATURE", "STR_DEGREE_CELSIUS|51"}}},
        {"not ok without state", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}}, {}, {}},
        {"Grulven family has no temperatures",
         {{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GRULVEN"}, {"ATTR_NAME_CONTROLLER_TEMPERATURE", "51"}},
         {},
         {}},
        {"Ostrel family: cache module and supercap only",
         {{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSTREL"},
          {"ATTR_NAME_CONTROLLER_TEMPERATURE", "51"},
          {"ATTR_NAME_CACHE_BOARD_PRESENT", "ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE"},
          {"ATTR_NAME_CACHE_MODULE_TEMPERATURE", "40"},
          {"ATTR_NAME_BATTERY_PACK_COUNT", " 0"},
          {"ATTR_NAME_SUPERCAP_TEMPERATURE", "30"}},
         {},
         {{"ATTR_NAME_CACHE_MODULE_TEMPERATURE", "STR_DEGREE_CELSIUS|40"}, {"ATTR_NAME_SUPERCAP_TEMPERATURE", "STR_DEGREE_CELSIUS|30"}}},
        {"no battery, no supercap",
         {{"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_JUVREL"},
          {"ATTR_NAME_BATTERY_PACK_COUNT", "0"},
          {"ATTR_NAME_SUPERCAP_TEMPERATURE", "30"}},
         {},
         {}},
    };
    for (const auto& c : cases) {
        const SAL::DetailPage full = page(controller(c.attributes));
        EXPECT_EQ(c.status, section(full, STATUS)) << c.what;
        EXPECT_EQ(c.temperatures, section(full, TEMPERATURES)) << c.what;
        // When there are temperatures the section comes last; without rows it is not listed at
        // all.
        EXPECT_EQ(!c.temperatures.empty(), titles(full).back() == TEMPERATURES) << c.what;
    }
    const DevicePtr device = controller({{"ATTR_NAME_BMIC_SENSOR_SUPPORTED", "ATTR_VALUE_BMIC_SENSOR_SUPPORTED_TRUE"}});
    // The first sensor has an id and a value, the second just a location, so the rows also show
    // what an absent id looks like.
    make("ATTR_VALUE_TYPE_SENSOR", {{"ATTR_NAME_SENSOR_ID", "0"}, {"ATTR_NAME_SENSOR_CURRENT_VALUE", "41"}}, device);
    make("ATTR_VALUE_TYPE_SENSOR", {{"ATTR_NAME_SENSOR_LOCATION", "ATTR_VALUE_SENSOR_LOCATION_INLET"}}, device);
    const Rows sensors = section(page(device), TEMPERATURES);
    // Stops the test before the indexes below could run past the end.
    ASSERT_EQ(4u, sensors.size());
    // A sensor starts with a heading row that has a key but no text; its readings follow as
    // separate rows.
    EXPECT_EQ(std::make_pair(std::string("STR_SENSOR_ID|0"), std::string()), sensors[0]);
    EXPECT_EQ("ATTR_NAME_SENSOR_CURRENT_VALUE", sensors[1].first);
    // Without an id the key simply ends after the separator.
    EXPECT_EQ(std::make_pair(std::string("STR_SENSOR_ID|"), std::string()), sensors[2]);
    EXPECT_EQ("ATTR_NAME_SENSOR_LOCATION", sensors[3].first);
}

// Names, port names and sensor ids go into their rows and keys as stored.
TEST_F(ControllerPage, NamesPortNamesAndSensorIdsAsStored) {
    // The name contains "|", which also separates a text key from its arguments. It is not
    // escaped, so the label reads "STR_CONTROLLER_NAME_EMBEDDED_SLOT|VKC|x". The angle brackets in
    // the marketing name stay unchanged as well.
    const DevicePtr device = controller({{"ATTR_NAME_SLOT", "0"},
                                         {"ATTR_NAME_CONTROLLER_NAME", "VKC|x"},
                                         {"ATTR_NAME_MARKETING_NAME", "VK <8i>"},
                                         {"ATTR_NAME_BMIC_SENSOR_SUPPORTED", "ATTR_VALUE_BMIC_SENSOR_SUPPORTED_TRUE"}});
    make(Types::PORT, {{"ATTR_NAME_PORT_NAME", "2|E"}}, device);
    make("ATTR_VALUE_TYPE_SENSOR", {{"ATTR_NAME_SENSOR_ID", "<0>"}}, device);
    // One page serves the whole table, since the cases only look up different rows of it.
    const SAL::DetailPage full = page(device);
    const struct {
        const char* section;
        // For ports and sensors the stored name is part of the key itself, so finding the row with
        // empty text is the actual check.
        const char* key;
        const char* value;
    } cases[] = {
        {"L0", "NAME", "VKC|x"},
        {"L0", "LABEL", "STR_CONTROLLER_NAME_EMBEDDED_SLOT|VKC|x"},
        {"L0", "MARKETING_NAME", "VK <8i>"},
        {HARDWARE, "ATTR_NAME_CONTROLLER_NAME", "VK <8i>"},
        {PORTS, "STR_PORT_NAME|2|E", ""},
        {TEMPERATURES, "STR_SENSOR_ID|<0>", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, value(full, c.section, c.key)) << c.section << " " << c.key;
}

// Enclosures and tape drives appear in sections of their own, where the row key holds the device's
// label followed by its id.
TEST_F(ControllerPage, AttachedDevicesLabelledFromTheirOwnHeaders) {
    const DevicePtr device = controller({});
    // Gets the fixed drive cage label from its internal location, whereas the next enclosure is
    // labelled with its marketing name.
    const DevicePtr cage = make(Types::ENCLOSURE, {{"ATTR_NAME_LOCATION", "ATTR_VALUE_LOCATION_INTERNAL"}}, device);
    const DevicePtr external = make(Types::ENCLOSURE, {{"ATTR_NAME_MARKETING_NAME", "VEK Shelf"}}, device);
    const DevicePtr tape = make(Types::TAPE, {{"ATTR_NAME_BOX", "1"}, {"ATTR_NAME_BAY", "2"}}, device);
    const SAL::DetailPage full = page(device);
    // The id at the end of the key keeps rows apart even when two devices share a label.
    EXPECT_EQ(Rows({{"STR_INTERNAL_DRIVE_CAGE|" + id(cage), ""}, {"VEK Shelf|" + id(external), ""}}),
              section(full, "STR_STORAGE_ENCLOSURES"));
    EXPECT_EQ(Rows({{"STR_TAPE_DRIVE_BOX_BAY|1|2|" + id(tape), ""}}), section(full, "STR_TAPE_DEVICES"));
    EXPECT_EQ("STR_TAPE_DEVICES", titles(full).back());
    // Without attached devices neither section appears, not even as an empty one.
    EXPECT_EQ(Titles({"L0", HARDWARE, CONFIGURATION, PORTS, STATUS}), titles(page(controller({}))));
}

} // namespace
