// Percentages and one-based numbers shared by the console and the report.

#include <gtest/gtest.h>

#include <string>

#include "common/DisplayNumbers.h"

namespace {

// Text without a leading number counts as 0 and a negative count of decimals as none. The value
// 1e300 lies beyond the range of a float and becomes infinite.
TEST(DisplayNumbers, PercentFollowsPrintfRoundingInSinglePrecision) {
    const struct {
        const char* number;
        int decimals;
        const char* shown;
    } cases[] = {
        {"45", 0, "45%"},       {"45.678", 1, "45.7%"},  {"  12.345", 2, "12.35%"}, {"99.5", 0, "100%"},
        {"", 0, "0%"},          {"abc", 2, "0.00%"},     {"-3", 0, "-3%"},          {"5", -2, "5%"},
        {"0.1", 9, "0.100000001%"},                      // held as a float
        {"1e300", 0, "inf%"},   {"5", 40, "%"},          // too long for the print
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, VEKCOMMON::toPercent(c.number, c.decimals)) << c.number << " " << c.decimals;
}

// Leading space and a plus sign are skipped, and reading stops at the first character that is no
// digit. The sum is unsigned 32-bit: "-1" wraps to 0, "-2" to 4294967295.
TEST(DisplayNumbers, IncrementShowsZeroBasedNumbersFromOne) {
    const struct {
        const char* number;
        const char* shown;
    } cases[] = {{"0", "1"}, {"41", "42"}, {" +41xyz", "42"}, {"", "1"}, {"-1", "0"}, {"-2", "4294967295"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, VEKCOMMON::increment(c.number)) << c.number;
}

} // namespace
