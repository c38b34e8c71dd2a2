#include "cli/console/CmdLineProcessor.h"

#include <cctype>
#include <cstring>

namespace VEKSCL_PRIVATE {

namespace {

const int TAB = 9;
const int ESCAPE = 27;
// Columns assumed when the window size cannot be read.
const unsigned DEFAULT_COLUMNS = 80;
// What GetNumColumns leaves free of the window's width.
const unsigned COLUMN_MARGIN = 4;

// The bytes after Escape "[" of each key a terminal sends.
struct EscapeSequence {
    const char* tail;
    int code;
};
const EscapeSequence kEscapeSequences[] = {
    {"A", KEY_UP},     {"B", KEY_DOWN},      {"C", KEY_RIGHT},   {"D", KEY_LEFT},   {"1~", KEY_HOME},
    {"2~", KEY_INSERT}, {"3~", KEY_DELETE},  {"4~", KEY_END},    {"5~", KEY_PAGE_UP}, {"6~", KEY_PAGE_DOWN},
    {"11~", -101},     {"12~", -102},        {"13~", -103},      {"14~", -104},     {"15~", -105},
    {"17~", -106},     {"18~", -107},        {"19~", -108},      {"20~", -109},     {"21~", -110},
    {"23~", -111},     {"24~", -112},
};

} // namespace

void CmdLineProcessor::get_terminfo() { m_terminal.MakeRaw(); }

void CmdLineProcessor::RestoreTerminal() { m_terminal.Restore(); }

unsigned CmdLineProcessor::GetNumColumns() {
    unsigned width = m_terminal.Width();
    if (width == 0)
        width = DEFAULT_COLUMNS;
    return width > COLUMN_MARGIN ? width - COLUMN_MARGIN : 1;
}

void CmdLineProcessor::SetBeep(bool beep) { m_beep = beep; }

void CmdLineProcessor::beep() {
    if (!m_beep)
        return;
    write("\a");
    m_terminal.Flush();
}

int CmdLineProcessor::ReadChar(bool wait) { return m_terminal.ReadByte(wait); }

int CmdLineProcessor::GetChar(int reset) {
    if (reset != 0) {
        m_multiKeySequence = 0;
        m_lastKey = 0;
        return 0;
    }
    if (m_multiKeySequence == 2) {
        m_multiKeySequence = 0;
        m_lastKey = 0;
    } else if (m_multiKeySequence == 1) {
        m_multiKeySequence = 2;
    }
    const int byte = ReadChar(true);
    // A Tab, or a pair of Escapes, may start or complete a double key.
    auto pairable = [this](int key, int second) {
        if (m_multiKeySequence == 2 && m_lastKey == key)
            return second;
        m_multiKeySequence = 1;
        m_lastKey = key;
        return key;
    };
    if (byte == TAB)
        return pairable(TAB, KEY_DOUBLE_TAB);
    if (byte == ESCAPE) {
        const int next = ReadChar(false);
        if (next == ESCAPE)
            return pairable(ESCAPE, KEY_DOUBLE_ESCAPE);
        if (next == '[') {
            // Read while the bytes so far begin some sequence.
            std::string tail;
            for (;;) {
                const int c = ReadChar(false);
                if (c < 0)
                    break;
                tail += static_cast<char>(c);
                bool begins = false;
                for (const EscapeSequence& s : kEscapeSequences) {
                    if (tail == s.tail)
                        return s.code;
                    begins = begins || std::strncmp(s.tail, tail.c_str(), tail.size()) == 0;
                }
                if (!begins)
                    break;
            }
        }
        beep();
        return KEY_REJECTED;
    }
    return static_cast<signed char>(static_cast<unsigned char>(byte));
}

void CmdLineProcessor::MakeLower(std::string& text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void CmdLineProcessor::MakeLower(char* text) {
    for (; *text; ++text)
        *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

void CmdLineProcessor::MakeUpper(std::string& text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void CmdLineProcessor::MakeUpper(char* text) {
    for (; *text; ++text)
        *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

int CmdLineProcessor::StringCompareIgnoreCase(const std::string& a, const std::string& b) {
    std::string lowerA = a;
    std::string lowerB = b;
    MakeLower(lowerA);
    MakeLower(lowerB);
    const std::size_t common = lowerA.size() < lowerB.size() ? lowerA.size() : lowerB.size();
    for (std::size_t i = 0; i < common; ++i)
        if (lowerA[i] != lowerB[i])
            return static_cast<unsigned char>(lowerA[i]) < static_cast<unsigned char>(lowerB[i]) ? -1 : 1;
    return static_cast<int>(lowerA.size()) - static_cast<int>(lowerB.size());
}

} // namespace VEKSCL_PRIVATE
