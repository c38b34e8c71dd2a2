#include "command/ATACommand.h"

#include <cstring>

#include "foundation/Conversion.h"

using namespace Interface::SysMod::Command;

namespace {
// Register block order: features, count, LBA low, LBA mid, LBA high, device, command.
enum { REG_FEATURES = 0, REG_COUNT = 1, REG_LBA_LOW = 2, REG_LBA_MID = 3, REG_LBA_HIGH = 4, REG_DEVICE = 5, REG_COMMAND = 6 };

const std::uint8_t ATA_IDENTIFY_DEVICE = 0xEC;
const std::uint8_t ATA_READ_LOG_EXT = 0x2F;
const std::uint8_t ATA_SANITIZE_DEVICE = 0xB4;
const std::uint8_t ATA_REQUEST_SENSE_DATA_EXT = 0x0B;

const std::uint8_t SANITIZE_STATUS_EXT = 0x00;
const std::uint8_t SANITIZE_CRYPTO_SCRAMBLE_EXT = 0x11;
const std::uint8_t SANITIZE_BLOCK_ERASE_EXT = 0x12;
const std::uint8_t SANITIZE_OVERWRITE_EXT = 0x14;

void swapWords(std::uint8_t* data, unsigned int firstByte, unsigned int endByte) {
    for (unsigned int i = firstByte; i + 1 < endByte; i += 2) {
        std::uint8_t t = data[i];
        data[i] = data[i + 1];
        data[i + 1] = t;
    }
}
} // namespace

ATACommand::ATACommand() : m_noCache(false), m_passThrough(false), m_timeout(0) {
    std::memset(m_result, 0, sizeof m_result);
    std::memset(&m_request, 0, sizeof m_request);
    m_request.transferType = TRANSFER_NONE;
}

ATACommand::~ATACommand() {}

bool ATACommand::sendCommand(ATADevice& device) {
    return device.sendATACommand(*this);
}

void ATACommand::setCommand(std::uint8_t command, std::uint8_t features, std::uint16_t count, std::uint64_t lba) {
    m_request.currentRegisters[REG_FEATURES] = features;
    m_request.currentRegisters[REG_COUNT] = static_cast<std::uint8_t>(count);
    m_request.previousRegisters[REG_COUNT] = static_cast<std::uint8_t>(count >> 8);
    m_request.currentRegisters[REG_LBA_LOW] = static_cast<std::uint8_t>(lba);
    m_request.currentRegisters[REG_LBA_MID] = static_cast<std::uint8_t>(lba >> 8);
    m_request.currentRegisters[REG_LBA_HIGH] = static_cast<std::uint8_t>(lba >> 16);
    m_request.previousRegisters[REG_LBA_LOW] = static_cast<std::uint8_t>(lba >> 24);
    m_request.previousRegisters[REG_LBA_MID] = static_cast<std::uint8_t>(lba >> 32);
    m_request.previousRegisters[REG_LBA_HIGH] = static_cast<std::uint8_t>(lba >> 40);
    m_request.currentRegisters[REG_COMMAND] = command;
}

void ATACommand::setTransfer(EnTransferType type, std::uint8_t* buffer, std::uint32_t length) {
    m_request.transferType = type;
    m_request.buffer = buffer;
    m_request.bufferSize = length;
}

bool ATACommand::operator()(ATADevice& device) {
    std::memset(m_result, 0, sizeof m_result);
    m_request.timeout = m_timeout;
    bool result = sendCommand(device);
    if (result)
        PostProcessCommand();
    std::memcpy(m_result, m_request.returnedRegisters, sizeof m_result);
    return result;
}

std::string ATACommand::ResultRegisters() const {
    std::string text;
    for (unsigned int i = 0; i < RESULT_COUNT; ++i) {
        if (i != 0)
            text += ' ';
        text += Conversion::hexToString(m_result[i]);
    }
    return text;
}

ATAIdentify::ATAIdentify() : m_identify() {
    PassThrough(true);
    setCommand(ATA_IDENTIFY_DEVICE, 0, 0, 0);
    setTransfer(TRANSFER_IN, m_identify->bytes, IDENTIFY_SIZE);
}

bool ATAIdentify::sendCommand(ATADevice& device) {
    // A copied command reads into its own buffer.
    setTransfer(TRANSFER_IN, m_identify->bytes, IDENTIFY_SIZE);
    return ATACommand::sendCommand(device);
}

void ATAIdentify::PostProcessCommand() {
    std::uint8_t* data = m_identify->bytes;
    swapWords(data, 20, 40);     // serial number
    swapWords(data, 46, 54);     // firmware revision
    swapWords(data, 54, 94);     // model number
    swapWords(data, 216, 224);   // world wide name
}

ATAReadLogExt::ATAReadLogExt(unsigned char logAddress, unsigned char pageNumber, unsigned char pageCount,
                             unsigned char* buffer, const unsigned short& length) {
    PassThrough(true);
    setCommand(ATA_READ_LOG_EXT, 0, pageCount,
               static_cast<std::uint64_t>(logAddress) | (static_cast<std::uint64_t>(pageNumber) << 8));
    setTransfer(TRANSFER_IN, buffer, length);
}

ATASanitizeOverwrite::ATASanitizeOverwrite(bool flag) {
    PassThrough(true);
    setCommand(ATA_SANITIZE_DEVICE, SANITIZE_OVERWRITE_EXT, flag ? 0x11 : 0x01, 0x4F5700000000ull);
}

ATASanitizeCryptoScramble::ATASanitizeCryptoScramble(bool flag) {
    PassThrough(true);
    setCommand(ATA_SANITIZE_DEVICE, SANITIZE_CRYPTO_SCRAMBLE_EXT, flag ? 0x08 : 0x00, 0x43727970ull);
}

ATASanitizeBlockErase::ATASanitizeBlockErase(bool flag) {
    PassThrough(true);
    setCommand(ATA_SANITIZE_DEVICE, SANITIZE_BLOCK_ERASE_EXT, flag ? 0x08 : 0x00, 0x426B4572ull);
}

ATAClearFailedSanitize::ATAClearFailedSanitize() {
    PassThrough(true);
    NoCache(true);
    setCommand(ATA_SANITIZE_DEVICE, SANITIZE_STATUS_EXT, 0x01, 0);
}

ATAGetSanitizeStatus::ATAGetSanitizeStatus() {
    PassThrough(true);
    NoCache(true);
    setCommand(ATA_SANITIZE_DEVICE, SANITIZE_STATUS_EXT, 0x00, 0);
}

unsigned int ATAGetSanitizeStatus::GetCount() const {
    return m_result[RESULT_COUNT_HIGH] * 256u + m_result[RESULT_COUNT_LOW];
}

unsigned int ATAGetSanitizeStatus::GetLBA() const {
    return m_result[RESULT_LBA_15_8] * 256u + m_result[RESULT_LBA_7_0];
}

bool ATAGetSanitizeStatus::GetUpperCount() const {
    return (m_result[RESULT_LBA_47_40] & 0x40) != 0;
}

bool ATAGetSanitizeStatus::isFixedFormat() const {
    std::uint8_t code = m_request.senseResponseCode;
    return code == 0x70 || code == 0x71;
}

ATARequestSense::ATARequestSense() {
    PassThrough(true);
    setCommand(ATA_REQUEST_SENSE_DATA_EXT, 0, 0, 0);
}
