// A controller's scenario event log: read typed from the scenario and laid
// into a reserved information sector image.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/scenario/Scenario.h"
#include "sim/emulator/targets/ControllerEventLog.h"

namespace {

// The fields follow a trailing comma, so an empty string would give malformed JSON.
std::string withEvents(const std::string& fields) {
    return R"({"controllers": [{"productId": "M", "serial": "S", "slot": 0, )" + fields + "}]}";
}

TEST(ControllerEventLog, EventsAreTypedAndBounded) {
    const struct {
        std::string fields;
        const char* message;
    } refused[] = {
        {R"("events": [{"subclass": 1}])", "class"},
        {R"("events": [{"class": 1, "data": [1, 2, 3, 4, 5, 6]}])", "must have from 0 to 5 entries"},
        {R"("events": [{"class": 1, "month": 256}])", "must be a number from 0 to 255"},
        {R"("events": [{"class": 1, "colour": 2}])", "colour"},
        {R"("eventCount": 65536)", "must be a number from 0 to 65535"},
    };
    for (const auto& c : refused) {
        Sim::Scenario s;
        std::string error;
        EXPECT_FALSE(Sim::Scenario::Parse(withEvents(c.fields), s, error)) << c.fields;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// The log area starts at 0x2020 with a 4-byte header, count then start index, followed by 44-byte
// records.
TEST(ControllerEventLog, RecordsStandBigEndianInTheRing) {
    Sim::Scenario s;
    std::string error;
    ASSERT_TRUE(Sim::Scenario::Parse(
        withEvents(R"("events": [{"class": 1, "subclass": 4, "detail": 2, "data": [3, 4, 5, 6, 7], "year": 2026,)"
                   R"( "month": 7, "day": 4, "seconds": 3723}, {"class": 11}], "eventStart": 1)"),
        s, error))
        << error;
    const Sim::Controller& controller = s.controllers.at(0);

    // The area ends at 8224 + 4 + 128 * 44 = 13860, so this image is one byte short and must be
    // left wholly untouched, not partly filled.
    std::vector<std::uint8_t> small(13859, 0xAA);
    Sim::PutEventLog(controller, small);
    EXPECT_EQ(std::vector<std::uint8_t>(13859, 0xAA), small);

    std::vector<std::uint8_t> image(16384, 0xAA);
    Sim::PutEventLog(controller, image);
    EXPECT_EQ(0xAA, image[0x201F]);
    // No eventCount is given; the count of 2 matches the two events, and eventStart supplies the
    // 1.
    EXPECT_EQ((std::vector<std::uint8_t>{0, 2, 0, 1}), std::vector<std::uint8_t>(&image[0x2020], &image[0x2024]));
    // Class, subclass and detail take two bytes each and two zeros follow. The five data values
    // take four bytes each, then come the year (2026 is 0x07EA), month, day, four bytes of seconds
    // (3723 is 0x0E8B) and eight zeros: 44 bytes.
    const std::vector<std::uint8_t> first = {0, 1, 0, 4, 0, 2, 0, 0, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0,
                                             0, 6, 0, 0, 0, 7, 0x07, 0xEA, 7, 4, 0, 0, 0x0E, 0x8B, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(first, std::vector<std::uint8_t>(&image[0x2024], &image[0x2024 + 44]));
    // The second record starts 44 bytes on, and its class 11 is in the low byte of the first word.
    EXPECT_EQ(11, image[0x2024 + 44 + 1]);
    // Unused slots are cleared; what lies beyond the area is left alone.
    EXPECT_EQ(std::vector<std::uint8_t>(44, 0), std::vector<std::uint8_t>(&image[0x2024 + 88], &image[0x2024 + 132]));
    // The first byte past the last of the 128 slots.
    EXPECT_EQ(0xAA, image[13860]);

    // Without an event log the image stays as it was.
    Sim::Controller none;
    std::vector<std::uint8_t> untouched(16384, 0xAA);
    Sim::PutEventLog(none, untouched);
    EXPECT_EQ(std::vector<std::uint8_t>(16384, 0xAA), untouched);
}

} // namespace
