/*
 * Drives the report escaping functions through tables of input and exact output, covering plain
 * replacement, XML values and names, HTML text, script arguments and JSON strings. Each loop uses
 * EXPECT_EQ with the input as its message, so a failing row names itself and the rows after it
 * still run.
 */
#include <gtest/gtest.h>

#include <string>

#include "reports/generator/ReportEscaping.h"

namespace {

using namespace VEKSDL_PRIVATE;

struct Case {
    std::string in;
    std::string out;
};

// The search must go on behind the inserted text, or a replacement that holds its own search text
// would never end. "aaa" with "a" to "aa" therefore gives exactly six letters.
TEST(ReportEscaping, ReplaceAllResumesAfterTheInsertedText) {
    struct Replace {
        const char* source;
        const char* from;
        const char* to;
        const char* result;
    } cases[] = {
        {"1&2&3", "&", "&amp;", "1&amp;2&amp;3"},
        {"&amp;", "&", "&amp;", "&amp;amp;"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"abc", "z", "y", "abc"},
        {"", "&", "&amp;", ""},
        {"xx", "xx", "", ""},
    };
    for (const Replace& c : cases)
        EXPECT_EQ(ReplaceAll(c.source, c.from, c.to), c.result) << c.source;
}

TEST(ReportEscaping, XmlValuesEscapeEverySpecialAndReplaceWhatXmlCannotCarry) {
    // The literal "a\x01" "b\x1f" is split because a hex escape swallows every hex digit after it,
    // the b included. Explicit lengths keep the NUL byte. Broken UTF-8 is replaced byte by byte,
    // so the three-byte surrogate ED A0 80 gives three U+FFFD.
    const Case cases[] = {
        {"1 & 2", "1 &amp; 2"},
        {"&amp;", "&amp;amp;"},
        {"<script>\"x\"'y'</script>", "&lt;script&gt;&quot;x&quot;&apos;y&apos;&lt;/script&gt;"},
        {"tab\tlf\ncr\r", "tab\tlf\ncr\r"},
        {std::string("a\x01" "b\x1f", 4), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
        {std::string("nul\0", 4), "nul\xEF\xBF\xBD"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"bad\xC3", "bad\xEF\xBF\xBD"},
        {"\xFF\xFE", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xmlAttributeText(c.in), c.out) << c.in;
}

// A digit may stand inside a name but not open it: "9lives" loses its 9, "a-b.c_d:e9" keeps it.
TEST(ReportEscaping, XmlNamesKeepNameCharactersOnly) {
    const Case cases[] = {
        {"MetaProperty", "MetaProperty"},
        {"a-b.c_d:e9", "a-b.c_d:e9"},
        {"9lives", "_lives"},
        {"bad name<\"", "bad_name__"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xmlName(c.in), c.out) << c.in;
}

// The ampersand has to go first. Done later, it would escape the ampersands of the other entities,
// and "<" would end as "&amp;lt;".
TEST(ReportEscaping, HtmlTextMakesTheEightReplacementsAmpersandFirst) {
    const Case cases[] = {
        {"&", "&amp;"},
        {"&amp;", "&amp;amp;"},
        {"<b>", "&lt;b&gt;"},
        {"\"q\"", "&quot;q&quot;"},
        {"it's", "it&#x27;s"},
        {"../x", "..&#x2F;x"},
        {"50%", "50&#x25;"},
        {"a|b", "a&#x7C;b"},
        {"plain text", "plain text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(htmlText(c.in), c.out) << c.in;
}

// The value sits in a script string inside an HTML attribute. The browser decodes the entity
// first, so the backslash must already stand before it: a'b reaches the script as a\'b.
TEST(ReportEscaping, ScriptArgumentsEscapeBackslashesAndQuotesBeforeTheReplacements) {
    const Case cases[] = {
        {"C1", "C1"},
        {"a'b", "a\\&#x27;b"},
        {"a\\b", "a\\\\b"},
        {"');alert(1);//", "\\&#x27;);alert(1);&#x2F;&#x2F;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(htmlScriptArgument(c.in), c.out) << c.in;
}

TEST(ReportEscaping, JsonStringsEscapeQuotesBackslashesControlsAndBrokenBytes) {
    const Case cases[] = {
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\dir", "C:\\\\dir"},
        {"a\nb\x01", "a\\u000ab\\u0001"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"bad\xC3", "bad\\ufffd"},
        {"\x80z", "\\ufffdz"},
        {"<script>&'", "<script>&'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jsonText(c.in), c.out) << c.in;
}

} // namespace
