/*
 * Fixes the exact results of converting between text and numbers, and of the related formatting,
 * trimming and lookup helpers. Most tests walk a table of inputs and check each against several
 * widths or functions, so that variants for different types must agree. Much of the weight lies on
 * bad input: no digits, stray characters, values too large for the target and buffers too small.
 * Output variables start with a marker value to show whether a call wrote to them.
 */
#include "foundation/Conversion.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <gtest/gtest.h>
#include <string>

namespace {

struct DecimalCase {
    const char* text;
    unsigned char byte;
    unsigned short word;
    unsigned int dword;
    unsigned long long qword;
    int signedInt;
};

TEST(Conversion, DecimalParsing) {
    // Parsing skips leading white space, takes at most one sign and stops at the first non-digit;
    // without digits the result is 0. Too large values wrap to the width of the target: 300
    // becomes 300 - 256 = 44 as a byte, and -12 becomes 256 - 12 = 244. The text
    // 18446744073709551617 is 2 to the 64th plus 1, so it gives 1.
    const DecimalCase cases[] = {
        {"", 0, 0, 0, 0, 0},
        {"abc", 0, 0, 0, 0, 0},
        {"42", 42, 42, 42, 42, 42},
        {"300", 44, 300, 300, 300, 300},
        {" -12abc", 244, 65524, 4294967284u, 18446744073709551604ull, -12},
        {"\t\n+7x", 7, 7, 7, 7, 7},
        {"65537", 1, 1, 65537, 65537, 65537},
        {"4294967296", 0, 0, 0, 4294967296ull, 0},
        {"18446744073709551617", 1, 1, 1, 1ull, 1},
        {"- 5", 0, 0, 0, 0, 0},
        {"+-5", 0, 0, 0, 0, 0},
        {"007", 7, 7, 7, 7, 7},
    };
    for (const DecimalCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Common::toByte(c.text), c.byte);
        EXPECT_EQ(Common::toWord(c.text), c.word);
        EXPECT_EQ(Common::toDWord(c.text), c.dword);
        EXPECT_EQ(Common::toQWord(c.text), c.qword);
        EXPECT_EQ(Conversion::toNumber<unsigned char>(c.text), c.byte);
        EXPECT_EQ(Conversion::toNumber<unsigned short>(c.text), c.word);
        EXPECT_EQ(Conversion::toNumber<unsigned int>(c.text), c.dword);
        EXPECT_EQ(Conversion::toNumber<unsigned long long>(c.text), c.qword);
        EXPECT_EQ(Conversion::toNumber<int>(c.text), c.signedInt);
        // Starts at 99, so that a text without digits must store 0 and not leave the variable
        // alone.
        unsigned int out = 99;
        Conversion::toNumber(out, c.text);
        EXPECT_EQ(out, c.dword);
        int sout = 99;
        Conversion::toNumber(sout, c.text);
        EXPECT_EQ(sout, c.signedInt);
    }
    double d = 0;
    Conversion::toNumber(d, " 2.5e1xyz");
    EXPECT_DOUBLE_EQ(d, 25.0);
    // d still holds 25 from the previous call, so this also shows that a failed parse overwrites
    // it.
    Conversion::toNumber(d, "nope");
    EXPECT_DOUBLE_EQ(d, 0.0);
}

TEST(Conversion, DoubleParsing) {
    const double inf = std::numeric_limits<double>::infinity();
    // The longest valid prefix counts. Too large values become infinity and too small ones 0.
    // Hexadecimal is accepted too: 0x1.8p1 is 1.5 times 2, so 3.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0.0},
        {" \t\n", 0.0},
        {"  12", 12.0},
        {"-0.5", -0.5},
        {"+.25", 0.25},
        {"1e400", inf},
        {"-1e400", -inf},
        {"1e-400", 0.0},
        {"2,5", 2.0},          // the decimal point is always "."
        {"12abc", 12.0},
        {"25/75", 25.0},
        {"0x1.8p1", 3.0},
        {"0X10", 16.0},
        {"INFINITY", inf},
        {"-Inf", -inf},
        {"e5", 0.0},
    };
    for (const auto& c : cases) {
        double d = 99.0;
        Conversion::toNumber(d, c.text);
        // Exact comparison works here, because each expected value has an exact double or is
        // infinite.
        EXPECT_EQ(d, c.value) << '"' << c.text << '"';
    }
    double d = 0.0;
    Conversion::toNumber(d, "nan(123)x");
    // Checked apart from the table, as NaN does not compare equal even to itself.
    EXPECT_TRUE(std::isnan(d));
    Conversion::toNumber(d, "4.9e-324");
    EXPECT_GT(d, 0.0);   // the nearest subnormal
}

TEST(Conversion, SaturatingCastHoldsTheRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const unsigned long long u64max = std::numeric_limits<unsigned long long>::max();
    // The fraction is cut off toward zero, values outside the range stop at its nearest limit and
    // NaN gives 0. A plain cast is undefined in the last two cases.
    EXPECT_EQ(Conversion::saturatingCast<unsigned long long>(12.9), 12u);
    EXPECT_EQ(Conversion::saturatingCast<unsigned long long>(-0.5), 0u);
    EXPECT_EQ(Conversion::saturatingCast<unsigned long long>(-1e30), 0u);
    EXPECT_EQ(Conversion::saturatingCast<unsigned long long>(nan), 0u);
    // This is 2 to the 64th, one above the maximum. The maximum itself has no exact double and
    // rounds to this value, so a careless limit check would let it through.
    EXPECT_EQ(Conversion::saturatingCast<unsigned long long>(18446744073709551616.0), u64max);
    EXPECT_EQ(Conversion::saturatingCast<unsigned long long>(inf), u64max);
    // The largest double below 2 to the 64th; it still fits and must come through unchanged.
    EXPECT_EQ(Conversion::saturatingCast<unsigned long long>(18446744073709549568.0), 18446744073709549568ull);
    EXPECT_EQ(Conversion::saturatingCast<int>(-2.7), -2);
    EXPECT_EQ(Conversion::saturatingCast<int>(3e9), 2147483647);
    // Written as a difference because 2147483648 does not fit an int literal.
    EXPECT_EQ(Conversion::saturatingCast<int>(-3e9), -2147483647 - 1);
    EXPECT_EQ(Conversion::saturatingCast<int>(nan), 0);
    EXPECT_EQ(Conversion::saturatingCast<long long>(9.3e18), std::numeric_limits<long long>::max());
}

TEST(Conversion, BoundedPrintClearsWhatDoesNotFit) {
    EXPECT_EQ(Conversion::printBounded(8, "%d-%s", 12, "ab"), "12-ab");
    EXPECT_EQ(Conversion::printBounded(6, "%d-%s", 12, "ab"), "12-ab");   // five characters and the NUL
    // The size includes the NUL, so five characters need 6. With 5 the result is empty, not cut to
    // "12-a".
    EXPECT_EQ(Conversion::printBounded(5, "%d-%s", 12, "ab"), "");
    EXPECT_EQ(Conversion::printBounded(0, "%d", 1), "");
}

TEST(Conversion, DecimalFormatting) {
    EXPECT_EQ(Conversion::toString<int>(-5), "-5");
    EXPECT_EQ(Conversion::toString(2147483647), "2147483647");
    EXPECT_EQ(Conversion::toString(4294967295u), "4294967295");
    EXPECT_EQ(Conversion::toString(static_cast<unsigned short>(65535)), "65535");
    // A byte is printed as a number, not as the character A.
    EXPECT_EQ(Conversion::toString(static_cast<unsigned char>(65)), "65");
    EXPECT_EQ(Conversion::toString(18446744073709551615ul), "18446744073709551615");
    EXPECT_EQ(Conversion::toString(0ull), "0");
    EXPECT_EQ(Conversion::toString(18446744073709551615ull), "18446744073709551615");
    EXPECT_EQ(Conversion::toString(1000000ull), "1000000");
    EXPECT_EQ(Conversion::toString(1.5), "1.500000");
    EXPECT_EQ(Conversion::toString(static_cast<long double>(-0.25)), "-0.250000");
    // 1e300 has 301 digits before the point; the point and six decimals add 7.
    EXPECT_EQ(Conversion::toString(1e300).size(), 301u + 7u);
}

TEST(Conversion, HexParsing) {
    struct Case {
        const char* text;
        unsigned char byte;
        unsigned short word;
        unsigned int dword;
        unsigned long long qword;
    };
    // A character that is not a hex digit discards what was read before it, which also disposes of
    // a 0x prefix: "12G34" gives 0x34. Of long inputs the lowest digits that fit remain, so
    // 123456789 gives 0x23456789 in 32 bits.
    const Case cases[] = {
        {"", 0, 0, 0, 0},
        {"F", 15, 15, 15, 15},
        {"0x1a2b3", 0xB3, 0xA2B3, 0x1A2B3, 0x1A2B3},
        {"0X1A", 0x1A, 0x1A, 0x1A, 0x1A},
        {"x1A", 0x1A, 0x1A, 0x1A, 0x1A},
        {"X", 0, 0, 0, 0},
        {"0x", 0, 0, 0, 0},
        {"12G34", 0x34, 0x34, 0x34, 0x34},
        {"123456789", 0x89, 0x6789, 0x23456789, 0x123456789ull},
        {"ffffffffffffffffff", 0xFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFFFFFFFFFFull},
        {"zz", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Conversion::hexStringToInt<unsigned char>(c.text), c.byte);
        EXPECT_EQ(Conversion::hexStringToInt<unsigned short>(c.text), c.word);
        EXPECT_EQ(Conversion::hexStringToInt<unsigned int>(c.text), c.dword);
        EXPECT_EQ(Conversion::hexStringToInt<unsigned long long>(c.text), c.qword);
        EXPECT_EQ(Conversion::hexStringToByte(c.text), c.byte);
        EXPECT_EQ(Conversion::hexStringToByte2(c.text), c.byte);
    }
}

TEST(Conversion, Xtoi) {
    struct Case {
        const char* text;
        int result;
        unsigned int out;
    };
    // Code 1 is an empty text and 2 more than eight digits; both leave the output at 77. Code 4 is
    // a bad character, yet the output is written: the value restarts after it, so "1g" gives 0 and
    // "g1" gives 1. Code 0 is success.
    const Case cases[] = {
        {"", 1, 77},
        {"123456789", 2, 77},
        {"1g", 4, 0},
        {"g1", 4, 1},
        {"12345678", 0, 0x12345678},
        {"aBcD", 0, 0xABCD},
        {"0x10", 4, 0x10},
        {"FFFFFFFF", 0, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        unsigned int out = 77;
        EXPECT_EQ(Conversion::xtoi(c.text, out), c.result);
        EXPECT_EQ(out, c.out);
    }
}

TEST(Conversion, HexFormattingAndArrays) {
    EXPECT_EQ(Conversion::hexToString(static_cast<unsigned short>(26)), "001A");
    EXPECT_EQ(Conversion::hexToString(static_cast<unsigned char>(0xAB)), "AB");
    // The width follows the type, two digits per byte; sign extension must not turn this into
    // eight digits.
    EXPECT_EQ(Conversion::hexToString(static_cast<char>(-1)), "FF");
    EXPECT_EQ(Conversion::hexToString(-2), "FFFFFFFE");
    EXPECT_EQ(Conversion::hexToString(0x12AB34CDu), "12AB34CD");

    // Digits are taken in pairs, and a single last one becomes a byte of its own: 41, 42, 4. The
    // explicit length lets the expected text hold any byte, including NUL.
    EXPECT_EQ(Conversion::stringToArray("41424"), std::string("AB\x04", 3));
    EXPECT_EQ(Conversion::stringToArray(""), "");
    EXPECT_EQ(Conversion::stringToArray("00ff"), std::string("\x00\xff", 2));

    unsigned char dest[4] = {9, 9, 9, 9};
    // The text holds five bytes but the limit is 3, so the marker 9 in the last place must
    // survive.
    Conversion::stringToArray("0102030405", dest, 3);
    EXPECT_EQ(dest[0], 1);
    EXPECT_EQ(dest[2], 3);
    EXPECT_EQ(dest[3], 9);
    Conversion::stringToArray("AAB", dest, 4);
    EXPECT_EQ(dest[0], 0xAA);
    // Here the single last digit is ignored, unlike in the string version: the 2 is left from the
    // call before.
    EXPECT_EQ(dest[1], 2);
    // A null destination must be tolerated; returning from the call is the whole check.
    Conversion::stringToArray("01", nullptr, 4);
}

TEST(Conversion, AddressesDatesVersions) {
    const unsigned char mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    EXPECT_EQ(Conversion::MacToString(mac), "00:1A:2B:3C:4D:5E");

    const unsigned char ip[4] = {192, 168, 0, 255};
    EXPECT_EQ(Conversion::toIpV4String(ip), "192.168.0.255");
    unsigned int address;
    const unsigned char loop[4] = {0x7F, 0, 0, 1};
    // Copying the bytes keeps their order in memory, so the expected text does not depend on the
    // byte order of the host.
    std::memcpy(&address, loop, 4);
    EXPECT_EQ(Conversion::toIpV4String(address), "127.0.0.1");

    unsigned char four[4] = {0, 0, 0, 0};
    EXPECT_TRUE(Conversion::ipToNumber(four, "10.0.0.1"));
    EXPECT_EQ(four[0], 10);
    EXPECT_EQ(four[3], 1);
    // 256 does not fit one byte; the next two fail for a missing part and for letters.
    EXPECT_FALSE(Conversion::ipToNumber(four, "10.0.0.256"));
    EXPECT_FALSE(Conversion::ipToNumber(four, "10.0.0"));
    EXPECT_FALSE(Conversion::ipToNumber(four, "a.b.c.d"));

    // The year takes two bytes, high one first: 0x07E5 is 2021. Month and day take one each.
    const unsigned char date[4] = {0x07, 0xE5, 0x03, 0x09};
    EXPECT_EQ(Conversion::dateToString(date), "2021-03-09");
    EXPECT_EQ(Conversion::dateToString(0x07E50C1Fu), "2021-12-31");
    // The year is printed without padding, while the day gets two digits.
    EXPECT_EQ(Conversion::dateToString(0x00010A09u), "1-10-09");

    // Only digits and dots are kept, so spaces, letters and even the NUL in the middle are
    // skipped. The field has no terminator, hence the length argument.
    const unsigned char field[] = {' ', 'v', '1', '.', '2', '0', 0, 'b', '3', ' '};
    EXPECT_EQ(Conversion::hexToVersion(field, sizeof field), "1.203");
    EXPECT_EQ(Conversion::hexToVersion(field, 3), "1");
}

TEST(Conversion, ClampAndIndex) {
    // Values go to the nearest multiple of five: 2 falls to 0, 3 rises to 5, 72 falls to 70 and 73
    // rises to 75. Nothing is capped at 100, as 253 gives 255.
    const unsigned char in[] = {0, 1, 2, 3, 4, 5, 72, 73, 100, 253, 254, 255};
    const unsigned char out[] = {0, 0, 0, 5, 5, 5, 70, 75, 100, 255, 255, 255};
    for (unsigned int i = 0; i < sizeof in; ++i)
        EXPECT_EQ(Conversion::clampPercentage(in[i]), out[i]) << int(in[i]);

    const char* names[] = {"OK", "Failed", "ok", "Failed"};
    // Of two equal names the first counts, and case matters. Without a match the result is the
    // number of names, so 4 here and 0 for the empty range.
    EXPECT_EQ(Conversion::stringToIndex(names, names + 4, "Failed"), 1);
    EXPECT_EQ(Conversion::stringToIndex(names, names + 4, "ok"), 2);
    EXPECT_EQ(Conversion::stringToIndex(names, names + 4, "missing"), 4);
    EXPECT_EQ(Conversion::stringToIndex(names, names, "OK"), 0);
}

TEST(StringHelpers, CaseAndTrim) {
    // The byte outside ASCII must pass through unchanged.
    EXPECT_EQ(Common::UpperCase("abC-1\xe9"), "ABC-1\xe9");
    EXPECT_EQ(Common::LowerCase("AbC-1"), "abc-1");

    struct Case {
        std::string text;
        std::string left;
        std::string right;
        std::string both;
    };
    // NUL bytes at the ends are trimmed like white space, while a blank between letters stays. The
    // lengths are given because a plain literal would end at its first NUL.
    const Case cases[] = {
        {"", "", "", ""},
        {"  a b \t", "a b \t", "  a b", "a b"},
        {std::string("ID\0\0 \0", 6), std::string("ID\0\0 \0", 6), "ID", "ID"},
        {std::string("\0 \n x", 5), "x", std::string("\0 \n x", 5), "x"},
        {std::string(" \0 ", 3), "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Common::TrimLeft(c.text), c.left);
        EXPECT_EQ(Common::TrimRight(c.text), c.right);
        EXPECT_EQ(Common::Trim(c.text), c.both);
    }

    // A text of zeros becomes empty; no single "0" is kept.
    EXPECT_EQ(Common::TrimLeadingZeros("000"), "");
    EXPECT_EQ(Common::TrimLeadingZeros("0012"), "12");
    EXPECT_EQ(Common::TrimLeadingZeros("1200"), "1200");

    EXPECT_TRUE(Common::IsWhiteSpace(' '));
    EXPECT_TRUE(Common::IsWhiteSpace('\t'));
    EXPECT_TRUE(Common::IsWhiteSpace('\n'));
    EXPECT_TRUE(Common::IsWhiteSpace('\r'));
    EXPECT_FALSE(Common::IsWhiteSpace('\v'));
    // Trimming removes NUL although it does not count as white space here.
    EXPECT_FALSE(Common::IsWhiteSpace('\0'));
}

} // namespace

TEST(Conversion, ByteFromTheLastTwoHexDigitsAndWrappingDecimals) {
    // The byte comes from the last two digits, so "123" gives 0x23. In "5G" the G discards the 5,
    // leaving 0.
    const std::pair<const char*, unsigned char> bytes[] = {
        {"0x1A", 0x1A}, {"x1A", 0x1A}, {"X1A", 0x1A}, {"1a", 0x1A}, {"FF", 0xFF},
        {"123", 0x23},  {"ABC", 0xBC}, {"5G", 0},     {"G5", 5},    {"0x", 0},
    };
    for (const auto& b : bytes)
        EXPECT_EQ(Conversion::hexStringToInt<unsigned char>(b.first), b.second) << b.first;
    EXPECT_EQ(Conversion::toNumber<unsigned int>("-1"), 4294967295u);
    EXPECT_EQ(Conversion::toNumber<unsigned long long>("-1"), 18446744073709551615ull);
    // Exactly 2 to the 64th, which wraps to 0.
    EXPECT_EQ(Conversion::toNumber<unsigned long long>("18446744073709551616"), 0u);
    unsigned long long out = 5;
    Conversion::toNumber(out, "  42");
    EXPECT_EQ(out, 42u);
    EXPECT_EQ(Conversion::toString(-2.0), "-2.000000");
    EXPECT_EQ(Conversion::toString(7u), "7");
    EXPECT_EQ(Conversion::toString(-7), "-7");
}
