#include <gtest/gtest.h>

#include <cstdlib>

#include "sim/Scenario.h"

namespace {

std::string DataDir() {
    const char* d = std::getenv("VEK_TEST_DATA");
    return d ? d : "tests/data";
}

TEST(SimScenario, LoadsTheExampleIntoTheModel) {
    Sim::Scenario s;
    std::string error;
    ASSERT_TRUE(Sim::Scenario::Load(DataDir() + "/sim/two-controllers.json", s, error)) << error;
    ASSERT_EQ(s.controllers.size(), 2u);
    const Sim::Controller& c = s.controllers[0];
    EXPECT_EQ(c.serial, "VK8I00A1B2C3");
    EXPECT_EQ(c.pci.vendor, 0x9005);
    EXPECT_EQ(c.pci.subdevice, 0x0600);
    EXPECT_EQ(c.pci.address, "0000:03:00.0");
    ASSERT_EQ(c.enclosures.size(), 1u);
    EXPECT_EQ(c.enclosures[0].bays, 8);
    ASSERT_EQ(c.drives.size(), 4u);
    const Sim::PhysicalDrive* ssd = c.FindDrive("1I:1:4");
    ASSERT_NE(ssd, nullptr);
    EXPECT_EQ(ssd->kind, Sim::DriveKind::SSD);
    EXPECT_EQ(ssd->blockSize, 4096u);
    EXPECT_EQ(ssd->Bytes(), 234423126ull * 4096);
    ASSERT_EQ(c.arrays.size(), 1u);
    EXPECT_EQ(c.arrays[0].drives, (std::vector<std::string>{"1I:1:1", "1I:1:2"}));
    ASSERT_NE(c.FindLogicalDrive(1), nullptr);
    EXPECT_EQ(c.FindLogicalDrive(1)->raid, "1");
    EXPECT_EQ(c.unitAttentions, 0u);

    // The program's default scenario is valid as well.
    std::string root = DataDir() + "/../../sim/scenarios/default.json";
    EXPECT_TRUE(Sim::Scenario::Load(root, s, error)) << error;
}

TEST(SimScenario, BadScenariosAreRefusedWithWhereAndWhy) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"{", "not valid JSON"},
        {"[]", "must be an object"},
        {R"({"controllers": {}})", "\"controllers\" must be a list"},
        {R"({"controllers": [{"model": "x"}]})", "controllers[0]: \"serial\" is missing"},
        {R"({"controllers": [{"serial": "a"}, {"serial": "a"}]})", "a second controller with serial a"},
        {R"({"controllers": [{"serial": "a", "pci": {"vendor": "0x1FFFF"}}]})", "\"vendor\" must be a number"},
        {R"({"controllers": [{"serial": "a", "drives": [{"port": "1I", "box": 1, "bay": 0, "blocks": 1}]}]})",
         "drives[0]: \"bay\" must be a number from 1"},
        {R"({"controllers": [{"serial": "a", "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 1,
            "kind": "tape"}]}]})", "\"kind\" must be HDD, SSD or NVMe"},
        {R"({"controllers": [{"serial": "a", "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 1,
            "blockSize": 1000}]}]})", "multiple of 512"},
        {R"({"controllers": [{"serial": "a", "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 1},
            {"port": "1I", "box": 1, "bay": 1, "blocks": 1}]}]})", "a second drive at 1I:1:1"},
        {R"({"controllers": [{"serial": "a", "arrays": [{"id": "A", "drives": ["1I:1:1"]}]}]})",
         "names drive 1I:1:1"},
        {R"({"controllers": [{"serial": "a", "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 9}],
            "arrays": [{"id": "A", "drives": ["1I:1:1"], "logicalDrives": [{"number": 1, "raid": "5",
            "blocks": 1}]}]}]})", "needs at least 3 drives"},
        {R"({"controllers": [{"serial": "a", "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 9}],
            "arrays": [{"id": "A", "drives": ["1I:1:1"], "logicalDrives": [{"number": 1, "raid": "7",
            "blocks": 1}]}]}]})", "unknown RAID level \"7\""},
        {R"({"controllers": [{"serial": "a", "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 9},
            {"port": "1I", "box": 1, "bay": 2, "blocks": 9}],
            "arrays": [{"id": "A", "drives": ["1I:1:1"]}, {"id": "B", "drives": ["1I:1:1"]}]}]})",
         "which another array uses"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Sim::Scenario s;
        s.name = "kept";
        std::string error;
        EXPECT_FALSE(Sim::Scenario::Parse(c.text, s, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(s.name, "kept");
    }

    Sim::Scenario s;
    std::string error;
    EXPECT_FALSE(Sim::Scenario::Load("/nonexistent/scenario.json", s, error));
    EXPECT_NE(error.find("/nonexistent/scenario.json"), std::string::npos);
}

TEST(SimScenario, ConfigurationRoundTripsThroughItsJsonForm) {
    Sim::Scenario s;
    std::string error;
    ASSERT_TRUE(Sim::Scenario::Load(DataDir() + "/sim/two-controllers.json", s, error)) << error;
    s.controllers[0].drives[2].state = "Failed";
    nlohmann::json state = {{"other", 1}};
    Sim::StoreState(s, state);
    EXPECT_EQ(state["other"], 1);

    Sim::Scenario fresh;
    ASSERT_TRUE(Sim::Scenario::Load(DataDir() + "/sim/two-controllers.json", fresh, error)) << error;
    fresh.controllers[0].arrays.clear();
    ASSERT_TRUE(Sim::ApplyState(state, fresh, error)) << error;
    EXPECT_EQ(fresh.controllers[0].arrays.size(), 1u);
    EXPECT_EQ(fresh.controllers[0].arrays[0].logicalDrives[0].blocks, 1172000000ull);
    EXPECT_EQ(fresh.controllers[0].FindDrive("1I:1:3")->state, "Failed");
}

} // namespace
