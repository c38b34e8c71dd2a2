#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/RemoteServer.h"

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
    };
    for (const Case& c : cases) {
        VEKCLI::ReplyMap map;
        EXPECT_EQ(VEKCLI::ParseJSON(c.text, map), c.object) << c.name;
        EXPECT_EQ(entries(map), c.entries) << c.name;
    }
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

TEST(RemoteServerForm, ValuesArePercentEncoded) {
    struct Case {
        std::string value;
        std::string encoded;
    } cases[] = {
        {"ctrl all show", "ctrl%20all%20show"},
        {"a&PN1=x", "a%26PN1%3Dx"},
        {"100%+1", "100%25%2B1"},
        {"ARUserPromptingNotAllowed,", "ARUserPromptingNotAllowed%2C"},
        {"keep-._~AZaz09", "keep-._~AZaz09"},
        {std::string("\xff\n", 2), "%FF%0A"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VEKCLI::EncodeFormValue(c.value), c.encoded) << c.value;
}

TEST(RemoteServerAddress, HostAndPort) {
    struct Case {
        const char* address;
        const char* host;
        int port;
    } cases[] = {
        {"127.0.0.1:8080", "127.0.0.1", 8080},
        {"server.example:8080x", "server.example", 8080},
        {"[::1]:9000", "::1", 9000},
        {"[::1]", "::1", 0},
        {"host:", "host", 0},
        {"8080", "8080", 8080},
        {"name", "name", 0},
        {"host:99999", "host", -1},
    };
    for (const Case& c : cases) {
        std::string host;
        int port = 7;
        VEKCLI::SplitServerAddress(c.address, host, port);
        EXPECT_EQ(host, c.host) << c.address;
        EXPECT_EQ(port, c.port) << c.address;
    }
}

} // namespace
