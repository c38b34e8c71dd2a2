/*
 * Takes a drive firmware package in segments, checks and queues it for one drive, and installs its
 * version at a reboot. Write segments gather in a receiver kept per controller and drive location;
 * setting the status then checks the joined image and stores its status and request blocks with
 * the controller, where the sense command reads them back. The queue is keyed by drive location,
 * and the status word inside the stored blocks is what marks an entry as queued or applied. So the
 * order is all segments, then set status, then RebootWithDeferredUpdates.
 */
#include "sim/emulator/firmware/DeferredDriveUpdate.h"

#include <memory>
#include <zlib.h>

#include "command/payload/Typed.h"
#include "sim/emulator/ControllerAnswer.h"
#include "sim/emulator/controller/ControllerReset.h"
#include "sim/emulator/firmware/FirmwareImage.h"
#include "sim/emulator/firmware/FirmwareReceiver.h"

namespace Sim {

namespace {

namespace L = Payload::Layout;
typedef L::_DDFF_HEADER H;
typedef L::_DDFF_STATUS S;
typedef L::_DDFF_REQUEST R;
typedef L::_DDFF_SCSI_INST I;

const std::uint8_t kWriteDeferredUpdate = 0x36;
const std::uint8_t kSetDeferredUpdateStatus = 0x37;
const std::uint8_t kSenseDeferredUpdateStatus = 0x27;
const std::size_t kSegmentBytes = 32768;
const std::uint32_t kSignature = 0x436C4272;
const std::uint32_t kQueueValue = 2;
// Header, status and request blocks lie back to back; the instructions begin at this offset.
const std::size_t kFixed = H::structureSize + S::structureSize + R::structureSize;

// The caller must have checked that the range lies inside the image, since nothing here does. An
// empty range gives 0.
std::uint32_t Crc(const std::vector<std::uint8_t>& image, std::size_t at, std::size_t length) {
    return static_cast<std::uint32_t>(crc32(0L, length == 0 ? Z_NULL : image.data() + at, static_cast<uInt>(length)));
}

// What a well-formed image states of itself: field, value.
struct Stated {
    std::uint64_t value;
    std::uint64_t expected;
    const char* what;
};

// The drive a controller frame names: number low byte in the address's top byte.
int DriveOf(const Request& r) {
    // The unit's high byte supplies the number's high byte: address 05000000h with unit 0100h
    // names drive 0105h, which is 261. A negative result means there is no such drive.
    return r.controller.DriveAt(static_cast<std::uint16_t>((r.frame.address >> 24) | (r.frame.unit & 0xFF00)));
}

// Staged segments have to outlive a single command, so the write and set-status handlers share one
// of these.
struct UpdateState {
    FirmwareReceivers receivers;
};
typedef std::shared_ptr<UpdateState> State;

// The drive of the frame, or a CHECK CONDITION answered (false).
bool TargetDrive(Request& r, Answer& a, int& position) {
    position = DriveOf(r);
    if (position >= 0) return true;
    CheckCondition(a, kSenseIllegalRequest, 0x25, 0x00);   // logical unit not supported
    return false;
}

// Segment n of c in the address's middle bytes.
void WriteSegment(UpdateState& s, Request& r, Answer& a) {
    int position = 0;
    if (!TargetDrive(r, a, position)) return;
    const PhysicalDrive& d = r.controller.drives[static_cast<std::size_t>(position)];
    // Address 05030100h is segment 1 of 3 for a drive whose number has the low byte 5.
    const std::uint32_t n = (r.frame.address >> 8) & 0xFF;
    const std::uint32_t c = (r.frame.address >> 16) & 0xFF;
    FirmwareReceiver& receiver = s.receivers.For(r.controllerIndex, d.Location());
    // A fault answered for a segment also drops those staged before it, so the transfer has to
    // start again.
    if (s.receivers.AnswerFault(d.firmwareFaults, r.controllerIndex, d.Location(), kWriteDeferredUpdate, n, a)) {
        receiver.Discard();
        return;
    }
    // Only full segments are taken, the last one included, so an image can carry padding after its
    // data. CheckRequestImage allows for that by refusing only data that runs past the end.
    if (r.command.dataLength != kSegmentBytes ||
        !receiver.StageSegment(n, c, r.command.data, r.command.dataLength, kSegmentBytes)) {
        InvalidField(a);
        return;
    }
    Good(a, r.command.dataLength);
}

// Turns the staged image into a queued update. A wrong length or value, or an incomplete image, is
// refused before the receiver is touched; once the image has been checked it is discarded, whether
// good or bad.
void SetStatus(UpdateState& s, Request& r, Answer& a) {
    int position = 0;
    if (!TargetDrive(r, a, position)) return;
    const PhysicalDrive& d = r.controller.drives[static_cast<std::size_t>(position)];
    const std::string location = d.Location();
    if (s.receivers.AnswerFault(d.firmwareFaults, r.controllerIndex, location, kSetDeferredUpdateStatus, 0, a)) return;
    const Command& c = r.command;
    if (c.data == nullptr || c.dataLength != 4) {
        InvalidField(a);
        return;
    }
    // Little-endian: 02 00 00 00 reads as 2, the one value accepted. The top byte is widened to
    // unsigned first so that its shift cannot reach the sign bit of an int.
    const std::uint32_t value = c.data[0] | c.data[1] << 8 | c.data[2] << 16 | static_cast<std::uint32_t>(c.data[3]) << 24;
    if (value != kQueueValue) {
        InvalidField(a);
        return;
    }
    FirmwareReceiver& receiver = s.receivers.For(r.controllerIndex, location);
    if (!receiver.Complete() || receiver.Image().empty()) {
        CheckCondition(a, kSenseIllegalRequest, 0x2C, 0x00);   // command sequence error
        return;
    }
    DeferredDriveUpdate update;
    std::string reason;
    const bool good = CheckRequestImage(receiver.Image(), d.model, update.firmware, reason);
    if (good) {
        // Keeps the status and request blocks without the header, so the status block sits at
        // offset 0. The check above guarantees at least kFixed bytes, and the copy has to come
        // before the Discard.
        update.blocks.assign(receiver.Image().begin() + H::structureSize, receiver.Image().begin() + kFixed);
        Payload::Typed<S>(static_cast<void*>(update.blocks.data()), S::structureSize).set(S::dwStatus, kDeferredQueued);
    }
    receiver.Discard();
    if (!good) {
        CheckCondition(a, kSenseIllegalRequest, 0x26, 0x00);   // invalid field in parameter list
        return;
    }
    std::string error;
    const bool kept = r.host.ChangeController(static_cast<std::size_t>(r.controllerIndex), [&](Controller& changed) {
        // A second update for the same location replaces the earlier one, whether that was still
        // queued or already applied.
        changed.deferredUpdates[location] = update;
        return Touched::Contents;
    }, error);
    if (!kept) {
        CheckCondition(a, kSenseHardwareError, 0x44, 0x00);
        return;
    }
    Good(a, c.dataLength);
}

// The kept blocks, or zeros while the drive has no update.
void SenseStatus(Request& r, Answer& a) {
    int position = 0;
    if (!TargetDrive(r, a, position)) return;
    const auto found = r.controller.deferredUpdates.find(r.controller.drives[static_cast<std::size_t>(position)].Location());
    AnswerStructure(r, a, found != r.controller.deferredUpdates.end() ? found->second.blocks
                                                                     : std::vector<std::uint8_t>(kDeferredUpdateBytes, 0));
}

} // namespace

// The checks build on each other: the size allows the fixed blocks to be read, the layout and data
// bounds make the CRC ranges and instruction table lie inside the image, and only then is the
// firmware itself read for its version.
bool CheckRequestImage(const std::vector<std::uint8_t>& image, const std::string& model, std::string& version,
                       std::string& reason) {
    if (image.size() < kFixed) {
        reason = "shorter than the fixed part";
        return false;
    }
    const Payload::Typed<H> h(static_cast<const void*>(image.data()), H::structureSize);
    const Payload::Typed<S> st(static_cast<const void*>(image.data() + H::structureSize), S::structureSize);
    const Payload::Typed<R> rq(static_cast<const void*>(image.data() + H::structureSize + S::structureSize),
                               R::structureSize);
    const std::uint64_t count = rq.value(R::dwInstructionCount);
    // The parts must follow one another without gaps. With 3 instructions the data has to start at
    // kFixed plus 3 instruction sizes.
    const Stated stated[] = {
        {h.value(H::dwSignature), kSignature, "signature"},
        {h.value(H::dwHeaderSize), H::structureSize, "header size"},
        {h.value(H::dwStatusOffset), H::structureSize, "status offset"},
        {h.value(H::dwStatusSize), S::structureSize, "status size"},
        {h.value(H::dwRequestOffset), H::structureSize + S::structureSize, "request offset"},
        {h.value(H::dwRequestSize), R::structureSize + I::structureSize * count, "request size"},
        {h.value(H::dwDataOffset), kFixed + I::structureSize * count, "data offset"},
        {st.value(S::dwFixedSize), S::structureSize, "status block size"},
        {rq.value(R::dwFixedSize), R::structureSize, "request block size"},
        {rq.value(R::dwInstructionOff), R::structureSize, "instruction offset"},
        {rq.value(R::dwInstructionSize), I::structureSize, "instruction size"},
    };
    for (const Stated& s : stated)
        if (s.value != s.expected) {
            reason = std::string("wrong ") + s.what;
            return false;
        }
    const std::uint64_t dataOffset = h.value(H::dwDataOffset);
    const std::uint64_t dataSize = h.value(H::dwDataSize);
    // As the data starts where the instructions end, this also bounds the request CRC and the
    // instruction loop below.
    if (dataSize == 0 || dataOffset + dataSize > image.size()) {
        reason = "the data lies outside the image";
        return false;
    }
    // The header's own CRC leaves out its first 12 bytes; the others cover their whole block.
    const Stated crcs[] = {
        {h.value(H::dwCRC), Crc(image, 12, H::structureSize - 12), "header CRC"},
        {h.value(H::dwStatusCRC), Crc(image, H::structureSize, S::structureSize), "status CRC"},
        {h.value(H::dwRequestCRC), Crc(image, H::structureSize + S::structureSize, h.value(H::dwRequestSize)),
         "request CRC"},
        {h.value(H::dwDataCRC), Crc(image, dataOffset, dataSize), "data CRC"},
    };
    for (const Stated& s : crcs)
        if (s.value != s.expected) {
            reason = std::string("wrong ") + s.what;
            return false;
        }
    // Every instruction is a SCSI or controller one; a SCSI one's data lies in the data area.
    for (std::uint64_t i = 0; i < count; ++i) {
        const Payload::Typed<I> in(static_cast<const void*>(image.data() + kFixed + I::structureSize * i), I::structureSize);
        const std::uint64_t tag = in.value(I::bTag);
        // Offsets count from the start of the data area: with 150 data bytes, offset 100 and
        // length 50 pass, length 51 does not. The range of a 'C' instruction is not looked at.
        if ((tag != 'S' && tag != 'C') ||
            (tag == 'S' && in.value(I::dwDataOffset) + in.value(I::dwDataLength) > dataSize)) {
            reason = "instruction " + std::to_string(i + 1) + " does not hold together";
            return false;
        }
    }
    const std::vector<std::uint8_t> firmware(image.begin() + static_cast<std::ptrdiff_t>(dataOffset),
                                             image.begin() + static_cast<std::ptrdiff_t>(dataOffset + dataSize));
    return ReadFirmwareImage(firmware, FirmwareKind::Drive, model, version, reason);
}

void ApplyDeferredUpdates(Controller& controller, const std::tm& now) {
    for (auto& entry : controller.deferredUpdates) {
        DeferredDriveUpdate& u = entry.second;
        Payload::Typed<S> st(static_cast<void*>(u.blocks.data()), u.blocks.size());
        PhysicalDrive* drive = controller.FindDrive(entry.first);
        // An update whose drive is absent stays queued for a later reboot, and an applied one
        // keeps its first date and time.
        if (drive == nullptr || st.value(S::dwStatus) != kDeferredQueued) continue;
        drive->firmware = u.firmware;
        st.set(S::dwStatus, kDeferredApplied);
        // Year, month and day are packed from the high half down: 15 March 2024 becomes 07E8030Fh.
        st.set(S::dwUpdateDate, static_cast<std::uint32_t>((now.tm_year + 1900) << 16 | (now.tm_mon + 1) << 8 | now.tm_mday));
        // Packed the same way: 13:45:30 becomes 000D2D1Eh.
        st.set(S::dwUpdateTime, static_cast<std::uint32_t>(now.tm_hour << 16 | now.tm_min << 8 | now.tm_sec));
    }
}

bool RebootWithDeferredUpdates(Host& host, std::string& error) {
    std::tm now = {};
    // Without a local time the fields are all zero, and the reboot goes ahead with a stamp of year
    // 1900, month 1, day 0.
    if (!host.SimClock().LocalTime(host.SimClock().Now(), now)) now = std::tm();
    // Stops at the first controller whose change fails; those before it have already rebooted and
    // taken their updates.
    for (std::size_t i = 0; i < host.Model().controllers.size(); ++i)
        if (!host.ChangeController(i, [&now](Controller& c) {
                RebootController(c);
                ApplyDeferredUpdates(c, now);
                return Touched::Model;
            }, error))
            return false;
    return true;
}

void InstallDeferredDriveUpdates(Host& host) {
    Emulator& e = host.Controllers();
    State state = std::make_shared<UpdateState>();
    e.RegisterBmic(true, kWriteDeferredUpdate, [state](Request& r, Answer& a) { WriteSegment(*state, r, a); });
    e.RegisterBmic(true, kSetDeferredUpdateStatus, [state](Request& r, Answer& a) { SetStatus(*state, r, a); });
    // Sensing needs no shared state, because it reads only what is stored with the controller.
    e.RegisterBmic(false, kSenseDeferredUpdateStatus, SenseStatus);
}

} // namespace Sim
