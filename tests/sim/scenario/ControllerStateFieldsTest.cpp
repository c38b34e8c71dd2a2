// The scenario fields behind the controller states: read, bounded, and kept
// by the saved form of the arrays.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/scenario/Scenario.h"
#include "sim/scenario/ScenarioReader.h"

namespace {

// Parses one controller whose identify flags and logical drive carry chosen values, and checks
// that they reach the model and that the arrays keep theirs through Sim::ArraysToJson and
// Sim::ReadArrays. A second run puts one value past its range at a time and expects a refusal.
// Both tests start from this text, and the second edits it by exact match, so the spacing of the
// fields here has to agree with the search texts in its table.
const char* const kScenario = R"({ "name": "states", "controllers": [ {
  "productId": "VEK RAID 4", "serial": "S1", "firmware": "6.00",
  "pci": { "vendor": "0xFE57", "device": "0x7A01", "subvendor": "0xFE57", "subdevice": "0x401E", "address": "0000:11:00.0" },
  "driver": "qrdv", "transport": "ciss",
  "identify": { "swappedCableFlags": 4, "moreSwappedCableFlags": 64, "yetMoreSwappedCableFlags": 5120 },
  "drives": [ { "port": "1I", "box": 1, "bay": 1, "blocks": 1000, "model": "M", "serial": "D1", "firmware": "F" } ],
  "arrays": [ { "id": "A", "drives": ["1I:1:1"],
                "logicalDrives": [ { "number": 1, "raid": "0", "blocks": 900, "configModVersion": 21,
                                     "failReadAt": 0 } ] } ] } ] })";

TEST(ControllerStateFields, AreReadAndTheWriterVersionAndUnreadableBlockSurviveTheSavedArrays) {
    Sim::Scenario s;
    std::string error;
    ASSERT_TRUE(Sim::Scenario::Parse(kScenario, s, error)) << error;
    const Sim::IdentifyFields& id = s.controllers[0].identify;
    EXPECT_EQ(id.swappedCableFlags, 4);
    EXPECT_EQ(id.moreSwappedCableFlags, 64);
    EXPECT_EQ(id.yetMoreSwappedCableFlags, 5120);
    std::vector<Sim::Array> again;
    // The arrays are written to JSON and read into an empty vector, so a field that the writer
    // drops or the reader misses shows up in the checks below.
    ASSERT_TRUE(Sim::ReadArrays(Sim::ArraysToJson(s.controllers[0].arrays), again, "arrays", error)) << error;
    EXPECT_EQ(again.at(0).logicalDrives.at(0).configModVersion, 21);
    // An unreadable block stays unreadable once a change saved the arrays.
    EXPECT_EQ(again.at(0).logicalDrives.at(0).failReadAt, std::optional<std::uint64_t>(0));
}

TEST(ControllerStateFields, OutOfRangeValuesAreRefused) {
    // Each pair is the text to find and its replacement: 256 is one past the largest byte, 65536
    // one past the largest 16-bit value.
    const std::pair<std::string, std::string> cases[] = {
        {"\"swappedCableFlags\": 4", "\"swappedCableFlags\": 256"},
        {"\"yetMoreSwappedCableFlags\": 5120", "\"yetMoreSwappedCableFlags\": 65536"},
        {"\"configModVersion\": 21", "\"configModVersion\": 256"},
    };
    for (const auto& c : cases) {
        std::string text = kScenario;
        // If the text is not found, replace gets npos and throws std::out_of_range, so the test
        // stops here instead of parsing an unedited scenario.
        text.replace(text.find(c.first), c.first.size(), c.second);
        Sim::Scenario s;
        std::string error;
        EXPECT_FALSE(Sim::Scenario::Parse(text, s, error)) << c.second;
    }
}

} // namespace
