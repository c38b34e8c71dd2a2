#ifndef VEK_SYSTEM_LOGICALIOCOMMANDHANDLER_H
#define VEK_SYSTEM_LOGICALIOCOMMANDHANDLER_H

// Block reads and writes on a logical drive: READ(16)/WRITE(16), or the
// controller's block read/write command, through the SCSI command handler.

#include <cstdint>
#include <string>

#include "system/InterfaceSysModCommand.h"
#include "system/SysModUtils.h"

namespace Core {
namespace SysMod {

class LogicalIOCommandHandler {
public:
    LogicalIOCommandHandler() = default;

    bool SendLogicalIOCommand(OpenDeviceNode& node, unsigned short protocol, const std::string& address,
                              const std::string& parentAddress, Interface::SysMod::Command::EnTransferType direction,
                              unsigned long long lba, unsigned char* data, unsigned int& dataLength,
                              unsigned short blockSize);

    std::int32_t lowLevelStatus() const { return lowLevelStatus_; }

private:
    std::int32_t lowLevelStatus_ = 0;
};

} // namespace SysMod
} // namespace Core

#endif
