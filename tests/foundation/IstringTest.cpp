/*
 * Checks a string type that compares, orders and searches without regard to letter case but stores
 * its text exactly as given. The operators accept C strings and standard strings next to the type
 * itself, on either side, so the tests mix these forms. Results are converted back to plain
 * strings where the stored case matters, because comparing them as istring would hide a
 * difference.
 */
#include "foundation/IString.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

using Common::istring;

TEST(IString, EqualityIgnoresCaseButNotLength) {
    istring a("Abc");
    EXPECT_TRUE(a == "aBC");
    EXPECT_TRUE(a == std::string("ABC"));
    EXPECT_TRUE(std::string("abc") == a);
    EXPECT_TRUE(a == istring("abc"));
    EXPECT_FALSE(a == "aBCd");
    EXPECT_TRUE(a != "aBCd");
    EXPECT_TRUE(a != "ab");
    EXPECT_TRUE("abd" != a);
}

TEST(IString, Ordering) {
    EXPECT_TRUE(istring("abc") < "ABD");
    // A text that is a prefix of another sorts before it.
    EXPECT_TRUE(istring("ab") < "ABC");
    // Texts that differ only in case are equal, so neither may be less than the other; sorted
    // containers depend on that.
    EXPECT_FALSE(istring("ABC") < "abc");
    EXPECT_FALSE(istring("abc") < "ABC");
    EXPECT_FALSE(istring("ABC") < "ab");
    EXPECT_TRUE(std::string("AB") < istring("abc"));
    EXPECT_TRUE("a" < istring("B"));
    EXPECT_TRUE(istring("") < istring("a"));
    // Letters sort as lower case: '_' (0x5F) is before 'a' but after 'A'.
    EXPECT_TRUE(istring("_") < istring("A"));
}

TEST(IString, Search) {
    istring s("abcbc");
    EXPECT_EQ(s.find("BC"), 1u);
    // "bc" occurs at 1 and 3. Starting at 2 passes over the first, and a start beyond the end
    // finds nothing instead of throwing.
    EXPECT_EQ(s.find("BC", 2), 3u);
    EXPECT_EQ(s.find("BC", 4), istring::npos);
    EXPECT_EQ(s.find("BC", 99), istring::npos);
    EXPECT_EQ(s.rfind("BC"), 3u);
    // For rfind the position is the last place a match may begin, so 2 rules out the match at 3
    // and leaves the one at 1.
    EXPECT_EQ(s.rfind("BC", 2), 1u);
    EXPECT_EQ(s.rfind("BC", 0), istring::npos);
    EXPECT_EQ(s.find('C'), 2u);
    EXPECT_EQ(s.rfind('C'), 4u);
    EXPECT_EQ(s.find(std::string("CB")), 2u);
    EXPECT_EQ(s.find(istring("x")), istring::npos);
    EXPECT_EQ(istring("abc").rfind("AB"), 0u);
    EXPECT_EQ(istring("abc").find("abcd"), istring::npos);
    EXPECT_EQ(istring("abc").rfind("abcd"), istring::npos);
    EXPECT_EQ(istring("").rfind("a"), istring::npos);
    EXPECT_EQ(istring("abc").find("ABC"), 0u);
    EXPECT_EQ(istring("abc").rfind("ABC"), 0u);
}

TEST(IString, StorageConstructionAndEditing) {
    istring m("MiXeD");
    EXPECT_STREQ(m.c_str(), "MiXeD");
    EXPECT_EQ(static_cast<std::string>(m), "MiXeD");
    EXPECT_EQ(m.size(), 5u);
    EXPECT_EQ(m[1], 'i');

    // Building from a standard string stops at the first zero byte, even though the source is
    // longer.
    EXPECT_EQ(std::string(istring(std::string("ab\0cd", 5))), "ab");
    EXPECT_EQ(std::string(istring("abcdef", 3u)), "abc");
    // With two numbers the first is an offset and the second a count. An offset beyond the text
    // gives an empty string here, whereas substr throws.
    EXPECT_EQ(std::string(istring("abcdef", 2u, 3u)), "cde");
    EXPECT_EQ(std::string(istring("abc", 5u, 3u)), "");
    EXPECT_EQ(std::string(istring('Z')), "Z");
    // The cast selects the C string constructor, which treats null as empty text.
    EXPECT_TRUE(istring(static_cast<const char*>(nullptr)).empty());

    istring s;
    s = "Var";
    s += std::string("_A");
    s += istring("b");
    s += "C";
    EXPECT_STREQ(s.c_str(), "Var_AbC");
    istring t = s + "x";
    EXPECT_STREQ(t.c_str(), "Var_AbCx");
    EXPECT_STREQ(("<" + s + std::string(">")).c_str(), "<Var_AbC>");
    EXPECT_STREQ((std::string("[") + s).c_str(), "[Var_AbC");

    s.replace(0, 3, "Name");
    EXPECT_STREQ(s.c_str(), "Name_AbC");
    // "Name_AbC" has eight characters, so position 8 is its end and the replacement is appended.
    s.replace(8, 1, istring("!"));
    EXPECT_STREQ(s.c_str(), "Name_AbC!");
    EXPECT_STREQ(s.substr(5).c_str(), "AbC!");
    EXPECT_STREQ(s.substr(5, 2).c_str(), "Ab");
    EXPECT_TRUE(s.substr(9).empty());
    s = 'q';
    EXPECT_STREQ(s.c_str(), "q");
    s.clear();
    EXPECT_TRUE(s.empty());
}

// As with the standard string, a position past the end is an out-of-range
// error.
TEST(IString, PositionPastTheEndIsOutOfRange) {
    istring s("abc");
    EXPECT_THROW(s.substr(4), std::out_of_range);
    EXPECT_THROW(s.substr(99, 1), std::out_of_range);
    EXPECT_THROW(s.replace(4, 1, "x"), std::out_of_range);
    EXPECT_THROW(s.replace(4, 1, std::string("x")), std::out_of_range);
    EXPECT_THROW(s.replace(4, 1, istring("x")), std::out_of_range);
    // A replace that throws leaves the text unchanged.
    EXPECT_STREQ(s.c_str(), "abc");
    // The end itself is a valid position.
    EXPECT_TRUE(s.substr(3).empty());
    s.replace(3, 0, "d");
    EXPECT_STREQ(s.c_str(), "abcd");
}

} // namespace
