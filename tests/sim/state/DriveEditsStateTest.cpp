// What erase requests, statistics edits and sector clears leave in a drive's
// run-time state for the next run, and the malformed entries refused.

#include <gtest/gtest.h>

#include <string>

#include "sim/state/RunTimeState.h"
#include "sim/scenario/Scenario.h"

namespace {

// A failed parse is reported with EXPECT because the ASSERT macros cannot return from a function
// that gives a value; if no controller was parsed, at(0) throws. The drive starts with miscFlags
// 129 (81h) and a creating controller, the two values that clearing the sector changes later.
Sim::Controller withMaskedDrive() {
    Sim::Scenario s;
    std::string error;
    EXPECT_TRUE(Sim::Scenario::Parse(R"({"controllers": [
      {"serial": "C1", "productId": "VEK RAID 8i", "firmware": "2.10", "slot": 5, "driver": "qrdv", "transport": "ciss",
       "pci": {"vendor": 65111, "device": 31233, "subvendor": 65112, "subdevice": 257, "address": "0000:03:00.0"},
       "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 2000000, "model": "M", "serial": "D0",
                   "creatingController": "C9", "options": {"miscFlags": 129, "eraseReads": 4, "mnpRecentPredictive": 2}}]}]})",
                                     s, error))
        << error;
    return s.controllers.at(0);
}

TEST(DriveEditsState, ErasesStatisticsAndClearedSectorsRoundTrip) {
    Sim::Controller written = withMaskedDrive();
    Sim::PhysicalDrive& d = written.drives.at(0);
    d.eraseReadsSeen = 2;
    d.controllerErase = true;
    d.options.mnpPredictive = 1;
    // The scenario gives 2 here, so a zero has to be saved as a value. Dropped as empty, it would
    // come back as 2.
    d.options.mnpRecentPredictive = 0;
    d.options.mnpRecentSectorsRead = 77;
    d.statisticsEdited = true;
    d.ClearReservedSector();
    nlohmann::json j;
    Sim::RunTimeToJson(written, j);

    // The reader starts again from the scenario's values, so miscFlags becomes 1 (81h without its
    // 80h bit) and the creating controller becomes empty only if the state carries the cleared
    // sector.
    Sim::Controller read = withMaskedDrive();
    std::string error;
    ASSERT_TRUE(Sim::RunTimeFromJson(j, read, error)) << error;
    const Sim::PhysicalDrive& r = read.drives.at(0);
    EXPECT_EQ(r.eraseReadsSeen, std::optional<std::uint32_t>(2));
    EXPECT_TRUE(r.controllerErase);
    EXPECT_EQ(r.options.mnpPredictive, 1u);
    EXPECT_EQ(r.options.mnpRecentPredictive, 0u);
    EXPECT_EQ(r.options.mnpRecentSectorsRead, 77u);
    EXPECT_EQ(r.options.miscFlags, 1u) << "no longer hidden for a sector";
    EXPECT_TRUE(r.creatingController.empty());
    EXPECT_EQ(r.options.eraseReads, 4u) << "the scenario's count stays";

    nlohmann::json untouched;
    // Drives are keyed by port, box and bay. One without edits must add no members for erases,
    // statistics or the sector.
    Sim::RunTimeToJson(withMaskedDrive(), untouched);
    EXPECT_EQ(untouched["drives"]["1I:1:1"].size(), 1u) << "nothing but the firmware without edits";
}

TEST(DriveEditsState, MalformedEntriesAreRefused) {
    // 4294967296 is 2^32, the first value a 32-bit count cannot hold. The second statistics list
    // is longer but ends in a text, and a 1 must not pass for true.
    const char* const bad[] = {
        R"({"drives": {"1I:1:1": {"eraseReadsSeen": -1}}})",
        R"({"drives": {"1I:1:1": {"eraseReadsSeen": 4294967296}}})",
        R"({"drives": {"1I:1:1": {"statistics": [1, 2, 3]}}})",
        R"({"drives": {"1I:1:1": {"statistics": [1, 2, 3, 4, 5, "6"]}}})",
        R"({"drives": {"1I:1:1": {"risCleared": 1}}})",
        R"({"drives": {"1I:1:1": {"controllerErase": "yes"}}})",
    };
    for (const char* text : bad) {
        Sim::Controller c = withMaskedDrive();
        std::string error;
        EXPECT_FALSE(Sim::RunTimeFromJson(nlohmann::json::parse(text), c, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

} // namespace
