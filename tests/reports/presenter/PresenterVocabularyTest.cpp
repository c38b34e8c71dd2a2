// The presenter's vocabularies, member units and size texts.

#include <gtest/gtest.h>

#include <string>

#include "common/ByteToString.h"
#include "reports/presenter/CKDXPresenter.h"
#include "reports/presenter/MemberUnits.h"

namespace {

using VEKSDL_PRIVATE::CKDXPresenter;

// Pins the exact size of both vocabularies, so adding or dropping an entry means changing these
// counts too. A name the vocabulary lacks is expected back as it was given. The lower-case
// attr_name_status is such a name, which makes the match case-sensitive, and the empty name stays
// empty.
TEST(PresenterVocabulary, MapsAreWholeAndFilledByEitherLookup) {
    EXPECT_EQ("statusLevel", CKDXPresenter::displayName("ATTR_NAME_STATUS"));
    EXPECT_EQ(19u, CKDXPresenter::displayNameCount());
    // No displayValue call has run in this test yet, so the value texts must be complete without
    // one.
    EXPECT_EQ(240u, CKDXPresenter::displayValueCount());
    EXPECT_EQ("attr_name_status", CKDXPresenter::displayName("attr_name_status"));
    EXPECT_EQ("", CKDXPresenter::displayName(""));
}

// One call of displayValue and its answer. The value is a std::string because some rows compute it
// and others hold bytes outside printable ASCII; holder is the third argument, saying what kind of
// thing a name belongs to, and is empty where that plays no part.
struct ValueCase {
    const char* attribute;
    std::string value;
    const char* holder;
    std::string expected;
};

// Joins copies with nothing between them, so the text itself must bring any separator. A count of
// zero or less gives the empty string.
std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

TEST(PresenterVocabulary, DisplayValues) {
    // Twenty elements with single blanks between them: 4 characters and then 19 times 5, 99 in
    // all. Element i starts at 5 * i, and the edits below rely on that spacing.
    const std::string zeros20 = [] {
        std::string t = "0x00";
        for (int i = 1; i < 20; ++i)
            t += " 0x00";
        return t;
    }();
    std::string oneSet = zeros20;
    // Offset 50 is 5 * 10, the eleventh element. One byte that isn't zero is enough to keep the
    // dump from being summed up.
    oneSet.replace(50, 4, "0x01");
    std::string ffs = zeros20;
    // Starting at 2 skips the "0x", and steps of 5 land on the digits of each element: 2, 7, up to
    // 97. Two characters replace two, so the length and the later offsets hold.
    for (std::size_t at = 2; at < ffs.size(); at += 5)
        ffs.replace(at, 2, "FF");
    std::string ffsLower = ffs;
    for (std::size_t at = 2; at < ffsLower.size(); at += 5)
        ffsLower.replace(at, 2, "ff");
    // Names are reworded by holder, while plain values are only cut, lower-cased or summed up.
    // Twenty equal zero elements become one summary, but the first 39 characters, eight elements
    // (4 + 7 * 5), come back whole. Lower-casing needs a small "0x" prefix, so 0XABCD stays. Text
    // ends at the first byte that isn't printable ASCII: "abc" survives before \x80, and nothing
    // survives a leading \x01.
    const ValueCase cases[] = {
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_WARNING", "ATTR_NAME_STRUCTURE", "Warning"},
        {"ATTR_NAME_OTHER", "ATTR_VALUE_STATUS_WARNING", "", "ATTR_VALUE_STATUS_WARNING"},
        {"Current Power Mode", "ATTR_VALUE_POWER_MODE_LOW_AUTOMATED", "", "Balanced"},
        {"Default Power Mode", "ATTR_VALUE_POWER_MODE_LOW_AUTOMATED", "", "Balanced"},
        {"ATTR_NAME_NAME", "bBatteryPICRev", "ATTR_NAME_MEMBER", "Battery PIC Revision"},
        {"ATTR_NAME_NAME", "bDriveCount", "ATTR_NAME_MEMBER", "Drive Count"},
        {"ATTR_NAME_NAME", "reserved_field", "ATTR_NAME_MEMBER", "Reserved Field"},
        {"ATTR_NAME_NAME", "SOME_NEW_STRUCTURE", "ATTR_NAME_STRUCTURE", "Some New Structure"},
        {"ATTR_NAME_NAME", "X", "ATTR_NAME_STRUCTURE", "X"},
        {"ATTR_NAME_NAME", "25", "ATTR_NAME_INDEX", "25"},
        {"ATTR_NAME_VALUE", "0xABCD", "", "0xabcd"},
        {"ATTR_NAME_VALUE", "0XABCD", "", "0XABCD"},
        {"ATTR_NAME_VALUE", "0x", "", "0x"},
        {"ATTR_NAME_VALUE", zeros20, "", "All Zeroes (20 x [0x00])"},
        {"ATTR_NAME_VALUE", oneSet, "", oneSet},
        {"ATTR_NAME_VALUE", ffs, "", ffsLower},
        {"ATTR_NAME_VALUE", zeros20.substr(0, 39), "", zeros20.substr(0, 39)},
        // Elements of no digits, "0x" and a separator, are all equal and all zero.
        {"ATTR_NAME_VALUE", "0x1" + repeated("0x1", 20), "", "All Zeroes (21 x [0x])"},
        {"ATTR_NAME_VALUE", "0x1" + repeated("0x2", 20), "", "All Zeroes (21 x [0x])"},
        {"ATTR_NAME_VALUE", std::string("abc\x80more"), "", "abc"},
        {"ATTR_NAME_VALUE", std::string("\x01text"), "", ""},
        {"ATTR_NAME_VALUE", "", "", ""},
    };
    for (const ValueCase& c : cases)
        EXPECT_EQ(c.expected, CKDXPresenter::displayValue(c.attribute, c.value, c.holder))
            << c.attribute << " " << c.value;
}

TEST(PresenterVocabulary, ASecondHexPrefixAtTwoIsNoDumpRatherThanElementsOfNegativeLength) {
    // In each of these the second "0x" starts at index 2, directly after the first, leaving no
    // room for digits or a separator. The texts hold no capitals, so lower-casing them would
    // change nothing and the expected answer is the input itself.
    for (const std::string& value : {"0x0x" + std::string(40, '0'), repeated("0x", 21), "0x0x" + repeated(" 0x00", 8)})
        EXPECT_EQ(value, CKDXPresenter::displayValue("ATTR_NAME_VALUE", value, "")) << value;
}

TEST(PresenterVocabulary, ANameRepeatedUnderEachHolderKeepsItsForm) {
    // The first three rows ask for one name under three holders. As a structure it is treated as a
    // single word, Bdrivecount; as a member, or with no holder, the leading b goes and the words
    // are split. The last row shows that a holder does nothing for an attribute other than
    // ATTR_NAME_NAME.
    const ValueCase cases[] = {
        {"ATTR_NAME_NAME", "bDriveCount", "ATTR_NAME_STRUCTURE", "Bdrivecount"},
        {"ATTR_NAME_NAME", "bDriveCount", "ATTR_NAME_MEMBER", "Drive Count"},
        {"ATTR_NAME_NAME", "bDriveCount", "", "Drive Count"},
        {"ATTR_NAME_NAME", "bBatteryPICRev", "ATTR_NAME_MEMBER", "Battery PIC Revision"},
        {"ATTR_NAME_VALUE", "bDriveCount", "ATTR_NAME_MEMBER", "bDriveCount"},
    };
    // In the second round the structure form is asked for after the member form of the same name,
    // so a text remembered by name alone would show up here.
    for (int round = 0; round < 2; ++round)
        for (const ValueCase& c : cases)
            EXPECT_EQ(c.expected, CKDXPresenter::displayValue(c.attribute, c.value, c.holder))
                << c.value << " under " << c.holder << ", round " << round;
}

// The vocabulary is looked up by name and value joined, so a name that
// ends inside a listed name still finds the text; asked twice, as the
// names that can find none are remembered.
TEST(PresenterVocabulary, AJoinedKeyFindsItsTextWhereverTheNameEnds) {
    // The first row joins ATTR_NAME_STAT and USATTR_VALUE_STATUS_WARNING into the same key as the
    // listed pair. Either half may be empty. One extra letter, as in ATTR_NAME_STATUSX, breaks the
    // key and the value comes back unchanged, and a value without a text still gets its hex digits
    // lower-cased.
    const ValueCase cases[] = {
        {"ATTR_NAME_STAT", "USATTR_VALUE_STATUS_WARNING", "", "Warning"},
        {"", "ATTR_NAME_STATUSATTR_VALUE_STATUS_CRITICAL", "", "Critical"},
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_CRITICAL", "", "Critical"},
        {"ATTR_NAME_STATUSATTR_VALUE_STATUS_WARNING", "", "", "Warning"},
        {"ATTR_NAME_STATUSX", "ATTR_VALUE_STATUS_WARNING", "", "ATTR_VALUE_STATUS_WARNING"},
        {"ATTR_NAME_SIZE", "ATTR_VALUE_STATUS_WARNING", "", "ATTR_VALUE_STATUS_WARNING"},
        {"ATTR_NAME_VALUE", "0xAB", "", "0xab"},
    };
    for (int round = 0; round < 2; ++round)
        for (const ValueCase& c : cases)
            EXPECT_EQ(c.expected, CKDXPresenter::displayValue(c.attribute, c.value, c.holder))
                << "'" << c.attribute << "' + '" << c.value << "', round " << round;
}

// Texts made with an attribute's look-ups found once answer as the plain
// look-ups do, each name asked twice.
TEST(PresenterVocabulary, AttributeTextsAnswerAsTheLookups) {
    const ValueCase cases[] = {
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_CRITICAL", "", "Critical"},
        {"ATTR_NAME_STAT", "USATTR_VALUE_STATUS_WARNING", "", "Warning"},
        {"", "ATTR_NAME_STATUSATTR_VALUE_STATUS_CRITICAL", "", "Critical"},
        {"ATTR_NAME_SIZE", "ATTR_VALUE_STATUS_WARNING", "", "ATTR_VALUE_STATUS_WARNING"},
        {"ATTR_NAME_VALUE", "0xAB", "", "0xab"},
        {"ATTR_NAME_VALUE", std::string("abc\x80more"), "", "abc"},
        {"ATTR_NAME_NAME", "bDriveCount", "ATTR_NAME_STRUCTURE", "Bdrivecount"},
        {"ATTR_NAME_NAME", "bDriveCount", "ATTR_NAME_MEMBER", "Drive Count"},
        {"ATTR_NAME_NAME", "bDriveCount", "", "Drive Count"},
        {"ATTR_NAME_OTHER", "ATTR_VALUE_STATUS_WARNING", "", "ATTR_VALUE_STATUS_WARNING"},
    };
    for (int round = 0; round < 2; ++round)
        for (const ValueCase& c : cases) {
            // Built anew for each case, so the second round also covers making the object again
            // for a name already seen.
            const CKDXPresenter::AttributeTexts texts(c.attribute);
            EXPECT_EQ(c.attribute, texts.attribute());
            EXPECT_EQ(CKDXPresenter::displayName(c.attribute), texts.shownName()) << c.attribute;
            // Asked through the object before the plain look-up, so this answer can't lean on a
            // displayValue call made earlier in the same pass.
            EXPECT_EQ(c.expected, texts.value(c.value, c.holder))
                << "'" << c.attribute << "' + '" << c.value << "' under " << c.holder << ", round " << round;
            EXPECT_EQ(c.expected, CKDXPresenter::displayValue(c.attribute, c.value, c.holder)) << c.attribute;
        }
    EXPECT_EQ("statusLevel", CKDXPresenter::AttributeTexts("ATTR_NAME_STATUS").shownName());
    // A name without a display text is shown as it stands, just as displayName does it.
    EXPECT_EQ("ATTR_NAME_OFFSET", CKDXPresenter::AttributeTexts("ATTR_NAME_OFFSET").shownName());
}

// All three inputs are text, the offset included, since guiMetaValue takes them as a report holds
// them.
struct UnitCase {
    const char* name;
    const char* value;
    const char* offset;
    const char* expected;
};

TEST(PresenterVocabulary, MemberUnits) {
    // Numbers are converted and then cut, not rounded: dwRISSize 0x80 is 128 * 512 bytes, 64 KiB,
    // and 0x3 is 1536 bytes, shown as 1 KiB. wSurfaceDelay counts tenths, so 150 gives 15 and 9
    // gives 0. wTimerRemaining depends on its offset: seconds at 98, minutes at 2, nothing at 4.
    // The bypass limit is scaled by 16 KiB, 0x41 being 65 * 16 = 1040, and zero or empty text
    // gives that same 1040. An address with an incomplete last byte gives no text.
    const UnitCase cases[] = {
        {"wBlockSize", "0x0200", "0", "512 Bytes Per Block"},
        {"dwTotalBlocks", "0x00000010", "0", ""},
        {"bUnknownMember", "0x01", "0", ""},
        {"dwRISSize", "0x80", "0", "64 KiB"},
        {"dwRISSize", "0x3", "0", "1 KiB"},
        {"wDaughterboardSizeInMB", "0x400", "0", "1 GiB"},
        {"dwExpansionMemorySize", "0x1", "0", "1 KiB"},
        {"wSurfaceDelay", "0x96", "0", "15 second(s)"},
        {"wSurfaceDelay", "0x9", "0", "0 second(s)"},
        {"wTimerRemaining", "0x64", "98", "10 second(s)"},
        {"wTimerRemaining", "0x5", "2", "5 minute(s)"},
        {"wTimerRemaining", "0x5", "4", ""},
        {"bLUCacheVersion", "0x1", "0", "Write-thru only"},
        {"bLUCacheVersion", "0x2", "0", "Write-thru and Write-back"},
        {"bLUCacheVersion", "0x3", "0", "Unknown"},
        {"bSASAddress", "0xAB 0xCD 0xEF 0xab 0xCD 0xEF 0xAB 0xCD", "0", "ABCDEFabCDEFABCD"},
        {"bSASAddress", "0xAB 0xCD 0xEF 0xAB 0xCD 0xEF 0xAB 0x", "0", ""},
        {"bPortName", "0xAB 0xCD 0xEF 0xAB 0xCD 0xEF 0xAB 0xCD", "35", ""},
        {"dwBigBlockCacheLineBypassLimit", "0x0", "0", "1040 KiB"},
        {"dwBigBlockCacheLineBypassLimit", "", "0", "1040 KiB"},
        {"dwBigBlockCacheLineBypassLimit", "0x41", "0", "1040 KiB"},
        {"dwBigBlockCacheLineBypassLimit", "0x100", "0", "4096 KiB"},
        {"bHighRateLimitDefault", "0xA", "0", "6 Gbps"},
        {"bHighRateLimitDefault", "0x7", "0", "Invalid"},
        {"bHighRateLimitDefault", "0x0", "0", "Unknown"},
        {"wEntryCount", "0x0019", "0", "25"},
        {"dwOffsetToTable", "0x10", "0", "16"},
        {"bConnectionMode", "0x2", "0", "Mixed"},
        {"bPercentReadCache", "0x32", "0", "50%"},
    };
    for (const UnitCase& c : cases)
        EXPECT_EQ(c.expected, CKDXPresenter::guiMetaValue(c.name, c.value, c.offset)) << c.name << " " << c.value;
}

// The texts and meanings kept per name answer as first worked out, apart
// for each kind of holder, in whatever order the names come back.
TEST(PresenterVocabulary, MemberNamesKeptPerHolder) {
    const struct {
        const char* name;
        const char* holder;
        const char* text;
        const char* value;
        const char* offset;
        const char* meaning;
        // True when the name has no meaning at any offset. wTimerRemaining at offset 4 gives an
        // empty text and still has false here, because other offsets do have one.
        bool none;
    } cases[] = {
        {"CONTROLLER_STATUS", "ATTR_NAME_STRUCTURE", "Controller Status", "0x1", "0", "", true},
        {"CONTROLLER_STATUS", "ATTR_NAME_MEMBER", "CONTROLLER_STATUS", "0x1", "0", "", true},
        {"wBlockSize", "ATTR_NAME_MEMBER", "Block Size", "0x0200", "0", "512 Bytes Per Block", false},
        {"wBlockSize", "ATTR_NAME_STRUCTURE", "Wblocksize", "0x0200", "0", "512 Bytes Per Block", false},
        {"wTimerRemaining", "ATTR_NAME_MEMBER", "Timer Remaining", "0x64", "98", "10 second(s)", false},
        {"wTimerRemaining", "ATTR_NAME_MEMBER", "Timer Remaining", "0x5", "4", "", false},
        {"dwOffsetToTable", "", "Offset To Table", "0x10", "0", "16", false},
        {"wEntryCount", "ATTR_NAME_MEMBER", "Entry Count", "0x19", "0", "25", false},
        {"bUnknownMember", "ATTR_NAME_MEMBER", "Unknown Member", "0x1", "0", "", true},
        {"", "ATTR_NAME_MEMBER", "", "0x1", "0", "", true},
    };
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) {
            // The reference is read again after the calls below, so what it points to must outlast
            // further look-ups of the same name.
            const CKDXPresenter::MemberName& member = CKDXPresenter::memberName(c.name, c.holder);
            EXPECT_EQ(c.text, member.text) << c.name << " under " << c.holder;
            EXPECT_EQ(c.text, CKDXPresenter::displayValue("ATTR_NAME_NAME", c.name, c.holder)) << c.name;
            EXPECT_EQ(c.meaning, member.meaning.text(c.value, c.offset)) << c.name << " at " << c.offset;
            EXPECT_EQ(c.meaning, CKDXPresenter::guiMetaValue(c.name, c.value, c.offset)) << c.name;
            EXPECT_EQ(c.none, member.meaning.none()) << c.name;
        }
    // A meaning made without a name must answer as an unknown member does, with none set and an
    // empty text.
    EXPECT_TRUE(CKDXPresenter::MemberMeaning().none());
    EXPECT_EQ("", CKDXPresenter::MemberMeaning().text("0x1", "0"));
}

TEST(PresenterVocabulary, SizesAndByteCounts) {
    // The second argument asks for one decimal and the third turns KiB into KB. Below 1024 no unit
    // is added. The last line holds one byte less than 1 MiB and must read 1023.9 KiB: digits are
    // cut, so a size is not rounded up into 1024.0.
    EXPECT_EQ("1023", VEKSDL_PRIVATE::__toSize(1023, false, false));
    EXPECT_EQ("512.0", VEKSDL_PRIVATE::__toSize(512, true, false));
    EXPECT_EQ("1 KiB", VEKSDL_PRIVATE::__toSize(1024, false, false));
    EXPECT_EQ("1.5 KB", VEKSDL_PRIVATE::__toSize(1536, true, true));
    EXPECT_EQ("1.0 TiB", VEKSDL_PRIVATE::__toSize(1ull << 40, true, false));
    EXPECT_EQ("1023.9 KiB", VEKSDL_PRIVATE::__toSize(1023 * 1024 + 1023, true, false));

    // Asked 0 leaves the choice of exponent to the function: 1999999 uses 6 and reads 1.9, cut
    // rather than rounded. An asked 9 is kept even below one whole unit, giving 0.5, while 7 is
    // refused and falls back to the plain count with exponent 0.
    struct Case {
        long long count;
        unsigned int asked;
        const char* text;
        unsigned int used;
    } cases[] = {{999, 0, "999", 0}, {1000, 0, "1", 3}, {1999999, 0, "1.9", 6}, {500000000, 9, "0.5", 9},
                 {500000000, 7, "500000000", 0}};
    for (const Case& c : cases) {
        // The exponent goes in as the wish and comes out as the one used, so each case needs its
        // own variable.
        unsigned int exponent = c.asked;
        EXPECT_EQ(c.text, VEKCOMMON::ByteToString(c.count, false, exponent, false, false)) << c.count;
        EXPECT_EQ(c.used, exponent) << c.count;
    }
}

} // namespace
