/*
 * Sends debug messages to the registered streams whose mask matches the message's level. Log and
 * LogCommand format their arguments and LogDataBuffer builds dump rows; all of them end in
 * LogMessage, which adds the stamp and writes to the streams. The stream list is guarded by one
 * mutex, while the pause flag and the entry count are atomics, so a call that has nothing to do
 * returns before it formats or locks.
 */
#include "foundation/DebugLogger.h"

#include <atomic>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "foundation/Mutex.h"
#include "foundation/host/Clock.h"

namespace Common {

namespace {

typedef Common::pair<int, Common::shared_ptr<Common::OutputStream> > Entry;

std::atomic<bool> g_paused{false};
// Number of registered entries, read without the lock for the cheap test.
std::atomic<int> g_registered{0};

struct LogState {
    Common::Synchronization::ProcessMutex DebugLogMutex;
    Common::list<Entry> streams;
    // Once the list is destroyed at process exit, a zero count makes later log calls return at
    // active() instead of reaching for it.
    ~LogState() { g_registered = 0; }
};

LogState& state() {
    // Built on first use, so streams can be registered during the static initialization of other
    // files.
    static LogState s;
    return s;
}

bool active() {
    return !g_paused.load() && g_registered.load() > 0;
}

// True when the format holds a %n conversion.
bool hasCountConversion(const char* format) {
    for (const char* p = format; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        // Skips flags, width, precision and length modifiers to reach the conversion letter, so
        // "%-5ln" is found too. The test of *p comes first because strchr also matches the
        // terminating NUL.
        while (*p && std::strchr("0123456789$-+ #'*.hlLqjztI", *p))
            ++p;
        if (*p == 'n')
            return true;
        // The format ended inside a conversion; the loop's ++p would step past the NUL.
        if (!*p)
            break;
    }
    return false;
}

void formatAndLog(int level, const char* format, va_list ap) {
    char buffer[DebugLogger::FormatBufferSize];
    std::memset(buffer, 0, sizeof buffer);
    if (format && !hasCountConversion(format)) {
        int n = std::vsnprintf(buffer, sizeof buffer, format, ap);
        // n leaves out the NUL, so 2047 characters still fit; from 2048 on the text is dropped
        // whole, not cut.
        if (n < 0 || static_cast<unsigned int>(n) >= sizeof buffer)
            std::memset(buffer, 0, sizeof buffer);
    }
    DebugLogger::LogMessage(level, buffer, true, true);
}

} // namespace

void DebugLogger::Pause() {
    g_paused = true;
}

void DebugLogger::Resume() {
    g_paused = false;
}

bool DebugLogger::QueryIsLoggable() {
    return active();
}

void DebugLogger::RegisterDebugOutputStream(int levelMask, Common::shared_ptr<Common::OutputStream> stream) {
    LogState& s = state();
    Common::Synchronization::ScopedMutexLock<Common::Synchronization::ProcessMutex> lock(s.DebugLogMutex);
    // Nothing checks for duplicates: a stream registered twice gets a matching message twice.
    s.streams.push_back(Entry(levelMask, stream));
    ++g_registered;
}

void DebugLogger::UnRegisterAllDebugOutputStreams() {
    LogState& s = state();
    Common::Synchronization::ScopedMutexLock<Common::Synchronization::ProcessMutex> lock(s.DebugLogMutex);
    s.streams.clear();
    g_registered = 0;
}

void DebugLogger::LogMessage(int level, const char* text, bool withTimestamp, bool withNewline) {
    if (!active())
        return;
    LogState& s = state();
    // Held until the last stream is written, so messages do not mix, but a slow stream holds up
    // other callers. If the list was emptied since the test above, the loop simply finds nothing.
    Common::Synchronization::ScopedMutexLock<Common::Synchronization::ProcessMutex> lock(s.DebugLogMutex);

    char stamp[90];
    stamp[0] = '\0';
    if (withTimestamp) {
        std::tm local;
        Host::Clock& clock = Host::clock();
        if (clock.LocalTime(clock.Now(), local)) {
            // On a result of 0 the contents of stamp are unspecified, so it is emptied again. The
            // message then starts with "[] ".
            if (std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local) == 0)
                stamp[0] = '\0';
        }
    }
    const unsigned int stampLength = static_cast<unsigned int>(std::strlen(stamp));
    const char* message = text ? text : "";
    const unsigned int messageLength = static_cast<unsigned int>(std::strlen(message));
    const unsigned int one = 1, two = 2;

    for (Common::list<Entry>::iterator i = s.streams.begin(); i != s.streams.end(); ++i) {
        // A mask of 3 takes levels 1 and 2 but not 4; an entry with a null stream is skipped.
        if ((i->first & level) == 0 || !i->second)
            continue;
        Common::OutputStream& out = *i->second;
        if (withTimestamp) {
            out.Accept("[", one);
            out.Accept(stamp, stampLength);
            out.Accept("] ", two);
        }
        out.Accept(message, messageLength);
        if (withNewline)
            out.Accept("\n", one);
    }
}

void DebugLogger::Log(int level, const char* format, ...) {
    if (!active())
        return;
    va_list ap;
    va_start(ap, format);
    formatAndLog(level, format, ap);
    va_end(ap);
}

void DebugLogger::LogCommand(const char* format, ...) {
    if (!active())
        return;
    va_list ap;
    va_start(ap, format);
    formatAndLog(1, format, ap);
    va_end(ap);
}

void DebugLogger::LogDataBuffer(int level, const void* data, int length) {
    if (!active())
        return;
    LogMessage(level, "      00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 0123456789ABCDEF", true, true);
    LogMessage(level, "      ----------------------------------------------------------------", true, true);
    // The two header lines are already out, so an empty or null buffer still leaves a trace in the
    // log.
    if (length < 1 || !data)
        return;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (int row = 0; row < length; row += 16) {
        char piece[32];
        // Six characters wide up to offset FFF, to line up with the header's indent; larger
        // offsets push their row to the right.
        std::snprintf(piece, sizeof piece, " %03X  ", static_cast<unsigned int>(row));
        std::string line(piece);
        int count = length - row < 16 ? length - row : 16;
        for (int i = 0; i < 16; ++i) {
            if (i < count) {
                std::snprintf(piece, sizeof piece, "%02X ", static_cast<unsigned int>(bytes[row + i]));
                line += piece;
            } else {
                // Blanks stand in for missing bytes so the text column stays aligned: with 20
                // bytes, the second row has four values and twelve fillers.
                line += "   ";
            }
        }
        for (int i = 0; i < count; ++i) {
            unsigned char c = bytes[row + i];
            line += std::isprint(c) ? static_cast<char>(c) : '.';
        }
        // Each row takes the lock anew, so other threads' messages may fall between rows. The text
        // is not used as a format, so a '%' in the data prints as it is.
        LogMessage(level, line.c_str(), true, true);
    }
}

} // namespace Common
