#ifndef VEK_SIM_EMULATOR_COMMAND_H
#define VEK_SIM_EMULATOR_COMMAND_H

// The one form in which every transport's request reaches an emulated
// controller, and the answer that goes back to the transport.

#include <array>
#include <cstdint>
#include <vector>

namespace Sim {

// 8-byte CISS LUN address: all zeros is the controller itself.
typedef std::array<std::uint8_t, 8> Lun;

// The controller itself.
inline bool IsControllerLun(const Lun& lun) {
    for (std::uint8_t b : lun)
        if (b) return false;
    return true;
}

// Logical-volume address of the logical drive of that index (its number - 1):
// {index low byte, index high byte, 0, 0x40, 0, 0, 0, 0}.
inline Lun LogicalDriveLun(std::uint16_t index) {
    return Lun{{static_cast<std::uint8_t>(index & 0xFF), static_cast<std::uint8_t>(index >> 8), 0, 0x40, 0, 0, 0, 0}};
}

// The index of a logical-volume address; false for other addresses.
inline bool LogicalDriveIndex(const Lun& lun, std::uint16_t& index) {
    if ((lun[3] & 0xC0) != 0x40) return false;
    index = static_cast<std::uint16_t>(lun[0] | (lun[1] << 8));
    return true;
}

enum class Direction { None, In, Out, InOut };

// Controller command status of a CISS request.
enum : std::uint16_t {
    kCommandSuccess = 0,
    kCommandTargetStatus = 1,   // the SCSI status and sense tell the outcome
    kCommandDataUnderrun = 2,
    kCommandDataOverrun = 3,
    kCommandInvalid = 4,
};

// SCSI status bytes.
enum : std::uint8_t {
    kStatusGood = 0x00,
    kStatusCheckCondition = 0x02,
    kStatusBusy = 0x08,
};

// Sense keys.
enum : std::uint8_t {
    kSenseNoSense = 0x0,
    kSenseNotReady = 0x2,
    kSenseMediumError = 0x3,
    kSenseHardwareError = 0x4,
    kSenseIllegalRequest = 0x5,
    kSenseUnitAttention = 0x6,
    kSenseAbortedCommand = 0xB,
};

struct Command {
    int controller = -1;            // index of the emulated controller in the scenario
    Lun lun{};                      // target behind it
    std::vector<std::uint8_t> cdb;
    Direction direction = Direction::None;
    std::uint8_t* data = nullptr;   // the caller's buffer: read for Out, filled for In
    std::uint32_t dataLength = 0;
    std::uint32_t timeoutMs = 0;
};

struct Answer {
    // Transport failure (an errno): the command never reached the target.
    int error = 0;
    std::uint8_t scsiStatus = kStatusGood;
    std::uint16_t commandStatus = kCommandSuccess;
    std::vector<std::uint8_t> sense;
    std::uint32_t transferred = 0;  // bytes moved; the residual is dataLength - transferred

    std::uint32_t Residual(std::uint32_t dataLength) const {
        return transferred < dataLength ? dataLength - transferred : 0;
    }
};

// Sense data in fixed (70h) and descriptor (72h) format.
std::vector<std::uint8_t> FixedSense(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq);
std::vector<std::uint8_t> DescriptorSense(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq);

// Fills an answer: good with that many bytes moved, or CHECK CONDITION with fixed sense.
void Good(Answer& answer, std::uint32_t transferred);
void CheckCondition(Answer& answer, std::uint8_t key, std::uint8_t asc, std::uint8_t ascq);
// ILLEGAL REQUEST, INVALID COMMAND OPERATION CODE.
void InvalidCommand(Answer& answer);
// ILLEGAL REQUEST, INVALID FIELD IN CDB.
void InvalidField(Answer& answer);
// ILLEGAL REQUEST, LOGICAL BLOCK ADDRESS OUT OF RANGE.
void OutOfRange(Answer& answer);

} // namespace Sim

#endif
