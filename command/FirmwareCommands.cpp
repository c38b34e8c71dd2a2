#include "command/FirmwareCommands.h"

#include <cstring>
#include <string>

#include "command/CdbFields.h"
#include "foundation/Conversion.h"
#include "foundation/DebugLogger.h"
#include "foundation/Thread.h"

using namespace Interface::SysMod::Command;
using namespace CdbFields;

namespace {
const unsigned int MAX_24BIT = 0xFFFFFF;
const std::uint8_t TASK_SET_FULL = 0x28;
const std::uint8_t UNIT_ATTENTION = 0x06;

// Sends the image in chunks of chunkSize, the rest as one shorter chunk;
// false at the first chunk that fails. An empty image sends nothing.
template <class Command, class Send>
bool sendChunks(Command& command, unsigned char* image, unsigned int size, unsigned int chunkSize, Send send) {
    if (size == 0)
        return true;
    unsigned int offset = 0;
    while (size - offset >= chunkSize) {
        command.setIOBuffer(image + offset, chunkSize, offset);
        if (!send(true))
            return false;
        offset += chunkSize;
        if (offset == size)
            return true;
    }
    command.setIOBuffer(image + offset, size - offset, offset);
    return send(false);
}

// Each chunk's offset and length go out as fields of at most `most` units
// of `unit` bytes: the last chunk starts within the field, and one chunk (or
// the whole image, when it is the smaller) fits its length. A chunk size of
// 0 would never end the chunks.
bool chunksFit(const unsigned char* image, unsigned int size, unsigned int chunkSize, unsigned int unit = 1,
               unsigned int most = MAX_24BIT) {
    return size == 0 || (image != nullptr && chunkSize != 0 && (size - 1) / chunkSize * chunkSize / unit <= most &&
                         (chunkSize < size ? chunkSize : size) / unit <= most);
}

bool lineEnd(unsigned char c) { return c == '\n' || c == '\r'; }

// The end of the S-record that starts at `at`, with the up to two line ends
// that follow it: its byte count, the hexadecimal digits at positions 2 and
// 3, gives count x 2 + 4 characters; a record claiming more than remains
// ends at the image's end.
unsigned int recordEnd(const unsigned char* image, unsigned int size, unsigned int at) {
    std::string digits;
    for (unsigned int i = at + 2; i < at + 4 && i < size; ++i)
        digits += static_cast<char>(image[i]);
    const unsigned int length = Conversion::hexStringToByte(digits) * 2u + 4u;
    unsigned int end = length > size - at ? size : at + length;
    for (int i = 0; i < 2 && end < size && lineEnd(image[end]); ++i)
        ++end;
    return end;
}
} // namespace

// ---------------------------------------------------------------- WRITE BUFFER

SCSIWriteBuffer::SCSIWriteBuffer(unsigned char mode, unsigned char* buffer, const unsigned int& length,
                                 unsigned char bufferId) {
    std::memset(m_cdb, 0, sizeof m_cdb);
    m_cdb[0] = 0x3B;
    m_cdb[1] = mode;
    m_cdb[2] = bufferId;
    setIOBuffer(buffer, length, 0);
}

void SCSIWriteBuffer::setIOBuffer(unsigned char* buffer, const unsigned int& length, unsigned int offset) {
    m_request.cdb = m_cdb;
    m_request.cdbLength = sizeof m_cdb;
    m_request.buffer = buffer;
    m_request.bufferSize = length;
    m_request.transferType = buffer == nullptr && length == 0 ? TRANSFER_NONE : TRANSFER_OUT;
    put24(m_cdb + 3, offset);
    put24(m_cdb + 6, length);
}

bool SCSIWriteBuffer::sendCommand(SCSIDevice& device) {
    m_request.cdb = m_cdb;
    m_request.cdbLength = sizeof m_cdb;
    return device.sendSCSICommand(*this) && m_request.scsiStatus == 0;
}

// ------------------------------------------------------------- drive firmware

FlashPhysicalDriveFirmware::FlashPhysicalDriveFirmware(const EnFlashType& type, unsigned char* image,
                                                       const unsigned int& size, const unsigned int& chunkSize,
                                                       unsigned char bufferId)
    : SCSIWriteBuffer(static_cast<unsigned char>(type & 0xFF), image, size, bufferId), m_type(type), m_image(image),
      m_size(size), m_chunkSize(chunkSize) {}

bool FlashPhysicalDriveFirmware::sendCommand(SCSIDevice& device) {
    switch (m_type) {
    case DOWNLOAD_AND_ACTIVATE:
    case DOWNLOAD_SAVE_AND_ACTIVATE:
    case ACTIVATE_DEFERRED:
        if (m_size > MAX_24BIT)
            return false;
        setIOBuffer(m_image, m_size, 0);
        return SCSIWriteBuffer::sendCommand(device);
    case VENDOR_SPECIFIC:
    case DOWNLOAD_OFFSETS_AND_ACTIVATE:
    case DOWNLOAD_OFFSETS_SAVE_AND_ACTIVATE:
    case DOWNLOAD_OFFSETS_SAVE_DEFER_ACTIVATE:
        if (!chunksFit(m_image, m_size, m_chunkSize))
            return false;
        return sendChunks(*this, m_image, m_size, m_chunkSize,
                          [&](bool) { return SCSIWriteBuffer::sendCommand(device); });
    default:
        return false;
    }
}

// ------------------------------------------------- enclosure processor firmware

Common::Synchronization::ProcessMutex FlashSESFirmware::flashMutex;

FlashSESFirmware::FlashSESFirmware(const EnFlashType& type, unsigned char* image, const unsigned int& size,
                                   const unsigned int& chunkSize, const unsigned char& bufferId)
    : SCSIWriteBuffer(static_cast<unsigned char>(type & 0xFF), image, size, bufferId), m_type(type), m_image(image),
      m_size(size), m_chunkSize(chunkSize), m_additionalStatus(0) {}

void FlashSESFirmware::lock() { flashMutex.Lock(); }
void FlashSESFirmware::unlock() { flashMutex.Unlock(); }

bool FlashSESFirmware::trySendCommand(SCSIDevice& device) {
    unsigned char unitAttentions = 0;
    unsigned int taskSetFull = 0;
    std::uint8_t* sense = m_request.senseBuffer;
    const std::uint32_t senseCapacity = m_request.senseSize;
    // Each try sends the whole chunk again, whatever the last one moved.
    const std::uint32_t length = m_request.bufferSize;
    for (;;) {
        if (sense != nullptr)
            std::memset(sense, 0, senseCapacity);
        m_request.senseSize = senseCapacity;
        m_request.bufferSize = length;
        if (SCSIWriteBuffer::sendCommand(device) && m_request.scsiStatus == 0)
            return true;
        bool haveSense = sense != nullptr && senseCapacity >= 7 && m_request.senseSize >= 3;
        if (haveSense && (sense[2] & 0x0F) == UNIT_ATTENTION) {
            ++unitAttentions;
            Common::DebugLogger::LogCommand("Unit Attention %d Retrying Command\n", unitAttentions);
        } else if (m_request.lowLevelStatus == 0 && m_request.scsiStatus == TASK_SET_FULL) {
            ++taskSetFull;
            Common::DebugLogger::LogCommand("Queue Full %d Retrying Command\n", taskSetFull);
            Common::Synchronization::Sleep(PAUSE_MS);
        } else {
            break;
        }
        if (taskSetFull > MAX_TASK_SET_FULL || unitAttentions > MAX_UNIT_ATTENTIONS)
            break;
    }
    m_additionalStatus = sense != nullptr && senseCapacity >= 7 ? get32(sense + 3) : 0;
    return false;
}

bool FlashSESFirmware::sendCommand(SCSIDevice& device) {
    switch (m_type) {
    case ACTIVATE_DEFERRED:
    case DOWNLOAD_SAVE_AND_ACTIVATE:
        if (m_size > MAX_24BIT)
            return false;
        setIOBuffer(m_image, m_size, 0);
        return trySendCommand(device);
    case DOWNLOAD_OFFSETS_SAVE_AND_ACTIVATE:
    case VENDOR_SPECIFIC:
    case DOWNLOAD_OFFSETS_SAVE_DEFER_ACTIVATE:
        if (!chunksFit(m_image, m_size, m_chunkSize))
            return false;
        return sendChunks(*this, m_image, m_size, m_chunkSize, [&](bool full) {
            lock();
            bool sent = trySendCommand(device);
            unlock();
            if (full)
                Common::Synchronization::Sleep(PAUSE_MS);
            return sent;
        });
    case SRECORD_OFFSETS_SAVE_AND_ACTIVATE:
    case SRECORD_OFFSETS_SAVE_DEFER_ACTIVATE: {
        if (m_image == nullptr)
            return false;
        unsigned int start = 0;
        while (start < 2 && start < m_size && lineEnd(m_image[start]))
            ++start;
        // Chunks of whole records, each sent once it holds SRECORD_CHUNK
        // characters or the image is exhausted. A first walk sends nothing:
        // every chunk must start, and fit its length, in 24 bits.
        const auto walk = [&](bool send) {
            unsigned int chunkStart = start;
            for (unsigned int at = start; at < m_size;) {
                // A line that is no record ends the flash, the records gathered
                // unsent; the image was not flashed, so the run fails.
                if (m_image[at] != 'S')
                    return !send;
                at = recordEnd(m_image, m_size, at);
                if (at - chunkStart < SRECORD_CHUNK && at < m_size)
                    continue;
                if (!send && (chunkStart > MAX_24BIT || at - chunkStart > MAX_24BIT))
                    return false;
                if (send) {
                    setIOBuffer(m_image + chunkStart, at - chunkStart, chunkStart);
                    if (!trySendCommand(device))
                        return false;
                }
                chunkStart = at;
            }
            return true;
        };
        return walk(false) && walk(true);
    }
    default:
        // Nothing is sent; the run's result is that of the last transfer.
        return true;
    }
}

// ------------------------------------------------------ ATA DOWNLOAD MICROCODE

SCSIATADownloadMicrocode::SCSIATADownloadMicrocode(unsigned char subcommand, unsigned char* buffer,
                                                   const unsigned int& length) {
    std::memset(m_cdb, 0, sizeof m_cdb);
    m_cdb[0] = 0x85;
    m_cdb[1] = 0x0A;   // PIO data-out
    m_cdb[2] = 0x06;   // to the device, length in blocks of the count field
    m_cdb[4] = subcommand;
    m_cdb[14] = 0x92;  // DOWNLOAD MICROCODE
    setIOBuffer(buffer, length, 0);
}

void SCSIATADownloadMicrocode::setIOBuffer(unsigned char* buffer, const unsigned int& length, unsigned int offset) {
    m_request.cdb = m_cdb;
    m_request.cdbLength = sizeof m_cdb;
    m_request.buffer = buffer;
    m_request.bufferSize = length;
    m_request.transferType = TRANSFER_OUT;
    m_cdb[6] = static_cast<unsigned char>((length / 512) & 0xFF);
    m_cdb[8] = static_cast<unsigned char>((length / 131072) & 0xFF);
    m_cdb[10] = static_cast<unsigned char>((offset / 512) & 0xFF);
    m_cdb[12] = static_cast<unsigned char>((offset / 131072) & 0xFF);
}

bool SCSIATADownloadMicrocode::sendCommand(SCSIDevice& device) {
    m_request.cdb = m_cdb;
    m_request.cdbLength = sizeof m_cdb;
    return device.sendSCSICommand(*this) && m_request.scsiStatus == 0;
}

FlashATAPhysicalDriveFirmware::FlashATAPhysicalDriveFirmware(const EnFlashType& type, unsigned char* image,
                                                             const unsigned int& size, const unsigned int& chunkSize)
    : SCSIATADownloadMicrocode(static_cast<unsigned char>(type & 0xFF), image, size), m_type(type), m_image(image),
      m_size(size), m_chunkSize(chunkSize) {}

FlashATAPhysicalDriveFirmware::FlashATAPhysicalDriveFirmware(unsigned char* image, const unsigned int& size,
                                                             const unsigned int& chunkSize)
    : FlashATAPhysicalDriveFirmware(DOWNLOAD_OFFSETS_IMMEDIATE, image, size, chunkSize) {}

bool FlashATAPhysicalDriveFirmware::sendCommand(SCSIDevice& device) {
    // Lengths and offsets go out as 16-bit counts of 512-byte blocks: an
    // image of part blocks would lose its tail.
    const unsigned int maxBlocks = 0xFFFF;
    switch (m_type) {
    case DOWNLOAD_IMMEDIATE:
    case ACTIVATE:
        if (m_size % 512 != 0 || m_size / 512 > maxBlocks)
            return false;
        setIOBuffer(m_image, m_size, 0);
        return SCSIATADownloadMicrocode::sendCommand(device);
    case DOWNLOAD_OFFSETS_IMMEDIATE:
    case DOWNLOAD_OFFSETS_FUTURE:
        if (m_size % 512 != 0 || m_chunkSize % 512 != 0 || !chunksFit(m_image, m_size, m_chunkSize, 512, maxBlocks))
            return false;
        return sendChunks(*this, m_image, m_size, m_chunkSize,
                          [&](bool) { return SCSIATADownloadMicrocode::sendCommand(device); });
    default:
        return true;
    }
}
