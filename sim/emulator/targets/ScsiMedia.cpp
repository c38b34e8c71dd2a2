// The SCSI commands of drives and logical drives behind an emulated
// controller: vital product data pages 83h, 86h and D0h, READ CAPACITY,
// READ and WRITE (10 and 16), TEST UNIT READY, REQUEST SENSE, SANITIZE,
// REPORT SUPPORTED OPERATION CODES, MODE SENSE/SELECT and LOG SENSE/SELECT.
//
// What the scenario may set for a drive: a failing LBA, the block length
// READ CAPACITY reports, raw VPD 83h, MODE SENSE and LOG SENSE answers, and
// a countdown of NOT READY answers to TEST UNIT READY.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sim/host/Host.h"
#include "sim/emulator/ReportLuns.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

// A raw answer of the target's scenario; `present` false when it gives none.
std::vector<std::uint8_t> RawAnswer(const Target& t, std::optional<std::string> RawAnswers::*answer, bool& present) {
    present = t.raw != nullptr && (t.raw->*answer).has_value();
    return present ? HexToBytes(*(t.raw->*answer)) : std::vector<std::uint8_t>();
}

// An 8-byte NAA 5 identifier made from a text.
std::vector<std::uint8_t> Naa5(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : text) h = (h ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
    std::vector<std::uint8_t> id(8, 0);
    PutField(id, 0, (h & 0x0000000FFFFFFFFFull) | 0x5FE57A0000000000ull, 8);   // a fictitious NAA 5 prefix
    return id;
}

bool VpdPage(Request& r, Answer& a, const Target& t, std::uint8_t page) {
    std::uint32_t allocation = static_cast<std::uint32_t>(CdbField(r.command, 3, 2));
    std::vector<std::uint8_t> reply;
    std::uint8_t type = t.kind == Target::Drive || t.kind == Target::Logical ? 0x00 : 0x0C;
    if (t.kind == Target::EnclosureProcessor) type = 0x0D;
    if (page == 0x83) {
        bool given = false;
        reply = RawAnswer(t, &RawAnswers::vpd83, given);
        if (!given) {
            reply = {type, 0x83, 0x00, 0x00};
            if (t.kind == Target::Logical) {
                for (const LogicalLunEntry& e : LogicalLuns(r.controller)) {
                    if (e.lun != r.command.lun) continue;
                    AddDescriptor(reply, 0x01, 0x03, std::vector<std::uint8_t>(e.uniqueId.begin(), e.uniqueId.end()));
                }
                std::vector<std::uint8_t> number(4, 0);
                PutField(number, 0, static_cast<std::uint32_t>(t.logical->number), 4);
                AddDescriptor(reply, 0x01, 0x00, number);
            } else if (t.kind == Target::Drive) {
                AddDescriptor(reply, 0x01, 0x03, Naa5(t.drive->serial));
            } else if (t.kind == Target::EnclosureProcessor) {
                AddDescriptor(reply, 0x01, 0x03, Naa5(t.enclosure->serial));
            } else {
                AddDescriptor(reply, 0x01, 0x03, Naa5(r.controller.serial));
            }
            reply[3] = static_cast<std::uint8_t>(reply.size() - 4);
        }
    } else if (page == 0x86) {
        reply.assign(64, 0);
        reply[0] = type;
        reply[1] = 0x86;
        reply[3] = 60;
        if (t.kind == Target::Drive) reply[4] = static_cast<std::uint8_t>(t.drive->activateMicrocode << 6);
        reply[5] = 0x07;   // head, ordered and simple task attributes
    } else if (page == 0xD0) {
        reply.assign(60, 0);
        reply[0] = type;
        reply[1] = 0xD0;
        reply[3] = 56;
    } else {
        return false;
    }
    Reply(r, a, reply, allocation);
    return true;
}

std::uint32_t BlockSize(const Target& t) {
    if (t.kind == Target::Drive) {
        return t.drive->capacityBlockSize.value_or(t.drive->blockSize);
    }
    return 512;
}

std::uint64_t Blocks(const Target& t) {
    if (t.kind == Target::Drive) return t.drive->blocks;
    if (t.kind == Target::Logical) return t.logical->blocks;
    return 0;
}

bool MediaTarget(const Target& t, Answer& a) {
    if (t.kind == Target::Drive || t.kind == Target::Logical) return true;
    InvalidCommand(a);
    return false;
}

void ReadCapacity(Request& r, Answer& a, bool sixteen) {
    Target t = FindTarget(r);
    if (!MediaTarget(t, a)) return;
    std::uint64_t last = Blocks(t) ? Blocks(t) - 1 : 0;
    std::vector<std::uint8_t> reply(sixteen ? 32 : 8, 0);
    if (sixteen) {
        PutField(reply, 0, last, 8);
        PutField(reply, 8, BlockSize(t), 4);
        Reply(r, a, reply, static_cast<std::uint32_t>(CdbField(r.command, 10, 4)));
    } else {
        PutField(reply, 0, last > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(last), 4);
        PutField(reply, 4, BlockSize(t), 4);
        Reply(r, a, reply, 8);
    }
}

// READ and WRITE of a drive; the logical-drive store answers those of logical drives.
void ReadWrite(Request& r, Answer& a, bool write) {
    Target t = FindTarget(r);
    if (t.kind != Target::Drive) {
        InvalidCommand(a);
        return;
    }
    const BlockExtent e = ReadWriteExtent(r.command);
    const std::uint32_t size = BlockBytes(*t.drive);
    if (!CheckExtent(r.command, a, e.lba, e.count, Blocks(t), size)) return;
    const std::uint32_t bytes = static_cast<std::uint32_t>(e.count * size);
    if (write) {
        std::vector<std::uint8_t> data = Sent(r);
        data.resize(std::min<std::size_t>(data.size(), bytes));
        const std::size_t position = t.position;
        if (ChangeController(r, a, Touched::Contents, [&](Controller& c) {
                WriteBlocks(c.drives.at(position), e.lba, data);
                return true;
            }))
            Good(a, static_cast<std::uint32_t>(data.size()));
        return;
    }
    if (!CheckReadable(a, t.drive->failReadAt, e)) return;
    std::vector<std::uint8_t> data = ReadBlocks(*t.drive, e.lba, static_cast<std::uint32_t>(e.count));
    Reply(r, a, data, bytes);
}

const std::uint8_t kSupported[] = {0x00, 0x03, 0x12, 0x15, 0x1C, 0x25, 0x28, 0x2A, 0x3B, 0x3C, 0x48,
                                   0x4C, 0x4D, 0x55, 0x5A, 0x88, 0x8A, 0x9E, 0xA3};

void SupportedOpcodes(Request& r, Answer& a, const Handler& previous) {
    if ((CdbField(r.command, 1, 1) & 0x1F) != 0x0C) {
        if (previous) previous(r, a);
        else InvalidCommand(a);
        return;
    }
    std::uint32_t allocation = static_cast<std::uint32_t>(CdbField(r.command, 6, 4));
    std::uint64_t options = CdbField(r.command, 2, 1) & 0x07;
    std::vector<std::uint8_t> reply;
    if (options == 0) {
        reply.assign(4, 0);
        for (std::uint8_t op : kSupported) {
            std::vector<std::uint8_t> d(8, 0);
            d[0] = op;
            d[7] = static_cast<std::uint8_t>(CdbLength(op));
            reply.insert(reply.end(), d.begin(), d.end());
        }
        PutField(reply, 0, static_cast<std::uint32_t>(reply.size() - 4), 4);
    } else {
        std::uint8_t op = static_cast<std::uint8_t>(CdbField(r.command, 3, 1));
        bool known = std::find(std::begin(kSupported), std::end(kSupported), op) != std::end(kSupported);
        reply.assign(4, 0);
        reply[1] = known ? 0x03 : 0x01;
    }
    Reply(r, a, reply, allocation);
}

void Sanitize(Request& r, Answer& a) {
    Target t = FindTarget(r);
    if (t.kind != Target::Drive) {
        InvalidCommand(a);
        return;
    }
    std::uint8_t action = static_cast<std::uint8_t>(CdbField(r.command, 1, 1) & 0x1F);
    std::uint64_t length = CdbField(r.command, 7, 2);
    bool ok = false;
    if (action == 0x02 || action == 0x03 || action == 0x1F) {
        ok = length == 0;
    } else if (action == 0x01) {
        std::vector<std::uint8_t> list = Sent(r);
        // One or more passes, a pattern length that fits the list.
        ok = length == 8 && list.size() == 8 && (list[0] & 0x1F) != 0 && ((list[2] << 8) | list[3]) == 4;
    }
    if (!ok) {
        CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);   // invalid field in CDB
        return;
    }
    t.drive->sanitize = action;
    Good(a, r.command.dataLength);
}

std::vector<std::uint8_t> DrivePage(std::uint8_t code) {
    switch (code) {
    case 0x01: return {0x01, 0x0A, 0xC0, 0x03, 0, 0, 0, 0, 0x03, 0, 0, 0};
    case 0x08: return {0x08, 0x12, 0x04, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0x80, 0x20, 0, 0, 0, 0, 0, 0, 0, 0};
    case 0x0A: return {0x0A, 0x0A, 0x02, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0};
    default: return {};
    }
}

void ModeSense(Request& r, Answer& a) {
    Target t = FindTarget(r);
    if (!MediaTarget(t, a)) return;
    std::uint32_t allocation = static_cast<std::uint32_t>(CdbField(r.command, 7, 2));
    bool given = false;
    std::vector<std::uint8_t> reply = RawAnswer(t, &RawAnswers::modeSense, given);
    if (!given) {
        bool dbd = (CdbField(r.command, 1, 1) & 0x08) != 0;
        std::uint8_t page = static_cast<std::uint8_t>(CdbField(r.command, 2, 1) & 0x3F);
        reply.assign(8, 0);
        if (!dbd) {
            reply[7] = 8;
            std::vector<std::uint8_t> block(8, 0);
            PutField(block, 4, BlockSize(t) & 0xFFFFFF, 4);
            std::uint64_t blocks = Blocks(t);
            PutField(block, 0, blocks > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(blocks), 4);
            reply.insert(reply.end(), block.begin(), block.end());
        }
        for (std::uint8_t code : {0x01, 0x08, 0x0A}) {
            if (page != 0x3F && page != code) continue;
            std::vector<std::uint8_t> p = DrivePage(code);
            reply.insert(reply.end(), p.begin(), p.end());
        }
        if (reply.size() == 8u + reply[7]) {
            CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);
            return;
        }
        std::uint32_t length = static_cast<std::uint32_t>(reply.size() - 2);
        reply[0] = static_cast<std::uint8_t>(length >> 8);
        reply[1] = static_cast<std::uint8_t>(length);
    }
    Reply(r, a, reply, allocation);
}

std::vector<std::uint8_t> LogPage(std::uint8_t code, const Target& t) {
    std::vector<std::uint8_t> p;
    switch (code) {
    case 0x00: p = {0x00, 0x00, 0x00, 0x06, 0x00, 0x0D, 0x11, 0x15, 0x2F, 0x36}; break;
    case 0x11: {
        // The percentage of endurance used, from the drive's wear as the
        // wear log gives it in hundredths.
        const unsigned used = t.drive != nullptr ? std::min<unsigned>(t.drive->options.enduranceUsed / 100u, 255u) : 0u;
        p = {0x11, 0x00, 0x00, 0x08, 0x00, 0x01, 0x03, 0x04, 0, 0, 0, static_cast<std::uint8_t>(used)};
        break;
    }
    case 0x15: {
        p.assign(20, 0);
        p[0] = 0x15;
        p[3] = 16;
        p[7] = 12;
        // Power-on minutes, from the drive's power-on hours.
        PutField(p, 8, t.drive != nullptr ? static_cast<std::uint32_t>(t.drive->options.powerOnHours) * 60u : 0u, 4);
        p[15] = 1;
        p[17] = 2;
        p[19] = 3;
        break;
    }
    case 0x2F: p = {0x2F, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x03, 0x04, 0x00, 0x00, 0x25, 0x00,
                    0x00, 0x04, 0x03, 0x04, 0x00, 0x00, 0x00, 0x01}; break;
    case 0x36: {
        p.assign(260, 0);
        p[0] = 0x36;
        p[2] = 0x01;
        p[3] = 0x00;
        p[22] = 0x64;
        // A drive's wear: power-on hours, hundredths of a percent used and
        // the full marker, as its options give them.
        if (t.drive != nullptr) {
            PutField(p, 18, t.drive->options.powerOnHours, 2);
            PutField(p, 26, t.drive->options.enduranceUsed, 2);
            PutField(p, 28, t.drive->options.wearLogFull ? 0xFFFF : 0, 2);
        }
        PutField(p, 36, Blocks(t), 8);
        PutField(p, 44, Blocks(t) / 2, 8);
        break;
    }
    default: break;
    }
    return p;
}

void LogSense(Request& r, Answer& a) {
    Target t = FindTarget(r);
    if (!MediaTarget(t, a)) return;
    std::uint8_t code = static_cast<std::uint8_t>(CdbField(r.command, 2, 1) & 0x3F);
    std::uint16_t parameter = static_cast<std::uint16_t>(CdbField(r.command, 5, 2));
    std::uint32_t allocation = static_cast<std::uint32_t>(CdbField(r.command, 7, 2));
    auto given = t.raw ? t.raw->logPages.find(code) : std::map<std::uint8_t, std::string>::const_iterator();
    std::vector<std::uint8_t> reply =
        t.raw && given != t.raw->logPages.end() ? HexToBytes(given->second) : LogPage(code, t);
    if (reply.empty()) {
        CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);
        return;
    }
    // The parameter pointer starts the answer at the first parameter at or after it.
    if (parameter != 0 && reply.size() > 4) {
        std::size_t at = 4;
        while (at + 4 <= reply.size() && ((reply[at] << 8) | reply[at + 1]) < parameter) at += 4u + reply[at + 3];
        std::vector<std::uint8_t> cut(reply.begin(), reply.begin() + 4);
        if (at < reply.size()) cut.insert(cut.end(), reply.begin() + static_cast<long>(at), reply.end());
        cut[2] = static_cast<std::uint8_t>((cut.size() - 4) >> 8);
        cut[3] = static_cast<std::uint8_t>(cut.size() - 4);
        reply.swap(cut);
    }
    Reply(r, a, reply, allocation);
}

void Accept(Request& r, Answer& a) {
    Target t = FindTarget(r);
    if (!MediaTarget(t, a)) return;
    Good(a, r.command.dataLength);
}

} // namespace

void InstallScsiMedia(Host& host) {
    Emulator& e = host.Controllers();
    Handler inquiry = e.ScsiHandler(0x12);
    e.RegisterScsi(0x12, [inquiry](Request& r, Answer& a) {
        if ((CdbField(r.command, 1, 1) & 0x01) != 0) {
            Target t = FindTarget(r);
            if (t.kind != Target::None && VpdPage(r, a, t, static_cast<std::uint8_t>(CdbField(r.command, 2, 1))))
                return;
        }
        if (inquiry) inquiry(r, a);
        else InvalidCommand(a);
    });
    e.RegisterScsi(0x25, [](Request& r, Answer& a) { ReadCapacity(r, a, false); });
    Handler serviceIn = e.ScsiHandler(0x9E);
    e.RegisterScsi(0x9E, [serviceIn](Request& r, Answer& a) {
        if ((CdbField(r.command, 1, 1) & 0x1F) == 0x10) ReadCapacity(r, a, true);
        else if (serviceIn) serviceIn(r, a);
        else InvalidCommand(a);
    });
    e.RegisterScsi(0x28, [](Request& r, Answer& a) { ReadWrite(r, a, false); });
    e.RegisterScsi(0x2A, [](Request& r, Answer& a) { ReadWrite(r, a, true); });
    e.RegisterScsi(0x88, [](Request& r, Answer& a) { ReadWrite(r, a, false); });
    e.RegisterScsi(0x8A, [](Request& r, Answer& a) { ReadWrite(r, a, true); });
    e.RegisterScsi(0x00, [](Request& r, Answer& a) {
        // Drives, logical drives and enclosure processors; the controller
        // itself does not take it.
        Target t = FindTarget(r);
        if (t.kind == Target::None || t.kind == Target::ControllerItself) {
            InvalidCommand(a);
            return;
        }
        if (TakeCountdown(t.notReady)) {
            CheckCondition(a, kSenseNotReady, 0x04, 0x01);
            return;
        }
        Good(a, 0);
    });
    e.RegisterScsi(0x03, [](Request& r, Answer& a) {
        std::vector<std::uint8_t> sense = FixedSense(kSenseNoSense, 0, 0);
        Reply(r, a, sense, static_cast<std::uint32_t>(CdbField(r.command, 4, 1)));
    });
    e.RegisterScsi(0x48, Sanitize);
    Handler maintenanceIn = e.ScsiHandler(0xA3);
    e.RegisterScsi(0xA3, [maintenanceIn](Request& r, Answer& a) { SupportedOpcodes(r, a, maintenanceIn); });
    e.RegisterScsi(0x5A, ModeSense);
    e.RegisterScsi(0x15, Accept);
    e.RegisterScsi(0x55, Accept);
    e.RegisterScsi(0x4D, LogSense);
    e.RegisterScsi(0x4C, Accept);
}

} // namespace Sim
