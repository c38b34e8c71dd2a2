#include "command/BmicCommand.h"

#include <cstring>

#include "foundation/DebugLogger.h"
#include "foundation/Thread.h"

BmicCommand::BmicCommand() : m_noCache(false), m_passThrough(false), m_timeout(0), m_numMaxRetries(DEFAULT_MAX_RETRIES) {
    std::memset(&m_request, 0, sizeof m_request);
}

BmicCommand::~BmicCommand() {}

bool BmicCommand::sendCommand(BMICDevice& device) {
    return device.sendBMICCommand(*this);
}

bool BmicCommand::isRetryable(const std::uint8_t* sense) const {
    if (m_request.scsiStatus != 2)
        return false;
    std::uint8_t responseCode = sense[0] & 0x7F;
    if (responseCode != 0x70 && responseCode != 0x71)
        return false;
    std::uint8_t key = sense[2] & 0x0F;
    std::uint8_t asc = sense[12];
    return key == 6 || ((key == 2 || key == 5) && asc == 0x04);
}

bool BmicCommand::operator()(BMICDevice& device) {
    std::uint8_t sense[SENSE_LENGTH];
    beginRun(m_request, sense, m_timeout);

    PreProcessCommand();

    // Counted wider than the limit so that a limit of 255 still ends.
    unsigned int attempts = 0;
    bool sent = false;
    // The transport gives back what moved; each attempt asks for the whole buffer again.
    const std::uint32_t length = m_request.bufferSize;
    for (;;) {
        std::memset(sense, 0, sizeof sense);
        m_request.bufferSize = length;
        sent = sendCommand(device);
        ++attempts;
        if (!isRetryable(sense))
            break;
        if (m_numMaxRetries != 0) {
            Common::DebugLogger::LogCommand("BMIC COMMAND RETRY");
            Common::Synchronization::Sleep(RETRY_PAUSE_MS);
        }
        if (attempts > m_numMaxRetries)
            break;
    }

    PostProcessCommand();

    bool result = settleRun(m_request.lowLevelStatus, m_request.commandStatus, m_request.scsiStatus, sent, [&] {
        std::uint32_t senseLength = m_request.senseSize < SENSE_LENGTH ? m_request.senseSize : SENSE_LENGTH;
        // Only bytes the controller returned are read; descriptor-format
        // sense keeps its fields at its own places.
        if (senseLength > 1) {
            auto at = [&](std::uint32_t i) -> std::uint8_t { return i < senseLength ? sense[i] : 0; };
            std::uint8_t responseCode = at(0) & 0x7F;
            bool descriptor = responseCode == 0x72 || responseCode == 0x73;
            m_senseKey = at(descriptor ? 1 : 2) & 0x0F;
            m_asc = at(descriptor ? 2 : 12);
            m_ascq = at(descriptor ? 3 : 13);
        }
    });
    // The sense buffer lives only for this run.
    m_request.senseBuffer = nullptr;
    return result;
}
