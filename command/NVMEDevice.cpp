#include "command/NVMEDevice.h"

#include "command/DeviceProfiling.h"
#include "command/NVMECommand.h"
#include "command/ReadCommandCache.h"
#include "foundation/DebugLogger.h"

ConcreteNVMEDevice::ConcreteNVMEDevice(const std::string& handle) : m_handle(handle) {}

bool ConcreteNVMEDevice::sendNVMECommand(NVMECommand& command) const {
    Common::Synchronization::Timer timer;
    bool result = ProcessNVMECommand(m_handle, command.Request());
    DeviceProfiling::LogTiming(Common::DebugLogger::LevelCommand, "NVME Command", timer);
    return result;
}
