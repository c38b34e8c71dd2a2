#include "system/SysModLog.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/DebugLogger.h"

namespace Core {
namespace SysMod {

bool DebugLogActive() { return Common::DebugLogger::QueryIsLoggable(); }

void DebugLog(int level, const char* format, ...) {
    if (!DebugLogActive())
        return;
    char text[Common::DebugLogger::FormatBufferSize];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0)
        text[0] = '\0';
    DebugLogText(level, text);
}

void DebugLogText(int level, const char* text) { Common::DebugLogger::LogMessage(level, text, true, true); }

void DebugLogData(int level, const void* data, unsigned int length) {
    Common::DebugLogger::LogDataBuffer(level, data, static_cast<int>(length));
}

} // namespace SysMod
} // namespace Core
