#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/console/RemoteServer.h"

namespace {

std::string entries(const VEKCLI::ReplyMap& map) {
    std::string text;
    for (const auto& entry : map)
        text += "[" + entry.first + "=" + entry.second + "]";
    return text;
}

TEST(ParseJSON, FlatObjects) {
    struct Case {
        const char* name;
        std::string text;
        bool object;
        std::string entries;  // in key order
    } cases[] = {
        {"quoted keys and values", "{\"Result\":\"6\",\"ParamOut\":\"Continue? (y/n) \"}", true,
         "[ParamOut=Continue? (y/n) ][Result=6]"},
        {"unquoted number", "{\"ReturnCode\": 1}", true, "[ReturnCode= 1]"},
        {"empty object", "{}", true, "[=]"},
        {"item without a colon", "{\"flag\"}", true, "[flag=flag]"},
        {"later items win", "{\"a\":\"1\",\"a\":\"2\"}", true, "[a=2]"},
        {"empty items included", "{\"a\":\"1\",,\"b\":\"2\"}", true, "[=][a=1][b=2]"},
        {"colons after the first stay in the value", "{\"t\":\"12:30\"}", true, "[t=12:30]"},
        {"values are unescaped", "{\"o\":\"a\\nb\"}", true, "[o=a\nb]"},
        {"line feed after the brace", "{\"a\":\"1\"}\n", false, ""},
        {"blank before the brace", " {\"a\":\"1\"}", false, ""},
        {"empty text", "", false, ""},
        {"a lone brace", "{", false, ""},
        {"an array", "[1,2]", false, ""},
        // Nesting is not understood: the text is read as flat items all the same.
        {"a nested object", "{\"a\":{\"b\":\"1\"}}", true, "[a=b\":\"1]"},
        {"an array value", "{\"a\":[1,2]}", true, "[2]=2]][a=[1]"},
        {"a stray closing brace", "{\"a\":\"1\"},{\"b\":\"2\"}", true, "[a=1][b=2]"},
        {"one quote is no pair", "{\"a:b}", true, "[\"a=b]"},
        {"braces inside a quoted value", "{\"a\":\"{[x]}\"}", true, "[a={[x]}]"},
        {"an escaped quote keeps the value quoted", "{\"a\":\"\\\"{\"}", true, "[a=\"{]"},
    };
    for (const Case& c : cases) {
        VEKCLI::ReplyMap map;
        EXPECT_EQ(VEKCLI::ParseJSON(c.text, map), c.object) << c.name;
        EXPECT_EQ(entries(map), c.entries) << c.name;
    }
}

// Replies of many items, many distinct keys or many escapes cost no more
// than their length (a quadratic reading takes minutes on these).
TEST(ParseJSON, LongRepliesAreReadInLinearTime) {
    const std::string commas = "{" + std::string(4000000, ',') + "}";
    std::string keys = "{";
    for (int i = 0; i < 200000; ++i)
        keys += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":\"v\"";
    keys += "}";
    std::string escapes = "{\"OutputBuffer\":\"";
    for (int i = 0; i < 500000; ++i)
        escapes += "a\\n";
    escapes += "\"}";
    struct Case {
        const char* name;
        const std::string& text;
        std::size_t entries;
    } cases[] = {{"commas", commas, 1}, {"distinct keys", keys, 200000}, {"escapes", escapes, 1}};
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        VEKCLI::ReplyMap map;
        EXPECT_TRUE(VEKCLI::ParseJSON(c.text, map)) << c.name;
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(map.size(), c.entries) << c.name;
        EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(took).count(), 20) << c.name;
    }
    VEKCLI::ReplyMap map;
    ASSERT_TRUE(VEKCLI::ParseJSON(escapes, map));
    EXPECT_EQ(map.begin()->second.size(), 1000000u);
}

TEST(ParseJSON, ItemsAddToAMapThatHoldsEntries) {
    VEKCLI::ReplyMap map;
    map["Result"] = "9";
    map["Keep"] = "k";
    ASSERT_TRUE(VEKCLI::ParseJSON("{\"Result\":\"6\",\"A\":\"1\"}", map));
    EXPECT_EQ(entries(map), "[A=1][Keep=k][Result=6]");
}

// Any whole number is a return code the console passes on; anything else is
// garbled, and read as a number it would give 0, a success.
TEST(RemoteReply, AReturnCodeThatIsNotANumberIsRefusedNotReadAsSuccess) {
    struct Case {
        const char* reply;
        bool wellFormed;
    } cases[] = {
        {"{}", true},
        {"{\"ReturnCode\":\"0\"}", true},
        {"{\"ReturnCode\": 1}", true},
        {"{\"ReturnCode\":\"+1 \"}", true},
        {"{\"ReturnCode\":\"2\"}", true},
        {"{\"ReturnCode\":\"-1\"}", true},
        {"{\"ReturnCode\":\"255\"}", true},
        {"{\"ReturnCode\":\"2147483648\"}", true},
        {"{\"ReturnCode\":\"99999999999999999999999\"}", true},
        {"{\"ReturnCode\":\"abc\"}", false},
        {"{\"ReturnCode\":\"\"}", false},
        {"{\"ReturnCode\":\"1x\"}", false},
        {"{\"ReturnCode\":\"-\"}", false},
        {"{\"ReturnCode\":\"1.5\"}", false},
    };
    for (const Case& c : cases) {
        VEKCLI::ReplyMap map;
        ASSERT_TRUE(VEKCLI::ParseJSON(c.reply, map)) << c.reply;
        EXPECT_EQ(VEKCLI::IsWellFormedReply(map), c.wellFormed) << c.reply;
    }
}

TEST(RemoteReply, ControlCharactersAreReplacedSoAServerCannotDriveTheTerminal) {
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"tab and line feed stay", "a\tb\nc", "a\tb\nc"},
        {"escape sequence", "\x1b[2J\x1b]0;title\x07", "?[2J?]0;title?"},
        {"carriage return, backspace and delete", "ok\rno\b\x7f", "ok?no??"},
        {"a zero byte", std::string("a\0b", 3), "a?b"},
        {"upper control characters in UTF-8", "\xc2\x9b" "6n\xc2\x85", "?6n?"},
        {"upper control characters as raw bytes", "\x9b" "6n\x85\x80\x9f", "?6n???"},
        {"other UTF-8 text stays", "caf\xc3\xa9 \xc2\xa0\xe2\x82\xac\xf0\x9f\x98\x80",
         "caf\xc3\xa9 \xc2\xa0\xe2\x82\xac\xf0\x9f\x98\x80"},
        {"a cut sequence leaves its raw bytes", "\xe2\x82" "x\xf0\x9f\x98", "\xe2?x\xf0??"},
        {"an overlong or surrogate form is no sequence", "\xe0\x9b\xbf\xed\xa0\x80", "\xe0?\xbf\xed\xa0?"},
        {"other stray bytes stay", "\xa0\xff\xc0", "\xa0\xff\xc0"},
        {"a lead byte at the end", "x\xc2", "x\xc2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VEKCLI::TerminalSafeText(c.text), c.shown) << c.name;
}

TEST(UnescapeJSONChars, EscapeRunsAndReplacements) {
    struct Case {
        const char* name;
        std::string text;
        std::string result;
    } cases[] = {
        {"escape run gives one byte each", "\\u0041\\u002c\\u003A\\u000a", std::string("A,:\n")},
        {"first two hex digits ignored", "\\uFF41\\u1242", "AB"},
        {"a zero byte survives", "\\u0000\\u0041", std::string("\0A", 2)},
        {"length not a multiple of six", "\\u0041x", "\\u0041x"},
        {"not beginning with the escape", "x\\u0041", "x\\u0041"},
        {"too short for a run", "\\u", "\\u"},
        {"escaped backslash then n is a line feed", "a\\\\nb", "a\nb"},
        {"quote", "say \\\"hi\\\"", "say \"hi\""},
        {"carriage return and line feed", "l1\\r\\nl2", "l1\r\nl2"},
        {"backslash pair alone", "C:\\\\dir", "C:\\dir"},
        {"plain text", "plain", "plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VEKCLI::UnescapeJSONChars(c.text), c.result) << c.name;
}

TEST(RemoteServerAddress, HostAndPort) {
    struct Case {
        const char* address;
        const char* host;
        int port;
    } cases[] = {
        {"127.0.0.1:8080", "127.0.0.1", 8080},
        {"server.example:8080x", "server.example", 8080},
        {"[::1]:9000", "[", 0},
        {"host:", "host", 0},
        {"host:1:2", "host", 1},
        {"8080", "8080", 8080},
        {"name", "name", 0},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        std::string host;
        int port = 7;
        VEKCLI::SplitServerAddress(c.address, host, port);
        EXPECT_EQ(host, c.host) << c.address;
        EXPECT_EQ(port, c.port) << c.address;
    }
}

// A port past 16 bits is read as written; its low 16 bits are the ones
// the connection uses, also after a run of digits too long for an int.
TEST(RemoteServerAddress, APortPast16BitsIsReadAsWritten) {
    struct Case {
        const char* address;
        long long written;
        int low16;
    } cases[] = {
        {"host:65535", 65535, 65535},
        {"host:65536", 65536, 0},
        {"host:83967", 83967, 18431},
        {"host:999999999999", -1, static_cast<int>(999999999999LL % 65536)},
    };
    for (const Case& c : cases) {
        std::string host;
        int port = 7;
        VEKCLI::SplitServerAddress(c.address, host, port);
        EXPECT_EQ(host, "host") << c.address;
        if (c.written >= 0) {
            EXPECT_EQ(port, c.written) << c.address;
        }
        EXPECT_EQ(static_cast<std::uint16_t>(port), c.low16) << c.address;
    }
}

} // namespace
