// INQUIRY (12h) of the controller itself and of the drives behind it:
// standard data and the unit serial number page (80h).

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "sim/Host.h"
#include "sim/emulator/ReportLuns.h"

namespace Sim {

namespace {

void Put(std::vector<std::uint8_t>& out, std::size_t at, const std::string& text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) out[at + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ';
}

const PhysicalDrive* DriveAt(const Controller& c, const Lun& lun) {
    for (std::size_t i = 0; i < c.drives.size(); ++i)
        if (IndexLun(DriveIndex(c, i)) == lun) return &c.drives[i];
    return nullptr;
}

void Inquiry(Request& r, Answer& a) {
    const Command& c = r.command;
    if (c.cdb.size() < 6) {
        InvalidCommand(a);
        return;
    }
    bool evpd = (c.cdb[1] & 0x01) != 0;
    std::uint8_t page = c.cdb[2];
    std::uint32_t allocation = (static_cast<std::uint32_t>(c.cdb[3]) << 8) | c.cdb[4];

    std::string vendor = "VEK", product, revision, serial;
    std::uint8_t type = 0x0C;   // storage array controller
    if (IsControllerLun(c.lun)) {
        product = r.controller.model;
        revision = r.controller.firmware;
        serial = r.controller.serial;
    } else if (const PhysicalDrive* d = DriveAt(r.controller, c.lun)) {
        type = 0x00;
        product = d->model;
        revision = d->firmware;
        serial = d->serial;
        if (d->interface == "SATA") vendor = "ATA";
    } else {
        CheckCondition(a, kSenseIllegalRequest, 0x25, 0x00);
        return;
    }

    std::vector<std::uint8_t> reply;
    if (!evpd) {
        if (page != 0) {
            CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);
            return;
        }
        reply.assign(96, 0);
        reply[0] = type;
        reply[2] = 0x06;   // SPC-4
        reply[3] = 0x02;
        reply[4] = static_cast<std::uint8_t>(reply.size() - 5);
        Put(reply, 8, vendor, 8);
        Put(reply, 16, product, 16);
        Put(reply, 32, revision, 4);
    } else if (page == 0x00) {
        reply = {type, 0x00, 0x00, 0x02, 0x00, 0x80};
    } else if (page == 0x80) {
        reply.assign(4 + serial.size(), 0);
        reply[0] = type;
        reply[1] = 0x80;
        reply[3] = static_cast<std::uint8_t>(serial.size());
        Put(reply, 4, serial, serial.size());
    } else {
        CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);
        return;
    }
    std::uint32_t n = std::min<std::uint32_t>({allocation, c.dataLength, static_cast<std::uint32_t>(reply.size())});
    if (c.data != nullptr && n != 0) std::memcpy(c.data, reply.data(), n);
    Good(a, n);
}

} // namespace

void InstallScsiInquiry(Host& host) { host.Controllers().RegisterScsi(0x12, Inquiry); }

} // namespace Sim
