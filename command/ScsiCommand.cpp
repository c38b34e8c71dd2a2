#include "command/ScsiCommand.h"

#include <cstring>

using namespace Interface::SysMod::Command;

namespace {
const std::uint32_t SENSE_LENGTH = 32;
}

ScsiCommand::ScsiCommand() : m_noCache(false), m_passThrough(false), m_timeout(0) {
    std::memset(&m_request, 0, sizeof m_request);
}

ScsiCommand::~ScsiCommand() {}

bool ScsiCommand::sendCommand(SCSIDevice& device) {
    return device.sendSCSICommand(*this) && m_request.scsiStatus == 0;
}

bool ScsiCommand::sendCdb(SCSIDevice& device, std::uint8_t* cdb, std::uint8_t cdbLength, EnTransferType transferType,
                          std::uint8_t* buffer, std::uint32_t length) {
    m_request.cdb = cdb;
    m_request.cdbLength = cdbLength;
    m_request.transferType = transferType;
    m_request.buffer = buffer;
    m_request.bufferSize = length;
    bool sent = device.sendSCSICommand(*this) && m_request.scsiStatus == 0;
    // The CDB belongs to the caller's frame.
    m_request.cdb = nullptr;
    return sent;
}

void ScsiCommand::decodeSense(const std::uint8_t* sense, std::uint32_t length) {
    if (length > SENSE_LENGTH)
        length = SENSE_LENGTH;
    if (length <= 1)
        return;
    std::uint8_t responseCode = sense[0] & 0x7F;
    if (responseCode == 0x70 || responseCode == 0x71) {
        m_senseKey = sense[2] & 0x0F;
        m_asc = sense[12];
        m_ascq = sense[13];
        m_senseKeySpecific[0] = sense[15];
        m_senseKeySpecific[1] = sense[16];
        m_senseKeySpecific[2] = sense[17];
    } else if (responseCode == 0x72 || responseCode == 0x73) {
        m_senseKey = sense[1] & 0x0F;
        m_asc = sense[2];
        m_ascq = sense[3];
        if (sense[7] != 0 && sense[8] == 0x02 && sense[9] == 0x06) {
            m_senseKeySpecific[0] = sense[12];
            m_senseKeySpecific[1] = sense[13];
            m_senseKeySpecific[2] = sense[14];
        }
    }
}

bool ScsiCommand::operator()(SCSIDevice& device) {
    ResetStatus();
    std::uint8_t sense[SENSE_LENGTH];
    std::memset(sense, 0, sizeof sense);
    m_request.senseBuffer = sense;
    m_request.senseSize = SENSE_LENGTH;
    m_request.timeout = m_timeout;

    bool sent = sendCommand(device);

    bool result;
    if (m_request.lowLevelStatus != 0) {
        m_lowLevelStatus = m_request.lowLevelStatus;
        bCommandDelivered = false;
        result = false;
    } else if (m_request.commandStatus == 0 && m_request.scsiStatus == 0) {
        result = sent;
    } else {
        m_commandStatus = m_request.commandStatus;
        m_scsiStatus = m_request.scsiStatus;
        decodeSense(sense, m_request.senseSize);
        result = m_commandStatus == 2 || m_commandStatus == 3;
    }
    m_request.senseBuffer = nullptr;
    return result;
}
