#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/StringListUtils.h"

namespace {

using VEKCOMMON::StringVector;

StringVector list(std::initializer_list<const char*> items) {
    StringVector v;
    for (const char* item : items)
        v.push_back(item);
    return v;
}

std::vector<std::string> elements(const StringVector& v) { return std::vector<std::string>(v.begin(), v.end()); }

TEST(StringListUtils, WhiteSpaceIsTabBlankLineFeedAndCarriageReturn) {
    for (char c : std::string("\t \n\r"))
        EXPECT_TRUE(VEKCOMMON::IsWhiteSpace(c)) << int(c);
    for (char c : std::string("\v\fa0\0", 5))
        EXPECT_FALSE(VEKCOMMON::IsWhiteSpace(c)) << int(c);
}

TEST(StringListUtils, ReplaceAllResumesAfterEachReplacement) {
    struct Case {
        const char* text;
        const char* find;
        const char* replacement;
        const char* result;
    } cases[] = {
        {"aaaa", "aa", "a", "aa"},
        {"a", "a", "aa", "aa"},
        {"abcabc", "b", "", "acac"},
        {"abc", "", "x", "abc"},
        {"abc", "z", "x", "abc"},
        {"a\\\\n", "\\\\", "\\", "a\\n"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        VEKCOMMON::ReplaceAll(text, c.find, c.replacement);
        EXPECT_EQ(text, c.result) << c.text << " / " << c.find;
    }
}

TEST(StringListUtils, MembershipAndSetComparisons) {
    EXPECT_TRUE(VEKCOMMON::ContainsString(list({"a", "b"}), "b"));
    EXPECT_FALSE(VEKCOMMON::ContainsString(list({"a", "b"}), "B"));
    EXPECT_FALSE(VEKCOMMON::ContainsString(list({}), ""));

    EXPECT_TRUE(VEKCOMMON::IsEqual(list({"a", "a"}), list({"a", "b"})));
    EXPECT_FALSE(VEKCOMMON::IsEqual(list({"a", "b"}), list({"a", "a"})));
    EXPECT_TRUE(VEKCOMMON::IsEqual(list({"b", "a"}), list({"a", "b"})));
    EXPECT_FALSE(VEKCOMMON::IsEqual(list({"a"}), list({"a", "a"})));
    EXPECT_TRUE(VEKCOMMON::IsEqual(list({}), list({})));

    EXPECT_TRUE(VEKCOMMON::ContainsAll(list({"a", "b", "c"}), list({"c", "a"})));
    EXPECT_FALSE(VEKCOMMON::ContainsAll(list({"a", "b"}), list({"c"})));
    EXPECT_TRUE(VEKCOMMON::ContainsAll(list({"a"}), list({})));
    EXPECT_FALSE(VEKCOMMON::ContainsAll(list({}), list({})));
}

TEST(StringListUtils, JoiningIgnoresTheSeparatorArgument) {
    EXPECT_EQ(VEKCOMMON::ConvertVectorToString(list({"a", "b", "c"}), ";"), "a,b,c");
    EXPECT_EQ(VEKCOMMON::ConvertVectorToString(list({"a"}), ";"), "a");
    EXPECT_EQ(VEKCOMMON::ConvertVectorToString(list({}), ";"), "");
    std::vector<std::string> plain = {"x", "", "y"};
    EXPECT_EQ(VEKCOMMON::ConvertStringListToString(plain, " "), "x,,y");
    std::vector<std::string> none;
    EXPECT_EQ(VEKCOMMON::ConvertStringListToString(none, " "), "");
}

TEST(StringListUtils, IsNumberAcceptsTrimmedDigitsOnly) {
    struct Case {
        const char* text;
        bool number;
    } cases[] = {{"42", true}, {" 42", true}, {"42\t", true}, {"007", true}, {"-1", false}, {"+1", false},
                 {"4.2", false}, {"4 2", false}, {"", false}, {"  ", false}, {"x1", false}};
    for (const Case& c : cases)
        EXPECT_EQ(VEKCOMMON::isNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST(StringListUtils, TrimToStringTakesTheTextBetweenFirstAndLastQuote) {
    struct Case {
        const char* text;
        const char* result;
    } cases[] = {{"\"abc\"", "abc"},         {" \"a\" ", "a"},     {"\"a\"b\"", "a\"b"}, {"\"", "\""},
                 {"x\"y", "x\"y"},            {"plain", "plain"},   {"\"\"", ""},         {"", ""},
                 {"  \"Result\" ", "Result"}};
    for (const Case& c : cases)
        EXPECT_EQ(VEKCOMMON::TrimToString(c.text), c.result) << c.text;
}

TEST(StringListUtils, ConvertStringToVectorKeepsEmptyPiecesTrimmed) {
    struct Case {
        const char* text;
        const char* separator;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a, b,,c", ",", {"a", "b", "", "c"}},
        {" one ", ",", {"one"}},
        {"", ",", {""}},
        {"a::b", "::", {"a", "b"}},
        {" a,b ", "", {"a,b"}},
        {",", ",", {"", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(elements(VEKCOMMON::ConvertStringToVector(c.text, c.separator)), c.pieces) << c.text;
}

TEST(StringListUtils, RemoveCommonElementsKeepsTheSecondListsOrderAndRepeats) {
    EXPECT_EQ(elements(VEKCOMMON::RemoveCommonElements(list({"b"}), list({"c", "b", "a", "c"}))),
              (std::vector<std::string>{"c", "a", "c"}));
    EXPECT_EQ(elements(VEKCOMMON::RemoveCommonElements(list({}), list({"x", "y"}))),
              (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(VEKCOMMON::RemoveCommonElements(list({"x"}), list({"x"})).empty());
}

} // namespace
