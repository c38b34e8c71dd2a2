#include "common/Logger.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "foundation/host/Clock.h"

namespace VEKCOMMON {

namespace {

typedef Common::Synchronization::ScopedMutexLock<Common::Synchronization::RecursiveProcessMutex> Hold;

const unsigned int kFormatBufferSize = 8192;

// The standard date-time text (Wed Jun 30 21:49:08 1993), no line end.
bool timeText(std::string& text) {
    Common::Host::Clock& clock = Common::Host::clock();
    std::tm parts;
    if (!clock.LocalTime(clock.Now(), parts))
        return false;
    char buffer[64];
    if (std::strftime(buffer, sizeof buffer, "%a %b %e %H:%M:%S %Y", &parts) == 0)
        return false;
    text = buffer;
    return true;
}

void write(Common::OutputStream& stream, const std::string& piece) {
    const unsigned int length = static_cast<unsigned int>(piece.size());
    stream.Accept(piece.data(), length);
}

} // namespace

Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex> logger_mutex(
    new Common::Synchronization::RecursiveProcessMutex());

Common::list<Common::shared_ptr<Common::OutputStream> > Logger::s_outputStreamList;
bool Logger::s_logPaused = false;
bool Logger::s_showTimestamp = false;
int Logger::s_logLevel = 0;

bool Logger::accepts(int level) { return !s_logPaused && level <= s_logLevel; }

void Logger::Pause() {
    Hold hold(*logger_mutex);
    s_logPaused = true;
}

void Logger::Resume() {
    Hold hold(*logger_mutex);
    s_logPaused = false;
}

void Logger::ShowTimestamp(bool show) {
    Hold hold(*logger_mutex);
    s_showTimestamp = show;
}

void Logger::SetLogLevel(int level) {
    Hold hold(*logger_mutex);
    s_logLevel = level < 0 ? 0 : level;
}

void Logger::RegisterOutputStream(Common::shared_ptr<Common::OutputStream> stream) {
    Hold hold(*logger_mutex);
    s_outputStreamList.push_back(stream);
}

void Logger::UnRegisterAllOutputStreams() {
    Hold hold(*logger_mutex);
    s_outputStreamList.clear();
}

void Logger::Log(int level, const char* format, va_list arguments) {
    Hold hold(*logger_mutex);
    if (!accepts(level))
        return;
    char buffer[kFormatBufferSize];
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    LogMessage(level, buffer);
}

void Logger::Log(int level, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Log(level, format, arguments);
    va_end(arguments);
}

void Logger::Log(const char* format, ...) {
    Hold hold(*logger_mutex);
    va_list arguments;
    va_start(arguments, format);
    Log(s_logLevel, format, arguments);
    va_end(arguments);
}

void Logger::LogMessage(int level, const std::string& text) {
    Hold hold(*logger_mutex);
    if (!accepts(level))
        return;
    std::string stamp;
    if (!timeText(stamp))
        return;
    for (Common::list<Common::shared_ptr<Common::OutputStream> >::iterator i = s_outputStreamList.begin();
         i != s_outputStreamList.end(); ++i) {
        if (s_showTimestamp)
            write(**i, "[" + stamp + "] ");
        write(**i, text);
        write(**i, "\r\n");
    }
}

void Logger::LogDataBuffer(int level, const void* data, unsigned int size) {
    Hold hold(*logger_mutex);
    if (!accepts(level))
        return;
    LogMessage(level, "      00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 0123456789ABCDEF\n");
    LogMessage(level, std::string(6, ' ') + std::string(64, '-') + "\n");
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (unsigned int row = 0; row < size; row += 16) {
        const unsigned int count = size - row < 16 ? size - row : 16;
        char piece[16];
        std::snprintf(piece, sizeof piece, " %03X  ", row);
        std::string line = piece;
        for (unsigned int i = 0; i < count; ++i) {
            std::snprintf(piece, sizeof piece, "%02X ", bytes[row + i]);
            line += piece;
        }
        line += std::string(48, ' ');
        for (unsigned int i = 0; i < count; ++i)
            line += std::isprint(bytes[row + i]) ? static_cast<char>(bytes[row + i]) : '.';
        LogMessage(level, line);
    }
}

} // namespace VEKCOMMON
