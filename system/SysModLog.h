#ifndef VEK_SYSTEM_SYSMODLOG_H
#define VEK_SYSTEM_SYSMODLOG_H

// The system layer's debug lines, over the foundation's debug logger.

namespace Core {
namespace SysMod {

// True when a debug stream is registered (and logging is not paused).
bool DebugLogActive();
// One stamped line at the level mask.
void DebugLog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// One stamped line of ready text.
void DebugLogText(int level, const char* text);
// Hexadecimal dump of bytes.
void DebugLogData(int level, const void* data, unsigned int length);

} // namespace SysMod
} // namespace Core

#endif
