// The help command through vekcli-sim: the generic page, shortcut and free
// searches, the no-match errors and help after a target.

#include <gtest/gtest.h>

#include <string>

#include "tests/console/ConsoleFixture.h"

namespace {

using namespace VEKTEST;

// The whole page that "help show" must print, compared byte for byte. The odd spacing therefore
// counts: the lines holding just three blanks, "aggregates.The" without a space, and "overwrite"
// broken after "ov" in the erasepattern syntax. A change to the show help text has to be repeated
// here exactly.
const std::string kShowHelp =
    "\n"
    "The show command outputs information about a device or a list of devices.\n"
    "\n"
    "<target> show [config] [detail] | [ssdinfo] [detail|summary] | [erasepattern=] \n"
    "              | [outofband] | [manufacturingdata] | [debugtoken]\n"
    "   The show command outputs information about the specified device. The\n"
    "   \"detail\" parameter forces a more detailed and verbose output. The \"config\"\n"
    "   parameter shows the configuration, which is the targeted device together\n"
    "   with all the devices that it aggregates.The target can be any valid device\n"
    "   except when using the \"config\" or \"ssdinfo\" parameter. In these cases, the\n"
    "   specified target must be a controller.\n"
    "   \n"
    "<target> show [status]\n"
    "   Displays the status information of the specified device or devices.The\n"
    "   target can be any valid device.\n"
    "   \n"
    "<target> show [erasepattern=zero|random_zero|random_random_zero|crypto|block|ov\n"
    "              erwrite]\n"
    "   Displays the physical drives that support the specified erase pattern.The\n"
    "   target can be any valid physical drive that is capable of being erased.\n"
    "   \n"
    "<target> show [outofband]\n"
    "   Displays the active and the pending properties of the out-of-band message\n"
    "   interface.The target can be any valid controller which supports this\n"
    "   feature.\n"
    "   \n"
    "<target> show [manufacturingdata]\n"
    "   Displays the manufacturing data of the controller.The target can be any\n"
    "   valid controller which supports this feature.\n"
    "   \n"
    "<target> show [debugtoken]\n"
    "   Displays the debug token of the controller.The target can be any valid\n"
    "   controller which supports this feature.\n"
    "   \n"
    "Examples:\n"
    "   ctrl ch=\"lab 3\" show config detail\n"
    "   controller slot=1 physicaldrive all show\n"
    "   controller slot=1 logicaldrive all show\n"
    "   controller slot=1 enclosure all show\n"
    "   controller slot=1 backplane all show\n"
    "   controller slot=2 bp 2 show\n"
    "   ctrl all show status\n"
    "   ctrl slot=1 pd all show erasepattern=crypto\n"
    "   ctrl all show outofband\n"
    "   ctrl slot=1 show manufacturingdata\n"
    "   ctrl slot=1 show debugtoken\n"
    "\n";

// Answer to a search with both "show" and "status": the general search intro, the one topic that
// matches and the one example that goes with it. The topic and its example also stand in
// kShowHelp, so a change in their wording touches both strings.
const std::string kShowStatusHelp =
    "\n"
    "The following documentation pertains to your search:\n"
    "\n"
    "<target> show [status]\n"
    "   Displays the status information of the specified device or devices.The\n"
    "   target can be any valid device.\n"
    "   \n"
    "Examples:\n"
    "   ctrl all show status\n"
    "\n";

// Shared by "help target" and "help clear", which must print the same text. The blank in front of
// the first "clear target" is part of the expected output.
const std::string kTargetHelp =
    "\n"
    " clear target\n"
    "   Clears the implicit target. Afterwards the \"<target>\" must again be entered \n"
    "   with every command.\n"
    "   \n"
    "show target\n"
    "   Shows the contents of the implicit target.\n"
    "   \n"
    "set target <target>\n"
    "   The target command allows you to set the <target> once and implicitly use it\n"
    "   without having to enter it again. If the underlying target identifier\n"
    "   changes or if the hardware physically disappears, set target will have to be\n"
    "   reset before it can be used again. For example, if \"set target ctrl ch=abc\" \n"
    "   is entered and later the chassis name is changed to \"xyz\", then the command \n"
    "   \"set target ch=xyz\" is needed before implicit targeting will work without\n"
    "   generating an error message. This command is not supported outside of the\n"
    "   VEKCLI console. The implicit target will only be used if no <target> is\n"
    "   entered.The target can be any valid device.\n"
    "   \n"
    "Examples:\n"
    "   clear target\n"
    "   show target\n"
    "   set target ctrl slot=3\n"
    "\n";

// Expected when a single unknown word is searched; a search with several words that finds nothing
// gets kNoCommonality instead. Both end with exit code 1.
const std::string kNoMatch = "\n\nError: No help content matches the search criteria. Please check spelling or\n"
                             "       try a different keyword.\n       \n\n";
// Expected for two words that no topic holds together. "KEYwords" is compared literally, so its
// capitals have to stay as the program prints them.
const std::string kNoCommonality =
    "\n\nError: No help content matches the search criteria. Results are based on\n"
    "       commonality sets and it appears there is no commonality between\n"
    "       the specified keywords. Please check spelling, try different\n"
    "       KEYwords, or use fewer keywords in order to broaden your search.\n       \n\n";

// A text shorter than the head gives false without reading past its end, because compare clamps
// the length to what the text holds.
bool startsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

// Counts the places where part begins in text. The search resumes one character after the last
// hit, so overlapping hits count too: "aa" is found twice in "aaa".
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::string::size_type at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

// Just the first heading and the last line of the generic page are written out here. The other
// spellings are then compared with the complete output of the first run, so the page can gain
// topics in the middle without a change to this test.
TEST_F(Console, HelpAloneOrWithBlanksPrintsTheGenericPage) {
    const Outcome page = run({"help"});
    EXPECT_TRUE(startsWith(page.out, "\nCLI Syntax\n"));
    const std::string tail = "   help <keyword> <keyword> ... <keyword>\n\n";
    // The start position is an unsigned difference. Output shorter than the tail would wrap it to
    // a huge number, and substr would throw std::out_of_range, which also fails the test.
    EXPECT_EQ(page.out.substr(page.out.size() - tail.size()), tail);
    EXPECT_EQ(page.exitCode, 0);
    // -h runs help in place of the words after it.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"help   "}, {"-h", "ctrl"}}) {
        // "help   " is passed as one argument with its trailing blanks, so it checks that blanks
        // are dropped from the word and not searched for.
        const Outcome same = run(args);
        EXPECT_EQ(same.out, page.out) << args[0];
        EXPECT_EQ(same.exitCode, 0) << args[0];
    }
}

// A shortcut word alone brings its own page, without the "pertains to your search" intro of a free
// search. The row with an empty word between "help" and "show" shows that empty arguments are
// skipped and do not turn the shortcut into a search.
TEST_F(Console, HelpShortcutsSearchWithTheirOwnTextAndIntro) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"help", "show"}, kShowHelp},
        {{"help", "", "show"}, kShowHelp},
        {{"help", "target"}, kTargetHelp},
        {{"help", "clear"}, kTargetHelp},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.out, c.out) << c.args[1];
        EXPECT_EQ(r.exitCode, 0);
    }
}

// Covers the way out of the shortcuts: a second word after "show" makes it a free search, which
// has the general intro and lists the matching topic alone. Finding nothing is an error with exit
// code 1, and the message depends on whether one word or several were given.
TEST_F(Console, HelpFreeSearches) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
        int exitCode;
    } cases[] = {
        {{"help", "show", "status"}, kShowStatusHelp, 0},
        // A shortcut word in another case is a free search for the word.
        {{"help", "SHOW", "status"}, kShowStatusHelp, 0},
        {{"help", "xyz"}, kNoMatch, 1},
        {{"help", "xyz", "abc"}, kNoCommonality, 1},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.out, c.out) << c.args[1];
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[1];
    }
}

// Long answers are checked by their intro and by the number of syntax lines, not by their full
// text. Adding or removing a topic that matches either search changes these numbers.
TEST_F(Console, HelpPhraseAndModifySearches) {
    // The quoted phrase is one word: the thirty topics that hold it, two of
    // them without a syntax line behind the target placeholder.
    const Outcome phrase = run({"help", "\"array controller\""});
    EXPECT_TRUE(startsWith(phrase.out, "\nThe following documentation pertains to your search:\n\n"));
    // The newline in the pattern ties it to the start of a line, so "<target>" inside a sentence
    // or after another word is not counted. Of the thirty topics two have no such line: 30 - 2 =
    // 28.
    EXPECT_EQ(count(phrase.out, "\n<target> "), 28u);
    EXPECT_EQ(phrase.exitCode, 0);

    // "modify" is a shortcut like "show", so its page starts with its own intro.
    const Outcome modify = run({"help", "modify"});
    EXPECT_TRUE(startsWith(modify.out,
                           "\nThe modify command changes the existing configuration. Where allowed, the '?'\n"));
    // The two patterns cannot match the same line, since "<target> " is followed by either
    // "modify" or "create modify". Their sum therefore counts no line twice.
    EXPECT_EQ(count(modify.out, "\n<target> modify ") + count(modify.out, "\n<target> create modify "), 62u);
    // Help after a target takes the parameter names as its words.
    const Outcome afterTarget = run({"ctrl", "slot=0", "help", "modify"});
    // Equality with the plain "help modify" page shows that the controller named in front does not
    // narrow or change the help.
    EXPECT_EQ(afterTarget.out, modify.out);
    EXPECT_EQ(afterTarget.exitCode, 0);
}
