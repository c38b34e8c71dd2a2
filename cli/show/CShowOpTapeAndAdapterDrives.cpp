// The tape drive view and the view of drives the operating system sees
// directly, outside the managed controllers.

#include "cli/show/CShowOp.h"

#include "cli/strings/CLIStringMapper.h"
#include "cli/show/DriveViewNames.h"

namespace {

using namespace FacadeNames;
using namespace TargetNames;
using namespace ShowNames;

// A piece of a line: the attribute with its label and suffix.
struct Piece {
    const char* label;
    const char* attribute;
    const char* suffix;
    unsigned int level;
    unsigned int width;
};

// Tape addressing: bus and id, port with box and bay, box and bay.
enum Mode { BUS_ID, PORT_BOX_BAY, BOX_BAY };

// The pieces after the drive name, in order, per mode; the first takes the
// name as its label.
const Piece kTapeSummary[3][6] = {
    {{"", ATTR_NAME_SCSI_BUS, ":", 1, 0},
     {"", ATTR_NAME_SCSI_ID, "", 0, 3},
     {" (port ", ATTR_NAME_SCSI_BUS, "", 0, 0},
     {":id ", ATTR_NAME_SCSI_ID, "", 0, 5},
     {nullptr, nullptr, nullptr, 0, 0},
     {nullptr, nullptr, nullptr, 0, 0}},
    {{"", ATTR_NAME_PORT, ":", 1, 0},
     {"", ATTR_NAME_BOX, ":", 0, 0},
     {"", ATTR_NAME_BAY, "", 0, 0},
     {" (port ", ATTR_NAME_PORT, "", 0, 0},
     {":box ", ATTR_NAME_BOX, "", 0, 6},
     {":bay ", ATTR_NAME_BAY, "", 0, 6}},
    {{"", ATTR_NAME_BOX, ":", 1, 0},
     {"", ATTR_NAME_BAY, "", 0, 0},
     {" (box ", ATTR_NAME_BOX, "", 0, 0},
     {":bay ", ATTR_NAME_BAY, "", 0, 6},
     {nullptr, nullptr, nullptr, 0, 0},
     {nullptr, nullptr, nullptr, 0, 0}},
};
const Piece kTapeHeading[3][3] = {
    {{"", ATTR_NAME_SCSI_BUS, ":", 1, 0}, {"", ATTR_NAME_SCSI_ID, "\n", 0, 0}, {nullptr, nullptr, nullptr, 0, 0}},
    {{"", ATTR_NAME_PORT, ":", 1, 0}, {"", ATTR_NAME_BOX, ":", 0, 0}, {"", ATTR_NAME_BAY, "\n", 0, 0}},
    {{"", ATTR_NAME_BOX, ":", 1, 0}, {"", ATTR_NAME_BAY, "\n", 0, 0}, {nullptr, nullptr, nullptr, 0, 0}},
};
const Piece kTapeAddressLines[3][3] = {
    {{"SCSI Bus: ", ATTR_NAME_SCSI_BUS, "\n", 2, 0},
     {"SCSI ID: ", ATTR_NAME_SCSI_ID, "\n", 2, 0},
     {nullptr, nullptr, nullptr, 0, 0}},
    {{"Port: ", ATTR_NAME_PORT, "\n", 2, 0}, {"Box: ", ATTR_NAME_BOX, "\n", 2, 0}, {"Bay: ", ATTR_NAME_BAY, "\n", 2, 0}},
    {{"Port: ", ATTR_NAME_PORT, "\n", 2, 0}, {"Box: ", ATTR_NAME_BOX, "\n", 2, 0}, {"Bay: ", ATTR_NAME_BAY, "\n", 2, 0}},
};
const Piece kTapeIdentity[] = {
    {"Status: ", ATTR_NAME_STATUS, "\n", 2, 0},
    {"Serial Number: ", ATTR_NAME_SERIAL_NUMBER, "\n", 2, 0},
    {"Device Number: ", ATTR_NAME_DEVICE_NUMBER, "\n", 2, 0},
    {"Firmware Revision: ", ATTR_NAME_REVISION_LEVEL, "\n", 2, 0},
    {"Vendor ID: ", ATTR_NAME_VENDOR_ID, "\n", 2, 0},
    {"Product ID: ", ATTR_NAME_QUORVX_PRODUCT_ID, "\n", 2, 0},
};
const Piece kAdapterDriveDetail[] = {
    {"Firmware Revision: ", ATTR_NAME_FIRMWARE_REVISION, "\n", 3, 0},
    {"Serial Number: ", ATTR_NAME_SERIAL_NUMBER, "\n", 3, 0},
    {"Model: ", ATTR_NAME_DRIVE_MODEL, "\n", 3, 0},
    {"Current Temperature (C): ", ATTR_NAME_CURRENT_TEMPERATURE, "\n", 3, 0},
};
const char* const kNineBlanks = "         ";

Mode tapeMode(const CShowOp::DevicePtr& drive) {
    if (!CMFacade::isBoxBay(drive, true))
        return BUS_ID;
    return drive->hasAttribute(ATTR_NAME_PORT) ? PORT_BOX_BAY : BOX_BAY;
}

// The pieces up to the first empty row.
void showPieces(CShowOp& show, const CShowOp::DevicePtr& device, const Piece* begin, const Piece* end,
                const std::string& firstLabel) {
    for (const Piece* piece = begin; piece != end && piece->attribute; ++piece) {
        const std::string label = piece == begin ? firstLabel + piece->label : std::string(piece->label);
        show.Show(device, piece->attribute, label, piece->suffix, piece->level, piece->width);
    }
}

} // namespace

void CShowOp::ShowTD(DevicePtr drive) {
    m_printer.print(controllerTitle(CLIStringMapper::ctrlName(drive), drive));
    if (listingLayout)
        m_printer.print_ln("");
    const std::string name = defaultStringMapper->LoadStr(ATTR_VALUE_TYPE_TAPE_DRIVE) + " ";
    const Mode mode = tapeMode(drive);
    if (!detail) {
        m_printer.print(arrayTitle(drive));
        showPieces(*this, drive, std::begin(kTapeSummary[mode]), std::end(kTapeSummary[mode]), name);
        Show(drive, ATTR_NAME_STATUS, ", ", "", 0, 0);
        m_printer.print_ln(")");
        return;
    }
    showPieces(*this, drive, std::begin(kTapeHeading[mode]), std::end(kTapeHeading[mode]), name);
    showPieces(*this, drive, std::begin(kTapeAddressLines[mode]), std::end(kTapeAddressLines[mode]), "");
    showPieces(*this, drive, std::begin(kTapeIdentity), std::end(kTapeIdentity), "");
    if (drive->hasAttribute(ATTR_NAME_MULTI_DOMAIN_PATH_TOTAL_PATHS) &&
        drive->getValueFor(ATTR_NAME_MULTI_DOMAIN_PATH_TOTAL_PATHS) != "1")
        ShowMultiPaths(drive);
}

void CShowOp::ShowNonDVPD(DevicePtr drive) {
    if (!ssdInfoView)
        m_printer.print(controllerTitle(CLIStringMapper::ctrlName(drive), drive));
    if (drive->hasAttributeAndIs(ATTR_NAME_PROTOCOL, ATTR_VALUE_PROTOCOL_OTHER))
        m_printer.print(std::string(kNineBlanks) + "Unmanaged HBA");
    else
        Show(drive, ATTR_NAME_PROTOCOL, std::string(kNineBlanks) + "Unmanaged HBA ", "", 0, 0);
    Show(drive, ATTR_NAME_MEDIA_TYPE, " ", "", 0, 0);
    if (!detail) {
        if (drive->hasAttribute(ATTR_NAME_TOTAL_BLOCKS))
            Show(drive, ATTR_NAME_TOTAL_BLOCKS, ", ", "\n", 0, 0);
        else
            m_printer.print_ln(", 0 GB");
        return;
    }
    m_printer.print_ln("");
    if (drive->hasAttribute(ATTR_NAME_TOTAL_BLOCKS))
        Show(drive, ATTR_NAME_TOTAL_BLOCKS, "Size: ", "\n", 3, 0);
    else
        m_printer.print_ln(std::string(kNineBlanks) + "Size: 0 GB");
    showPieces(*this, drive, std::begin(kAdapterDriveDetail), std::end(kAdapterDriveDetail), "");
    ShowSSDInfo(drive);
    m_printer.print_ln("");
}
