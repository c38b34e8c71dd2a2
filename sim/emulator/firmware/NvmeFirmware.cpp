/*
 * Answers a simulated NVMe device's firmware download and commit commands. Downloads gather in the
 * host's FirmwareReceivers; a commit then checks the staged image or picks a version already in a
 * slot. Commit only works out the result, and NvmeFirmwareAnswer writes the slot and running
 * version to the model through ChangeController. A scenario's faults are tried before either
 * command does its work.
 */
#include "sim/emulator/firmware/NvmeFirmware.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "sim/host/Host.h"
#include "sim/emulator/firmware/FirmwareImage.h"
#include "sim/emulator/firmware/FirmwareReceiver.h"

namespace Sim {

namespace {

const std::uint8_t kCommit = 0x10;
const std::uint8_t kDownload = 0x11;
const std::size_t kMostImage = 0x1000000;

// The code starts at bit 1 and the type at bit 9, so type 1 with code 0x06 gives 0x20C.
std::uint16_t Completion(std::uint8_t type, std::uint8_t code) {
    return static_cast<std::uint16_t>(type << 9 | code << 1);
}
const std::uint16_t kInvalidField = Completion(0, 0x02);
const std::uint16_t kInternalError = Completion(0, 0x06);
const std::uint16_t kInvalidSlot = Completion(1, 0x06);
const std::uint16_t kInvalidImage = Completion(1, 0x07);
const std::uint16_t kOverlappingRange = Completion(1, 0x14);

struct NvmeFirmwareState {
    FirmwareReceivers receivers;
    std::map<int, std::uint32_t> chunks;   // the download's chunk (1 the first since offset 0)
};

// Per host: the NVMe devices answer through the adapter's management call,
// which holds no handler state of its own.
std::mutex gMutex;
std::map<const Host*, std::shared_ptr<NvmeFirmwareState>> gStates;

// The caller shares ownership, so a state replaced by InstallNvmeFirmware stays alive until the
// command using it ends. The lock covers the map lookup only.
std::shared_ptr<NvmeFirmwareState> StateOf(const Host& host) {
    std::lock_guard<std::mutex> lock(gMutex);
    std::shared_ptr<NvmeFirmwareState>& state = gStates[&host];
    if (!state) state = std::make_shared<NvmeFirmwareState>();
    return state;
}

// memcpy allows any alignment of the record; the value is taken in the machine's own byte order.
std::uint32_t Dword(const std::uint8_t* record, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, record + at, 4);
    return v;
}

// A fault of the scenario: a transport error, or an internal error.
bool Faulted(NvmeFirmwareState& s, const Controller& c, int controller, std::uint8_t opcode, std::uint32_t chunk,
             std::uint16_t& completion, std::uint32_t& status) {
    // Only the error of this scratch answer is carried over; a fault that leaves it zero turns
    // into an internal error, whatever SCSI status it set.
    Answer a;
    if (!s.receivers.AnswerFault(c.firmwareFaults, controller, "", opcode, chunk, a)) return false;
    if (a.error != 0) status = static_cast<std::uint32_t>(a.error);
    else completion = kInternalError;
    return true;
}

void Download(NvmeFirmwareState& s, const Controller& c, int controller, const std::uint8_t* record, std::uint8_t* data,
              std::uint32_t length, std::uint16_t& completion, std::uint32_t& status) {
    // The length field counts dwords less one: 0 means 4 bytes and 1023 means 4096. The 64-bit sum
    // keeps the largest value from wrapping to zero.
    const std::uint64_t bytes = (static_cast<std::uint64_t>(Dword(record, 40)) + 1) * 4;
    const std::uint64_t offset = static_cast<std::uint64_t>(Dword(record, 44)) * 4;
    std::uint32_t& chunk = s.chunks[controller];
    // Counted before the fault check, so a chunk answered with a fault still uses up its number.
    chunk = offset == 0 ? 1 : chunk + 1;
    if (Faulted(s, c, controller, kDownload, chunk, completion, status)) return;
    FirmwareReceiver& receiver = s.receivers.For(controller, "");
    // A refusal here leaves the staged image as it was, unlike one from StageAt.
    if (data == nullptr || bytes != length) {
        completion = kInvalidField;
        return;
    }
    // A gap, an overlap and an image over the limit all get this one status.
    if (!receiver.StageAt(offset, data, length, kMostImage)) completion = kOverlappingRange;
}

// What a commit leaves: the slot's new version, and the running one.
struct Committed {
    std::size_t slot = 0;
    std::string slotVersion;
    std::string running;
};

std::uint16_t Commit(NvmeFirmwareState& s, const Controller& c, int controller, const std::uint8_t* record,
                     Committed& out) {
    // The low three bits name the slot and the next three the action: 0x0A is action 1 on slot 2.
    const std::uint32_t cdw10 = Dword(record, 40);
    const unsigned action = (cdw10 >> 3) & 7;
    const std::uint8_t frmw = c.nvme.firmwareUpdates;
    // For example, 0x17 means three slots, slot 1 read-only, and bit 4 set, which action 3 needs
    // below.
    const unsigned count = (frmw >> 1) & 7;
    const bool firstReadOnly = (frmw & 1) != 0;
    unsigned slot = cdw10 & 7;
    // Slot 0 leaves the choice to the device: slot 1, or slot 2 when slot 1 is read-only and a
    // second one exists.
    if (slot == 0) slot = firstReadOnly && count > 1 ? 2 : 1;
    if (slot > count) return kInvalidSlot;
    out.slot = slot;
    out.running = c.firmware;
    FirmwareReceiver& receiver = s.receivers.For(controller, "");
    // Actions 0 and 1 use up the staged image, good or bad, so another such commit needs a new
    // download.
    if (action <= 1) {
        if (firstReadOnly && slot == 1) return kInvalidSlot;
        std::string reason;
        const bool good = ReadFirmwareImage(receiver.Image(), FirmwareKind::Drive, c.productId, out.slotVersion, reason);
        receiver.Discard();
        if (!good) {
            // An empty slot version tells NvmeFirmwareAnswer there is nothing to save.
            out.slotVersion.clear();
            return kInvalidImage;
        }
    } else if (action <= 3) {
        // Actions 2 and 3 take a version stored earlier. The slot list grows only as commits fill
        // it, so it may be shorter than the slot count.
        const bool recorded = slot <= c.nvme.slots.size() && !c.nvme.slots[slot - 1].empty();
        // Slot 1 holds the image the device came with until a commit replaces it.
        out.slotVersion = recorded ? c.nvme.slots[slot - 1] : slot == 1 ? c.firmware : "";
        if (out.slotVersion.empty()) return kInvalidImage;
        if (action == 3 && (frmw & 0x10) == 0) return kInvalidField;
    } else {
        return kInvalidField;
    }
    // Returned before the running version changes: with action 3 the slot is still saved, but the
    // device keeps its old firmware.
    if (c.nvme.commitStatus) return Completion(1, *c.nvme.commitStatus);
    if (action == 3) out.running = out.slotVersion;
    return 0;
}

} // namespace

void InstallNvmeFirmware(Host& host) {
    std::lock_guard<std::mutex> lock(gMutex);
    gStates[&host] = std::make_shared<NvmeFirmwareState>();
}

bool NvmeFirmwareAnswer(Host& host, int controller, const std::uint8_t* record, std::uint8_t* data,
                        std::uint32_t length, std::uint16_t& completion, std::uint32_t& status) {
    const std::uint8_t opcode = record[0];
    if (opcode != kDownload && opcode != kCommit) return false;
    std::shared_ptr<NvmeFirmwareState> state = StateOf(host);
    const Controller& c = host.Model().controllers[static_cast<std::size_t>(controller)];
    if (opcode == kDownload) {
        Download(*state, c, controller, record, data, length, completion, status);
        return true;
    }
    if (Faulted(*state, c, controller, kCommit, 0, completion, status)) return true;
    Committed committed;
    const std::uint16_t answer = Commit(*state, c, controller, record, committed);
    // A checked image is kept in its slot even when the commit names a reset.
    if (committed.slotVersion.empty() || (answer != 0 && answer >> 9 != 1)) {
        // Type 0 errors save nothing, even with a slot version set, as when action 3 is not
        // supported.
        completion = answer;
        return true;
    }
    std::string error;
    const bool kept = host.ChangeController(static_cast<std::size_t>(controller), [&committed](Controller& changed) {
        // Slots count from 1, so a first commit to slot 3 grows the list to three entries, the
        // skipped ones empty.
        if (changed.nvme.slots.size() < committed.slot) changed.nvme.slots.resize(committed.slot);
        changed.nvme.slots[committed.slot - 1] = committed.slotVersion;
        changed.firmware = committed.running;
        return Touched::Model;
    }, error);
    // After a successful save the commit's own status still goes out, which may be the scenario's
    // nonzero one.
    completion = kept ? answer : kInternalError;
    return true;
}

} // namespace Sim
