#ifndef VEK_CLI_CONSOLE_CMDLINEPROCESSOR_H
#define VEK_CLI_CONSOLE_CMDLINEPROCESSOR_H

// The interactive console's line editor: raw keys from the terminal, the
// edited line with its history, and completion of command words over a
// fixed two-level tree of the console's words.

#include <deque>
#include <string>
#include <vector>

#include "cli/console/LineTerminal.h"

namespace VEKSCL_PRIVATE {

// Key codes of GetChar beside plain characters.
enum KeyCode {
    KEY_IGNORED = 0,
    KEY_END_OF_INPUT = -1,
    KEY_DOUBLE_ESCAPE = -5,
    KEY_DOUBLE_TAB = -6,
    KEY_INSERT = -10,
    KEY_DELETE = -11,
    KEY_HOME = -12,
    KEY_END = -13,
    KEY_PAGE_DOWN = -14,
    KEY_PAGE_UP = -15,
    KEY_DOWN = -20,
    KEY_UP = -21,
    KEY_LEFT = -22,
    KEY_RIGHT = -23,
    KEY_F1 = -101,
    KEY_F3 = -103,
    KEY_REJECTED = 255
};

// One word of the completion tree.
struct CmdType {
    std::string name;
    std::string help;
    CmdType* synonym = nullptr;
    CmdType* firstChild = nullptr;
    CmdType* nextSibling = nullptr;
    // Used on its own (completion appends a blank); false for a keyword
    // that takes a value (completion appends "=").
    bool standAlone = true;
};

class CmdLineProcessor {
public:
    static const unsigned MAX_WORDS = 25;
    static const unsigned MAX_LINE = 4093;

    // On the console's own terminal.
    CmdLineProcessor();
    explicit CmdLineProcessor(LineTerminal& terminal);
    CmdLineProcessor(const CmdLineProcessor&) = delete;
    CmdLineProcessor& operator=(const CmdLineProcessor&) = delete;

    // ---- Terminal and keys.
    void get_terminfo();
    void RestoreTerminal();
    // Columns up to which a line is redrawn: the window's less 4, at least 1.
    unsigned GetNumColumns();
    void SetBeep(bool beep);
    int ReadChar(bool wait);
    // A key code; with reset not 0 the Tab and Escape pairing is forgotten.
    int GetChar(int reset);
    static void MakeLower(std::string& text);
    static void MakeLower(char* text);
    static void MakeUpper(std::string& text);
    static void MakeUpper(char* text);
    static int StringCompareIgnoreCase(const std::string& a, const std::string& b);

    // ---- Line editing and history.
    // One edited line. The end of the input or a read error ends the
    // process with status 0, once the terminal is restored.
    std::string GetCmd();
    unsigned InsertChar(unsigned position, char character, std::string& line);
    unsigned DeleteChar(unsigned position, std::string& line);
    unsigned BackupCursor(unsigned from, unsigned to, int erase);
    void Parse();
    const std::vector<std::string>& History() const { return m_history; }
    int HistoryPosition() const { return m_historyPosition; }
    int WordCount() const { return m_wordCount; }
    const std::vector<std::string>& Words() const { return m_words; }
    const std::vector<std::string>& TypedWords() const { return m_typedWords; }
    bool Quoted(unsigned word) const { return word < MAX_WORDS && m_quoted[word]; }

    // ---- Command tree and completion.
    void CreateCommands();
    CmdType* AppendCmd(CmdType* parent, const char* name, bool standAlone, CmdType* synonym, const char* help);
    void PropagateSynonyms(CmdType* node);
    CmdType* Root() const { return m_root; }
    CmdType* IsTopLevelCmd(const std::string& word) const;
    CmdType* SetCmdsStart(int index, const std::vector<std::string>& words) const;
    int TabComplete(std::string& line, unsigned* position);
    bool DoubleTabComplete(std::string& line, unsigned* position);
    int FindHelp(std::string& line);

private:
    void beep();
    void write(const std::string& text) { m_terminal.Write(text); }
    // One cursor step back, with or without erasing the cell.
    void stepBack(int erase);
    // Back by count steps, one BackupCursor call each, from the cursor.
    void moveBack(unsigned cursor, unsigned count);
    // The characters a redraw from the position writes.
    std::string redrawFrom(unsigned position, const std::string& line);
    void updateHistory();
    [[noreturn]] void endOfInput();
    // Clears the line on the screen before a history entry replaces it.
    void clearForRecall(unsigned cursor);
    void showRecalled(unsigned& cursor);

    LineTerminal& m_terminal;
    std::string m_line;
    std::string m_parseText;
    std::vector<std::string> m_words;
    std::vector<std::string> m_typedWords;
    int m_wordCount = 0;
    CmdType* m_root = nullptr;
    std::vector<std::string> m_history;
    int m_historyPosition = 0;
    int m_browse = 0;
    bool m_beep = true;
    bool m_quoted[MAX_WORDS] = {};
    // The tree's nodes; they stay for the life of the editor.
    std::deque<CmdType> m_nodes;
    // Key pairing of GetChar.
    int m_multiKeySequence = 0;
    int m_lastKey = 0;
};

extern const char* const Prompt;

// Adds the console's command words to the tree of an editor.
void AddCommandWords(CmdLineProcessor& editor);

} // namespace VEKSCL_PRIVATE

#endif
