#ifndef VEK_SYSTEM_ATACOMMANDHANDLER_H
#define VEK_SYSTEM_ATACOMMANDHANDLER_H

// ATA commands as SCSI ATA PASS-THROUGH (16), and the judgement of the
// sense data that carries the drive's returned registers.

#include <cstdint>

#include "system/InterfaceSysModCommand.h"
#include "system/SysModUtils.h"

namespace Core {
namespace SysMod {

class ATACommandHandler {
public:
    ATACommandHandler() = default;

    // False, writing nothing, unless the CDB length is 16.
    bool ConvertToSCSIRequest(Interface::SysMod::Command::ATARequest& request, unsigned char* cdb,
                              unsigned int cdbLength);
    // True when the sense data reports no ATA error.
    bool CheckSenseData(unsigned char* sense, unsigned int senseLength);
    // The host has no ATA transport of its own: sends nothing, always false.
    bool SendATACommand(OpenDeviceNode& node, Interface::SysMod::Command::EnTransferType transferType,
                        unsigned char* previousRegisters, unsigned char* currentRegisters, unsigned char* buffer,
                        unsigned int bufferSize, unsigned int timeout, unsigned char* senseBuffer,
                        unsigned int senseSize);

    unsigned int lowLevelError() const { return lowLevelError_; }

private:
    unsigned int lowLevelError_ = 0;
};

} // namespace SysMod
} // namespace Core

#endif
