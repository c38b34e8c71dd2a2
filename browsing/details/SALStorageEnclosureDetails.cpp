// The detail page of a storage enclosure or drive cage: its label and
// location, hardware rows, subcomponent revisions and paths.

#include "browsing/details/SALDetailPages.h"

#include <cstring>

#include "browsing/core/SALDeviceAPI.h"
#include "browsing/status/SALDisplayValue.h"
#include "browsing/details/SALDrivePort.h"
#include "foundation/Conversion.h"

namespace VEKSAL_PRIVATE {

namespace {

typedef Common::shared_ptr<Core::Device> DevicePtr;

const char* const LOCATION_NAME = "ATTR_NAME_LOCATION";
const char* const INTERNAL = "ATTR_VALUE_LOCATION_INTERNAL";
const char* const DRIVE_BAYS = "ATTR_NAME_DRIVE_BAYS";

const char* const healthAndIdentityRows[] = {"ATTR_NAME_FAN_STATUS", "ATTR_NAME_TEMPERATURE_STATUS",
                                             "ATTR_NAME_POWER_SUPPLY_STATUS", "ATTR_NAME_VENDOR_ID",
                                             "ATTR_NAME_PRODUCT_ID"};
const char* const backplanePicRows[] = {"ATTR_NAME_BACKPLANE_PIC_PRODUCT_NAME", "ATTR_NAME_BACKPLANE_PIC_PART_NUMBER",
                                        "ATTR_NAME_BACKPLANE_PIC_IMAGE_VERSION"};

const char* const subcomponentRevisions[] = {
    "ATTR_NAME_SEP_VERSION",
    "ATTR_NAME_BPM_VERSION",
    "ATTR_NAME_FCM_VERSION",
    "ATTR_NAME_HMM_VERSION",
    "ATTR_NAME_7_SEGMENT_LED_DISPLAY_VERSION",
    "ATTR_NAME_OVRAK_VERSION",
    "ATTR_NAME_POWER_SUPPLY_VERSION",
    "ATTR_NAME_DRIVE_BAY_VERSION",
    "ATTR_NAME_DRIVE_BAY_CONNECTOR_VERSION",
    "ATTR_NAME_ENCLOSURE_VERSION",
    "ATTR_NAME_FAN_MODULE_1_VERSION",
    "ATTR_NAME_FAN_MODULE_2_VERSION",
    "ATTR_NAME_PORT_A_ENCLOSURE_LINK_MODULE_VERSION",
    "ATTR_NAME_PORT_A1_SAS_EXTERNAL_CONNECTOR_VERSION",
    "ATTR_NAME_PORT_A2_SAS_EXTERNAL_CONNECTOR_VERSION",
    "ATTR_NAME_PORT_A_SAS_EXPANDER_VERSION",
    "ATTR_NAME_PORT_A_ALPHANUMERIC_DISPLAY_VERSION",
    "ATTR_NAME_PORT_A_TEMPERATURE_SENSOR_VERSION",
    "ATTR_NAME_PORT_B_ENCLOSURE_LINK_MODULE_VERSION",
    "ATTR_NAME_PORT_B1_SAS_EXTERNAL_CONNECTOR_VERSION",
    "ATTR_NAME_PORT_B2_SAS_EXTERNAL_CONNECTOR_VERSION",
    "ATTR_NAME_PORT_B_SAS_EXPANDER_VERSION",
    "ATTR_NAME_PORT_B_ALPHANUMERIC_DISPLAY_VERSION",
    "ATTR_NAME_PORT_B_TEMPERATURE_SENSOR_VERSION",
    "ATTR_NAME_MIDPLANE_LOGIC_VERSION",
    "ATTR_NAME_LED_CONTROL_PSOC_VERSION",
    "ATTR_NAME_MIDPLANE_TEMPERATURE_SENSOR_VERSION",
    "ATTR_NAME_POWER_CONVERTER_BOX_VERSION",
};

// The location key by box text present and boot connector port.
const char* const locationKeys[2][2] = {
    {"STR_STORAGE_ENCLOSURE_PORT", "STR_STORAGE_ENCLOSURE_PORT_BOOT"},
    {"STR_STORAGE_ENCLOSURE_PORT_BOX", "STR_STORAGE_ENCLOSURE_PORT_BOX_BOOT"},
};

// Page-wide facts of the enclosure.
struct EnclosureFacts {
    std::string name;
    bool named = false;
    bool serial = false;
    bool internal = false;
    bool cage() const { return internal && !(named && serial); }
};

std::string upToNul(const std::string& text) { return std::string(text.c_str(), std::strlen(text.c_str())); }

EnclosureFacts factsOf(const DevicePtr& enclosure) {
    EnclosureFacts facts;
    facts.name = "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE";
    facts.serial = enclosure->hasAttribute("ATTR_NAME_SERIAL_NUMBER") && !enclosure->getValueFor("ATTR_NAME_SERIAL_NUMBER").empty();
    facts.internal = enclosure->getValueFor(LOCATION_NAME) == INTERNAL;
    if (enclosure->hasAttribute("ATTR_NAME_MARKETING_NAME") &&
        enclosure->getValueFor("ATTR_NAME_MARKETING_NAME") != "Storage Enclosure") {
        facts.name = enclosure->getValueFor("ATTR_NAME_MARKETING_NAME");
        facts.named = true;
    } else if (enclosure->hasAttribute("ATTR_NAME_PRODUCT_ID")) {
        facts.name = upToNul(enclosure->getValueFor("ATTR_NAME_PRODUCT_ID"));
        facts.named = true;
    }
    return facts;
}

std::string locationText(const DevicePtr& enclosure) {
    const std::string port = upToNul(enclosure->getValueFor("ATTR_NAME_PORT"));
    if (port.empty())
        return std::string();
    const std::string box = upToNul(enclosure->getValueFor("ATTR_NAME_BOX"));
    const DevicePtr found = _FindMasterPort(port);
    const bool boot = found && found->hasAttributeAndIsTrue("ATTR_NAME_PORT_IS_BOOT_CONNECTOR");
    std::string text = std::string(locationKeys[!box.empty()][boot]) + "|" + port;
    if (!box.empty())
        text += "|" + box;
    return text;
}

const char* hardwareTitle(const DevicePtr& enclosure, const EnclosureFacts& facts) {
    if (enclosure->getValueFor(LOCATION_NAME) != INTERNAL)
        return "STR_STORAGE_ENCLOSURE_DETAILS";
    return facts.named || facts.serial ? "STR_HARDWARE_INFORMATION" : "STR_INTERNAL_DRIVE_CAGE_DETAILS";
}

// The enclosure's own bay count when it has one, else the cages' total.
void appendDriveBays(const DevicePtr& enclosure, DetailSection& section) {
    if (enclosure->hasAttribute(DRIVE_BAYS)) {
        _DisplayAttr(DRIVE_BAYS, enclosure, section);
        return;
    }
    int total = 0;
    for (const DevicePtr& cage : _DevicesBelow(enclosure, "ATTR_VALUE_TYPE_DRIVE_CAGE"))
        if (cage->hasAttribute(DRIVE_BAYS))
            total += Conversion::toNumber<int>(cage->getValueFor(DRIVE_BAYS));
    if (total != 0)
        _AppendRow(section, DRIVE_BAYS, std::to_string(static_cast<unsigned int>(total)));
}

DetailSection hardware(const DevicePtr& enclosure, const EnclosureFacts& facts) {
    DetailSection section(hardwareTitle(enclosure, facts), DetailRows());
    for (const char* name : healthAndIdentityRows)
        _DisplayAttr(name, enclosure, section);
    if (facts.serial)
        _DisplayAttr("ATTR_NAME_SERIAL_NUMBER", enclosure, section);
    _DisplayAttr("ATTR_NAME_FIRMWARE_REVISION", enclosure, section);
    appendDriveBays(enclosure, section);
    for (const char* name : backplanePicRows)
        _DisplayAttr(name, enclosure, section);
    return section;
}

std::string enclosurePathLocation(const DevicePath& path) {
    if (path.port.empty())
        return _PathValue("STR_STORAGE_ENCLOSURE_BOX", _getDisplayValue("ATTR_NAME_BOX", path.box), path.status);
    return _PathValue("STR_PORT_BOX_NOBAY",
                      _getDisplayValue("ATTR_NAME_PORT", path.port) + "|" + _getDisplayValue("ATTR_NAME_BOX", path.box),
                      path.status);
}

DetailSection locationAndPaths(const DevicePtr& enclosure) {
    DetailSection section(LOCATION_NAME, DetailRows());
    if (enclosure->hasAttribute("ATTR_NAME_BOX")) {
        _DisplayAttr("ATTR_NAME_PORT", enclosure, section);
        _DisplayAttr("ATTR_NAME_BOX", enclosure, section);
    } else {
        _DisplayAttr("ATTR_NAME_SCSI_BUS", enclosure, section);
        _DisplayAttr("ATTR_NAME_SCSI_ID", enclosure, section);
    }
    _DisplayAttr(LOCATION_NAME, enclosure, section);
    _AppendPathRows(enclosure, enclosurePathLocation, section);
    return section;
}

} // namespace

DetailPage _SALGetStorageEnclosureDetails(Common::shared_ptr<Core::Device> enclosure, int level) {
    DetailPage page;
    if (!_HeaderWanted(level))
        return page;
    const EnclosureFacts facts = factsOf(enclosure);
    DetailSection header(L0, DetailRows());
    _AppendRow(header, LABEL, facts.cage() ? "STR_INTERNAL_DRIVE_CAGE" : facts.name);
    _AppendRow(header, "LOCATION", locationText(enclosure));
    _AppendRow(header, ICON, facts.cage() ? "ICON_STORAGE_ENCLOSURE_BACKPLANE" : "ICON_STORAGE_ENCLOSURE_EXTERNAL");
    _AppendRow(header, DEVICE_TYPE, VEKSAL::SALTypeStorageEnclosure);
    page.push_back(header);
    if (!_DetailsWanted(level))
        return page;
    page.push_back(hardware(enclosure, facts));
    const Core::DeviceList seps = _DevicesBelow(enclosure, "ATTR_VALUE_TYPE_SEP");
    if (!seps.empty()) {
        DetailSection revisions("STR_SUBCOMPONENT_FIRMWARE_REVISION_LEVELS", DetailRows());
        for (const char* name : subcomponentRevisions)
            _DisplayAttr(name, seps.front(), revisions);
        page.push_back(revisions);
    }
    page.push_back(locationAndPaths(enclosure));
    return page;
}

} // namespace VEKSAL_PRIVATE
