/*
 * Checks the text helpers of the report presenter, its time stamp and the search for a device's
 * controller. The text helpers are plain functions, tested with tables of inputs and outputs. The
 * time stamp reads the installed host clock, so its test puts a fixed clock in place for each case
 * and restores the previous one afterwards. The controller search runs on a small device tree
 * built in the test.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "foundation/host/Clock.h"
#include "reports/presenter/CKDXPresenter.h"
#include "tests/common/DeviceFixtures.h"

namespace {

using VEKSDL_PRIVATE::CKDXPresenter;

struct TextCase {
    std::string in;
    std::string out;
};

TEST(KDXPresenterText, SentCaseCapitalisesWordsAtUnderscores) {
    // Each piece between underscores gets a capital first letter and small letters after it. Empty
    // pieces are dropped together with their separator, so "A__B_" gives "A B" and "___" gives
    // nothing.
    const TextCase cases[] = {
        {"CACHE_STATE", "Cache State"}, {"_ENABLED", "Enabled"}, {"___", ""},
        {"abc_DEF_g1", "Abc Def G1"},   {"A__B_", "A B"},        {"", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(CKDXPresenter::sentCase(c.in, " "), c.out) << c.in;
}

TEST(KDXPresenterText, WordBreakerSplitsRunTogetherNames) {
    // A run of capitals ends before its last letter when a small one follows, as that letter
    // begins the next word: "RAIDLevel" splits before the L and "ABc" before the B. A digit is
    // parted from the letters on both sides.
    const TextCase cases[] = {
        {"RAIDLevel", "RAID Level"}, {"numberOfDrives", "number Of Drives"}, {"drive2Name", "drive 2 Name"},
        {"2abc", "2 abc"},           {"Ab", "Ab"},                           {"ABc", "A Bc"},
        {"HBAMode", "HBA Mode"},     {"x", "x"},                             {"", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(CKDXPresenter::wordBreaker(c.in), c.out) << c.in;
}

TEST(KDXPresenterText, PrefixesAreStrippedOnlyWhenTheyFit) {
    EXPECT_EQ(CKDXPresenter::stripZeltNamePrefix("ATTR_NAME_CACHE_STATE"), "CACHE_STATE");
    // A name that consists of the prefix alone becomes empty, whereas one without the prefix is
    // returned whole.
    EXPECT_EQ(CKDXPresenter::stripZeltNamePrefix("ATTR_NAME_"), "");
    EXPECT_EQ(CKDXPresenter::stripZeltNamePrefix("CACHE_STATE"), "CACHE_STATE");

    struct Case {
        const char* name;
        const char* value;
        const char* out;
    };
    // What is cut off is ATTR_VALUE_ followed by the name without its own prefix. The underscore
    // after it stays, so the first case leaves "_ENABLED". A name lacking ATTR_NAME_ leaves the
    // value whole.
    const Case cases[] = {
        {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_ENABLED", "_ENABLED"},
        // Not longer than the name and one more character: whole.
        {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE", "ATTR_VALUE_CACHE_STATE"},
        {"ATTR_NAME_CACHE_STATE", "5", "5"},
        {"CACHE_STATE", "ATTR_VALUE_CACHE_STATE_ENABLED", "ATTR_VALUE_CACHE_STATE_ENABLED"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CKDXPresenter::stripZeltValuePrefix(c.name, c.value), c.out) << c.value;
}

TEST(KDXPresenterText, ByteMapFixerReversesSixteenBitWords) {
    // Neighbouring bytes are joined into words and the words are then put in reverse order: 0x12
    // 0x34 0x56 0x78 becomes 0x1234 and 0x5678, shown last word first. The bytes within a word
    // keep their order, and a single byte is returned as it is.
    const TextCase cases[] = {
        {"0x12 0x34 0x56 0x78", "0x5678 0x1234"},
        {"0x12 0x34", "0x1234"},
        {"0x11 0x22 0x33 0x44 0x55 0x66", "0x5566 0x3344 0x1122"},
        {"0x12", "0x12"},
        {"", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(CKDXPresenter::crazyByteMapFixer(c.in), c.out) << c.in;
}

TEST(KDXPresenterText, NumbersAndPrintableBytes) {
    // Input is read as hexadecimal with or without 0x, up to the full 64 bits, and text that is no
    // number gives 0.
    const TextCase decimals[] = {{"0x1F", "31"}, {"0x0", "0"}, {"0", "0"}, {"0x00FF", "255"},
                                 {"ffffffffffffffff", "18446744073709551615"}, {"zz", "0"}};
    for (const TextCase& c : decimals)
        EXPECT_EQ(VEKSDL_PRIVATE::__toDecimal(c.in), c.out) << c.in;
    // Leading blanks and a sign are accepted, and text without a number counts as 0, so its
    // increment is 1.
    const TextCase increments[] = {{"7", "8"}, {"  +7", "8"}, {"-1", "0"}, {"abc", "1"}, {"", "1"}};
    for (const TextCase& c : increments)
        EXPECT_EQ(VEKSDL_PRIVATE::__increment(c.in), c.out) << c.in;
    for (char c : {' ', '~', 'a'})
        EXPECT_FALSE(VEKSDL_PRIVATE::isNonASCIIChar(c)) << int(c);
    // Control characters, the zero byte and bytes above 0x7f all count. The last kind is negative
    // where char is signed, so a test on the upper bound alone would miss it.
    for (char c : {'\t', '\x7f', '\xe9', '\0'})
        EXPECT_TRUE(VEKSDL_PRIVATE::isNonASCIIChar(c)) << int(c);
}

// A clock that shows one fixed local time, or none.
class FixedClock : public Common::Host::Clock {
public:
    FixedClock(int hour, int minute, int second, bool converts = true) : m_converts(converts) {
        // The fields follow std::tm: years count from 1900, months from 0, so 11 is December, and
        // weekdays from Sunday, so 3 is Wednesday.
        m_time.tm_year = 2026 - 1900;
        m_time.tm_mon = 11;
        m_time.tm_mday = 16;
        m_time.tm_wday = 3;
        m_time.tm_hour = hour;
        m_time.tm_min = minute;
        m_time.tm_sec = second;
    }
    void SleepMilliseconds(std::uint32_t) override {}
    std::uint64_t MonotonicMilliseconds() override { return 0; }
    std::time_t Now() override { return 0; }
    bool LocalTime(std::time_t, std::tm& out) override {
        // The time is filled in even when the conversion is reported as failed, so a caller that
        // ignores the result would print a full date and be noticed.
        out = m_time;
        return m_converts;
    }
    std::clock_t ProcessorTime() override { return 0; }

private:
    std::tm m_time{};
    bool m_converts;
};

TEST(KDXPresenterTimeStamp, TwelveHourClockWithoutBlankBeforeTheSuffix) {
    struct Case {
        int hour, minute, second;
        const char* out;
    };
    // Hours 0 and 12 are both shown as 12, with AM and PM telling them apart, and 13 becomes 1.
    // The hour has no leading zero, while minutes and seconds always have two digits.
    const Case cases[] = {
        {0, 5, 9, "Wednesday December 16, 2026 12:05:09AM"},
        {12, 0, 0, "Wednesday December 16, 2026 12:00:00PM"},
        {13, 7, 0, "Wednesday December 16, 2026 1:07:00PM"},
        {7, 48, 58, "Wednesday December 16, 2026 7:48:58AM"},
        {11, 59, 59, "Wednesday December 16, 2026 11:59:59AM"},
    };
    for (const Case& c : cases) {
        FixedClock clock(c.hour, c.minute, c.second);
        // The clock lives on the stack, so the previous one must be put back before the scope
        // ends. The check in between is an EXPECT, which does not leave the function and so cannot
        // skip that step.
        Common::Host::Clock* previous = Common::Host::InstallClock(&clock);
        EXPECT_EQ(CKDXPresenter::timeStamp(), c.out);
        Common::Host::InstallClock(previous);
    }
    FixedClock broken(1, 2, 3, false);
    Common::Host::Clock* previous = Common::Host::InstallClock(&broken);
    // A failed conversion gives an empty stamp.
    EXPECT_EQ(CKDXPresenter::timeStamp(), "");
    Common::Host::InstallClock(previous);
}

TEST(KDXPresenterController, NearestControllerAtOrAboveTheDevice) {
    namespace Types = DeviceFixtures::Types;
    using DeviceFixtures::make;
    DeviceFixtures::DevicePtr root = DeviceFixtures::root();
    DeviceFixtures::DevicePtr controller = make(Types::CONTROLLER, {}, root);
    DeviceFixtures::DevicePtr array = make(Types::ARRAY, {}, controller);
    DeviceFixtures::DevicePtr logical = make(Types::LOGICAL_DRIVE, {}, array);
    DeviceFixtures::DevicePtr adapter = make(Types::HBA, {}, root);
    DeviceFixtures::DevicePtr adapterDrive = make(Types::ADAPTER_DRIVE, {}, adapter);
    DeviceFixtures::DevicePtr volume = make(Types::VOLUME, {}, root);

    // The search starts at the device itself and climbs through the array to the controller. A
    // controller passed in is therefore its own answer, and an HBA counts as a controller too.
    EXPECT_EQ(VEKSDL_PRIVATE::__getController(logical).get(), controller.get());
    EXPECT_EQ(VEKSDL_PRIVATE::__getController(controller).get(), controller.get());
    EXPECT_EQ(VEKSDL_PRIVATE::__getController(adapterDrive).get(), adapter.get());
    EXPECT_EQ(VEKSDL_PRIVATE::__getController(root).get(), root.get());
    // With no controller at or above it, the volume is returned itself, not the root and not null,
    // so a result is not proof that a controller was found.
    EXPECT_EQ(VEKSDL_PRIVATE::__getController(volume).get(), volume.get());
    EXPECT_FALSE(VEKSDL_PRIVATE::__isControllerType(array));
}

} // namespace
