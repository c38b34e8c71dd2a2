#ifndef VEK_COMMAND_NVMEFIRMWARECOMMANDS_H
#define VEK_COMMAND_NVMEFIRMWARECOMMANDS_H

// NVMe admin Firmware Image Download (11h), sent as a series of chunks, and
// Firmware Commit (10h), which puts the downloaded image into a slot and
// activates it as its action says.

#include <cstdint>

#include "command/NVMECommand.h"

class NVMEFirmwareDownload : public NVMECommand {
public:
    // The image, the dwords to send and the most dwords one command carries.
    NVMEFirmwareDownload(unsigned char* image, unsigned int dwords, unsigned int dwordsPerCommand);

protected:
    bool sendCommand(NVMEDevice& device) override;

private:
    unsigned char* m_image;
    unsigned int m_dwords;
    unsigned int m_dwordsPerCommand;
};

class NVMEFirmwareCommit : public NVMECommand {
public:
    // The operation's action codes; only the low two bits reach the drive.
    enum EnFirmwareCommitAction : std::uint32_t {
        REPLACE_NO_ACTIVATE = 0,
        REPLACE_ACTIVATE_ON_RESET = 1,
        ACTIVATE_ON_RESET = 2,
        ACTIVATE_WITHOUT_RESET = 3,
        ACTIVATE = 256,
        REPLACE_ACTIVATE = 512,
    };

    NVMEFirmwareCommit(EnFirmwareCommitAction action, unsigned char slot, unsigned int timeoutSeconds);

protected:
    bool sendCommand(NVMEDevice& device) override;

private:
    EnFirmwareCommitAction m_action;
    unsigned char m_slot;
    unsigned int m_timeout;
};

#endif
