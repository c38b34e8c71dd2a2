// The simulated firmware receiver that every emulated device's firmware
// commands stage into, the image format it checks at activation, and the
// scenario members that describe images and faults.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/scenario/Scenario.h"
#include "sim/emulator/firmware/FirmwareImage.h"
#include "sim/emulator/firmware/FirmwareReceiver.h"

namespace {

using Sim::FirmwareKind;

const std::size_t kSegment = 16384;

TEST(FirmwareReceiver, SegmentsArriveInOrderWithOneCountAndOnlyTheLastShort) {
    const std::vector<std::uint8_t> full(kSegment, 0xA5), part(100, 0x5A);
    struct Step {
        std::uint32_t n, c;
        const std::vector<std::uint8_t>* data;
        bool accepted;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool complete;
    };
    const Case cases[] = {
        {"in order", {{1, 3, &full, true}, {2, 3, &full, true}, {3, 3, &part, true}}, true},
        {"a segment missing", {{1, 3, &full, true}, {3, 3, &part, false}}, false},
        {"the count changes", {{1, 3, &full, true}, {2, 4, &full, false}}, false},
        {"a short segment before the last", {{1, 3, &full, true}, {2, 3, &part, false}}, false},
        {"a segment past the count", {{1, 1, &part, true}, {2, 1, &part, false}}, false},
        {"not yet the last", {{1, 2, &full, true}}, false},
        {"starting again at segment 1", {{1, 2, &full, true}, {1, 1, &part, true}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sim::FirmwareReceiver receiver;
        for (const Step& s : c.steps)
            EXPECT_EQ(s.accepted, receiver.StageSegment(s.n, s.c, s.data->data(), s.data->size(), kSegment));
        EXPECT_EQ(c.complete, receiver.Complete());
        if (!c.complete)
            continue;
        const Step& last = c.steps.back();
        EXPECT_EQ((last.c - 1) * kSegment + last.data->size(), receiver.Image().size());
    }
}

TEST(FirmwareReceiver, ChunksByOffsetContinueWhereTheLastEnded) {
    const std::vector<std::uint8_t> chunk(512, 1);
    Sim::FirmwareReceiver receiver;
    EXPECT_TRUE(receiver.StageAt(0, chunk.data(), chunk.size(), 2048));
    EXPECT_TRUE(receiver.StageAt(512, chunk.data(), chunk.size(), 2048));
    EXPECT_FALSE(receiver.StageAt(2048, chunk.data(), chunk.size(), 2048)) << "a gap";
    EXPECT_FALSE(receiver.Complete()) << "a refused chunk discards the image";
    EXPECT_TRUE(receiver.StageAt(0, chunk.data(), chunk.size(), 1024));
    EXPECT_TRUE(receiver.StageAt(512, chunk.data(), chunk.size(), 1024));
    EXPECT_FALSE(receiver.StageAt(1024, chunk.data(), chunk.size(), 1024)) << "beyond the most";
}

TEST(FirmwareImage, OnlyAnIntactImageForTheKindAndModelIsTaken) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> image;
        bool taken;
    };
    std::vector<std::uint8_t> longer = Sim::BuildFirmwareImage(FirmwareKind::Controller, "", "3.00", 1000);
    longer.push_back(0);
    const Case cases[] = {
        {"for this model", Sim::BuildFirmwareImage(FirmwareKind::Controller, "VEK RAID 8i", "3.00", 1000), true},
        {"for any model", Sim::BuildFirmwareImage(FirmwareKind::Controller, "", "3.00", 64), true},
        {"corrupt", Sim::BuildFirmwareImage(FirmwareKind::Controller, "", "3.00", 1000, true), false},
        {"another model", Sim::BuildFirmwareImage(FirmwareKind::Controller, "VEK RAID 16e", "3.00", 1000), false},
        {"another kind", Sim::BuildFirmwareImage(FirmwareKind::Sep, "", "3.00", 1000), false},
        {"cut short", Sim::BuildFirmwareImage(FirmwareKind::Controller, "", "3.00", 40), false},
        {"a byte appended", longer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string version, reason;
        EXPECT_EQ(c.taken, Sim::ReadFirmwareImage(c.image, FirmwareKind::Controller, "VEK RAID 8i", version, reason));
        EXPECT_EQ(c.taken ? "3.00" : "", version);
        EXPECT_EQ(c.taken, reason.empty()) << reason;
    }
}

TEST(FirmwareScenario, ImagesAndFaultsAreReadTypedAndChecked) {
    const std::string controller =
        R"({"controllers": [{"serial": "C1", "productId": "M", "firmware": "1", "transport": "ciss", "firmwareFaults": [)";
    struct Case {
        std::string json;
        bool accepted;
    };
    const Case cases[] = {
        {controller + R"({"opcode": 210, "chunk": 2, "answer": "taskSetFull", "times": 3}]}]})", true},
        {controller + R"({"opcode": 210, "answer": "timeout"}]}]})", false},
        {controller + R"({"chunk": 2}]}]})", false},
        {controller + R"({"opcode": 210, "chunk": 0}]}]})", false},
        {R"({"files": [{"path": "/fw/a.bin", "kind": "sep", "version": "1.2", "size": 4096, "corrupt": true}]})", true},
        {R"({"files": [{"path": "/fw/a.bin", "kind": "tape", "version": "1.2", "size": 4096}]})", false},
        {R"({"files": [{"path": "/fw/a.bin", "version": "1.2"}]})", false},
        {R"({"files": [{"path": "/fw/a.bin", "version": "1.2", "size": 4096, "crc": 1}]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Sim::Scenario scenario;
        std::string error;
        EXPECT_EQ(c.accepted, Sim::Scenario::Parse(c.json, scenario, error)) << error;
    }
}

} // namespace
