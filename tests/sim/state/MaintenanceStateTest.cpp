// The blink state and drive erase words a run leaves for the next one.

#include <gtest/gtest.h>

#include <string>

#include "sim/state/RunTimeState.h"
#include "sim/scenario/Scenario.h"

namespace {

// Each call parses the text anew, so the writing and the reading controller have nothing in common
// but the JSON passed between them.
Sim::Controller withDrive() {
    Sim::Scenario s;
    std::string error;
    EXPECT_TRUE(Sim::Scenario::Parse(R"({"controllers": [
      {"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 5, "driver": "qrdv", "transport": "ciss",
       "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
       "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 2000000, "model": "M", "serial": "D0"}]}]})",
                                     s, error))
        << error;
    return s.controllers.at(0);
}

TEST(MaintenanceState, BlinkFlagsAndEraseWordsRoundTrip) {
    Sim::Controller written = withDrive();
    // The scenario sets neither the duration, the flags nor the erase word, so the reader can get
    // them from the state alone. The zeros inside the flags check that the list keeps its length
    // and order.
    written.maintenance.duration = 36001;
    written.maintenance.flags = {1, 0, 0, 5};
    written.drives.at(0).options.eraseWord = 0xA2;
    nlohmann::json j;
    Sim::RunTimeToJson(written, j);

    Sim::Controller read = withDrive();
    std::string error;
    ASSERT_TRUE(Sim::RunTimeFromJson(j, read, error)) << error;
    EXPECT_EQ(read.maintenance.duration, 36001u);
    EXPECT_EQ(read.maintenance.flags, (std::vector<std::uint8_t>{1, 0, 0, 5}));
    EXPECT_EQ(read.drives.at(0).options.eraseWord, 0xA2);
}

TEST(MaintenanceState, MalformedEntriesAreRefused) {
    // 4294967296 is 2^32 and 65536 is 2^16, the first values past 32 and 16 bits. The entry with
    // "elapsed" is otherwise well formed, so it is the unknown member that has to be refused.
    const char* const bad[] = {
        R"({"maintenance": {"duration": -1, "flags": ""}})",
        R"({"maintenance": {"duration": 4294967296, "flags": ""}})",
        R"({"maintenance": {"duration": 1, "flags": "0"}})",
        R"({"maintenance": {"duration": 1, "flags": "", "elapsed": 3}})",
        R"({"drives": {"1I:1:1": {"eraseWord": 65536}}})",
        R"({"drives": {"1I:1:1": {"eraseWord": "A2"}}})",
    };
    for (const char* text : bad) {
        // A fresh controller for each text keeps one refused entry from influencing the next.
        Sim::Controller c = withDrive();
        std::string error;
        EXPECT_FALSE(Sim::RunTimeFromJson(nlohmann::json::parse(text), c, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

} // namespace
