/*
 * Builds the host that target tests start from, runs command blocks on its controller 0 and checks
 * refusals. Targets parses the scenario and makes a new host for each test; its Run hands over to
 * RunOn, whose Answer goes to ExpectSense when a refusal is expected. The logical unit constants
 * depend on the order of drives and logical drives in the scenario text, so the two must change
 * together.
 */
#ifndef VEK_TESTS_SIM_EMULATOR_TARGETFIXTURE_H
#define VEK_TESTS_SIM_EMULATOR_TARGETFIXTURE_H

// An emulated controller that answers INQUIRY itself, with an enclosure,
// two unassigned 1000-block drives, and two large drives holding three
// logical drives (numbers 1, 2 and 257; drive 2 larger than 32-bit block
// addresses reach), and a way to run one command on it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sim/host/Host.h"
#include "sim/emulator/ReportLuns.h"

namespace SimTest {

// The three mirrored logical drives need 800 + 6000000000 + 100 = 6000000900 blocks, which fits
// the 6000001000 of each large drive.
inline Sim::Scenario TargetScenario() {
    Sim::Scenario s;
    std::string error;
    // EXPECT_TRUE, because the ASSERT_ macros return without a value and can't be used in a
    // function that returns one.
    EXPECT_TRUE(Sim::Scenario::Parse(R"({"controllers": [{"serial": "SC1", "productId": "VEK RAID 8i",
        "firmware": "8.32", "inquiry": true,
        "enclosures": [{"port": "1I", "box": 1, "bays": 4, "vendor": "VEK", "model": "BP4", "serial": "EN01",
                        "firmware": "1.04"}],
        "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 1000, "interface": "SAS", "model": "VK500",
                    "serial": "SAS0001", "firmware": "A1"},
                   {"port": "1I", "box": 1, "bay": 2, "blocks": 1000, "interface": "SAS", "model": "VK500",
                    "serial": "SAS0002", "firmware": "A1"},
                   {"port": "1I", "box": 1, "bay": 3, "blocks": 6000001000, "interface": "SAS", "model": "VK3T",
                    "serial": "SAS0003", "firmware": "A1"},
                   {"port": "1I", "box": 1, "bay": 4, "blocks": 6000001000, "interface": "SAS", "model": "VK3T",
                    "serial": "SAS0004", "firmware": "A1"}],
        "arrays": [{"id": "A", "drives": ["1I:1:3", "1I:1:4"],
                    "logicalDrives": [{"number": 1, "raid": "1", "blocks": 800},
                                      {"number": 2, "raid": "1", "blocks": 6000000000},
                                      {"number": 257, "raid": "1", "blocks": 100}]}]}]})",
                                     s, error))
        << error;
    return s;
}

inline void ExpectSense(const Sim::Answer& a, std::uint8_t key, std::uint8_t asc, std::uint8_t ascq) {
    // The command itself was delivered: no host error, and the refusal arrives as a check
    // condition with sense data.
    EXPECT_EQ(a.error, 0);
    EXPECT_EQ(a.scsiStatus, Sim::kStatusCheckCondition);
    EXPECT_EQ(a.commandStatus, Sim::kCommandTargetStatus);
    EXPECT_EQ(a.transferred, 0u);
    // Stops here on a wrong size, as the lines below index up to byte 13. Byte 7 counts what
    // follows it: 8 + 10 = 18.
    ASSERT_EQ(a.sense.size(), 18u);
    EXPECT_EQ(a.sense[0], 0x70);
    EXPECT_EQ(a.sense[2], key);
    EXPECT_EQ(a.sense[7], 10);
    EXPECT_EQ(a.sense[12], asc);
    EXPECT_EQ(a.sense[13], ascq);
}

// Runs a command on controller 0 of a host with data as its buffer.
inline Sim::Answer RunOn(Sim::Host& sim, const Sim::Lun& lun, const std::vector<std::uint8_t>& cdb,
                       std::vector<std::uint8_t>& data, Sim::Direction direction = Sim::Direction::In) {
    Sim::Command c;
    c.controller = 0;
    c.lun = lun;
    c.cdb = cdb;
    // An empty buffer overrides the direction asked for, so a command without data needs no
    // special argument.
    c.direction = data.empty() ? Sim::Direction::None : direction;
    c.data = data.empty() ? nullptr : data.data();
    c.dataLength = static_cast<std::uint32_t>(data.size());
    return sim.Execute(c);
}

class Targets : public ::testing::Test {
protected:
    Targets() : sim(TargetScenario()) {}

    Sim::Answer Run(const Sim::Lun& lun, const std::vector<std::uint8_t>& cdb, std::vector<std::uint8_t>& data,
                    Sim::Direction direction = Sim::Direction::In) {
        return SimTest::RunOn(sim, lun, cdb, data, direction);
    }

    Sim::Controller& Model() { return sim.Model().controllers[0]; }

    const Sim::Lun controller{};
    const Sim::Lun drive = Sim::IndexLun(0);
    const Sim::Lun enclosure = Sim::IndexLun(4);   // after the four drives
    // Logical drives are addressed by their number less one, so index 0 is logical drive 1.
    const Sim::Lun logical = Sim::LogicalDriveLun(0);
    const Sim::Lun large = Sim::LogicalDriveLun(1);
    Sim::Host sim;
};

} // namespace SimTest

#endif
