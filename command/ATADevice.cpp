#include "command/ATADevice.h"

#include "command/ATACommand.h"
#include "command/DeviceProfiling.h"
#include "command/ReadCommandCache.h"
#include "foundation/DebugLogger.h"

ConcreteATADevice::ConcreteATADevice(const std::string& handle) : m_handle(handle) {}

bool ConcreteATADevice::sendATACommand(ATACommand& command) const {
    Common::Synchronization::Timer timer;
    bool result = ProcessATACommand(m_handle, command.Request(), command.PassThrough(), command.NoCache());
    DeviceProfiling::LogTiming(Common::DebugLogger::LevelCommand, "ATA Command", timer);
    return result;
}
