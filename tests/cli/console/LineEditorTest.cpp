// The line editor on scripted keys: what a line becomes, the exact bytes
// written around the column width, and the rules of the history.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/console/CmdLineProcessor.h"
#include "tests/cli/console/ScriptedTerminal.h"

namespace {

using VEKSCL_PRIVATE::CmdLineProcessor;

const std::string UP = "\x1b[A";
const std::string DOWN = "\x1b[B";
const std::string LEFT = "\x1b[D";
const std::string RIGHT = "\x1b[C";
const std::string HOME = "\x1b[1~";
const std::string INSERT = "\x1b[2~";
const std::string DELETE = "\x1b[3~";
const std::string END = "\x1b[4~";

// Keys as a terminal sends them: each sequence one burst, other bytes typed.
void press(ScriptedTerminal& terminal, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        if (key.size() > 1 && key[0] == '\x1b')
            terminal.Burst(key);
        else
            terminal.Type(key);
    }
}

long beeps(const std::string& output) { return std::count(output.begin(), output.end(), '\a'); }

struct EditCase {
    const char* name;
    std::vector<std::string> keys;
    std::string line;
    long beeps;
};

TEST(LineEditor, EditsTheLineByKey) {
    const EditCase cases[] = {
        {"typing", {"show\r"}, "show", 0},
        {"line feed ends a line too", {"ab\n"}, "ab", 0},
        {"empty line", {"\r"}, "", 0},
        {"insert after left", {"sho", LEFT, LEFT, "X\r"}, "sXho", 0},
        {"left at the start beeps", {"a", LEFT, LEFT, "b\r"}, "ba", 1},
        {"right and right at the end", {"ab", LEFT, RIGHT, RIGHT, "c\r"}, "abc", 1},
        {"home", {"bc", HOME, "a\r"}, "abc", 0},
        {"home at the start beeps", {HOME, "a\r"}, "a", 1},
        {"end", {"ab", HOME, END, "c\r"}, "abc", 0},
        {"end at the end beeps", {"ab", END, "\r"}, "ab", 1},
        {"insert at the end stays on the blank", {"ab", INSERT, "c\r"}, "abc ", 0},
        {"insert in the middle", {"ac", LEFT, INSERT, "b\r"}, "ab c", 0},
        {"delete under the cursor", {"abc", HOME, DELETE, "\r"}, "bc", 0},
        {"delete at the end beeps", {"abc", DELETE, "\r"}, "abc", 1},
        {"backspace and delete character", {"abcd\b\x7f\r"}, "ab", 0},
        {"backspace at the start is silent", {"\b\x7f" "a\r"}, "a", 0},
        {"backspace in the middle", {"abc", LEFT, "\b\r"}, "ac", 0},
        {"ctrl-u erases", {"abc", LEFT, "\x15x\r"}, "x", 0},
        {"ctrl-c erases", {"abc\x03y\r"}, "y", 0},
        {"double escape erases", {"abc", "\x1b\x1b", "\x1b\x1b", "z\r"}, "z", 1},
        {"byte 0 is ignored", {std::string("a") + '\0' + "b\r"}, "ab", 0},
        {"unbound keys beep", {"a", "\x1b[5~", "\x1b[12~", "\x1b", "\x01" "b\r"}, "ab", 4 + 1},
    };
    for (const EditCase& c : cases) {
        ScriptedTerminal terminal;
        press(terminal, c.keys);
        CmdLineProcessor editor(terminal);
        EXPECT_EQ(editor.GetCmd(), c.line) << c.name;
        EXPECT_EQ(beeps(terminal.output), c.beeps) << c.name;
    }
}

TEST(LineEditor, WritesPromptEchoAndCursorSteps) {
    ScriptedTerminal terminal;
    press(terminal, {"ab", LEFT, "X", HOME, END, "\b\r"});
    CmdLineProcessor editor(terminal);
    EXPECT_EQ(editor.GetCmd(), "aX");
    EXPECT_EQ(terminal.output, "=> ab" "\b" "Xb\b" "\b\b" "aXb" "\b \b" "\n");
}

// Shows on standard error what was written when the editor restores the
// terminal, so that a process that ended tells the order of the two.
class RestoreReportingTerminal : public ScriptedTerminal {
public:
    void Restore() override {
        ScriptedTerminal::Restore();
        std::fprintf(stderr, "[%s|restored]", output.c_str());
        std::fflush(stderr);
    }
};

// The end of the input, a read error (both read as the byte 255) and the
// byte 0xff itself end the process at once with status 0: no line is
// returned, so no "exit" or other command runs. The terminal is restored
// first, as leaving it raw would leave it without echo, and nothing more is
// written.
TEST(LineEditorDeathTest, EndOfInputEndsTheProcessWithStatusZeroAndTheTerminalNotLeftRaw) {
    const struct {
        const char* name;
        std::vector<std::string> keys;
    } cases[] = {
        {"end of input", {"ver"}},
        {"byte 0xff before more keys", {"ver\xff", "sion\r"}},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                RestoreReportingTerminal terminal;
                press(terminal, c.keys);
                CmdLineProcessor editor(terminal);
                editor.GetCmd();
            },
            ::testing::ExitedWithCode(0), "^\\[=> ver\\|restored\\]$")
            << c.name;
    }
}

TEST(LineEditor, TooLongALineIsRefusedAndNothingRuns) {
    ScriptedTerminal terminal;
    terminal.Burst(std::string(4093, 'a'));
    terminal.Type("bversion\r");
    CmdLineProcessor editor(terminal);
    EXPECT_EQ(editor.GetCmd(), "");
    const std::string out = terminal.Take();
    const std::string refusal = "\a\nInvalid Command - command line too long.";
    ASSERT_GE(out.size(), refusal.size());
    EXPECT_EQ(out.substr(out.size() - refusal.size()), refusal);  // no line feed after it
    EXPECT_TRUE(editor.History().empty());
    // The keys after the refused one make the next line.
    EXPECT_EQ(editor.GetCmd(), "version");
}

// Width 10 gives 6 columns of redraw.
TEST(LineEditor, BackupCursorBytes) {
    ScriptedTerminal terminal(10);
    terminal.Type("abcdefghij\r");
    CmdLineProcessor editor(terminal);
    editor.GetCmd();  // the line "abcdefghij" stays the editor's
    terminal.Take();
    struct Step {
        unsigned from, to;
        int erase;
        std::string bytes;
    };
    const Step steps[] = {
        {5, 2, 0, "\b\b\b"},
        {5, 2, 1, "\b \b\b \b\b \b"},
        {2, 5, 0, ""},
        {3, 3, 1, ""},
        {8, 6, 0, "\b\b\b\b\b\b=> abcdef"},
        {9, 6, 1, "\b \b\b \b\b \b\b \b\b \b\b \b=> abcdef"},
        {2, 6, 0, "\b\b\b\b\b\b=> abcdef"},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(editor.BackupCursor(s.from, s.to, s.erase), s.to);
        EXPECT_EQ(terminal.Take(), s.bytes) << s.from << " to " << s.to;
    }
}

TEST(LineEditor, InsertAndDeleteRedrawUpToTheColumnWidth) {
    ScriptedTerminal terminal(10);
    terminal.Type("abdefghi\r");
    CmdLineProcessor editor(terminal);
    editor.GetCmd();  // a jump back to the width redraws the editor's line
    terminal.Take();
    struct Change {
        const char* name;
        bool insert;
        unsigned position;
        std::string before, after, bytes;
        unsigned result;
    };
    const Change changes[] = {
        {"insert left of the width", true, 2, "abcdefgh", "abXcdefgh", "Xcde\b\b\b", 3},
        {"insert just left of the width", true, 5, "abcdefgh", "abcdeXfgh", "X", 6},
        {"insert beyond the width", true, 7, "abcdefgh", "abcdefgXh", "Xh\b", 8},
        {"insert into a short line", true, 1, "ac", "aXc", "Xc\b", 2},
        {"delete in a short line", false, 1, "abc", "ac", "c \b\b", 1},
        {"delete at the end", false, 3, "abc", "abc", " \b", 3},
        {"delete beyond the width", false, 7, "abcdefghi", "abcdefgi", "i \b\b", 7},
        {"delete left of the width in a long line", false, 2, "abcdefghi", "abdefghi",
         "defg \b\b\b\b\b\b=> abdefg\b\b\b", 2},
    };
    for (const Change& c : changes) {
        std::string line = c.before;
        const unsigned result = c.insert ? editor.InsertChar(c.position, 'X', line) : editor.DeleteChar(c.position, line);
        EXPECT_EQ(line, c.after) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(terminal.Take(), c.bytes) << c.name;
    }
}

// Enters each line in turn.
void enter(ScriptedTerminal& terminal, CmdLineProcessor& editor, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        terminal.Type(line + "\r");
        editor.GetCmd();
    }
}

TEST(LineEditor, HistoryUpdateRules) {
    struct HistoryCase {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> history;
        int position;
    };
    const HistoryCase cases[] = {
        {"nothing entered", {""}, {}, 0},
        {"one line", {"show"}, {"show", ""}, 1},
        {"a repeat is stored once", {"show", "show"}, {"show", ""}, 1},
        {"an older line again is stored", {"a", "b", "a"}, {"a", "b", "a", ""}, 3},
        {"empty lines are not stored", {"a", "", "b"}, {"a", "b", ""}, 2},
        {"a comment is stored emptied", {"a", "# note", "b"}, {"a", "", "b", ""}, 2},
        {"a first comment", {"#x"}, {"", ""}, 0},
        {"secrets are not stored",
         {"ctrl slot=1 login password=Hidden1", "a", "ctrl slot=1 setrecoveryparams question=q answer=\"x y\"",
          "ctrl slot=1 enableencryption MASTERKEY=abc", "set target ctrl slot=1"},
         {"a", "set target ctrl slot=1", ""},
         2},
    };
    for (const HistoryCase& c : cases) {
        ScriptedTerminal terminal;
        CmdLineProcessor editor(terminal);
        enter(terminal, editor, c.lines);
        EXPECT_EQ(editor.History(), c.history) << c.name;
        EXPECT_EQ(editor.HistoryPosition(), c.position) << c.name;
    }
}

TEST(LineEditor, UpAndDownRecallEntries) {
    struct RecallCase {
        const char* name;
        std::vector<std::string> keys;
        std::string line;
        long beeps;
    };
    const RecallCase cases[] = {
        {"up recalls the newest", {UP, "\r"}, "second", 0},
        {"up twice", {UP, UP, "\r"}, "first", 0},
        {"up past the oldest beeps", {UP, UP, UP, "\r"}, "first", 1},
        {"down when not browsing does nothing", {DOWN, "x\r"}, "x", 0},
        {"down shows the next newer", {UP, UP, DOWN, "\r"}, "second", 0},
        {"down from the newest is empty", {UP, DOWN, "\r"}, "", 0},
        {"edits are lost on down", {UP, UP, "zz", DOWN, "\r"}, "second", 0},
        {"f3 recalls as up does", {"\x1b[13~", "\r"}, "second", 0},
        {"typed text is replaced", {"abc", UP, "\r"}, "second", 0},
        {"ctrl-u ends browsing", {UP, UP, "\x15", UP, "\r"}, "second", 0},
    };
    for (const RecallCase& c : cases) {
        ScriptedTerminal terminal;
        CmdLineProcessor editor(terminal);
        enter(terminal, editor, {"first", "second"});
        terminal.Take();
        press(terminal, c.keys);
        EXPECT_EQ(editor.GetCmd(), c.line) << c.name;
        EXPECT_EQ(beeps(terminal.output), c.beeps) << c.name;
    }
}

TEST(LineEditor, UpWithoutHistoryBeepsAndASecretLineIsNeverRecalled) {
    ScriptedTerminal terminal;
    CmdLineProcessor editor(terminal);
    press(terminal, {UP, "\r"});
    EXPECT_EQ(editor.GetCmd(), "");
    EXPECT_EQ(beeps(terminal.Take()), 1);
    enter(terminal, editor, {"version", "login password=Hidden1"});
    terminal.Take();
    press(terminal, {UP, "\r"});
    EXPECT_EQ(editor.GetCmd(), "version");
    EXPECT_EQ(terminal.Take().find("Hidden1"), std::string::npos);
}

TEST(LineEditor, RecallRedrawsTheLine) {
    ScriptedTerminal terminal;
    CmdLineProcessor editor(terminal);
    enter(terminal, editor, {"show"});
    terminal.Take();
    press(terminal, {"ab", LEFT, UP, "\r"});
    EXPECT_EQ(editor.GetCmd(), "show");
    EXPECT_EQ(terminal.output, "=> ab\b" "b" "\b \b\b \b" "show" "\n");
}

TEST(LineEditor, ParseSplitsWordsAndKeepsAtMostTwentyFive) {
    ScriptedTerminal terminal;
    CmdLineProcessor editor(terminal);
    enter(terminal, editor, {"Ctrl  Slot=1 modify \"My Label\""});
    EXPECT_EQ(editor.WordCount(), 4);
    EXPECT_EQ(editor.Words(), (std::vector<std::string>{"ctrl", "slot=1", "modify", "My Label"}));
    EXPECT_EQ(editor.TypedWords()[0], "Ctrl");
    EXPECT_FALSE(editor.Quoted(0));
    EXPECT_TRUE(editor.Quoted(3));

    std::string many;
    for (int i = 0; i < 30; ++i)
        many += "w" + std::to_string(i) + " ";
    enter(terminal, editor, {many});
    EXPECT_EQ(editor.WordCount(), 25);
    EXPECT_EQ(editor.Words().size(), 25u);
    EXPECT_EQ(editor.Words().back(), "w24");
    EXPECT_FALSE(editor.Quoted(25));
}

} // namespace
