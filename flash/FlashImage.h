#ifndef VEK_FLASH_FLASHIMAGE_H
#define VEK_FLASH_FLASHIMAGE_H

// The image a caller holds in memory and hands to a flash operation, and
// the one check every flash operation makes of it before any command.
//
//   Operations::FlashImage image = Operations::FlashImage::Of(bytes);
//   op->SetArgument({ACTION_SET, {ATTR_NAME_BUFFER_ADDRESS, Core::AttributeValue(image)}});
//   op->SetArgument({ACTION_SET, {ATTR_NAME_BUFFER_SIZE, Core::AttributeValue(std::string("65536"))}});
//
// The bytes stay the caller's and must outlive the perform.

#include <cstdint>
#include <string>
#include <vector>

#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"

namespace Operations {

struct FlashImage {
    const unsigned char* data = nullptr;
    std::uint64_t length = 0;

    static FlashImage Of(const std::vector<unsigned char>& bytes) { return FlashImage{bytes.data(), bytes.size()}; }
    // Its length only: an address never reaches a log.
    std::string toString() const;
};

// A buffer the caller lends an operation to write into, held the same way
// as an image (an address never travels as text).
struct WritableBuffer {
    unsigned char* data = nullptr;
    std::uint64_t length = 0;

    static WritableBuffer Of(std::vector<unsigned char>& bytes) { return WritableBuffer{bytes.data(), bytes.size()}; }
    std::string toString() const;
};

// Both buffer arguments are present.
bool HasImageArguments(const Core::DeviceOperation& operation);

// The image of the buffer arguments, cut to the size argument. The address
// argument must hold a FlashImage (a text address is refused, whoever set
// it); the size is read as an unsigned 32-bit decimal number (blanks, a
// sign, digits up to the first other character) and may name no more than
// the image holds and no more than `bound`. A size of 0 gives an empty
// image; what that means is the caller's. A refusal sets
// ATTR_VALUE_STATUS_ARGUMENT_INVALID naming the argument and answers false;
// the bytes are not read.
bool TakeImageArgument(const Core::DeviceOperation& operation, std::uint64_t bound, FlashImage& image,
                       Core::OperationReturn& result);

// The same with the size already read by the caller: the first `size`
// bytes of the image the address argument holds.
bool TakeImageBytes(const Core::DeviceOperation& operation, std::uint64_t size, std::uint64_t bound, FlashImage& image,
                    Core::OperationReturn& result);

// The writable buffer of the address argument when it holds one of at least
// `length` bytes; else ATTR_VALUE_STATUS_ARGUMENT_INVALID naming it.
bool TakeWritableBuffer(const Core::DeviceOperation& operation, std::uint64_t length, WritableBuffer& buffer,
                        Core::OperationReturn& result);

} // namespace Operations

#endif
