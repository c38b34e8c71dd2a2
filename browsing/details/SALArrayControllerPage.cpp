// The controller detail page: its header and the order of its sections.

#include "browsing/details/SALArrayControllerPage.h"

#include "browsing/core/SALDeviceAPI.h"
#include "foundation/Conversion.h"

namespace VEKSAL_PRIVATE {

namespace {

// Used twice: the header shows its stored value, and the page facts compare it with the HBA value.
const char* const CONTROLLER_MODE = "ATTR_NAME_CONTROLLER_MODE";
const char* const GENERIC_NAME = "ATTR_VALUE_CONTROLLER_NAME_GENERIC";

// The maker's vendor ids get the maker's letter, every other controller the other.
const char* const makerVendorIds[] = {"QR", "QRX"};
const char* const MAKER_LETTER = "q";
const char* const OTHER_LETTER = "o";

// Icon by failed and embedded.
const char* const icons[2][2] = {
    {"ICON_STANDUP_ARRAY_CONTROLLER", "ICON_EMBEDDED_ARRAY_CONTROLLER"},
    {"ICON_STANDUP_FAILED_ARRAY_CONTROLLER", "ICON_EMBEDDED_FAILED_ARRAY_CONTROLLER"},
};

// Header rows that copy an attribute's stored text when it is there.
struct StoredRow {
    // The key names the row in the header; the attribute is where its text is read from. They are
    // separate because header keys are not attribute names.
    const char* key;
    const char* attribute;
};

// The sections after the header, in page order.
typedef void (*SectionBuilder)(const ControllerPageFacts&, DetailPage&);
const SectionBuilder sections[] = {
    _AppendControllerHardware, _AppendControllerManufacturingData, _AppendControllerPowerSettings,
    _AppendControllerSettings, _AppendControllerEncryption,        _AppendControllerAdvancedParameters,
    _AppendControllerConfiguration, _AppendControllerPorts, _AppendControllerStatus, _AppendControllerTemperatures,
    _AppendControllerAttachedDevices,
};

// The fallback is used only when the attribute is missing. Stored text that is empty is returned
// as it is.
std::string storedOr(const Common::shared_ptr<Core::Device>& device, const char* name, const std::string& fallback) {
    return device->hasAttribute(name) ? device->getValueFor(name) : fallback;
}

// A missing vendor id gives the same letter as an unknown one. The id goes through Trim and must
// then equal an entry in full, so "QRX" needs its own entry beside "QR".
std::string vendorCode(const Common::shared_ptr<Core::Device>& device) {
    const char* const vendor = "ATTR_NAME_CONTROLLER_VENDOR_ID";
    if (!device->hasAttribute(vendor))
        return OTHER_LETTER;
    const std::string id = Common::Trim(device->getValueFor(vendor));
    for (const char* maker : makerVendorIds)
        if (id == maker)
            return MAKER_LETTER;
    return OTHER_LETTER;
}

// Leaves the row out when there is no text, so callers can pass a value without testing it first.
void appendIfSet(DetailSection& section, const char* key, const std::string& value) {
    if (!value.empty())
        _AppendRow(section, key, value);
}

DetailSection header(const Common::shared_ptr<Core::Device>& device) {
    // The failed state comes from the device type and is used to choose the icon row further down.
    const bool failed = device->hasAttributeAndIs(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                                  "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER");
    bool embedded = false;
    std::string location = "STR_CONTROLLER_LOCATION_UNKNOWN";
    std::string label;
    std::string marketingLabel;
    // Fills the four values declared above. It returns early when the slot or name is missing, so
    // they need sensible starting values.
    _GetControllerLocationAndLabel(device, embedded, location, label, marketingLabel);
    // The overlay call takes a status object as well, but only the text it returns is used in this
    // header.
    _DeviceStatus status;
    const std::string overlay = _DeviceStatusOverlay(device, status);
    const std::string state = device->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE")
                                  ? "ICON_OVERLAY_STATE_ENCRYPTION"
                                  : "";

    DetailSection section(L0, DetailRows());
    // The boot volume rows come first and are present only when the controller has the attributes,
    // so the place of the later rows is not fixed. Rows should be found by key.
    for (const StoredRow& row : {StoredRow{"BOOT_VOLUME_PRIMARY", "ATTR_NAME_BOOT_VOLUME_PRIMARY"},
                                 StoredRow{"BOOT_VOLUME_SECONDARY", "ATTR_NAME_BOOT_VOLUME_SECONDARY"}})
        if (device->hasAttribute(row.attribute))
            _AppendRow(section, row.key, device->getValueFor(row.attribute));
    _AppendRow(section, "NAME", storedOr(device, "ATTR_NAME_CONTROLLER_NAME", GENERIC_NAME));
    _AppendRow(section, "MARKETING_NAME", storedOr(device, "ATTR_NAME_MARKETING_NAME", GENERIC_NAME));
    _AppendRow(section, "LOCATION", location);
    _AppendRow(section, LABEL, label);
    _AppendRow(section, "MARKETING_LABEL", marketingLabel);
    _AppendRow(section, "VENDOR", vendorCode(device));
    appendIfSet(section, "CONTROLLER_MODE", device->getValueFor(CONTROLLER_MODE));
    appendIfSet(section, "HBA_MODE_ENABLED", device->getValueFor("ATTR_NAME_HBA_MODE_ENABLED"));
    appendIfSet(section, "MIXED_MODE_SUPPORTED", device->getValueFor("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED"));
    _AppendRow(section, "HBA_MODE_ONLY", _SALIsControllerHBAOnly(device) ? "Yes" : "No");
    _AppendRow(section, ICON_OVERLAY_STATUS, overlay);
    appendIfSet(section, ICON_OVERLAY_STATE, state);
    // The two flags index the table as 0 or 1: a failed controller that is not embedded gives
    // icons[1][0], the failed stand-up icon.
    _AppendRow(section, ICON, icons[failed][embedded]);
    _AppendRow(section, DEVICE_TYPE, VEKSAL::SALTypeDravinController);
    if (device->hasAttribute("ATTR_NAME_ADAPTER_TYPE"))
        _AppendRow(section, "ADAPTER_TYPE", device->getValueFor("ATTR_NAME_ADAPTER_TYPE"));
    return section;
}

} // namespace

// The level decides how much is built: an empty page, the header alone, or the header followed by
// the sections. The header is always first when the page is not empty.
DetailPage _SALGetArrayControllerDetails(Common::shared_ptr<Core::Device> device, int level) {
    DetailPage page;
    if (!_HeaderWanted(level))
        return page;
    page.push_back(header(device));
    if (!_DetailsWanted(level))
        return page;
    // The values are matched to the struct's members by position. Swapping the two flags would
    // still compile but would change which sections appear.
    const ControllerPageFacts facts = {
        device, device->hasAttributeAndIs(CONTROLLER_MODE, "ATTR_VALUE_CONTROLLER_MODE_HBA"),
        device->hasAttributeAndIsTrue("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED"),
        Conversion::toNumber<int>(device->getValueFor("ATTR_NAME_LOGICAL_DRIVE_COUNT"))};
    // Each builder decides for itself whether to add its section, so this loop needs no
    // conditions.
    for (SectionBuilder build : sections)
        build(facts, page);
    return page;
}

} // namespace VEKSAL_PRIVATE
