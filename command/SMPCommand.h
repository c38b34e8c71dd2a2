#ifndef VEK_COMMAND_SMPCOMMAND_H
#define VEK_COMMAND_SMPCOMMAND_H

// A SAS management protocol request, sent through a device's SCSI access.

#include "command/SCSIDevice.h"
#include "system/InterfaceSysModCommand.h"

class SMPCommand {
public:
    SMPCommand();
    virtual ~SMPCommand();

    // The caller fills the frames.
    Interface::SysMod::Command::SMPRequest& Request() { return m_request; }

    // False when the transport status is not 0 after the send.
    bool operator()(SCSIDevice& device);
    virtual bool sendCommand(SCSIDevice& device);

protected:
    Interface::SysMod::Command::SMPRequest m_request;
};

#endif
