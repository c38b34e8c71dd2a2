// The enclosure views of the show operation: the storage enclosure, its
// processors and expanders, and the backplane.

#include "cli/show/CShowOp.h"

#include "cli/strings/CLIStringMapper.h"
#include "cli/show/EnclosureViewNames.h"
#include "core/DeviceFinder.h"
#include "foundation/CompoundList.h"
#include "foundation/Conversion.h"

namespace {

using namespace FacadeNames;
using namespace TargetNames;
using namespace ShowNames;

// Shown ahead of the serial number, firmware revision and bay total, while kLocationLines comes
// after them. Merging the two tables would change the order on screen.
const char* const kStatusLines[] = {
    ATTR_NAME_FAN_STATUS, ATTR_NAME_TEMPERATURE_STATUS, ATTR_NAME_POWER_SUPPLY_STATUS,
    ATTR_NAME_VENDOR_ID,  ATTR_NAME_DRIVE_MODEL,
};
const char* const kLocationLines[] = {
    ATTR_NAME_PORT,
    ATTR_NAME_BOX,
    ATTR_NAME_LOCATION,
    ATTR_NAME_BACKPLANE_PIC_PRODUCT_NAME,
    ATTR_NAME_BACKPLANE_PIC_PART_NUMBER,
    ATTR_NAME_BACKPLANE_PIC_IMAGE_VERSION,
};
// Indent for lines printed directly among those that Show prints at level 2.
const char* const kSixBlanks = "      ";

typedef Common::pair<std::string, Core::AttributeValue> Criterion;

// Puts the criteria into one finder and searches downwards from the device. The list is returned
// by value, so a range-for over the call keeps its own list until the loop ends, even when the
// loop body runs new searches or re-enumerates devices.
Core::DeviceList below(const CShowOp::DevicePtr& enclosure, std::initializer_list<Criterion> criteria) {
    Core::DeviceFinder finder(enclosure);
    for (const Criterion& criterion : criteria)
        finder.AddAttribute(criterion);
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

Criterion ofType(const char* type) { return Criterion(ATTR_NAME_TYPE, Core::AttributeValue(std::string(type))); }

// True when the device offers the operation and it succeeded.
bool performByName(const CShowOp::DevicePtr& device, const char* name) {
    // A missing operation and a failed one give the same false. ShowSEP uses the result to decide
    // whether the related attributes are shown; showEnclosureDetail ignores it and carries on.
    if (!device->hasOperation(name))
        return false;
    return device->perform(device->getOperation(name));
}

// The enclosure processor discovery publishes these.
namespace SEPNames = Interface::StorageMod::SEP;
// ShowSEP goes through these in this order for expanders as well as processors, without first
// asking whether the device has them.
const char* const kSubcomponentVersions[] = {
    SEPNames::ATTR_NAME_SEP_VERSION,
    SEPNames::ATTR_NAME_BPM_VERSION,
    SEPNames::ATTR_NAME_FCM_VERSION,
    SEPNames::ATTR_NAME_HMM_VERSION,
    SEPNames::ATTR_NAME_7_SEGMENT_LED_DISPLAY_VERSION,
    SEPNames::ATTR_NAME_OVRAK_VERSION,
    SEPNames::ATTR_NAME_POWER_SUPPLY_VERSION,
    SEPNames::ATTR_NAME_DRIVE_BAY_VERSION,
    SEPNames::ATTR_NAME_DRIVE_BAY_CONNECTOR_VERSION,
    SEPNames::ATTR_NAME_ENCLOSURE_VERSION,
    SEPNames::ATTR_NAME_FAN_MODULE_1_VERSION,
    SEPNames::ATTR_NAME_FAN_MODULE_2_VERSION,
    SEPNames::ATTR_NAME_PORT_A_ENCLOSURE_LINK_MODULE_VERSION,
    SEPNames::ATTR_NAME_PORT_A1_SAS_EXTERNAL_CONNECTOR_VERSION,
    SEPNames::ATTR_NAME_PORT_A2_SAS_EXTERNAL_CONNECTOR_VERSION,
    SEPNames::ATTR_NAME_PORT_A_SAS_EXPANDER_VERSION,
    SEPNames::ATTR_NAME_PORT_A_ALPHANUMERIC_DISPLAY_VERSION,
    SEPNames::ATTR_NAME_PORT_A_TEMPERATURE_SENSOR_VERSION,
    SEPNames::ATTR_NAME_PORT_B_ENCLOSURE_LINK_MODULE_VERSION,
    SEPNames::ATTR_NAME_PORT_B1_SAS_EXTERNAL_CONNECTOR_VERSION,
    SEPNames::ATTR_NAME_PORT_B2_SAS_EXTERNAL_CONNECTOR_VERSION,
    SEPNames::ATTR_NAME_PORT_B_SAS_EXPANDER_VERSION,
    SEPNames::ATTR_NAME_PORT_B_ALPHANUMERIC_DISPLAY_VERSION,
    SEPNames::ATTR_NAME_PORT_B_TEMPERATURE_SENSOR_VERSION,
    SEPNames::ATTR_NAME_MIDPLANE_LOGIC_VERSION,
    SEPNames::ATTR_NAME_LED_CONTROL_PSOC_VERSION,
    SEPNames::ATTR_NAME_MIDPLANE_TEMPERATURE_SENSOR_VERSION,
    SEPNames::ATTR_NAME_POWER_CONVERTER_BOX_VERSION,
};
// Shown by ShowSEP only after the configuration mode has been read from the device successfully.
const char* const kConfigurationModes[] = {ATTR_NAME_CURRENT_CONFIGURATION_MODE, ATTR_NAME_NVRAM_CONFIGURATION_MODE};
// Shown at the very end of ShowSEP, and only when its own read of the processor information
// succeeds.
const char* const kModuleIdentity[] = {
    ATTR_NAME_IO_MODULE_BOARD_SERIAL_NUMBER,   ATTR_NAME_IO_MODULE_SERIAL_NUMBER,
    ATTR_NAME_IO_MODULE_PART_NUMBER,           ATTR_NAME_IO_MODULE_SPARE_PART_NUMBER,
    ATTR_NAME_IO_MODULE_SYSTEM_SKU,            ATTR_NAME_BACKPLANE_1_BOARD_SERIAL_NUMBER,
    ATTR_NAME_BACKPLANE_1_SERIAL_NUMBER,       ATTR_NAME_BACKPLANE_1_PART_NUMBER,
    ATTR_NAME_BACKPLANE_1_SPARE_PART_NUMBER,   ATTR_NAME_BACKPLANE_1_SYSTEM_SKU,
};
// Taken from the backplane itself. Port and image version are missing from this table because they
// can differ between the enclosures of one box; ShowBackPlane gathers them from those enclosures
// instead.
const char* const kBackplaneLines[] = {
    ATTR_NAME_BOX,
    ATTR_NAME_LOCATION,
    ATTR_NAME_BACKPLANE_PIC_PRODUCT_NAME,
    ATTR_NAME_BACKPLANE_PIC_PART_NUMBER,
};

// The active path's key when the device has the plain one and it, the
// plain key when only that is there, else none.
const char* locationKey(const CShowOp::DevicePtr& device, const char* plain, const char* active) {
    // The plain key is the precondition: a device that has only the active path's key gets
    // nullptr, and the callers then leave out the label along with the value.
    if (!device->hasAttribute(plain))
        return nullptr;
    return device->hasAttribute(active) ? active : plain;
}

// Puts a comma before an item only when there is text already, so ports 1I and 2I give "1I,2I" and
// an empty list gives an empty string.
std::string joined(const Common::CompoundList& items) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ",") + item;
    return text;
}

std::string displayName(const std::string& key) { return CLIStringMapper::getDisplayName(key, ""); }

} // namespace

// An enclosure's drives in its member listing, those exposed to the host
// as unsupported for RAID left to their own section; "None attached" when
// none is listed.
void CShowOp::listEnclosureDrives(DevicePtr enclosure) {
    // Counts the drives printed, not those found. An enclosure whose drives are all skipped below
    // therefore still says "None attached".
    unsigned int shown = 0;
    for (const DevicePtr& drive : below(enclosure, {ofType(ATTR_VALUE_TYPE_PHYSICAL_DRIVE)})) {
        // Both conditions must hold for a drive to be skipped. One that is unsupported for RAID
        // but not exposed to the host stays in this list.
        if (drive->hasAttributeAndIs(ATTR_NAME_DRIVE_TYPE, ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID) &&
            drive->hasAttributeAndIs(ATTR_NAME_DRIVE_EXPOSED_TO_OS, ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE))
            continue;
        listingView().ShowPD(drive, false, true);
        ++shown;
    }
    if (shown == 0)
        m_printer.print_ln("      None attached");
}

// Prints the enclosure's own attributes first, then its paths, then expanders and processors, and
// last the drives by group. The device tree can change halfway through, because discovery and
// re-enumeration run in the middle, so each later group is searched for afresh.
void CShowOp::showEnclosureDetail(DevicePtr enclosure) {
    for (const char* attribute : kStatusLines)
        Show(enclosure, attribute, displayName(attribute) + ": ", "\n", 2, 0);
    // Printed directly instead of through Show, so that an empty serial number drops the line and
    // surrounding blanks are trimmed from the value.
    if (enclosure->hasAttribute(ATTR_NAME_SERIAL_NUMBER) && !enclosure->getValueFor(ATTR_NAME_SERIAL_NUMBER).empty())
        m_printer.print_ln(kSixBlanks + displayName(ATTR_NAME_SERIAL_NUMBER) + ": " +
                           Common::Trim(enclosure->getValueFor(ATTR_NAME_SERIAL_NUMBER)));
    Show(enclosure, ATTR_NAME_FIRMWARE_REVISION, displayName(ATTR_NAME_FIRMWARE_REVISION) + ": ", "\n", 2, 0);
    // An enclosure can contain several cages, so their bays are added up: cages of 8 and 4 bays
    // print 12. A cage without the attribute adds nothing, and a total of zero prints no line.
    unsigned int bays = 0;
    for (const DevicePtr& cage : below(enclosure, {ofType(ATTR_VALUE_TYPE_DRIVE_CAGE)}))
        if (cage->hasAttribute(ATTR_NAME_DRIVE_BAYS))
            bays += Conversion::toNumber<unsigned int>(cage->getValueFor(ATTR_NAME_DRIVE_BAYS));
    if (bays != 0)
        m_printer.print_ln(kSixBlanks + displayName(ATTR_NAME_DRIVE_BAYS) + ": " + std::to_string(bays));
    for (const char* attribute : kLocationLines)
        Show(enclosure, attribute, displayName(attribute) + ": ", "\n", 2, 0);
    if (enclosure->hasAttribute(ATTR_NAME_MULTI_DOMAIN_PATHS)) {
        typedef Common::map<std::string, Core::AttributeValue> PathMap;
        // The attribute holds a list in which each element is itself a map of names to values, one
        // map per path.
        const Common::list<Core::AttributeValue> paths = enclosure->getPublicValueFor(ATTR_NAME_MULTI_DOMAIN_PATHS);
        for (const Core::AttributeValue& path : paths) {
            const PathMap entries = path;
            // Declared inside the loop so that a path lacking an entry shows it as empty instead
            // of repeating the previous path's value. Likewise, a path without the active flag
            // counts as standby.
            std::string port, box, bay, status;
            bool active = false;
            for (const PathMap::value_type& entry : entries) {
                const std::string text = entry.second.text();
                if (entry.first == ATTR_NAME_PORT)
                    port = text;
                else if (entry.first == ATTR_NAME_BOX)
                    box = text;
                else if (entry.first == ATTR_NAME_BAY)
                    bay = text;
                else if (entry.first == ATTR_NAME_MULTI_DOMAIN_STATUS)
                    status = text;
                else if (entry.first == ATTR_NAME_IS_PATH_ACTIVE)
                    active = text == ATTR_VALUE_IS_PATH_ACTIVE_TRUE;
            }
            // Port 1I, box 1 and bay 4 print as "1I:1:4"; without a bay the last colon goes too,
            // giving "1I:1". The first operand is made a std::string because two C strings cannot
            // be joined with +.
            m_printer.print_ln(std::string(kSixBlanks) + (active ? "Active " : "Standby ") + "Path: " + port + ":" + box +
                               (bay.empty() ? "" : ":" + bay) + ", " + displayName(status));
        }
    }
    // Discovery has to precede the searches for expanders and processors, or those it adds would
    // be missed. The results are ignored: if an operation is absent or fails, whatever is already
    // below the enclosure is still shown.
    performByName(enclosure, OPERATION_DISCOVER_SEPS);
    performByName(enclosure, OPERATION_DISCOVER_EXPANDERS);
    for (const DevicePtr& expander : below(enclosure, {ofType(ATTR_VALUE_TYPE_EXPANDER)}))
        ShowSEP(expander);
    // Snapshots: a re-enumeration may remove devices, the enclosure too;
    // operations on a removed device do nothing, and a search below a
    // removed enclosure finds nothing.
    for (const DevicePtr& sep : below(enclosure, {ofType(ATTR_VALUE_TYPE_SEP)})) {
        sep->Reenumerate(Core::Device::ReenumeratePredicate());
        // ShowSEP performs this operation too, but only after its version lines. Reading here
        // first lets those lines use whatever the operation publishes.
        performByName(sep, OPERATION_READ_SEP_INFO);
        ShowSEP(sep);
    }
    m_printer.print_ln("\n   Physical Drives");
    listEnclosureDrives(enclosure);
    // Both sections hold drives unsupported for RAID and differ only in whether the drive is
    // exposed to the host.
    struct Section {
        const char* heading;
        const char* exposed;
    } sections[] = {
        {"\n   Unsupported for RAID Configuration", ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE},
        {"\n   Unsupported Drives", ATTR_VALUE_DRIVE_EXPOSED_TO_OS_FALSE},
    };
    for (const Section& section : sections) {
        const Core::DeviceList drives =
            below(enclosure, {ofType(ATTR_VALUE_TYPE_PHYSICAL_DRIVE),
                              Criterion(ATTR_NAME_DRIVE_TYPE,
                                        Core::AttributeValue(std::string(ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID))),
                              Criterion(ATTR_NAME_DRIVE_EXPOSED_TO_OS, Core::AttributeValue(std::string(section.exposed)))});
        // An empty section loses its heading as well, unlike "Physical Drives" above, which keeps
        // its heading and says "None attached".
        if (drives.empty())
            continue;
        m_printer.print_ln(section.heading);
        for (const DevicePtr& drive : drives)
            listingView().ShowPD(drive, false, true);
    }
    const Core::DeviceList tapes = below(enclosure, {ofType(ATTR_VALUE_TYPE_TAPE_DRIVE)});
    if (!tapes.empty()) {
        m_printer.print_ln("\n   Tape Drives");
        for (const DevicePtr& tape : tapes)
            listingView().ShowTD(tape);
    }
}

// Builds a separate show operation for the entries in member listings, so the caller's own flags,
// detail among them, stay as they are. The flags are positional booleans: swapping two still
// compiles and silently changes the listing.
CShowOp CShowOp::listingView() {
    CShowOp listing(false, m_printer, false, true, false, true, false, false, true, false, true, false);
    // Not among the constructor arguments, so it is carried over by hand.
    listing.printedController = printedController;
    return listing;
}

// Prints the controller title and the enclosure's name in both forms. Without detail it ends
// there, before the discovery and re-enumeration in showEnclosureDetail, so the short form does
// not touch the device tree that way.
void CShowOp::ShowEnclosure(DevicePtr enclosure) {
    const std::string heading = CMFacade::enclosureName(enclosure, true);
    m_printer.print("\n");
    m_printer.print(controllerTitle(CLIStringMapper::ctrlName(enclosure), enclosure));
    m_printer.print_ln("");
    m_printer.print(heading);
    m_printer.print_ln("");
    if (!detail)
        return;
    showEnclosureDetail(enclosure);
    m_printer.print_ln("");
}

// Gathers the enclosures that make up one box and reports them as a single backplane: bays are
// summed, ports and image versions joined, and drives listed enclosure by enclosure. The short
// form stops after the name and does no search.
void CShowOp::ShowBackPlane(DevicePtr backplane) {
    const std::string heading = CMFacade::backplaneName(backplane, true);
    m_printer.print("\n");
    m_printer.print(controllerTitle(CLIStringMapper::ctrlName(backplane), backplane));
    m_printer.print_ln("");
    m_printer.print(heading);
    if (!detail)
        return;
    // One box may stand as several enclosures, one per connector; a
    // backplane without a parent searches from itself.
    const DevicePtr top = backplane->hasParent() ? backplane->pParent() : backplane;
    const std::string box = backplane->hasAttribute(ATTR_NAME_BOX) ? backplane->getValueFor(ATTR_NAME_BOX) : "";
    // An enclosure must share the backplane's box and have a backplane PIC of type UBM. If box 1
    // appears on ports 1I and 2I with 4 bays each, both match, and the result is 8 bays and ports
    // "1I,2I".
    const Core::DeviceList matching =
        below(top, {ofType(ATTR_VALUE_TYPE_STORAGE_ENCLOSURE), Criterion(ATTR_NAME_BOX, Core::AttributeValue(box)),
                    Criterion(ATTR_NAME_BACKPLANE_PIC_PRESENT,
                              Core::AttributeValue(std::string(ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE))),
                    Criterion(ATTR_NAME_BACKPLANE_PIC_TYPE,
                              Core::AttributeValue(std::string(ATTR_VALUE_BACKPLANE_PIC_TYPE_UBM)))});
    Common::CompoundList ports(false);
    Common::CompoundList versions(false);
    unsigned int bays = 0;
    for (const DevicePtr& enclosure : matching) {
        if (enclosure->hasAttribute(ATTR_NAME_PORT))
            ports.Add(enclosure->getValueFor(ATTR_NAME_PORT));
        if (enclosure->hasAttribute(ATTR_NAME_BACKPLANE_PIC_IMAGE_VERSION))
            versions.Add(enclosure->getValueFor(ATTR_NAME_BACKPLANE_PIC_IMAGE_VERSION));
        for (const DevicePtr& cage : below(enclosure, {ofType(ATTR_VALUE_TYPE_DRIVE_CAGE)}))
            if (cage->hasAttribute(ATTR_NAME_DRIVE_BAYS))
                bays += Conversion::toNumber<unsigned int>(cage->getValueFor(ATTR_NAME_DRIVE_BAYS));
    }
    if (bays != 0)
        m_printer.print_ln(kSixBlanks + displayName(ATTR_NAME_DRIVE_BAYS) + ": " + std::to_string(bays));
    // Unlike the bay total, this line and the next are printed even with no matching enclosure,
    // and then show only their labels.
    m_printer.print_ln(kSixBlanks + std::string("Ports: ") + joined(ports));
    m_printer.print_ln(kSixBlanks + std::string("PIC Image Versions: ") + joined(versions));
    for (const char* attribute : kBackplaneLines)
        Show(backplane, attribute, displayName(attribute) + ": ", "\n", 2, 0);
    m_printer.print_ln("\n   Physical Drives");
    // Each enclosure is listed on its own, so "None attached" can appear once for each one without
    // listed drives. With no matching enclosure only the heading is printed.
    for (const DevicePtr& enclosure : matching) {
        listEnclosureDrives(enclosure);
    }
    m_printer.print_ln("");
}

// Serves both processors and expanders. Without detail it prints a single line with the extras in
// parentheses and performs no operation on the device; with detail it also reads configuration,
// zoning and module data from the device.
void CShowOp::ShowSEP(DevicePtr device) {
    m_printer.print(controllerTitle(CLIStringMapper::ctrlName(device), device));
    m_printer.print_ln("");
    m_printer.print("   " + CMFacade::deviceName(device, 0) + " ");
    if (!detail) {
        m_printer.print(" (WWID: ");
        // Level 0 and empty endings in this branch keep the pieces on one line; the separators are
        // part of the next label, so a missing port or box leaves no stray comma.
        Show(device, ATTR_NAME_WWID, "", "", 0, 0);
        if (const char* port = locationKey(device, ATTR_NAME_PORT, ATTR_NAME_ACTIVE_PATH_PORT))
            Show(device, port, ", Port: ", "", 0, 0);
        if (const char* box = locationKey(device, ATTR_NAME_BOX, ATTR_NAME_ACTIVE_PATH_BOX))
            Show(device, box, ", Box: ", "", 0, 0);
        // Only asks whether the device offers either write operation; neither is performed.
        if (device->hasOperation(OPERATION_WRITE_SET_SEP_CONFIGURATION_MODE) ||
            device->hasOperation(OPERATION_WRITE_SET_SEP_ZONING))
            m_printer.print(", Configurable");
        m_printer.print_ln(")");
        return;
    }
    m_printer.print_ln("");
    Show(device, ATTR_NAME_DEVICE_NUMBER, "Device Number: ", "\n", 2, 0);
    Show(device, ATTR_NAME_STATUS, "Status: ", "\n", 2, 0);
    Show(device, ATTR_NAME_FIRMWARE_REVISION, "Firmware Version: ", "\n", 2, 0);
    // Expanders are shown without a hardware revision.
    if (!device->hasAttributeAndIs(ATTR_NAME_TYPE, ATTR_VALUE_TYPE_EXPANDER))
        Show(device, ATTR_NAME_ASIC_REVISION, "Hardware Revision: ", "\n", 2, 0);
    Show(device, ATTR_NAME_WWID, "WWID: ", "\n", 2, 0);
    if (const char* port = locationKey(device, ATTR_NAME_PORT, ATTR_NAME_ACTIVE_PATH_PORT))
        Show(device, port, "Port: ", "\n", 2, 0);
    if (const char* box = locationKey(device, ATTR_NAME_BOX, ATTR_NAME_ACTIVE_PATH_BOX))
        Show(device, box, "Box: ", "\n", 2, 0);
    // Takes the source as a parameter because one of the lines below comes from the parent instead
    // of the device itself.
    auto showNamed = [&](const DevicePtr& source, const char* attribute) {
        Show(source, attribute, displayName(attribute) + ": ", "\n", 2, 0);
    };
    showNamed(device, ATTR_NAME_VENDOR_ID);
    showNamed(device, ATTR_NAME_PRODUCT_ID);
    // The modes are shown only after a fresh, successful read, so a failure leaves the lines out.
    if (performByName(device, OPERATION_READ_SEP_CONFIGURATION_MODE))
        for (const char* attribute : kConfigurationModes)
            showNamed(device, attribute);
    for (const char* attribute : kSubcomponentVersions)
        showNamed(device, attribute);
    // The backplane PIC's firmware version belongs to the parent, so it needs a parent that
    // reports such a PIC as present.
    if (device->hasParent()) {
        const DevicePtr parent = device->pParent();
        if (parent->hasAttributeAndIs(ATTR_NAME_BACKPLANE_PIC_PRESENT, ATTR_VALUE_BACKPLANE_PIC_PRESENT_TRUE))
            showNamed(parent, ATTR_NAME_BACKPLANE_PIC_APPLICATION_FW_VERSION);
    }
    // The order is read, re-enumerate the controller, then show. A device that cannot report
    // zoning skips all of it, and so avoids re-enumerating the controller for nothing.
    if (performByName(device, OPERATION_READ_SEP_ZONING)) {
        // Should the re-enumeration remove the processor, the reads on it
        // below do nothing.
        CMFacade::controller(device)->Reenumerate(Core::Device::ReenumeratePredicate());
        showNamed(device, ATTR_NAME_ENABLE_SEP_ZONING);
    }
    // Comes after the zoning step, so the module identity is read once any re-enumeration there is
    // over.
    if (performByName(device, OPERATION_READ_SEP_INFO))
        for (const char* attribute : kModuleIdentity)
            showNamed(device, attribute);
}
