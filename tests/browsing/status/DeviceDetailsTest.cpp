/*
 * Checks how text and status messages are turned into the strings of a details page. The escaping
 * tests cover single characters and replacement without a second pass. The status test fills one
 * status object, groups its messages by level and publishes each level as a row of codes and a row
 * of messages, so both halves must keep the same order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "browsing/status/SALDeviceDetails.h"

namespace {

namespace SAL = VEKSAL_PRIVATE;

// Takes its own copy, because SALEscapeHTML changes the string it is given.
std::string escaped(std::string text) {
    VEKSAL::SALEscapeHTML(text);
    return text;
}

// An ampersand in the input is always escaped, so "&amp;" becomes "&amp;amp;", but the ampersands
// that the escaping itself writes are left alone. The bar is included because messages use it to
// separate their parts.
TEST(HtmlEscaping, ElevenCharactersAndNoSecondPass) {
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"&<>\"'/%|$[]", "&amp;&lt;&gt;&quot;&#x27;&#x2F;&#x25;&#x7C;&#x24;&#x5B;&#x5D;"},
        {"&amp;", "&amp;amp;"},
        {"Drive|STR_INJECT", "Drive&#x7C;STR_INJECT"},
        {"<b>Box 1</b>", "&lt;b&gt;Box 1&lt;&#x2F;b&gt;"},
        {"plain text 42", "plain text 42"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.escaped, escaped(c.text)) << c.text;
    EXPECT_EQ("a&#x7C;b", SAL::_EscapedText("a|b"));
}

TEST(HtmlEscaping, ReplaceAllNeverRescansAndIgnoresAnEmptySearch) {
    std::string text = "aaa";
    // The replacement contains the search text, so a scan that went back over inserted text would
    // never end. Three letters become exactly six.
    SAL::ReplaceAll(text, "a", "aa");
    EXPECT_EQ("aaaaaa", text);
    SAL::ReplaceAll(text, "", "x");
    EXPECT_EQ("aaaaaa", text);
}

TEST(StatusRows, CodesAndMessagesPerLevel) {
    SAL::_DeviceStatus status;
    status.AddMessage(SAL::_StatusMessage("C1", "STR_A|5", SAL::LEVEL_WARN, 12));
    status.AddMessage(SAL::_StatusMessage("C1", "STR_INFO", SAL::LEVEL_INFO, 1));
    status.AddMessage(SAL::_StatusMessage("D2", "STR_B", SAL::LEVEL_WARN, 7));
    status.AddMessage(SAL::_StatusMessage("D2", "", SAL::LEVEL_FAIL, INT_MIN));
    status.AddMessage(SAL::_StatusMessage("D2", "STR_C", SAL::LEVEL_FAIL, INT_MAX));
    const VEKCOMMON::StatusMessageGroups groups = status.GetMessages();

    SAL::DetailSection section("STATUS", SAL::DetailRows());
    SAL::_PublishCodesAndMessages(section, groups, SAL::LEVEL_WARN, "STATUS_CODES_WARN", "STATUS_MESSAGES_WARN");
    SAL::_PublishCodesAndMessages(section, groups, SAL::LEVEL_INFO, "STATUS_CODES_INFO", "STATUS_MESSAGES_INFO");
    SAL::_PublishCodesAndMessages(section, groups, SAL::LEVEL_FAIL, "STATUS_CODES_FAIL", "STATUS_MESSAGES_FAIL");
    SAL::_PublishCodesAndMessages(section, groups, SAL::LEVEL_FATAL, "STATUS_CODES_FATAL", "STATUS_MESSAGES_FATAL");
    // A map without groups gives the same two empty rows as a level without messages; rows are not
    // left out.
    SAL::_PublishCodesAndMessages(section, VEKCOMMON::StatusMessageGroups(), SAL::LEVEL_FATAL, "K1", "K2");

    // Codes join with one bar and messages with two, in the order added. An empty message text
    // still keeps its label part, and both ends of the int range are printed as ordinary codes.
    const std::pair<std::string, std::string> expected[] = {
        {"STATUS_CODES_WARN", "12|7"},
        {"STATUS_MESSAGES_WARN", "STR_A|5|LABEL|C1||STR_B|LABEL|D2"},
        {"STATUS_CODES_INFO", "1"},
        {"STATUS_MESSAGES_INFO", "STR_INFO|LABEL|C1"},
        {"STATUS_CODES_FAIL", "-2147483648|2147483647"},
        {"STATUS_MESSAGES_FAIL", "|LABEL|D2||STR_C|LABEL|D2"},
        {"STATUS_CODES_FATAL", ""},
        {"STATUS_MESSAGES_FATAL", ""},
        {"K1", ""},
        {"K2", ""},
    };
    ASSERT_EQ(sizeof expected / sizeof expected[0], section.second.size());
    for (unsigned int i = 0; i < section.second.size(); ++i) {
        EXPECT_EQ(expected[i].first, section.second[i].first);
        EXPECT_EQ(expected[i].second, section.second[i].second) << expected[i].first;
    }
}

} // namespace
