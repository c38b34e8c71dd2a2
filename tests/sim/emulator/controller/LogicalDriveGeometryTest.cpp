// The geometry of an emulated logical drive: the heads and sectors per
// track its configuration block set are kept, its configuration reports
// them with the cylinders they give, and the state file's array list keeps
// them (a list without them reads as 255 heads of 32 sectors). So are its
// operating system word and its big logical drive mark.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/emulator/controller/LogicalDriveChange.h"
#include "sim/emulator/controller/LogicalDriveConfiguration.h"
#include "sim/scenario/ScenarioReader.h"
#include "tests/sim/emulator/TargetFixture.h"
#include "tests/sim/state/StateFixture.h"

namespace {

typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG Config;
typedef Payload::Layout::_DRIVE_PARAM_TABLE Table;

struct Geometry {
    std::uint64_t heads, sectors, cylinders;
};

// The geometry the configuration of logical drive `number` reports.
Geometry Reported(const Sim::Controller& c, int number = 1) {
    std::vector<std::uint8_t> block = Sim::ModelConfiguration(c, static_cast<std::uint16_t>(number - 1), false);
    const Payload::Typed<Table> table = Payload::Typed<Config>(block.data(), block.size()).at(Config::logicalDriveParamTable);
    return {table.value(Table::bMaxHeads), table.value(Table::bSectorsPerTrack), table.value(Table::wMaxCylinders)};
}

TEST(LogicalDriveGeometry, TheConfigurationReportsTheKeptGeometryWithItsWholeCylinders) {
    const struct {
        const char* name;
        std::uint8_t heads, sectors;
        std::uint64_t blocks;
        Geometry reported;
    } cases[] = {
        {"the fixed geometry of a scenario", 255, 32, 3 * 8160, {255, 32, 3}},
        {"63 sectors of 255 heads", 255, 63, 127 * 16065, {255, 63, 127}},
        {"16 heads", 16, 63, 2 * 1008, {16, 63, 2}},
        // The blocks in the big count alone.
        {"blocks short of a whole cylinder", 255, 63, 127 * 16065 + 1, {255, 63, 65535}},
        {"no cylinder of zero heads", 0, 63, 1000, {0, 63, 65535}},
        {"no cylinder of zero sectors", 255, 0, 1000, {255, 0, 65535}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Sim::Scenario s = SimTest::TargetScenario();
        Sim::LogicalDrive& ld = *s.controllers[0].FindLogicalDrive(1);
        ld.heads = k.heads;
        ld.sectorsPerTrack = k.sectors;
        ld.blocks = k.blocks;
        const Geometry g = Reported(s.controllers[0]);
        EXPECT_EQ(g.heads, k.reported.heads);
        EXPECT_EQ(g.sectors, k.reported.sectors);
        EXPECT_EQ(g.cylinders, k.reported.cylinders);
    }
}

TEST(LogicalDriveGeometry, ABlockSetKeepsItsHeadsAndSectorsAndTheBlocksTheyHold) {
    Sim::Scenario s = SimTest::TargetScenario();
    Sim::Controller& c = s.controllers[0];
    // Logical drive 257, the last of its array: its 100 blocks in 2
    // cylinders of 2 heads and 25 sectors.
    std::vector<std::uint8_t> block = Sim::ModelConfiguration(c, 256, false);
    Payload::Typed<Config> config(block.data(), block.size());
    config.set(Config::qwBigBlocksInLogicalDrive, 0);
    Payload::Typed<Table> table = config.at(Config::logicalDriveParamTable);
    table.set(Table::wMaxCylinders, 2);
    table.set(Table::bMaxHeads, 2);
    table.set(Table::bSectorsPerTrack, 25);
    ASSERT_TRUE(Sim::ApplyLogicalDriveBlock(c, 257, block));
    const Sim::LogicalDrive& ld = *c.FindLogicalDrive(257);
    EXPECT_EQ(ld.blocks, 100u);
    EXPECT_EQ(ld.heads, 2);
    EXPECT_EQ(ld.sectorsPerTrack, 25);
    const Geometry g = Reported(c, 257);
    EXPECT_EQ(g.heads, 2u);
    EXPECT_EQ(g.sectors, 25u);
    EXPECT_EQ(g.cylinders, 2u);
}

// A block's operating system word and the scratch pad's big logical drive
// bit are kept as the block set them, reported in its configuration, and
// seen by the next host on the same state file.
TEST(LogicalDriveGeometry, ABlocksOperatingSystemWordAndBigDriveMarkAreKeptAndSeenByTheNextHost) {
    const struct {
        const char* name;
        std::uint16_t os;
        std::uint8_t property;
        std::uint64_t reportedProperty;
    } cases[] = {
        {"63 sectors of a big logical drive", 0xFE00, 0x01, 0x01},
        {"32 sectors, not big", 0xFD00, 0x00, 0x00},
        {"neither set", 0, 0x00, 0x00},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SimTest::TempDir dir;
        const std::string path = dir.Path() + "/state.json";
        std::string error;
        {
            Sim::Host first(SimTest::TargetScenario());
            ASSERT_TRUE(first.AttachState(path, error)) << error;
            ASSERT_TRUE(first.ChangeModel(
                [&](Sim::Scenario& s) {
                    Sim::Controller& c = s.controllers[0];
                    std::vector<std::uint8_t> block = Sim::ModelConfiguration(c, 256, false);
                    Payload::Typed<Config> config(block.data(), block.size());
                    config.set(Config::wOS, k.os);
                    config.set(Config::bVEKScratchPadLogicalDriveProperty, k.property);
                    return Sim::ApplyLogicalDriveBlock(c, 257, block);
                },
                error))
                << error;
        }
        Sim::Host next(SimTest::TargetScenario());
        ASSERT_TRUE(next.AttachState(path, error)) << error;
        std::vector<std::uint8_t> block = Sim::ModelConfiguration(next.Model().controllers[0], 256, false);
        const Payload::Typed<Config> config(block.data(), block.size());
        EXPECT_EQ(config.value(Config::wOS), k.os);
        EXPECT_EQ(config.value(Config::bVEKScratchPadLogicalDriveProperty), k.reportedProperty);
    }
}

TEST(LogicalDriveGeometry, TheStateFilesArrayListKeepsItAndAnOlderListReadsTheFixedOne) {
    Sim::Array array;
    array.id = "A";
    array.drives = {"1I:1:1", "1I:1:2"};
    Sim::LogicalDrive ld;
    ld.number = 1;
    ld.raid = "1";
    ld.blocks = 16065;
    ld.sectorsPerTrack = 63;
    ld.heads = 0;
    array.logicalDrives = {ld};
    std::vector<Sim::Array> back;
    std::string error;
    ASSERT_TRUE(Sim::ReadArrays(Sim::ArraysToJson({array}), back, "arrays", error)) << error;
    EXPECT_EQ(back.at(0).logicalDrives.at(0).sectorsPerTrack, 63);
    EXPECT_EQ(back.at(0).logicalDrives.at(0).heads, 0);

    const nlohmann::json older = nlohmann::json::parse(R"([{"id": "A", "drives": ["1I:1:1", "1I:1:2"], "spares": [],
        "logicalDrives": [{"number": 1, "raid": "1", "blocks": 8160, "stripSizeKiB": 256, "status": "OK"}]}])");
    ASSERT_TRUE(Sim::ReadArrays(older, back, "arrays", error)) << error;
    EXPECT_EQ(back.at(0).logicalDrives.at(0).heads, 255);
    EXPECT_EQ(back.at(0).logicalDrives.at(0).sectorsPerTrack, 32);
    EXPECT_EQ(back.at(0).logicalDrives.at(0).os, 0);
    EXPECT_FALSE(back.at(0).logicalDrives.at(0).bigLogicalDrive);
}

} // namespace
