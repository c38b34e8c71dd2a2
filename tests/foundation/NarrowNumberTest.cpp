// Decimal text read into 8-bit and 16-bit numbers: the low bits of the
// signed value, whatever the length of the digit run.

#include <gtest/gtest.h>

#include <string>

#include "foundation/Conversion.h"

namespace {

TEST(NarrowNumber, KeepsTheLowBitsOfTheSignedValue) {
    struct Case {
        std::string text;
        unsigned char byte;
        unsigned short word;
    } cases[] = {
        {"255", 255, 255},
        {"256", 0, 256},
        {"-1", 255, 65535},
        {"65535", 255, 65535},
        {"65536", 0, 0},
        {"70000", 112, 4464},
        {"  42", 42, 42},
        {"12ab", 12, 12},
        {"0x1F", 0, 0},
        {"-", 0, 0},
        {"12345678901234", static_cast<unsigned char>(12345678901234ull % 256),
         static_cast<unsigned short>(12345678901234ull % 65536)},
        {std::string("12\0" "3", 4), 12, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Conversion::toNumber<unsigned char>(c.text), c.byte);
        EXPECT_EQ(Conversion::toNumber<unsigned short>(c.text), c.word);
    }
}

} // namespace
