// Start Rebuild (13h) on the emulated controller: accepted only in manual
// rebuild mode, which a parameter block long enough to hold its flags word
// reports with bit 2 set; the logical drives it held back recover.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sim/host/Host.h"
#include "tests/sim/emulator/TargetFixture.h"

namespace {

const char kManual[] = R"({"totalStructureLength": 200, "moreConfigFlags": 4})";

// Start Rebuild on a controller with those parameters and, when given, a
// mirrored array of these logical drives (JSON objects after their number
// and size); `model` receives the controller as the command left it.
Sim::Answer StartRebuild(const std::string& parameters, const std::vector<std::string>& logicalDrives = {},
                         Sim::Controller* model = nullptr) {
    Sim::Scenario s;
    std::string error;
    std::string text = R"({"controllers": [{"serial": "S1", "controllerParameters": )" + parameters;
    if (!logicalDrives.empty()) {
        text += R"(, "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 100000},
                              {"port": "1I", "box": 1, "bay": 2, "blocks": 100000}],
                   "arrays": [{"id": "A", "drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [)";
        for (std::size_t n = 0; n < logicalDrives.size(); ++n)
            text += (n ? ", " : "") + std::string(R"({"number": )") + std::to_string(n + 1) +
                    R"(, "raid": "1", "blocks": 1000)" + logicalDrives[n] + "}";
        text += "]}]";
    }
    text += "}]}";
    EXPECT_TRUE(Sim::Scenario::Parse(text, s, error)) << error;
    Sim::Host sim(s);
    sim.Install();
    Sim::BmicFrame frame;
    frame.opcode = 0x13;
    frame.write = true;
    Sim::Command c;
    c.controller = 0;
    c.cdb = frame.Encode();
    const Sim::Answer a = sim.Execute(c);
    if (model != nullptr) *model = sim.Model().controllers[0];
    return a;
}

TEST(SimStartRebuild, OnlyAControllerInManualRebuildModeStartsOne) {
    EXPECT_EQ(Sim::kStatusGood, StartRebuild(kManual).scsiStatus);
    // Automatic mode, and a block that ends where the flags word would start.
    SimTest::ExpectSense(StartRebuild(R"({"totalStructureLength": 200, "moreConfigFlags": 3})"),
                         Sim::kSenseIllegalRequest, 0x24, 0x00);
    SimTest::ExpectSense(StartRebuild(R"({"totalStructureLength": 196, "moreConfigFlags": 4})"),
                         Sim::kSenseIllegalRequest, 0x24, 0x00);
}

TEST(SimStartRebuild, TheLogicalDrivesReadyForRecoveryRecoverUntilTheNextRun) {
    struct Case {
        const char* drive;
        std::optional<std::string> status;   // none: as its drives give it
        bool healing;
    };
    const Case cases[] = {
        {R"(, "status": "Ready for Recovery")", "Recovering", true},
        // A unit status given outright stands over the text.
        {R"(, "unitStatus": 4)", "Recovering", true},
        {"", std::nullopt, false},
        {R"(, "status": "Failed")", "Failed", false},
        {R"(, "status": "Interim Recovery")", "Interim Recovery", false},
    };
    std::vector<std::string> drives;
    for (const Case& c : cases) drives.push_back(c.drive);
    Sim::Controller model;
    EXPECT_EQ(Sim::kStatusGood, StartRebuild(kManual, drives, &model).scsiStatus);
    ASSERT_EQ(1u, model.arrays.size());
    ASSERT_EQ(drives.size(), model.arrays[0].logicalDrives.size());
    for (std::size_t n = 0; n < drives.size(); ++n) {
        const Sim::LogicalDrive& ld = model.arrays[0].logicalDrives[n];
        EXPECT_EQ(cases[n].status, ld.status) << cases[n].drive;
        EXPECT_EQ(cases[n].healing, ld.healing) << cases[n].drive;
        if (cases[n].healing) {
            EXPECT_EQ(0, ld.unitStatus) << cases[n].drive;
        }
    }
    // Refused in automatic mode: nothing starts.
    SimTest::ExpectSense(StartRebuild(R"({"totalStructureLength": 200, "moreConfigFlags": 0})", drives, &model),
                         Sim::kSenseIllegalRequest, 0x24, 0x00);
    EXPECT_EQ("Ready for Recovery", model.arrays[0].logicalDrives[0].status);
    EXPECT_FALSE(model.arrays[0].logicalDrives[0].healing);
}

} // namespace
