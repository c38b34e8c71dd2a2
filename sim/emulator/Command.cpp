/*
 * Builds the sense bytes and fills the outcome fields of an Answer for handlers and for the
 * emulator itself. The specific refusals go through CheckCondition, which takes its sense from
 * FixedSense, so they differ only in the codes they pass.
 */
#include "sim/emulator/Command.h"

namespace Sim {

std::vector<std::uint8_t> FixedSense(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq) {
    std::vector<std::uint8_t> s(18, 0);
    s[0] = 0x70;            // current error, fixed format
    s[2] = key & 0x0F;
    s[7] = 10;              // additional sense length
    s[12] = asc;
    s[13] = ascq;
    return s;
}

// The key sits in byte 1 here, not in byte 2 as in the fixed format.
std::vector<std::uint8_t> DescriptorSense(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq) {
    std::vector<std::uint8_t> s(8, 0);
    s[0] = 0x72;            // current error, descriptor format
    s[1] = key & 0x0F;
    s[2] = asc;
    s[3] = ascq;
    return s;
}

void Good(Answer& answer, std::uint32_t transferred) {
    answer.error = 0;
    answer.scsiStatus = kStatusGood;
    answer.commandStatus = kCommandSuccess;
    answer.sense.clear();
    answer.transferred = transferred;
}

// The error stays 0 because the command did reach the target; kCommandTargetStatus sends the
// reader on to the SCSI status and sense.
void CheckCondition(Answer& answer, std::uint8_t key, std::uint8_t asc, std::uint8_t ascq) {
    answer.error = 0;
    answer.scsiStatus = kStatusCheckCondition;
    answer.commandStatus = kCommandTargetStatus;
    answer.sense = FixedSense(key, asc, ascq);
    answer.transferred = 0;
}

void InvalidCommand(Answer& answer) {
    CheckCondition(answer, kSenseIllegalRequest, 0x20, 0x00);
}

void InvalidField(Answer& answer) {
    CheckCondition(answer, kSenseIllegalRequest, 0x24, 0x00);
}

void OutOfRange(Answer& answer) {
    CheckCondition(answer, kSenseIllegalRequest, 0x21, 0x00);
}

} // namespace Sim
