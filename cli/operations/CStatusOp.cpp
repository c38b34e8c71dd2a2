/*
 * Prints the status of one target per call. getDeviceOp picks a view from a table by device type,
 * the view writes through m_ownPrinter, and the answer is false so that the base performs nothing.
 * The list of printed spares is static and therefore shared by copies of the operation.
 * Constructing an operation from a printer empties that list, copying one does not, and a spare
 * that is already listed is skipped.
 */
#include "cli/operations/CStatusOp.h"

#include <algorithm>

#include "cli/console/CError.h"
#include "cli/strings/CLIStringMapper.h"
#include "cli/operations/OperationNames.h"
#include "core/DeviceFinder.h"

namespace N = FacadeNames;

Common::vector<std::string> CStatusOp::m_sPrintedSparesList;

namespace {

std::string displayValue(const CMFacade::DevicePtr& device, const std::string& name) {
    return CLIStringMapper::getDisplayValue(name, device->getValueFor(name), "");
}

} // namespace

// m_facade is built from m_ownPrinter, so m_ownPrinter must stay declared before it in the class:
// members are initialised in declaration order, whatever order is written here.
CStatusOp::CStatusOp(CLIPrinter& printer) : CPerformOp(printer), m_ownPrinter(printer), m_facade(m_ownPrinter) {
    // The copy constructor leaves the list alone, so a copy made in the middle of a command still
    // knows which spares were printed.
    m_sPrintedSparesList.clear();
}

CStatusOp::CStatusOp(const CStatusOp& other)
    : CPerformOp(other), m_ownPrinter(other.m_ownPrinter), m_facade(m_ownPrinter) {}

// m_facade is not assigned: it stays the one built on this object's m_ownPrinter, which takes the
// new value in place.
CStatusOp& CStatusOp::operator=(const CStatusOp& other) {
    if (this != &other) {
        m_ownPrinter = other.m_ownPrinter;
        CPerformOp::operator=(other);
    }
    return *this;
}

CStatusOp::~CStatusOp() {}

bool CStatusOp::getDeviceOp(DevicePtr device, OperationPtr&) {
    typedef void (CStatusOp::*View)(DevicePtr);
    static const struct {
        const char* type;
        View view;
    } views[] = {
        {N::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, &CStatusOp::ShowPhysicalDriveStatus},
        {N::ATTR_VALUE_TYPE_LOGICAL_DRIVE, &CStatusOp::ShowLogicalDriveStatus},
        {N::ATTR_VALUE_TYPE_ARRAY, &CStatusOp::ShowArrayStatus},
        {N::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, &CStatusOp::ShowControllerStatus},
        {N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE, &CStatusOp::ShowEnclosureStatus},
    };
    // The first matching row ends the search. A device of none of the listed types falls through
    // to the error, and that path answers false as well.
    for (const auto& entry : views)
        if (CMFacade::isTargetType(device, entry.type)) {
            (this->*entry.view)(device);
            return false;
        }
    CError::logError(m_ownPrinter, "Cannot show status for this device.", "", 1);
    return false;
}

void CStatusOp::ShowArrayStatus(DevicePtr device) {
    m_ownPrinter.print_ln("   Array " + device->getValueFor(N::ATTR_NAME_ARRAY_LABEL) + ": " +
                          CMFacade::attrVal(device, N::ATTR_NAME_STATUS));
}

// Example: display values 1, 500 GB and 5 with encryption on and status OK give "logicaldrive 1
// (500 GB, RAID 5, Encrypted): OK". The bracket opened here is closed only in the final print.
void CStatusOp::ShowLogicalDriveStatus(DevicePtr device) {
    std::string line = "   logicaldrive " + displayValue(device, N::ATTR_NAME_DRIVE_NUMBER) + " (" +
                       displayValue(device, N::ATTR_NAME_VOLUME_SIZE_KB) + ", RAID " +
                       displayValue(device, N::ATTR_NAME_RAID);
    if (device->hasAttributeAndIs(N::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION, N::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON))
        line += ", Encrypted";
    // The raw status decides which wording applies; only display values reach the printed text.
    const std::string status = device->getValueFor(N::ATTR_NAME_STATUS);
    // While an erase runs, the text comes from the erase status attribute instead of the general
    // status.
    std::string text = displayValue(device, status == N::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS ? N::ATTR_NAME_ERASE_STATUS
                                                                                            : N::ATTR_NAME_STATUS);
    // Expanding replaces the status text with the transforming one plus its percentage, whereas
    // recovering keeps the status text and appends to it.
    if (status == N::ATTR_VALUE_STATUS_EXPANDING) {
        text = defaultStringMapper->LoadStr(N::ATTR_VALUE_STATUS_TRANSFORMING) + ", " +
               displayValue(device, N::ATTR_NAME_EXPAND_PERCENT_COMPLETE) + " complete";
    } else if (status == N::ATTR_VALUE_STATUS_RECOVERING) {
        // The first progress attribute present is used and the loop stops, so at most one
        // percentage is added. With neither present the status stands alone.
        for (const char* progress : {N::ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE, N::ATTR_NAME_REBUILD_PERCENT_COMPLETE})
            if (device->hasAttribute(progress)) {
                text += ", " + displayValue(device, progress) + " complete";
                break;
            }
    }
    m_ownPrinter.print_ln(line + "): " + text);
}

void CStatusOp::ShowPhysicalDriveStatus(DevicePtr device) {
    std::string head;
    if (CMFacade::isBoxBay(device, false)) {
        const std::string port = device->getValueFor(N::ATTR_NAME_PORT);
        // The port text carries its own colon, so an unknown port drops out of both places without
        // leaving a stray separator. Port 1I, box 1, bay 2 gives "1I:1:2 (port 1I:box 1:bay 2";
        // without the port it is "1:2 (box 1:bay 2".
        const std::string portText = port.empty() || port == N::ATTR_VALUE_PORT_UNKNOWN ? "" : port + ":";
        const std::string box = device->getValueFor(N::ATTR_NAME_BOX);
        const std::string bay = device->getValueFor(N::ATTR_NAME_BAY);
        head = "   physicaldrive " + portText + box + ":" + bay + " (" + (portText.empty() ? "" : "port " + portText) +
               "box " + box + ":bay " + bay;
    } else {
        // Only the bus goes through toOneIndex; the SCSI id is printed as stored. The converted
        // bus then appears as the port.
        const std::string bus = CMFacade::toOneIndex(device->getValueFor(N::ATTR_NAME_SCSI_BUS));
        const std::string id = device->getValueFor(N::ATTR_NAME_SCSI_ID);
        head = "   physicaldrive " + bus + ":" + id + " (port " + bus + ":id " + id;
    }
    const std::string size = device->hasAttribute(N::ATTR_NAME_TOTAL_BLOCKS)
                                 ? ", " + CMFacade::attrVal(device, N::ATTR_NAME_TOTAL_BLOCKS)
                                 : ", 0 GB";
    std::string mark;
    // Only drives with a spare association enter the list, so an ordinary drive is printed each
    // time it is a target.
    if (device->hasAssociation(N::ASSOCIATION_SPARE_DRIVE)) {
        mark = device->hasAttributeAndIs(N::ATTR_NAME_IS_ACTIVE_SPARE, N::ATTR_VALUE_IS_ACTIVE_SPARE_TRUE)
                   ? ", active spare"
                   : ", spare";
        // The check comes before any output, so a repeated spare leaves no partial line. The
        // unique id is compared, not the printed location.
        const std::string id = device->getValueFor(N::ATTR_NAME_UNIQUE_ID);
        if (std::find(m_sPrintedSparesList.begin(), m_sPrintedSparesList.end(), id) != m_sPrintedSparesList.end())
            return;
        m_sPrintedSparesList.push_back(id);
    }
    m_ownPrinter.print_ln(head + size + mark + "): " + CMFacade::attrVal(device, N::ATTR_NAME_STATUS));
}

void CStatusOp::ShowEnclosureStatus(DevicePtr device) {
    // The name is chosen in this order: a marketing name that is neither empty nor the generic
    // "Storage Enclosure", then the product id, then this default.
    std::string name = device->hasAttributeAndIs(N::ATTR_NAME_LOCATION, N::ATTR_VALUE_LOCATION_INTERNAL)
                           ? defaultStringMapper->LoadStr(N::ATTR_VALUE_LOCATION_INTERNAL) + " Drive Cage "
                           : defaultStringMapper->LoadStr(N::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
    const std::string marketing = device->getValueFor(N::ATTR_NAME_MARKETING_NAME);
    if (device->hasAttribute(N::ATTR_NAME_MARKETING_NAME) && !marketing.empty() && marketing != "Storage Enclosure")
        name = marketing;
    else if (device->hasAttribute(N::ATTR_NAME_PRODUCT_ID))
        name = device->getValueFor(N::ATTR_NAME_PRODUCT_ID);
    // No line end yet: the location and status follow on the same line.
    m_ownPrinter.print("   " + name);
    std::string rest;
    if (device->hasAttribute(N::ATTR_NAME_PORT))
        rest += " at Port " + device->getValueFor(N::ATTR_NAME_PORT) + ":";
    if (device->hasAttribute(N::ATTR_NAME_BOX))
        rest += " Box " + device->getValueFor(N::ATTR_NAME_BOX) + ": ";
    // The status brings its own line end and print_ln adds another, which leaves a blank line
    // after the enclosure. Port 1I, box 1 and status OK give " at Port 1I: Box 1: OK".
    if (device->hasAttribute(N::ATTR_NAME_STATUS))
        rest += defaultStringMapper->LoadStr(device->getValueFor(N::ATTR_NAME_STATUS)) + "\n";
    m_ownPrinter.print_ln(rest);
}

void CStatusOp::controllerLine(DevicePtr device, const std::string& label, const std::string& name) {
    m_ownPrinter.attr_print(displayValue(device, name), "   " + label + ": ", "\n", 0);
}

void CStatusOp::ShowControllerStatus(DevicePtr device) {
    m_ownPrinter.print(CLIStringMapper::ctrlName(device));
    m_ownPrinter.print("\n");
    controllerLine(device, "Controller Status", N::ATTR_NAME_STATUS);
    if (device->hasAttribute(N::ATTR_NAME_CACHE_STATUS))
        controllerLine(device, "Cache Status", N::ATTR_NAME_CACHE_STATUS);
    if (device->hasAttribute(N::ATTR_NAME_BATTERY_STATUS))
        controllerLine(device, "Battery/Capacitor Status", N::ATTR_NAME_BATTERY_STATUS);
    // The pairing status is read from the paired controller device, searched for below this
    // controller, and not from the controller itself. Without such a device the line is left out.
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
        N::ATTR_NAME_TYPE, Core::AttributeValue(N::ATTR_VALUE_TYPE_PAIRED_CONTROLLER)));
    DevicePtr paired = finder.find(Core::DeviceFinder::DOWN);
    if (paired)
        controllerLine(paired, "Controller Pairing Status", N::ATTR_NAME_PAIRING_STATUS);
    m_ownPrinter.print_ln("");
}
