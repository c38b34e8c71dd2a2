#include "command/LogicalIOCommand.h"

#include <cstring>

using namespace Interface::SysMod::Command;

LogicalIOCommand::LogicalIOCommand(bool write, unsigned char* buffer, unsigned int length, unsigned short blockSize,
                                   unsigned long long lba) {
    std::memset(&m_request, 0, sizeof m_request);
    m_request.transferType = write ? TRANSFER_OUT : TRANSFER_IN;
    m_request.lba = lba;
    m_request.buffer = buffer;
    m_request.bufferSize = length;
    m_request.blockSize = blockSize;
    m_request.lowLevelStatus = 0;
}

LogicalIOCommand::~LogicalIOCommand() {}

bool LogicalIOCommand::operator()(LogicalIODevice& device) {
    m_request.lowLevelStatus = 0;
    bool result = sendCommand(device);
    if (m_request.lowLevelStatus != 0)
        return false;
    return result;
}

bool LogicalIOCommand::sendCommand(LogicalIODevice& device) {
    if (!device.sendLogicalIOCommand(*this))
        return false;
    return m_request.lowLevelStatus == 0;
}
