/*
 * Builds display names by reading attributes, mapping some of them through small fixed tables and
 * joining the pieces in a set order. The table lookup takes its fallback from the caller, which
 * decides whether an unlisted value becomes a general word, is left out or is shown as it is.
 * Controller names draw on the mode text, which looks up the tree for the controller and down it
 * for ports. The row type, the NA lookup and the text replacement at the end serve the details
 * pages. Nothing is stored between calls.
 */
#include "common/DeviceNames.h"

#include <cstdio>

#include "common/MarketingSize.h"
#include "common/Personality.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"
#include "storage/schema/PublishedNames.h"

namespace VEKCOMMON {

namespace {

namespace DeviceNs = Interface::ZELTMod::Device;
namespace AC = Interface::StorageMod::ArrayController;
namespace HBA = Interface::StorageMod::HostBusAdapter;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace SE = Interface::StorageMod::StorageEnclosure;
namespace AR = Interface::StorageMod::Array;
namespace SEPNs = Interface::StorageMod::SEP;
namespace SV = Interface::StorageMod::StorageVolume;
namespace LD = Interface::StorageMod::LogicalDrive;

typedef Common::shared_ptr<Core::Device> DevicePtr;

// A published value and the text shown for it.
struct TextFor {
    const char* value;
    const char* text;
};

// The text of the first row whose value equals the given one, else fallback.
template <std::size_t N>
const char* lookup(const TextFor (&rows)[N], const std::string& value, const char* fallback) {
    // The fallback is handed back unchanged, so a caller can pass nullptr to learn that no row
    // matched, as GetControllerName does for the slot.
    for (const TextFor& row : rows)
        if (value == row.value)
            return row.text;
    return fallback;
}

// An empty piece adds neither text nor space, so a lookup with "" as its fallback can be passed
// straight in without leaving a double space.
void appendPiece(std::string& description, const char* piece) {
    if (piece[0] == '\0')
        return;
    description += ' ';
    description += piece;
}

// The pieces come in a fixed order: size, protocol, block format, recording method, SED, medium. A
// SATA disk with 512-byte blocks on a 4096-byte native size and host-aware recording reads as its
// size followed by "SATA 512e SMR-HA HDD".
std::string driveDescription(const DevicePtr& drive) {
    std::string size = "0 GB";
    // The attribute counts units of 1024 bytes, while the size function is given bytes. A drive
    // without the attribute keeps "0 GB".
    if (drive->hasAttribute(PD::ATTR_NAME_TOTAL_KB))
        size = ByteToMarketingSize(Conversion::toNumber<unsigned long long>(drive->getValueFor(PD::ATTR_NAME_TOTAL_KB)) * 1024ull);

    static const TextFor protocols[] = {
        {PD::ATTR_VALUE_PROTOCOL_SATA, "SATA"}, {PD::ATTR_VALUE_PROTOCOL_SAS, "SAS"}, {PD::ATTR_VALUE_PROTOCOL_NVME, "NVMe"}};
    static const TextFor recordings[] = {{PD::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_DM, "SMR-DM"},
                                         {PD::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_HM, "SMR-HM"},
                                         {PD::ATTR_VALUE_SHINGLED_MAGNETIC_RECORDING_SUPPORT_HA, "SMR-HA"}};
    static const TextFor media[] = {{PD::ATTR_VALUE_MEDIA_TYPE_HDD, "HDD"}, {PD::ATTR_VALUE_MEDIA_TYPE_SSD, "SSD"}};

    std::string description = size;
    if (drive->hasAttribute(PD::ATTR_NAME_PROTOCOL))
        appendPiece(description, lookup(protocols, drive->getValueFor(PD::ATTR_NAME_PROTOCOL), ""));

    const std::string blockSize = drive->getValueFor(PD::ATTR_NAME_BLOCK_SIZE);
    // 512e needs a native block size that is present and differs from 512. A drive that is 512 in
    // both, or does not publish the native size, gets no block format at all.
    if (blockSize == "4096")
        appendPiece(description, "4Kn");
    else if (blockSize == "512" && drive->hasAttribute(PD::ATTR_NAME_NATIVE_BLOCK_SIZE) &&
             drive->getValueFor(PD::ATTR_NAME_NATIVE_BLOCK_SIZE) != "512")
        appendPiece(description, "512e");

    appendPiece(description, lookup(recordings, drive->getValueFor(PD::ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT), ""));
    if (drive->hasAttributeAndIsTrue(PD::ATTR_NAME_DRIVE_FEATURE_SED))
        appendPiece(description, "SED");
    // A missing medium adds nothing, but a published one outside the table adds the general word
    // "Drive".
    if (drive->hasAttribute(PD::ATTR_NAME_MEDIA_TYPE))
        appendPiece(description, lookup(media, drive->getValueFor(PD::ATTR_NAME_MEDIA_TYPE), "Drive"));
    return description;
}

std::string unknownAs(const std::string& text, const char* unknown) {
    return text == unknown ? std::string("Unknown") : text;
}

// Port, box and bay joined by ":"; a box of "0" is left out.
std::string driveLocation(const DevicePtr& drive) {
    std::string location;
    // Stays empty until a part has been written, so the text never begins with a colon. Port 1I,
    // box 1 and bay 4 give 1I:1:4, box 0 gives 1I:4, and without a port the first example is 1:4.
    std::string separator;
    if (drive->hasAttribute(PD::ATTR_NAME_PORT)) {
        location += unknownAs(drive->getValueFor(PD::ATTR_NAME_PORT), "ATTR_VALUE_PORT_UNKNOWN");
        separator = ":";
    }
    // The box is read without asking whether it exists; GetPhysicalOrTapeDriveName makes that
    // check before it calls.
    const std::string box = unknownAs(drive->getValueFor(PD::ATTR_NAME_BOX), "ATTR_VALUE_BOX_UNKNOWN");
    if (box != "0") {
        location += separator + box;
        separator = ":";
    }
    if (drive->hasAttribute(PD::ATTR_NAME_BAY))
        location += separator + unknownAs(drive->getValueFor(PD::ATTR_NAME_BAY), "ATTR_VALUE_BAY_UNKNOWN");
    return location;
}

// "Cachora" for the maker's own personality, else "Flexora 4.0".
const char* cachingName(const DevicePtr& device) {
    return VEKPERSONALITY::GetPersonality(device) == 1 ? "Cachora" : "Flexora 4.0";
}

// Displayed numbers are one above the published ones, so "0" is shown as 1. The sum is brought
// back to 16 bits, which makes 65535 show as 0 and keeps the text to five digits, well inside the
// buffer.
std::string shownNumber(const std::string& text) {
    char number[16];
    std::snprintf(number, sizeof(number), "%u",
                  static_cast<unsigned int>(static_cast<unsigned short>(Conversion::toNumber<unsigned short>(text) + 1)));
    return number;
}

} // namespace

const char* const strCommonNVMeContainerName = "Standard NVM Express Controller";

Common::shared_ptr<Core::Device> GetController(Common::shared_ptr<Core::Device> device) {
    DevicePtr current = device;
    // The controller is recognised by its name attribute, not by its type. Asking for a parent
    // first ends the climb at the top, so the result is never empty for a device that is not.
    while (current->hasParent() && !current->hasAttribute(AC::ATTR_NAME_CONTROLLER_NAME))
        current = current->pParent();
    return current;
}

bool IsControllerHBAOnly(Common::shared_ptr<Core::Device> device) {
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute(DeviceNs::ATTR_NAME_TYPE, Core::AttributeValue(Interface::StorageMod::Port::ATTR_VALUE_TYPE_PORT)));
    Core::DeviceList ports;
    finder.find(ports, Core::DeviceFinder::DOWN);
    // The first port that fails the HBA test settles the answer. With no ports the loop does not
    // run and the result is true.
    for (Core::DeviceList::iterator port = ports.begin(); port != ports.end(); ++port)
        if (!(*port)->hasAttributeAndIs(Interface::StorageMod::Port::ATTR_NAME_PORT_MODE,
                                        Interface::StorageMod::Port::ATTR_VALUE_PORT_MODE_HBA))
            return false;
    return true;
}

// The order of the tests matters: mixed-mode support hides the mode text before anything else is
// looked at. The current mode for the HBA test and the HBA support come from the controller found
// up the tree, the adapter type from the device passed in; the two are the same when the device is
// itself the controller.
std::string GetControllerModeString(Common::shared_ptr<Core::Device> device) {
    DevicePtr controller = GetController(device);
    if (device->hasAttributeAndIsTrue(AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED))
        return "";
    // This case is final. A controller in HBA mode with a port in another mode gets an empty text
    // and does not go on to the adapter test below.
    if (controller->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA))
        return IsControllerHBAOnly(device) ? "HBA Mode" : "";
    // Reached only when the controller is not in HBA mode. A KorHBA adapter that supports that
    // mode then shows "RAID Mode" for the DRAVIN mode and "Unsupported Mode" for anything else.
    if (controller->hasAttributeAndIs(AC::ATTR_NAME_HBA_MODE_SUPPORTED, AC::ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE) &&
        device->hasAttributeAndIs(AC::ATTR_NAME_ADAPTER_TYPE, AC::ATTR_VALUE_ADAPTER_TYPE_KORHBA))
        return device->hasAttributeAndIs(AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_DRAVIN) ? "RAID Mode"
                                                                                                            : "Unsupported Mode";
    return "";
}

std::string GetControllerName(Common::shared_ptr<Core::Device> device) {
    // Host bus adapters return from this block, so they get neither a mode nor a slot in their
    // name.
    if (device->hasAttributeAndIs(DeviceNs::ATTR_NAME_TYPE, HBA::ATTR_VALUE_TYPE_HBA)) {
        if (device->hasAttributeAndIs(AC::ATTR_NAME_ADAPTER_TYPE, HBA::ATTR_VALUE_ADAPTER_TYPE_NVME))
            return strCommonNVMeContainerName;
        return device->hasAttribute(HBA::ATTR_NAME_MARKETING_NAME) ? device->getValueFor(HBA::ATTR_NAME_MARKETING_NAME)
                                                                  : std::string("Host Bus Adapter");
    }

    const std::string mode = GetControllerModeString(device);
    static const TextFor adapterNames[] = {{AC::ATTR_VALUE_ADAPTER_TYPE_KORHBA, "KorHBA Controller"},
                                           {AC::ATTR_VALUE_ADAPTER_TYPE_GENERIC_ARRAY_CONTROLLER, "Generic Array Controller"}};
    // A published marketing name wins; the adapter type is consulted only without one. A generic
    // array controller in RAID mode and slot 3 reads "Generic Array Controller (RAID Mode) in slot
    // 3".
    std::string name = device->hasAttribute(AC::ATTR_NAME_MARKETING_NAME)
                           ? device->getValueFor(AC::ATTR_NAME_MARKETING_NAME)
                           : std::string(lookup(adapterNames, device->getValueFor(AC::ATTR_NAME_ADAPTER_TYPE), "Korrid Controller"));
    if (!mode.empty())
        name += " (" + mode + ")";
    if (!device->hasAttribute(AC::ATTR_NAME_SLOT))
        return name;

    // Any other slot text, "UNKNOWN" included, is shown as it is.
    static const TextFor slots[] = {{AC::ATTR_VALUE_SLOT_UNKNOWN, " in Unknown Slot"}, {"0", " in Embedded Slot"}};
    const std::string slot = device->getValueFor(AC::ATTR_NAME_SLOT);
    const char* slotText = lookup(slots, slot, nullptr);
    name += slotText != nullptr ? std::string(slotText) : " in slot " + slot;

    static const char* const location[] = {AC::ATTR_NAME_CABINET, AC::ATTR_NAME_CELL, AC::ATTR_NAME_IO_CABINET,
                                           AC::ATTR_NAME_IO_BAY, AC::ATTR_NAME_IO_CHASSIS};
    std::string suffix;
    // The location is shown whole or not at all: the first missing part returns the name without
    // it. Values A, 1, 2, 3 and 4 give " (A,1,2,3,4)", where the empty suffix selects the opening
    // bracket and later parts a comma.
    for (const char* part : location) {
        if (!device->hasAttribute(part))
            return name;
        suffix += (suffix.empty() ? " (" : ",") + device->getValueFor(part);
    }
    return name + suffix + ")";
}

std::string GetPhysicalOrTapeDriveName(Common::shared_ptr<Core::Device> device) {
    std::string name = "Unknown drive name";
    const std::string type = device->getValueFor(DeviceNs::ATTR_NAME_TYPE);
    if (type == Interface::StorageMod::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE)
        name = "Tape Drive ";
    else if (type == PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)
        name = "Physical Drive (" + driveDescription(device) + ") ";
    // A drive without a box gets no location, even when its port and bay are known.
    if (device->hasAttribute(PD::ATTR_NAME_BOX))
        name += driveLocation(device);
    return name;
}

std::string GetStorageEnclosureName(Common::shared_ptr<Core::Device> device) {
    std::string base = "Storage Enclosure";
    std::string marketing;
    bool hasMarketing = false;
    if (device->hasAttribute(SE::ATTR_NAME_MARKETING_NAME)) {
        marketing = device->getValueFor(SE::ATTR_NAME_MARKETING_NAME);
        // The general text counts as no marketing name. It is cleared so that a product id can
        // take its place below.
        if (marketing != "Storage Enclosure") {
            base = marketing;
            hasMarketing = true;
        } else {
            marketing.clear();
        }
    }
    if (marketing.empty() && device->hasAttribute(SE::ATTR_NAME_PRODUCT_ID))
        base = device->getValueFor(SE::ATTR_NAME_PRODUCT_ID);
    const bool hasSerial = !device->getValueFor(SE::ATTR_NAME_SERIAL_NUMBER).empty();
    // An internal enclosure keeps its own name only with both a specific marketing name and a
    // serial number. Otherwise even a product id chosen above gives way to the cage text, so this
    // test must follow the others.
    if (device->hasAttributeAndIs(SE::ATTR_NAME_LOCATION, SE::ATTR_VALUE_LOCATION_INTERNAL) && !(hasMarketing && hasSerial))
        base = "Internal Drive Cage";

    const std::string port = device->getValueFor(SE::ATTR_NAME_PORT);
    const std::string box = device->getValueFor(SE::ATTR_NAME_BOX);
    // Base X with port 1I and box 2 gives "X at Port 1I : Box 2"; with the box alone it is "X at
    // Box 2", and with neither just X.
    if (!port.empty())
        return base + " at Port " + port + (box.empty() ? std::string() : " : Box " + box);
    return box.empty() ? base : base + " at Box " + box;
}

std::string GetArrayName(Common::shared_ptr<Core::Device> device) {
    static const TextFor kinds[] = {
        {PD::ATTR_VALUE_INTERFACE_SAS, "SAS"},           {PD::ATTR_VALUE_INTERFACE_SAS_SSD, "SAS SSD"},
        {PD::ATTR_VALUE_INTERFACE_SATA, "SATA"},         {PD::ATTR_VALUE_INTERFACE_SATA_SSD, "SATA SSD"},
        {PD::ATTR_VALUE_INTERFACE_NVME_HDD, "NVMe HDD"}, {PD::ATTR_VALUE_INTERFACE_NVME_SSD, "NVMe SSD"},
        {PD::ATTR_VALUE_INTERFACE_SAS_4K, "SAS 4Kn"},    {PD::ATTR_VALUE_INTERFACE_SAS_SSD_4K, "SAS 4Kn SSD"},
        {PD::ATTR_VALUE_INTERFACE_SATA_4K, "SATA 4Kn"},  {PD::ATTR_VALUE_INTERFACE_SATA_SSD_4K, "SATA 4Kn SSD"},
        {PD::ATTR_VALUE_INTERFACE_NVME_HDD_4K, "NVMe 4Kn HDD"}, {PD::ATTR_VALUE_INTERFACE_NVME_SSD_4K, "NVMe 4Kn SSD"}};
    // The interface value already combines protocol, medium and 4K format, so one lookup gives the
    // whole kind. A SATA SSD array labelled A becomes "SATA SSD Array A"; a cache array has its
    // caching name before the word Array.
    std::string name = lookup(kinds, device->getValueFor(PD::ATTR_NAME_INTERFACE), "Unknown");
    if (device->hasAttributeAndIs(AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_CACHE))
        name += std::string(" ") + cachingName(device) + " Array ";
    else
        name += " Array ";
    return name + device->getValueFor(AR::ATTR_NAME_ARRAY_LABEL);
}

std::string GetSEPName(Common::shared_ptr<Core::Device> device) {
    std::string name = "SEP";
    if (device->hasAttribute(SEPNs::ATTR_NAME_MARKETING_NAME))
        name = device->getValueFor(SEPNs::ATTR_NAME_MARKETING_NAME);
    // A marketing name other than "SEP" is final. The general one is treated like a missing name
    // and is completed from the parent and the ids.
    if (name != "SEP")
        return name;
    // A SEP without parent keeps "SEP".
    if (device->hasParent() &&
        device->pParent()->hasAttributeAndIs(DeviceNs::ATTR_NAME_TYPE, SE::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE))
        name = "Enclosure SEP";
    const std::string product =
        device->hasAttribute(SEPNs::ATTR_NAME_PRODUCT_ID) ? Common::Trim(device->getValueFor(SEPNs::ATTR_NAME_PRODUCT_ID)) : "";
    // The space is added after trimming, or it would be trimmed away. Without a vendor the
    // brackets hold the product alone, with no leading space.
    const std::string vendor =
        device->hasAttribute(SEPNs::ATTR_NAME_VENDOR_ID) ? Common::Trim(device->getValueFor(SEPNs::ATTR_NAME_VENDOR_ID)) + " " : "";
    return name + " (" + vendor + product + ")";
}

std::string GetStorageVolumeName(Common::shared_ptr<Core::Device> device) {
    std::string name = device->getValueFor(SV::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER);
    if (device->hasAttribute(SV::ATTR_NAME_DRIVE_ACCESS_NAME))
        name += " " + device->getValueFor(SV::ATTR_NAME_DRIVE_ACCESS_NAME);
    return name;
}

std::string GetLogicalDriveName(Common::shared_ptr<Core::Device> device) {
    std::string name = "Logical Drive " + shownNumber(device->getValueFor(LD::ATTR_NAME_DRIVE_NUMBER));
    // A cache drive that lacks the primary drive's number is named like a plain one. Both numbers
    // are raised by one: drive 2 caching drive 1 reads as Logical Drive 3 for Logical Drive 2.
    if (device->hasAttributeAndIs(LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE) &&
        device->hasAttribute(LD::ATTR_NAME_PRIMARY_LUN))
        name += std::string(" (") + cachingName(device) + " for Logical Drive " +
                shownNumber(device->getValueFor(LD::ATTR_NAME_PRIMARY_LUN)) + ")";
    return name;
}

// The flags have no value of their own until set here, and SetCommonAttribute appends rows without
// touching them.
CommonAttribute::CommonAttribute() : leadFlag1(false), leadFlag2(false), markFlag(false), delayFlag(false) {}

std::string GetValueWithNA(std::string name, Common::shared_ptr<Core::Device> device) {
    return device->hasAttribute(name) ? device->getValueFor(name) : std::string("NA");
}

void Replace(std::string& text, const std::string& searched, const std::string& replacement) {
    if (searched.empty())
        return;
    // Starting over also finds matches that a replacement has just formed: removing ab from aabb
    // leaves ab, then nothing. If the replacement holds the searched text, starting over would
    // match it again without end; going on behind it, a replaced by aa turns aba into aabaa.
    const bool restart = replacement.find(searched) == std::string::npos;
    std::string::size_type from = 0;
    for (;;) {
        const std::string::size_type at = text.find(searched, restart ? 0 : from);
        if (at == std::string::npos)
            return;
        text.replace(at, searched.size(), replacement);
        from = at + replacement.size();
    }
}

} // namespace VEKCOMMON
