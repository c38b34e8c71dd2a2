// The port view, and the views of failed controllers and of adapters that
// are not managed as RAID controllers.

#include "cli/show/CShowOp.h"

#include "cli/strings/CLIStringMapper.h"
#include "cli/show/ShowNames.h"
#include "common/DeviceNames.h"
#include "foundation/Conversion.h"

namespace {

using namespace FacadeNames;
using namespace TargetNames;
using namespace ShowNames;

// A port line: printed when the port's controller has the capability true
// (none: always).
struct PortLine {
    const char* attribute;
    const char* label;
    const char* capability;
};
// Rows are printed in table order, so moving a row moves its line in the output.
const PortLine kPortIdentity[] = {
    {ATTR_NAME_PORT_ID, "Port ID: ", nullptr},
    {ATTR_NAME_PORT_MODE, "Port Mode: ", nullptr},
    {ATTR_NAME_PORT_CONNECTION_NUMBER, "Port Connection Number: ", nullptr},
    {ATTR_NAME_SAS_ADDRESS, "SAS Address: ", nullptr},
    {ATTR_NAME_PORT_LOCATION, "Port Location: ", nullptr},
    {ATTR_NAME_PORT_IS_BOOT_CONNECTOR, "Port is Boot Port: ", ATTR_NAME_BOOT_CONNECTOR_SUPPORTED},
};
const PortLine kPortPhys[] = {
    {ATTR_NAME_PORT_PHY_RATE_MAX_LIMIT, "Port Max Phy Rate Limit: ", ATTR_NAME_CONTROLLER_PORT_RATE_LIMIT_SUPPORTED},
    {ATTR_NAME_PORT_PHY_COUNT, "Port Phy Count: ", nullptr},
};
const PortLine kPortCable[] = {
    {ATTR_NAME_MANAGED_CABLE_CONNECTED, "Managed Cable Connected: ", nullptr},
    {ATTR_NAME_MANAGED_CABLE_NON_QR_CABLE_CONNECTED, "Managed Cable Unknown Cable Connected: ", nullptr},
    {ATTR_NAME_MANAGED_CABLE_HAS_LINK_FAULTS, "Managed Cable Has Link Faults: ", nullptr},
    {ATTR_NAME_MANAGED_CABLE_FW_COMMUNICATION_ERROR, "Managed Cable FW Communication Error: ", nullptr},
    {ATTR_NAME_MANAGED_CABLE_FW_DISABLED, "Managed Cable FW Disabled: ", nullptr},
    {ATTR_NAME_MANAGED_CABLE_LENGTH, "Managed Cable Length: ", nullptr},
    {ATTR_NAME_MANAGED_CABLE_SERIALNO, "Managed Cable Serial Number: ", nullptr},
    {ATTR_NAME_MANAGED_CABLE_PARTNO, "Managed Cable Part Number: ", nullptr},
};
// Nine spaces, two levels deeper than the port name line that heads the detail form.
const unsigned int kPortLevel = 3;

// The fixed prefix of the target count value names.
const std::string::size_type kCountPrefix = 32;

// The count a target count value names; empty when absent or too short.
std::string targetCount(const CShowOp::DevicePtr& port, const char* attribute) {
    // A text of 32 characters or fewer yields an empty count, and one of 33 yields its last
    // character. The length test also keeps substr within the text.
    const std::string raw = port->getValueFor(attribute);
    return raw.size() > kCountPrefix ? raw.substr(kCountPrefix) : std::string();
}

// Both attributes present and shown as different texts.
bool showDifferently(const CShowOp::DevicePtr& port, const char* current, const char* pending) {
    // The display texts are compared, not the raw values, so two raw values worded alike count as
    // equal. If either attribute is absent the answer is false and no pending line appears.
    return port->hasAttribute(current) && port->hasAttribute(pending) &&
           CMFacade::attrVal(port, current) != CMFacade::attrVal(port, pending);
}

// Failed controller statuses and the text each appends.
struct StatusText {
    const char* status;
    const char* text;
};
// Each text starts with a space because it is appended directly to the heading.
const StatusText kFailedStatuses[] = {
    {ATTR_VALUE_STATUS_SYS_PQI_DRIVER_CONFLICT,
     " (Error: This controller has an incompatible driver. Please resolve the conflict between the qkvraid and "
     "korpqi drivers. Refer to controller documentation for more information.)"},
    {ATTR_VALUE_STATUS_MISSING_NODE, " (Error: Missing sg module)"},
    {ATTR_VALUE_STATUS_COMMUNICATION_FAILED, " (Error: Not responding)"},
    {ATTR_VALUE_STATUS_OFFLINE, " (Error: Offline)"},
    {ATTR_VALUE_STATUS_POWEROFF, " (Error: Powered-off)"},
    {ATTR_VALUE_STATUS_UNKNOWN, " (Error: Unknown status)"},
};

std::string failedStatusText(const CShowOp::DevicePtr& controller) {
    const std::string status = controller->getValueFor(ATTR_NAME_STATUS);
    // A lockup is handled apart from the table because its text depends on the code the controller
    // reports.
    if (status == ATTR_VALUE_STATUS_LOCKED_UP) {
        std::string text = " (Controller lockup error";
        if (controller->hasAttribute(ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE)) {
            const unsigned short code = Conversion::toNumber<unsigned short>(
                controller->getValueFor(ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE));
            // A code of zero is treated like an absent one: the text stays "(Controller lockup
            // error)". Any other code is added in hexadecimal with a trailing h.
            if (code != 0)
                text += " code: " + Conversion::hexToString(code) + "h";
        }
        return text + ")";
    }
    // A status outside the table adds nothing, so the heading is then just the name and slot.
    for (const StatusText& row : kFailedStatuses)
        if (status == row.status)
            return row.text;
    return std::string();
}

// Bus:Device.Function, the function one lower-case digit.
std::string pciAddress(const CShowOp::DevicePtr& device) {
    const unsigned char bus = Conversion::toNumber<unsigned char>(device->getValueFor(ATTR_NAME_PCI_BUS));
    const unsigned char slot = Conversion::toNumber<unsigned char>(device->getValueFor(ATTR_NAME_PCI_DEVICE));
    const unsigned char function = Conversion::toNumber<unsigned char>(device->getValueFor(ATTR_NAME_PCI_FUNCTION));
    // A PCI function number runs from 0 to 7 and needs one digit, so the first character of the
    // hexadecimal text is dropped: "03" becomes "3".
    const std::string digit = Common::LowerCase(Conversion::hexToString(function).substr(1));
    return Conversion::hexToString(bus) + ":" + Conversion::hexToString(slot) + "." + digit;
}

std::string loadStr(const std::string& key) { return defaultStringMapper->LoadStr(key); }

} // namespace

void CShowOp::ShowPort(DevicePtr port) {
    // Ports of one controller shown in a row share one heading, since controllerTitle returns an
    // empty text for a repeated name.
    m_printer.print(controllerTitle(CLIStringMapper::ctrlName(port), port));
    if (listingLayout)
        m_printer.print_ln("");
    // The short form is a single line: the name is printed without a line end, and either the
    // mode's suffix or the plain print closes it. Name 1I with mode Mixed gives "Port Name: 1I
    // (Mixed)".
    if (!detail) {
        Show(port, ATTR_NAME_PORT_NAME, "Port Name: ", "", 1, 0);
        if (port->hasAttribute(ATTR_NAME_PORT_MODE))
            Show(port, ATTR_NAME_PORT_MODE, " (", ")\n", 0, 0);
        else
            m_printer.print("\n");
        return;
    }
    // The capability flags are read from the port's controller and not from the port, so the
    // detail form needs that controller.
    const DevicePtr controller = CMFacade::controller(port);
    auto showRows = [&](const PortLine* begin, const PortLine* end) {
        // A row without a capability is shown before the controller is asked anything. Show then
        // prints nothing for an empty value, so rows need no presence test of their own.
        for (const PortLine* row = begin; row != end; ++row)
            if (!row->capability || controller->hasAttributeAndIsTrue(row->capability))
                Show(port, row->attribute, row->label, "\n", kPortLevel, 0);
    };
    Show(port, ATTR_NAME_PORT_NAME, "Port Name: ", "\n", 1, 0);
    showRows(std::begin(kPortIdentity), std::end(kPortIdentity));
    // The pending mode appears only when it is worded differently from the current one, so a port
    // with no change waiting shows a single mode line.
    if (showDifferently(port, ATTR_NAME_PORT_MODE, ATTR_NAME_PENDING_PORT_MODE))
        Show(port, ATTR_NAME_PENDING_PORT_MODE, "Pending Port Mode: ", "\n", kPortLevel, 0);
    showRows(std::begin(kPortPhys), std::end(kPortPhys));
    if (controller->hasAttributeAndIsTrue(ATTR_NAME_CONTROLLER_SUPPORTS_BP_DISCOVERY_PROTOCOL_CONFIG))
        showPortBackplane(port);
    showRows(std::begin(kPortCable), std::end(kPortCable));
}

void CShowOp::showPortBackplane(DevicePtr port) {
    if (port->hasAttribute(ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL)) {
        Show(port, ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL, "Current Backplane Discovery Protocol: ", "\n",
             kPortLevel, 0);
        // The current protocol is matched by its display text against the text loaded for the
        // next-reboot direct attach value. The two have to be worded alike for the target count to
        // appear.
        if (CMFacade::attrVal(port, ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL) ==
            loadStr(ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_DIRECT_ATTACH))
            Show(port, ATTR_NAME_CURRENT_TARGET_COUNT, "Current Number of Targets: ", "\n", kPortLevel, 0);
    }
    if (showDifferently(port, ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL, ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL))
        Show(port, ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL, "Pending Backplane Discovery Protocol: ", "\n",
             kPortLevel, 0);
    // Here the raw pending value is tested. The target counts are compared without their prefixes,
    // so only the count itself decides. Two absent counts are both empty, hence equal, and no
    // pending line is printed.
    if (port->hasAttributeAndIs(ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL,
                                ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_DIRECT_ATTACH) &&
        targetCount(port, ATTR_NAME_CURRENT_TARGET_COUNT) != targetCount(port, ATTR_NAME_PENDING_TARGET_COUNT))
        Show(port, ATTR_NAME_PENDING_TARGET_COUNT, "Pending Number of Targets: ", "\n", kPortLevel, 0);
}

void CShowOp::ShowFailedController(DevicePtr controller) {
    std::string heading;
    // The slot and status text hang on the marketing name: without that attribute there is no
    // heading at all. Name X in slot 3 with status offline gives "X in Slot 3 (Error: Offline)",
    // and a slot of "UNKNOWN" is left out.
    if (controller->hasAttribute(ATTR_NAME_MARKETING_NAME)) {
        heading = controller->getValueFor(ATTR_NAME_MARKETING_NAME);
        if (controller->hasAttribute(ATTR_NAME_SLOT) && controller->getValueFor(ATTR_NAME_SLOT) != "UNKNOWN")
            heading += " in Slot " + controller->getValueFor(ATTR_NAME_SLOT);
        heading += failedStatusText(controller);
    }
    if (!heading.empty())
        m_printer.print_ln(heading);
    if (!detail)
        return;
    // The attribute name doubles as the string key of its label.
    for (const char* name : {ATTR_NAME_DRIVER_NAME, ATTR_NAME_DRIVER_VERSION})
        Show(controller, name, loadStr(name) + ": ", "\n", 1, 0);
    // The address needs bus, device and function together, so one missing part ends the view
    // before anything of the address is printed. Lines that do not depend on the address must
    // therefore come before this loop.
    for (const char* name : {ATTR_NAME_PCI_BUS, ATTR_NAME_PCI_DEVICE, ATTR_NAME_PCI_FUNCTION})
        if (!controller->hasAttribute(name))
            return;
    // The domain is read as 16 bits and put in front of the same address, under a label of its
    // own. Without a domain the shorter form is printed.
    if (controller->hasAttribute(ATTR_NAME_PCI_DOMAIN)) {
        const std::string domain = Common::LowerCase(Conversion::hexToString(
            Conversion::toNumber<unsigned short>(controller->getValueFor(ATTR_NAME_PCI_DOMAIN))));
        m_printer.print_ln("   " + loadStr(STR_PCI_ADDRESS_WITH_DOMAIN) + ": " + domain + ":" + pciAddress(controller));
    } else {
        m_printer.print_ln("   " + loadStr(STR_PCI_ADDRESS) + ": " + pciAddress(controller));
    }
}

void CShowOp::ShowNonDravinController(DevicePtr adapter) {
    // Summary mode prints no adapter heading, as its totals are gathered over all controllers and
    // printed later.
    if (!ssdSummary) {
        std::string name = adapter->getValueFor(ATTR_NAME_MARKETING_NAME);
        // An NVMe adapter is shown under the common container name, even when it has a marketing
        // name of its own.
        if (adapter->hasAttributeAndIs(ATTR_NAME_ADAPTER_TYPE, ATTR_VALUE_ADAPTER_TYPE_NVME))
            name = VEKCOMMON::strCommonNVMeContainerName;
        m_printer.attr_print(name, "Unmanaged Host Bus Adapter: ", "\n", 0, defaultHelper);
    }
    // Tested apart from the heading, so an adapter whose heading was left out in summary mode
    // still has its drives passed to ShowSSDSummary.
    if (ssdInfoView)
        ShowSSDSummary(adapter, ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
}
