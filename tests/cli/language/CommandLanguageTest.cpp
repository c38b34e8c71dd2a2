// The vocabulary tables, the normalisation of a line and the word splitter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/language/CLIHelpers.h"

namespace {

using namespace CLI_HELPERS;

TEST(Vocabulary, TablesHoldTheirWordsExactly) {
    struct Row {
        const char* word;
        bool keyword, target, unsettable, command;
    };
    const Row rows[] = {
        {"controller", false, true, false, false}, {"Controller", false, false, false, false},
        {"ctrl", false, false, false, false},      {"show", false, false, false, true},
        {"target", false, true, false, true},      {"view", true, true, true, false},
        {"cdb", true, false, false, false},        {"ssdpathora", true, false, false, false},
        {"forced", false, false, true, false},     {"type=logicaldrive", false, false, false, false},
        {"eula", true, false, true, false},        {"sep", true, true, false, false},
        {"", false, false, false, false},          {"show ", false, false, false, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(isKeyword(r.word), r.keyword) << r.word;
        EXPECT_EQ(isTarget(r.word), r.target) << r.word;
        EXPECT_EQ(isUnsettableKeyword(r.word), r.unsettable) << r.word;
        EXPECT_EQ(isCommand(r.word), r.command) << r.word;
    }
    EXPECT_STREQ(SSD_BYPASS_KEYWORD, "ssdpathora");
}

TEST(Vocabulary, WildcardAndReadOnlyLines) {
    struct Row {
        const char* line;
        bool wildcard, readOnly;
    };
    const Row rows[] = {
        {"controller all show", true, true},
        {"controller slot=1 logicaldrive all show", true, true},
        {"controller slot=1 show status", false, true},
        {"controller slot=1 physicaldrive port=1i show", true, true},
        // Any target word holding the letters "all" counts, a serial number too.
        {"controller serialnumber=smallball show", true, true},
        {"controller slot=1 array small", true, false},
        {"controller slot=1 show config detail", false, true},
        {"controller slot=1 show foobar", false, false},
        {"controller slot=1 create type=logicaldrive raid=5", false, false},
        {"help show", false, true},
        {"", false, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(isWildcard(r.line), r.wildcard) << r.line;
        EXPECT_EQ(isReadOperation(r.line), r.readOnly) << r.line;
    }
}

TEST(Synonyms, NormaliseTheLine) {
    struct Row {
        const char* typed;
        const char* normalised;
    };
    const Row rows[] = {
        {"ctrl slot=1 ld 1 show", "controller slot=1 logicaldrive 1 show"},
        {"CTRL SLOT=1 SHOW STATUS", "controller slot=1 show status"},
        {"ctrl slot=1 array a show", "controller slot=1 array A show"},
        {"ctrl slot=1 array all show", "controller slot=1 array all show"},
        {"ctrl slot=1 array aa show", "controller slot=1 array AA show"},
        {"array a array b", "array A array b"},
        {"array array b", "array ARRAY b"},
        {"ctrl slot=1 create type=ld drives=au raid=5",
         "controller slot=1 create type=logicaldrive drives=allunassigned raid=5"},
        {"ctrl slot=1 modify dwc=enable", "controller slot=1 modify drivewritecache=enable"},
        {"ld 1 modify ldl=\"My Label\"", "logicaldrive 1 modify logicaldrivelabel=\"My Label\""},
        {"ld 1 modify ldl=dt", "logicaldrive 1 modify logicaldrivelabel=dt"},
        {"x", "exit"},
        {"eoe", "exitonerror"},
        {"  ctrl\t\tall   show  ", "controller all show"},
        {"   ", ""},
        {"ssdpdx xld", "ssdpdx xld"},
        {"type=\"ld\"", "type=logicaldrive"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ReplaceSynonyms(r.typed), r.normalised) << r.typed;
}

// Free-text values keep their case and are never expanded: a file named "x"
// would otherwise be written as "exit", and a password, key, question or
// answer typed as an abbreviation would be stored as another text.
TEST(Synonyms, FreeTextValuesAreNotExpandedIntoAnUnnamedFileOrAnAlteredSecret) {
    struct Row {
        const char* typed;
        const char* normalised;
    };
    const Row rows[] = {
        {"ctrl slot=1 login PASSWORD=MySecret", "controller slot=1 login password=MySecret"},
        {"login password=dt", "login password=dt"},
        {"diag file=x", "diag file=x"},
        {"setrecoveryparams question=\"Pet?\" answer=ld", "setrecoveryparams question=\"Pet?\" answer=ld"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ReplaceSynonyms(r.typed), r.normalised) << r.typed;
}

TEST(Splitter, WordsAndQuotedStretches) {
    typedef std::vector<std::string> Words;
    struct Row {
        const char* text;
        bool keepQuotes;
        Words words;
    };
    const Row rows[] = {
        {"a  b", false, {"a", "b"}},
        {"\"a b\" c", true, {"\"a b\"", "c"}},
        {"\"a b\" c", false, {"a b", "c"}},
        {" a", false, {"", "a"}},
        {"   ", false, {""}},
        {"", false, {}},
        {"a\"b c", false, {"ab c"}},
        {"x\"\"y", true, {"x\"\"y"}},
        {"x\"\"y", false, {"xy"}},
        {"a b ", false, {"a", "b"}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(cli_split(r.text, r.keepQuotes, ' '), r.words) << r.text;
}

TEST(Parameters, PoppedOnceEach) {
    ParameterList list;
    list.push_back(Common::pair<std::string, std::string>("raid", "5"));
    list.push_back(Common::pair<std::string, std::string>("forced", "yes"));
    list.push_back(Common::pair<std::string, std::string>("raid", "6"));
    list.push_back(Common::pair<std::string, std::string>("forced", ""));
    EXPECT_EQ(popValue(list, "size", "max"), "max");
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(popValue(list, "raid", ""), "5");
    EXPECT_EQ(popValue(list, "raid", ""), "6");
    EXPECT_TRUE(popUnsettable(list, "forced"));  // the value-less one only
    EXPECT_FALSE(popUnsettable(list, "forced"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().second, "yes");
}

TEST(Parameters, QuotingAndFlattening) {
    EXPECT_EQ(addQuotes("logicaldrivelabel=My Array"), "logicaldrivelabel=\"My Array\"");
    EXPECT_EQ(addQuotes("ldl=a=b"), "ldl=\"a=b\"");
    EXPECT_EQ(addQuotes("raid=5"), "raid=5");
    EXPECT_EQ(addQuotes("forced"), "forced");
    EXPECT_EQ(flatten({"a", "b"}), "XXXaXXX\nXXXbXXX\n");
    EXPECT_EQ(flatten({}), "");
}

} // namespace
