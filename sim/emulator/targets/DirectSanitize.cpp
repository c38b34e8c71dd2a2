// Sanitize sent straight to the drives behind a controller. SAS drives:
// the vendor sanitize page (VPD D0h), REPORT SUPPORTED OPERATION CODES for
// SANITIZE, SANITIZE itself and its progress in REQUEST SENSE. SATA drives,
// through ATA PASS-THROUGH(16): READ LOG EXT of the log directory (00h) and
// of the vendor sanitize log (D0h), SANITIZE DEVICE and SANITIZE STATUS EXT.
//
// What a drive can do comes from its options: sanitizeSupport bit 0
// overwrite, 1 block erase, 2 crypto scramble, 4 unrestricted completion,
// 5 vendor page present (with the overwrite, block-erase and crypto times),
// 6 the vendor page marks the crypto scramble unrestricted whatever bit 4.
// A running sanitize is the drive's erase word (state erasing, pattern code
// 4 or 5 restricted or unrestricted, the method, the percent), kept in the
// state file; each status query reports it and moves it on a quarter, the
// fifth finds it completed. A scenario word of state failed is a failed
// sanitize: leaving it needs one that was unrestricted.

#include <cstdint>
#include <cstring>
#include <vector>

#include "sim/host/Host.h"
#include "sim/emulator/targets/AtaStatusReturn.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

const std::uint8_t kVendorPage = 0xD0;
const std::uint8_t kSanitize = 0x48;

const std::uint16_t kStateBits = 0x0007;
const std::uint16_t kErasing = 2;
const std::uint16_t kCompleted = 3;
const std::uint16_t kFailed = 4;
const std::uint16_t kUnrestrictedCode = 5;
const unsigned kStep = 25;

// Methods by their SCSI service action (1 overwrite, 2 block erase, 3
// cryptographic erase): the support bit and the erase word's method bits.
struct Method {
    std::uint8_t supportBit;
    std::uint16_t methodBits;
};
const Method kMethods[] = {{0, 2}, {1, 1}, {2, 0}};

const Method* MethodOfAction(std::uint64_t action) {
    return action >= 1 && action <= 3 ? &kMethods[action - 1] : nullptr;
}

bool Supports(const PhysicalDrive& d, unsigned bit) { return ((d.options.sanitizeSupport >> bit) & 1u) != 0; }
bool HasVendorPage(const PhysicalDrive& d) { return Supports(d, 5); }

unsigned State(const PhysicalDrive& d) { return d.options.eraseWord & kStateBits; }
unsigned Percent(const PhysicalDrive& d) { return (d.options.eraseWord >> 8) & 0x7F; }
bool Unrestricted(const PhysicalDrive& d) { return ((d.options.eraseWord >> 5) & 7u) == kUnrestrictedCode; }

// The drive a command addresses, of the interface given; null otherwise.
PhysicalDrive* DriveOf(Request& r, const char* interface, Target& t) {
    t = FindTarget(r);
    return t.kind == Target::Drive && t.drive->interface == interface ? t.drive : nullptr;
}

// The vendor sanitize page, 60 bytes, big-endian times.
std::vector<std::uint8_t> VendorPage(const PhysicalDrive& d, std::uint8_t peripheral) {
    std::vector<std::uint8_t> page(60, 0);
    page[0] = peripheral;
    page[1] = kVendorPage;
    page[3] = 0x38;
    PutField(page, 28, d.options.overwriteTime, 2);
    PutField(page, 30, d.options.blockEraseTime, 2);
    PutField(page, 32, d.options.cryptoTime, 2);
    const bool unrestricted = Supports(d, 4);
    page[42] = static_cast<std::uint8_t>((Supports(d, 0) ? 0x02 : 0) | (Supports(d, 1) ? 0x04 : 0) | (Supports(d, 2) ? 0x08 : 0));
    page[46] = page[47] = unrestricted ? 1 : 0;
    page[48] = unrestricted || Supports(d, 6) ? 1 : 0;
    return page;
}

std::uint16_t Progress(unsigned percent) {
    const unsigned parts = percent * 65536u / 100u;
    return static_cast<std::uint16_t>(parts > 0xFFFF ? 0xFFFF : parts);
}

// Keeps the drive's next erase word; false once the answer says why not.
bool KeepWord(Request& r, Answer& a, std::size_t position, std::uint16_t word) {
    return ChangeController(r, a, Touched::Contents, [&](Controller& c) {
        c.drives.at(position).options.eraseWord = word;
        return true;
    });
}

// A status query of a running sanitize: the progress it reports, and the
// word moved on a step.
std::uint16_t NextWord(const PhysicalDrive& d) {
    const unsigned next = Percent(d) + kStep;
    if (next >= 100)
        return static_cast<std::uint16_t>((d.options.eraseWord & ~(kStateBits | 0x7F00)) | kCompleted | (100u << 8));
    return static_cast<std::uint16_t>((d.options.eraseWord & ~0x7F00) | (next << 8));
}

std::uint16_t StartedWord(std::uint16_t methodBits, bool unrestricted) {
    return static_cast<std::uint16_t>(kErasing | methodBits << 3 | (unrestricted ? 5u : 4u) << 5);
}

// --- SAS ------------------------------------------------------------------

void Inquiry(Request& r, Answer& a, const Handler& previous) {
    Target t;
    const bool vendorPage = (CdbField(r.command, 1, 1) & 0x01) != 0 && CdbField(r.command, 2, 1) == kVendorPage;
    PhysicalDrive* d = vendorPage ? DriveOf(r, "SAS", t) : nullptr;
    if (d == nullptr) {
        if (previous) previous(r, a);
        else InvalidCommand(a);
        return;
    }
    if (!HasVendorPage(*d)) {
        InvalidField(a);
        return;
    }
    Reply(r, a, VendorPage(*d, 0x00), static_cast<std::uint32_t>(CdbField(r.command, 3, 2)));
}

// REPORT SUPPORTED OPERATION CODES of SANITIZE by service action (options 2).
void SupportedOpcodes(Request& r, Answer& a, const Handler& previous) {
    Target t;
    const bool ours = (CdbField(r.command, 1, 1) & 0x1F) == 0x0C && (CdbField(r.command, 2, 1) & 0x07) == 2 &&
                      CdbField(r.command, 3, 1) == kSanitize;
    PhysicalDrive* d = ours ? DriveOf(r, "SAS", t) : nullptr;
    if (d == nullptr) {
        if (previous) previous(r, a);
        else InvalidCommand(a);
        return;
    }
    const Method* m = MethodOfAction(CdbField(r.command, 4, 2));
    std::vector<std::uint8_t> reply(14, 0);
    const bool supported = m != nullptr && Supports(*d, m->supportBit);
    reply[1] = supported ? 0x03 : 0x01;
    if (supported) {
        reply[3] = 10;                                           // CDB size
        reply[4] = kSanitize;
        reply[5] = static_cast<std::uint8_t>(0x9F | (Supports(*d, 4) ? 0x20 : 0));   // IMMED, AUSE, service action
        reply[11] = reply[12] = 0xFF;                            // parameter list length
    }
    Reply(r, a, reply, static_cast<std::uint32_t>(CdbField(r.command, 6, 4)));
}

void Sanitize(Request& r, Answer& a, const Handler& previous) {
    Target t;
    PhysicalDrive* d = DriveOf(r, "SAS", t);
    if (d == nullptr) {
        if (previous) previous(r, a);
        else InvalidCommand(a);
        return;
    }
    const std::uint64_t byte1 = CdbField(r.command, 1, 1);
    const std::uint64_t action = byte1 & 0x1F;
    const bool ause = (byte1 & 0x20) != 0;
    if (action == 0x1F) {
        // Exit failure mode: only after an unrestricted sanitize failed.
        if (State(*d) == kFailed && !Unrestricted(*d)) {
            CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);
            return;
        }
        if (State(*d) == kFailed && !KeepWord(r, a, t.position, 0)) return;
        Good(a, 0);
        return;
    }
    const Method* m = MethodOfAction(action);
    if (m == nullptr || !Supports(*d, m->supportBit) || (ause && !Supports(*d, 4))) {
        CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);
        return;
    }
    if (previous) previous(r, a);   // checks the parameter list
    if (a.error != 0 || a.scsiStatus != kStatusGood) return;
    KeepWord(r, a, t.position, StartedWord(m->methodBits, ause));
}

void RequestSense(Request& r, Answer& a, const Handler& previous) {
    Target t;
    PhysicalDrive* d = DriveOf(r, "SAS", t);
    if (d == nullptr || (State(*d) != kErasing && State(*d) != kFailed)) {
        if (previous) previous(r, a);
        else InvalidCommand(a);
        return;
    }
    if (State(*d) == kFailed) {
        Reply(r, a, FixedSense(kSenseMediumError, 0x31, 0x03), static_cast<std::uint32_t>(CdbField(r.command, 4, 1)));
        return;
    }
    std::vector<std::uint8_t> sense = FixedSense(kSenseNotReady, 0x04, 0x1B);
    sense[15] = 0x80;   // sense-key-specific valid: the progress indication
    PutField(sense, 16, Progress(Percent(*d)), 2);
    const std::uint16_t next = NextWord(*d);
    const std::size_t position = t.position;
    if (!KeepWord(r, a, position, next)) return;
    Reply(r, a, sense, static_cast<std::uint32_t>(CdbField(r.command, 4, 1)));
}

// --- SATA -----------------------------------------------------------------

const std::uint8_t kAtaReadLogExt = 0x2F;
const std::uint8_t kAtaSanitizeDevice = 0xB4;
const std::uint8_t kAtaIdentifyDevice = 0xEC;
const std::uint8_t kStatusReady = 0x50;
const std::uint8_t kStatusError = 0x51;
const std::uint8_t kErrorAbort = 0x04;
const std::uint8_t kReasonUnsuccessful = 0x01;

void AtaAnswer(Answer& a, std::uint8_t error, std::uint16_t count, std::uint64_t lba, std::uint32_t transferred) {
    a.scsiStatus = kStatusCheckCondition;
    a.commandStatus = kCommandTargetStatus;
    a.sense = AtaStatusReturn(error, count, lba, 0, error != 0 ? kStatusError : kStatusReady);
    a.transferred = transferred;
}

void Abort(Answer& a, std::uint64_t lba = 0) { AtaAnswer(a, kErrorAbort, 0, lba, 0); }

// The log directory adds the vendor log to what an earlier answer listed;
// the vendor log itself is the vendor page in its first 60 bytes.
bool ReadLog(Request& r, Answer& a, const PhysicalDrive& d, const Handler& previous) {
    const Command& c = r.command;
    const std::uint64_t log = CdbField(c, 8, 1);
    if ((log != 0x00 && log != kVendorPage) || CdbField(c, 10, 1) != 0) return false;
    if (c.data == nullptr || c.dataLength < 512 || !HasVendorPage(d)) return false;
    if (log == kVendorPage) {
        std::memset(c.data, 0, 512);
        const std::vector<std::uint8_t> page = VendorPage(d, 0x00);
        std::memcpy(c.data, page.data(), page.size());
        AtaAnswer(a, 0, 0, 0, 512);
        return true;
    }
    Answer earlier;
    if (previous) previous(r, earlier);
    const bool listed = earlier.error == 0 && earlier.transferred == 512 && !earlier.sense.empty() &&
                        (earlier.sense[11] & kErrorAbort) == 0;
    if (!listed) {
        std::memset(c.data, 0, 512);
        c.data[0] = 0x01;   // log directory version
    }
    c.data[2 * kVendorPage] = 0x01;   // one page
    c.data[2 * kVendorPage + 1] = 0x00;
    AtaAnswer(a, 0, 0, 0, 512);
    return true;
}

void SanitizeDevice(Request& r, Answer& a, const PhysicalDrive& d, std::size_t position) {
    const Command& c = r.command;
    const std::uint64_t feature = CdbField(c, 4, 1);
    const std::uint64_t count = CdbField(c, 6, 1);
    if (feature == 0x00) {
        // SANITIZE STATUS EXT; COUNT bit 0 clears a failed sanitize.
        if (State(d) == kFailed) {
            if ((count & 0x01) != 0 && Unrestricted(d)) {
                if (KeepWord(r, a, position, 0)) AtaAnswer(a, 0, 0, 0xFFFF, 0);
                return;
            }
            Abort(a, kReasonUnsuccessful);
            return;
        }
        if (State(d) == kCompleted) {
            AtaAnswer(a, 0, 0x8000, 0xFFFF, 0);
            return;
        }
        if (State(d) != kErasing) {
            AtaAnswer(a, 0, 0, 0xFFFF, 0);
            return;
        }
        const std::uint16_t progress = Progress(Percent(d));
        if (KeepWord(r, a, position, NextWord(d))) AtaAnswer(a, 0, 0x4000, progress, 0);
        return;
    }
    // Subcommands by feature: overwrite, block erase, crypto scramble.
    const struct {
        std::uint64_t feature;
        std::uint64_t action;
    } kSubcommands[] = {{0x14, 1}, {0x12, 2}, {0x11, 3}};
    for (const auto& s : kSubcommands) {
        if (s.feature != feature) continue;
        const Method& m = *MethodOfAction(s.action);
        const bool failureMode = (count & 0x10) != 0;
        if (!Supports(d, m.supportBit) || (failureMode && !Supports(d, 4))) {
            Abort(a);
            return;
        }
        if (KeepWord(r, a, position, StartedWord(m.methodBits, failureMode))) AtaAnswer(a, 0, 0, 0, 0);
        return;
    }
    Abort(a);
}

void AtaPassThrough(Request& r, Answer& a, const Handler& previous) {
    Target t;
    PhysicalDrive* d = r.command.cdb.size() == 16 ? DriveOf(r, "SATA", t) : nullptr;
    const std::uint64_t command = CdbField(r.command, 14, 1);
    if (d != nullptr && command == kAtaSanitizeDevice) {
        SanitizeDevice(r, a, *d, t.position);
        return;
    }
    if (d != nullptr && command == kAtaReadLogExt && ReadLog(r, a, *d, previous)) return;
    if (previous) previous(r, a);
    else InvalidCommand(a);
    // IDENTIFY DEVICE word 59: bit 12 sanitize feature set, 13 crypto
    // scramble, 14 overwrite, 15 block erase.
    if (d != nullptr && command == kAtaIdentifyDevice && a.error == 0 && a.transferred == 512) {
        const std::uint8_t high = static_cast<std::uint8_t>((Supports(*d, 2) ? 0x20 : 0) | (Supports(*d, 0) ? 0x40 : 0) |
                                                            (Supports(*d, 1) ? 0x80 : 0));
        r.command.data[119] = static_cast<std::uint8_t>(high | (high != 0 ? 0x10 : 0));
    }
}

// Registers `handler` for `opcode` in front of the one registered before.
void Wrap(Emulator& e, std::uint8_t opcode, void (*handler)(Request&, Answer&, const Handler&)) {
    Handler previous = e.ScsiHandler(opcode);
    e.RegisterScsi(opcode, [previous, handler](Request& r, Answer& a) { handler(r, a, previous); });
}

} // namespace

void InstallDirectSanitize(Host& host) {
    Emulator& e = host.Controllers();
    Wrap(e, 0x12, Inquiry);
    Wrap(e, 0xA3, SupportedOpcodes);
    Wrap(e, kSanitize, Sanitize);
    Wrap(e, 0x03, RequestSense);
    Wrap(e, 0x85, AtaPassThrough);
}

} // namespace Sim
