// INQUIRY of the emulated controllers and of the devices behind them: the
// controller itself (LUN 0, when its scenario says so), its drives
// and enclosure processors by their LUN address, and the devices of a CSMI
// adapter by their SAS address. Other targets answer "invalid command".
// Standard data and the VPD pages 00h (supported pages) and 80h (unit serial number).

#include <algorithm>
#include <cstring>
#include <string>

#include "sim/Host.h"
#include "sim/emulator/ReportLuns.h"
#include "sim/roads/SasTopology.h"

namespace Sim {

namespace {

struct Target {
    std::uint8_t type = 0x0C;   // storage array controller
    std::string vendor = "VEK";
    std::string product;
    std::string revision;
    std::string serial;
};

bool Find(const Controller& c, const Lun& lun, Target& t) {
    if (lun == Lun{}) {
        // The controller itself answers only when its scenario says so.
        if (!c.inquiry) return false;
        t.product = c.model;
        t.revision = c.firmware;
        t.serial = c.serial;
        return true;
    }
    // By device index, else (behind a CSMI adapter) by SAS address.
    std::uint16_t index = 0;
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
    return false;
}

void Padded(std::vector<std::uint8_t>& out, std::size_t at, const std::string& text, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) out[at + i] = static_cast<std::uint8_t>(i < text.size() ? text[i] : ' ');
}

void Inquiry(Request& r, Answer& a) {
    const std::vector<std::uint8_t>& cdb = r.command.cdb;
    if (cdb.size() < 6) {
        InvalidCommand(a);
        return;
    }
    Target t;
    if (!Find(r.controller, r.command.lun, t)) {
        InvalidCommand(a);   // nothing of the scenario answers at that address
        return;
    }
    std::vector<std::uint8_t> out;
    bool evpd = (cdb[1] & 1) != 0;
    if (!evpd) {
        if (cdb[2] != 0) {
            CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);
            return;
        }
        out.assign(96, 0);
        out[0] = t.type;
        out[2] = 0x06;
        out[3] = 0x02;
        out[4] = 91;
        Padded(out, 8, t.vendor, 8);
        Padded(out, 16, t.product, 16);
        Padded(out, 32, t.revision, 4);
    } else if (cdb[2] == 0x00) {
        out = {t.type, 0x00, 0x00, 0x02, 0x00, 0x80};
    } else if (cdb[2] == 0x80) {
        out.assign(4, 0);
        out[0] = t.type;
        out[1] = 0x80;
        out[3] = static_cast<std::uint8_t>(std::min<std::size_t>(t.serial.size(), 252));
        out.insert(out.end(), t.serial.begin(), t.serial.begin() + out[3]);
    } else {
        CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);   // invalid field in CDB
        return;
    }
    std::uint32_t allocation = static_cast<std::uint32_t>((cdb[3] << 8) | cdb[4]);
    std::uint32_t n = std::min<std::uint32_t>({allocation, r.command.dataLength, static_cast<std::uint32_t>(out.size())});
    if (r.command.data && n) std::memcpy(r.command.data, out.data(), n);
    Good(a, n);
}

} // namespace

void InstallInquiry(Host& host) {
    host.Controllers().RegisterScsi(0x12, Inquiry);
}

} // namespace Sim
