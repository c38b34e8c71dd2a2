#ifndef VEK_SYSTEM_NVMECOMMANDHANDLER_H
#define VEK_SYSTEM_NVMECOMMANDHANDLER_H

// One NVMe admin command to an NVMe adapter through the NVMe management calls.

#include <cstdint>

#include "system/InterfaceSysModCommand.h"
#include "system/SysModUtils.h"

namespace Core {
namespace SysMod {

class NVMECommandHandler {
public:
    NVMECommandHandler() = default;

    bool SendNVMECommand(OpenDeviceNode& node, Interface::SysMod::Command::EnTransferType direction,
                         unsigned int (&command)[16], unsigned int reserved, unsigned char* data,
                         unsigned int dataLength, unsigned int timeoutSeconds, unsigned short& status);

    std::int32_t lowLevelStatus() const { return lowLevelStatus_; }

private:
    std::int32_t lowLevelStatus_ = 0;
};

} // namespace SysMod
} // namespace Core

#endif
