#ifndef VEK_FOUNDATION_DEBUGLOGGER_H
#define VEK_FOUNDATION_DEBUGLOGGER_H

// The process-wide levelled debug log. Each registered stream has a level
// mask and receives the messages whose level shares a bit with it. Level 1
// is the command log. With no stream registered every call returns after
// one cheap test.

#include "foundation/Containers.h"
#include "foundation/OutputStream.h"

namespace Common {

class DebugLogger {
public:
    // Level bits used across the system.
    enum {
        LevelCommand = 1,
        LevelFlash = 2,
        LevelReenumerate = 4,
        LevelDiscovery = 8,
        LevelBmic = 16,
        LevelScsi = 32,
        LevelPassThrough = 64,
        LevelNvme = 256,
        LevelWriteRegistration = 4096,
        LevelSystem = 8192
    };

    // Largest formatted message of Log and LogCommand, NUL included.
    static const unsigned int FormatBufferSize = 2048;

    static void Pause();
    static void Resume();
    // Not paused and at least one stream registered.
    static bool QueryIsLoggable();

    static void RegisterDebugOutputStream(int levelMask, Common::shared_ptr<Common::OutputStream> stream);
    static void UnRegisterAllDebugOutputStreams();

    // Writes "[stamp] " (when withTimestamp), the text and "\n" (when
    // withNewline) to every stream whose mask shares a bit with level.
    static void LogMessage(int level, const char* text, bool withTimestamp, bool withNewline);
    // printf-style, stamped, one line. A result of 2048 bytes or more, or a
    // format with a %n conversion, is logged as an empty message.
    static void Log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Log at level 1.
    static void LogCommand(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Hex dump: two header lines, then 16 bytes a line with offset, hex and
    // printable characters.
    static void LogDataBuffer(int level, const void* data, int length);
};

} // namespace Common

#endif
