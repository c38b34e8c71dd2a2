/*
 * Passes a request with the stored handle to ProcessCSMICommand and logs the time taken.
 */
#include "command/CSMIDevice.h"

#include "command/DeviceProfiling.h"
#include "command/ReadCommandCache.h"
#include "foundation/DebugLogger.h"

ConcreteCSMIDevice::ConcreteCSMIDevice(const std::string& handle) : m_handle(handle) {}

bool ConcreteCSMIDevice::sendCSMICommand(Interface::SysMod::Command::CSMIRequest& request) const {
    Common::Synchronization::Timer timer;
    bool result = ProcessCSMICommand(m_handle, request);
    // Failed requests are timed too, because result is returned only afterwards.
    DeviceProfiling::LogTiming(Common::DebugLogger::LevelCommand, "CSMI Command", timer);
    return result;
}
