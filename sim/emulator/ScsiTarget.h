#ifndef VEK_SIM_EMULATOR_SCSITARGET_H
#define VEK_SIM_EMULATOR_SCSITARGET_H

// What a SCSI command behind an emulated controller is addressed to, and
// the helpers the SCSI handlers share: answers bounded by the allocation
// length, the data a command sent, and the blocks a drive holds.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/emulator/Emulator.h"
#include "sim/host/Host.h"
#include "sim/state/RunTimeState.h"
#include "sim/scenario/Scenario.h"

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

// Big-endian CDB fields; 0 past the CDB's end. Handlers read their CDB
// through these only.
std::uint64_t CdbField(const std::vector<std::uint8_t>& cdb, std::size_t at, std::size_t bytes);
std::uint64_t CdbField(const Command& command, std::size_t at, std::size_t bytes);

// The logical drive of a controller drive number (its number less one); null when none.
LogicalDrive* FindLogicalDrive(Controller& controller, std::uint16_t number);

// The blocks a READ or WRITE (10 or 16) addresses.
struct BlockExtent {
    std::uint64_t lba = 0;
    std::uint64_t count = 0;
};
BlockExtent ReadWriteExtent(const Command& command);

// Checks a transfer of count blocks of blockSize bytes from lba on a medium
// of `blocks` blocks, answering LOGICAL BLOCK ADDRESS OUT OF RANGE when it
// wraps or passes the end and INVALID FIELD IN CDB when it is larger than
// the caller's buffer. False once it has answered.
bool CheckExtent(const Command& command, Answer& answer, std::uint64_t lba, std::uint64_t count, std::uint64_t blocks,
                 std::uint32_t blockSize);

// Answers UNRECOVERED READ ERROR when the extent holds the block a scenario
// marks unreadable. False once it has answered.
bool CheckReadable(Answer& answer, const std::optional<std::uint64_t>& failReadAt, const BlockExtent& extent);

// The bytes of a text of hexadecimal digit pairs; a character that is no
// digit counts as 0, a last unpaired digit is dropped.
std::vector<std::uint8_t> HexToBytes(const std::string& hex);

// Writes x big-endian into the bytes bytes of v from at.
void PutField(std::vector<std::uint8_t>& v, std::size_t at, std::uint64_t x, std::size_t bytes);

// Appends an identification descriptor to a page 83h: code set, type,
// a reserved byte, the length and the designator.
void AddDescriptor(std::vector<std::uint8_t>& page, std::uint8_t codeSet, std::uint8_t type,
                   const std::vector<std::uint8_t>& designator);

// Copies at most allocation bytes of reply into the caller's buffer.
void Reply(Request& request, Answer& answer, const std::vector<std::uint8_t>& reply, std::uint32_t allocation);

// The bytes a command sent to the target.
std::vector<std::uint8_t> Sent(const Request& request);

// The bytes of one of a drive's blocks as they are kept and moved.
std::uint32_t BlockBytes(const PhysicalDrive& drive);

// A drive's blocks, kept in its media by LBA; unwritten blocks read as
// zeros, and blocks of zeros are not kept.
std::vector<std::uint8_t> ReadBlocks(const PhysicalDrive& drive, std::uint64_t lba, std::uint32_t count);
void WriteBlocks(PhysicalDrive& drive, std::uint64_t lba, const std::vector<std::uint8_t>& bytes);

// Changes the request's controller through Host::ChangeController: `edit`
// works on the controller as last saved and returns false when what the
// command addresses is gone; `touched` is what its change touches. True once
// the change is kept; otherwise the command is answered LOGICAL UNIT NOT
// SUPPORTED (the target is gone) or HARDWARE ERROR, INTERNAL TARGET FAILURE
// (the change could not be checked or saved) and nothing changed. The
// request's controller and targets are stale afterwards.
bool ChangeController(Request& request, Answer& answer, Touched touched,
                      const std::function<bool(Controller&)>& edit);

// Counts down a countdown; true while it was above 0.
bool TakeCountdown(std::uint32_t* countdown);

} // namespace Sim

#endif
