/*
 * Takes each command through a fixed series of checks and hands it to the handler registered for
 * its opcode. Execute records the command, finds its controller, gives the conditions and failures
 * the scenario asks for, and only then looks up a handler in the SCSI or the controller table. The
 * handler tables, the history and the counts of conditions given are shared state, which the
 * methods here use under one recursive lock.
 */
#include "sim/emulator/Emulator.h"

#include <algorithm>

#include <cerrno>

#include "sim/host/Host.h"
#include "sim/emulator/ScsiTarget.h"

namespace Sim {

namespace {

const struct {
    std::uint8_t group;    // opcode bits 5-7
    std::size_t length;
} kCdbLengths[] = {{0, 6}, {1, 10}, {2, 10}, {4, 16}, {5, 12}};

} // namespace

// The top three bits select the row: 26h >> 5 is 1, so 10 bytes.
std::size_t CdbLength(std::uint8_t opcode) {
    for (const auto& row : kCdbLengths)
        if (row.group == opcode >> 5) return row.length;
    return 0;
}

bool BmicFrame::Decode(const std::vector<std::uint8_t>& cdb, BmicFrame& frame) {
    // The length is tested first, as bytes up to 9 are read below; on false the frame is left as
    // it was.
    if (cdb.size() < 10 || (cdb[0] != kBmicRead && cdb[0] != kBmicWrite)) return false;
    frame.write = cdb[0] == kBmicWrite;
    frame.unit = static_cast<std::uint16_t>(CdbField(cdb, 1, 1) | (CdbField(cdb, 9, 1) << 8));
    frame.address = static_cast<std::uint32_t>(CdbField(cdb, 2, 4));
    frame.opcode = static_cast<std::uint8_t>(CdbField(cdb, 6, 1));
    frame.length = static_cast<std::uint16_t>(CdbField(cdb, 7, 2));
    return true;
}

// The inverse of Decode: unit 0x0102 puts 02h in byte 1 and 01h in byte 9.
std::vector<std::uint8_t> BmicFrame::Encode() const {
    std::vector<std::uint8_t> cdb(10, 0);
    cdb[0] = write ? kBmicWrite : kBmicRead;
    cdb[1] = static_cast<std::uint8_t>(unit & 0xFF);
    cdb[2] = static_cast<std::uint8_t>(address >> 24);
    cdb[3] = static_cast<std::uint8_t>(address >> 16);
    cdb[4] = static_cast<std::uint8_t>(address >> 8);
    cdb[5] = static_cast<std::uint8_t>(address);
    cdb[6] = opcode;
    cdb[7] = static_cast<std::uint8_t>(length >> 8);
    cdb[8] = static_cast<std::uint8_t>(length);
    cdb[9] = static_cast<std::uint8_t>(unit >> 8);
    return cdb;
}

Emulator::Emulator(Host& host) : host_(host) {}

void Emulator::RegisterScsi(std::uint8_t opcode, Handler handler) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    scsi_[opcode] = std::move(handler);
}

// Returns a copy, so a caller that wants to pass commands on must fetch it before registering its
// own handler, which replaces the entry.
Handler Emulator::ScsiHandler(std::uint8_t opcode) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = scsi_.find(opcode);
    return it == scsi_.end() ? Handler() : it->second;
}

Handler Emulator::BmicHandler(bool write, std::uint8_t opcode) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = bmic_.find(std::make_pair(write, opcode));
    return it == bmic_.end() ? Handler() : it->second;
}

void Emulator::RegisterBmic(bool write, std::uint8_t opcode, Handler handler) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    bmic_[std::make_pair(write, opcode)] = std::move(handler);
}

// With the counts gone, Execute gives the scenario's conditions again from the first.
void Emulator::ResetConditions() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    given_.clear();
}

Answer Emulator::Execute(const Command& command) {
    // Recursive, so a handler may call back into the emulator on the same thread.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Dropping the older half at once, 2048 of 4096, spares shifting the whole list on every
    // command.
    if (history_.size() >= kHistory) history_.erase(history_.begin(), history_.begin() + kHistory / 2);
    history_.push_back(command);
    history_.back().data = nullptr;
    Answer answer;
    Scenario& model = host_.Model();
    if (command.controller < 0 || static_cast<std::size_t>(command.controller) >= model.controllers.size()) {
        answer.error = ENODEV;
        return answer;
    }
    Controller& controller = model.controllers[static_cast<std::size_t>(command.controller)];

    // Conditions the scenario asks for come before any real answer.
    std::pair<std::uint32_t, std::uint32_t>& given = given_[command.controller];
    // With unitAttentions at 2, the first two commands are refused and the third goes on.
    // Not-ready answers start only once these are used up.
    if (given.first < controller.unitAttentions) {
        ++given.first;
        CheckCondition(answer, kSenseUnitAttention, 0x29, 0x00);   // power on or reset occurred
        return answer;
    }
    if (given.second < controller.notReady) {
        ++given.second;
        CheckCondition(answer, kSenseNotReady, 0x04, 0x01);        // becoming ready
        return answer;
    }

    // The empty test guards cdb[0]. A group without a set length gives 0, so any non-empty CDB
    // passes.
    if (command.cdb.empty() || command.cdb.size() < CdbLength(command.cdb[0])) {
        InvalidField(answer);
        return answer;
    }
    Request request{host_, controller, command.controller, command, BmicFrame()};
    Handler handler;
    // An enclosure processor's own 26h/27h commands are vendor SCSI
    // commands, not controller frames.
    const bool toProcessor = FindTarget(request).kind == Target::EnclosureProcessor;
    // For an enclosure processor Decode is not run: the frame keeps its defaults and the opcode is
    // looked up in the SCSI table.
    if (!toProcessor && BmicFrame::Decode(command.cdb, request.frame)) {
        // Tested before the lookup, so a listed opcode fails even when no handler is registered
        // for it.
        const std::vector<std::uint8_t>& failing = request.frame.write ? controller.failingWrites : controller.failingReads;
        if (std::find(failing.begin(), failing.end(), request.frame.opcode) != failing.end()) {
            CheckCondition(answer, kSenseHardwareError, 0x44, 0x00);   // internal target failure
            return answer;
        }
        const std::vector<std::uint8_t>& lost = controller.lowLevelFailingReads;
        if (!request.frame.write && std::find(lost.begin(), lost.end(), request.frame.opcode) != lost.end()) {
            answer.error = EIO;   // the transfer never completed: no status at all
            return answer;
        }
        auto it = bmic_.find(std::make_pair(request.frame.write, request.frame.opcode));
        // The copy keeps the running handler alive even if it replaces its own table entry.
        if (it != bmic_.end()) handler = it->second;
    } else {
        auto it = scsi_.find(command.cdb[0]);
        if (it != scsi_.end()) handler = it->second;
    }
    if (!handler) {
        InvalidCommand(answer);
        return answer;
    }
    try {
        handler(request, answer);
    } catch (...) {
        // Whatever a handler could not make sense of, the command carried.
        InvalidField(answer);
        return answer;
    }
    // A handler may report its structure's full size: 96 bytes for a 36-byte buffer become 36.
    if (answer.transferred > command.dataLength) answer.transferred = command.dataLength;
    return answer;
}

} // namespace Sim
