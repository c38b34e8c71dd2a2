// The shared decimal conversions on the forms that attribute texts and
// console values take: white space, signs, separators, wrapping.

#include <gtest/gtest.h>

#include <string>

#include "foundation/Conversion.h"

namespace {

// Both readings skip leading white space, accept one sign directly before the digits and stop at
// the first other character; without digits the result is 0. Values wrap modulo 2^32: 4294967297
// gives 1, and -17 read as unsigned gives 4294967296 - 17 = 4294967279.
TEST(DecimalText, SignedAndUnsignedReadingsOfOneText) {
    struct Case {
        std::string text;
        int asInt;
        unsigned int asUnsigned;
    } cases[] = {
        {"", 0, 0u},
        {"   ", 0, 0u},
        {"letters", 0, 0u},
        {"-", 0, 0u},
        {"+", 0, 0u},
        {"  42abc", 42, 42u},
        {"\t-17 ", -17, 4294967279u},
        {"\v\f\r+5", 5, 5u},
        {"+5", 5, 5u},
        {"- 5", 0, 0u},
        {"--5", 0, 0u},
        {"+-5", 0, 0u},
        {"007", 7, 7u},
        {"1,000", 1, 1u},
        {"12.9", 12, 12u},
        {"0x1F", 0, 0u},
        {"\xA0" "5", 0, 0u},
        {"2147483648", -2147483647 - 1, 2147483648u},
        {"4294967296", 0, 0u},
        {"4294967297", 1, 1u},
        {"-1", -1, 4294967295u},
    };
    for (const Case& c : cases) {
        // No row expects 99, so a conversion that left its target alone would show up even where 0
        // is expected.
        int asInt = 99;
        unsigned int asUnsigned = 99;
        Conversion::toNumber<int>(asInt, c.text);
        Conversion::toNumber<unsigned int>(asUnsigned, c.text);
        EXPECT_EQ(asInt, c.asInt) << '"' << c.text << '"';
        EXPECT_EQ(asUnsigned, c.asUnsigned) << '"' << c.text << '"';
    }
}

// The last row is 2^64 - 1, the largest value, which a signed conversion would print as -1.
TEST(DecimalText, UnsignedSixtyFourBitTexts) {
    const std::pair<unsigned long long, std::string> cases[] = {
        {0ull, "0"}, {7ull, "7"}, {1000ull, "1000"}, {18446744073709551615ull, "18446744073709551615"}};
    for (const auto& c : cases)
        EXPECT_EQ(Conversion::toString(c.first), c.second);
}

} // namespace
