#include "command/DeviceProfiling.h"

#include <cstdio>

#include "command/InterfaceCommandMod.h"
#include "foundation/DebugLogger.h"

namespace DeviceProfiling {

void LogTiming(int level, const char* what, const Common::Synchronization::Timer& timer) {
    if (!Interface::CommandMod::profilingEnabled())
        return;
    char seconds[153];
    std::snprintf(seconds, sizeof seconds, "%f", timer.elapsedSeconds());
    Common::DebugLogger::Log(level, "%s took %s seconds", what, seconds);
}

void LogTiming(int level, const char* what, unsigned int code, const Common::Synchronization::Timer& timer) {
    if (!Interface::CommandMod::profilingEnabled())
        return;
    char text[64];
    std::snprintf(text, sizeof text, "%s 0x%02X", what, code & 0xFFu);
    LogTiming(level, text, timer);
}

} // namespace DeviceProfiling
