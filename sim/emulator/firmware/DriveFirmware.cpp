// Firmware downloads of the drives and tape drives behind a controller or
// an adapter, over the firmware receiver: WRITE BUFFER (3Bh) modes 05h
// (the whole image, saved and activated), 07h (by offset, activated once the
// image its header describes has arrived), 0Eh (by offset, activation
// deferred) and 0Fh (activate what 0Eh staged); and DOWNLOAD MICROCODE (92h
// in ATA PASS-THROUGH(16)) subcommands 07h, 03h, 0Eh and 0Fh on SATA drives,
// the same way in 512-byte blocks. An activated image must be a drive image
// for the drive's model; its version becomes the drive's firmware (saved).
// Other modes, subcommands and targets go on to the handlers before.

#include <memory>

#include "sim/host/Host.h"
#include "sim/emulator/firmware/FirmwareImage.h"
#include "sim/emulator/firmware/FirmwareReceiver.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

const std::uint8_t kWriteBuffer = 0x3B;
const std::uint8_t kAtaPassThrough16 = 0x85;
const std::uint8_t kDownloadMicrocode = 0x92;
const std::size_t kBlock = 512;
// The largest image a drive stages: a piece may start at the last offset
// its field holds (FFFFh blocks of DOWNLOAD MICROCODE reach furthest) and
// carry as much as its length field.
const std::size_t kMostImage = 0x4000000;

// How a mode or subcommand moves the image.
enum class Step { Whole, ByOffset, ByOffsetDeferred, Activate };

struct Taken {
    std::uint8_t code;
    Step step;
};
const Taken kModes[] = {{0x05, Step::Whole}, {0x07, Step::ByOffset}, {0x0E, Step::ByOffsetDeferred}, {0x0F, Step::Activate}};
const Taken kSubcommands[] = {{0x07, Step::Whole}, {0x03, Step::ByOffset}, {0x0E, Step::ByOffsetDeferred}, {0x0F, Step::Activate}};

template <std::size_t N>
const Taken* Find(const Taken (&table)[N], std::uint8_t code) {
    for (const Taken& t : table)
        if (t.code == code) return &t;
    return nullptr;
}

struct DriveFirmwareState {
    FirmwareReceivers receivers;
    // The chunk a drive's download is at (1 the first since offset 0).
    std::map<std::pair<int, std::string>, std::uint32_t> chunks;
};
typedef std::shared_ptr<DriveFirmwareState> State;

// One download command as both command sets carry it.
struct Download {
    std::uint8_t opcode;
    const Taken* taken;
    std::uint64_t offset;
};

// The bytes the image header names, 0 while no whole header has arrived.
std::size_t DescribedLength(const std::vector<std::uint8_t>& image) {
    static const char kMagic[] = "VEKSIMFW";
    if (image.size() < kFirmwareHeaderBytes || !std::equal(kMagic, kMagic + 8, image.begin())) return 0;
    const std::uint32_t payload = image[12] | image[13] << 8 | image[14] << 16 | static_cast<std::uint32_t>(image[15]) << 24;
    return kFirmwareHeaderBytes + payload;
}

// Checks the staged image and makes its version the drive's.
void Activate(Request& r, Answer& a, const Target& t, FirmwareReceiver& receiver) {
    if (receiver.Image().empty()) {
        receiver.Discard();
        CheckCondition(a, kSenseIllegalRequest, 0x2C, 0x00);   // command sequence error
        return;
    }
    std::string version, reason;
    const bool good = ReadFirmwareImage(receiver.Image(), FirmwareKind::Drive, t.drive->model, version, reason);
    receiver.Discard();
    if (!good) {
        CheckCondition(a, kSenseIllegalRequest, 0x26, 0x00);   // invalid field in parameter list
        return;
    }
    const std::size_t position = t.position;
    const std::uint32_t moved = r.command.dataLength;
    if (ChangeController(r, a, Touched::Model, [&](Controller& c) {
            if (position >= c.drives.size()) return false;
            c.drives[position].firmware = version;
            return true;
        }))
        Good(a, moved);
}

void Take(State& s, Request& r, Answer& a, const Target& t, const Download& d) {
    const std::pair<int, std::string> key{r.controllerIndex, t.drive->Location()};
    std::uint32_t& chunk = s->chunks[key];
    chunk = d.taken->step == Step::Activate ? 0 : d.offset == 0 ? 1 : chunk + 1;
    FirmwareReceiver& receiver = s->receivers.For(key.first, key.second);
    if (s->receivers.AnswerFault(t.drive->firmwareFaults, key.first, key.second, d.opcode, chunk, a)) {
        receiver.Discard();
        return;
    }
    t.download->bytes += r.command.dataLength;
    t.download->mode = d.taken->code;
    if (d.taken->step == Step::Activate) {
        Activate(r, a, t, receiver);
        return;
    }
    if ((d.taken->step == Step::Whole && d.offset != 0) ||
        !receiver.StageAt(d.offset, r.command.data, r.command.dataLength, kMostImage)) {
        receiver.Discard();
        InvalidField(a);
        return;
    }
    const bool whole = d.taken->step == Step::Whole;
    const std::size_t described = DescribedLength(receiver.Image());
    if (whole || (d.taken->step == Step::ByOffset && described != 0 && receiver.Image().size() >= described)) {
        Activate(r, a, t, receiver);
        return;
    }
    Good(a, r.command.dataLength);
}

void WriteBuffer(State& s, const Handler& before, Request& r, Answer& a) {
    Target t = FindTarget(r);
    const Taken* taken = Find(kModes, static_cast<std::uint8_t>(CdbField(r.command, 1, 1) & 0x1F));
    if (t.kind != Target::Drive || taken == nullptr) {
        if (before) before(r, a);
        else InvalidCommand(a);
        return;
    }
    if (TakeCountdown(t.writeBufferBusy)) {
        a.scsiStatus = 0x28;   // TASK SET FULL
        return;
    }
    if (CdbField(r.command, 6, 3) != r.command.dataLength) {
        CheckCondition(a, kSenseIllegalRequest, 0x24, 0x00);
        return;
    }
    Take(s, r, a, t, Download{kWriteBuffer, taken, CdbField(r.command, 3, 3)});
}

void DownloadMicrocode(State& s, const Handler& before, Request& r, Answer& a) {
    const Command& c = r.command;
    Target t = FindTarget(r);
    const Taken* taken = Find(kSubcommands, static_cast<std::uint8_t>(CdbField(c, 4, 1)));
    if (CdbField(c, 14, 1) != kDownloadMicrocode || t.kind != Target::Drive || t.drive->interface != "SATA" ||
        taken == nullptr) {
        if (before) before(r, a);
        else InvalidCommand(a);
        return;
    }
    const std::uint64_t blocks = CdbField(c, 6, 1) | (CdbField(c, 8, 1) << 8);
    const std::uint64_t offset = CdbField(c, 10, 1) | (CdbField(c, 12, 1) << 8);
    if (blocks * kBlock != c.dataLength) {
        CheckCondition(a, kSenseAbortedCommand, 0x00, 0x00);
        return;
    }
    Take(s, r, a, t, Download{kAtaPassThrough16, taken, offset * kBlock});
}

} // namespace

void InstallDriveFirmware(Host& host) {
    Emulator& e = host.Controllers();
    State state = std::make_shared<DriveFirmwareState>();
    Handler writeBuffer = e.ScsiHandler(kWriteBuffer);
    e.RegisterScsi(kWriteBuffer, [state, writeBuffer](Request& r, Answer& a) mutable { WriteBuffer(state, writeBuffer, r, a); });
    Handler passThrough = e.ScsiHandler(kAtaPassThrough16);
    e.RegisterScsi(kAtaPassThrough16,
                   [state, passThrough](Request& r, Answer& a) mutable { DownloadMicrocode(state, passThrough, r, a); });
}

} // namespace Sim
