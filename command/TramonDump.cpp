// The request image and the status answer as debug-log text. Only the
// given length is ever read.

#include <cctype>
#include <cstdio>

#include "command/Tramon.h"
#include "command/payload/Typed.h"

namespace {

typedef Payload::Layout::_DDFF_HEADER H;
typedef Payload::Layout::_DDFF_REQUEST R;

const char kTruncated[] = "<TRUNCATED>";

std::string number(std::int64_t value) { return std::to_string(static_cast<std::int32_t>(value)); }

std::string hex(unsigned int value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// A block that lies within the buffer, or the truncation mark.
std::string block(const unsigned char* buffer, std::size_t length, std::size_t at, std::size_t size) {
    if (at > length || size > length - at)
        return std::string(kTruncated) + "\n";
    return Tramon::dumpBuffer(buffer + at, size);
}

} // namespace

std::string Tramon::dumpBuffer(const unsigned char* buffer, std::size_t length) {
    if (buffer == nullptr || length == 0)
        return "";
    const std::size_t rows = (length + 15) / 16;
    const std::string lastOffset = hex(static_cast<unsigned int>(16 * (rows - 1)), 1);
    const int k = static_cast<int>(lastOffset.size());
    std::string out = "0F 0E 0D 0C OB 0A 09 08 07 06 05 04 03 02 01 00 | " + std::string(k, ' ') + " | 0123456789ABCDEF\n";
    out += "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- | " + std::string(k, '-') + " | ----------------\n";
    for (std::size_t r = 0; r < rows; ++r) {
        const std::size_t first = 16 * r;
        const std::size_t c = length - first < 16 ? length - first : 16;
        out += std::string(3 * (16 - c), ' ');
        for (std::size_t i = c; i-- > 0;)
            out += hex(buffer[first + i], 2) + " ";
        out += "| " + hex(static_cast<unsigned int>(first), k) + " | ";
        for (std::size_t i = 0; i < c; ++i) {
            const unsigned char byte = buffer[first + i];
            out += std::isprint(byte) ? static_cast<char>(byte) : '.';
        }
        out += std::string(16 - c, ' ') + "\n";
    }
    return out;
}

std::string Tramon::dump(const unsigned char* buffer, std::size_t length) {
    if (buffer == nullptr)
        length = 0;
    const bool image = length >= 4 && Payload::Typed<H>(static_cast<const void*>(buffer), length).value(H::dwSignature) ==
                                           kSignature;
    const std::size_t statusAt = image ? kStatusOffset : 0;
    const std::size_t requestAt = image ? kRequestOffset : kStatusSize;
    const std::size_t fixed = image ? kFixedSize : kAnswerSize;
    // Fields beyond the length read as 0.
    const Payload::Typed<H> header(static_cast<const void*>(image ? buffer : nullptr), image ? length : 0);
    const Payload::Typed<R> request(static_cast<const void*>(length > requestAt ? buffer + requestAt : nullptr),
                                    length > requestAt ? length - requestAt : 0);
    const std::uint64_t count = request.value(R::dwInstructionCount);
    const std::uint64_t size = request.value(R::dwInstructionSize);
    const std::uint64_t instructionOff = request.value(R::dwInstructionOff);

    std::string instructions;
    std::int64_t remaining = static_cast<std::int64_t>(length) - static_cast<std::int64_t>(fixed);
    if (remaining >= 1) {
        instructions = "\nTramon Instructions:\n";
        const std::size_t start = requestAt + static_cast<std::size_t>(request.value(R::dwFixedSize));
        for (std::uint64_t i = 1; i <= count; ++i) {
            const std::uint64_t at = start + (i - 1) * size;
            if (remaining < static_cast<std::int64_t>(size) || at + kInstructionSize > length) {
                instructions += kTruncated;
                break;
            }
            const unsigned char tag = buffer[at];
            const char* kind = tag == 'C' ? "CTRL Instruction (" : tag == 'S' ? "SCSI Instruction (" : nullptr;
            if (kind == nullptr)
                continue;
            instructions += std::string(kind) + number(static_cast<std::int64_t>(i)) + "/" +
                            number(static_cast<std::int64_t>(count)) + "):\n" + dumpBuffer(buffer + at, kInstructionSize);
            remaining -= kInstructionSize;
        }
    }

    const std::uint64_t requestOffset = header.value(H::dwRequestOffset);
    const std::uint64_t total = image ? requestOffset + header.value(H::dwRequestSize) + header.value(H::dwDataSize)
                                      : instructionOff + count * size;
    std::string out = "Tramon Header Request Offset: " + (image ? number(static_cast<std::int64_t>(requestOffset)) + "\n"
                                                                : std::string("N/A\n"));
    out += "Tramon Request Instruction Offset: " + number(static_cast<std::int64_t>(instructionOff)) + "\n";
    out += "Tramon Request Instruction Count: " + number(static_cast<std::int64_t>(count)) + "\n";
    out += "Tramon Request Instruction Size: " + number(static_cast<std::int64_t>(size)) + "\n";
    out += "Tramon Total Size: " + number(static_cast<std::int64_t>(total));
    out += "\nTramon Header:\n" + (image ? block(buffer, length, 0, kHeaderSize) : std::string("N/A\n"));
    out += "\nTramon Status:\n" + block(buffer, length, statusAt, kStatusSize);
    out += "\nTramon Request:\n" + block(buffer, length, requestAt, kRequestSize);
    return out + instructions;
}
