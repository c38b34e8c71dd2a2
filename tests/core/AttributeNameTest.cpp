#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/AttributeName.h"
#include "core/AttributeSource.h"

using Core::AttributeName;

TEST(AttributeName, EqualTextsShareOneCopyAndCompareAsTheirText) {
    const std::string text = "ATTR_NAME_A_LONG_ENOUGH_NAME_TO_LEAVE_THE_STRING";
    const AttributeName a(text), b(text.c_str()), c("ATTR_NAME_OTHER");
    EXPECT_EQ(a.c_str(), b.c_str());
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_TRUE(a == text);
    EXPECT_TRUE(text == a);
    EXPECT_TRUE(a == text.c_str());
    EXPECT_TRUE(c != text);
    EXPECT_TRUE(a < c);
    EXPECT_TRUE(std::string("ATTR_NAME_B") < c);
    EXPECT_EQ(a + "_X", text + "_X");
    EXPECT_EQ(static_cast<const std::string&>(c), "ATTR_NAME_OTHER");
    EXPECT_EQ(c.compare(0, 10, "ATTR_NAME_"), 0);
    EXPECT_EQ(c.substr(10), "OTHER");
    EXPECT_TRUE(AttributeName().empty());
    EXPECT_TRUE(AttributeName() == AttributeName(std::string()));
}

// Names made on several threads at once are still one copy each.
TEST(AttributeName, ThreadsMakingTheSameNamesGetTheSameCopy) {
    const unsigned threads = 8, names = 500;
    std::vector<std::vector<const char*> > seen(threads);
    std::vector<std::thread> running;
    for (unsigned t = 0; t < threads; ++t)
        running.emplace_back([&seen, t, names] {
            for (unsigned n = 0; n < names; ++n)
                seen[t].push_back(AttributeName("ATTR_NAME_THREADED_" + std::to_string(n)).c_str());
        });
    for (std::thread& t : running)
        t.join();
    for (unsigned t = 1; t < threads; ++t)
        EXPECT_EQ(seen[t], seen[0]);
    EXPECT_EQ(std::set<const char*>(seen[0].begin(), seen[0].end()).size(), names);
}

// Stored names are found, in name order, by any text equal to them.
TEST(AttributeName, LookupsFindStoredNamesByText) {
    Core::AttributeSource source;
    source.Receive(Core::Attribute("ATTR_NAME_B", Core::AttributeValue(std::string("2"))));
    source.Receive(Core::Attribute("ATTR_NAME_A", Core::AttributeValue(std::string("1"))));
    EXPECT_EQ(source.getValueFor("ATTR_NAME_A"), "1");
    EXPECT_EQ(source.getValueFor(std::string("ATTR_NAME_B")), "2");
    EXPECT_FALSE(source.hasAttribute("ATTR_NAME_C"));
    EXPECT_EQ(source.beginAttribute()->first, "ATTR_NAME_A");
}

// A text read again from the same place is taken again only while it is
// still the same text: a reused buffer makes the name it now holds.
TEST(AttributeName, AReusedBufferMakesTheNameItNowHolds) {
    char buffer[48];
    std::strcpy(buffer, "ATTR_NAME_FIRST_IN_THE_BUFFER");
    const AttributeName first(buffer);
    std::strcpy(buffer, "ATTR_NAME_SECOND_IN_THE_BUFFER");
    const AttributeName second(buffer);
    std::strcpy(buffer, "ATTR_NAME_FIRST_IN_THE_BUFFER_X");
    const AttributeName longer(buffer);
    EXPECT_EQ(first, "ATTR_NAME_FIRST_IN_THE_BUFFER");
    EXPECT_EQ(second, "ATTR_NAME_SECOND_IN_THE_BUFFER");
    EXPECT_EQ(longer, "ATTR_NAME_FIRST_IN_THE_BUFFER_X");
    std::string text = "ATTR_NAME_A";
    const AttributeName a(text);
    text[10] = 'B';
    const AttributeName b(text);
    EXPECT_EQ(a, "ATTR_NAME_A");
    EXPECT_EQ(b, "ATTR_NAME_B");
    EXPECT_EQ(AttributeName(std::string("ATTR_NAME_FIRST_IN_THE_BUFFER")).c_str(), first.c_str());
}

// Names made from temporary strings, many more than a thread remembers and
// some of equal length: each reads as its own text, and equal texts made
// again share the copy made first.
TEST(AttributeName, ManyNamesFromTemporariesKeepTheirTexts) {
    std::vector<const char*> made;
    for (int round = 0; round < 2; ++round)
        for (unsigned k = 0; k < 4000; ++k) {
            const AttributeName name(std::string("ATTR_NAME_MANY_") + std::to_string(k));
            ASSERT_EQ(name.str(), "ATTR_NAME_MANY_" + std::to_string(k));
            if (round == 0)
                made.push_back(name.c_str());
            else
                ASSERT_EQ(made[k], name.c_str()) << k;
        }
}
