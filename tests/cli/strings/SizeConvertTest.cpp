// Block counts to and from units, size texts, and the marketing sizes of
// drives and of KB counts.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "cli/strings/SizeConvert.h"
#include "sim/scenario/Scenario.h"

namespace {

typedef Conversion::SizeConvert SC;
// 2^64 - 1, the count at which sizes too large for the type are held.
const unsigned long long kMax = std::numeric_limits<unsigned long long>::max();

// One block count and its expected size. The value is the number as printed in the text, not the
// exact quotient: 931.5 where 1953525168 / 2097152 gives 931.51.
struct SizeCase {
    unsigned long long blocks;
    const char* text;
    double value;
    SC::EnUnitType unit;
};

// The entry the producer fills, the size text and the size in the unit
// chosen (UNIT_AUTO, or the marketing unit whatever is passed in).
template <std::size_t N>
void expectSizes(const SizeCase (&cases)[N], void (*produce)(unsigned long long, SC::SizeEntry&),
                 SC::EnConvertType type) {
    // Three routes must agree for each count: the producer that fills an entry, sizeString, and
    // convertFromBlocks with the unit it writes back.
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.blocks);
        SC::SizeEntry entry;
        produce(c.blocks, entry);
        EXPECT_EQ(entry.sizeText, c.text);
        EXPECT_DOUBLE_EQ(entry.sizeValue, c.value);
        EXPECT_EQ(entry.sizeUnit, c.unit);
        EXPECT_EQ(SC::sizeString(c.blocks, type), c.text);
        // The unit is both input and output of the call. A standard size chooses its unit here
        // because UNIT_AUTO asks for it. A marketing size starts from UNIT_KB, which no marketing
        // row expects, so a unit that was not overwritten would fail the check below.
        SC::EnUnitType unit = type == SC::CONVERT_MARKETING ? SC::UNIT_KB : SC::UNIT_AUTO;
        EXPECT_DOUBLE_EQ(SC::convertFromBlocks(c.blocks, unit, type), c.value);
        EXPECT_EQ(unit, c.unit);
    }
}

TEST(SizeConvertSizeText, StepsByStrictThresholds) {
    // A unit is taken only when the count is above one of that unit, not equal to it. 2048 blocks
    // are exactly 1 MB and still read 1024 KB, and 2097152 blocks are exactly 1 GB and still read
    // 1024 MB. Counts up to 2 are not above 1 KB either and fall through to 0 MB.
    const SizeCase cases[] = {
        {0, "0 MB", 0.0, SC::UNIT_MB},
        {1, "0 MB", 0.0, SC::UNIT_MB},
        {2, "0 MB", 0.0, SC::UNIT_MB},
        {3, "1 KB", 1.0, SC::UNIT_KB},
        {2048, "1024 KB", 1024.0, SC::UNIT_KB},
        {2049, "1 MB", 1.0, SC::UNIT_MB},            // truncated, never rounded
        {2097151, "1023 MB", 1023.0, SC::UNIT_MB},
        {2097152, "1024 MB", 1024.0, SC::UNIT_MB},
        {2097153, "1.0 GB", 1.0, SC::UNIT_GB},
        {1953525168, "931.5 GB", 931.5, SC::UNIT_GB},
        {2147483648ull, "1024.0 GB", 1024.0, SC::UNIT_GB},
        {2147483649ull, "1.0 TB", 1.0, SC::UNIT_TB},  // the printed number, not 1.0000000005
        {3221225472ull, "1.5 TB", 1.5, SC::UNIT_TB},
        {kMax, "8589934592.0 TB", 8589934592.0, SC::UNIT_TB},
    };
    expectSizes(cases, SC::CalculateSize, SC::CONVERT_STANDARD);
}

TEST(SizeConvertSizeText, TextsWithAUnitAreSizesWithoutOneBlockCounts) {
    // The unit argument makes the text a size: 1.5 TB becomes 3221225472 blocks and comes back as
    // 1.5 TB. Without it the same text is a block count, read as an integer that ends at the
    // point.
    EXPECT_EQ(SC::sizeString(std::string("1.5"), SC::UNIT_TB, SC::CONVERT_STANDARD), "1.5 TB");
    EXPECT_EQ(SC::sizeString(std::string("1.5"), SC::CONVERT_STANDARD), "0 MB");   // one block
    // 1 MB is 2048 blocks here, which is not above the MB threshold, so the text steps down to KB.
    // The UI conversion below adds 2047 blocks, which lifts the count over the threshold, and
    // cutting 4095 / 2048 gives 1 MB again.
    EXPECT_EQ(SC::sizeString(1.0, SC::UNIT_MB, SC::CONVERT_STANDARD), "1024 KB");
    EXPECT_EQ(SC::sizeString(1.0, SC::UNIT_MB, SC::CONVERT_UI), "1 MB");            // 4095 blocks
    EXPECT_EQ(SC::sizeString(std::string("1953525168"), SC::CONVERT_MARKETING), "1 TB");
    EXPECT_EQ(SC::sizeString(std::string("no number"), SC::CONVERT_STANDARD), "0 MB");
}

TEST(SizeConvertUnits, ToAndFromBlocks) {
    // For the UI an MB size becomes value x 2048 + 2047, the last block count that still cuts to
    // the same MB; even 0 MB gives 2047. UNIT_AUTO and unknown units have no block size and give
    // 0, whereas an unknown conversion type counts as standard. Fractions of a block are cut, so
    // 12.7 gives 12.
    const struct {
        double value;
        SC::EnUnitType unit;
        SC::EnConvertType type;
        unsigned long long blocks;
    } to[] = {
        {1.0, SC::UNIT_MB, SC::CONVERT_UI, 4095},
        {1.0, SC::UNIT_MB, SC::CONVERT_STANDARD, 2048},
        {1.0, SC::UNIT_MB, SC::CONVERT_MARKETING, 2048},
        {0.0, SC::UNIT_MB, SC::CONVERT_UI, 2047},
        {12.7, SC::UNIT_BLOCKS, SC::CONVERT_STANDARD, 12},
        {1.0, SC::UNIT_AUTO, SC::CONVERT_STANDARD, 0},
        {1.0, static_cast<SC::EnUnitType>(7), SC::CONVERT_STANDARD, 0},
        {1.5, SC::UNIT_TB, SC::CONVERT_STANDARD, 3221225472ull},
        {2.0, SC::UNIT_GB, SC::CONVERT_UI, 4194304},     // only MB differs for the UI
        {2.5, SC::UNIT_KB, SC::CONVERT_STANDARD, 5},
        {1.0, SC::UNIT_MB, static_cast<SC::EnConvertType>(3), 2048},
    };
    for (const auto& c : to)
        EXPECT_EQ(SC::convertToBlocks(c.value, c.unit, c.type), c.blocks) << c.value << " unit " << c.unit;
    // The unit comes from the argument alone. The number is read up to the blank and the TB in the
    // text is ignored.
    EXPECT_EQ(SC::convertToBlocks(std::string(" 1.5e0 TB"), SC::UNIT_TB, SC::CONVERT_STANDARD), 3221225472ull);

    // The unit is passed by reference, so each call needs a variable of its own even when the unit
    // is fixed.
    SC::EnUnitType kb = SC::UNIT_KB;
    EXPECT_EQ(SC::convertFromBlocks(5, kb, SC::CONVERT_STANDARD), 2.0);   // whole KB
    SC::EnUnitType mb = SC::UNIT_MB;
    // MB keep their fraction, 3072 / 2048 = 1.5, while the KB above are cut from 2.5 to 2.
    EXPECT_EQ(SC::convertFromBlocks(std::string("3072 blocks"), mb, SC::CONVERT_STANDARD), 1.5);
    SC::EnUnitType blocks = SC::UNIT_BLOCKS;
    EXPECT_EQ(SC::convertFromBlocks(7, blocks, SC::CONVERT_STANDARD), 7.0);
    // An unknown unit gives 0 and is left as it was, so a caller cannot tell it from an empty size
    // by the number alone.
    SC::EnUnitType odd = static_cast<SC::EnUnitType>(7);
    EXPECT_EQ(SC::convertFromBlocks(7, odd, SC::CONVERT_STANDARD), 0.0);
    EXPECT_EQ(odd, static_cast<SC::EnUnitType>(7));

    // 1048576 KB are 2097152 blocks, exactly 1 GB. With a fixed unit that reads 1 GB, where the
    // automatic choice would stay at 1024 MB. The result starts at -1 so that a missing write
    // would show.
    SC::EnUnitType gb = SC::UNIT_GB;
    double result = -1.0;
    SC::Convert(std::string("1048576"), SC::UNIT_KB, gb, result, SC::CONVERT_STANDARD);
    EXPECT_EQ(result, 1.0);
    EXPECT_EQ(gb, SC::UNIT_GB);
}

// Sizes that no caller should pass still give a defined count: negative and
// NaN sizes hold no blocks, sizes past 2^64 blocks hold the largest count.
TEST(SizeConvertUnits, OutOfRangeSizesSaturate) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // All five conversions share one signature and run through the same limits. C++ leaves the
    // cast of a negative, NaN or too large double to an unsigned integer undefined, so the limits
    // have to be applied before the cast.
    unsigned long long (*const conversions[])(double) = {SC::TBToBlocks, SC::GBToBlocks, SC::MBToBlocks,
                                                          SC::KBToBlocks, SC::uiMBToBlocks};
    for (auto convert : conversions) {
        EXPECT_EQ(convert(-1.0), 0u);
        EXPECT_EQ(convert(-inf), 0u);
        EXPECT_EQ(convert(nan), 0u);
        EXPECT_EQ(convert(1e300), kMax);
        EXPECT_EQ(convert(inf), kMax);
    }
    // 2^33 TB x 2^31 blocks is one more than the type can hold, the smallest overflow at this
    // unit.
    EXPECT_EQ(SC::TBToBlocks(8589934592.0), kMax);   // exactly 2^64 blocks
    // (2^53 - 1) x 2048 + 2047 is exactly 2^64 - 1, so the largest count is right here with or
    // without the limit.
    EXPECT_EQ(SC::uiMBToBlocks(9007199254740991.0), kMax);
    EXPECT_EQ(SC::convertToBlocks(-5.0, SC::UNIT_BLOCKS, SC::CONVERT_STANDARD), 0u);
    EXPECT_EQ(SC::convertToBlocks(std::string("1e30"), SC::UNIT_BLOCKS, SC::CONVERT_STANDARD), kMax);
    EXPECT_EQ(SC::sizeString(std::string("-3"), SC::UNIT_GB, SC::CONVERT_STANDARD), "0 MB");
    // Twice the largest count of KB passes 2^64 blocks: held at the largest count.
    EXPECT_EQ(SC::CalculateMarketingSizeKB(kMax), "8589934592.00 TB");
}

TEST(SizeConvertReaders, BlockCountsAreIntegersSizesAreDoubles) {
    // The same text gives different numbers in the two readers. The block reader stops at a point
    // or an exponent, so 1e3 is 1 block but a size of 1000. It also takes a minus sign and wraps,
    // which makes -1 the largest count.
    const struct {
        const char* text;
        unsigned long long blocks;
        double size;
    } cases[] = {
        {"  +123abc", 123, 123.0},
        {"12.9", 12, 12.9},
        {"1e3", 1, 1000.0},
        {"", 0, 0.0},
        {"-1", kMax, -1.0},
        {"18446744073709551616", 0, 18446744073709551616.0},   // wraps
        {"\t7 MB", 7, 7.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SC::strToBlock(c.text), c.blocks) << c.text;
        EXPECT_EQ(SC::strToFloat(c.text), c.size) << c.text;
    }
    // Both readers stop at an embedded zero byte, although the string goes on to its length of 5.
    // The literal is split because a backslash zero followed directly by 34 would be read as one
    // octal escape.
    EXPECT_EQ(SC::strToBlock(std::string("12\0" "34", 5)), 12u);
    EXPECT_EQ(SC::strToFloat(std::string("1.5\0" "9", 5)), 1.5);
}

TEST(SizeConvertMarketing, TableHitsAndDecimalMisses) {
    // A count in the table takes the size recorded there; any other count is cut in decimal units.
    // 286749488 is listed as 146 GB, and one block more misses and gives 286749489 x 512 / 10^9 =
    // 146.8 GB. 1953125 blocks are exactly 10^9 bytes and start the GB range. Decimals are cut
    // too: 4000.787 GB reads 4000.7.
    const SizeCase cases[] = {
        {286749488, "146 GB", 146.0, SC::UNIT_GB},
        {286749489, "146.8 GB", 146.8, SC::UNIT_GB},
        {1953525168, "1 TB", 1.0, SC::UNIT_TB},
        {1953525169, "1000.2 GB", 1000.2, SC::UNIT_GB},
        {7814037168ull, "4000.7 GB", 4000.7, SC::UNIT_GB},   // no TB step
        {143374738, "72 GB", 72.0, SC::UNIT_GB},             // 73.4 decimal GB
        {0, "0 MB", 0.0, SC::UNIT_MB},
        {1953, "0 MB", 0.0, SC::UNIT_MB},
        {1954, "1 MB", 1.0, SC::UNIT_MB},
        {1953124, "999 MB", 999.0, SC::UNIT_MB},
        {1953125, "1.0 GB", 1.0, SC::UNIT_GB},
        {636508, "330 MB", 330.0, SC::UNIT_MB},
        {644700, "330 MB", 330.0, SC::UNIT_MB},
        {2042808, "1.05 GB", 1.05, SC::UNIT_GB},
        {8371888, "4.3 GB", 4.3, SC::UNIT_GB},
        {8377808, "4.3 GB", 4.3, SC::UNIT_GB},
        {8380080, "4.3 GB", 4.3, SC::UNIT_GB},
        {8386000, "4.3 GB", 4.3, SC::UNIT_GB},
        {3907029168ull, "2 TB", 2.0, SC::UNIT_TB},
        {5860533168ull, "3 TB", 3.0, SC::UNIT_TB},
        // blocks x 512 passes 2^64; the decimal MB still fits.
        {kMax, "9444732965739.2 GB", 9444732965739.2, SC::UNIT_GB},
    };
    expectSizes(cases, SC::GetMarketingSize, SC::CONVERT_MARKETING);
}

TEST(SizeConvertMarketing, AMissLeavesTheEntryAsItWas) {
    SC::SizeEntry entry;
    // The entry gets values the lookup would not produce for this count, and found starts as true,
    // so the checks show that a miss clears the flag and writes nothing else.
    entry.sizeText = "kept";
    entry.sizeValue = 7.0;
    entry.sizeUnit = SC::UNIT_KB;
    bool found = true;
    SC::FindInMarketingSizeTable(286749489, entry, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(entry.sizeText, "kept");
    EXPECT_EQ(entry.sizeValue, 7.0);
    EXPECT_EQ(entry.sizeUnit, SC::UNIT_KB);
    // The same entry and the cleared flag are used again, so a hit has to set found and replace
    // the text.
    SC::FindInMarketingSizeTable(4110000, entry, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(entry.sizeText, "2.1 GB");
}

TEST(SizeConvertMarketing, TableHoldsTheRecordedCounts) {
    std::string joined;
    unsigned int rows = 0;
    unsigned long long previous = 0;
// The definition file is included with this macro in force, so each table row expands into these
// statements. The strict comparison demands ascending counts without duplicates, and a first count
// of 0 would fail as well. Only the block counts are joined, with a line break between rows;
// number, unit and value play no part here.
#define MARKETING_SIZE(blocks, number, unit, value)            \
    EXPECT_LT(previous, blocks);                               \
    previous = blocks;                                         \
    joined += (rows++ ? "\n" : "") + std::to_string(blocks);
#include "cli/strings/MarketingSizes.def"
#undef MARKETING_SIZE
    // Adding, removing or changing a block count in the table means changing the digest below, and
    // the row count too if the number of rows differs.
    EXPECT_EQ(rows, 36u);
    EXPECT_EQ(Sim::Digest(joined), "07eb319325a2de7a");
}

TEST(SizeConvertMarketing, SizesOfKB) {
    // These sizes step up at the limit itself: 1048576 KB read 1.00 GB, while the same size given
    // as 2097152 blocks reads 1024 MB in sizeString. MB are cut, so 1048575 KB read 1023 MB. GB
    // are rounded to two decimals, which is why one KB below 1 TB reads 1024.00 GB.
    const struct {
        unsigned long long kb;
        const char* text;
    } cases[] = {
        {0, "0 MB"},
        {1023, "0 MB"},
        {1024, "1 MB"},
        {1048575, "1023 MB"},
        {1048576, "1.00 GB"},
        {1572864, "1.50 GB"},
        {976762584, "931.51 GB"},
        {1073741823, "1024.00 GB"},
        {1073741824, "1.00 TB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SC::CalculateMarketingSizeKB(c.kb), c.text) << c.kb;
}

} // namespace
