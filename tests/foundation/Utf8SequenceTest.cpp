/*
 * Checks that the sequence length is 1 to 4 for well-formed UTF-8 and 0 for malformed or cut-off
 * bytes.
 */
#include "foundation/Utf8Sequence.h"

#include <gtest/gtest.h>

TEST(Utf8Sequence, LengthsOfWellFormedAndMalformedSequences) {
    // C0 AF would decode to U+002F, which has a one-byte form; ED A0 80 would be U+D800, and F4 90
    // 80 80 would be U+110000.
    struct Case {
        const char* name;
        std::string text;
        std::size_t length;
    } cases[] = {
        {"ascii", "a", 1},
        {"two bytes", "\xC3\xA9", 2},
        {"three bytes", "\xE2\x82\xAC", 3},
        {"four bytes", "\xF0\x9F\x98\x80", 4},
        {"lone continuation byte", "\x9B", 0},
        {"overlong two-byte lead", "\xC0\xAF", 0},
        {"overlong three-byte form", "\xE0\x80\xAF", 0},
        {"surrogate", "\xED\xA0\x80", 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"cut by the end", "\xE2\x82", 0},
        {"bad continuation", "\xC3\x41", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Common::Utf8SequenceLength(c.text, 0), c.length);
    }
}
