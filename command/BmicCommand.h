#ifndef VEK_COMMAND_BMICCOMMAND_H
#define VEK_COMMAND_BMICCOMMAND_H

// The base of every controller (BMIC) command: the request record, the cache
// and pass-through options, and the run with its not-ready retry.

#include <cstdint>

#include "command/BMICDevice.h"
#include "command/SCSIStatus.h"
#include "system/InterfaceSysModCommand.h"

class BmicCommand : public SCSIStatus {
public:
    enum : std::uint32_t { RETRY_PAUSE_MS = 2000 };
    enum : std::uint8_t { DEFAULT_MAX_RETRIES = 60 };

    BmicCommand();
    ~BmicCommand() override;

    void NoCache(const bool& noCache) { m_noCache = noCache; }
    bool NoCache() const { return m_noCache; }
    void PassThrough(const bool& passThrough) { m_passThrough = passThrough; }
    bool PassThrough() const { return m_passThrough; }
    void SetTimeout(const unsigned int& seconds) { m_timeout = seconds; }
    void SetNumMaxRetries(const unsigned char& retries) { m_numMaxRetries = retries; }
    unsigned char NumMaxRetries() const { return m_numMaxRetries; }

    Interface::SysMod::Command::BMICRequest* Request() { return &m_request; }
    const Interface::SysMod::Command::BMICRequest* Request() const { return &m_request; }

    // Runs the command; true on success (command status 0, 2 or 3 with a good
    // SCSI status). The outcome stays readable until the next run.
    bool operator()(BMICDevice& device);

    // An answer the run sends again: CHECK CONDITION with fixed-format sense
    // of UNIT ATTENTION, or of NOT READY or ILLEGAL REQUEST with ASC 04h.
    // Sense bytes past senseLength count as 0.
    static bool isRetryableOutcome(std::uint8_t scsiStatus, const std::uint8_t* sense, std::uint32_t senseLength);

protected:
    virtual void PreProcessCommand() {}
    virtual bool sendCommand(BMICDevice& device);
    virtual void PostProcessCommand() {}

    Interface::SysMod::Command::BMICRequest m_request;

private:
    bool m_noCache;
    bool m_passThrough;
    std::uint32_t m_timeout;
    std::uint8_t m_numMaxRetries;
};

#endif
