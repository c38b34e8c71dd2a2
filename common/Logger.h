#ifndef VEK_COMMON_LOGGER_H
#define VEK_COMMON_LOGGER_H

// The application's levelled message log, apart from the debug log: a
// class-wide list of streams, a level (0 is the most important), a pause
// switch and an optional time stamp. Nothing registers a stream in the
// programs, so accepted messages are formatted and go nowhere until one is.
// Every operation holds one recursive mutex.

#include <cstdarg>
#include <string>

#include "foundation/Containers.h"
#include "foundation/Mutex.h"
#include "foundation/OutputStream.h"

namespace VEKCOMMON {

extern Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex> logger_mutex;

class Logger {
public:
    static void Pause();
    static void Resume();
    static void ShowTimestamp(bool show);
    // Negative levels become 0.
    static void SetLogLevel(int level);
    static void RegisterOutputStream(Common::shared_ptr<Common::OutputStream> stream);
    static void UnRegisterAllOutputStreams();

    static void Log(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
    // At the current level.
    static void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void Log(int level, const char* format, va_list arguments) __attribute__((format(printf, 2, 0)));
    static void LogMessage(int level, const std::string& text);
    // Two header lines, then one line per 16 bytes: offset, hex, characters.
    static void LogDataBuffer(int level, const void* data, unsigned int size);

    static Common::list<Common::shared_ptr<Common::OutputStream> > s_outputStreamList;
    static bool s_logPaused;
    static bool s_showTimestamp;
    static int s_logLevel;

private:
    static bool accepts(int level);
};

} // namespace VEKCOMMON

#endif
