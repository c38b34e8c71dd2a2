// Pass-through special inquiry (BMIC 92h) of one device behind the
// controller: its standard inquiry, its unit serial number page and the
// maker's own inquiry, each with a good status.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/emulator/ControllerAnswer.h"

namespace Sim {

namespace {

typedef Payload::Layout::_PASS_THROUGH_SPECIAL_INQUIRY L;
typedef Payload::Layout::_SCSI_STANDARD_INQUIRY_DATA Standard;
typedef Payload::Layout::_SCSI_DEVICE_INFORMATION Information;
typedef Payload::Layout::_SCSI_VENDOR_INQUIRY_DATA Vendor;

const std::uint8_t kTapeType = 0x01;
const std::uint8_t kCdRomType = 0x05;

// The peripheral type: as declared, else a tape's or a disk's.
std::uint8_t PeripheralType(const PhysicalDrive& d) {
    if (d.deviceType) return *d.deviceType;
    return d.tape ? kTapeType : 0x00;
}

// The type the controller's device information keeps: a tape in Quick Boot
// Restore mode presents a CD-ROM in its standard inquiry only.
std::uint8_t DeviceInformationType(const PhysicalDrive& d, std::uint8_t presented) {
    return d.tape && d.quickBootRestore && presented == kCdRomType ? kTapeType : presented;
}

void SpecialInquiry(Request& r, Answer& a) {
    const std::uint16_t number = static_cast<std::uint16_t>((r.frame.address >> 24) | (r.frame.unit & 0xFF00));
    const int position = r.controller.DriveAt(number);
    if (position < 0) {
        CheckCondition(a, kSenseIllegalRequest, 0x25, 0x00);   // logical unit not supported
        return;
    }
    const PhysicalDrive& d = r.controller.drives[static_cast<std::size_t>(position)];
    std::vector<std::uint8_t> payload(L::structureSize, 0);
    Payload::Typed<L> p(payload.data(), payload.size());
    p.set(L::dwNumberInquiryCommands, 3);
    const std::uint8_t type = PeripheralType(d);

    Payload::Typed<Standard> standard(payload.data() + L::standardInquiryResponse.offset, L::standardInquiryResponse.size);
    const std::uint8_t deviceInfo[8] = {type, 0, 6, 2, 31, 0, 0, 0};
    standard.setBytes(Standard::deviceInfo, deviceInfo, sizeof deviceInfo);
    standard.setText(Standard::sVendorID, Padded(d.vendor, Standard::sVendorID.size));
    standard.setText(Standard::sProductID, Padded(d.model, Standard::sProductID.size));
    standard.setText(Standard::sProductRevisionLevel, Padded(d.firmware, Standard::sProductRevisionLevel.size));
    if (d.quickBootRestore) standard.setBytes(Standard::bVendorSpecific2, "BR-", 3);

    Payload::Typed<Information> information(payload.data() + L::deviceInformationResponse.offset,
                                            L::deviceInformationResponse.size);
    information.set(Information::bDeviceType, DeviceInformationType(d, type));
    information.set(Information::bPageCode, 0x80);
    const std::string serial = d.serial.substr(0, Information::sSerialNumber.size);
    information.set(Information::bPageLength, serial.size());
    information.setText(Information::sSerialNumber, serial);

    Payload::Typed<Vendor> vendor(payload.data() + L::vendorInquiryResponse.offset, L::vendorInquiryResponse.size);
    vendor.setBytes(Vendor::deviceInfo, deviceInfo, sizeof deviceInfo);
    vendor.setText(Vendor::sVendorID, Padded("VEK", Vendor::sVendorID.size));
    vendor.setText(Vendor::sProductID, Padded(d.model, Vendor::sProductID.size));
    vendor.setText(Vendor::sProductRevisionLevel, Padded(d.firmware, Vendor::sProductRevisionLevel.size));

    AnswerStructure(r, a, payload);
}

} // namespace

void InstallSpecialInquiry(Host& host) { host.Controllers().RegisterBmic(false, 0x92, SpecialInquiry); }

} // namespace Sim
