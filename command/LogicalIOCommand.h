#ifndef VEK_COMMAND_LOGICALIOCOMMAND_H
#define VEK_COMMAND_LOGICALIOCOMMAND_H

// A block read or write on a logical drive.

#include "command/LogicalIODevice.h"
#include "system/InterfaceSysModCommand.h"

class LogicalIOCommand {
public:
    LogicalIOCommand(bool write, unsigned char* buffer, unsigned int length, unsigned short blockSize,
                     unsigned long long lba);
    virtual ~LogicalIOCommand();

    Interface::SysMod::Command::LogicalIORequest& Request() { return m_request; }

    // False when the transport status is not 0 after the send.
    bool operator()(LogicalIODevice& device);
    virtual bool sendCommand(LogicalIODevice& device);

protected:
    Interface::SysMod::Command::LogicalIORequest m_request;
};

#endif
