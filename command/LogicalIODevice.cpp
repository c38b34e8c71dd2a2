#include "command/LogicalIODevice.h"

#include "command/DeviceProfiling.h"
#include "command/LogicalIOCommand.h"
#include "command/ReadCommandCache.h"
#include "foundation/DebugLogger.h"

ConcreteLogicalIODevice::ConcreteLogicalIODevice(const std::string& handle) : m_handle(handle) {}

bool ConcreteLogicalIODevice::sendLogicalIOCommand(LogicalIOCommand& command) const {
    Common::Synchronization::Timer timer;
    Interface::SysMod::Command::LogicalIORequest& request = command.Request();
    bool result = ProcessLogicalIOCommand(m_handle, request);
    if (request.lowLevelStatus != 0)
        result = false;
    DeviceProfiling::LogTiming(Common::DebugLogger::LevelCommand, "Logical IO Command", timer);
    return result;
}
