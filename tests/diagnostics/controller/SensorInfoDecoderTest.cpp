// The sensor information decoder: the block in its generic form, read with
// unit 0, and a refused sense.

#include <gtest/gtest.h>

#include "tests/diagnostics/controller/StatusDecoderFixture.h"

namespace {

using DiagnosticReads::Lines;

// Checks that the sensor block is printed as plain members with no entries per sensor, whatever
// its sensor count, and that a refused sense leaves only the error statuses.
class SensorInfoDecoder : public DiagnosticReads::StatusDecoders {
protected:
    Lines sensors() {
        return decode([&](Operations::DiagnosticNode parent) { reader.GetSensorInfo(bmic(), parent); });
    }
};

TEST_F(SensorInfoDecoder, OnlyTheGenericMembers) {
    const Lines lines = sensors();
    // Five lines are the structure and four members; the assertion also guards the indexing below.
    ASSERT_EQ(5u, lines.size());
    EXPECT_EQ("STRUCTURE NAME=SENSOR_INFO SIZE=1516", lines[0]);
    EXPECT_EQ("  MEMBER NAME=dwNumberOfSensors OFFSET=0 SIZE=4 TYPE=DWORD VALUE=0x00000001", lines[1]);
    EXPECT_EQ("  MEMBER NAME=dwVersion OFFSET=4 SIZE=4 TYPE=DWORD VALUE=0x00000001", lines[2]);
    EXPECT_EQ(0u, lines[4].find("  MEMBER NAME=bData OFFSET=12 SIZE=1504 TYPE=BYTE [] VALUE=0x00"));
    // Bytes 7 and 8 are 0x05EC = 1516, the full block: 12 bytes ahead of the data plus 1504 of
    // data.
    EXPECT_EQ((std::vector<std::vector<std::uint8_t> >{{0x26, 0, 0, 0, 0, 0, 0x78, 0x05, 0xEC, 0}}), sent(0x78));

    change([](Sim::Controller& c) { c.sensorCount = 0; });
    EXPECT_EQ(5u, sensors().size()) << "no sensors: the same members";
}

TEST_F(SensorInfoDecoder, ARefusedSenseLeavesItsBlock) {
    // Opcode 78h is the one the frame above carries in byte 6.
    change([](Sim::Controller& c) { c.failingReads = {0x78}; });
    EXPECT_EQ(DiagnosticReads::checkConditionBlock("SENSOR_INFO"), sensors());
}

} // namespace
