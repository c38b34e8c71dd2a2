#include "command/ScsiCommand.h"

#include <cstring>

using namespace Interface::SysMod::Command;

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
    if (sense == nullptr || length <= 1)
        return;
    // Only bytes the device returned are read.
    auto at = [&](std::uint32_t i) -> std::uint8_t { return i < length ? sense[i] : 0; };
    std::uint8_t responseCode = at(0) & 0x7F;
    if (responseCode == 0x70 || responseCode == 0x71) {
        m_senseKey = at(2) & 0x0F;
        m_asc = at(12);
        m_ascq = at(13);
        m_senseKeySpecific[0] = at(15);
        m_senseKeySpecific[1] = at(16);
        m_senseKeySpecific[2] = at(17);
    } else if (responseCode == 0x72 || responseCode == 0x73) {
        m_senseKey = at(1) & 0x0F;
        m_asc = at(2);
        m_ascq = at(3);
        if (at(7) != 0 && at(8) == 0x02 && at(9) == 0x06) {
            m_senseKeySpecific[0] = at(12);
            m_senseKeySpecific[1] = at(13);
            m_senseKeySpecific[2] = at(14);
        }
    }
}

bool ScsiCommand::operator()(SCSIDevice& device) {
    std::uint8_t sense[SENSE_LENGTH];
    beginRun(m_request, sense, m_timeout);

    bool sent = sendCommand(device);

    bool result = settleRun(m_request.lowLevelStatus, m_request.commandStatus, m_request.scsiStatus, sent,
                            // Where the request pointed when it was sent: a
                            // caller's record brings the caller's buffer.
                            [&] { decodeSense(m_request.senseBuffer, m_request.senseSize); });
    m_request.senseBuffer = nullptr;
    return result;
}
