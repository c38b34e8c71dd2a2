// Controller event-log texts and the decoding of an event-log area.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "reports/library/EventLogDecoders.h"
#include "reports/library/EventTexts.h"

namespace {

using namespace VEKSDL_PRIVATE;

// The fields stand in the order the tables below fill them by position: class, subclass, detail,
// five data words, then the date and the seconds of the day.
struct Event {
    std::uint16_t eventClass, subclass, detail;
    std::uint32_t data[5];
    std::uint16_t year;
    std::uint8_t month, day;
    std::uint32_t seconds;
};

// Writes the highest byte first, whatever the byte order of the host. For the value 0x0102 in 2
// bytes, the first pass shifts by 8 and stores 01, the second shifts by 0 and stores 02.
void putBig(unsigned char* at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * (bytes - 1 - i)));
}

// Builds the 44 raw bytes of a log entry: class, subclass and detail at 0, 2 and 4, the data words
// from 8, the date from 28 and the seconds at 32. Bytes without a field stay zero.
faldrim_event_log record(const Event& e) {
    unsigned char b[44] = {};
    putBig(b, e.eventClass, 2);
    putBig(b + 2, e.subclass, 2);
    putBig(b + 4, e.detail, 2);
    for (int w = 0; w < 5; ++w)
        putBig(b + 8 + 4 * w, e.data[w], 4);
    putBig(b + 28, e.year, 2);
    b[30] = e.month;
    b[31] = e.day;
    putBig(b + 32, e.seconds, 4);
    faldrim_event_log r;
    // Copying the bytes leaves the fields in their stored byte order, so the decoder has to
    // convert them as it would for a real area. The struct must not be larger than the 44 bytes of
    // the buffer.
    std::memcpy(&r, b, sizeof r);
    return r;
}

// Gives the five decoded texts by index: 0 the time stamp, 1 the class, 2 the subclass, 3 the
// summary and 4 the detail.
std::vector<std::string> decoded(const Event& e) {
    std::vector<std::string> out(5);
    DecodeEvent(record(e), out[0], out[1], out[2], out[3], out[4]);
    return out;
}

class EventTexts : public ::testing::Test {
protected:
    // The text maps are filled at run time, so tests that decode events need this call first.
    void SetUp() override { _InitializeMaps(); }
};

TEST_F(EventTexts, MapsHoldTheirRowsInKeyOrderAfterEveryFill) {
    // SetUp has already filled the maps once. This second fill must leave the row counts as they
    // are, neither doubling nor dropping rows.
    _InitializeMaps();
    EXPECT_EQ(13u, eventClassStrings.size());
    EXPECT_EQ(46u, eventSubClassStrings.size());
    EXPECT_EQ(127u, eventDetailStrings.size());
    // Keys ascend and sum to a fixed digest.
    std::uint64_t previous = 0, digest = 0, subclassDigest = 0;
    // The first key is 0, which is not greater than the starting value of previous, so the first
    // row is exempt from the order check.
    bool first = true;
    for (const auto& row : eventDetailStrings) {
        EXPECT_TRUE(first || row.first > previous);
        previous = row.first;
        first = false;
        digest += row.first;
    }
    for (const auto& row : eventSubClassStrings)
        subclassDigest += row.first;
    // After the loop previous holds the last and therefore highest key, class 13 with subclass and
    // detail 0.
    EXPECT_EQ(0x0D000000u, previous);
    // The sums stand in for a list of all keys: changing, adding or removing a single nonzero key
    // changes them. When rows are changed on purpose, these and the counts above must be updated
    // together.
    EXPECT_EQ(0x1b87901a9ull, digest);
    EXPECT_EQ(0xbb0073ull, subclassDigest);
    EXPECT_EQ(eventDetailStrings.begin()->first, 0u);
    EXPECT_EQ("Firmware Flashed", eventDetailStrings[0x0D000000]);
    // A detail key holds the class in its top byte, the subclass in the next and the detail code
    // in the low 16 bits, so 0x05020004 is class 5, subclass 2, detail 4.
    EXPECT_EQ("Inconsistent stripe in RAID6 volume has been repaired.Note: not valid for RAID 1, 1+0 volumes.",
              eventDetailStrings[0x05020004]);
    EXPECT_EQ("Queue overflow", eventDetailStrings[0x00010000]);
    // Subclass keys hold the class in the high 16 bits and the subclass in the low 16 bits, here
    // class 4 with subclass 2.
    EXPECT_EQ("Physical Drive TrivexCarrier Authentication", eventSubClassStrings[0x00040002]);
    EXPECT_EQ("Controller Firmware", eventClassStrings[13]);
}

// Each of the three texts is looked up by itself, and a code without a row gives an empty text.
// Class 8 with detail 2 still has its class and subclass texts, while class 10 has none at all.
TEST_F(EventTexts, CodesGiveClassSubclassAndSummary) {
    const struct {
        std::uint16_t c, s, d;
        const char *cls, *sub, *summary;
    } cases[] = {
        {1, 6, 9, "Hot Plug", "Storage Box or Cabling", "Controller inserted."},
        {8, 0, 80, "FC HBA/CISS", "Path Mode Change", "Path preferred active."},
        {8, 0, 81, "FC HBA/CISS", "Path Mode Change", "Path preferred standby."},
        {8, 0, 2, "FC HBA/CISS", "Path Mode Change", ""},
        {9, 0, 0, "LLPI", "", ""},
        {10, 0, 0, "", "", ""},
        {14, 0, 0, "", "", ""},
        {3, 1, 1, "Environment", "Power Supply", ""},
        // The class shifted by 24 meets a subclass of 256: class 1's key.
        {0, 256, 0, "Event Notifier", "", "Removed."},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> t = decoded({c.c, c.s, c.d, {}, 0, 0, 0, 0});
        EXPECT_EQ(c.cls, t[1]) << c.c << "/" << c.s << "/" << c.d;
        EXPECT_EQ(c.sub, t[2]) << c.c << "/" << c.s << "/" << c.d;
        EXPECT_EQ(c.summary, t[3]) << c.c << "/" << c.s << "/" << c.d;
    }
}

// The data words are read differently per format. The word 0x0102 is box 01, bay 02 for class 1
// subclass 0, but bay 01, box 02 for subclass 7. Flags show their lowest bit, so 2 prints 0 and 3
// prints 1. Class 4 with subclass 256 gives the same key as class 5 with subclass 0 and so takes
// its state change format.
TEST_F(EventTexts, DetailsFollowTheFormatOfClassAndSubclass) {
    // The first two rows fit a controller number of the slot word plus 9 in 32 bits: 3 gives 12,
    // and 4294967288 wraps round to 1. The slot itself is cut to 16 bits, hence FFF8.
    const struct {
        Event event;
        const char* detail;
    } cases[] = {
        {{1, 4, 0, {3}, 0, 0, 0, 0}, "Controller slot: 0003. Controller: 12."},
        {{1, 4, 0, {4294967288u}, 0, 0, 0, 0}, "Controller slot: FFF8. Controller: 1."},
        {{5, 0, 0, {2, 0, 3, 0}, 0, 0, 0, 0},
         "State change, logical drive 0x0002. Previous logical drive state (0x00): Logical drive OK. New logical drive "
         "state (0x03): Logical drive is degraded. Spare status (0x00): No spare configured"},
        {{5, 0, 1, {2, 0, 3, 0}, 0, 0, 0, 0}, ""},
        {{4, 256, 0, {1, 16, 255, 3}, 0, 0, 0, 0},
         "State change, logical drive 0x0001. Previous logical drive state (0x10): Unknown. New logical drive state "
         "(0xFF): Unknown. Spare status (0x03): One or more spare drive(s) assigned.Online spare drive is rebuilding."},
        {{11, 7, 0, {0xBEEF}, 0, 0, 0, 0}, "Data 1: 0000BEEF."},
        {{2, 0, 0, {0x1FF, 10, 2}, 0, 0, 0, 0}, "More than one cable attached to SCSI port: 00000100. ID: 0A. Box: 02."},
        {{1, 0, 0, {0x1234, 2, 3, 0x0102}, 0, 0, 0, 0},
         "Physical drive number: 0x34. Configured drive flag: 0. Spare drive flag: 1. Big drive: 0x00001234. "
         "Enclosure Box: 01. Bay: 02"},
        {{1, 7, 0, {0x1234, 1, 0, 0x0102}, 0, 0, 0, 0},
         "Drive : 0x1234. Configured drive flag: 1. Spare drive flag: 0. Big drive: 0x34. Bay: 01. Box: 02."},
        {{1, 2, 0, {1, 2, 3, 0xAB}, 0, 0, 0, 0}, "Port: 0001. ID: 0002. Box: 03. Module: 0000000B."},
        {{2, 1, 0, {}, 0, 0, 0, 0}, "Memory module exceeded ECC error limit."},
        {{2, 6, 0, {0, 0, 7, 1, 2}, 0, 0, 0, 0},
         "Invalid DWORD Count: 00000001. Disparity Error Count: 00000002. Expander Number: 07."},
        {{4, 0, 0, {5, 6, 1, 0, 0x0304}, 0, 0, 0, 0},
         "Physical drive number: 0x05. Failure Reason: 0x06. Configured drive flag: 1. Spare drive flag: 0. Big "
         "drive: 0x00000005. Enclosure bay: 03. Box: 04"},
        {{5, 2, 0, {0, 1, 2, 3, 4}, 0, 0, 0, 0},
         "Block count: 00000003. Drive No: 04. Starting Address: 00000001:00000002."},
        {{12, 2, 0, {0xDEAD}, 0, 0, 0, 0}, "Lockup Code: 0000DEAD."},
        {{3, 9, 0, {1}, 0, 0, 0, 0}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.detail, decoded(c.event)[4]) << c.event.eventClass << "/" << c.event.subclass;
}

// The seconds count from midnight: 3723 is 3600 + 2 * 60 + 3, so 01:02:03. A full day of 86400 has
// no valid time and gives an empty text. The date is printed without a range check, as month 0 and
// day 200 show.
TEST_F(EventTexts, TimeStampsUntilTheEndOfTheDay) {
    EXPECT_EQ("2019-07-04 01:02:03", decoded({0, 0, 0, {}, 2019, 7, 4, 3723})[0]);
    EXPECT_EQ("2019-07-04 23:59:59", decoded({0, 0, 0, {}, 2019, 7, 4, 86399})[0]);
    EXPECT_EQ("", decoded({0, 0, 0, {}, 2019, 7, 4, 86400})[0]);
    EXPECT_EQ("5-00-200 00:00:10", decoded({0, 0, 0, {}, 5, 0, 200, 10})[0]);
}

// The drive status is a plain code with texts up to 15 and "Unknown" above. The spare status is a
// set of bits, each with its own sentence. No bits at all has a text of its own, but the two top
// bits have none.
TEST(EventStatusTexts, DriveAndSpareStatus) {
    EXPECT_EQ("Logical drive OK", DecodeLDStatus(0));
    EXPECT_EQ("Logical drive is undergoing a background erase process", DecodeLDStatus(15));
    EXPECT_EQ("Unknown", DecodeLDStatus(16));
    EXPECT_EQ("Unknown", DecodeLDStatus(255));
    const struct {
        std::uint8_t flags;
        std::string text;
    } cases[] = {
        {0x00, "No spare configured"},
        {0x02, "Online spare drive is rebuilding."},
        {0x03, "One or more spare drive(s) assigned.Online spare drive is rebuilding."},
        {0x30, "At least one designated physical drive is currently activated as an online spare for this logical "
               "drive.At least one of the physical drives designated as an online spare drive has not been activated "
               "and is currently available for activation."},
        {0x40, ""},
        {0x80, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, DecodeSpareStatus(c.flags)) << int(c.flags);
    // The four parts cover bits 0 to 5 once each, 0x03 + 0x04 + 0x08 + 0x30 = 0x3F. Joined from
    // the low bits up, their sentences must equal the text of the whole value.
    EXPECT_EQ(DecodeSpareStatus(0x03) + DecodeSpareStatus(0x04) + DecodeSpareStatus(0x08) + DecodeSpareStatus(0x30),
              DecodeSpareStatus(0x3F));
}

// An area with a serial number, a count and a start slot.
std::vector<unsigned char> area(const char* serial, std::size_t serialBytes, std::uint16_t count, std::uint16_t start) {
    // The offsets used below are the layout the decoder expects: serial number at 0x1060, count at
    // 0x2020, start slot at 0x2022 and 128 entries of 44 bytes from 0x2024.
    std::vector<unsigned char> a(kEventLogAreaBytes, 0);
    // The length is passed separately so that a serial number can contain zero bytes, which a
    // string copy would stop at.
    std::memcpy(&a[0x1060], serial, serialBytes);
    putBig(&a[0x2020], count, 2);
    putBig(&a[0x2022], start, 2);
    // Each slot a lockup whose code is its slot number.
    for (int slot = 0; slot < 128; ++slot) {
        // Class 12 with subclass 2 decodes to "Lockup Code: " and the first data word in hex,
        // which lets slotsOf read the slot number back from the text.
        putBig(&a[0x2024 + 44 * slot], 12, 2);
        putBig(&a[0x2024 + 44 * slot + 2], 2, 2);
        putBig(&a[0x2024 + 44 * slot + 8], static_cast<std::uint32_t>(slot), 4);
    }
    return a;
}

// Recovers which slots the events came from and in what order. Indexes are appended to the given
// vector, or skipped when the pointer is null.
std::vector<std::uint32_t> slotsOf(const Common::list<SingleLogEvent>& events, std::vector<std::uint32_t>* indexes) {
    std::vector<std::uint32_t> slots;
    for (const SingleLogEvent& e : events) {
        // "Lockup Code: " is 13 characters long, and the 8 hex digits of the slot follow it. Slot
        // 127 reads "Lockup Code: 0000007F.".
        slots.push_back(static_cast<std::uint32_t>(std::stoul(e.detail.substr(13, 8), nullptr, 16)));
        if (indexes)
            indexes->push_back(e.index);
    }
    return slots;
}

// The slot numbers expected from a walk round the ring of 128. From 126 the walk goes 126, 127, 0,
// 1 and so on; 130 steps from 0 end with slots 0 and 1 a second time.
std::vector<std::uint32_t> run(std::uint32_t from, std::uint32_t count) {
    std::vector<std::uint32_t> slots;
    for (std::uint32_t i = 0; i < count; ++i)
        slots.push_back((from + i) % 128);
    return slots;
}

// A start slot is honoured when it lies below the count and inside the ring, as 126 does with a
// count of 128. Starts of 5 with a count of 3, and 150 with a count of 200, fall back to slot 0.
TEST_F(EventTexts, AreaEventsComeInRingOrderFromTheStartSlot) {
    const struct {
        std::uint16_t count, start;
        std::vector<std::uint32_t> slots;
    } cases[] = {
        {0, 0, {}},
        {3, 5, run(0, 3)},        // start not below the count
        {128, 126, run(126, 128)},
        {130, 0, run(0, 130)},    // passes the ring again
        {200, 150, run(0, 200)},  // a start outside the ring
    };
    for (const auto& c : cases) {
        const std::vector<unsigned char> a = area("K7 001", 6, c.count, c.start);
        Common::list<SingleLogEvent> events;
        std::string serial = "old";
        const std::uint32_t length = static_cast<std::uint32_t>(a.size());
        EXPECT_TRUE(DecodeDataArea(a.data(), length, events, serial));
        EXPECT_EQ("K7 001", serial);
        std::vector<std::uint32_t> indexes;
        EXPECT_EQ(c.slots, slotsOf(events, &indexes)) << c.count << " from " << c.start;
        // The index numbers the events in the order they come out, not by slot: with a start of
        // 126 the event from slot 126 has index 0.
        for (std::size_t i = 0; i < indexes.size(); ++i)
            EXPECT_EQ(i, indexes[i]);
    }
}

TEST_F(EventTexts, AreaSerialNumbersAreTrimmedAndShortAreasRefused) {
    Common::list<SingleLogEvent> events;
    std::string serial;
    // Zero bytes after the text must be cut off too. Kept in the std::string, they would make it
    // unequal to "ABC".
    std::vector<unsigned char> a = area("ABC\0\0\0\0\0\0\0\0\0\0\0\0\0", 16, 2, 0);
    std::uint32_t length = static_cast<std::uint32_t>(a.size());
    DecodeDataArea(a.data(), length, events, serial);
    EXPECT_EQ("ABC", serial);
    // A second call appends and counts from 0 again.
    DecodeDataArea(a.data(), length, events, serial);
    std::vector<std::uint32_t> indexes;
    EXPECT_EQ((std::vector<std::uint32_t>{0, 1, 0, 1}), slotsOf(events, &indexes));
    EXPECT_EQ((std::vector<std::uint32_t>{0, 1, 0, 1}), indexes);

    // A serial number of blanks alone trims to nothing, and that empty result must replace the
    // "ABC" left by the calls before.
    a = area("                ", 16, 0, 0);
    DecodeDataArea(a.data(), length, events, serial);
    EXPECT_EQ("", serial);

    // Cleared because decoding appends, so events left from above would hide whether the short
    // area adds some.
    events.clear();
    serial = "old";
    // One byte short of a whole area. The call still returns true, but it empties the serial
    // number and adds no events, so callers cannot tell a short area from the return value.
    length = kEventLogAreaBytes - 1;
    EXPECT_TRUE(DecodeDataArea(a.data(), length, events, serial));
    EXPECT_EQ("", serial);
    EXPECT_TRUE(events.empty());
}

} // namespace
