// The help-topic search: word sets, which topics a search keeps (every
// keyword text of the table is reached by some case), and the make-up of the
// description and example sections.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/help/CSmartHelp.h"

namespace {

typedef std::vector<int> Numbers;
typedef std::vector<std::string> Words;

// A topic carries no number of its own, so it is recognised by its contents. The description would
// not be enough: topics 65 and 66 share one, and so do 39 and 47.
bool same(const CSmartHelp::CHelpTopic& a, const CSmartHelp::CHelpTopic& b) {
    return a.keywords == b.keywords && a.description == b.description && a.examples == b.examples &&
           a.targetText == b.targetText && a.command == b.command && a.parameters == b.parameters &&
           a.extraExamples == b.extraExamples;
}

// The whole table: a search without words keeps every topic.
const CSmartHelp& table() {
    // Built on the first call and kept until the program ends, so references to its topics, as
    // returned by topic(), stay valid throughout the tests.
    static const CSmartHelp all("", "");
    return all;
}

// Counts from 1, so topic(1) takes no step. The number must lie between 1 and the size of the
// table, because the walk does not check for the end of the list.
const CSmartHelp::CHelpTopic& topic(int number) {
    Common::list<CSmartHelp::CHelpTopic>::const_iterator row = table().topics().begin();
    for (int i = 1; i < number; ++i)
        ++row;
    return *row;
}

// The table numbers (from 1) of the topics a search kept.
Numbers numbersOf(const CSmartHelp& help) {
    Numbers numbers;
    for (const CSmartHelp::CHelpTopic& kept : help.topics()) {
        // Stops at the first equal row. A topic equal to none would leave the number one past the
        // table, 133, which no expected list contains, so the mismatch would show.
        int number = 1;
        for (const CSmartHelp::CHelpTopic& row : table().topics()) {
            if (same(kept, row))
                break;
            ++number;
        }
        numbers.push_back(number);
    }
    return numbers;
}

// Both ends are included: range(6, 8) gives 6, 7, 8. A start above the end gives an empty list.
Numbers range(int from, int to) {
    Numbers numbers;
    for (int n = from; n <= to; ++n)
        numbers.push_back(n);
    return numbers;
}

// Appends the parts as they come, without sorting or dropping duplicates. The parts must be
// written in table order, because the kept topics are compared in that order.
Numbers join(std::initializer_list<Numbers> parts) {
    Numbers all;
    for (const Numbers& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Copied out in the order of the set, so the comparison covers the sorting of the words as well as
// the words themselves.
Words wordsOf(const std::string& text) {
    const CSmartHelp::TokenSet set = table().createTokenSet(text);
    return Words(set.begin(), set.end());
}

} // namespace

// A small s is dropped before capitals are lowered, which explains the odd words: "shared" becomes
// "hared", while "Spare" keeps its S and becomes "spare". A word can end up empty: "ss sss" yields
// one empty word, but a lone "s" yields none.
TEST(CSmartHelp, WordSets) {
    struct Row {
        std::string text;
        Words words;
    };
    // The first two rows use real topics, keywords and command joined by a blank, so a change to
    // those table rows has to be carried over here.
    const Row rows[] = {
        {topic(1).keywords + " " + topic(1).command,
         {"", "add", "array", "dpd", "dphyicaldrive", "drive", "expand", "hared", "modifyparitygroup", "pare",
          "paretype", "pd", "phyical", "phyicaldrive"}},
        {topic(3).keywords + " " + topic(3).command,
         {"", "array accelerator", "array controller", "arrayaccelerator", "cache", "cacheratio", "caching",
          "controller", "cr", "ctrl", "modify", "ratio"}},
        {"", {}},
        {"s", {}},
        {"ss sss", {""}},
        {" ", {""}},
        {"drive   drives ", {"drive"}},
        {"DRIVES Spare", {"drives", "spare"}},
        // A doubled quote adds nothing; a trailing one is skipped.
        {"a\"\"b c\"", {"ab", "c"}},
        // A phrase keeps blanks and s, joins the word around it and runs to
        // the end when unclosed.
        {"x\"Spare s\"y \"open ss", {"open ss", "xspare sy"}},
        {"tab\tbreak\nword", {"tab\tbreak\nword"}},
        // Only A to Z are lowered; bytes order as unsigned values.
        {"\xC4Z z", {"z", "\xC4z"}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(wordsOf(r.text), r.words) << r.text;
}

TEST(CSmartHelp, TableRows) {
    // The tests name topics by their position, so a row inserted into the table shifts every later
    // number in this file. The size is checked here to catch that first, and the loop below uses
    // the same 132.
    EXPECT_EQ(table().topics().size(), 132u);
    Numbers withExtras, withSamplePort;
    for (int n = 1; n <= 132; ++n) {
        if (!topic(n).extraExamples.empty())
            withExtras.push_back(n);
        // The search is case-sensitive: it finds the sample port "1E", the form the note in the
        // example section explains, and not the "1e" of the extra examples.
        if (topic(n).examples.find("1E") != std::string::npos)
            withSamplePort.push_back(n);
    }
    // Topic 64 is the only one with extra examples, which is why the example test searches for
    // "bootvolume" to see them.
    EXPECT_EQ(withExtras, Numbers({64}));
    EXPECT_EQ(withSamplePort, Numbers({1, 4, 18, 41, 57, 58, 59, 67, 79, 114, 121, 123, 127, 128}));
    EXPECT_EQ(topic(32).examples.substr(0, 25), "aa     = arrayaccelerator");
    EXPECT_EQ(std::count(topic(32).examples.begin(), topic(32).examples.end(), '\n'), 60);
    EXPECT_EQ(std::count(topic(81).examples.begin(), topic(81).examples.end(), '\n'), 81);
    // Two pairs of topics share their description text, so a change to one of them has to be made
    // to the other as well.
    EXPECT_EQ(topic(66).description, topic(65).description);
    EXPECT_EQ(topic(39).description, topic(47).description);
}

// A topic is kept when it holds every word of the search, so more words can only narrow the
// result. "remove" finds 5, 22 and 23; "remove drives" loses 23, which lacks the word drive. Words
// must match whole: "cont" finds nothing.
TEST(CSmartHelp, SearchesKeepTheTopicsHoldingEveryWord) {
    // Shared by the single word and the quoted phrase. Without quotes, "array controller" asks for
    // two separate words, and only topics 5 and 10 hold both.
    const Numbers controllerTopics = join({{3, 5, 6, 7, 10, 20, 24}, range(34, 37), range(49, 56), range(60, 64),
                                           {67, 81, 110, 111, 124, 130}});
    // "drive", "drives" and "Drives" all reduce to the same word. "DRIVES" does not, since its
    // capital S is kept, and it finds nothing. A leading blank adds the empty word, which topics
    // 12, 14, 16 and 22 do not hold, so " drive" leaves them out.
    const Numbers driveTopics = {1, 2, 4, 5, 6, 8, 10, 11, 12, 14, 16, 19, 21, 22, 31, 57, 58, 59};
    const Numbers modifyTopics = join({{2, 3}, range(6, 8), range(10, 16), range(18, 21), range(35, 37), {46},
                                       range(49, 66), {71}, range(78, 80), {84, 101}, range(103, 107),
                                       range(110, 117), {121, 125, 126, 130, 132}});
    struct Row {
        const char* search;
        Numbers topics;
    };
    // A search that yields no words, such as "" or "ss", keeps the whole table. A lone blank
    // yields the empty word and so keeps only the topics that hold it.
    const Row rows[] = {
        {"", range(1, 132)},
        {"ss", range(1, 132)},
        {" ", join({range(1, 8), {10, 11, 17}, range(19, 21), range(24, 31), range(34, 37), range(46, 64),
                    {67, 81, 110, 111, 124, 130}})},
        {"drive", driveTopics},
        {"drives", driveTopics},
        {"DRIVE", driveTopics},
        {"Drives", driveTopics},
        {"DRIVES", {}},
        {" drive", {1, 2, 4, 5, 6, 8, 10, 11, 19, 21, 31, 57, 58, 59}},
        {"drive ", driveTopics},
        {"spares", {1, 13, 23, 71}},
        {"Spare", {}},
        {"cont", {}},
        {"represses", {}},
        {"array controller", {5, 10}},
        {"\"Array Controller\"", controllerTopics},
        {"controller controller", controllerTopics},
        {"modify", modifyTopics},
        {"vstats", {17}},
        {"xyz", {}},
        // The shortcut search texts.
        {" show display print ", range(25, 30)},
        {"set implicit target ", {38, 39, 40}},
        {" logical drive logicaldrive logicaldrives ld volume disk ldcache max boot create array size type drives raid "
         "stripsize stripesize sectors arrayaccelerator caching drivetype parity paritygroup parallelscsi "
         "numberparitygroup parityinitializationmethod rapid ssdiobypass ssdpathora ssdoverprovisioningoptimization "
         "opo plaintextvolume writepolicy cacheline cachelinesize ",
         {4}},
        {" controller controllers \"array controller\" ctrl  logical drive logicaldrive logicaldrives ld volume disk "
         "ldcache kill delete remove array take off disconnect clear configuration ",
         {5}},
        {" controller controllers \"array controller\" ctrl rescan system refresh ", {24}},
        {" controller controllers \"array controller\" ctrl  diag ", {34}},
        {"shorthand short hand abbreviations shortcut abbreviation ", {32}},
        {"add", {1}},
        {"remove", {5, 22, 23}},
        // Configuration topics.
        {"sparetype", {1, 80}},
        {"cacheratio", {2, 3}},
        {"caching", {2, 3, 4}},
        {"forced", {9}},
        {"remove drives", {5, 22}},
        {"remove spares", {23}},
        {"move", {15, 16}},
        {"replace", {12, 14}},
        {"manage spares", {13}},
        {"clear configuration", {5}},
        {"dwc", {6}},
        {"expandpriority", {7}},
        {"extend", {8}},
        {"blink lights", {10}},
        {"ldl", {11}},
        {"newarray", {15}},
        {"portmaxphyratelimit", {18}},
        {"migration", {19}},
        {"rebuildpriority", {20}},
        {"reenable failed", {21}},
        {"shrink", {22}},
        {"refresh", {24}},
        {"array", {1, 2, 4, 5, 10, 12, 13, 14, 16, 22, 23, 65, 66, 77, 78}},
        // Show, diagnostic and console topics.
        {"show status", {26}},
        {"print layout", {25}},
        {"show debugtoken", {}},
        {"anti-freeze", {31}},
        {"tape", {33}},
        {"ctrl diag", {34}},
        {"surface scan", {35, 36, 37}},
        {"surface scan delay", {35, 36}},
        {"pssc", {37}},
        {"osname", {41}},
        {"set view", {42, 43}},
        {"eoe", {44, 45}},
        // Controller setting topics.
        {"sep", {7, 46, 47, 48}},
        {"zoning", {46, 47, 48}},
        {"dpo", {49}},
        {"elevatorsort", {50}},
        {"irp", {51}},
        {"queuedepth", {52}},
        {"ppto", {53}},
        {"mnpdelay", {54}},
        {"no battery write cache", {55}},
        {"wcbt", {56}},
        {"erase", {57, 58, 59}},
        {"unrestricted", {58}},
        {"stop erase", {59}},
        {"wait for cache room", {60}},
        {"saen", {61}},
        {"r1wb", {62}},
        {"boot", {4, 63, 64}},
        {"boot volume", {4, 64}},
        {"acceleration", {65, 66}},
        {"storage enclosure", {67}},
        // Console option, cache and spare topics.
        {"paginat e", {68}},
        {"e", {50, 68}},
        {"about", {69}},
        {"show ssdinfo detail", {70}},
        {"spare rebuild", {71}},
        {"readcache", {72}},
        {"autoconfig", {73}},
        {"cache", {2, 3, 55, 56, 60, 74, 75, 76}},
        {"reenable cache", {74}},
        {"cache recover", {75}},
        {"flush", {76}},
        {"heal array", {77}},
        {"consolidate space", {78}},
        {"disable", {76, 79}},
        {"dedicated", {80}},
        // Encryption topics.
        {"kek", {81}},
        {"expresslocalencryption", {82}},
        {"localkeymanagermode", {83, 84}},
        {"remotekey", {83}},
        {"encryption", {84}},
        {"accept", {85}},
        {"certificate", {86}},
        {"password", {87, 88, 89, 94}},
        {"fwlock", {90}},
        {"unlockvolumes", {91}},
        {"clearencryptionconfig", {92}},
        {"setrecoveryparams", {93}},
        {"encode preservedata", {95}},
        {"rescankeys", {96}},
        {"rekey", {97}},
        {"setmasterkey", {98}},
        {"setmasterkeycache", {99}},
        {"import", {100}},
        {"instantsecureerase", {101}},
        {"setctrlpasswd", {102}},
        {"ctrlpasswdstate", {103}},
        {"removectrlpasswd", {104}},
        {"keymanagerauthentication", {105}},
        {"volatileencryptionkeyaction", {106}},
        {"volatileencryptionkeys", {107}},
        // Controller mode and maintenance topics.
        {"rollback", {108}},
        {"rightphys", {109}},
        {"controller power", {110}},
        {"ctrl survival", {111}},
        {"hbamode", {112}},
        {"raidmode", {113}},
        {"clearconfigdata", {114}},
        {"clearnvram", {115}},
        {"latency", {116}},
        {"writepolicy", {4, 117}},
        {"flexora", {118}},
        {"cachora", {119}},
        {"config", {25, 120}},
        {"portmode", {121}},
        {"firmware", {122}},
        {"flash", {123}},
        {"controller reset driversoft", {124}},
        {"drivernotify", {125}},
        {"I2C", {126}},
        {"passthrough", {127}},
        {"requery", {128}},
        {"bootarray", {129}},
        {"discoveryprotocol", {130}},
        {"sed", {131}},
        {"numberoftargets", {132}},
    };
    for (const Row& r : rows) {
        const CSmartHelp help(r.search, "");
        EXPECT_EQ(numbersOf(help), r.topics) << "search \"" << r.search << "\"";
        // found() has to agree with the list: true as soon as one topic is kept, and false for an
        // empty result.
        EXPECT_EQ(help.found(), !r.topics.empty()) << r.search;
    }
}

TEST(CSmartHelp, DescriptionSection) {
    // The header stands at the top whenever the intro is empty, even if no topic was found. Any
    // other intro takes its place.
    const std::string header = "The following documentation pertains to your search:\n";
    struct Row {
        const char* search;
        const char* intro;
        std::string begins;  // the section's start
    };
    const Row rows[] = {
        {"xyz", "", header},
        // An intro of one blank replaces the header and the first line break.
        {"set implicit target ", " ", " clear target\n   Clears the implicit target."},
        {"set implicit target ", "Intro.\n", "Intro.\n\nclear target\n   Clears"},
        // Topic 32: a target topic with no parameters has no syntax line.
        {"abbreviations", "",
         header + "\n   Shorthand symbols can be used wherever regular target and command keywords\n"
                  "   are used in order to save keystrokes.\n   "},
        {"kek", "", header + "\n   Provides the capability of enabling/disabling encryption on a controller.\n"},
        // The console's own commands stand without the target placeholder.
        {"page", "", header + "\n  vekcli -page\n   Allows the information"},
        {"about", "", header + "\n  version\n   Displays the current version"},
        {"td", "", header + "\n<target>  tapedrive\n   The \"tapedrive\" target"},
        // Topic 2's description runs straight into its target sentence.
        {"aa", "",
         header + "\n<target> modify [arrayaccelerator=enable|disable]|[caching=enable|disable]\n"
                  "   Enables or disables the caching of the specified logical drive.The target\n"},
    };
    for (const Row& r : rows) {
        const std::string section = CSmartHelp(r.search, r.intro).getDescriptionSection();
        // Only the start is compared, cut to the length of the expected text, so the rest of a
        // description can change freely. A section shorter than expected still fails.
        EXPECT_EQ(section.substr(0, r.begins.size()), r.begins) << r.search;
    }
    // Compares the whole section: the first row above would also accept text after the header,
    // whereas a search without a result must print nothing more.
    EXPECT_EQ(CSmartHelp("xyz", "").getDescriptionSection(), header);
}

TEST(CSmartHelp, ExampleSection) {
    // The note follows the title when an example of a kept topic uses the port "1E". The vstats
    // section below has no such example and goes without it.
    const std::string note =
        "Examples:\n(\"1E\" is a sample port name that may be different depending on the controller)\n";
    // Nothing is found, so only the title remains, and asking for extra examples adds no line,
    // because such lines belong to topics.
    EXPECT_EQ(CSmartHelp("xyz", "").getExampleSection(true), "Examples:\n");
    const CSmartHelp vstats("vstats", "");
    EXPECT_EQ(vstats.getExampleSection(false),
              "Examples:\n   controller slot=1 vstats\n   controller slot=1 vstats file=output.txt clearstats=true\n");
    // Every topic gets one more line, holding only the indentation.
    EXPECT_EQ(vstats.getExampleSection(true),
              "Examples:\n   controller slot=1 vstats\n   controller slot=1 vstats file=output.txt clearstats=true\n"
              "   \n");
    EXPECT_EQ(CSmartHelp("drive", "").getExampleSection(false).substr(0, note.size()), note);

    const CSmartHelp bootVolume("bootvolume", "");
    const std::string plain = bootVolume.getExampleSection(false);
    const std::string extra = bootVolume.getExampleSection(true);
    EXPECT_EQ(plain.find("1e:1:1"), std::string::npos);
    // The last line break of the plain section is cut off and put back at the head of the added
    // text. The extra examples thus form one more indented entry after the normal ones, which is
    // the entry that stays blank for vstats.
    EXPECT_EQ(extra, plain.substr(0, plain.size() - 1) +
                         "\n   controller slot=1 pd 1e:1:1 modify bootvolume=primary"
                         "\n   controller slot=1 pd 1e:1:1 modify bootvolume=none"
                         "\n   controller slot=0b modify bootvolume=clearsecondary\n");
}
