// The facade's result texts, display values, array space, cache-ratio
// marking, array deletion, text checks and index conversions.

#include <gtest/gtest.h>

#include <string>

#include "cli/facade/FacadeNames.h"
#include "tests/cli/FacadeFixtures.h"

namespace {

using namespace FacadeFixtures;
namespace N = FacadeNames;
namespace Ret = Interface::ZELTMod::OperationReturn;

// Checks how the facade turns operation results and device attributes into what the console shows.
// Stub operations count their runs and return a chosen status, so a test can tell whether an
// operation was performed apart from what the facade answered. The error code is global and
// outlives a single call, which is why several steps set it before the call they examine. The
// remaining tests feed attribute texts in and pin the units, rounding, limits and fallback words
// that come out.
class Results : public FacadeTest {};

// A default return counts as success: it prints nothing and leaves the code at 0. A failure prints
// its block and sets the code to 1.
TEST_F(Results, FailedReturnsPrintOneErrorBlockAndSetTheCode) {
    facade.opErrMsg(Core::OperationReturn());
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(CError::m_nErrorCode, 0);

    facade.opErrMsg(Core::OperationReturn(N::ATTR_VALUE_STATUS_COMMUNICATION_ERROR));
    EXPECT_EQ(printed(), "\nError: Communication error or device busy\n\n");
    EXPECT_EQ(CError::m_nErrorCode, 1);

    // Any other status carries the generic text and no reason.
    for (const char* status : {Ret::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Ret::ATTR_VALUE_STATUS_NOT_SUPPORTED,
                               Ret::ATTR_VALUE_STATUS_OPERATION_RETURN_LIST}) {
        // Each status gets its own buffer and printer, so its text can be compared in full without
        // output from earlier rows.
        Common::OutputStreamToBuffer own;
        CLIPrinter ownPrinter(&own);
        // Without this reset the 1 left by the previous failure would satisfy the check below even
        // if this call set nothing.
        CError::m_nErrorCode = 0;
        Core::OperationReturn result(status);
        result.Receive(Core::Attribute(Ret::ATTR_NAME_OPERATION_FAILURE_REASON, Core::AttributeValue("WHY")));
        CMFacade(ownPrinter).opErrMsg(result);
        EXPECT_EQ(*own.buffer(), kGenericFailure) << status;
        EXPECT_EQ(CError::m_nErrorCode, 1);
    }
}

// The deletion's return is not examined: the result is the command's error
// code, and a failed deletion prints nothing.
TEST_F(Results, DeletingAnArrayPerformsItAndAnswersByTheErrorCode) {
    // The run counter is the evidence that the deletion was performed, since the facade prints
    // nothing in either outcome.
    StubPtr done = stub(N::OPERATION_WRITE_DELETE_ARRAY);
    EXPECT_TRUE(facade.DeleteArray(offering(Types::ARRAY, done)));
    EXPECT_EQ(done->runs, 1);
    EXPECT_EQ(printed(), "");

    StubPtr refused = stub(N::OPERATION_WRITE_DELETE_ARRAY, capRoot(), Ret::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_TRUE(facade.DeleteArray(offering(Types::ARRAY, refused)));
    EXPECT_EQ(refused->runs, 1);
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(CError::m_nErrorCode, 0);

    // An error reported earlier in the command makes it false.
    CError::m_nErrorCode = 1;
    StubPtr after = stub(N::OPERATION_WRITE_DELETE_ARRAY);
    // The earlier error changes only the answer: the deletion is still performed once. False
    // therefore does not mean that the array is still there.
    EXPECT_FALSE(facade.DeleteArray(offering(Types::ARRAY, after)));
    EXPECT_EQ(after->runs, 1);

    StubPtr other = stub("OPERATION_WRITE_SOMETHING_ELSE");
    // The code is cleared first, so this false can only come from the array not offering the
    // delete operation. Nothing runs and no error is recorded.
    CError::m_nErrorCode = 0;
    EXPECT_FALSE(facade.DeleteArray(offering(Types::ARRAY, other)));
    EXPECT_EQ(other->runs, 0);
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

// Block counts become sizes in decimal units and drive numbers become one-based. What an absent
// attribute gives depends on its name: an empty text for a drive number, but 0 GB for the block
// total.
TEST_F(Results, DisplayValuesOfReturnsAndDevices) {
    Core::OperationReturn result;
    result.Receive(Core::Attribute(N::ATTR_NAME_TOTAL_BLOCKS, Core::AttributeValue("3906250000")));
    // 512-byte blocks without a block size: 2 TB.
    EXPECT_EQ(CMFacade::attrVal(result, N::ATTR_NAME_TOTAL_BLOCKS), "2 TB");
    // The same block count now gives 3906250000 * 4096 = 16,000,000,000,000 bytes, so the size
    // must use the block size held in the same return.
    result.Receive(Core::Attribute(N::ATTR_NAME_BLOCK_SIZE, Core::AttributeValue("4096")));
    EXPECT_EQ(CMFacade::attrVal(result, N::ATTR_NAME_TOTAL_BLOCKS), "16 TB");
    EXPECT_EQ(CMFacade::attrVal(result, N::ATTR_NAME_DRIVE_NUMBER), "");
    EXPECT_EQ(CMFacade::attrVal(Core::OperationReturn(), N::ATTR_NAME_TOTAL_BLOCKS), "0 GB");

    DevicePtr logical = make(Types::LOGICAL_DRIVE, {{N::ATTR_NAME_DRIVE_NUMBER, "4"}}, DeviceFixtures::root());
    EXPECT_EQ(CMFacade::attrVal(logical, N::ATTR_NAME_DRIVE_NUMBER), "5");
    EXPECT_EQ(CMFacade::attrVal(logical, N::ATTR_NAME_STATUS), "");
}

// Free kilobytes are divided by 1024 and cut to whole megabytes: 1023 gives 0 and 2048.9 gives 2.
// Negative or unreadable text gives 0. The limit of 2^64 - 1 applies to the megabytes, after the
// division, since limiting the kilobytes first would give a far smaller number.
TEST_F(Results, ArraySpaceAndItsFallbacks) {
    const struct {
        const char* freeKB;
        const char* megabytes;
    } cases[] = {{"1023", "0"}, {"2048", "2"}, {"2048.9", "2"}, {"-5", "0"}, {"1e300", "18446744073709551615"}, {"x", "0"}};
    for (const auto& c : cases) {
        DevicePtr array = make(Types::ARRAY, {{N::ATTR_NAME_FREE_KB, c.freeKB}});
        EXPECT_EQ(facade.CalcUnusedSpace(array), c.megabytes) << c.freeKB;
    }
    DevicePtr bare = make(Types::ARRAY);
    // Unused space falls back to 0, while the other three figures fall back to the word Unknown.
    EXPECT_EQ(facade.CalcUnusedSpace(bare), "0");
    EXPECT_EQ(facade.CalcUsedSpace(bare), "Unknown");
    EXPECT_EQ(facade.CalcUsedSpacePercent(bare), "Unknown");
    EXPECT_EQ(facade.CalcUnusedSpacePercent(bare), "Unknown");
    DevicePtr array = make(Types::ARRAY, {{N::ATTR_NAME_PERCENT_USED, " 40 "}, {N::ATTR_NAME_PERCENT_FREE, "60\t"},
                                          {N::ATTR_NAME_USED_KB, "1048576"}});
    EXPECT_EQ(facade.CalcUsedSpacePercent(array), "40");
    EXPECT_EQ(facade.CalcUnusedSpacePercent(array), "60");
    // Only the fact that the raw kilobytes were converted is pinned here; the exact display text
    // is left open.
    EXPECT_NE(facade.CalcUsedSpace(array), "Unknown");
    EXPECT_NE(facade.CalcUsedSpace(array), "1048576");
}

// The listing spells out only the two extremes, with a dot line for the values between. A current
// extreme is marked at the end of its own line, whereas a middle value such as 25/75 gets a new
// line among the dots.
TEST_F(Results, CurrentCacheRatioIsMarkedInTheListing) {
    const std::string listing =
        "Available options are:\n   0% read / 100% write\n   .\n   100% read / 0% write";
    const struct {
        const char* ratio;
        std::string marked;
    } cases[] = {
        {N::ATTR_VALUE_CACHE_RATIO_0_100,
         "Available options are:\n   0% read / 100% write (current value)\n   .\n   100% read / 0% write"},
        {N::ATTR_VALUE_CACHE_RATIO_100_0,
         "Available options are:\n   0% read / 100% write\n   .\n   100% read / 0% write (current value)"},
        {"ATTR_VALUE_CACHE_RATIO_25_75",
         "Available options are:\n   0% read / 100% write\n   .\n   .\n   25% read / 75% write (current value)\n   .\n"
         "   100% read / 0% write"},
        {"CACHE_RATIO_25_75", listing},
    };
    for (const auto& c : cases) {
        std::string message = listing;
        facade.InsertCacheRatioCurrentValue(message, make(Types::CONTROLLER, {{N::ATTR_NAME_CACHE_RATIO, c.ratio}}));
        EXPECT_EQ(message, c.marked) << c.ratio;
    }
    // With no ratio attribute there is nothing to mark, and the message must come back exactly as
    // it was.
    std::string message = listing;
    facade.InsertCacheRatioCurrentValue(message, make(Types::CONTROLLER));
    EXPECT_EQ(message, listing);
    // A middle value is placed relative to the dot line, so a text without one stays untouched
    // even though the controller has a valid ratio.
    std::string noDot = "25";
    facade.InsertCacheRatioCurrentValue(noDot, make(Types::CONTROLLER, {{N::ATTR_NAME_CACHE_RATIO, "ATTR_VALUE_CACHE_RATIO_25_75"}}));
    EXPECT_EQ(noDot, "25");
}

TEST_F(Results, TextChecksIndexesAndSkippableTags) {
    // An empty text has no spaces to count and answers false, and a tab is not a space for this
    // check. The ASCII check accepts everything up to 0x7f and fails on bytes with the high bit
    // set.
    EXPECT_FALSE(facade.hasOnlySpaces(""));
    EXPECT_TRUE(facade.hasOnlySpaces("   "));
    EXPECT_FALSE(facade.hasOnlySpaces("\t"));
    EXPECT_FALSE(facade.hasOnlySpaces(" a "));
    EXPECT_FALSE(facade.hasNonAsciiChars(""));
    EXPECT_FALSE(facade.hasNonAsciiChars("plain~\x7f"));
    EXPECT_TRUE(facade.hasNonAsciiChars("caf\xc3\xa9"));

    // The two conversions subtract or add one after cutting fractions, so 3.9 gives 2 and 4. Empty
    // text reads as 0. The int limits apply after the shift: 1e12 gives 2147483647 even for the
    // zero-based index, not one less.
    const struct {
        const char* text;
        const char* zero;
        const char* one;
    } indexes[] = {{"1", "0", "2"}, {"7", "6", "8"}, {"", "-1", "1"}, {"0", "-1", "1"}, {"3.9", "2", "4"},
                   {"1e12", "2147483647", "2147483647"}, {"-1e12", "-2147483648", "-2147483648"}};
    for (const auto& c : indexes) {
        EXPECT_EQ(CMFacade::toZeroIndex(c.text), c.zero) << c.text;
        EXPECT_EQ(CMFacade::toOneIndex(c.text), c.one) << c.text;
    }

    EXPECT_EQ(StripSkippableTag("1I:1:3*"), "1I:1:3");
    EXPECT_EQ(StripSkippableTag("*"), "");
    EXPECT_EQ(StripSkippableTag("1I:1:3"), "1I:1:3");
    // The cut is made at the first star and drops everything after it, not just a trailing star.
    EXPECT_EQ(StripSkippableTag("a*b*"), "a");
}

} // namespace
