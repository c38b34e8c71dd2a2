// The controller page's configuration or boot priority section, its ports
// and the enclosures and tape drives attached to it.

#include "browsing/details/SALArrayControllerPage.h"

#include "browsing/status/SALDisplayValue.h"
#include "browsing/core/SALGlobals.h"

namespace VEKSAL_PRIVATE {

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

const char* const BOOT_VOLUMES[] = {"ATTR_NAME_BOOT_VOLUME_PRIMARY", "ATTR_NAME_BOOT_VOLUME_SECONDARY"};

// Configuration counts; the cache counts only with SSD caching.
struct CountRow {
    const char* attribute;
    bool cache;
};

const CountRow countRows[] = {
    {"ATTR_NAME_ARRAY_COUNT", false},
    {"ATTR_NAME_CACHE_ARRAY_COUNT", true},
    {"ATTR_NAME_LOGICAL_DRIVE_COUNT", false},
    {"ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT", false},
    {"ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT", true},
    {"ATTR_NAME_PHYSICAL_DRIVE_COUNT", false},
    {"ATTR_NAME_DATA_PHYSICAL_DRIVE_COUNT", false},
    {"ATTR_NAME_CACHE_PHYSICAL_DRIVE_COUNT", true},
    {"ATTR_NAME_SPARE_PHYSICAL_DRIVE_COUNT", false},
    {"ATTR_NAME_HBA_MODE_PHYSICAL_DRIVE_COUNT", false},
    {"ATTR_NAME_UNASSIGNED_PHYSICAL_DRIVE_COUNT", false},
};

const char* const CURRENT_PROTOCOL = "ATTR_NAME_BP_CURRENT_DISCOVERY_PROTOCOL";
const char* const NEXT_PROTOCOL = "ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL";
const std::size_t CURRENT_PREFIX = 22;
const std::size_t NEXT_PREFIX = 26;

// Attached devices: the section title and the builder of their labels.
struct AttachedKind {
    const char* type;
    const char* title;
    DetailPage (*page)(Common::shared_ptr<Core::Device>, int);
};

const AttachedKind attachedKinds[] = {
    {"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "STR_STORAGE_ENCLOSURES", _SALGetStorageEnclosureDetails},
    {"ATTR_VALUE_TYPE_TAPE_DRIVE", "STR_TAPE_DEVICES", _SALGetTapeDriveDetails},
};

void appendBootVolumes(const DevicePtr& controller, DetailSection& section) {
    for (const char* name : BOOT_VOLUMES)
        _DisplayBootVolumeAttr(name, controller, section);
}

// The stored text past its prefix; a shorter text is the empty text.
std::string pastPrefix(const DevicePtr& port, const char* name, std::size_t prefix) {
    const std::string text = port->getValueFor(name);
    return text.size() > prefix ? text.substr(prefix) : std::string();
}

void appendPort(const ControllerPageFacts& facts, const DevicePtr& port, DetailSection& section) {
    const std::string name = port->getValueFor("ATTR_NAME_PORT_NAME");
    _AppendRow(section,
               (port->hasAttributeAndIsTrue("ATTR_NAME_PORT_IS_BOOT_CONNECTOR") ? "STR_PORT_NAME_BOOT|" : "STR_PORT_NAME|") +
                   name,
               "");
    _DisplayAttr("ATTR_NAME_PORT_LOCATION", port, section);
    if (facts.mixedModeSupported) {
        _DisplayAttr("ATTR_NAME_PORT_MODE", port, section);
        if (port->hasAttributeAndIs("ATTR_NAME_PORT_MODE_CHANGED", "ATTR_VALUE_PORT_MODE_CHANGED_TRUE")) {
            _DisplayAttr("ATTR_NAME_PENDING_PORT_MODE", port, section);
            _DisplayAttr("ATTR_NAME_PORT_MODE_CHANGED", port, section);
        }
    }
    if (port->hasOperation("OPERATION_WRITE_SET_PORT_PHY_LIMIT"))
        _DisplayAttr("ATTR_NAME_PORT_PHY_RATE_MAX_LIMIT", port, section);
    _DisplayAttr(CURRENT_PROTOCOL, port, section);
    if (port->hasAttribute(NEXT_PROTOCOL) &&
        pastPrefix(port, NEXT_PROTOCOL, NEXT_PREFIX) != pastPrefix(port, CURRENT_PROTOCOL, CURRENT_PREFIX))
        _DisplayAttr(NEXT_PROTOCOL, port, section);
}

} // namespace

void _AppendControllerConfiguration(const ControllerPageFacts& facts, DetailPage& page) {
    const DevicePtr& controller = facts.controller;
    if (facts.hbaMode) {
        if (!facts.mixedModeSupported)
            return;
        DetailSection section("STR_CONTROLLER_BOOT_PRIORITY", DetailRows());
        appendBootVolumes(controller, section);
        page.push_back(section);
        return;
    }
    DetailSection section("STR_CONTROLLER_CONFIGURATION", DetailRows());
    const bool ssdCaching = controller->hasAttributeAndIsTrue("ATTR_NAME_SSD_CACHING_SUPPORTED");
    for (const CountRow& row : countRows)
        if (!row.cache || ssdCaching)
            _DisplayAttr(row.attribute, controller, section);
    appendBootVolumes(controller, section);
    if (SALGlobals.m_offline)
        _DisplayAttr("ATTR_NAME_IS_BOOT_CONTROLLER", controller, section);
    page.push_back(section);
}

void _AppendControllerPorts(const ControllerPageFacts& facts, DetailPage& page) {
    DetailSection section("STR_CONTROLLER_PORT", DetailRows());
    for (const DevicePtr& port : _DevicesBelow(facts.controller, "ATTR_VALUE_TYPE_PORT"))
        appendPort(facts, port, section);
    page.push_back(section);
}

void _AppendControllerAttachedDevices(const ControllerPageFacts& facts, DetailPage& page) {
    for (const AttachedKind& kind : attachedKinds) {
        const Core::DeviceList devices = _DevicesBelow(facts.controller, kind.type);
        if (devices.empty())
            continue;
        DetailSection section(kind.title, DetailRows());
        for (const DevicePtr& device : devices) {
            const DetailPage header = kind.page(device, 0);
            const std::string label =
                header.empty() || header[0].second.empty() ? std::string() : header[0].second[0].second;
            _AppendRow(section, label + "|" + device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID), "");
        }
        page.push_back(section);
    }
}

} // namespace VEKSAL_PRIVATE
