// What the console teaches, it accepts: every example and syntax keyword of
// the help topics, every completion word and every keyword a hint names is
// typed back into vekcli-sim on a scenario that has the feature, and must
// reach the handler that reads it, unless it is in the short lists below,
// each entry with the reason the word stays as the console shows it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

// The tables the console itself is built from.
struct TopicRow {
    const char* keywords;
    const char* description;
    const char* examples;
    const char* targetText;
    const char* command;
    const char* parameters;
    const char* extraExamples;
};
const TopicRow kTopics[] = {
#define VEK_HELP_TOPIC(keywords, description, examples, targetText, command, parameters, extraExamples) \
    {keywords, description, examples, targetText, command, parameters, extraExamples},
#include "cli/help/HelpTopics.def"
#undef VEK_HELP_TOPIC
};

struct TreeRow {
    const char* word;
    const char* children;
};
const TreeRow kTree[] = {
#define VEK_COMMAND_WORDS(word, children) {word, children},
#include "cli/console/CommandTree.def"
#undef VEK_COMMAND_WORDS
};

enum WordClass { COMMAND, TARGET, UNSETTABLE, KEYWORD };
struct VocabularyRow {
    WordClass wordClass;
    const char* text;
};
// The branded keyword row is not read here: only the action words are.
const char* const SSD_BYPASS = "";
const VocabularyRow kVocabulary[] = {
#define VEK_WORD(wordClass, text) {wordClass, text},
#include "cli/language/CommandVocabulary.def"
#undef VEK_WORD
};

const std::string kSimData = std::string(VEK_SOURCE_DIR) + "/tests/data/sim/";

bool isAction(const std::string& word) {
    for (const VocabularyRow& row : kVocabulary)
        if (row.wordClass == COMMAND && word == row.text)
            return true;
    return false;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : " ") + p;
    return out;
}

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Where a word is typed back: the scenario and the target of each kind on it.
struct Site {
    std::string scenario;
    std::map<std::string, std::string> targets;  // kind -> target words
};

// The site of a command: by its first keyword where only some controllers
// have the feature, else by its action.
const Site& siteFor(const std::string& action, const std::string& keyword = "") {
    static const std::map<std::string, Site> features = {
        // Drive usages are read on a controller with the per-usage policy.
        {"drivewritecache", {"modify-maintenance.json", {{"controller", "ctrl slot=0"}}}}};
    const auto feature = features.find(keyword);
    if (feature != features.end())
        return feature->second;
    static const Site general = {"port-settings.json",
                                 {{"controller", "ctrl slot=2"},
                                  {"array", "ctrl slot=2 array A"},
                                  {"logicaldrive", "ctrl slot=2 ld 1"},
                                  {"physicaldrive", "ctrl slot=2 pd 1I:1:1"},
                                  {"port", "ctrl slot=2 port 1I"},
                                  {"enclosure", "ctrl slot=2 enclosure 1I:1"}}};
    static const Site creation = {"ssd-caching.json",
                                  {{"controller", "ctrl slot=3"},
                                   {"array", "ctrl slot=3 array A"},
                                   {"logicaldrive", "ctrl slot=3 ld 1"},
                                   {"physicaldrive", "ctrl slot=3 pd 1I:1:3"}}};
    static const Site encryption = {"encryption-setup.json",
                                    {{"controller", "ctrl slot=0"},
                                     {"array", "ctrl slot=0 array A"},
                                     {"logicaldrive", "ctrl slot=0 ld 1"},
                                     {"physicaldrive", "ctrl slot=0 pd 1I:1:1"}}};
    static const std::set<std::string> encrypting = {
        "clearencryptionconfig", "enableencryption", "encode",         "expresslocalencryption", "import",
        "login",                 "logout",           "recoverpassword", "rekey",                 "removectrlpasswd",
        "rescankeys",            "setctrlpasswd",    "setmasterkey",    "setmasterkeycache",     "setpasswd",
        "setrecoveryparams"};
    if (action == "create")
        return creation;
    return encrypting.count(action) ? encryption : general;
}

// The kind a target word names, or "" for a word that is no target kind.
std::string kindOf(const std::string& word) {
    static const std::map<std::string, std::string> kinds = {
        {"array", "array"},           {"ld", "logicaldrive"},          {"logicaldrive", "logicaldrive"},
        {"pd", "physicaldrive"},      {"physicaldrive", "physicaldrive"}, {"ssdpd", "physicaldrive"},
        {"ssdphysicaldrive", "physicaldrive"}, {"port", "port"},        {"enclosure", "enclosure"},
        {"enc", "enclosure"}};
    const auto k = kinds.find(lowered(word));
    return k == kinds.end() ? "" : k->second;
}

// One command line to type, and where.
struct Probe {
    std::string source;  // what taught it
    std::string scenario;
    std::string line;
    std::string word;    // the word whose refusal is looked for; empty: any
    std::string hint;    // a hint the line must not give back
};

// Why the console refused a word before a handler read it; empty when no
// handler refused it.
std::string refusal(const std::string& out, const std::string& word, bool modify, const std::string& hint = "") {
    if (!hint.empty() && out.find(hint) != std::string::npos)
        return "the same hint again";
    const std::string quoted = word.empty() ? "" : "\"" + word;
    // The syntax checker quotes the word as the console lower-cased it.
    if (lowered(out).find("syntax error at " + lowered(quoted)) != std::string::npos)
        return "syntax error";
    if (out.find("Invalid command.") != std::string::npos)
        return "invalid command";
    if (out.find((word.empty() ? "" : quoted + "\"") + "  See help for usage.") != std::string::npos)
        return "not read by the handler";
    if (modify && out == "\nError: Invalid parameters.\n\n")
        return "no handler for the keyword";
    if (out.find("No help content matches the search criteria") != std::string::npos)
        return "no help topic";
    if (out.find("The controller must be identified by") != std::string::npos)
        return "no target form";
    return "";
}

// Words that stay as the console shows them although no handler reads them
// in the form shown, each with the reason.
struct Exception {
    const char* source;  // the probe's source begins with it
    const char* word;    // the probe's line holds it
    const char* reason;
};
const Exception kExceptions[] = {
    // Completion: the tree of words is fixed; these children of "modify",
    // "diag" and "setmasterkey" are read by no handler of that command.
    {"completion modify", "modify expand", "no modify keyword \"expand\"; arrays grow with \"add drives=\""},
    {"completion modify", "modify maxphyrate=", "no modify keyword \"maxphyrate\"; the rate limit is portmaxphyratelimit"},
    {"completion modify", "modify mctp=", "\"mctp\" is a value of outofband=, not a keyword"},
    {"completion modify", "modify pbsi=", "\"pbsi\" is a value of outofband=, not a keyword"},
    {"completion modify", "modify passthrough=", "no modify keyword \"passthrough\"; passthrough is a command"},
    {"completion modify", "modify serialnumber=", "serialnumber= selects a controller, it is no modify keyword"},
    {"completion diag", "diag rip=", "the diagnostics command reads \"ris\", never \"rip\""},
    {"completion setmasterkey", "setmasterkey masterkeycache=",
     "setmasterkey reads only masterkey; the cache is set with setmasterkeycache"},
    {"completion setmasterkey", "setmasterkey retrycnt=",
     "setmasterkey reads only masterkey; the retries are set with setmasterkeycache"},
    {"completion setmasterkey", "setmasterkey retryinterval=",
     "setmasterkey reads only masterkey; the retries are set with setmasterkeycache"},
    {"completion passthrough", "passthrough", "the tree offers cdb, file, length and type without \"=\"; passthrough "
                                               "reads each with a value"},
    {"completion help", "help help", "no help topic carries the word \"help\""},
    {"completion help", "help quit", "no help topic carries the word \"quit\""},
    // Hints that name a setting by its attribute: the keyword table has no
    // word for these attributes, and a text it lacks comes back unchanged.
    {"hint rightphys", "ATTR_NAME_RIGHT_PHYS_ENABLED", "no keyword-table row for the attribute"},
    {"hint wfcr", "ATTR_NAME_WAIT_FOR_CACHE_ROOM", "no keyword-table row for the attribute"},
    {"hint maxlureadcmds", "ATTR_NAME_MAX_LU_READ_COMMANDS", "no keyword-table row for the attribute"},
    {"hint maxluwritecmds", "ATTR_NAME_MAX_LU_WRITE_COMMANDS", "no keyword-table row for the attribute"},
    // The consent is read as "accept" (or "eula"); the refusal names the
    // certificate wording's word, and "accept=yes" is the advice it gives.
    {"hint certificate", "certificate=yes", "the consent is read as accept or eula; the text names the wording"},
    // The confirmation's own text; the keyword is portmaxphyratelimit.
    {"hint portmaxphyratelimit", "portphyratelimit=", "the confirmation's text, not a keyword"},
    // Help syntax lines whose command text is no command of the parser: the
    // handlers read these words after "modify" or as a command of their own.
    {"syntax sanitizelock", "sanitizelock", "the topic's command is \"sanitizelock\"; the modify handler reads it"},
    {"syntax rightphys", "rightphys", "the topic's command is \"rightphys\"; the modify handler reads it"},
    {"syntax modify removectrlpasswd", "removectrlpasswd",
     "removectrlpasswd is a command of its own, as the topic's examples type it"},
    {"syntax create modify", "create modify",
     "the topic names both commands that read volatileencryptionkeys; each reads it on its own"},
    {"syntax unlockvolumes", "unlockvolumes", "unlockvolumes is a modify keyword, as the topic's examples type it"},
    {"syntax modify", "array A modify sparetype", "sparetype takes a value, as the topic's example types it"},
    {"syntax ", "slot=2 readcache=", "the topic has no command word; its example types readcache after modify"},
    {"syntax ", "slot=2 fwlock=", "the line shows the keyword alone; the topic's examples type it after modify"},
    // The generic help page lists "help eula"; no topic carries the keyword.
    {"generic help", "help eula", "no help topic has the keyword eula; the topics say 'eula' or 'accept'"},
    // The chassis name is no form of the target grammar.
    {"example", "ch=", "the target grammar has no chassis-name form"},
    // Run without the line editor "set target" goes on to the parser.
    {"example", "set target", "the console takes \"set target\" only at its interactive line editor"},
};

// The probe's line holds the exception's words, not as the start of a
// longer word.
bool holds(const std::string& line, const std::string& text) {
    for (std::size_t at = line.find(text); at != std::string::npos; at = line.find(text, at + 1)) {
        const std::size_t end = at + text.size();
        if (end == line.size() || text.back() == '=' || !std::isalnum(static_cast<unsigned char>(line[end])))
            return true;
    }
    return false;
}

const Exception* exceptionFor(const Probe& probe) {
    for (const Exception& e : kExceptions)
        if (probe.source.compare(0, std::string(e.source).size(), e.source) == 0 && holds(probe.line, e.word))
            return &e;
    return nullptr;
}

class KeywordSpelling : public Console {
protected:
    // Runs the probes of one scenario a dozen to a console run, each
    // followed by "version", whose fixed block separates their outputs; a
    // few runs at a time, each with a lock folder of its own and no state
    // kept. A refused word must be listed, and a listed one still refused.
    void expectReached(const std::vector<Probe>& probes) {
        std::vector<std::vector<const Probe*>> chunks;
        std::map<std::string, unsigned int> open;  // scenario -> chunk being filled
        for (const Probe& p : probes) {
            const auto at = open.find(p.scenario);
            if (at == open.end() || chunks[at->second].size() == 12) {
                open[p.scenario] = static_cast<unsigned int>(chunks.size());
                chunks.push_back({});
            }
            chunks[open[p.scenario]].push_back(&p);
        }
        const unsigned int width = 6;
        for (unsigned int first = 0; first < chunks.size(); first += width) {
            std::vector<Started> runs;
            for (unsigned int i = first; i < chunks.size() && i < first + width; ++i)
                runs.push_back(start(chainOf(chunks[i]), optionsFor(*chunks[i].front(), i - first)));
            for (unsigned int i = first; i < chunks.size() && i < first + width; ++i) {
                std::vector<std::string> outs = split(finish(runs[i - first]).out);
                // A run cut short (exit on error, say): its probes run alone.
                if (outs.size() != chunks[i].size()) {
                    outs.clear();
                    for (const Probe* p : chunks[i]) {
                        Started alone = start(words(p->line), optionsFor(*p, 0));
                        outs.push_back(finish(alone).out);
                    }
                }
                for (unsigned int j = 0; j < outs.size(); ++j)
                    check(*chunks[i][j], outs[j]);
            }
        }
    }

    // Forgets what earlier runs changed (a state file belongs to one scenario).
    void fresh() {
        ::unlink((m_dir + "/state.json").c_str());
        ::unlink((m_dir + "/state.json.lock").c_str());
    }

private:
    Options optionsFor(const Probe& probe, unsigned int slot) {
        const std::string locks = m_dir + "/locks" + std::to_string(slot);
        ::mkdir(locks.c_str(), 0700);
        Options options;
        options.withState = false;
        options.scenario = kSimData + probe.scenario;
        options.directory = m_dir;
        // A line that asks for a password reads an empty input; no run may hang.
        options.prefix = kWithinSeconds;
        options.environment.push_back({"VEKCLI_SIM_LOCKS", locks});
        return options;
    }
    static std::vector<std::string> chainOf(const std::vector<const Probe*>& chunk) {
        std::vector<std::string> args;
        for (const Probe* p : chunk) {
            for (const std::string& w : words(p->line))
                args.push_back(w);
            args.insert(args.end(), {";", "version", ";"});
        }
        args.pop_back();
        return args;
    }
    static std::vector<std::string> split(const std::string& out) {
        std::vector<std::string> pieces;
        std::size_t from = 0;
        for (std::size_t at; (at = out.find(kVersionBlock, from)) != std::string::npos; from = at + kVersionBlock.size())
            pieces.push_back(out.substr(from, at - from));
        return pieces;
    }
    static void check(const Probe& p, const std::string& out) {
        const std::string why = refusal(out, p.word, p.line.find(" modify ") != std::string::npos, p.hint);
        const Exception* listed = exceptionFor(p);
        if (listed)
            EXPECT_NE(why, "") << p.source << ": " << p.line << " is listed (" << listed->reason
                               << ") but reaches its handler:\n"
                               << out;
        else
            EXPECT_EQ(why, "") << p.source << ": " << p.line << " on " << p.scenario << "\n" << out;
    }
};

// An example line with its target replaced by the site's target of the
// same kind; the controller selector is kept when it is not a slot.
Probe exampleProbe(const std::string& source, std::string line) {
    if (line.compare(0, 3, "=> ") == 0)
        line = line.substr(3);
    std::vector<std::string> w = words(line);
    if (!w.empty() && w[0] == "vekcli")
        w.erase(w.begin());
    unsigned int action = 0;
    while (action < w.size() && !isAction(lowered(w[action])))
        ++action;
    const std::string verb = action < w.size() ? lowered(w[action]) : "";
    const std::string keyword = action + 1 < w.size() ? lowered(w[action + 1].substr(0, w[action + 1].find('='))) : "";
    const Site& site = siteFor(verb, keyword);
    std::string kind = "controller";
    bool slot = false;
    for (unsigned int i = 0; i < action; ++i) {
        if (lowered(w[i]).compare(0, 5, "slot=") == 0)
            slot = true;
        const std::string k = kindOf(w[i]);
        if (!k.empty() && i + 1 < action && lowered(w[i + 1]) != "all")
            kind = k;
    }
    const auto target = site.targets.find(kind);
    std::vector<std::string> rest(w.begin() + action, w.end());
    if (slot && target != site.targets.end())
        line = target->second + " " + joined(rest);
    else
        line = joined(w);
    return Probe{source, site.scenario, line, "", ""};
}

bool isCommandLine(const std::string& line) {
    const std::vector<std::string> w = words(line);
    if (w.empty() || w[0] == "#" || line.find("   = ") != std::string::npos ||
        line.find("= ") != std::string::npos)
        return false;
    for (const std::string& word : w)
        if (isAction(lowered(word)))
            return true;
    return false;
}

TEST_F(KeywordSpelling, EveryHelpExampleReachesItsHandler) {
    std::vector<Probe> probes;
    for (const TopicRow& topic : kTopics)
        for (const char* block : {topic.examples, topic.extraExamples}) {
            std::istringstream in(block);
            for (std::string line; std::getline(in, line);)
                if (isCommandLine(line))
                    probes.push_back(exampleProbe("example", line));
        }
    ASSERT_FALSE(probes.empty());
    expectReached(probes);
}

// The keywords of a syntax line: "name=" before a value, and bracketed
// value-less words.
std::vector<std::pair<std::string, bool>> syntaxKeywords(const std::string& parameters) {
    std::vector<std::pair<std::string, bool>> found;
    static const std::regex keyword("([a-z0-9]+)(=?)");
    const std::string text = parameters;
    for (std::sregex_iterator m(text.begin(), text.end(), keyword), end; m != end; ++m) {
        const std::string name = (*m)[1];
        const bool withValue = (*m)[2] == "=";
        const std::size_t at = static_cast<std::size_t>(m->position(0));
        const char before = at ? text[at - 1] : ' ';
        const char after = at + m->length(0) < text.size() ? text[at + m->length(0)] : ' ';
        // "[datald]=#" is the keyword datald with a value.
        const bool bracketedValue = before == '[' && after == ']' && at + m->length(0) + 1 < text.size() &&
                                    text[at + m->length(0) + 1] == '=';
        if (withValue ? (before == '[' || before == ' ' || before == '\n' || before == ']')
                      : (before == '[' && after == ']'))
            found.push_back({name, withValue || bracketedValue});
    }
    return found;
}

// The command lines of a block of examples.
std::vector<std::string> commandLines(const char* block) {
    std::vector<std::string> lines;
    std::istringstream in(block);
    for (std::string line; std::getline(in, line);)
        if (isCommandLine(line))
            lines.push_back(line);
    return lines;
}

bool typedIn(const std::vector<std::string>& lines, const std::string& keyword) {
    for (const std::string& line : lines)
        for (const std::string& w : words(lowered(line)))
            if (w == keyword || w.compare(0, keyword.size() + 1, keyword + "=") == 0)
                return true;
    return false;
}

std::vector<std::string> on(const std::string& line) { return words(line); }

// The SSD bypass keyword is one word wherever it is read or named: create
// and modify read "ssdpathora" beside "ssdiobypass" on every controller,
// and the branded controller names it and its feature "SSD Pathora".
TEST_F(KeywordSpelling, TheBypassKeywordIsOneWordOnEveryRoad) {
    const std::string bypassOptions = "\nAvailable options are:\n   enable (default value)\n\n";
    expectRuns({{on("ctrl slot=4 array A modify ssdpathora=?"), bypassOptions, 0},
                {on("ctrl slot=4 array A modify ssdpathora=enable"), "", 0},
                {on("ctrl slot=4 array A create type=ld ssdpathora=?"),
                 "Available options are:\n   disable\n   enable (default value)\n", 0},
                {on("ctrl slot=4 array B create type=ld size=100 ssdpathora=enable forced"),
                 "Invalid parameters. ssdiobypass - Ignoring\n", 0}},
               kSimData + "acceleration.json");
    fresh();
    expectRuns({{on("ctrl slot=3 create type=ld drives=1I:1:3 ssdpathora=disable"), "", 0}},
               kSimData + "ssd-caching.json");
    fresh();
    const std::string bogus = "\nError: \"ssdpathora=bogus\" is not a valid option for array A\n" + bypassOptions;
    expectRuns({{on("ctrl slot=4 array A modify ssdiobypass=bogus"), bogus, 1},
                {on("ctrl slot=4 array A modify ssdpathora=bogus"), bogus, 1},
                {on("ctrl slot=4 array B create type=ld size=100 ssdiobypass=enable forced"),
                 "Invalid parameters. ssdpathora - Ignoring\n", 0},
                {on("ctrl slot=4 array A modify ssdpathora=enable"), "", 0},
                {on("ctrl slot=4 ld 1 modify caching=enable"),
                 "Warning: Caching cannot be enabled on this logical drive because the SSD Pathora feature is "
                 "currently enabled on the array. - Ignoring caching=enable\n",
                 0}},
               kSimData + "acceleration-branded.json");
    Options branded;
    branded.scenario = kSimData + "acceleration-branded.json";
    const Outcome shown = run(on("ctrl slot=4 array A show"), branded);
    EXPECT_NE(shown.out.find("\n      Pathora: enable\n"), std::string::npos) << shown.out;
    const Outcome help = run(on("help ssdpathora"), branded);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("<target> modify [ssdpathora=enable|disable]\n   This feature can be modified using the "
                            "'ssdpathora' or 'ssdiobypass keyword."),
              std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("   controller slot=1 array A modify ssdpathora=enable\n"), std::string::npos);
}

// Create picks the drives the drives text and the drive type stand for, so
// the advice to give a drive type on mixed drives can be followed.
TEST_F(KeywordSpelling, CreateOnMixedDrivesFollowsTheDriveTypeAdvice) {
    const std::string unassigned = "      physicaldrive 1I:1:1 (port 1I:box 1:bay 1, SAS HDD, 460 GB, OK)\n"
                                   "      physicaldrive 1I:1:2 (port 1I:box 1:bay 2, SAS HDD, 307 GB, OK)\n"
                                   "      physicaldrive 1I:1:3 (port 1I:box 1:bay 3, SAS HDD, 460 GB, OK)\n";
    expectRuns({{on("ctrl slot=4 create type=ld drives=all drivetype=?"),
                 "\nAvailable options are:\n   sas\n   sata\n\n", 0},
                {on("ctrl slot=4 create type=ld drives=all raid=0"),
                 "\nError: The array could not be created because drives of differing types were\n"
                 "       specified (e.g. you can't mix sas, sata, solid state sas (ss_sas), solid\n"
                 "       state sata (ss_sata), sata 4k (sata4k), sas 4k (sas4k), solid state sata\n"
                 "       4k (ss_sata4k), solid state sas 4k (ss_sas4k), etc). Use the \"drivetype\"\n"
                 "       parameter to specify drive type.\n\n",
                 1},
                {on("ctrl slot=4 create type=ld drives=all drivetype=sata raid=0"), "", 0}},
               kSimData + "unassigned-combine.json");
    Options options;
    options.scenario = kSimData + "unassigned-combine.json";
    const std::string config = run(on("ctrl slot=4 show config"), options).out;
    EXPECT_NE(config.find("   Array C (SATA, Unused Space: 2  MB)\n\n      logicaldrive 3 (238.42 GB, RAID 0, OK)\n\n"
                          "      physicaldrive 1I:1:4 (port 1I:box 1:bay 4, SATA HDD, 256 GB, OK)\n\n"
                          "   Unassigned\n\n" +
                          unassigned),
              std::string::npos)
        << config;
    // The SAS drives differ in size: the question, then with "forced" the array.
    expectRuns({{on("ctrl slot=4 create type=ld drives=all drivetype=sas raid=0"),
                 "\nWarning: To avoid wasting drive capacity, select physical drives that are the\n"
                 "         same size for the new array. Continue (y/n)?\n",
                 1},
                {on("ctrl slot=4 create type=ld drives=all drivetype=sas raid=0 forced"), "", 0}},
               kSimData + "unassigned-combine.json");
    const std::string after = run(on("ctrl slot=4 show config"), options).out;
    EXPECT_NE(after.find("   Array D (SAS, Unused Space: 0  MB)\n\n      logicaldrive 4 (858.31 GB, RAID 0, OK)\n\n" +
                         unassigned),
              std::string::npos)
        << after;
}

// The target words of a probe line: what stands before its action.
std::string targetOf(const std::string& line) {
    std::vector<std::string> w = words(line);
    unsigned int action = 0;
    while (action < w.size() && !isAction(lowered(w[action])))
        ++action;
    w.resize(action);
    return joined(w);
}

bool isTargetWord(const std::string& word) {
    for (const VocabularyRow& row : kVocabulary)
        if (row.wordClass == TARGET && word == row.text)
            return true;
    return word == "serialnumber";
}

// Each topic's syntax line typed as it shows it: the target of the topic's
// first example, the line's command words and its first keyword. Every other keyword of the line
// that no example of the topic types goes behind the command words (behind
// the first keyword too where that picks the modify handler); the typed
// ones are walked with their examples.
TEST_F(KeywordSpelling, EverySyntaxKeywordReachesItsHandler) {
    static const std::set<std::string> cacheVolume = {"datald", "writepolicy", "cachelinesize"};
    std::vector<Probe> probes;
    std::set<std::string> seen;
    for (const TopicRow& topic : kTopics) {
        std::string form = std::string(topic.command) == "target"
                               ? std::string(topic.parameters)
                               : std::string(topic.command) + " " + topic.parameters;
        form = form.substr(std::min(form.find_first_not_of(' '), form.size()));
        if (form.compare(0, 9, "<target> ") == 0)
            form = form.substr(9);
        // Placeholders and process options are no command lines.
        if (form.empty() || form[0] == '<' || form[0] == '-' || form.compare(0, 7, "vekcli ") == 0)
            continue;
        std::vector<std::string> commands;
        std::istringstream in(form);
        std::string plain;
        for (std::string w; in >> w && w.find_first_of("[=<") == std::string::npos;) {
            plain += (plain.empty() ? "" : " ") + w;
            if (!isTargetWord(w))
                commands.push_back(w);
        }
        std::vector<std::pair<std::string, bool>> keywords;
        for (const auto& k : syntaxKeywords(form.substr(plain.size())))
            if (!isTargetWord(k.first))
                keywords.push_back(k);
        const std::vector<std::string> examples = commandLines(topic.examples);
        const Probe first = examples.empty()
                                ? Probe{"", siteFor("").scenario, siteFor("").targets.at("controller"), "", ""}
                                : exampleProbe("", examples.front());
        if (keywords.empty() && commands.size() < 2)
            continue;
        const std::string action = commands.empty() ? "" : commands.front();
        if (keywords.empty())
            keywords.push_back({commands.back(), false}), commands.pop_back();
        const auto lead = keywords.front();
        const Site& site = siteFor(action, lead.first);
        std::string target = targetOf(first.line);
        if (target.find("slot=") == std::string::npos || first.scenario != site.scenario)
            target = site.targets.at("controller");
        for (const auto& k : keywords) {
            if (&k != &keywords.front() && typedIn(examples, k.first))
                continue;
            std::string line = target + (commands.empty() ? "" : " " + joined(commands));
            if (action == "create" && k.first != "type")
                line += std::string(" type=") + (cacheVolume.count(k.first) ? "ldcache" : "ld") + " drives=" +
                        (k.first == "drives" ? "?" : "1I:1:3");
            if (commands.size() == 1 && action == "modify" && k.first != lead.first)
                line += " " + lead.first + (lead.second ? "=?" : "");
            if (action != "create" || k.first != "drives")
                line += " " + k.first + (k.second ? "=?" : "");
            if (seen.insert(line).second)
                probes.push_back(Probe{"syntax " + joined(commands), site.scenario, line, "", ""});
        }
    }
    ASSERT_FALSE(probes.empty());
    expectReached(probes);
}

// The completion tree: each word below an action is typed after that
// action on a target the action works on ("=?" for a word that takes a
// value), each word below "help" is searched, and each action word below a
// target word is typed after a target of that kind. Target words below
// target words are walked as contexts of their own.
TEST_F(KeywordSpelling, EveryCompletionWordReachesItsHandler) {
    // The target each action works on, where it is not the controller.
    static const std::map<std::string, std::string> actionKinds = {
        {"add", "array"}, {"remove", "array"}, {"heal", "array"}, {"splitmirror", "array"}, {"encode", "logicaldrive"}};
    // Actions and show words that take no target.
    static const std::set<std::string> global = {"set", "clear", "show exitonerror", "show target", "show view"};
    // Words that another word of the same command must come before: the
    // handler that reads them is picked by that word.
    static const std::map<std::string, std::string> leads = {
        {"modify eula", "encryption=on"},
        {"modify localkeymanagermode", "encryption=on"},
        {"modify masterkey", "encryption=on"},
        {"modify mixedvolumes", "encryption=on"},
        {"modify forced", "rebuildpriority=?"},
        {"modify ctrlpassword", "unlockvolumes"},
        {"modify erasepattern", "erase"},
        {"modify unrestricted", "erase"},
        {"modify duration", "led=on"},
        {"add sparetype", "spares=?"},
        {"setmasterkeycache retrycnt", "masterkeycache=?"},
        {"setmasterkeycache retryinterval", "masterkeycache=?"}};
    // The target of each kind a context word names.
    static const std::map<std::string, std::string> contexts = {
        {"controller", "controller"}, {"ctrl", "controller"},      {"slot=", "controller"},  {"array", "array"},
        {"ld", "logicaldrive"},        {"logicaldrive", "logicaldrive"}, {"pd", "physicaldrive"},
        {"physicaldrive", "physicaldrive"}, {"ssdpd=", "physicaldrive"}, {"ssdphysicaldrive", "physicaldrive"},
        {"enc", "enclosure"},          {"enclosure", "enclosure"}};
    std::vector<Probe> probes;
    for (const TreeRow& row : kTree) {
        const std::string context = row.word;
        for (std::string child : words(row.children)) {
            if (child.compare(0, 10, "@ssdbypass") == 0)
                child = "ssdpathora" + child.substr(10);
            const bool withValue = child.back() == '=';
            const std::string name = withValue ? child.substr(0, child.size() - 1) : child;
            const std::string typed = name + (withValue ? "=?" : "");
            const std::string source = "completion " + context;
            if (context == "help") {
                probes.push_back(Probe{source, siteFor("").scenario, "help " + name, "", ""});
            } else if (isAction(context) && (withValue || (!isTargetWord(name) && name != "ctrl"))) {
                const Site& site = siteFor(context, name);
                const auto kind = actionKinds.find(context);
                std::string line = global.count(context) || global.count(context + " " + name) ? context
                                                         : site.targets.at(kind == actionKinds.end() ? "controller"
                                                                                                     : kind->second) +
                                                               " " + context;
                if (context == "create" && name != "type")
                    line += std::string(" type=") +
                            (name == "datald" || name == "writepolicy" || name == "cachelinesize" ? "ldcache" : "ld");
                const auto lead = leads.find(context + " " + name);
                if (lead != leads.end())
                    line += " " + lead->second;
                probes.push_back(Probe{source, site.scenario, line + " " + typed, name, ""});
            } else if (contexts.count(context) && isAction(name)) {
                const Site& site = siteFor(name);
                const auto target = site.targets.find(contexts.at(context));
                if (target != site.targets.end())
                    probes.push_back(Probe{source, site.scenario, target->second + " " + name, "", ""});
            }
        }
    }
    ASSERT_FALSE(probes.empty());
    expectReached(probes);
}

// Each "help <word>" line of the generic help page finds a topic.
TEST_F(KeywordSpelling, EveryWordOfTheGenericHelpPageFindsATopic) {
    Options options;
    options.withState = false;
    const std::string page = run({"help"}, options).out;
    std::vector<Probe> probes;
    static const std::regex line("\n   help (\\w+)(?=\n)");
    for (std::sregex_iterator m(page.begin(), page.end(), line), end; m != end; ++m)
        probes.push_back(Probe{"generic help", siteFor("").scenario, "help " + (*m)[1].str(), "", ""});
    ASSERT_FALSE(probes.empty()) << page;
    expectReached(probes);
}

// Each keyword a hint names, typed back as the hint says. The hint may not
// come back: an advice that cannot be followed fails as a refusal does.
TEST_F(KeywordSpelling, EveryKeywordAHintNamesReachesItsHandler) {
    struct Hint {
        const char* name;
        const char* scenario;
        const char* line;
        const char* pattern;  // its first group is a named keyword
        const char* retry;    // "@" stands for the named keyword
    } hints[] = {
        {"bypass value", "acceleration-branded.json", "ctrl slot=4 array A modify ssdiobypass=bogus",
         "\"(\\w+)=bogus\" is not a valid option", "ctrl slot=4 array A modify @=enable"},
        {"bypass value", "acceleration.json", "ctrl slot=4 array A modify ssdiobypass=bogus",
         "\"(\\w+)=bogus\" is not a valid option", "ctrl slot=4 array A modify @=enable"},
        {"bypass on disks", "acceleration-branded.json",
         "ctrl slot=4 array B create type=ld size=100 ssdiobypass=enable forced", "Invalid parameters\\. (\\w+) - Ignoring",
         "ctrl slot=4 array A create type=ld @=?"},
        {"bypass at create", "ssd-caching.json", "ctrl slot=3 create type=ld drives=1I:1:3 ssdiobypass=bogus",
         "Invalid parameters\\. (\\w+)\n", "ctrl slot=3 create type=ld drives=1I:1:3 @=disable"},
        {"drivetype", "unassigned-combine.json", "ctrl slot=4 create type=ld drives=all raid=0",
         "Use the\\s+\"(\\w+)\"\\s+parameter", "ctrl slot=4 create type=ld drives=all @=sas raid=0 forced"},
        {"drivetype", "unassigned-combine.json", "ctrl slot=4 create type=ld drives=all raid=0",
         "Use the\\s+\"(\\w+)\"\\s+parameter", "ctrl slot=4 create type=ld drives=all @=?"},
        {"certificate", "encryption-setup.json",
         "ctrl slot=0 enableencryption encryption=on masterkey=TheVaultKeyToLock localkeymanagermode=on "
         "mixedvolumes=on password=Wxyz7890!",
         "(?:Invalid parameters\\. (\\w+)\n|\"(\\w+)=yes\" option)",
         "ctrl slot=0 enableencryption encryption=on @=yes masterkey=TheVaultKeyToLock localkeymanagermode=on "
         "mixedvolumes=on password=Wxyz7890!"},
        {"eula", "encryption-keywords.json", "ctrl slot=0 modify encryption=on",
         "(?:Invalid parameters\\. (\\w+)\n|\"(\\w+)=yes\" option)", "ctrl slot=0 modify encryption=on @=yes"},
        {"rightphys", "acceleration.json", "ctrl slot=4 modify rightphys=on", "\"(\\w+)=on\" is not a valid option",
         "ctrl slot=4 modify @=on"},
        {"wfcr", "acceleration.json", "ctrl slot=4 modify wfcr=bogus", "\"(\\w+)=bogus\" is not a valid option",
         "ctrl slot=4 modify @=enable"},
        {"maxlureadcmds", "ssd-caching-pair.json", "ctrl slot=3 ld 4 modify maxlureadcmds=bogus",
         "\"(\\w+)=bogus\" is not a valid option", "ctrl slot=3 ld 4 modify @=?"},
        {"maxluwritecmds", "ssd-caching-pair.json", "ctrl slot=3 ld 4 modify maxluwritecmds=bogus",
         "\"(\\w+)=bogus\" is not a valid option", "ctrl slot=3 ld 4 modify @=?"},
        {"portmaxphyratelimit", "port-settings.json", "ctrl slot=2 port 1I modify portmaxphyratelimit=6.0gbps",
         "to (\\w+)=", "ctrl slot=2 port 1I modify @=6.0gbps"},
    };
    std::vector<Probe> probes;
    for (const Hint& h : hints) {
        Options options;
        options.withState = false;
        options.scenario = kSimData + h.scenario;
        const std::string out = run(words(h.line), options).out;
        const std::regex pattern(h.pattern);
        std::set<std::string> named;
        for (std::sregex_iterator m(out.begin(), out.end(), pattern), end; m != end; ++m) {
            const std::string word = (*m)[1].matched ? (*m)[1].str() : (*m)[2].str();
            if (!named.insert(word).second)
                continue;
            std::string retry = h.retry;
            retry.replace(retry.find('@'), 1, word);
            probes.push_back(Probe{std::string("hint ") + h.name, h.scenario, retry, word, m->str()});
        }
        EXPECT_FALSE(named.empty()) << h.line << " names no keyword:\n" << out;
    }
    expectReached(probes);
}

} // namespace
