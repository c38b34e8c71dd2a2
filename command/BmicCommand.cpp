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

namespace {
// A sense byte; one past the length, or of no buffer, counts as 0.
std::uint8_t senseByte(const std::uint8_t* sense, std::uint32_t length, std::uint32_t i) {
    return sense != nullptr && i < length ? sense[i] : 0;
}
} // namespace

bool BmicCommand::isRetryableOutcome(std::uint8_t scsiStatus, const std::uint8_t* sense, std::uint32_t senseLength) {
    if (scsiStatus != 2 || sense == nullptr)
        return false;
    std::uint8_t responseCode = senseByte(sense, senseLength, 0) & 0x7F;
    if (responseCode != 0x70 && responseCode != 0x71)
        return false;
    std::uint8_t key = senseByte(sense, senseLength, 2) & 0x0F;
    std::uint8_t asc = senseByte(sense, senseLength, 12);
    return key == 6 || ((key == 2 || key == 5) && asc == 0x04);
}

bool BmicCommand::operator()(BMICDevice& device) {
    std::uint8_t sense[SENSE_LENGTH];
    beginRun(m_request, sense, m_timeout);

    PreProcessCommand();

    // Counted wider than the limit so that a limit of 255 still ends.
    unsigned int attempts = 0;
    bool sent = false;
    // A transport may give back what moved; each attempt asks for the whole buffer again.
    const std::uint32_t length = m_request.bufferSize;
    for (;;) {
        std::memset(sense, 0, sizeof sense);
        m_request.bufferSize = length;
        sent = sendCommand(device);
        ++attempts;
        // The sense is where the request pointed when it was sent: a command
        // that sends a caller's record brings the caller's buffer.
        if (!isRetryableOutcome(m_request.scsiStatus, m_request.senseBuffer, m_request.senseSize))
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
        // A controller's sense is read at the fixed-format places.
        if (m_request.senseSize > 1) {
            m_senseKey = senseByte(m_request.senseBuffer, m_request.senseSize, 2) & 0x0F;
            m_asc = senseByte(m_request.senseBuffer, m_request.senseSize, 12);
            m_ascq = senseByte(m_request.senseBuffer, m_request.senseSize, 13);
        }
    });
    // The sense buffer lives only for this run.
    m_request.senseBuffer = nullptr;
    return result;
}
