/*
 * Makes an in-memory stream the sole debug output while an object lives, and hands the logged text
 * back whole or split into lines.
 */
#ifndef VEK_TESTS_SYSTEM_LOGCAPTURE_H
#define VEK_TESTS_SYSTEM_LOGCAPTURE_H

// Collects the debug log of one mask for the life of a test.

#include <string>
#include <vector>

#include "foundation/DebugLogger.h"
#include "foundation/OutputStream.h"

namespace SysTest {

class LogCapture {
public:
    // Streams registered earlier are dropped and not restored, so only one capture can be in use
    // at a time: a second one would unregister the first one's stream.
    explicit LogCapture(int mask) : stream_(new Common::OutputStreamToBuffer) {
        Common::DebugLogger::UnRegisterAllDebugOutputStreams();
        Common::DebugLogger::RegisterDebugOutputStream(mask, Common::shared_ptr<Common::OutputStream>(stream_));
    }
    ~LogCapture() { Common::DebugLogger::UnRegisterAllDebugOutputStreams(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Text() { return *stream_->buffer(); }

    // The lines, without their "[time] " stamps.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        std::string text = Text();
        std::string::size_type start = 0;
        while (start < text.size()) {
            std::string::size_type end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            // "[12:00] Added = 2" becomes "Added = 2"; a line with no "] " is kept whole.
            if (!line.empty() && line[0] == '[') {
                std::string::size_type close = line.find("] ");
                if (close != std::string::npos) line = line.substr(close + 2);
            }
            lines.push_back(line);
            // Skips the newline, so a final newline adds no empty line, while a blank line inside
            // the text is kept.
            start = end + 1;
        }
        return lines;
    }

    bool Has(const std::string& line) {
        for (const std::string& l : Lines())
            if (l == line) return true;
        return false;
    }

    void Clear() { stream_->Clear(); }

private:
    // Not owned here: the shared_ptr given to the logger owns it.
    Common::OutputStreamToBuffer* stream_;
};

} // namespace SysTest

#endif
