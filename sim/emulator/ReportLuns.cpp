// REPORT PHYSICAL LUNS (C3h) and the report-logical-units commands (C2h,
// C4h) in their forms with 24-byte entries, and REPORT LUNS (A0h) of the
// controller's logical units, answered from the scenario.

#include "sim/emulator/ReportLuns.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "sim/host/Host.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

bool HexBytes(const std::string& text, std::uint8_t* out, std::size_t count) {
    if (text.size() != count * 2) return false;
    for (std::size_t i = 0; i < count; ++i) {
        int high = HexDigit(text[2 * i]), low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        out[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return true;
}

std::uint8_t DriveType(const PhysicalDrive& drive) {
    if (drive.lunType) return *drive.lunType;
    if (drive.kind == DriveKind::SSD) return 9;
    return drive.interface == "SATA" ? 2 : 1;
}

// Writes the header and as many entries as the allocation length allows.
void Answer24(Request& request, Answer& answer, const std::vector<std::array<std::uint8_t, 24>>& entries) {
    const Command& c = request.command;
    std::vector<std::uint8_t> reply(8, 0);
    reply.reserve(8 + entries.size() * 24);
    std::uint32_t listLength = static_cast<std::uint32_t>(entries.size() * 24);
    if (request.controller.reportedListLength) listLength = *request.controller.reportedListLength;
    PutField(reply, 0, listLength, 4);
    reply[4] = static_cast<std::uint8_t>(CdbField(c, 1, 1));   // the format of the entries
    for (const auto& e : entries) reply.insert(reply.end(), e.begin(), e.end());
    Reply(request, answer, reply, static_cast<std::uint32_t>(CdbField(c, 6, 4)));
}

// REPORT LUNS to the controller itself: an 8-byte entry for each of its
// logical units, after the list length.
void ReportLogicalUnitLuns(Request& r, Answer& a) {
    if (!IsControllerLun(r.command.lun)) {
        InvalidCommand(a);
        return;
    }
    if (CdbField(r.command, 2, 1) > 0x02) {   // select report: all, well known, or both
        InvalidField(a);
        return;
    }
    std::vector<std::uint8_t> reply(8, 0);
    for (const LogicalLunEntry& e : LogicalLuns(r.controller)) reply.insert(reply.end(), e.lun.begin(), e.lun.end());
    PutField(reply, 0, reply.size() - 8, 4);
    Reply(r, a, reply, static_cast<std::uint32_t>(CdbField(r.command, 6, 4)));
}

} // namespace

std::array<std::uint8_t, 8> DriveWwid(const PhysicalDrive& drive) {
    std::array<std::uint8_t, 8> wwid{};
    if (drive.wwid) {
        std::vector<std::uint8_t> bytes = HexToBytes(*drive.wwid);
        std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), 8), wwid.begin());
        return wwid;
    }
    for (std::size_t k = 0; k < 8 && k < drive.serial.size(); ++k) wwid[k] = static_cast<std::uint8_t>(drive.serial[k]);
    return wwid;
}

Lun ExternalControllerLun(const ExternalController& controller) {
    Lun lun{};
    lun[0] = controller.index;
    lun[3] = controller.remoteBox;
    return lun;
}

Lun IndexLun(std::uint16_t index) {
    Lun lun{};
    unsigned value = (static_cast<unsigned>(index) + 256u) & 0x3FFFu;
    lun[6] = static_cast<std::uint8_t>(value & 0xFF);
    lun[7] = static_cast<std::uint8_t>((value >> 8) & 0x3F);
    return lun;
}

bool LunIndex(const Lun& lun, std::uint16_t& index) {
    for (std::size_t i = 0; i < lun.size(); ++i)
        if (i != 6 && i != 7 && lun[i] != 0) return false;
    unsigned value = (static_cast<unsigned>(lun[7]) << 8) | lun[6];
    if (value < 256 || value > 0x3FFF) return false;
    index = static_cast<std::uint16_t>(value - 256);
    return true;
}

std::vector<PhysicalLunEntry> PhysicalLuns(const Controller& controller) {
    std::vector<PhysicalLunEntry> out;
    out.reserve(controller.drives.size() + controller.enclosures.size() + controller.expanders.size() +
                controller.externalControllers.size() + controller.extraPhysicalLuns.size());
    for (std::size_t i = 0; i < controller.drives.size(); ++i) {
        const PhysicalDrive& d = controller.drives[i];
        if (d.Removed()) continue;
        PhysicalLunEntry e;
        e.lun = IndexLun(controller.DriveIndex(i));
        e.deviceType = DriveType(d);
        e.flags = d.tape ? 1 : 0;
        e.wwid = DriveWwid(d);
        out.push_back(e);
    }
    for (std::size_t i = 0; i < controller.enclosures.size(); ++i) {
        if (!controller.enclosures[i].processor) continue;
        PhysicalLunEntry e;
        e.lun = IndexLun(controller.EnclosureIndex(i));
        e.deviceType = 6;
        out.push_back(e);
    }
    for (const BoxExpander& x : controller.expanders) {
        PhysicalLunEntry e;
        e.lun = IndexLun(x.index);
        e.deviceType = 5;
        out.push_back(e);
    }
    for (const ExternalController& x : controller.externalControllers) {
        PhysicalLunEntry e;
        e.lun = ExternalControllerLun(x);
        e.deviceType = 7;
        out.push_back(e);
    }
    for (const ExtraPhysicalLun& x : controller.extraPhysicalLuns) {
        PhysicalLunEntry e;
        HexBytes(x.lun, e.lun.data(), 8);
        e.deviceType = x.type;
        e.flags = x.flags;
        out.push_back(e);
    }
    return out;
}

std::uint16_t LogicalDriveNumber(const LogicalDrive& drive) {
    return static_cast<std::uint16_t>(drive.number > 0 ? drive.number - 1 : 0);
}

std::vector<LogicalLunEntry> LogicalLuns(const Controller& controller) {
    std::vector<LogicalLunEntry> out;
    for (const Array& a : controller.arrays) {
        for (const LogicalDrive& ld : a.logicalDrives) {
            LogicalLunEntry e;
            std::uint16_t number = LogicalDriveNumber(ld);
            e.lun[0] = static_cast<std::uint8_t>(number & 0xFF);
            e.lun[1] = static_cast<std::uint8_t>(number >> 8);
            e.lun[3] = 0x40;   // logical volume addressing
            if (!ld.uniqueId || !HexBytes(*ld.uniqueId, e.uniqueId.data(), 16)) {
                e.uniqueId[0] = 0x60;
                for (std::size_t k = 0; k < 11 && k < controller.serial.size(); ++k)
                    e.uniqueId[1 + k] = static_cast<std::uint8_t>(controller.serial[k]);
                e.uniqueId[14] = static_cast<std::uint8_t>(ld.number >> 8);
                e.uniqueId[15] = static_cast<std::uint8_t>(ld.number);
            }
            out.push_back(e);
        }
    }
    for (const ExternalLogicalUnit& x : controller.externalLogicalUnits) {
        LogicalLunEntry e;
        HexBytes(x.lun, e.lun.data(), 8);
        HexBytes(x.uniqueId, e.uniqueId.data(), 16);
        out.push_back(e);
    }
    return out;
}

void InstallReportLuns(Host& host) {
    host.Controllers().RegisterScsi(0xC3, [](Request& r, Answer& a) {
        if (r.command.cdb.size() < 12 || CdbField(r.command, 1, 1) != 0x02) {
            InvalidCommand(a);
            return;
        }
        const std::vector<PhysicalLunEntry> luns = PhysicalLuns(r.controller);
        std::vector<std::array<std::uint8_t, 24>> entries;
        entries.reserve(luns.size());
        for (const PhysicalLunEntry& e : luns) {
            std::array<std::uint8_t, 24> raw{};
            std::copy(e.lun.begin(), e.lun.end(), raw.begin());
            std::copy(e.wwid.begin(), e.wwid.end(), raw.begin() + 8);
            raw[16] = e.deviceType;
            raw[17] = e.flags;
            entries.push_back(raw);
        }
        Answer24(r, a, entries);
    });
    Handler logical = [](Request& r, Answer& a) {
        if (r.command.cdb.size() < 12 || CdbField(r.command, 1, 1) != 0x01) {
            InvalidCommand(a);
            return;
        }
        // C4h belongs to the SIS family, C2h to the others.
        bool sis = r.controller.driver == "qkvraid";
        if ((CdbField(r.command, 0, 1) == 0xC4) != sis) {
            InvalidCommand(a);
            return;
        }
        std::vector<std::array<std::uint8_t, 24>> entries;
        for (const LogicalLunEntry& e : LogicalLuns(r.controller)) {
            std::array<std::uint8_t, 24> raw{};
            std::copy(e.lun.begin(), e.lun.end(), raw.begin());
            std::copy(e.uniqueId.begin(), e.uniqueId.end(), raw.begin() + 8);
            entries.push_back(raw);
        }
        Answer24(r, a, entries);
    };
    host.Controllers().RegisterScsi(0xC2, logical);
    host.Controllers().RegisterScsi(0xC4, logical);
    host.Controllers().RegisterScsi(0xA0, ReportLogicalUnitLuns);
}

} // namespace Sim
