/*
 * Checks a store of name and value pairs that stays sorted by name and holds one value for each
 * name. Values go in through Receive, directly or by way of a publisher that can skip empty ones,
 * and come out as text, as a typed value or as a number. Lookups may be remembered between calls,
 * so many cases deliberately ask for a name just before changing, clearing or copying the store,
 * then ask again. The long case near the end compares the store with a std::map through hundreds
 * of such steps.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/AttributeSource.h"

using Core::Attribute;
using Core::AttributePublisher;
using Core::AttributeSource;
using Core::AttributeValue;

namespace {

// Collects the names in iteration order without sorting them, so comparing the result tests the
// order of the store itself.
std::vector<std::string> names(const AttributeSource& source) {
    std::vector<std::string> out;
    for (AttributeSource::const_iterator i = source.beginAttribute(); i != source.endAttribute(); ++i)
        out.push_back(i->first);
    return out;
}

void put(AttributeSource& s, const std::string& name, const AttributeValue& value) {
    s.Receive(Attribute(name, value));
}

} // namespace

TEST(AttributeSource, KeepsNameOrderAndReplacesInPlace) {
    AttributeSource s;
    put(s, "B", "1");
    put(s, "A", "2");
    put(s, "D", "3");
    put(s, "AB", "4");
    EXPECT_EQ(names(s), (std::vector<std::string>{"A", "AB", "B", "D"}));
    // Replaces a text with a number under the same name. The position stays, and both the text
    // form "10" and the typed value must be the new ones.
    put(s, "B", AttributeValue(10));
    EXPECT_EQ(names(s), (std::vector<std::string>{"A", "AB", "B", "D"}));
    EXPECT_EQ(s.getValueFor("B"), "10");
    EXPECT_TRUE(s.getPublicValueFor("B") == AttributeValue(10));
}

TEST(AttributeSource, CachedMissIsNotStale) {
    AttributeSource s;
    // Asking before the name exists is the point: the miss must not be remembered once X is put.
    // The same trap is set again after each kind of clear, for X by name and for Y by clearing
    // everything.
    EXPECT_FALSE(s.hasAttribute("X"));
    put(s, "X", "x");
    EXPECT_TRUE(s.hasAttribute("X"));
    EXPECT_EQ(s.getValueFor("X"), "x");
    s.Clear("X");
    EXPECT_FALSE(s.hasAttribute("X"));
    put(s, "Y", "y");
    EXPECT_TRUE(s.hasAttribute("Y"));
    EXPECT_FALSE(s.hasAttribute("X"));
    s.Clear();
    EXPECT_FALSE(s.hasAttribute("Y"));
    put(s, "Y", "again");
    EXPECT_EQ(s.getValueFor("Y"), "again");
}

TEST(AttributeSource, ClearOfAbsentNameChangesNothing) {
    AttributeSource s;
    put(s, "A", "1");
    // Makes A the name last looked up, so clearing the absent Z must not remove the pair that
    // lookup found.
    EXPECT_TRUE(s.hasAttribute("A"));
    s.Clear("Z");
    EXPECT_EQ(names(s), (std::vector<std::string>{"A"}));
    s.Clear("A");
    EXPECT_TRUE(names(s).empty());
}

// Absent and empty read alike, and as a number both give 0, so hasAttribute is needed to tell them
// apart.
TEST(AttributeSource, AbsentReadsAsEmptyString) {
    AttributeSource s;
    EXPECT_EQ(s.getValueFor("none"), "");
    EXPECT_TRUE(s.getPublicValueFor("none") == AttributeValue(""));
    EXPECT_EQ(s.getDWordValueFor("none"), 0u);
}

TEST(AttributeSource, NamesAreCaseSensitive) {
    AttributeSource s;
    put(s, "ATTR_NAME_TYPE", "upper");
    put(s, "attr_name_type", "lower");
    EXPECT_EQ(s.getValueFor("ATTR_NAME_TYPE"), "upper");
    EXPECT_EQ(s.getValueFor("attr_name_type"), "lower");
    EXPECT_FALSE(s.hasAttribute("Attr_Name_Type"));
}

TEST(AttributeSource, TrueFalseTailTest) {
    // The tail starts at the name's length plus one. ATTR_NAME_HAS_DEFAULT has 21 characters, so
    // it starts at 22, just after ATTR_VALUE_HAS_DEFAULT, and must be exactly _TRUE or _FALSE.
    // ATTR_VALUE_SHORT has 16 characters and ends before that point, so it must give false for
    // both without being read past its end.
    struct Case {
        const char* text;
        bool isTrue;
        bool isFalse;
    } cases[] = {
        {"ATTR_VALUE_HAS_DEFAULT_TRUE", true, false},
        {"ATTR_VALUE_HAS_DEFAULT_FALSE", false, true},
        {"", false, false},
        {"ATTR_VALUE_SHORT", false, false},
        // Only the tail after the name's length plus one counts.
        {"XXXXXXXXXXXXXXXXXXXXXX_TRUE", true, false},
        {"ATTR_VALUE_HAS_DEFAULT_TRUEX", false, false},
    };
    for (const Case& c : cases) {
        AttributeSource s;
        put(s, "ATTR_NAME_HAS_DEFAULT", c.text);
        EXPECT_EQ(s.hasAttributeAndIsTrue("ATTR_NAME_HAS_DEFAULT"), c.isTrue) << c.text;
        EXPECT_EQ(s.hasAttributeAndIsFalse("ATTR_NAME_HAS_DEFAULT"), c.isFalse) << c.text;
    }
    AttributeSource empty;
    EXPECT_FALSE(empty.hasAttributeAndIsTrue("ATTR_NAME_HAS_DEFAULT"));
}

TEST(AttributeSource, HasValueLooksIntoListsOfStrings) {
    AttributeSource s;
    put(s, "plain", "T");
    Common::list<AttributeValue> list;
    list.push_back(AttributeValue("T"));
    list.push_back(AttributeValue("U"));
    list.push_back(AttributeValue(5));
    put(s, "list", AttributeValue(list));

    // A plain string is not searched as if it were a list of one; hasAttributeAndIs is the test
    // for it.
    EXPECT_FALSE(s.hasAttributeAndHasValue("plain", "T"));
    EXPECT_TRUE(s.hasAttributeAndHasValue("list", "T"));
    EXPECT_TRUE(s.hasAttributeAndHasValue("list", "U"));
    // The list holds the number 5, and only its string elements are compared, so the text "5" does
    // not find it.
    EXPECT_FALSE(s.hasAttributeAndHasValue("list", "5"));
    EXPECT_FALSE(s.hasAttributeAndHasValue("absent", "T"));
    EXPECT_TRUE(s.hasAttributeAndIs("plain", "T"));
    EXPECT_FALSE(s.hasAttributeAndIs("plain", "t"));
}

TEST(AttributeSource, NumbersFromDecimalText) {
    struct Case {
        const char* text;
        unsigned long long dword;
    } cases[] = {
        {"  42abc", 42}, {"-1", 4294967295ull}, {"abc", 0}, {"0x10", 0}, {"", 0},
    };
    for (const Case& c : cases) {
        AttributeSource s;
        put(s, "n", c.text);
        EXPECT_EQ(s.getDWordValueFor("n"), c.dword) << c.text;
    }
    AttributeSource s;
    // 300 does not fit in a byte, so the word reading must not go through one. The last value is
    // the largest 64-bit number and would be lost in any narrower step.
    put(s, "n", "300");
    EXPECT_EQ(s.getWordValueFor("n"), 300u);
    put(s, "n", AttributeValue(7));
    EXPECT_EQ(s.getByteValueFor("n"), 7u);
    put(s, "n", "18446744073709551615");
    EXPECT_EQ(s.getQWordValueFor("n"), 18446744073709551615ull);
}

TEST(AttributeSource, CopyAndAssignment) {
    AttributeSource a;
    put(a, "A", "1");
    put(a, "B", "2");
    // The lookup comes just before the copy, so whatever the source remembers about A must not
    // lead the copy to the source's pair. The change to the copy would otherwise show up in the
    // original.
    EXPECT_TRUE(a.hasAttribute("A"));
    AttributeSource b(a);
    put(b, "A", "changed");
    EXPECT_EQ(a.getValueFor("A"), "1");
    EXPECT_EQ(b.getValueFor("A"), "changed");

    AttributeSource c;
    put(c, "Z", "z");
    // Z is found before the assignment and must be gone after it, although it was the last name
    // looked up.
    EXPECT_TRUE(c.hasAttribute("Z"));
    c = a;
    EXPECT_FALSE(c.hasAttribute("Z"));
    EXPECT_EQ(names(c), (std::vector<std::string>{"A", "B"}));
    // Self-assignment must keep the pairs; clearing the target before reading the source would
    // lose them.
    c = c;
    EXPECT_EQ(names(c), (std::vector<std::string>{"A", "B"}));

    AttributeSource merged;
    put(merged, "B", "old");
    put(merged, "C", "kept");
    // Receiving a whole source merges it: B takes the incoming value, A is added in its place, and
    // C stays because the other source does not have it.
    merged.Receive(a);
    EXPECT_EQ(names(merged), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(merged.getValueFor("B"), "2");
}

// A pair that lives in the source itself, received again: receiving it, or
// the whole source, must not read a pair already replaced or removed.
TEST(AttributeSource, ReceivingItsOwnPairsDoesNotReadRemovedOnes) {
    AttributeSource s;
    put(s, "A", "1");
    put(s, "B", "2");
    // The argument refers to a pair inside the store. Removing the old pair before copying the new
    // one would read freed memory here.
    s.Receive(*s.beginAttribute());
    EXPECT_EQ(names(s), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(s.getValueFor("A"), "1");
    s.Receive(s);
    EXPECT_EQ(names(s), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(s.getValueFor("B"), "2");
}

// The name last looked up is replaced where it is; a name looked up and
// found absent, or just cleared, is inserted in its place in the order.
TEST(AttributeSource, ReceiveAfterLookupsReplacesOrInserts) {
    AttributeSource s;
    put(s, "B", "1");
    put(s, "D", "2");
    EXPECT_EQ(s.getValueFor("B"), "1");
    put(s, "B", "3");
    // The miss on C comes right before its insertion, which must land between B and D and not at a
    // place remembered from another lookup.
    EXPECT_FALSE(s.hasAttribute("C"));
    put(s, "C", "4");
    EXPECT_TRUE(s.hasAttribute("D"));
    s.Clear("D");
    put(s, "D", "5");
    EXPECT_FALSE(s.hasAttribute("A"));
    put(s, "A", "6");
    EXPECT_EQ(names(s), (std::vector<std::string>{"A", "B", "C", "D"}));
    // Joined in name order: A is 6, B was replaced by 3, C is 4 and D came back as 5.
    EXPECT_EQ(s.getValueFor("A") + s.getValueFor("B") + s.getValueFor("C") + s.getValueFor("D"), "6345");
    // Its own pair, just looked up, received again.
    EXPECT_EQ(s.getValueFor("A"), "6");
    s.Receive(*s.beginAttribute());
    EXPECT_EQ(names(s), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(s.getValueFor("A"), "6");
}

// Many names received, replaced and cleared in a shuffled order, with
// copies taken on the way: lookups and order follow a reference map, the
// names that sort by unsigned bytes and by length included.
TEST(AttributeSource, LookupsAndOrderAgreeWithAReferenceThroughManyChanges) {
    AttributeSource s;
    std::map<std::string, std::string> reference;
    // The number and the extra byte depend on different remainders, 61 and 7, so the same number
    // turns up with and without the byte. 0xC3 is above 0x7F: compared as unsigned it puts "1"
    // with the byte after "10", while a signed comparison would put it before.
    auto nameOf = [](unsigned k) {
        std::string name = "ATTR_NAME_" + std::to_string(k % 61);
        if (k % 7 == 0)
            name += "\xC3";
        return name;
    };
    for (unsigned step = 0; step < 500; ++step) {
        const std::string name = nameOf(step * 37u + 5u);
        // One step in four clears, sometimes a name that is not there; std::map::erase ignores
        // that too, so the two stay in step.
        if (step % 4 == 3) {
            s.Clear(name);
            reference.erase(name);
        } else {
            put(s, name, std::to_string(step));
            reference[name] = std::to_string(step);
        }
        // Runs at steps 124, 249, 374 and 499. The name added to the copy must not appear in the
        // source, and then the copy is assigned back, so the reference gets the name as well.
        if (step % 125 == 124) {
            const std::string added = "ATTR_NAME_COPY_" + std::to_string(step);
            AttributeSource copy(s), assigned;
            assigned = s;
            put(copy, added, "c");
            EXPECT_FALSE(s.hasAttribute(added));
            EXPECT_EQ(names(assigned), names(s));
            s = copy;
            reference[added] = "c";
        }
        // Probes 0, 6, and so on up to 60 after each step, so hits and misses are remembered
        // between the changes. Probes 0 and 42 divide by 7 and carry the extra byte.
        for (unsigned probe = 0; probe < 61; probe += 6) {
            const std::string n = nameOf(probe);
            std::map<std::string, std::string>::const_iterator want = reference.find(n);
            ASSERT_EQ(s.hasAttribute(n), want != reference.end()) << n << " at step " << step;
            EXPECT_EQ(s.getValueFor(n), want != reference.end() ? want->second : std::string());
        }
    }
    std::vector<std::string> expected;
    for (const auto& r : reference)
        expected.push_back(r.first);
    EXPECT_EQ(names(s), expected);
    s.Clear();
    EXPECT_FALSE(s.hasAttribute(nameOf(5)));
    put(s, nameOf(5), "again");
    EXPECT_EQ(names(s), std::vector<std::string>{nameOf(5)});
}

TEST(AttributePublisher, SkipsEmptyUnlessForced) {
    AttributeSource s;
    // The number zero is not empty, because it reads as "0", so it is published without force. The
    // empty text needs force.
    AttributePublisher::Publish(s, Attribute("zero", AttributeValue(0)), false);
    AttributePublisher::Publish(s, Attribute("empty", AttributeValue("")), false);
    EXPECT_TRUE(s.hasAttribute("zero"));
    EXPECT_EQ(s.getValueFor("zero"), "0");
    EXPECT_FALSE(s.hasAttribute("empty"));
    AttributePublisher::Publish(s, Attribute("empty", AttributeValue("")), true);
    EXPECT_TRUE(s.hasAttribute("empty"));
    // Neither PublishAttribute nor the overload taking two strings skips an empty value, unlike
    // Publish with false.
    AttributePublisher::PublishAttribute(s, Attribute("always", AttributeValue("")));
    EXPECT_TRUE(s.hasAttribute("always"));
    AttributePublisher::Publish(s, std::string("text"), std::string(""));
    EXPECT_TRUE(s.hasAttribute("text"));
    EXPECT_TRUE(s.getPublicValueFor("text") == AttributeValue(std::string()));
}

// A list value, like every container, reads as the empty text: it is
// skipped unless forced, however many values it holds.
TEST(AttributePublisher, AListOfValuesReadsAsTheEmptyText) {
    Common::list<AttributeValue> two;
    two.push_back(AttributeValue("T"));
    two.push_back(AttributeValue("U"));
    AttributeSource s;
    AttributePublisher::Publish(s, Attribute("skipped", AttributeValue(two)), false);
    EXPECT_FALSE(s.hasAttribute("skipped"));
    AttributePublisher::Publish(s, Attribute("list", AttributeValue(two)), true);
    // Forced in, the list still reads as empty text, so an empty reading does not mean that there
    // are no values; hasAttributeAndHasValue finds them.
    EXPECT_EQ(s.getValueFor("list"), "");
    EXPECT_TRUE(s.hasAttributeAndIs("list", ""));
    EXPECT_TRUE(s.hasAttributeAndHasValue("list", "U"));
}
