#ifndef VEK_COMMAND_SCSICOMMAND_H
#define VEK_COMMAND_SCSICOMMAND_H

// The base of every SCSI command: the request record, the cache and
// pass-through options, and the run that decodes the sense data.
//
// A concrete command overrides sendCommand: it clears a CDB of its length,
// sets its fields, points the request at it with the transfer type, buffer
// and length, calls the device's sendSCSICommand and succeeds only when that
// call does and the SCSI status is 0.

#include <cstdint>

#include "command/SCSIDevice.h"
#include "command/SCSIStatus.h"
#include "system/InterfaceSysModCommand.h"

class ScsiCommand : public SCSIStatus {
public:
    ScsiCommand();
    ~ScsiCommand() override;

    void NoCache(const bool& noCache) { m_noCache = noCache; }
    bool NoCache() const { return m_noCache; }
    void PassThrough(const bool& passThrough) { m_passThrough = passThrough; }
    bool PassThrough() const { return m_passThrough; }
    void SetTimeout(const unsigned int& seconds) { m_timeout = seconds; }

    Interface::SysMod::Command::SCSIRequest& Request() { return m_request; }
    const Interface::SysMod::Command::SCSIRequest& Request() const { return m_request; }

    // Runs the command; true when the transport carried it and the device
    // reported nothing, or only a data underrun or overrun.
    bool operator()(SCSIDevice& device);

    // Sends the request as it is.
    virtual bool sendCommand(SCSIDevice& device);

protected:
    // Sends cdb with the given direction and data; true when the device call
    // succeeds with SCSI status 0. The CDB must outlive the call only.
    bool sendCdb(SCSIDevice& device, std::uint8_t* cdb, std::uint8_t cdbLength,
                 Interface::SysMod::Command::EnTransferType transferType, std::uint8_t* buffer,
                 std::uint32_t length);

    Interface::SysMod::Command::SCSIRequest m_request;

private:
    void decodeSense(const std::uint8_t* sense, std::uint32_t length);

    bool m_noCache;
    bool m_passThrough;
    std::uint32_t m_timeout;
};

#endif
