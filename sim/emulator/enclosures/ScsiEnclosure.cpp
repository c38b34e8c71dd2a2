// Enclosure processor commands (SES diagnostic pages, vendor READ BUFFER
// pages, the register window and chassis serial number behind READ(6) and
// WRITE(6), the status buffer), firmware downloads by WRITE BUFFER and by
// ATA DOWNLOAD MICROCODE, and the controller's rescan request.
//
// From the scenario: an enclosure's manufacturing inquiry entries, its
// status buffer size and switch configuration, and a countdown of TASK SET
// FULL answers to WRITE BUFFER on drives and enclosures. The switch
// configuration, chassis serial number and register window commands set are
// changed through the change path and saved; downloaded bytes and the last
// download's mode are counted in the target's download, in memory only.

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "sim/host/Host.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

void PutText(std::vector<std::uint8_t>& v, std::size_t at, const std::string& text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) v[at + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ';
}

// Firmware text "1.04" as four characters.
std::string Version4(const std::string& firmware) {
    std::string v = firmware.substr(0, 4);
    while (v.size() < 4) v += ' ';
    return v;
}

// Element types of the emulated enclosure: array device slots, power
// supply, cooling, temperature, enclosure services controller electronics.
const std::uint8_t kElementTypes[] = {0x17, 0x02, 0x03, 0x04, 0x07};

std::vector<std::uint8_t> ConfigurationPage(const Enclosure& e) {
    std::vector<std::uint8_t> p(8, 0);
    p[0] = 0x01;
    // Enclosure descriptor: 4-byte header, WWN 8, vendor 8, product 16, revision 4.
    std::vector<std::uint8_t> d(40, 0);
    d[2] = sizeof kElementTypes;
    d[3] = 36;
    PutText(d, 12, e.vendor, 8);
    PutText(d, 20, e.model, 16);
    PutText(d, 36, Version4(e.firmware), 4);
    p.insert(p.end(), d.begin(), d.end());
    for (std::uint8_t type : kElementTypes) {
        std::uint8_t count = type == 0x17 ? static_cast<std::uint8_t>(e.bays) : 1;
        p.insert(p.end(), {type, count, 0, 0});
    }
    PutField(p, 2, static_cast<std::uint32_t>(p.size() - 4), 2);
    return p;
}

// Element descriptors: the overall descriptor of the controller
// electronics starts its text with the enclosure firmware version.
std::vector<std::uint8_t> ElementDescriptorPage(const Enclosure& e) {
    std::vector<std::uint8_t> p(8, 0);
    p[0] = 0x07;
    for (std::uint8_t type : kElementTypes) {
        std::uint8_t count = type == 0x17 ? static_cast<std::uint8_t>(e.bays) : 1;
        if (type == 0x07) {
            std::vector<std::uint8_t> d(4 + 8, 0);
            d[3] = 8;
            PutText(d, 4, Version4(e.firmware), 4);
            PutText(d, 8, "ESCE", 4);
            p.insert(p.end(), d.begin(), d.end());
        } else {
            p.insert(p.end(), {0, 0, 0, 0});
        }
        for (std::uint8_t i = 0; i < count; ++i) p.insert(p.end(), {0, 0, 0, 0});
    }
    PutField(p, 2, static_cast<std::uint32_t>(p.size() - 4), 2);
    return p;
}

std::vector<std::uint8_t> ManufacturingInquiry(const Enclosure& e) {
    std::vector<std::uint8_t> p(164, 0);
    std::size_t n = 0;
    if (!e.versions.empty()) {
        for (const EnclosureVersion& v : e.versions) {
            std::size_t at = 4 + 8 * n++;
            if (!v.valid) continue;
            p[at] = 16;
            p[at + 2] = v.type;
            PutText(p, at + 4, Version4(v.version), 4);
        }
    } else {
        p[4] = 16;
        PutText(p, 8, Version4(e.firmware), 4);
        n = 1;
    }
    PutField(p, 2, static_cast<std::uint32_t>(8 * n), 2);
    return p;
}

void ReceiveDiagnostic(Request& r, Answer& a) {
    Target t = FindTarget(r);
    if (t.kind != Target::EnclosureProcessor || (CdbField(r.command, 1, 1) & 0x01) == 0) {
        InvalidCommand(a);
        return;
    }
    std::uint32_t allocation = static_cast<std::uint32_t>(CdbField(r.command, 3, 2));
    std::uint64_t page = CdbField(r.command, 2, 1);
    const std::vector<std::uint8_t>& failing = t.enclosure->failingPages;
    if (std::find(failing.begin(), failing.end(), page) != failing.end()) {
        CheckCondition(a, kSenseHardwareError, 0x44, 0x00);
        return;
    }
    if (page == 0x01) Reply(r, a, ConfigurationPage(*t.enclosure), allocation);
    else if (page == 0x07) Reply(r, a, ElementDescriptorPage(*t.enclosure), allocation);
    else CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);
}

// The status buffer: its size in the third word (little-endian, as the
// processor keeps its words), signature in the second.
std::vector<std::uint8_t> StatusBuffer(const Target& t) {
    std::uint32_t size = t.enclosure->statusBufferSize;
    std::vector<std::uint8_t> b(std::max<std::uint32_t>(size, 12), 0);
    b[0] = 0x01;
    b[4] = 0xA5;
    b[5] = 0xA5;
    b[6] = 0x5A;
    b[7] = 0x5A;
    // Stored big-endian: the reader converts the words to host order.
    b[8] = static_cast<std::uint8_t>(size >> 24);
    b[9] = static_cast<std::uint8_t>(size >> 16);
    b[10] = static_cast<std::uint8_t>(size >> 8);
    b[11] = static_cast<std::uint8_t>(size);
    for (std::size_t i = 12; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i);
    return b;
}

void ReadBuffer(Request& r, Answer& a) {
    Target t = FindTarget(r);
    if (t.kind == Target::None || t.kind == Target::ControllerItself) {
        InvalidCommand(a);
        return;
    }
    std::uint64_t mode = CdbField(r.command, 1, 1) & 0x1F;
    std::uint8_t id = static_cast<std::uint8_t>(CdbField(r.command, 2, 1));
    std::uint32_t allocation = static_cast<std::uint32_t>(CdbField(r.command, 6, 3));
    if (mode == 0x05 && t.kind == Target::EnclosureProcessor) {
        Reply(r, a, StatusBuffer(t), allocation);
        return;
    }
    if (mode != 0x01) {
        CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);
        return;
    }
    std::vector<std::uint8_t> reply;
    if (id == 0xD0 && t.kind == Target::EnclosureProcessor) {
        if (allocation == 24) {
            reply.assign(24, 0);
            reply[23] = 0x02;   // ASIC revision, big-endian
        } else {
            reply = ManufacturingInquiry(*t.enclosure);
        }
    } else if (id == 0x01 && t.kind == Target::EnclosureProcessor) {
        reply.assign(kSwitchConfigurationBytes, 0);
        const std::string& s = t.enclosure->switchConfiguration;
        std::copy_n(s.begin(), std::min(s.size(), reply.size()), reply.begin());
    } else {
        // As much of the buffer's pattern as the caller's buffer holds.
        reply.assign(std::min(allocation, r.command.dataLength), 0);
        for (std::size_t i = 0; i < reply.size(); ++i) reply[i] = static_cast<std::uint8_t>(id + i);
    }
    Reply(r, a, reply, allocation);
}

// Sets a member of the request's enclosure, the one at `position`, through the change path.
bool ChangeEnclosure(Request& r, Answer& a, std::size_t position, const std::function<void(Enclosure&)>& set) {
    return ChangeController(r, a, Touched::Model, [&](Controller& c) {
        if (position >= c.enclosures.size()) return false;
        set(c.enclosures[position]);
        return true;
    });
}

void CountFirmware(Target& t, std::uint8_t mode, std::uint32_t bytes) {
    t.download->bytes += bytes;
    t.download->mode = mode;
}

void WriteBuffer(Request& r, Answer& a) {
    Target t = FindTarget(r);
    if (t.kind != Target::Drive && t.kind != Target::EnclosureProcessor) {
        InvalidCommand(a);
        return;
    }
    if (TakeCountdown(t.writeBufferBusy)) {
        a.scsiStatus = 0x28;   // TASK SET FULL
        return;
    }
    std::uint8_t mode = static_cast<std::uint8_t>(CdbField(r.command, 1, 1) & 0x1F);
    std::uint32_t length = static_cast<std::uint32_t>(CdbField(r.command, 6, 3));
    if (length != r.command.dataLength) {
        CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);
        return;
    }
    if (mode == 0x01 && CdbField(r.command, 2, 1) == 0x01 && t.kind == Target::EnclosureProcessor) {
        if (length > kSwitchConfigurationBytes) {
            CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);
            return;
        }
        const std::vector<std::uint8_t> data = Sent(r);
        if (!ChangeEnclosure(r, a, t.position,
                             [&](Enclosure& e) { e.switchConfiguration.assign(data.begin(), data.end()); }))
            return;
    } else {
        CountFirmware(t, mode, length);
    }
    Good(a, r.command.dataLength);
}

// READ(6) and WRITE(6) of an enclosure processor: LBA 93h holds the
// chassis serial number; LBA 90h is the register window, selected by a
// WRITE(6) whose data begins 90h 02h ACh offset.
void RegisterWindow(Request& r, Answer& a, bool write) {
    Target t = FindTarget(r);
    if (t.kind != Target::EnclosureProcessor) {
        InvalidCommand(a);
        return;
    }
    std::uint64_t lba = CdbField(r.command, 3, 1);
    const Enclosure& e = *t.enclosure;
    if (lba == 0x93) {
        if (write) {
            const std::vector<std::uint8_t> data = Sent(r);
            if (data.size() > kChassisSerialBytes) {
                CheckCondition(a, kSenseIllegalRequest, 0x26, 0x00);
                return;
            }
            if (ChangeEnclosure(r, a, t.position, [&](Enclosure& changed) {
                    changed.chassisSerial = std::string(data.begin(), data.end());
                }))
                Good(a, r.command.dataLength);
        } else {
            std::vector<std::uint8_t> reply(kChassisSerialBytes, 0);
            std::string s = e.chassisSerial.value_or(e.serial);
            std::copy_n(s.begin(), std::min(s.size(), reply.size()), reply.begin());
            Reply(r, a, reply, kChassisSerialBytes);
        }
        return;
    }
    if (lba == 0x90) {
        if (write) {
            std::vector<std::uint8_t> data = Sent(r);
            if (data.size() < 4 || data[0] != 0x90 || data[1] != 0x02 || data[2] != 0xAC) {
                CheckCondition(a, kSenseIllegalRequest, 0x26, 0x00);
                return;
            }
            const std::uint8_t window = data[3];
            if (ChangeEnclosure(r, a, t.position, [window](Enclosure& changed) { changed.window = window; }))
                Good(a, r.command.dataLength);
        } else {
            // The revision byte sits three places after the first "s".
            std::vector<std::uint8_t> registers(256, 0);
            const std::string text = "VEKSEP status";
            std::copy(text.begin(), text.end(), registers.begin() + 0x40);
            registers[0x40 + 7 + 3] = e.autoRevision;
            unsigned window = e.window & 0xFCu;
            std::vector<std::uint8_t> reply(8, 0);
            std::copy(registers.begin() + window, registers.begin() + window + 4, reply.begin() + 3);
            Reply(r, a, reply, 8);
        }
        return;
    }
    CheckCondition(a, kSenseIllegalRequest, 0x21, 0x00);
}

} // namespace

void InstallScsiEnclosure(Host& host) {
    Emulator& e = host.Controllers();
    e.RegisterScsi(0x1C, ReceiveDiagnostic);
    e.RegisterScsi(0x3C, ReadBuffer);
    e.RegisterScsi(0x3B, WriteBuffer);
    e.RegisterScsi(0x08, [](Request& r, Answer& a) { RegisterWindow(r, a, false); });
    e.RegisterScsi(0x0A, [](Request& r, Answer& a) { RegisterWindow(r, a, true); });
    e.RegisterScsi(0x02, [](Request& r, Answer& a) {
        if (FindTarget(r).kind != Target::ControllerItself) {
            InvalidCommand(a);
            return;
        }
        Good(a, 0);
    });
    Handler ata = e.ScsiHandler(0x85);
    e.RegisterScsi(0x85, [ata](Request& r, Answer& a) {
        const Command& c = r.command;
        if (CdbField(c, 14, 1) != 0x92) {
            if (ata) ata(r, a);
            else InvalidCommand(a);
            return;
        }
        Target t = FindTarget(r);
        if (t.kind != Target::Drive) {
            InvalidCommand(a);
            return;
        }
        std::uint64_t blocks = CdbField(c, 6, 1) | (CdbField(c, 8, 1) << 8);
        if (blocks * 512u != c.dataLength) {
            CheckCondition(a, kSenseAbortedCommand, 0x00, 0x00);
            return;
        }
        CountFirmware(t, static_cast<std::uint8_t>(CdbField(c, 4, 1)), c.dataLength);
        Good(a, c.dataLength);
    });
}

} // namespace Sim
