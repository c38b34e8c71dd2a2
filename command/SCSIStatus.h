#ifndef VEK_COMMAND_SCSISTATUS_H
#define VEK_COMMAND_SCSISTATUS_H

// The outcome of a controller or SCSI command: transport status, controller
// command status and decoded sense data, and the status value name it maps
// to through two process-wide description tables.

#include <cstdint>
#include <cstring>

#include "command/CommandStatus.h"
#include "foundation/Containers.h"

struct _LOW_LEVEL_STATUS_DESCRIPTION {
    std::int32_t lowLevelStatus;
    const char* description;
};

// 65535 in the command status and 255 in the byte fields match any value.
struct _STATUS_DESCRIPTION {
    std::uint16_t commandStatus;
    std::uint8_t scsiStatus;
    std::uint8_t senseKey;
    std::uint8_t asc;
    std::uint8_t ascq;
    const char* description;
};

typedef Common::list<_LOW_LEVEL_STATUS_DESCRIPTION> LowLevelStatusDescriptionList;
typedef Common::list<_STATUS_DESCRIPTION> StatusDescriptionList;

// The tables, filled with their default rows on first use.
LowLevelStatusDescriptionList& getLowLevelStatusDescriptionList();
StatusDescriptionList& getStatusDescriptionList();

class SCSIStatus : public CommandStatus {
public:
    static const char* const DEFAULT_SUCCESS;
    static const char* const DEFAULT_FAILURE;
    static const char* const DEFAULT_COMMUNICATION_ERROR;

    enum : std::uint16_t { ANY_COMMAND_STATUS = 0xFFFF };
    enum : std::uint8_t { ANY_BYTE = 0xFF };

    SCSIStatus();
    ~SCSIStatus() override;

    std::int32_t i32LowLevelStatus() const override { return m_lowLevelStatus; }
    std::uint16_t wCommandStatus() const override { return m_commandStatus; }
    std::uint16_t wProtocolStatus() const override { return m_scsiStatus; }
    bool hasStatusDescription() const override;
    const char* statusDescription() const override;

    std::uint8_t bScsiStatus() const { return m_scsiStatus; }
    std::uint8_t bSenseKey() const { return m_senseKey; }
    std::uint8_t bASC() const { return m_asc; }
    std::uint8_t bASCQ() const { return m_ascq; }
    // Second and third sense-key-specific bytes, the second in the high half.
    std::uint16_t wSenseKeyInfo() const {
        return static_cast<std::uint16_t>((m_senseKeySpecific[1] << 8) | m_senseKeySpecific[2]);
    }
    bool commandDelivered() const { return bCommandDelivered; }

    // Replace a row with the same key, appending the new row at the end.
    static void AddStatusDescription(const int& lowLevelStatus, const char* description);
    static void RemoveStatusDescription(const int& lowLevelStatus);
    static void AddStatusDescription(const unsigned short& commandStatus, const unsigned char& scsiStatus,
                                     const unsigned char& senseKey, const unsigned char& asc,
                                     const unsigned char& ascq, const char* description);
    // Exact key match; wildcards in a row compare as plain values here.
    static void RemoveStatusDescription(const unsigned short& commandStatus, const unsigned char& scsiStatus,
                                        const unsigned char& senseKey, const unsigned char& asc,
                                        const unsigned char& ascq);

protected:
    // Clears every field for a new run and marks it delivered.
    void ResetStatus();

    // Sense bytes a run gives the transport room for.
    enum : std::uint32_t { SENSE_LENGTH = 32 };

    // Starts a run: clears the status, points the request at the run's
    // cleared sense buffer of SENSE_LENGTH bytes and sets its timeout.
    template <class Request>
    void beginRun(Request& request, std::uint8_t* sense, std::uint32_t timeout) {
        ResetStatus();
        std::memset(sense, 0, SENSE_LENGTH);
        request.senseBuffer = sense;
        request.senseSize = SENSE_LENGTH;
        request.timeout = timeout;
    }

    // Takes the statuses a run ended with and gives the run's result: false
    // after a transport failure; the send's own result when nothing was
    // reported; otherwise, once decodeSense has filled the sense fields,
    // true only for a data underrun or overrun.
    template <class DecodeSense>
    bool settleRun(std::int32_t lowLevelStatus, std::uint16_t commandStatus, std::uint8_t scsiStatus, bool sent,
                   DecodeSense decodeSense) {
        if (lowLevelStatus != 0) {
            m_lowLevelStatus = lowLevelStatus;
            bCommandDelivered = false;
            return false;
        }
        if (commandStatus == 0 && scsiStatus == 0)
            return sent;
        m_commandStatus = commandStatus;
        m_scsiStatus = scsiStatus;
        decodeSense();
        return m_commandStatus == 2 || m_commandStatus == 3;
    }

    bool bCommandDelivered;
    std::int32_t m_lowLevelStatus;
    std::uint16_t m_commandStatus;
    std::uint8_t m_scsiStatus;
    std::uint8_t m_senseKey;
    std::uint8_t m_asc;
    std::uint8_t m_ascq;
    std::uint8_t m_senseKeySpecific[3];

private:
    const _STATUS_DESCRIPTION* matchingRow() const;
};

#endif
