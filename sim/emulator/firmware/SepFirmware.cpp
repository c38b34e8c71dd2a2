// Enclosure processor firmware over the firmware receiver: WRITE BUFFER
// modes 01h and 07h stage pieces by offset and activate once the image its
// header announces has arrived; mode 05h carries the whole image and
// activates it; mode 0Eh stages pieces (raw or S-record text) and
// mode 0Fh activates them. An activation makes the image's version the
// processor's; after a 0Fh the processor leaves the controller's lists for
// the scenario's time and comes back, maybe under a new WWID, or never.
// Other WRITE BUFFER modes and targets go on to the handler before.

#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "sim/host/Host.h"
#include "sim/emulator/firmware/FirmwareImage.h"
#include "sim/emulator/firmware/FirmwareReceiver.h"
#include "sim/emulator/firmware/SRecordImage.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

const std::uint8_t kWriteBuffer = 0x3B;
const std::uint8_t kVendorSpecific = 0x01;
const std::uint8_t kDownloadAndSave = 0x05;
const std::uint8_t kDownloadAndActivate = 0x07;
const std::uint8_t kDownloadDeferred = 0x0E;
const std::uint8_t kActivateDeferred = 0x0F;
const std::size_t kMaxImageBytes = 1u << 24;
const std::size_t kLengthAt = 12;

// A processor away after its reset: when it comes back, under which WWID.
struct Away {
    std::uint64_t backAtMs = 0;
    bool returns = true;
    std::optional<std::string> wwid;
};

typedef std::pair<int, std::string> Key;

struct SepFirmwareState {
    FirmwareReceivers receivers;
    std::map<Key, std::uint32_t> pieces;   // pieces of the download under way
    std::map<Key, Away> away;
};

typedef std::shared_ptr<SepFirmwareState> State;

Key KeyOf(const Request& r, const Enclosure& e) { return {r.controllerIndex, e.port + ":" + std::to_string(e.box)}; }

std::uint64_t Now(Request& r) { return r.host.SimClock().MonotonicMilliseconds(); }

// The whole length an image announces in its header; 0 when it has none yet.
std::size_t AnnouncedLength(const std::vector<std::uint8_t>& image) {
    if (image.size() < kFirmwareHeaderBytes || std::memcmp(image.data(), "VEKSIMFW", 8) != 0) return 0;
    std::uint32_t payload = 0;
    for (int i = 3; i >= 0; --i) payload = (payload << 8) | image[kLengthAt + static_cast<std::size_t>(i)];
    return kFirmwareHeaderBytes + payload;
}

// Puts processors whose time away is over back into the controller's lists.
void Return(SepFirmwareState& s, Request& r) {
    for (auto it = s.away.begin(); it != s.away.end();) {
        if (it->first.first != r.controllerIndex || !it->second.returns || Now(r) < it->second.backAtMs) {
            ++it;
            continue;
        }
        const Key key = it->first;
        const Away away = it->second;
        it = s.away.erase(it);
        std::string error;
        r.host.ChangeController(static_cast<std::size_t>(r.controllerIndex), [&](Controller& c) {
            for (Enclosure& e : c.enclosures) {
                if (e.port + ":" + std::to_string(e.box) != key.second) continue;
                e.processor = true;
                if (away.wwid) e.sasAddress = away.wwid;
                return Touched::Model;
            }
            return Touched::Nothing;
        }, error);
    }
}

// Checks the staged image and makes its version the processor's; with
// `restart` the processor goes away as its scenario says.
void Activate(SepFirmwareState& s, Request& r, Answer& a, const Enclosure& e, std::size_t position, bool restart) {
    FirmwareReceiver& receiver = s.receivers.For(r.controllerIndex, KeyOf(r, e).second);
    std::vector<std::uint8_t> image = receiver.Image();
    receiver.Discard();
    if (LooksLikeSRecords(image) && !SRecordsToBytes(image, kMaxImageBytes, image)) {
        CheckCondition(a, kSenseIllegalRequest, 0x26, 0x00);   // invalid field in parameter list
        return;
    }
    std::string version, reason;
    if (!ReadFirmwareImage(image, FirmwareKind::Sep, e.model, version, reason)) {
        CheckCondition(a, kSenseIllegalRequest, 0x26, 0x00);
        return;
    }
    const bool leaves = restart && (e.resetAbsentMs > 0 || !e.returnsAfterReset);
    const Away away{Now(r) + e.resetAbsentMs, e.returnsAfterReset, e.resetWwid};
    const Key key = KeyOf(r, e);
    if (!ChangeController(r, a, Touched::Model, [&](Controller& c) {
            if (position >= c.enclosures.size()) return false;
            c.enclosures[position].firmware = version;
            if (leaves) c.enclosures[position].processor = false;
            else if (restart && e.resetWwid) c.enclosures[position].sasAddress = e.resetWwid;
            return true;
        }))
        return;
    if (leaves) s.away[key] = away;
    Good(a, 0);
}

void WriteBuffer(SepFirmwareState& s, const Handler& before, Request& r, Answer& a) {
    Return(s, r);
    const std::uint8_t mode = static_cast<std::uint8_t>(CdbField(r.command, 1, 1) & 0x1F);
    Target t = FindTarget(r);
    bool ours = mode == kDownloadAndActivate || mode == kDownloadDeferred || mode == kActivateDeferred;
    // Modes 01h and 05h carry other buffers too: ours only for a firmware
    // image, and for the pieces of a 01h download begun with one.
    const bool imageStart = CdbField(r.command, 3, 3) == 0 && r.command.data != nullptr && r.command.dataLength >= 8 &&
                            std::memcmp(r.command.data, "VEKSIMFW", 8) == 0;
    if (t.kind == Target::EnclosureProcessor && (mode == kVendorSpecific || mode == kDownloadAndSave))
        ours = imageStart || (mode == kVendorSpecific && CdbField(r.command, 3, 3) != 0 &&
                              s.pieces[KeyOf(r, *t.enclosure)] != 0);
    if (t.kind != Target::EnclosureProcessor || !ours) {
        if (before) before(r, a);
        else InvalidCommand(a);
        return;
    }
    if (TakeCountdown(t.writeBufferBusy)) {
        a.scsiStatus = 0x28;   // TASK SET FULL
        return;
    }
    const Enclosure e = *t.enclosure;
    const Key key = KeyOf(r, e);
    const std::uint32_t offset = static_cast<std::uint32_t>(CdbField(r.command, 3, 3));
    const std::uint32_t length = static_cast<std::uint32_t>(CdbField(r.command, 6, 3));
    if (length != r.command.dataLength) {
        CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);
        return;
    }
    std::uint32_t& piece = s.pieces[key];
    if (mode != kActivateDeferred) piece = offset == 0 ? 1 : piece + 1;
    if (s.receivers.AnswerFault(e.firmwareFaults, r.controllerIndex, key.second, kWriteBuffer,
                                mode == kActivateDeferred ? 0 : piece, a))
        return;
    t.download->bytes += length;
    t.download->mode = mode;
    FirmwareReceiver& receiver = s.receivers.For(r.controllerIndex, key.second);
    if (mode == kActivateDeferred) {
        if (!receiver.Complete()) {
            CheckCondition(a, kSenseIllegalRequest, 0x2C, 0x00);   // command sequence error
            return;
        }
        Activate(s, r, a, e, t.position, true);
        return;
    }
    // A piece that does not continue the image leaves nothing staged; the
    // activation then finds no image.
    if (!receiver.StageAt(offset, r.command.data, length, kMaxImageBytes)) receiver.Discard();
    const std::size_t announced = AnnouncedLength(receiver.Image());
    // Mode 05h carries the whole image; 01h, like 07h, activates once it is complete.
    if (mode == kDownloadAndSave || ((mode == kDownloadAndActivate || mode == kVendorSpecific) && announced != 0 &&
                                     receiver.Image().size() >= announced)) {
        Activate(s, r, a, e, t.position, false);
        return;
    }
    Good(a, length);
}

// Reports and identifies see the processors that came back.
void Settled(SepFirmwareState& s, const Handler& before, Request& r, Answer& a) {
    Return(s, r);
    if (before) before(r, a);
    else InvalidCommand(a);
}

} // namespace

void InstallSepFirmware(Host& host) {
    Emulator& e = host.Controllers();
    State state = std::make_shared<SepFirmwareState>();
    const Handler writeBuffer = e.ScsiHandler(kWriteBuffer);
    e.RegisterScsi(kWriteBuffer, [state, writeBuffer](Request& r, Answer& a) { WriteBuffer(*state, writeBuffer, r, a); });
    const Handler report = e.ScsiHandler(0xC3);
    e.RegisterScsi(0xC3, [state, report](Request& r, Answer& a) { Settled(*state, report, r, a); });
    const Handler identify = e.BmicHandler(false, 0x15);
    e.RegisterBmic(false, 0x15, [state, identify](Request& r, Answer& a) { Settled(*state, identify, r, a); });
}

} // namespace Sim
