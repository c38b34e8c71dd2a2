// The detail page of a tape drive: its label, icon and identity rows.

#include "browsing/details/SALDetailPages.h"

#include "browsing/core/SALDeviceAPI.h"
#include "browsing/status/SALDisplayValue.h"

namespace VEKSAL_PRIVATE {

namespace {

// The attributes double as row names: the label is built from their values and the details section
// shows the same three as rows.
const char* const PORT = "ATTR_NAME_PORT";
const char* const BOX = "ATTR_NAME_BOX";
const char* const BAY = "ATTR_NAME_BAY";

// Shown in this order after the location rows, whether or not the drive has a box.
const char* const identityRows[] = {"ATTR_NAME_PRODUCT_ID", "ATTR_NAME_SERIAL_NUMBER", "ATTR_NAME_QUORVX_PRODUCT_ID",
                                    "ATTR_NAME_VENDOR_ID"};

// The result is a string key followed by its arguments, split by "|". Port 2, box 1 and bay 5 give
// "STR_TAPE_DRIVE_PORT_BOX_BAY|2|1|5"; without the port it is "STR_TAPE_DRIVE_BOX_BAY|1|5". The
// arguments must keep the order named in the key.
std::string tapeLabel(const Common::shared_ptr<Core::Device>& device) {
    if (!device->hasAttribute(BOX))
        return "STR_TAPE_DRIVE";
    const std::string boxBay = device->getValueFor(BOX) + "|" + device->getValueFor(BAY);
    if (device->hasAttribute(PORT))
        return "STR_TAPE_DRIVE_PORT_BOX_BAY|" + device->getValueFor(PORT) + "|" + boxBay;
    return "STR_TAPE_DRIVE_BOX_BAY|" + boxBay;
}

} // namespace

// The level decides how far the page is filled: nothing, the header alone, or the header followed
// by the details.
DetailPage _SALGetTapeDriveDetails(Common::shared_ptr<Core::Device> device, int level) {
    DetailPage page;
    if (!_HeaderWanted(level))
        return page;
    DetailSection header(L0, DetailRows());
    _AppendRow(header, LABEL, tapeLabel(device));
    _AppendRow(header, ICON, "ICON_TAPE_DRIVE");
    _AppendRow(header, DEVICE_TYPE, VEKSAL::SALTypeTapeDrive);
    page.push_back(header);
    if (!_DetailsWanted(level))
        return page;
    DetailSection details("STR_TAPE_DRIVE", DetailRows());
    _DisplayAttr("GUI_NAME_STATUS_TYPE", device, details);
    // The same box test as in tapeLabel, so the rows and the label agree on whether a location is
    // known.
    if (device->hasAttribute(BOX))
        for (const char* name : {PORT, BOX, BAY})
            _DisplayAttr(name, device, details);
    for (const char* name : identityRows)
        _DisplayAttr(name, device, details);
    page.push_back(details);
    return page;
}

} // namespace VEKSAL_PRIVATE
