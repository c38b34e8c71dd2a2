// The controller page's hardware, manufacturing data and power sections.

#include "browsing/details/SALArrayControllerPage.h"

#include "browsing/status/SALDisplayValue.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "foundation/Conversion.h"

namespace VEKSAL_PRIVATE {

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

struct PcieGeneration {
    const char* value;
    // The digit is text because it goes straight into the row's message, while the lane rate is a
    // number to be multiplied by the width.
    const char* digit;
    unsigned int laneRate;
};

// Megabytes per second per lane.
const PcieGeneration pcieGenerations[] = {
    {"ATTR_VALUE_PCIE_GEN_GEN1", "1", 250},
    {"ATTR_VALUE_PCIE_GEN_GEN2", "2", 500},
    {"ATTR_VALUE_PCIE_GEN_GEN3", "3", 985},
    {"ATTR_VALUE_PCIE_GEN_GEN4", "4", 1969},
};

// Controllers whose firmware row names the RAID stack.
const std::pair<const char*, const char*> raidStackControllers[] = {
    {"ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_MDL036"},
    {"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSTREL"},
    {"ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_JUVREL"},
};

// The plain rows are split into three lists because rows with computed values stand between them.
// Moving a name to another list moves its row on the page.
const char* const rowsAfterPciRate[] = {"ATTR_NAME_HARDWARE_REVISION", "ATTR_NAME_CONTROLLER_SERIAL_NUMBER"};
const char* const rowsAfterFirmware[] = {"ATTR_NAME_OSTREL_HBA_FIRMWARE_REV", "ATTR_NAME_OSTREL_HBA_MODE_OPTION_ROM_REV"};
const char* const rowsAfterPorts[] = {"ATTR_NAME_CONTROLLER_MEMORY_SIZE_KB", "ATTR_NAME_BATTERY_PACK_COUNT",
                                      "ATTR_NAME_DRIVER_NAME", "ATTR_NAME_DRIVER_VERSION"};

const char* const MANUFACTURING_READ = "OPERATION_READ_ARRAY_CONTROLLER_MANUFACTURING_DATA";

// One layout of the manufacturing data: the format value the controller reports and the fields to
// show for it, in row order.
struct ManufacturingFormat {
    const char* format;
    std::vector<const char*> fields;
};

const ManufacturingFormat manufacturingFormats[] = {
    {"ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_DEFAULT",
     {"ATTR_NAME_MANUFACTURING_SERIAL_NUMBER", "ATTR_NAME_MANUFACTURING_WWID", "ATTR_NAME_MANUFACTURING_SPARE_PART_NUMBER",
      "ATTR_NAME_MANUFACTURING_BOARD_REVISION", "ATTR_NAME_MANUFACTURING_WELLNESS_LOG",
      "ATTR_NAME_MANUFACTURING_PART_NUMBER"}},
    {"ATTR_VALUE_CONTROLLER_MANUFACTURING_DATA_FORMAT_OEM1",
     {"ATTR_NAME_MANUFACTURING_1_WWID", "ATTR_NAME_MANUFACTURING_1_CARD_NAME", "ATTR_NAME_MANUFACTURING_1_MANUFACTURER",
      "ATTR_NAME_MANUFACTURING_1_SERIAL_NUMBER", "ATTR_NAME_MANUFACTURING_1_PART_NUMBER", "ATTR_NAME_MANUFACTURING_1_MODEL",
      "ATTR_NAME_MANUFACTURING_1_CARD_SKU", "ATTR_NAME_MANUFACTURING_1_DATA_WIDTH"}},
};

// Power-mode warnings: attribute, its true value, the message shown.
struct PowerWarning {
    const char* attribute;
    const char* trueValue;
    const char* message;
};

const PowerWarning powerWarnings[] = {
    {"ATTR_NAME_POWER_MODE_WARNING_TEMPERATURE", "ATTR_VALUE_POWER_MODE_WARNING_TEMPERATURE_TRUE",
     "STR_POWER_MODE_WARNING_TEMPERATURE"},
    {"ATTR_NAME_POWER_MODE_WARNING_CHANGED_MODE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_MODE_TRUE",
     "STR_POWER_MODE_WARNING_CHANGED_MODE"},
    {"ATTR_NAME_POWER_MODE_WARNING_CHANGED_DRIVE", "ATTR_VALUE_POWER_MODE_WARNING_CHANGED_DRIVE_TRUE",
     "STR_POWER_MODE_WARNING_CHANGED_DRIVE"},
};

// Reboot statuses that a power-mode change leaves, with the reason shown;
// the first reason that the status holds, savings before performance,
// then the plain one.
const std::pair<const char*, const char*> rebootReasons[] = {
    {"ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE_SAVINGS",
     "ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE_SAVINGS2"},
    {"ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE_PERFORMANCE",
     "ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE_PERFORMANCE2"},
    {"ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE", "ATTR_VALUE_CONTROLLER_REBOOT_STATUS_REQUIRED_POWER_MODE2"},
};

// This name serves both as the attribute that is read and as the key of the row, also when the
// row's text is built from a reboot reason instead.
const char* const REBOOT_ROW = "ATTR_NAME_POWER_MODE_WARNING_REBOOT";

// Rows are added in list order. The count is needed because an array passed as a pointer no longer
// knows its length.
void displayEach(const DevicePtr& device, const char* const* names, std::size_t count, DetailSection& section) {
    for (std::size_t i = 0; i < count; ++i)
        _DisplayAttr(names[i], device, section);
}

// The length is deduced from the array, so a list can grow without a count to keep in step. The
// inner call passes four arguments and so reaches the overload above, not this one again.
template <std::size_t N>
void displayEach(const DevicePtr& device, const char* const (&names)[N], DetailSection& section) {
    displayEach(device, names, N, section);
}

// The marketing name takes the place of the controller name but keeps its row key, so the page has
// one name row whichever attribute is used.
void appendControllerName(const DevicePtr& device, DetailSection& section) {
    if (device->hasAttribute("ATTR_NAME_MARKETING_NAME"))
        _AppendRow(section, "ATTR_NAME_CONTROLLER_NAME", device->getValueFor("ATTR_NAME_MARKETING_NAME"));
    else
        _DisplayAttr("ATTR_NAME_CONTROLLER_NAME", device, section);
}

// Builds bus:device.function in lower-case hex. The row is left out unless all three parts are
// present, so a partial address never appears.
void appendPciAddress(const DevicePtr& device, DetailSection& section) {
    const char* const parts[] = {"ATTR_NAME_PCI_BUS", "ATTR_NAME_PCI_DEVICE", "ATTR_NAME_PCI_FUNCTION"};
    for (const char* part : parts)
        if (!device->hasAttribute(part))
            return;
    // The parts are turned into numbers first because the stored text is not used as it is;
    // hexToString then formats them.
    const unsigned char bus = Conversion::toNumber<unsigned char>(device->getValueFor(parts[0]));
    const unsigned char slot = Conversion::toNumber<unsigned char>(device->getValueFor(parts[1]));
    const unsigned char function = Conversion::toNumber<unsigned char>(device->getValueFor(parts[2]));
    // The substr call drops the first character of the function's hex text, so "03" would become
    // "3". The bus and device keep their full text, giving an address such as "5e:00.3".
    const std::string address = Common::LowerCase(Conversion::hexToString(bus) + ":" + Conversion::hexToString(slot) + "." +
                                                  Conversion::hexToString(function).substr(1));
    // Without a domain the short address goes under its own key, so the two forms carry different
    // labels.
    if (!device->hasAttribute("ATTR_NAME_PCI_DOMAIN")) {
        _AppendRow(section, "STR_PCI_ADDRESS", address);
        return;
    }
    // The domain is read as an int and then cut to 16 bits, so 65537 would become 1. It is kept as
    // a short, not a char, because it is wider than the other parts.
    const unsigned short domain =
        static_cast<unsigned short>(Conversion::toNumber<int>(device->getValueFor("ATTR_NAME_PCI_DOMAIN")));
    // The address is already in lower case, so only the domain is converted here.
    _AppendRow(section, "STR_PCI_ADDRESS_WITH_DOMAIN", Common::LowerCase(Conversion::hexToString(domain)) + ":" + address);
}

// Shows the rate as generation, width and total. Generation 3 with width 8 gives 8 * 985 = 7880,
// so the value is "STR_PCIE_DATA_RATE_EXPANDED|3|8|7880".
void appendPcieRate(const DevicePtr& device, DetailSection& section) {
    if (!device->hasAttribute("ATTR_NAME_PCIE_GEN") || !device->hasAttribute("ATTR_NAME_PCIE_WIDTH"))
        return;
    const std::string widthText = device->getValueFor("ATTR_NAME_PCIE_WIDTH");
    const unsigned int width = static_cast<unsigned int>(Conversion::toNumber<int>(widthText));
    // A width of 0 would give a rate of 0, so the row is left out.
    if (width == 0)
        return;
    // The generation values in the table differ from one another, so at most one row is added. A
    // generation that is not in the table adds none.
    for (const PcieGeneration& gen : pcieGenerations)
        if (device->getValueFor("ATTR_NAME_PCIE_GEN") == gen.value)
            _AppendRow(section, "STR_NEGOTIATED_PCIE_DATA_RATE",
                       std::string("STR_PCIE_DATA_RATE_EXPANDED|") + gen.digit + "|" + widthText + "|" +
                           std::to_string(width * gen.laneRate));
}

// The stored text, with "-" and the build after it when there is one.
std::string withBuild(const DevicePtr& device, const char* version, const char* build) {
    // The version is read without a test here; both callers first check that the controller has
    // it. Version "1.20" with build "5" gives "1.20-5".
    std::string text = device->getValueFor(version);
    if (device->hasAttribute(build))
        text += "-" + device->getValueFor(build);
    return text;
}

void appendFirmware(const DevicePtr& device, DetailSection& section) {
    if (!device->hasAttribute("ATTR_NAME_FIRMWARE_VERSION"))
        return;
    // Only the row's key depends on the kind of controller. The value is the same version and
    // build text either way, and one match in the table is enough to change the key.
    const char* key = "ATTR_NAME_FIRMWARE_VERSION";
    for (const auto& match : raidStackControllers)
        if (device->hasAttributeAndIs(match.first, match.second)) {
            key = "STR_RAID_STACK_VERSION";
            break;
        }
    _AppendRow(section, key, withBuild(device, "ATTR_NAME_FIRMWARE_VERSION", "ATTR_NAME_FIRMWARE_BUILD"));
}

void appendPorts(const DevicePtr& device, DetailSection& section) {
    // Without an internal count there is nothing to split, so the plain port attribute is shown
    // instead.
    if (!device->hasAttribute("ATTR_NAME_PORTS_INTERNAL")) {
        _DisplayAttr("ATTR_NAME_PORTS", device, section);
        return;
    }
    const std::string internal = device->getValueFor("ATTR_NAME_PORTS_INTERNAL");
    const std::string external = device->getValueFor("ATTR_NAME_PORTS_EXTERNAL");
    const std::string total = device->getValueFor("ATTR_NAME_PORTS");
    // The internal count is tested first, so when both counts are "0" the external-only text is
    // used. Total 3 with 2 internal and 1 external gives "STR_PORT_INFO_TEMPLATE|3|2|1"; the
    // one-sided texts carry the total alone.
    const std::string value = internal == "0"   ? "STR_PORT_INFO_TEMPLATE_EXTERNAL_ONLY|" + total
                              : external == "0" ? "STR_PORT_INFO_TEMPLATE_INTERNAL_ONLY|" + total
                                                : "STR_PORT_INFO_TEMPLATE|" + total + "|" + internal + "|" + external;
    _AppendRow(section, "ATTR_NAME_PORTS", value);
}

void appendPowerModeRows(const DevicePtr& device, DetailSection& section) {
    // This stays empty when no configured mode is reported, so an operational mode with text in it
    // then differs and gets its row.
    std::string configured;
    if (device->hasAttribute("ATTR_NAME_POWER_MODE_CONFIGURED")) {
        configured = device->getValueFor("ATTR_NAME_POWER_MODE_CONFIGURED");
        _AppendRow(section, "ATTR_NAME_POWER_MODE_CONFIGURED", configured);
    }
    if (device->hasAttribute("ATTR_NAME_POWER_MODE_OPERATIONAL")) {
        const std::string operational = device->getValueFor("ATTR_NAME_POWER_MODE_OPERATIONAL");
        // The operational mode is shown only when it differs from the configured one, so a
        // controller already running as configured has one row, not two.
        if (operational != configured)
            _AppendRow(section, "ATTR_NAME_POWER_MODE_OPERATIONAL", operational);
    }
    // The attribute names the row, but the text shown is the table's message, not the stored
    // value.
    for (const PowerWarning& warning : powerWarnings)
        if (device->hasAttributeAndIs(warning.attribute, warning.trueValue))
            _AppendRow(section, warning.attribute, warning.message);
    // A reason from the table takes precedence over the stored reboot warning. The table's order
    // matters: the first match adds its row and returns, so at most one reboot row is added.
    if (device->hasAttributeAndIsTrue("ATTR_NAME_CONTROLLER_SUPPORTS_REBOOT_REASONS"))
        for (const auto& reason : rebootReasons)
            if (device->hasAttributeAndHasValue("ATTR_NAME_CONTROLLER_REBOOT_STATUS", reason.first)) {
                // A warm boot is the default; cold is chosen only when the controller reports that
                // it needs a cold reboot.
                const char* type = device->hasAttributeAndIsTrue("ATTR_NAME_CONTROLLER_COLD_REBOOT_REQUIRED")
                                       ? "STR_BOOT_TYPE_COLD"
                                       : "STR_BOOT_TYPE_WARM";
                // The boot type and the reason are themselves keys placed inside the template,
                // with the type first and the reason second.
                _AppendRow(section, REBOOT_ROW,
                           std::string("STR_BOOT_POWER_MODE_REBOOT_TEMPLATE|") + type + "|" + reason.second);
                return;
            }
    // Reached when the controller does not support reboot reasons or when none of them matched.
    // The stored warning is then shown, unless it says that no reboot is required.
    if (device->hasAttribute(REBOOT_ROW) &&
        device->getValueFor(REBOOT_ROW) != "ATTR_VALUE_POWER_MODE_WARNING_REBOOT_NOT_REQUIRED")
        _AppendRow(section, REBOOT_ROW, device->getValueFor(REBOOT_ROW));
}

} // namespace

// The order of these calls is the order of the rows. The section is added without a test, so the
// page has it for each controller whose details are built.
void _AppendControllerHardware(const ControllerPageFacts& facts, DetailPage& page) {
    const DevicePtr& device = facts.controller;
    DetailSection section("STR_CONTROLLER_HARDWARE_INFO", DetailRows());
    appendControllerName(device, section);
    _DisplayAttr("ATTR_NAME_SLOT", device, section);
    appendPciAddress(device, section);
    appendPcieRate(device, section);
    displayEach(device, rowsAfterPciRate, section);
    appendFirmware(device, section);
    displayEach(device, rowsAfterFirmware, section);
    // The option ROM revision is tested here because withBuild reads it without checking. It
    // shares the "revision-build" form with the firmware row.
    if (device->hasAttribute("ATTR_NAME_OSTREL_OPTION_ROM_FW_REVISION"))
        _AppendRow(section, "ATTR_NAME_OSTREL_OPTION_ROM_FW_REVISION",
                   withBuild(device, "ATTR_NAME_OSTREL_OPTION_ROM_FW_REVISION", "ATTR_NAME_OSTREL_OPTION_ROM_FW_BUILD"));
    appendPorts(device, section);
    displayEach(device, rowsAfterPorts, section);
    page.push_back(section);
}

// Building this section runs a read operation on the controller, so it costs more than reading
// stored attributes. A controller without the operation is left alone.
void _AppendControllerManufacturingData(const ControllerPageFacts& facts, DetailPage& page) {
    const DevicePtr& device = facts.controller;
    if (!device->hasOperation(MANUFACTURING_READ))
        return;
    // The values come back in the result. A failed read ends the function before a section is
    // made, so the page then shows no heading for it.
    const Core::OperationReturn result = device->perform(device->getOperation(MANUFACTURING_READ));
    if (!result)
        return;
    DetailSection section("STR_LABEL_CONTROLLER_MANUFACTURING_DATA", DetailRows());
    // The format is an attribute of the controller, while the fields are read from the operation's
    // result. If the format matches neither entry, the section is added with no rows.
    for (const ManufacturingFormat& format : manufacturingFormats)
        if (device->hasAttributeAndIs("ATTR_NAME_CONTROLLER_MANUFACTURING_DATA_FORMAT", format.format)) {
            for (const char* field : format.fields)
                _DisplayAttr(field, result, section);
            // A controller has one format value, so the search ends at the first match.
            break;
        }
    page.push_back(section);
}

void _AppendControllerPowerSettings(const ControllerPageFacts& facts, DetailPage& page) {
    const DevicePtr& device = facts.controller;
    const bool powerMode = device->hasAttributeAndIs("ATTR_NAME_POWER_MODE_SUPPORTED", "ATTR_VALUE_POWER_MODE_SUPPORTED_TRUE");
    // Survival mode needs both the support flag and the enabled attribute, since that attribute is
    // the one row it adds.
    const bool survivalMode =
        device->hasAttributeAndIs("ATTR_NAME_SURVIVAL_MODE_SUPPORTED", "ATTR_VALUE_SURVIVAL_MODE_SUPPORTED_TRUE") &&
        device->hasAttribute("ATTR_NAME_SURVIVAL_MODE_ENABLED");
    // Either feature is enough for the section. The rows of the other one are then skipped below.
    if (!powerMode && !survivalMode)
        return;
    DetailSection section("STR_LABEL_CONTROLLER_POWER_SETTINGS", DetailRows());
    if (powerMode)
        appendPowerModeRows(device, section);
    if (survivalMode)
        _DisplayAttr("ATTR_NAME_SURVIVAL_MODE_ENABLED", device, section);
    page.push_back(section);
}

} // namespace VEKSAL_PRIVATE
