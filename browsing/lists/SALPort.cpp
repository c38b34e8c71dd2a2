#include "browsing/lists/SALDeviceLists.h"

#include "browsing/status/SALDisplayValue.h"
#include "browsing/core/SALGlobals.h"
#include "storage/schema/StorageModNames.h"

namespace VEKSAL_PRIVATE {

namespace {

namespace SM = Interface::StorageMod;

const char* const MODE = "ATTR_NAME_PORT_MODE";
const char* const PENDING_MODE = "ATTR_NAME_PENDING_PORT_MODE";
const char* const MODE_CHANGED = "ATTR_NAME_PORT_MODE_CHANGED";
const char* const CURRENT_PROTOCOL = "ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL";
const char* const NEXT_PROTOCOL = "ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL";
const char* const CURRENT_COUNT = "ATTR_NAME_CURRENT_TARGET_COUNT";
const char* const PENDING_COUNT = "ATTR_NAME_PENDING_TARGET_COUNT";

// Lengths of the name prefixes before the protocol and count parts.
const std::string::size_type kCurrentProtocolPrefix = 22;
const std::string::size_type kNextProtocolPrefix = 26;
const std::string::size_type kCountPrefix = 32;

void rawRow(const SALDevicePtr& port, const char* name, DetailSection& section) {
    if (port->hasAttribute(name))
        _AppendRow(section, name, port->getValueFor(name));
}

bool modeChanged(const SALDevicePtr& port) {
    return port->hasAttributeAndIs(MODE_CHANGED, "ATTR_VALUE_PORT_MODE_CHANGED_TRUE");
}

std::string modeText(const SALDevicePtr& port) {
    const std::string mode = port->getValueFor(MODE) + "_SHORT";
    if (modeChanged(port) && port->hasAttribute(PENDING_MODE))
        return "STR_PORT_MODE_CURRENT_PENDING|" + mode + "|" + port->getValueFor(PENDING_MODE) + "_SHORT";
    return mode;
}

DetailSection header(const SALDevicePtr& port) {
    DetailSection section(L0, DetailRows());
    const bool boot = port->hasAttributeAndIs("ATTR_NAME_PORT_IS_BOOT_CONNECTOR", "ATTR_VALUE_PORT_IS_BOOT_CONNECTOR_TRUE");
    _AppendRow(section, LABEL, std::string(boot ? "STR_PORT_NAME_BOOT|" : "STR_PORT_NAME|") +
                                   port->getValueFor("ATTR_NAME_PORT_NAME"));
    _AppendRow(section, ICON, "ICON_PORT");
    _AppendRow(section, DEVICE_TYPE, VEKSAL::SALTypePort);
    rawRow(port, "ATTR_NAME_PORT_LOCATION", section);
    if (port->hasAttribute(MODE))
        _AppendRow(section, MODE, modeText(port));
    return section;
}

DetailSection details(const SALDevicePtr& port) {
    DetailSection section("STR_PORT_DETAILS", DetailRows());
    for (const char* name : {"ATTR_NAME_PORT_LOCATION", "ATTR_NAME_PORT_CONNECTION_NUMBER",
                             "ATTR_NAME_MANAGED_CABLE_CONNECTED", MODE})
        rawRow(port, name, section);
    if (modeChanged(port)) {
        rawRow(port, PENDING_MODE, section);
        rawRow(port, MODE_CHANGED, section);
    }
    if (port->hasOperation("OPERATION_WRITE_SET_PORT_PHY_LIMIT"))
        _DisplayAttr("ATTR_NAME_PORT_PHY_RATE_MAX_LIMIT", port, section);
    SALDevicePtr master = SALGlobals.m_deviceManager.master();
    if (master && master->hasAttributeAndIs("ATTR_NAME_BOOT_CONNECTOR_SUPPORTED", "ATTR_VALUE_BOOT_CONNECTOR_SUPPORTED_TRUE"))
        _DisplayAttr("ATTR_NAME_PORT_IS_BOOT_CONNECTOR", port, section);
    _DisplayAttr("ATTR_NAME_PORT_PHY_COUNT", port, section);
    _DisplayAttr(CURRENT_PROTOCOL, port, section);
    if (port->hasAttributeAndIs(CURRENT_PROTOCOL, "ATTR_VALUE_BP_CURRENT_DISCOVERY_PROTOCOL_DIRECT_ATTACH"))
        _DisplayAttr(CURRENT_COUNT, port, section);
    if (port->hasAttribute(NEXT_PROTOCOL) &&
        _SALTextAfter(port->getValueFor(NEXT_PROTOCOL), kNextProtocolPrefix) !=
            _SALTextAfter(port->getValueFor(CURRENT_PROTOCOL), kCurrentProtocolPrefix))
        _DisplayAttr(NEXT_PROTOCOL, port, section);
    if (port->hasAttributeAndIs(NEXT_PROTOCOL, "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_DIRECT_ATTACH") &&
        _SALTextAfter(port->getValueFor(PENDING_COUNT), kCountPrefix) !=
            _SALTextAfter(port->getValueFor(CURRENT_COUNT), kCountPrefix))
        _DisplayAttr(PENDING_COUNT, port, section);
    return section;
}

} // namespace

std::string _SALTextAfter(const std::string& value, std::string::size_type prefix) {
    return value.size() > prefix ? value.substr(prefix) : std::string();
}

void _SALEnumeratePorts(SALDeviceIds& ids) {
    const char* portType = SM::Port::ATTR_VALUE_TYPE_PORT;
    if (_SALSelectionCount() == 0) {
        _SALPublishBelowControllers(portType, ids);
        return;
    }
    SALDevicePtr selected = _SALOnlySelectedDevice();
    if (_SALIsOfType(selected, SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER))
        _SALPublishDeviceChildren(selected, portType, ids);
}

DetailPage _SALGetPortDetails(SALDevicePtr port, int level) {
    DetailPage page;
    if (!_HeaderWanted(level) || !port)
        return page;
    page.push_back(header(port));
    if (_DetailsWanted(level))
        page.push_back(details(port));
    return page;
}

} // namespace VEKSAL_PRIVATE
