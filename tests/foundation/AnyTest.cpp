/*
 * Checks the value holder Common::Any and the delimited text list Common::CompoundList. For Any
 * the tests follow one value through comparison, conversion to text, copy, move and assignment,
 * for values held in place as well as on the heap. For CompoundList they go from splitting a text
 * to merging, removing and comparing, with and without duplicates. Both parts end with an object
 * that is its own source, where the order of reading and releasing matters. The tests share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/Containers.h"

TEST(Any, EqualityNeedsSameTypeAndValue) {
    // Types are compared exactly, without the usual conversions: 5u equals neither the int 5 nor
    // an unsigned short 5.
    EXPECT_FALSE(Common::Any(std::string("5")) == Common::Any(5u));
    EXPECT_TRUE(Common::Any(std::string("5")) != Common::Any(5u));
    EXPECT_TRUE(Common::Any(5u) == Common::Any(5u));
    EXPECT_FALSE(Common::Any(5u) == Common::Any(5));
    EXPECT_FALSE(Common::Any(static_cast<unsigned short>(5)) == Common::Any(5u));
    EXPECT_FALSE(Common::Any(5u) == Common::Any(6u));

    // Two empty holders are not equal either, so == cannot serve to test for emptiness; empty()
    // does.
    Common::Any a, b;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a == Common::Any(1));

    // Text pointers compare by address.
    static const char one[] = "x";
    // Two named arrays are sure to have different addresses, while equal string literals may be
    // merged into one.
    static const char other[] = "x";
    EXPECT_TRUE(Common::Any(static_cast<const char*>(one)) == Common::Any(static_cast<const char*>(one)));
    EXPECT_FALSE(Common::Any(static_cast<const char*>(one)) == Common::Any(static_cast<const char*>(other)));
}

TEST(Any, TextOfHeldValues) {
    struct Case {
        Common::Any value;
        const char* text;
    };
    // A null text pointer must give an empty text and not be read.
    const char* nullText = nullptr;
    Case cases[] = {
        {Common::Any(), ""},
        {Common::Any(std::string("abc")), "abc"},
        {Common::Any("lit"), "lit"},
        {Common::Any(nullText), ""},
        {Common::Any(-4), "-4"},
        {Common::Any(4000000000u), "4000000000"},
        {Common::Any(static_cast<unsigned short>(65535)), "65535"},
        {Common::Any(static_cast<unsigned char>(0)), "0"},
        {Common::Any(18446744073709551615ull), "18446744073709551615"},
        {Common::Any(1.5), "1.500000"},
        {Common::Any(Common::pair<std::string, int>("a", 1)), ""},
        {Common::Any(Common::map<std::string, int>()), ""},
    };
    // The numbers show that each type keeps its own range: 4000000000u would turn negative as an
    // int, and an unsigned char 0 prints as the digit, not as a zero byte. Pairs, maps and empty
    // holders have no text.
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.value.toString());

    // Three elements without text must not leave separators or other traces of the list.
    Common::list<Common::map<std::string, int> > maps;
    maps.push_back(Common::map<std::string, int>());
    maps.push_back(Common::map<std::string, int>());
    maps.push_back(Common::map<std::string, int>());
    EXPECT_EQ("", Common::Any(maps).toString());
    EXPECT_EQ("", Common::Any(Common::list<std::string>()).toString());

    // The text of a shared pointer varies from run to run, so only its being non-empty and its
    // colon are checked.
    Common::shared_ptr<int> p(new int(1));
    EXPECT_NE("", Common::Any(p).toString());
    EXPECT_NE(std::string::npos, Common::Any(p).toString().find(':'));
}

TEST(Any, CopiesCloneAndKeepType) {
    Common::Any source(std::string("abc"));
    // The copy is then changed through its own pointer; if both shared one value, source would
    // change as well.
    Common::Any copy(source);
    *copy.get<std::string>() = "changed";
    EXPECT_EQ("abc", source.toString());
    EXPECT_EQ("changed", copy.toString());

    copy = source;
    EXPECT_TRUE(copy == source);
    // Assignment replaces the type along with the value. Afterwards get<int>() gives null rather
    // than a converted 7, so callers must ask for the exact type.
    copy = 7u;
    EXPECT_TRUE(copy.type() == typeid(unsigned int));
    EXPECT_EQ(nullptr, copy.get<int>());
    ASSERT_NE(nullptr, copy.get<unsigned int>());
    EXPECT_EQ(7u, *copy.get<unsigned int>());

    Common::Any empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_TRUE(empty.type() == typeid(void));
    copy = empty;
    EXPECT_TRUE(copy.empty());

    // An Any inside a list inside an Any: comparing the holders has to compare the elements too.
    Common::list<Common::Any> l;
    l.push_back(Common::Any(1));
    Common::Any holder(l);
    EXPECT_TRUE(holder.is<Common::list<Common::Any> >());
    EXPECT_TRUE(holder == Common::Any(l));
}

namespace {

// A value whose move may throw: it is held on the heap, unlike a string.
struct ThrowingMove {
    std::string text;
    ThrowingMove(const char* t) : text(t) {}
    ThrowingMove(const ThrowingMove& o) : text(o.text) {}
    // noexcept(false) is what matters here, as this move never really throws: the type merely does
    // not promise it.
    ThrowingMove(ThrowingMove&& o) noexcept(false) : text(std::move(o.text)) {}
    bool operator==(const ThrowingMove& o) const { return text == o.text; }
    std::string toString() const { return text; }
};

} // namespace

// Small values live inside the Any, large ones on the heap; both must copy,
// move and assign alike, and a move must leave the source empty.
TEST(Any, SmallAndLargeValuesCopyMoveAndAssignAlike) {
    Common::map<std::string, int> big;
    big["k"] = 1;
    // Short and long strings, a number, a map and the type with the throwing move, so that both
    // ways of holding a value run through the same steps.
    const Common::Any cases[] = {
        Common::Any(std::string("short")),
        Common::Any(std::string(100, 'x')),
        Common::Any(7u),
        Common::Any(big),
        Common::Any(ThrowingMove("thrown")),
    };
    for (const Common::Any& original : cases) {
        const std::string text = original.toString();
        Common::Any copy(original);
        EXPECT_TRUE(copy == original) << text;
        Common::Any moved(std::move(copy));
        // Reading copy after the move is intended: Any promises an empty source, not just some
        // valid state.
        EXPECT_TRUE(copy.empty()) << text;
        EXPECT_TRUE(moved == original) << text;
        // Starts with an int, so the move assignment also has to replace a value of another type.
        Common::Any assigned(5);
        assigned = std::move(moved);
        EXPECT_TRUE(moved.empty()) << text;
        EXPECT_EQ(text, assigned.toString());
        assigned = original;
        EXPECT_TRUE(assigned == original) << text;
        EXPECT_TRUE(assigned.type() == original.type()) << text;
    }
}

// A shared pointer held in place is released once, whatever the copies and
// moves of its holder.
TEST(Any, HeldSharesAreCountedThroughMovesAndCopies) {
    Common::shared_ptr<int> p(new int(1));
    {
        Common::Any a(p);
        EXPECT_EQ(2u, p.use_count());
        Common::Any b(std::move(a));
        EXPECT_EQ(2u, p.use_count());
        Common::Any c(b);
        EXPECT_EQ(3u, p.use_count());
        c = Common::Any();
        EXPECT_EQ(2u, p.use_count());
        // The count goes to 3 with c = b, then the move releases the share c already had and takes
        // over that of b, leaving p and c: 2.
        c = b;
        c = std::move(b);
        EXPECT_EQ(2u, p.use_count());
    }
    EXPECT_EQ(1u, p.use_count());
}

// Assigning an element of the held list to its holder: the element is
// copied before the old value goes.
TEST(Any, AssignsAValueThatLivesInsideItsOwnValue) {
    Common::list<Common::Any> inner;
    inner.push_back(Common::Any(std::string("in place")));
    Common::Any holder(inner);
    // The right side is a reference into the value about to be replaced; releasing that value
    // first would leave it dangling.
    holder = holder.get<Common::list<Common::Any> >()->front();
    EXPECT_EQ("in place", holder.toString());

    // The same with a plain string as the element, so the source is not itself an Any.
    Common::list<std::string> texts;
    texts.push_back("text");
    Common::Any other(texts);
    other = other.get<Common::list<std::string> >()->front();
    EXPECT_EQ("text", other.toString());
}

TEST(CompoundList, SplitsOnDelimiter) {
    struct Case {
        const char* text;
        bool duplicates;
        std::vector<std::string> items;
    };
    // An empty text has no items, but each delimiter separates two, even if they are empty:
    // "a*-*b*-*" ends with an empty item and "a*-**-*b" has one in the middle. Without duplicates
    // the two empty items of "*-*" become one, and the first occurrence keeps its place.
    const Case cases[] = {
        {"", true, {}},
        {"a", true, {"a"}},
        {"a*-*b", true, {"a", "b"}},
        {"a*-*b*-*", true, {"a", "b", ""}},
        {"*-*", false, {""}},
        {"*-*", true, {"", ""}},
        {"a*-**-*b", true, {"a", "", "b"}},
        {"x*-*y*-*x", false, {"x", "y"}},
        {"x*-*y*-*x", true, {"x", "y", "x"}},
    };
    for (const Case& c : cases) {
        Common::CompoundList list(c.text, c.duplicates);
        std::vector<std::string> got(list.begin(), list.end());
        EXPECT_EQ(c.items, got) << c.text;
    }
    EXPECT_STREQ("*-*", COMPOUND_ATTRIBUTE_VALUE_DELIMITER);
}

TEST(CompoundList, RemoveMergeAndCompare) {
    Common::CompoundList list("x*-*y*-*x", true);
    Common::CompoundList x("x", true);
    // Remove takes out every occurrence, so both x go and only y stays.
    list.Remove(x);
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ("y", *list.begin());

    Common::CompoundList refusing("a*-*b", false);
    // The list refuses duplicates, so b is not added again and c goes to the end.
    refusing.Merge("b*-*c");
    EXPECT_EQ("a*-*b*-*c", refusing.toString());
    EXPECT_EQ("a, b, c", refusing.toString(", "));
    refusing.Remove("a*-*c");
    EXPECT_EQ("b", refusing.toString());

    // Order does not count in a comparison, but the number of items and upper or lower case do.
    EXPECT_TRUE(Common::CompoundList("a*-*b", false) == Common::CompoundList("b*-*a", false));
    EXPECT_FALSE(Common::CompoundList("a*-*b", false) == Common::CompoundList("a", false));
    EXPECT_TRUE(Common::CompoundList("A", false) != Common::CompoundList("a", false));

    refusing.Add("z");
    refusing.Clear();
    EXPECT_FALSE(refusing.contains("z"));
}

// A list given itself: walking its own items while removing them would read
// freed nodes, and appending to the list being walked would never end.
TEST(CompoundList, RemoveAndMergeWithItselfNeitherReadFreedItemsNorLoop) {
    Common::CompoundList removing("a*-*b*-*a", true);
    removing.Remove(removing);
    EXPECT_EQ(0u, removing.size());

    // Exactly the two items present at the start are appended, giving four.
    Common::CompoundList merging("a*-*b", true);
    merging.Merge(merging);
    EXPECT_EQ("a*-*b*-*a*-*b", merging.toString());
    Common::CompoundList refusing("a*-*b", false);
    refusing.Merge(refusing);
    EXPECT_EQ("a*-*b", refusing.toString());
}
