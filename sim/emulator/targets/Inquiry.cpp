// INQUIRY of the emulated controllers and of the devices behind them: the
// controller itself (LUN 0, when its scenario says so), its logical drives
// by their logical-volume LUN, its drives and enclosure processors by their
// LUN address, its external array controllers by theirs, and the devices
// of a CSMI adapter by their SAS address.
// Other targets answer "invalid command". Standard data and the VPD pages
// 00h (supported pages) and 80h (unit serial number).

#include <algorithm>
#include <cstring>
#include <string>

#include "sim/host/Host.h"
#include "sim/emulator/ReportLuns.h"
#include "sim/emulator/ScsiTarget.h"
#include "sim/roads/SasTopology.h"

namespace Sim {

namespace {

struct Identity {
    std::uint8_t type = 0x0C;   // storage array controller
    std::string vendor = "VEK";
    std::string product;
    std::string revision;
    std::string serial;
    std::uint8_t version = 0x06;   // SPC-4
};

bool Find(Controller& c, const Lun& lun, Identity& t) {
    if (lun == Lun{}) {
        // The controller itself answers only when its scenario says so.
        if (!c.inquiry) return false;
        t.product = c.productId;
        t.revision = c.firmware;
        t.serial = c.serial;
        return true;
    }
    std::uint16_t index = 0;
    // Behind a CSMI adapter a target is a SAS address, whatever its bytes.
    if (c.transport != "csmi" && LogicalDriveIndex(lun, index)) {
        // A logical drive carries its controller's names; its serial number
        // is the controller's with the drive's number.
        const LogicalDrive* ld = FindLogicalDrive(c, index);
        if (ld == nullptr) return false;
        t.type = 0x00;
        t.product = c.productId;
        t.revision = c.firmware;
        t.serial = c.serial + "L" + std::to_string(ld->number);
        return true;
    }
    // By device index, else (behind a CSMI adapter) by SAS address.
    bool indexed = LunIndex(lun, index);
    int drive = indexed ? c.DriveAt(index) : -1;
    for (std::size_t i = 0; drive < 0 && !indexed && i < c.drives.size(); ++i)
        if (lun == DriveSasAddress(c, i)) drive = static_cast<int>(i);
    if (drive >= 0) {
        const PhysicalDrive& d = c.drives[static_cast<std::size_t>(drive)];
        t.type = d.tape ? 0x01 : 0x00;
        t.product = d.model;
        t.revision = d.firmware;
        t.serial = d.serial;
        t.version = d.inquiryVersion;
        return true;
    }
    int enclosure = indexed ? c.EnclosureAt(index) : -1;
    for (std::size_t i = 0; enclosure < 0 && !indexed && i < c.enclosures.size(); ++i)
        if (c.enclosures[i].processor && lun == EnclosureSasAddress(c, i)) enclosure = static_cast<int>(i);
    if (enclosure >= 0) {
        const Enclosure& e = c.enclosures[static_cast<std::size_t>(enclosure)];
        t.type = 0x0D;
        t.vendor = e.vendor.empty() ? t.vendor : e.vendor;
        t.product = e.model;
        t.revision = e.firmware;
        t.serial = e.serial;
        return true;
    }
    for (const ExternalController& x : c.externalControllers) {
        if (lun != ExternalControllerLun(x)) continue;
        t.vendor = x.vendor.empty() ? t.vendor : x.vendor;
        t.product = x.product;
        t.revision = x.firmware;
        return true;
    }
    return false;
}

void Padded(std::vector<std::uint8_t>& out, std::size_t at, const std::string& text, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) out[at + i] = static_cast<std::uint8_t>(i < text.size() ? text[i] : ' ');
}

// Every VPD page the INQUIRY handlers in force answer for the command's
// target, 00h first: each other page is asked for with no buffer.
std::vector<std::uint8_t> AnsweredPages(Request& r) {
    Handler inquiry = r.host.Controllers().ScsiHandler(0x12);
    std::vector<std::uint8_t> pages{0x00};
    for (unsigned page = 0x01; page <= 0xFF; ++page) {
        Command probe = r.command;
        probe.cdb = {0x12, 0x01, static_cast<std::uint8_t>(page), 0, 0, 0};
        probe.direction = Direction::None;
        probe.data = nullptr;
        probe.dataLength = 0;
        Request asked{r.host, r.controller, r.controllerIndex, probe, r.frame};
        Answer answer;
        inquiry(asked, answer);
        if (answer.error == 0 && answer.scsiStatus == kStatusGood) pages.push_back(static_cast<std::uint8_t>(page));
    }
    return pages;
}

void Inquiry(Request& r, Answer& a) {
    Identity t;
    if (!Find(r.controller, r.command.lun, t)) {
        InvalidCommand(a);   // nothing of the scenario answers at that address
        return;
    }
    std::vector<std::uint8_t> out;
    const bool evpd = (CdbField(r.command, 1, 1) & 1) != 0;
    const std::uint64_t page = CdbField(r.command, 2, 1);
    if (!evpd) {
        if (page != 0) {
            InvalidField(a);
            return;
        }
        out.assign(96, 0);
        out[0] = t.type;
        out[2] = t.version;
        out[3] = 0x02;
        out[4] = 91;
        Padded(out, 8, t.vendor, 8);
        Padded(out, 16, t.product, 16);
        Padded(out, 32, t.revision, 4);
    } else if (page == 0x00) {
        out = {t.type, 0x00, 0x00, 0x00};
        std::vector<std::uint8_t> pages = AnsweredPages(r);
        PutField(out, 2, pages.size(), 2);
        out.insert(out.end(), pages.begin(), pages.end());
    } else if (page == 0x80) {
        out.assign(4, 0);
        out[0] = t.type;
        out[1] = 0x80;
        out[3] = static_cast<std::uint8_t>(std::min<std::size_t>(t.serial.size(), 252));
        out.insert(out.end(), t.serial.begin(), t.serial.begin() + out[3]);
    } else {
        InvalidField(a);
        return;
    }
    Reply(r, a, out, static_cast<std::uint32_t>(CdbField(r.command, 3, 2)));
}

} // namespace

void InstallInquiry(Host& host) {
    host.Controllers().RegisterScsi(0x12, Inquiry);
}

} // namespace Sim
