#ifndef VEK_SIM_SCENARIO_DEVICEPARTS_H
#define VEK_SIM_SCENARIO_DEVICEPARTS_H

// What the scenario's device kinds share: raw answers, firmware download
// bytes, the paths of a multi-path device and the firmware commands
// answered with faults.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Sim {

// Answers a scenario gives as they are, in hexadecimal text (validated at
// load): VPD page 83h, MODE SENSE and LOG SENSE pages by page code.
struct RawAnswers {
    std::optional<std::string> vpd83;
    std::optional<std::string> modeSense;
    std::map<std::uint8_t, std::string> logPages;
};

// Bytes a target received by WRITE BUFFER or DOWNLOAD MICROCODE (run time,
// in memory only).
struct FirmwareDownload {
    std::uint64_t bytes = 0;
    std::optional<std::uint8_t> mode;   // of the last download
};

// One path of a multi-path device: the port and box it is seen through,
// its long connector name (the port when empty) and whether it failed.
struct DevicePath {
    std::string port;
    int box = 0;
    std::string connector;
    bool failed = false;
};

// A firmware command answered with a fault: a controller opcode (or the
// SCSI opcode of a device that takes SCSI commands), optionally only at one
// segment or chunk (1 the first), `times` times (a countdown, in memory
// only) before it is answered as usual.
enum class FirmwareFaultAnswer { CheckCondition, TransportError, UnitAttention, TaskSetFull };

struct FirmwareFault {
    std::uint8_t opcode = 0;
    std::optional<std::uint32_t> chunk;
    FirmwareFaultAnswer answer = FirmwareFaultAnswer::CheckCondition;
    std::uint8_t senseKey = 0x4;   // CHECK CONDITION: hardware error unless told otherwise
    std::uint8_t asc = 0x44;
    std::uint8_t ascq = 0;
    std::optional<std::uint32_t> information;   // the sense's INFORMATION field
    std::uint32_t error = 5;       // the transport error's errno (EIO)
    std::uint32_t times = 1;
};

} // namespace Sim

#endif
