#ifndef VEK_SIM_EMULATOR_SCSITARGET_H
#define VEK_SIM_EMULATOR_SCSITARGET_H

// What a SCSI command behind an emulated controller is addressed to, and
// the helpers the SCSI handlers share: answers bounded by the allocation
// length, the data a command sent, and the blocks a drive holds.

#include <cstdint>
#include <string>
#include <vector>

#include "sim/Emulator.h"
#include "sim/Scenario.h"

namespace Sim {

struct Target {
    enum Kind { None, ControllerItself, Drive, EnclosureProcessor, Logical };
    Kind kind = None;
    PhysicalDrive* drive = nullptr;
    Enclosure* enclosure = nullptr;
    LogicalDrive* logical = nullptr;
    std::size_t position = 0;       // in the controller's drive or enclosure list
    // What the target's scenario gives, where its kind has it.
    RawAnswers* raw = nullptr;
    std::uint32_t* notReady = nullptr;
    std::uint32_t* writeBufferBusy = nullptr;
    FirmwareDownload* download = nullptr;
};

Target FindTarget(Request& request);

// Big-endian CDB fields; 0 past the CDB's end.
std::uint64_t CdbField(const Command& command, std::size_t at, std::size_t bytes);

// Value of a hexadecimal digit, -1 for any other character.
int HexDigit(char c);
// The bytes of a text of hexadecimal digit pairs; a character that is no
// digit counts as 0, a last unpaired digit is dropped.
std::vector<std::uint8_t> HexToBytes(const std::string& hex);

// Writes x big-endian into the bytes bytes of v from at.
void PutField(std::vector<std::uint8_t>& v, std::size_t at, std::uint64_t x, std::size_t bytes);

// Copies at most allocation bytes of reply into the caller's buffer.
void Reply(Request& request, Answer& answer, const std::vector<std::uint8_t>& reply, std::uint32_t allocation);

// The bytes a command sent to the target.
std::vector<std::uint8_t> Sent(const Request& request);

// A drive's blocks, kept in its media by LBA; unwritten blocks read as zeros.
std::vector<std::uint8_t> ReadBlocks(const PhysicalDrive& drive, std::uint64_t lba, std::uint32_t count);
void WriteBlocks(PhysicalDrive& drive, std::uint64_t lba, const std::vector<std::uint8_t>& bytes);

// Counts down a countdown; true while it was above 0.
bool TakeCountdown(std::uint32_t* countdown);

} // namespace Sim

#endif
