#include "command/NVMEFirmwareCommands.h"

using namespace Interface::SysMod::Command;

namespace {
const std::uint32_t kFirmwareCommit = 0x10;
const std::uint32_t kFirmwareImageDownload = 0x11;
const std::uint32_t kCdw11 = NVMECommand::WORD_CDW10 + 1;
} // namespace

NVMEFirmwareDownload::NVMEFirmwareDownload(unsigned char* image, unsigned int dwords, unsigned int dwordsPerCommand)
    : m_image(image), m_dwords(dwords), m_dwordsPerCommand(dwordsPerCommand) {}

bool NVMEFirmwareDownload::sendCommand(NVMEDevice& device) {
    m_request.command[WORD_OPCODE] = kFirmwareImageDownload;
    // No command can carry nothing: the series would never end.
    if (m_dwords != 0 && m_dwordsPerCommand == 0)
        return false;
    unsigned char* position = m_image;
    unsigned int remaining = m_dwords;
    while (remaining != 0) {
        const unsigned int n = remaining < m_dwordsPerCommand ? remaining : m_dwordsPerCommand;
        setData(TRANSFER_OUT, position, n * 4);
        m_request.command[WORD_CDW10] = n - 1;
        m_request.command[kCdw11] = static_cast<std::uint32_t>((position - m_image) / 4);
        if (!device.sendNVMECommand(*this) || m_request.lowLevelStatus != 0 || m_request.status != 0)
            return false;
        position += static_cast<std::size_t>(n) * 4;
        remaining -= n;
    }
    return true;
}

NVMEFirmwareCommit::NVMEFirmwareCommit(EnFirmwareCommitAction action, unsigned char slot, unsigned int timeoutSeconds)
    : m_action(action), m_slot(slot), m_timeout(timeoutSeconds) {}

bool NVMEFirmwareCommit::sendCommand(NVMEDevice& device) {
    m_request.transferType = TRANSFER_NONE;
    m_request.timeout = m_timeout;
    m_request.command[WORD_OPCODE] = kFirmwareCommit;
    const std::uint32_t low = (m_slot & 7u) + ((static_cast<std::uint32_t>(m_action) & 3u) * 8u);
    m_request.command[WORD_CDW10] = (m_request.command[WORD_CDW10] & ~0x1Fu) | low;
    return device.sendNVMECommand(*this);
}
