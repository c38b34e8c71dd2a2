// Where the emulated controller puts a logical drive on its data drives:
// the scenario's offset and blocks per drive, else packed behind the ones
// before it with its blocks shared by the drives that hold data; and the
// extent fields kept across the state file's array list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/scenario/ScenarioReader.h"
#include "sim/emulator/controller/LogicalDriveExtent.h"

namespace {

Sim::LogicalDrive Drive(const std::string& raid, std::uint64_t blocks) {
    Sim::LogicalDrive d;
    d.raid = raid;
    d.blocks = blocks;
    return d;
}

TEST(LogicalDriveExtent, PackedBehindTheDrivesBeforeWithTheDataShareOfTheLevel) {
    Sim::Array array;
    array.drives = {"1I:1:1", "1I:1:2", "1I:1:3", "1I:1:4"};
    array.logicalDrives = {Drive("5", 3000), Drive("1", 1000), Drive("0", 4001), Drive("6", 100)};
    array.logicalDrives[3].dataOffset = 9000;
    const std::vector<std::pair<std::uint64_t, std::uint64_t> > expected = {
        {0, 1000},      // RAID 5 over 4: 3 hold data
        {1000, 500},    // mirrored: half
        {1500, 1001},   // striped over all 4, rounded up
        {9000, 50}};    // the scenario's offset; RAID 6: 2 hold data
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Sim::Extent e = Sim::LogicalDriveExtent(array, array.logicalDrives[i]);
        EXPECT_EQ(e.offset, expected[i].first) << i;
        EXPECT_EQ(e.blocksPerDrive, expected[i].second) << i;
    }
}

TEST(LogicalDriveExtent, TheStateFilesArrayListKeepsTheExtentFields) {
    Sim::Array array;
    array.id = "A";
    array.drives = {"1I:1:1", "1I:1:2", "1I:1:3"};
    array.logicalDrives = {Drive("5", 3000)};
    array.logicalDrives[0].number = 1;
    array.logicalDrives[0].dataOffset = 2048;
    array.logicalDrives[0].blocksPerDrive = 1500;
    array.logicalDrives[0].alignExponent = 3;
    std::vector<Sim::Array> back;
    std::string error;
    ASSERT_TRUE(Sim::ReadArrays(Sim::ArraysToJson({array}), back, "arrays", error)) << error;
    ASSERT_EQ(back.size(), 1u);
    const Sim::LogicalDrive& d = back[0].logicalDrives[0];
    EXPECT_EQ(d.dataOffset.value_or(0), 2048u);
    EXPECT_EQ(d.blocksPerDrive.value_or(0), 1500u);
    EXPECT_EQ(d.alignExponent, 3);
}

} // namespace
