#include "cli/console/CmdLineProcessor.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "core/SecretAttributes.h"

namespace VEKSCL_PRIVATE {

const char* const Prompt = "=> ";

namespace {

const char* const kTooLong = "Invalid Command - command line too long.";
// The last index a redraw writes.
const unsigned LAST_REDRAWN = 4094;

} // namespace

CmdLineProcessor::CmdLineProcessor() : CmdLineProcessor(consoleTerminal()) {}

CmdLineProcessor::CmdLineProcessor(LineTerminal& terminal) : m_terminal(terminal) { CreateCommands(); }

void CmdLineProcessor::stepBack(int erase) { write(erase ? "\b \b" : "\b"); }

void CmdLineProcessor::moveBack(unsigned cursor, unsigned count) {
    for (unsigned i = 0; i < count && cursor > 0; ++i, --cursor)
        BackupCursor(cursor, cursor - 1, 0);
}

unsigned CmdLineProcessor::BackupCursor(unsigned from, unsigned to, int erase) {
    if (to == from)
        return to;
    const unsigned cols = GetNumColumns();
    if (to == cols) {
        for (unsigned i = 0; i < cols; ++i)
            stepBack(erase);
        write(Prompt + m_line.substr(0, cols));
        return to;
    }
    if (from <= to)
        return to;
    for (unsigned p = from; p > to; --p)
        stepBack(erase);
    return to;
}

std::string CmdLineProcessor::redrawFrom(unsigned position, const std::string& line) {
    const unsigned cols = GetNumColumns();
    std::string text;
    for (std::size_t i = position; i < line.size() && i <= LAST_REDRAWN; ++i) {
        if (position < cols && i >= cols)
            break;
        text += line[i];
    }
    return text;
}

unsigned CmdLineProcessor::InsertChar(unsigned position, char character, std::string& line) {
    if (position > line.size())
        position = static_cast<unsigned>(line.size());
    line.insert(line.begin() + position, character);
    const std::string text = redrawFrom(position, line);
    write(text);
    const unsigned written = static_cast<unsigned>(text.size());
    moveBack(position + written, written - 1);
    m_terminal.Flush();
    return position + 1;
}

unsigned CmdLineProcessor::DeleteChar(unsigned position, std::string& line) {
    if (position < line.size())
        line.erase(position, 1);
    const std::string text = redrawFrom(position, line);
    write(text + " ");
    const unsigned written = static_cast<unsigned>(text.size());
    const bool blankCounted = !(position < GetNumColumns() && line.size() > GetNumColumns());
    moveBack(position + written + 1, written + (blankCounted ? 1 : 0));
    m_terminal.Flush();
    return position;
}

void CmdLineProcessor::clearForRecall(unsigned cursor) {
    write(m_line.substr(cursor < m_line.size() ? cursor : m_line.size()));
    if (m_line.size() > GetNumColumns())
        write(std::string("\n") + Prompt);
    else
        BackupCursor(static_cast<unsigned>(m_line.size()), 0, 1);
}

void CmdLineProcessor::showRecalled(unsigned& cursor) {
    m_line = m_history[static_cast<std::size_t>(m_browse)];
    write(m_line);
    cursor = static_cast<unsigned>(m_line.size());
}

void CmdLineProcessor::endOfInput() {
    // Out of raw mode first: a terminal left raw would not echo the shell's
    // input. Nothing else of the run's end happens: no command runs and the
    // library is not shut down.
    m_terminal.Flush();
    m_terminal.Restore();
    std::fflush(nullptr);
    std::_Exit(0);
}

std::string CmdLineProcessor::GetCmd() {
    m_line.clear();
    m_parseText.clear();
    m_words.clear();
    m_typedWords.clear();
    m_browse = m_historyPosition;
    write(Prompt);
    m_terminal.Flush();
    unsigned cursor = 0;
    for (;;) {
        const int key = GetChar(0);
        const unsigned end = static_cast<unsigned>(m_line.size());
        bool enter = false;
        switch (key) {
        case 8:
        case 127:
            if (cursor > 0) {
                write("\b");
                cursor = DeleteChar(cursor - 1, m_line);
            }
            break;
        case KEY_DELETE:
            if (cursor == end)
                beep();
            else
                DeleteChar(cursor, m_line);
            break;
        case KEY_INSERT:
            InsertChar(cursor, ' ', m_line);
            write("\b");
            break;
        case KEY_LEFT:
            if (cursor == 0) {
                beep();
            } else {
                write("\b");
                --cursor;
            }
            break;
        case KEY_RIGHT:
            if (cursor == end) {
                beep();
            } else {
                write(std::string(1, m_line[cursor]));
                ++cursor;
            }
            break;
        case KEY_HOME:
            if (cursor == 0)
                beep();
            else
                cursor = BackupCursor(cursor, 0, 0);
            break;
        case KEY_END:
            if (cursor == end) {
                beep();
            } else {
                write(m_line.substr(cursor));
                cursor = end;
            }
            break;
        case 21:  // Ctrl-U
        case 3:   // Ctrl-C
        case KEY_DOUBLE_ESCAPE:
            write(m_line.substr(cursor));
            for (unsigned i = end; i > 0; --i) {
                write("\b");
                DeleteChar(i - 1, m_line);
            }
            cursor = 0;
            m_browse = m_historyPosition;
            break;
        case KEY_UP:
        case KEY_F3:
            if (m_browse <= 0 || m_history.empty()) {
                beep();
                break;
            }
            clearForRecall(cursor);
            --m_browse;
            showRecalled(cursor);
            break;
        case KEY_DOWN:
            if (m_browse == m_historyPosition || m_history.empty())
                break;
            clearForRecall(cursor);
            if (static_cast<std::size_t>(++m_browse) >= m_history.size())
                m_browse = 0;
            showRecalled(cursor);
            break;
        case 9:
            if (TabComplete(m_line, nullptr) != 0) {
                BackupCursor(cursor, 0, 1);
                write(m_line);
                cursor = static_cast<unsigned>(m_line.size());
            }
            break;
        case KEY_DOUBLE_TAB: {
            unsigned position = cursor;
            if (DoubleTabComplete(m_line, &position)) {
                write(Prompt + m_line);
                cursor = static_cast<unsigned>(m_line.size());
            } else if (position != m_line.size()) {
                BackupCursor(cursor, 0, 1);
                write(m_line);
                cursor = static_cast<unsigned>(m_line.size());
                moveBack(cursor, cursor - position);
                cursor = position;
            }
            if (cursor > m_line.size())
                cursor = static_cast<unsigned>(m_line.size());
            break;
        }
        case KEY_F1: {
            write(m_line.substr(cursor));
            BackupCursor(end, 0, 1);
            BackupCursor(static_cast<unsigned>(std::string(Prompt).size()), 0, 1);
            const bool listed = FindHelp(m_line) != 0;
            write(Prompt + m_line);
            const unsigned length = static_cast<unsigned>(m_line.size());
            if (listed || cursor > length) {
                cursor = length;
            } else {
                moveBack(length, length - cursor);
            }
            break;
        }
        case 10:
        case 13:
            write("\n");
            updateHistory();
            enter = true;
            break;
        case KEY_END_OF_INPUT:
            endOfInput();
        case KEY_IGNORED:
            break;
        default:
            if (key > 0 && key < 255 && std::isprint(key))
                cursor = InsertChar(cursor, static_cast<char>(key), m_line);
            else
                beep();
            break;
        }
        m_terminal.Flush();
        if (cursor > MAX_LINE) {
            beep();
            write(std::string("\n") + kTooLong);
            m_terminal.Flush();
            return "";
        }
        if (enter)
            return m_line;
    }
}

void CmdLineProcessor::updateHistory() {
    const std::string* previous = nullptr;
    if (m_historyPosition > 0 && static_cast<std::size_t>(m_historyPosition) <= m_history.size())
        previous = &m_history[static_cast<std::size_t>(m_historyPosition - 1)];
    else if (!m_history.empty())
        previous = &m_history.back();
    if (previous && *previous == m_line) {
        if (!m_line.empty())
            Parse();
        return;
    }
    // An empty line, or one holding a secret, is not remembered.
    if (m_line.empty() || Core::holdsSecretParameter(m_line))
        return;
    if (m_history.empty())
        m_history.push_back("");
    m_history.insert(m_history.end() - 1, m_line);
    if (static_cast<std::size_t>(++m_historyPosition) > m_history.size())
        m_historyPosition = 0;
    Parse();
    if (m_wordCount > 0)
        return;
    // A comment line: its entry is emptied.
    if (--m_historyPosition < 0)
        m_historyPosition = static_cast<int>(m_history.size()) - 1;
    m_history[static_cast<std::size_t>(m_historyPosition)].clear();
}

void CmdLineProcessor::Parse() {
    m_parseText = m_line;
    m_words.clear();
    m_typedWords.clear();
    m_wordCount = 0;
    for (bool& quoted : m_quoted)
        quoted = false;
    if (m_parseText.empty() || m_parseText[0] == '#')
        return;
    std::string typed;
    bool inQuotes = false;
    bool quotedWord = false;
    bool inWord = false;
    auto endWord = [&]() {
        if (m_wordCount < static_cast<int>(MAX_WORDS)) {
            std::string word = typed;
            if (!quotedWord)
                MakeLower(word);
            m_typedWords.push_back(typed);
            m_words.push_back(word);
            m_quoted[m_wordCount++] = quotedWord;
        }
        typed.clear();
        quotedWord = false;
        inWord = false;
    };
    for (char c : m_parseText) {
        const bool separator = static_cast<unsigned char>(c) < 33 && c != '\t';
        if (separator && !inQuotes) {
            if (inWord)
                endWord();
            continue;
        }
        inWord = true;
        if (c == '"') {
            inQuotes = !inQuotes;
            quotedWord = true;
            continue;
        }
        typed += c;
    }
    // A line of separators alone still counts as one (empty) word.
    if (inWord || m_wordCount == 0)
        endWord();
}

} // namespace VEKSCL_PRIVATE
