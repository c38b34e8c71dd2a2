/*
 * Collects firmware images piece by piece and plays the faults a scenario sets for firmware
 * commands. A FirmwareReceiver is filled either by numbered segments or by offset, with count_
 * telling which; a piece that does not fit drops the whole image, so the sender has to start over.
 * FirmwareReceivers keeps one receiver per device and counts how often each fault has answered.
 */
#include "sim/emulator/firmware/FirmwareReceiver.h"

namespace Sim {

namespace {

const std::uint8_t kTaskSetFull = 0x28;

void answerFault(const FirmwareFault& fault, Answer& answer) {
    switch (fault.answer) {
    case FirmwareFaultAnswer::TransportError:
        answer = Answer();
        answer.error = static_cast<int>(fault.error);
        return;
    case FirmwareFaultAnswer::UnitAttention:
        CheckCondition(answer, kSenseUnitAttention, 0x29, 0x00);
        return;
    case FirmwareFaultAnswer::TaskSetFull:
        answer = Answer();
        answer.scsiStatus = kTaskSetFull;
        answer.commandStatus = kCommandTargetStatus;
        return;
    case FirmwareFaultAnswer::CheckCondition:
        CheckCondition(answer, fault.senseKey, fault.asc, fault.ascq);
        if (fault.information) {
            // The value goes into sense bytes 3 to 6, high byte first: 0x123 becomes 00 00 01 23.
            answer.sense[0] |= 0x80;   // INFORMATION valid
            for (int i = 0; i < 4; ++i)
                answer.sense[3 + i] = static_cast<std::uint8_t>(*fault.information >> (8 * (3 - i)));
        }
        return;
    }
}

} // namespace

bool FirmwareReceiver::StageSegment(std::uint32_t n, std::uint32_t c, const std::uint8_t* data, std::size_t length,
                                    std::size_t segmentBytes) {
    if (n == 1)
        Discard();
    // next_ stays 1 while staging by offset, so segment 2 cannot continue such an image.
    const bool inOrder = n != 0 && n <= c && n == next_ && (n == 1 || c == count_);
    const bool sized = length != 0 && length <= segmentBytes && (n == c || length == segmentBytes);
    if (!inOrder || !sized || data == nullptr) {
        Discard();
        return false;
    }
    count_ = c;
    image_.insert(image_.end(), data, data + length);
    next_ = n + 1;
    return true;
}

bool FirmwareReceiver::StageAt(std::uint64_t offset, const std::uint8_t* data, std::size_t length, std::size_t most) {
    if (offset == 0)
        Discard();
    // Comparing with the room left, not with a sum, keeps a huge length from wrapping past the
    // limit.
    if (count_ != 0 || data == nullptr || offset != image_.size() || length > most - image_.size()) {
        Discard();
        return false;
    }
    image_.insert(image_.end(), data, data + length);
    return true;
}

bool FirmwareReceiver::Complete() const {
    // With three segments, next_ reaches 4 once the last one is in.
    return count_ != 0 ? next_ == count_ + 1 : !image_.empty();
}

void FirmwareReceiver::Discard() {
    image_.clear();
    image_.shrink_to_fit();
    next_ = 1;
    count_ = 0;
}

FirmwareReceiver& FirmwareReceivers::For(int controller, const std::string& device) {
    // Creates the receiver on first use; map entries do not move, so the reference outlasts later
    // insertions.
    return receivers_[{controller, device}];
}

bool FirmwareReceivers::AnswerFault(const std::vector<FirmwareFault>& faults, int controller, const std::string& device,
                                    std::uint8_t opcode, std::uint32_t chunk, Answer& answer) {
    for (std::size_t i = 0; i < faults.size(); ++i) {
        const FirmwareFault& fault = faults[i];
        if (fault.opcode != opcode || (fault.chunk && *fault.chunk != chunk))
            continue;
        // Counts belong to the fault's index in the list. With times 2, the first two matching
        // commands get this answer and the third falls through to later faults.
        std::uint32_t& given = given_[{{controller, device}, i}];
        if (given >= fault.times)
            continue;
        ++given;
        answerFault(fault, answer);
        return true;
    }
    return false;
}

} // namespace Sim
