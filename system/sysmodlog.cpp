#include "system/sysmodlog.h"

#include <cstdarg>
#include <cstdio>

#if __has_include("foundation/DebugLogger.h")
#include "foundation/DebugLogger.h"
#define VEK_HAVE_DEBUGLOGGER 1
#endif

namespace Core {
namespace SysMod {

bool DebugLogActive() {
#ifdef VEK_HAVE_DEBUGLOGGER
    return Common::DebugLogger::QueryIsLoggable();
#else
    return false;
#endif
}

void DebugLog(int level, const char* format, ...) {
    if (!DebugLogActive())
        return;
    char text[2048];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0)
        text[0] = '\0';
    DebugLogText(level, text);
}

void DebugLogText(int level, const char* text) {
#ifdef VEK_HAVE_DEBUGLOGGER
    Common::DebugLogger::LogMessage(level, text, true, true);
#else
    (void)level;
    (void)text;
#endif
}

void DebugLogData(int level, const void* data, unsigned int length) {
#ifdef VEK_HAVE_DEBUGLOGGER
    Common::DebugLogger::LogDataBuffer(level, data, static_cast<int>(length));
#else
    (void)level;
    (void)data;
    (void)length;
#endif
}

} // namespace SysMod
} // namespace Core
