// Console names of devices, titles of enclosures and cages, and the zero
// padding that turns names into sort keys.

#include "cli/facade/CMFacade.h"

#include "cli/strings/CLIStringMapper.h"
#include "cli/facade/FacadeNames.h"
#include "foundation/Conversion.h"

namespace N = FacadeNames;

namespace {

// Builds the text that names a device on the console. deviceName picks a builder from
// kNameBuilders by the device's type attribute and falls back to the unique id when the builder
// returns an empty string. Where a builder uses the width, padDigits puts zeros in front of the
// numbers so that the names can serve as sort keys; width 0 gives the plain name. Enclosure and
// backplane titles share titleOf and differ in the placement function they pass to it.
typedef CMFacade::DevicePtr DevicePtr;

// The value of the attribute with the given prefix, trailing white space
// removed; empty without the attribute.
std::string labelled(const DevicePtr& device, const char* name) {
    if (!device->hasAttribute(name))
        return "";
    // An attribute that is present but empty still yields its display name, since only the blank
    // after it is trimmed.
    return Common::TrimRight(CLIStringMapper::getDisplayName(name) + " " + device->getValueFor(name));
}

// Where an enclosure sits, after its name: the port and box of a storage
// enclosure, the box of a backplane.
typedef std::string (*Placement)(const DevicePtr& enclosure);

std::string enclosurePlacement(const DevicePtr& enclosure) {
    std::string text;
    if (enclosure->hasAttribute(N::ATTR_NAME_PORT)) {
        std::string port = enclosure->getValueFor(N::ATTR_NAME_PORT);
        // A port of two blanks counts as unknown, just as an empty one does. Port 1E with box 2
        // gives " at Port 1E, Box 2".
        if (port.empty() || port == "  ")
            port = CLIStringMapper::getDisplayName("STR_UNKNOWN");
        text += " at Port " + port;
    }
    // The box does not depend on the port: without a port attribute the text starts with the
    // comma, straight after the name.
    const std::string box = enclosure->getValueFor(N::ATTR_NAME_BOX);
    if (!box.empty())
        text += ", Box " + box;
    return text;
}

std::string backplanePlacement(const DevicePtr& enclosure) {
    const std::string box = enclosure->getValueFor(N::ATTR_NAME_BOX);
    return box.empty() ? std::string() : " at Box " + box;
}

// The device is first mapped to its enclosure; if that is not a storage enclosure, the title is
// empty. The indented form is a complete line with status and line end, the other a bare title.
std::string titleOf(DevicePtr device, bool indented, Placement placement) {
    const std::string indent = indented ? "   " : "";
    const DevicePtr enclosure = CMFacade::enclosure(device);
    if (!CMFacade::isTargetType(enclosure, N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE))
        return "";
    std::string title = indent + CLIStringMapper::getDisplayName(N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
    bool named = false;
    const std::string marketing = enclosure->getValueFor(N::ATTR_NAME_MARKETING_NAME);
    // The generic marketing name says no more than the default title, so the product id is
    // preferred to it. The flag records that one of the two was used, for the cage test below.
    if (!marketing.empty() && marketing != "Storage Enclosure") {
        title = indent + marketing;
        named = true;
    } else if (enclosure->hasAttribute(N::ATTR_NAME_PRODUCT_ID)) {
        title = indent + enclosure->getValueFor(N::ATTR_NAME_PRODUCT_ID);
        named = true;
    }
    const bool hasSerial = !enclosure->getValueFor(N::ATTR_NAME_SERIAL_NUMBER).empty();
    // An internal enclosure keeps its own name only if it has both a name from above and a serial
    // number; otherwise the cage wording replaces the title. This must come before the placement
    // is appended, or port and box would be overwritten.
    if (enclosure->hasAttributeAndIs(N::ATTR_NAME_LOCATION, N::ATTR_VALUE_LOCATION_INTERNAL) && !(named && hasSerial))
        title = indent + CLIStringMapper::getDisplayName(N::ATTR_VALUE_LOCATION_INTERNAL) + " Drive Cage";
    title += placement(enclosure);
    if (indented) {
        const bool ok = enclosure->hasAttributeAndIs(N::ATTR_NAME_STATUS, N::ATTR_VALUE_STATUS_OK);
        return title + ", " + (ok ? "OK" : "Not OK: Check device status detail") + "\n";
    }
    // Reached by the plain form only, as the indented one has already returned.
    if (enclosure->hasAttribute(N::ATTR_NAME_BOX_INDEX) && !enclosure->getValueFor(N::ATTR_NAME_BOX).empty())
        title += ", Box Index" + enclosure->getValueFor(N::ATTR_NAME_BOX_INDEX);
    return title;
}

// The padded value of the attribute, then the separator; nothing without it.
std::string field(const DevicePtr& device, const char* name, unsigned int width, const char* separator) {
    if (!device->hasAttribute(name))
        return "";
    return CMFacade::padDigits(device->getValueFor(name), width) + separator;
}

// These adapters give builders of other shapes the signature the table needs. Those with an
// unnamed width produce the same text whatever width is asked for.
std::string controllerTitle(DevicePtr device, unsigned int) { return CLIStringMapper::ctrlName(device); }
std::string driveTitle(DevicePtr device, unsigned int width) { return CMFacade::pdName(device, width, true); }
std::string enclosureTitle(DevicePtr device, unsigned int) { return CMFacade::enclosureName(device, false); }
std::string processorTitle(DevicePtr device, unsigned int) { return CMFacade::sepName(device, 0); }
std::string portTitle(DevicePtr device, unsigned int) { return CMFacade::portName(device); }

// The name builder of each device type.
const struct {
    const char* type;
    std::string (*build)(DevicePtr, unsigned int);
} kNameBuilders[] = {
    {N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, controllerTitle},
    {N::ATTR_VALUE_TYPE_STORAGE_SYSTEM, controllerTitle},
    {N::ATTR_VALUE_TYPE_ARRAY, CMFacade::arrayName},
    {N::ATTR_VALUE_TYPE_LOGICAL_DRIVE, CMFacade::ldName},
    {N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, driveTitle},
    {N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, enclosureTitle},
    {N::ATTR_VALUE_TYPE_SEP, processorTitle},
    {N::ATTR_VALUE_TYPE_EXPANDER, processorTitle},
    {N::ATTR_VALUE_TYPE_PORT, portTitle},
};

} // namespace

// The width counts one place more than the result has: "7" with width 4 becomes "007". Text that
// already fills width - 1 characters is returned whole, and the same test keeps the unsigned
// subtraction below from wrapping around.
std::string CMFacade::padDigits(const std::string& text, unsigned int width) {
    if (width == 0 || text.size() + 1 >= width)
        return text;
    return std::string(width - 1 - text.size(), '0') + text;
}

// Climbs from the device itself through its parents to the first one with an array label, so a
// device inside an array can be named by that array. The device must not be empty.
std::string CMFacade::arrayName(DevicePtr device, unsigned int width) {
    DevicePtr current = device;
    while (!current->hasAttribute(N::ATTR_NAME_ARRAY_LABEL) && current->hasParent())
        current = current->pParent();
    if (!current->hasAttribute(N::ATTR_NAME_ARRAY_LABEL))
        return "";
    return "array " + padDigits(current->getValueFor(N::ATTR_NAME_ARRAY_LABEL), width);
}

std::string CMFacade::ldName(DevicePtr device, unsigned int width) {
    // The order decides: a device with both attributes is named by its drive number.
    static const char* const kNumbers[] = {N::ATTR_NAME_DRIVE_NUMBER, N::ATTR_NAME_VOLUME_NUMBER};
    for (const char* number : kNumbers)
        if (device->hasAttribute(number))
            return "logicaldrive " +
                   padDigits(CLIStringMapper::getDisplayValue(number, device->getValueFor(number),
                                                              device->getValueFor(N::ATTR_NAME_TYPE)),
                             width);
    return "";
}

std::string CMFacade::portName(DevicePtr device) {
    if (!isTargetType(device, N::ATTR_VALUE_TYPE_PORT) || !device->hasAttribute(N::ATTR_NAME_PORT_NAME))
        return "";
    return "Port " + device->getValueFor(N::ATTR_NAME_PORT_NAME);
}

// The width is unused, so the number is not padded. Whatever is not of the SEP type is called an
// expander.
std::string CMFacade::sepName(DevicePtr device, unsigned int) {
    const std::string number = Common::TrimRight(device->getValueFor(N::ATTR_NAME_DEVICE_NUMBER));
    if (!isTargetType(device, N::ATTR_VALUE_TYPE_SEP))
        return "Expander " + number;
    std::string name = "SEP";
    if (device->hasAttribute(N::ATTR_NAME_MARKETING_NAME))
        name = device->getValueFor(N::ATTR_NAME_MARKETING_NAME);
    // "SEP" doubles as the mark for no marketing name: a device with exactly that marketing name
    // also goes on to the longer form with vendor and product.
    if (name != "SEP")
        return name + " " + number;
    if (device->hasParent() && isTargetType(device->pParent(), N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE))
        name = "Enclosure SEP";
    std::string vendor = labelled(device, N::ATTR_NAME_VENDOR_ID);
    if (!vendor.empty())
        vendor += ", ";
    return name + " (" + vendor + labelled(device, N::ATTR_NAME_PRODUCT_ID) + ") " + number;
}

std::string CMFacade::enclosureName(DevicePtr device, bool indented) {
    return titleOf(device, indented, enclosurePlacement);
}

std::string CMFacade::backplaneName(DevicePtr device, bool indented) {
    return titleOf(device, indented, backplanePlacement);
}

std::string CMFacade::pdName(DevicePtr device, unsigned int width, bool prefix) {
    if (!isBoxBay(device, false))
        return "";
    std::string name = "physicaldrive ";
    const std::string recording = device->getValueFor(N::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT);
    // With any recording support other than none, the keyword for that value takes the place of
    // "physicaldrive".
    if (device->hasAttribute(N::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT) &&
        recording != N::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_NONE)
        name = attrNameToKeyword(device, recording) + " ";
    if (!prefix)
        name.clear();
    // Each part brings its own separator, so a missing port leaves no stray colon: port 1I, box 1
    // and bay 2 give 1I:1:2 at width 0, and 1:2 without the port.
    return name + field(device, N::ATTR_NAME_PORT, width, ":") + field(device, N::ATTR_NAME_BOX, width, ":") +
           field(device, N::ATTR_NAME_BAY, width, "");
}

std::string CMFacade::deviceName(DevicePtr device, unsigned int width) {
    // A relation that found nothing names nothing.
    if (!device.get())
        return "";
    std::string name;
    if (device->hasAttribute(N::ATTR_NAME_TYPE)) {
        const std::string type = device->getValueFor(N::ATTR_NAME_TYPE);
        for (const auto& builder : kNameBuilders)
            if (type == builder.type) {
                name = builder.build(device, width);
                break;
            }
    }
    // Covers a missing type, a type without a builder and a builder that found nothing, such as
    // portName on a port without a port name.
    return name.empty() ? device->getValueFor(N::ATTR_NAME_UNIQUE_ID) : name;
}
