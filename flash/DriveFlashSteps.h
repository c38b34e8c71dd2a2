#ifndef VEK_FLASH_DRIVEFLASHSTEPS_H
#define VEK_FLASH_DRIVEFLASHSTEPS_H

// The steps the drive and tape firmware flashes share: the decimal
// arguments, the missing-buffer check, the bounds every image and transfer
// size must keep before anything is sent, and the flash types of WRITE
// BUFFER and DOWNLOAD MICROCODE with the sequence each sends (239 being
// 0Eh in chunks followed by 0Fh).

#include <cstdint>
#include <functional>

#include "core/Capability.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "flash/FlashImage.h"

class SCSIDevice;
class ScsiCommand;

namespace Operations {
namespace DriveFlash {

enum : std::uint32_t {
    kDefaultTransferSize = 32768,
    kControllerTransferSize = 64512,   // behind a controller, and every tape
    kDirectTransferSize = 0xFFFFFF,    // the 24-bit WRITE BUFFER length
    kDeferThenActivate = 239,
    kDeferred = 14,
    kActivate = 15,
};

// How a flash type sends the image.
enum class Sequence { Whole, Chunks, ChunksThenActivate };

struct FlashType {
    std::uint8_t type;
    Sequence sequence;
};

// The row of a type; null when the type is unknown there (15 alone included).
const FlashType* FindType(const FlashType* table, std::size_t count, std::uint8_t type);

// A number argument read as decimal text, or `absent` when it is not given.
std::uint8_t ByteArgument(const Core::DeviceOperation& op, const char* name, std::uint8_t absent);
std::uint32_t DWordArgument(const Core::DeviceOperation& op, const char* name, std::uint32_t absent);

// Both buffer arguments must be present: each missing one is reported,
// the size last.
bool BufferArgumentsPresent(const Core::DeviceOperation& op, Core::OperationReturn& result);

// The transfer size of a chunked type (32768 when absent): 1 to `most` and
// a multiple of `granule`, else refused naming it.
bool TakeTransferSize(const Core::DeviceOperation& op, const char* name, std::uint32_t most, std::uint32_t granule,
                      std::uint32_t& size, Core::OperationReturn& result,
                      std::uint32_t absent = kDefaultTransferSize);

// The image of the buffer arguments, at most `bound` bytes and a multiple
// of `granule`; a size of 0 is an empty image.
bool TakeDriveImage(const Core::DeviceOperation& op, std::uint64_t bound, std::uint32_t granule, FlashImage& image,
                    Core::OperationReturn& result);

// The largest image sent in pieces of `transfer` bytes when every command
// carries its offset and length in fields of at most `largestField` bytes:
// the last piece starts within the field; a transfer beyond the field sends
// the image as its one piece, which must fit the field.
std::uint64_t LargestPiecedImage(std::uint64_t largestField, std::uint32_t transfer);

// What bounds the image of a chunked row: its whole length, or the offset
// of its last piece.
enum class ChunkedBound { WholeImage, LastPieceOffset };

// The transfer size of a chunked row and the image, within what each
// command can carry (`largestField` bytes of offset or length): a
// whole-image row sends the image as one transfer of at most `most` bytes
// and the field; a chunked row bounds the image as `chunked` says. The
// image keeps `granule`.
bool TakeSizes(const Core::DeviceOperation& op, const FlashType& row, const char* transferName, std::uint32_t most,
               std::uint64_t largestField, ChunkedBound chunked, std::uint32_t granule, std::uint32_t& transfer,
               FlashImage& image, Core::OperationReturn& result);

// Makes the command of one type for the image part, its size and the transfer size.
typedef std::function<bool(std::uint8_t type, unsigned char* image, unsigned int size, unsigned int transfer,
                           Core::OperationReturn& result)>
    SendType;

// Sends the row's sequence while the return is success; the activation
// (mode or subcommand 0Fh) follows the deferred download only when it
// succeeded, after the log line `activating`. An empty image sends no
// chunk; a whole-image type sends it as one command of length 0.
void SendSequence(const FlashType& row, const FlashImage& image, std::uint32_t transfer, const char* activating,
                  const SendType& send, Core::OperationReturn& result);

// "Flash succeeded" or "Flash failed", as the return says.
void LogOutcome(const Core::OperationReturn& result);

// Publishes the device's unique id into the return when it has one.
void AddUniqueId(const Core::Device& device, Core::OperationReturn& result);

// Capability nodes: a single, absolute class and one instance.
Common::shared_ptr<Core::Capability> ArgumentClass(const char* name, const char* instanceType, const char* range);
Common::shared_ptr<Core::Capability> Instance(const Core::AttributeValue& value, bool isDefault, bool isCurrent);
// A numeric, open class of one empty instance, with a maximum when given.
Common::shared_ptr<Core::Capability> EmptyNumericClass(const char* name, const char* maximum = nullptr,
                                                       const char* minimum = nullptr);
// A numeric, open transfer-size class: the maximum and one default value.
Common::shared_ptr<Core::Capability> TransferSizeClass(const char* name, std::uint32_t maximum, std::uint32_t offered);

} // namespace DriveFlash
} // namespace Operations

#endif
