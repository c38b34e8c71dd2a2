#include "cli/console/CmdLineProcessor.h"

#include <cstdlib>

#include "cli/language/CLIHelpers.h"

namespace VEKSCL_PRIVATE {

namespace {

const char* const kRootName = "Top Level of Command Tree";
const char* const kRootHelp =
    "\nInvalid or Incomplete Command - No help available. Try using Tab Completion or the HELP command.";
// Stands in a row of the word table for the branded SSD bypass keyword.
const char* const kBrandedKeyword = "@ssdbypass";

struct CommandWords {
    const char* word;
    const char* children;
};
const CommandWords kCommandWords[] = {
#define VEK_COMMAND_WORDS(word, children) {word, children},
#include "cli/console/CommandTree.def"
#undef VEK_COMMAND_WORDS
};

bool beginsWith(const std::string& name, const std::string& start) { return name.compare(0, start.size(), start) == 0; }

// The children of the node whose names begin with the text, in list order.
std::vector<const CmdType*> childrenBeginningWith(const CmdType& node, const std::string& start) {
    std::vector<const CmdType*> matches;
    for (const CmdType* child = node.firstChild; child; child = child->nextSibling)
        if (beginsWith(child->name, start))
            matches.push_back(child);
    return matches;
}

// Adds one word of the table: "=" at its end makes it a keyword with a value.
CmdType* appendWord(CmdLineProcessor& editor, CmdType* parent, std::string word) {
    const bool standAlone = word.empty() || word.back() != '=';
    if (!standAlone)
        word.pop_back();
    if (word == kBrandedKeyword)
        word = CLI_HELPERS::SSD_BYPASS_KEYWORD;
    return editor.AppendCmd(parent, word.c_str(), standAlone, nullptr, nullptr);
}

} // namespace

void CmdLineProcessor::CreateCommands() {
    m_nodes.emplace_back();
    m_root = &m_nodes.back();
    m_root->name = kRootName;
    m_root->help = kRootHelp;
    PropagateSynonyms(m_root);
}

CmdType* CmdLineProcessor::AppendCmd(CmdType* parent, const char* name, bool standAlone, CmdType* synonym,
                                     const char* help) {
    if (!parent)
        parent = m_root;
    const std::string word = name ? name : "";
    CmdType** link = &parent->firstChild;
    while (*link && (*link)->name < word)
        link = &(*link)->nextSibling;
    if (*link && (*link)->name == word) {
        write("\nDebug - Error " + word + " is not unique subcommand of " + parent->name + ".\n" +
              "Command tree could not be built.\n");
        m_terminal.Flush();
        std::exit(1);
    }
    m_nodes.emplace_back();
    CmdType* node = &m_nodes.back();
    node->name = word;
    node->help = help ? help : "";
    node->synonym = synonym;
    node->standAlone = standAlone;
    node->nextSibling = *link;
    *link = node;
    return node;
}

void CmdLineProcessor::PropagateSynonyms(CmdType* node) {
    for (CmdType* child = node->firstChild; child; child = child->nextSibling) {
        if (child->synonym)
            child->firstChild = child->synonym->firstChild;
        if (child->firstChild)
            PropagateSynonyms(child);
    }
}

CmdType* CmdLineProcessor::IsTopLevelCmd(const std::string& word) const {
    const std::string name = word.substr(0, word.find('='));
    for (CmdType* child = m_root->firstChild; child; child = child->nextSibling)
        if (child->name == name)
            return child;
    return nullptr;
}

CmdType* CmdLineProcessor::SetCmdsStart(int index, const std::vector<std::string>& words) const {
    if (index < 0 || !m_root->firstChild)
        return m_root;
    for (int i = index < static_cast<int>(words.size()) ? index : static_cast<int>(words.size()) - 1; i >= 0; --i)
        if (CmdType* node = IsTopLevelCmd(words[static_cast<std::size_t>(i)]))
            return node;
    return m_root;
}

int CmdLineProcessor::TabComplete(std::string& line, unsigned* position) {
    std::string text = line;
    std::string rest;
    if (position && *position < line.size()) {
        text = line.substr(0, *position);
        const std::string::size_type blank = line.find(' ', *position);
        if (blank != std::string::npos) {
            *position = static_cast<unsigned>(blank);
            rest = line.substr(blank);
        } else {
            rest = line.substr(*position);
        }
    }
    std::vector<std::string> words = CLI_HELPERS::cli_split(text, true, ' ');
    if (words.empty())
        return 0;
    const CmdType* context = SetCmdsStart(static_cast<int>(words.size()) - 1, words);
    if (!context->firstChild)
        return 0;
    std::string& last = words.back();
    const std::vector<const CmdType*> matches = childrenBeginningWith(*context, last);
    if (matches.empty()) {
        beep();
        return 0;
    }
    if (matches.size() == 1) {
        const CmdType& match = *matches.front();
        if (StringCompareIgnoreCase(last, match.name) != 0)
            GetChar(1);
        last = match.name + (match.standAlone ? " " : "=");
    } else {
        std::string common = matches.front()->name;
        for (const CmdType* match : matches) {
            std::string::size_type same = 0;
            while (same < common.size() && same < match->name.size() && common[same] == match->name[same])
                ++same;
            common.resize(same);
        }
        if (common.size() > last.size()) {
            GetChar(1);
            last = common;
        }
        beep();
    }
    std::string joined;
    for (std::size_t i = 0; i < words.size(); ++i)
        joined += (i ? " " : "") + words[i];
    if (position)
        *position = static_cast<unsigned>(joined.size());
    line = joined + rest;
    return static_cast<int>(matches.size());
}

bool CmdLineProcessor::DoubleTabComplete(std::string& line, unsigned* position) {
    if (TabComplete(line, position) == 0)
        return false;
    std::vector<std::string> words = CLI_HELPERS::cli_split(line, false, ' ');
    if (words.empty())
        return false;
    for (std::string& word : words)
        MakeLower(word);
    const CmdType* context = SetCmdsStart(static_cast<int>(words.size()) - 1, words);
    if (!context->firstChild)
        return false;
    const std::vector<const CmdType*> names = childrenBeginningWith(*context, words.back());
    if (names.size() < 2)
        return false;
    std::string listing = "[ ";
    for (std::size_t i = 0; i < names.size(); ++i)
        listing += (i ? " | " : "") + names[i]->name;
    listing += " ]";
    MakeLower(listing);
    write("\n" + listing + "\n");
    return true;
}

int CmdLineProcessor::FindHelp(std::string& line) {
    if (TabComplete(line, nullptr) == 0) {
        write("\n" + m_root->help + "\n");
        return 0;
    }
    return DoubleTabComplete(line, nullptr) ? 1 : 0;
}

void AddCommandWords(CmdLineProcessor& editor) {
    for (const CommandWords& row : kCommandWords) {
        CmdType* parent = appendWord(editor, nullptr, row.word);
        for (const std::string& child : CLI_HELPERS::cli_split(row.children, false, ' '))
            appendWord(editor, parent, child);
    }
}

} // namespace VEKSCL_PRIVATE
