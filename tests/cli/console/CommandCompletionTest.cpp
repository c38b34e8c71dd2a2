// The built completion tree, Tab, double-Tab and F1 completion on it, and
// the same keys through the line editor.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/console/CmdLineProcessor.h"
#include "tests/cli/console/ScriptedTerminal.h"

namespace {

using VEKSCL_PRIVATE::CmdLineProcessor;
using VEKSCL_PRIVATE::CmdType;

const std::string kRootHelp =
    "\n\nInvalid or Incomplete Command - No help available. Try using Tab Completion or the HELP command.\n";

std::vector<const CmdType*> children(const CmdType* node) {
    std::vector<const CmdType*> list;
    for (const CmdType* child = node->firstChild; child; child = child->nextSibling)
        list.push_back(child);
    return list;
}

const CmdType* child(const CmdType* node, const std::string& name) {
    for (const CmdType* c : children(node))
        if (c->name == name)
            return c;
    return nullptr;
}

class Completion : public ::testing::Test {
protected:
    Completion() : editor(terminal) { VEKSCL_PRIVATE::AddCommandWords(editor); }
    long beeps() const { return std::count(terminal.output.begin(), terminal.output.end(), '\a'); }

    ScriptedTerminal terminal;
    CmdLineProcessor editor;
};

TEST_F(Completion, TreeHoldsTheConsoleWordsSortedWithTheirKinds) {
    const CmdType* root = editor.Root();
    EXPECT_EQ(root->name, "Top Level of Command Tree");
    const std::vector<const CmdType*> top = children(root);
    ASSERT_EQ(top.size(), 51u);
    std::size_t nodes = 0;
    for (const CmdType* word : top) {
        const std::vector<const CmdType*> below = children(word);
        nodes += 1 + below.size();
        for (std::size_t i = 1; i < below.size(); ++i)
            EXPECT_LT(below[i - 1]->name, below[i]->name) << word->name;
        for (const CmdType* c : below) {
            EXPECT_EQ(c->firstChild, nullptr) << c->name;
            EXPECT_TRUE(c->help.empty());
        }
    }
    EXPECT_EQ(nodes, 408u);
    EXPECT_EQ(top.front()->name, "add");
    EXPECT_EQ(top.back()->name, "version");
    for (std::size_t i = 1; i < top.size(); ++i)
        EXPECT_LT(top[i - 1]->name, top[i]->name);

    struct Kind {
        const char* parent;
        const char* word;
        bool standAlone;
    };
    const Kind kinds[] = {
        {nullptr, "slot", false},      {nullptr, "ssdpd", false},       {nullptr, "show", true},
        {"ctrl", "slot", false},       {"ctrl", "all", true},           {"create", "ssdpathora", false},
        {"modify", "ssdpathora", false}, {"modify", "forced", true},    {"help", "ssdpd", true},
        {"target", "controller", true}, {"set", "target", true},        {"set", "view", false},
    };
    for (const Kind& k : kinds) {
        const CmdType* parent = k.parent ? child(root, k.parent) : root;
        ASSERT_NE(parent, nullptr) << k.parent;
        const CmdType* node = child(parent, k.word);
        ASSERT_NE(node, nullptr) << k.word;
        EXPECT_EQ(node->standAlone, k.standAlone) << k.word;
    }
    EXPECT_EQ(children(child(root, "help")).size(), 85u);
    EXPECT_EQ(children(child(root, "modify")).size(), 83u);
    EXPECT_TRUE(children(child(root, "exit")).empty());
}

TEST_F(Completion, TabCompletesTheLastWord) {
    struct TabCase {
        const char* line;
        std::string after;
        int matches;
        long beeps;
    };
    const TabCase cases[] = {
        {"sho", "show ", 1, 0},
        {"ctrl sl", "ctrl slot=", 1, 0},
        {"ctrl s", "ctrl s", 2, 1},
        {"ctrl slot=1 sh", "ctrl slot=1 show ", 1, 0},
        {"show", "show", 0, 1},
        {"SHO", "SHO", 0, 1},
        {"", "", 0, 0},
        {"xyz", "xyz", 0, 1},
        {"ctrl   sl", "ctrl slot=", 1, 0},
        {"ctrl all", "ctrl all", 0, 1},
        {"ctrl slot=1 ssd", "ctrl slot=1 ssdpd ", 1, 0},
        {"set", "set", 0, 1},
        {"setm", "setmasterkey", 2, 1},
        {"exit", "exit", 0, 0},
        {"ctrl slot=1 modify ssdp", "ctrl slot=1 modify ssdpathora=", 1, 0},
        {"ctrl slot=1 create ssdp", "ctrl slot=1 create ssdpathora=", 1, 0},
    };
    for (const TabCase& c : cases) {
        terminal.output.clear();
        std::string line = c.line;
        EXPECT_EQ(editor.TabComplete(line, nullptr), c.matches) << c.line;
        EXPECT_EQ(line, c.after) << c.line;
        EXPECT_EQ(beeps(), c.beeps) << c.line;
    }
}

TEST_F(Completion, OneBlankMatchesEveryTopLevelWord) {
    std::string line = " ";
    EXPECT_EQ(editor.TabComplete(line, nullptr), 51);
    EXPECT_EQ(line, "");
    line = " ";
    EXPECT_FALSE(editor.DoubleTabComplete(line, nullptr));
}

TEST_F(Completion, TabInTheMiddleCompletesTheWordAtThePosition) {
    std::string line = "ctrl sl all show";
    unsigned position = 7;
    EXPECT_EQ(editor.TabComplete(line, &position), 1);
    EXPECT_EQ(line, "ctrl slot= all show");
    EXPECT_EQ(position, 10u);

    // The rest of the word after the position is dropped.
    line = "sho xyz";
    position = 2;
    EXPECT_EQ(editor.TabComplete(line, &position), 1);
    EXPECT_EQ(line, "show  xyz");
    EXPECT_EQ(position, 5u);
}

TEST_F(Completion, DoubleTabListsTheChoices) {
    std::string line = "ctrl s";
    EXPECT_TRUE(editor.DoubleTabComplete(line, nullptr));
    EXPECT_EQ(terminal.output, "\a\n[ serialnumber | slot ]\n");

    // Single Tab compares case exactly; the listing compares lower-cased.
    terminal.output.clear();
    line = "CTRL s";
    EXPECT_TRUE(editor.DoubleTabComplete(line, nullptr));
    EXPECT_EQ(terminal.output.substr(terminal.output.find('\n')), "\n[ serialnumber | slot ]\n");

    const char* const nothingListed[] = {"sho", "xyz", "", "ctrl sl"};
    for (const char* text : nothingListed) {
        terminal.output.clear();
        line = text;
        EXPECT_FALSE(editor.DoubleTabComplete(line, nullptr)) << text;
        EXPECT_EQ(terminal.output.find('['), std::string::npos) << text;
    }
}

TEST_F(Completion, FindHelpGivesTheRootMessageOrTheChoices) {
    std::string line = "xyz";
    EXPECT_EQ(editor.FindHelp(line), 0);
    EXPECT_EQ(terminal.output, "\a" + kRootHelp);

    terminal.output.clear();
    line = "ctrl s";
    EXPECT_NE(editor.FindHelp(line), 0);
    EXPECT_EQ(terminal.output, "\a\a\n[ serialnumber | slot ]\n");

    terminal.output.clear();
    line = "sho";
    EXPECT_EQ(editor.FindHelp(line), 0);
    EXPECT_EQ(line, "show ");
    EXPECT_EQ(terminal.output, "\a");
}

TEST_F(Completion, KeysOfTheEditor) {
    struct KeyCase {
        const char* name;
        std::vector<std::string> bursts;
        std::string line;
        std::string output;
    };
    const KeyCase cases[] = {
        {"tab", {"s", "h", "o", "\t", "\r"}, "show ", "=> sho\b \b\b \b\b \bshow \n"},
        {"tab twice after a completion", {"c", "t", "r", "l", " ", "s", "l", "\t", "\t", "\r"}, "ctrl slot=",
         "=> ctrl sl" "\b \b\b \b\b \b\b \b\b \b\b \b\b \b" "ctrl slot=" "\a" "\n"},
        {"double tab lists", {"c", "t", "r", "l", " ", "s", "\t", "\t", "\r"}, "ctrl s",
         "=> ctrl s" "\a" "\b \b\b \b\b \b\b \b\b \b\b \b" "ctrl s" "\a" "\n[ serialnumber | slot ]\n" "=> ctrl s" "\n"},
        {"f1 lists", {"c", "t", "r", "l", " ", "s", "\x1b[11~", "\r"}, "ctrl s",
         "=> ctrl s" "\b \b\b \b\b \b\b \b\b \b\b \b" "\b \b\b \b\b \b" "\a\a\n[ serialnumber | slot ]\n" "=> ctrl s"
         "\n"},
        {"f1 without help", {"x", "\x1b[11~", "\r"}, "x", "=> x" "\b \b" "\b \b\b \b\b \b" "\a" + kRootHelp + "=> x\n"},
    };
    for (const KeyCase& c : cases) {
        ScriptedTerminal keys;
        for (const std::string& burst : c.bursts)
            keys.Burst(burst);
        CmdLineProcessor withTree(keys);
        VEKSCL_PRIVATE::AddCommandWords(withTree);
        EXPECT_EQ(withTree.GetCmd(), c.line) << c.name;
        EXPECT_EQ(keys.output, c.output) << c.name;
    }
}

TEST_F(Completion, ADuplicateWordEndsTheProcess) {
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            CmdLineProcessor own;
            own.AppendCmd(nullptr, "show", true, nullptr, nullptr);
            own.AppendCmd(nullptr, "show", true, nullptr, nullptr);
        },
        ::testing::ExitedWithCode(1),
        "\nDebug - Error show is not unique subcommand of Top Level of Command Tree\\.\nCommand tree could not be "
        "built\\.\n");
}

} // namespace
