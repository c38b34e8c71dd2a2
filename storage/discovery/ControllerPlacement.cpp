/*
 * Turns the properties of a controller's adapter into an identity number and into the attributes
 * of its device. The location text is split at its colons into a Placement, whose first part, the
 * kind, decides which other parts are filled and later published. The slot may instead come from
 * the identify data, and the PCI address is cut into its four numbers. The order of publication
 * matters: the slot is published more than once, and the product name lookup receives the child
 * after its ids and name have been published.
 */
#include "storage/discovery/ControllerPlacement.h"

#include <cstring>
#include <zlib.h>

#include "command/admission/ControllerAdmission.h"
#include "foundation/Conversion.h"
#include "storage/discovery/ArrayControllerMarketingName.h"
#include "storage/discovery/DiscoveryFrame.h"
#include "storage/discovery/DiscoveryNames.h"

namespace Discovery {

namespace {

namespace AC = Interface::StorageMod::ArrayController;
using namespace Core::SysMod;

// The parts of a location text; every one starts "UNKNOWN" but the blade
// slot, which starts "NA".
struct Placement {
    // Empty when the location is "UNKNOWN", in which case none of the branches for a kind applies.
    std::string kind;
    std::string slot = "UNKNOWN";
    std::string bladeSlot = "NA";
    std::string rootPort = "UNKNOWN", mezzCabinet = "UNKNOWN", mezzBlade = "UNKNOWN", mezzInfo = "UNKNOWN";
    std::string cellCabinet = "UNKNOWN", cell = "UNKNOWN", ioCabinet = "UNKNOWN", ioBay = "UNKNOWN",
                ioChassis = "UNKNOWN", cellSlot = "UNKNOWN";
};

// The text before the first colon; the remainder is what follows it. With no
// colon left the whole text is both.
std::string nextPart(std::string& rest) {
    // A text that runs out of colons repeats its last part for each further call. "T:3" gives kind
    // "T", then "3" for the blade slot and "3" again for the slot.
    const std::size_t colon = rest.find(':');
    if (colon == std::string::npos)
        return rest;
    std::string part = rest.substr(0, colon);
    rest = rest.substr(colon + 1);
    return part;
}

struct KindParts {
    const char* kind;
    // Pointers to members let one loop fill any kind. Only the first count entries are set; the
    // rest are null and must not be used.
    std::string Placement::*parts[6];
    int count;
};

// The parts of each kind of location in their order.
const KindParts kKinds[] = {
    {"S", {&Placement::slot}, 1},
    {"T", {&Placement::bladeSlot, &Placement::slot}, 2},
    {"M", {&Placement::rootPort, &Placement::slot, &Placement::mezzCabinet, &Placement::mezzBlade, &Placement::mezzInfo}, 5},
    {"C", {&Placement::cellCabinet, &Placement::cell, &Placement::ioCabinet, &Placement::ioBay, &Placement::ioChassis,
           &Placement::cellSlot}, 6},
};

// A kind that is not in the table leaves every part at its starting text, while kind itself keeps
// what was read.
Placement parseLocation(const std::string& location) {
    Placement p;
    if (location == "UNKNOWN")
        return p;
    std::string rest = location;
    p.kind = nextPart(rest);
    // Kind "S" takes the whole remainder, colons included: "S:3:1" gives slot "3:1", where the
    // table loop would stop at "3". That is why the loop below passes over it.
    if (p.kind == "S") {
        p.slot = rest;
        return p;
    }
    for (const KindParts& k : kKinds)
        if (p.kind == k.kind && p.kind != "S")
            for (int i = 0; i < k.count; ++i)
                p.*(k.parts[i]) = nextPart(rest);
    return p;
}

// A hexadecimal part as unsigned decimal text, as far as it parses.
std::string hexAsDecimal(const std::string& hex) {
    // For example "1A" becomes "26".
    unsigned int value = 0;
    Conversion::xtoi(hex, value);
    return Conversion::toString(value);
}

// Used for the cell-based parts alone; the mezzanine parts are published with "UNKNOWN" as it is.
std::string unknownAsMinusOne(const std::string& text) { return text == "UNKNOWN" ? "-1" : text; }

} // namespace

// The result has to stay the same between runs, so the order of the parts, the separators and the
// trimming of the location alone are all fixed; changing any of them gives known controllers new
// identities.
std::string controllerIdentityText(const PropertyTable& fields) {
    const std::string key =
        Common::Trim(fields[PROP_SLOT_INFO]) + ":" + fields[PROP_PCI_ADDRESS] + ":" + fields[PROP_DEVICE_BASE_ID];
    unsigned char buffer[256] = {};
    // At most 255 bytes are copied, so the last byte stays zero and keys that differ only beyond
    // that length share an identity.
    std::memcpy(buffer, key.data(), key.size() < 255 ? key.size() : 255);
    // The checksum covers the whole buffer, zero padding included, not just the key. Changing the
    // buffer size would therefore change every result.
    const unsigned long crc = crc32(0ul, buffer, sizeof buffer);
    return Conversion::toString(static_cast<unsigned int>(crc));
}

void publishControllerPlacement(Core::Device& child, const PropertyTable& fields, const IdentifySlot& identify,
                                const std::string& name) {
    Placement p = parseLocation(fields[PROP_SLOT_INFO]);
    const std::string& pci = fields[PROP_PCI_ADDRESS];
    std::string domain = "FFFF", bus = "FF", device = "FF", function = "FF";
    // The address is used only when it has exactly ten digits. "0000051F00" splits into domain
    // 0000, bus 05, device 1F and function 00, published as 0, 5, 31 and 0. With any other length
    // the F texts remain, and the loop below leaves those attributes out.
    if (pci.size() == 10) {
        domain = pci.substr(0, 4);
        bus = pci.substr(4, 2);
        device = pci.substr(6, 2);
        function = pci.substr(8, 2);
    }
    // This changes p.slot itself, so the mezzanine branch further down also publishes the identify
    // text when the location had no slot.
    if (p.slot == "UNKNOWN")
        p.slot = identify.text;
    // For kind "S" the identify text takes precedence over the location, except for 255 in the
    // legacy form or 65535 in the other. With "S:3", a legacy text of "4" publishes 4, while "255"
    // publishes 3.
    const bool identifyWins = p.kind == "S" && (identify.legacy ? identify.text != "255" : identify.text != "65535");
    const std::string slot = identifyWins ? identify.text : p.slot;

    const std::string& bypass = fields[PROP_DRIVER_IO_BYPASS];
    // The handle's own table fixes which field holds the name and which the version.
    publishText(child, AC::ATTR_NAME_DRIVER_VERSION, fields[PROP_DRIVER_VERSION]);
    publishText(child, AC::ATTR_NAME_DRIVER_NAME, fields[PROP_DRIVER_NAME]);
    // Support needs only the first three letters, while enabling needs the exact text
    // "YES:ENABLED". An empty property matches neither, and both attributes are then published as
    // false.
    publishText(child, AC::ATTR_NAME_DRIVER_SUPPORTS_DORVEX, bypass.compare(0, 3, "YES") == 0
                                                                 ? AC::ATTR_VALUE_DRIVER_SUPPORTS_DORVEX_TRUE
                                                                 : AC::ATTR_VALUE_DRIVER_SUPPORTS_DORVEX_FALSE);
    publishText(child, AC::ATTR_NAME_DRIVER_ENABLES_DORVEX, bypass == "YES:ENABLED" ? AC::ATTR_VALUE_DRIVER_ENABLES_DORVEX_TRUE
                                                                                     : AC::ATTR_VALUE_DRIVER_ENABLES_DORVEX_FALSE);
    publishText(child, AC::ATTR_NAME_BUS_TYPE, AC::ATTR_VALUE_BUS_TYPE_PCI);
    // Only kind "T" fills the blade slot, so other controllers do not get this attribute.
    if (p.bladeSlot != "NA")
        publishText(child, AC::ATTR_NAME_BLADE_SLOT, p.bladeSlot);
    const struct {
        const char* name;
        const std::string& hex;
        const char* none;
    } pciParts[] = {{AC::ATTR_NAME_PCI_DOMAIN, domain, "FFFF"},
                    {AC::ATTR_NAME_PCI_BUS, bus, "FF"},
                    {AC::ATTR_NAME_PCI_DEVICE, device, "FF"},
                    {AC::ATTR_NAME_PCI_FUNCTION, function, "FF"}};
    // The comparison is on the text, so a part that really reads "FF" is left out as well.
    for (const auto& part : pciParts)
        if (part.hex != part.none)
            publishText(child, part.name, hexAsDecimal(part.hex));
    publishText(child, AC::ATTR_NAME_SLOT, slot);
    // The slot published just above came from the identify data, since this kind fills cellSlot
    // and not slot. The cell's own slot is published after it under the same name.
    if (p.kind == "C") {
        const std::pair<const char*, const std::string*> cellParts[] = {
            {AC::ATTR_NAME_CABINET, &p.cellCabinet}, {AC::ATTR_NAME_CELL, &p.cell},
            {AC::ATTR_NAME_IO_CABINET, &p.ioCabinet}, {AC::ATTR_NAME_IO_BAY, &p.ioBay},
            {AC::ATTR_NAME_IO_CHASSIS, &p.ioChassis}, {AC::ATTR_NAME_SLOT, &p.cellSlot}};
        for (const auto& part : cellParts)
            publishText(child, part.first, unknownAsMinusOne(*part.second));
    }
    if (p.kind == "M") {
        const std::pair<const char*, const std::string*> mezzParts[] = {
            {AC::ATTR_NAME_SLOT, &p.slot}, {AC::ATTR_NAME_CABINET, &p.mezzCabinet}, {AC::ATTR_NAME_BLADE, &p.mezzBlade},
            {AC::ATTR_NAME_ROOT_PORT, &p.rootPort}, {AC::ATTR_NAME_MEZZ_INFO, &p.mezzInfo}};
        for (const auto& part : mezzParts)
            publishText(child, part.first, *part.second);
    }
    // Each id is published twice, as decimal text and as the property's own text: "00A0" gives
    // "160" beside "00A0".
    unsigned int subsystemId = 0, deviceId = 0;
    Conversion::xtoi(fields[PROP_PCI_SUBSYSTEM_IDS], subsystemId);
    Conversion::xtoi(fields[PROP_PCI_IDS], deviceId);
    publishText(child, AC::ATTR_NAME_SUBSYSTEM_ID, Conversion::toString(subsystemId));
    publishText(child, AC::ATTR_NAME_SUBSYSTEM_ID_HEX, fields[PROP_PCI_SUBSYSTEM_IDS]);
    publishText(child, AC::ATTR_NAME_DEVICE_ID, Conversion::toString(deviceId));
    publishText(child, AC::ATTR_NAME_DEVICE_ID_HEX, fields[PROP_PCI_IDS]);
    // This family gets a fixed slot text, published after all the other slot texts above.
    if (Operations::ControllerAdmission::controllerNameToFamilyString(name) == AC::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_JUVREL)
        publishText(child, AC::ATTR_NAME_SLOT, "0b");
    publishText(child, AC::ATTR_NAME_CONTROLLER_NAME, name);
    // An empty name or "Dravin" gives way to the operating system's description. If that is empty
    // too, the lookup's answer is published unchanged.
    std::string product = ArrayControllerMarketingNameFor(child);
    if ((product.empty() || product == "Dravin") && !fields[PROP_OS_DESCRIPTION].empty())
        product = fields[PROP_OS_DESCRIPTION];
    publishText(child, AC::ATTR_NAME_MARKETING_NAME, product);
}

} // namespace Discovery
