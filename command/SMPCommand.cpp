#include "command/SMPCommand.h"

#include <cstring>

SMPCommand::SMPCommand() {
    std::memset(&m_request, 0, sizeof m_request);
}

SMPCommand::~SMPCommand() {}

bool SMPCommand::operator()(SCSIDevice& device) {
    m_request.nodeError = 0;
    bool result = sendCommand(device);
    if (m_request.nodeError != 0)
        return false;
    return result;
}

bool SMPCommand::sendCommand(SCSIDevice& device) {
    return device.sendSMPCommand(*this) && m_request.nodeError == 0;
}
