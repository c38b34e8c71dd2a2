// Key decoding of the line editor on scripted input bursts, the column
// count, and the case helpers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/console/CmdLineProcessor.h"
#include "tests/cli/console/ScriptedTerminal.h"

namespace {

using VEKSCL_PRIVATE::CmdLineProcessor;

struct KeyCase {
    const char* name;
    std::vector<std::string> bursts;
    std::vector<int> codes;
    int beeps;
};

TEST(KeyInput, DecodesBurstsIntoKeyCodes) {
    const KeyCase cases[] = {
        {"up as one burst", {"\x1b[A"}, {-21}, 0},
        {"arrows", {"\x1b[B", "\x1b[C", "\x1b[D"}, {-20, -23, -22}, 0},
        {"up typed slowly", {"\x1b", "[", "A"}, {255, '[', 'A'}, 1},
        {"two tabs", {"\t", "\t"}, {9, -6}, 0},
        {"two tabs in one burst", {"\t\t"}, {9, -6}, 0},
        {"three tabs", {"\t", "\t", "\t"}, {9, -6, 9}, 0},
        {"tab a tab", {"\t", "a", "\t"}, {9, 'a', 9}, 0},
        {"escape pairs", {"\x1b\x1b", "\x1b\x1b", "\x1b\x1b"}, {27, -5, 27}, 0},
        {"home insert delete end", {"\x1b[1~", "\x1b[2~", "\x1b[3~", "\x1b[4~"}, {-12, -10, -11, -13}, 0},
        {"page keys", {"\x1b[5~", "\x1b[6~"}, {-15, -14}, 0},
        {"function keys",
         {"\x1b[11~", "\x1b[13~", "\x1b[15~", "\x1b[17~", "\x1b[19~", "\x1b[20~", "\x1b[21~", "\x1b[23~", "\x1b[24~"},
         {-101, -103, -105, -106, -108, -109, -110, -111, -112},
         0},
        {"unknown function key leaves its tail", {"\x1b[16~"}, {255, '~'}, 1},
        {"sequence cut short", {"\x1b[1", "x"}, {255, 'x'}, 1},
        {"escape then a letter", {"\x1bx", "y"}, {255, 'y'}, 1},
        {"byte 0 is ignored", {std::string(1, '\0')}, {0}, 0},
        {"byte 0xff and end of input", {"\xff"}, {-1, -1}, 0},
        {"high bytes are negative", {"\xeb", "\x80", "\xe9"}, {-21, -128, -23}, 0},
        {"end of input after escape", {"\x1b"}, {255, -1}, 1},
    };
    for (const KeyCase& c : cases) {
        ScriptedTerminal terminal;
        for (const std::string& burst : c.bursts)
            terminal.Burst(burst);
        CmdLineProcessor editor(terminal);
        std::vector<int> codes;
        for (std::size_t i = 0; i < c.codes.size(); ++i)
            codes.push_back(editor.GetChar(0));
        EXPECT_EQ(codes, c.codes) << c.name;
        EXPECT_EQ(std::count(terminal.output.begin(), terminal.output.end(), '\a'), c.beeps) << c.name;
    }
}

TEST(KeyInput, ResetForgetsAPendingTabAndTheBeepCanBeSwitchedOff) {
    ScriptedTerminal terminal;
    terminal.Type("\t\t\x1b");
    CmdLineProcessor editor(terminal);
    EXPECT_EQ(editor.GetChar(0), 9);
    EXPECT_EQ(editor.GetChar(1), 0);
    EXPECT_EQ(editor.GetChar(0), 9);
    editor.SetBeep(false);
    EXPECT_EQ(editor.GetChar(0), 255);
    EXPECT_EQ(terminal.output, "");
}

TEST(KeyInput, ColumnsLeaveFourFreeAndNeverWrap) {
    const unsigned widths[][2] = {{80, 76}, {120, 116}, {0, 76}, {5, 1}, {4, 1}, {2, 1}};
    for (const auto& w : widths) {
        ScriptedTerminal terminal(w[0]);
        CmdLineProcessor editor(terminal);
        EXPECT_EQ(editor.GetNumColumns(), w[1]) << "width " << w[0];
    }
}

TEST(KeyInput, CaseHelpers) {
    EXPECT_EQ(CmdLineProcessor::StringCompareIgnoreCase("Show", "sHOW"), 0);
    EXPECT_EQ(CmdLineProcessor::StringCompareIgnoreCase("ab", "abc"), -1);
    EXPECT_EQ(CmdLineProcessor::StringCompareIgnoreCase("abc", "ab"), 1);
    EXPECT_LT(CmdLineProcessor::StringCompareIgnoreCase("a", "\xe9"), 0);  // bytes compare unsigned
    EXPECT_GT(CmdLineProcessor::StringCompareIgnoreCase("B", "a"), 0);
    std::string text = "Ctrl Slot=1";
    CmdLineProcessor::MakeLower(text);
    EXPECT_EQ(text, "ctrl slot=1");
    char raw[] = "ld 1";
    CmdLineProcessor::MakeUpper(raw);
    EXPECT_STREQ(raw, "LD 1");
}

} // namespace
