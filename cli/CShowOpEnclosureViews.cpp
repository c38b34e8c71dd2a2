// The enclosure views of the show operation: the storage enclosure view.

#include "cli/CShowOp.h"

#include "cli/CLIStringMapper.h"
#include "cli/DriveViewNames.h"
#include "core/DeviceFinder.h"
#include "foundation/Conversion.h"

namespace {

using namespace FacadeNames;
using namespace TargetNames;
using namespace ShowNames;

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
const char* const kSixBlanks = "      ";

typedef Common::pair<std::string, Core::AttributeValue> Criterion;

Core::DeviceList below(const CShowOp::DevicePtr& enclosure, std::initializer_list<Criterion> criteria) {
    Core::DeviceFinder finder(enclosure);
    for (const Criterion& criterion : criteria)
        finder.AddAttribute(criterion);
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

Criterion ofType(const char* type) { return Criterion(ATTR_NAME_TYPE, Core::AttributeValue(std::string(type))); }

void performByName(const CShowOp::DevicePtr& device, const char* name) {
    if (device->hasOperation(name))
        device->perform(device->getOperation(name));
}

std::string displayName(const std::string& key) { return CLIStringMapper::getDisplayName(key, ""); }

} // namespace

void CShowOp::showEnclosureDetail(DevicePtr enclosure) {
    for (const char* attribute : kStatusLines)
        Show(enclosure, attribute, displayName(attribute) + ": ", "\n", 2, 0);
    if (enclosure->hasAttribute(ATTR_NAME_SERIAL_NUMBER) && !enclosure->getValueFor(ATTR_NAME_SERIAL_NUMBER).empty())
        m_printer.print_ln(kSixBlanks + displayName(ATTR_NAME_SERIAL_NUMBER) + ": " +
                           Common::Trim(enclosure->getValueFor(ATTR_NAME_SERIAL_NUMBER)));
    Show(enclosure, ATTR_NAME_FIRMWARE_REVISION, displayName(ATTR_NAME_FIRMWARE_REVISION) + ": ", "\n", 2, 0);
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
        const Common::list<Core::AttributeValue> paths = enclosure->getPublicValueFor(ATTR_NAME_MULTI_DOMAIN_PATHS);
        for (const Core::AttributeValue& path : paths) {
            const PathMap entries = path;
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
            m_printer.print_ln(std::string(kSixBlanks) + (active ? "Active " : "Standby ") + "Path: " + port + ":" + box +
                               (bay.empty() ? "" : ":" + bay) + ", " + displayName(status));
        }
    }
    performByName(enclosure, OPERATION_DISCOVER_SEPS);
    performByName(enclosure, OPERATION_DISCOVER_EXPANDERS);
    for (const DevicePtr& expander : below(enclosure, {ofType(ATTR_VALUE_TYPE_EXPANDER)}))
        if (expander->isValid())
            ShowSEP(expander);
    // Snapshots: a re-enumeration may remove devices, the enclosure too.
    for (const DevicePtr& sep : below(enclosure, {ofType(ATTR_VALUE_TYPE_SEP)})) {
        if (!enclosure->isValid())
            return;
        if (!sep->isValid())
            continue;
        sep->Reenumerate(Core::Device::ReenumeratePredicate());
        if (!sep->isValid())
            continue;
        performByName(sep, OPERATION_READ_SEP_INFO);
        ShowSEP(sep);
    }
    if (!enclosure->isValid())
        return;
    m_printer.print_ln("\n   Physical Drives");
    unsigned int shown = 0;
    for (const DevicePtr& drive : below(enclosure, {ofType(ATTR_VALUE_TYPE_PHYSICAL_DRIVE)})) {
        if (drive->hasAttributeAndIs(ATTR_NAME_DRIVE_TYPE, ATTR_VALUE_DRIVE_TYPE_UNSUPPORTED_FOR_RAID) &&
            drive->hasAttributeAndIs(ATTR_NAME_DRIVE_EXPOSED_TO_OS, ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE))
            continue;
        listingView().ShowPD(drive, false, true);
        ++shown;
    }
    if (shown == 0)
        m_printer.print_ln("      None attached");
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

CShowOp CShowOp::listingView() {
    CShowOp listing(false, m_printer, false, true, false, true, false, false, true, false, true, false);
    listing.printedController = printedController;
    return listing;
}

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

void CShowOp::ShowBackPlane(DevicePtr) {}

void CShowOp::ShowSEP(DevicePtr) {}
