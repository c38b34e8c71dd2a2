/*
 * Writes and reads single blocks of emulated logical drives and checks when a block of zeros has
 * to be remembered. Block 0 of a drive with a boot signature reads as that signature until
 * something is written there, so zeros must be stored to hide it; elsewhere zeros just drop what
 * was stored. Hosts attach to a StateFile before any write, and a second host on the same file
 * shows what was kept.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/host/Host.h"
#include "tests/sim/emulator/TargetFixture.h"
#include "tests/sim/state/StateFixture.h"

namespace {

using SimTest::RunOn;
using SimTest::Slurp;
using SimTest::TempDir;

const Sim::Lun kSigned = Sim::LogicalDriveLun(0);     // logical drive 1, with a boot signature
const Sim::Lun kUnsigned = Sim::LogicalDriveLun(256);   // logical drive 257, without one

// Both read one block at address 0. The length is big-endian, in bytes 7 and 8 of READ(10) and
// bytes 10 to 13 of READ(16).
const std::vector<std::uint8_t> kRead10 = {0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0};
const std::vector<std::uint8_t> kRead16 = {0x88, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};

Sim::Scenario SignedScenario() {
    Sim::Scenario s = SimTest::TargetScenario();
    s.controllers[0].FindLogicalDrive(1)->bootSignature = "55AA";
    return s;
}

// Only the low address byte is set, so this reaches blocks 0 to 255.
std::vector<std::uint8_t> Write10(std::uint8_t lba) { return {0x2A, 0, 0, 0, 0, lba, 0, 0, 1, 0}; }

void WriteBlock(Sim::Host& sim, const Sim::Lun& lun, const std::vector<std::uint8_t>& cdb, std::uint8_t fill) {
    std::vector<std::uint8_t> data(512, fill);
    ASSERT_EQ(RunOn(sim, lun, cdb, data, Sim::Direction::Out).scsiStatus, Sim::kStatusGood);
}

std::vector<std::uint8_t> ReadBlock(Sim::Host& sim, const std::vector<std::uint8_t>& cdb) {
    // The 0xEE fill keeps a read that delivers nothing from passing as a block of zeros.
    std::vector<std::uint8_t> data(512, 0xEE);
    EXPECT_EQ(RunOn(sim, kSigned, cdb, data).scsiStatus, Sim::kStatusGood);
    return data;
}

// A state file in a private directory, and hosts attached to it.
struct StateFile {
    void Attach(Sim::Host& sim) const {
        std::string error;
        ASSERT_TRUE(sim.AttachState(path, error)) << error;
    }
    // Must stay declared before path, whose initializer calls dir.Path(); members are initialized
    // in declaration order.
    TempDir dir;
    const std::string path = dir.Path() + "/state.json";
};

std::vector<std::uint8_t> Signed() {
    std::vector<std::uint8_t> block(512, 0);
    block[510] = 0x55;
    block[511] = 0xAA;
    return block;
}

// Zeros written over block 0 are what it reads from then on, in this host
// and in the next one on the same state file: the signature is gone.
TEST(SimBootRecord, ZerosWrittenToBlockZeroHideTheSignature) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> write;
        bool overData;   // a block of data is written first
    } cases[] = {
        {"WRITE(10) on the unwritten block", Write10(0), false},
        {"WRITE(10) over data", Write10(0), true},
        {"WRITE(16) on the unwritten block", {0x8A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}, false},
    };
    const std::vector<std::uint8_t> zeros(512, 0);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const StateFile file;
        {
            Sim::Host first(SignedScenario());
            file.Attach(first);
            EXPECT_EQ(ReadBlock(first, kRead10), Signed());
            if (k.overData) WriteBlock(first, kSigned, Write10(0), 0x5A);
            WriteBlock(first, kSigned, k.write, 0);
            EXPECT_EQ(ReadBlock(first, kRead10), zeros);
            EXPECT_EQ(ReadBlock(first, kRead16), zeros);
        }
        // This host's scenario still carries the signature, so zeros read here can only come from
        // the state file.
        Sim::Host next(SignedScenario());
        file.Attach(next);
        EXPECT_EQ(ReadBlock(next, kRead10), zeros);
        EXPECT_EQ(ReadBlock(next, kRead16), zeros);
    }
}

// Zeros anywhere else leave nothing stored, so a zeroing erase adds nothing
// to the state file.
TEST(SimBootRecord, ZerosElsewhereAreNotStored) {
    const struct {
        const char* name;
        Sim::Lun lun;
        int number;
        std::uint8_t lba;
    } cases[] = {
        {"another block of the signed drive", kSigned, 1, 5},
        {"block 0 of a drive without a signature", kUnsigned, 257, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const StateFile file;
        Sim::Host sim(SignedScenario());
        file.Attach(sim);
        // Real data goes in first, so the checks below show that the zeros removed a stored block.
        WriteBlock(sim, k.lun, Write10(k.lba), 0x5A);
        WriteBlock(sim, k.lun, Write10(k.lba), 0);
        EXPECT_TRUE(sim.Model().controllers[0].FindLogicalDrive(k.number)->written.empty());
        const nlohmann::json saved = nlohmann::json::parse(Slurp(file.path));
        EXPECT_EQ(saved["controllers"]["SC1"]["logicalDrives"], nlohmann::json::object());
        EXPECT_EQ(ReadBlock(sim, kRead10), Signed());
    }
}

} // namespace
