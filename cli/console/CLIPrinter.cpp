#include "cli/console/CLIPrinter.h"

#include <cstdlib>
#include <vector>
#include <sys/ioctl.h>
#include <unistd.h>

#include "cli/console/CommandLibrary.h"
#include "foundation/CompoundList.h"

Common::OutputStreamToBuffer* CLIPrinter::m_pSS = new Common::OutputStreamToBuffer();
bool CLIPrinter::m_doPage = false;
std::FILE* CLIPrinter::m_input = stdin;

namespace {

const char* const kPagePrompt =
    "Press '+', '-', or 'q'  and then Enter for next page, previous page, and quit: ";

// The rows of "LINES" (atoi-style), else of the terminal in page mode
// (-1 when it cannot tell); `whole` when the buffer goes out unpaged.
long pageHeight(bool& whole) {
    whole = false;
    if (const char* lines = std::getenv("LINES"))
        return std::atoi(lines);
    if (!CLIPrinter::m_doPage) {
        whole = true;
        return 0;
    }
    struct winsize size;
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0)
        return -1;
    return size.ws_row;
}

} // namespace

void defaultHelper(std::string&) {}

CLIPrinter::CLIPrinter(Common::OutputStream* stream) : m_stream(stream), m_outputEnabled(true) {}

CLIPrinter::CLIPrinter(const CLIPrinter& other) : m_stream(other.m_stream), m_outputEnabled(other.m_outputEnabled) {}

CLIPrinter& CLIPrinter::operator=(const CLIPrinter& other) {
    if (this != &other) {
        m_stream = other.m_stream;
        m_outputEnabled = other.m_outputEnabled;
    }
    return *this;
}

CLIPrinter::~CLIPrinter() {}

void CLIPrinter::SetPageMode(bool page) { m_doPage = page; }

void CLIPrinter::bufferLine(std::string& text, int width) {
    const int missing = width - static_cast<int>(text.size());
    if (missing > 0)
        text.append(static_cast<std::size_t>(missing), ' ');
}

void CLIPrinter::print(const std::string& text, unsigned int width) {
    if (!m_outputEnabled)
        return;
    std::string padded = text;
    bufferLine(padded, static_cast<int>(width));
    if (VEKSCL_PRIVATE::_gIsOfflineCLI || m_doPage)
        *m_pSS << padded.c_str();
    else if (m_stream)
        *m_stream << padded.c_str();
}

void CLIPrinter::print_ln(const std::string& text, unsigned int width) { print(text + "\n", width); }

void CLIPrinter::attr_print(const std::string& value, const std::string& prefix, const std::string& suffix,
                            unsigned int width, void (*rewrite)(std::string&)) {
    if (value.empty() || !m_outputEnabled)
        return;
    Common::CompoundList items(value, true);
    for (Common::CompoundList::iterator i = items.begin(); i != items.end(); ++i) {
        std::string item = *i;
        (rewrite ? rewrite : defaultHelper)(item);
        print(prefix + item + suffix, width);
    }
}

bool CLIPrinter::pagePrompt(std::size_t& next, std::size_t height) {
    for (;;) {
        *m_stream << kPagePrompt;
        const int answer = std::fgetc(m_input);
        if (answer == EOF) {
            std::clearerr(m_input);
            return false;  // nothing more can be read: as "q"
        }
        // The rest of the line goes, also when the answer was its line feed.
        for (int c = std::fgetc(m_input); c != EOF && c != '\n'; c = std::fgetc(m_input)) {
        }
        switch (answer) {
        case '+':
        case '\0':
            return true;
        case 'q':
            return false;
        case '-': {
            // Back over this page and the one before it, to show that again.
            const std::size_t back = 2 * (height - 1);
            const std::size_t written = next - 1;
            next = written >= back ? written - back + 1 : 0;
            return true;
        }
        default:
            break;
        }
    }
}

void CLIPrinter::flush() {
    bool whole = false;
    const long height = pageHeight(whole);
    std::string text = *m_pSS->buffer();
    m_pSS->Clear();
    if (!m_stream)
        return;
    if (whole) {
        *m_stream << text.c_str();
        return;
    }
    if (height == 0) {
        const unsigned int length = static_cast<unsigned int>(text.size());
        m_stream->Accept(text.data(), length);
        return;
    }
    std::vector<std::string> lines;
    for (std::string::size_type start = 0;;) {
        const std::string::size_type end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // Compared unsigned, so a negative height never prompts.
    const std::size_t pageLines = static_cast<std::size_t>(height) - 1;
    std::size_t written = 0;
    for (std::size_t line = 0; line < lines.size();) {
        const unsigned int length = static_cast<unsigned int>(lines[line].size());
        m_stream->Accept(lines[line].data(), length);
        m_stream->Accept("\n", 1);
        ++line;
        if (++written >= pageLines) {
            written = 0;
            if (!pagePrompt(line, static_cast<std::size_t>(height)))
                return;
        }
    }
}
