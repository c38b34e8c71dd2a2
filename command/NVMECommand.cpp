#include "command/NVMECommand.h"

#include <cstring>

using namespace Interface::SysMod::Command;

namespace {
const std::uint32_t NVME_ADMIN_IDENTIFY = 0x06;
}

NVMECommand::NVMECommand() : m_timeout(0) {
    std::memset(&m_request, 0, sizeof m_request);
}

NVMECommand::~NVMECommand() {}

bool NVMECommand::sendCommand(NVMEDevice& device) {
    return device.sendNVMECommand(*this);
}

void NVMECommand::setData(EnTransferType type, std::uint8_t* buffer, std::uint32_t length) {
    std::uint64_t address = reinterpret_cast<std::uintptr_t>(buffer);
    m_request.transferType = type;
    m_request.command[WORD_ADDRESS_LOW] = static_cast<std::uint32_t>(address);
    m_request.command[WORD_ADDRESS_HIGH] = static_cast<std::uint32_t>(address >> 32);
    m_request.command[WORD_DATA_LENGTH] = length;
    m_request.buffer = buffer;
    m_request.bufferSize = length;
}

bool NVMECommand::operator()(NVMEDevice& device) {
    m_request.timeout = m_timeout;
    bool result = sendCommand(device);
    // A rejected command fails even when the transport carried it.
    if (m_request.lowLevelStatus != 0 || m_request.status != 0)
        result = false;
    if (result)
        PostProcessCommand();
    return result;
}

NVMEIdentifyCommand::NVMEIdentifyCommand(std::uint32_t namespaceId, std::uint32_t cns) : m_identify() {
    std::memset(m_identify->bytes, 0x55, IDENTIFY_SIZE);
    m_request.command[WORD_OPCODE] = NVME_ADMIN_IDENTIFY;
    m_request.command[WORD_NAMESPACE] = namespaceId;
    m_request.command[WORD_CDW10] = cns;
    setData(TRANSFER_IN, m_identify->bytes, IDENTIFY_SIZE);
}

bool NVMEIdentifyCommand::sendCommand(NVMEDevice& device) {
    // A copied command reads into its own buffer.
    setData(TRANSFER_IN, m_identify->bytes, IDENTIFY_SIZE);
    return NVMECommand::sendCommand(device);
}
