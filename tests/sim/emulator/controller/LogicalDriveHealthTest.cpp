// The logical drive status (12h) of the emulated controller follows the
// states of its data drives when the scenario states no status: its unit
// status agrees with its failure map, and a recovering logical drive names
// the drives being rebuilt and blocks left within its blocks per drive.

#include <gtest/gtest.h>

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "command/payload/Layout.h"
#include "command/payload/Typed.h"
#include "sim/host/Host.h"
#include "sim/scenario/ArrayHealth.h"
#include "sim/state/SavedState.h"

namespace {

typedef Payload::Layout::_LOGICAL_DRIVE_STATUS Status;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG Config;

const std::uint8_t kOk = 0, kFailed = 1, kInterim = 3, kReady = 4, kRecovering = 5;

// A controller with drives 1I:1:1 ... 1I:1:n, the first `data` of them in
// array A with logical drive 1 (its JSON after number, RAID level and
// size), the rest its spares; `failed` lists the bays that failed and
// `array` adds members to the array object.
std::string Scenario(const std::string& raid, int data, int spares, const std::vector<int>& failed,
                     const std::string& logicalDrive = "", const std::string& array = "") {
    std::string drives, members, spareList;
    for (int bay = 1; bay <= data + spares; ++bay) {
        bool lost = false;
        for (int f : failed) lost = lost || f == bay;
        drives += std::string(bay > 1 ? ", " : "") + R"({"port": "1I", "box": 1, "bay": )" + std::to_string(bay) +
                  R"(, "blocks": 100000)" + (lost ? R"(, "state": "Failed")" : "") + "}";
        const std::string location = "\"1I:1:" + std::to_string(bay) + "\"";
        if (bay <= data) members += (members.empty() ? "" : ", ") + location;
        else spareList += (spareList.empty() ? "" : ", ") + location;
    }
    return R"({"controllers": [{"serial": "S1", "drives": [)" + drives + R"(], "arrays": [{"id": "A", "drives": [)" +
           members + R"(], "spares": [)" + spareList + "]" + array +
           R"(, "logicalDrives": [{"number": 1, "raid": ")" + raid + R"(", "blocks": 12000)" + logicalDrive + "}]}]}]}";
}

// A controller command on logical drive 1 that moves data, answered Good.
void Send(Sim::Host& sim, std::uint8_t opcode, bool write, std::vector<std::uint8_t>& data) {
    Sim::BmicFrame frame;
    frame.opcode = opcode;
    frame.write = write;
    frame.unit = 0;
    frame.length = static_cast<std::uint16_t>(data.size());
    Sim::Command c;
    c.controller = 0;
    c.cdb = frame.Encode();
    c.direction = write ? Sim::Direction::Out : Sim::Direction::In;
    c.data = data.data();
    c.dataLength = static_cast<std::uint32_t>(data.size());
    EXPECT_EQ(Sim::kStatusGood, sim.Execute(c).scsiStatus);
}

// What the controller answers to a read of logical drive 1.
std::vector<std::uint8_t> Read(Sim::Host& sim, std::uint8_t opcode, std::size_t size) {
    std::vector<std::uint8_t> data(size, 0);
    Send(sim, opcode, false, data);
    return data;
}

struct Answered {
    std::uint8_t unitStatus = 0;
    std::uint32_t failureMap = 0;
    std::uint32_t replacementMap = 0;
    std::uint64_t rebuilding = 0;
    std::uint64_t blocksLeft = 0;
    std::uint64_t blocksPerDrive = 0;
    std::uint64_t faultTolerance = 0;
};

Sim::Scenario Parsed(const std::string& text) {
    Sim::Scenario s;
    std::string error;
    EXPECT_TRUE(Sim::Scenario::Parse(text, s, error)) << error << "\n" << text;
    return s;
}

Answered Ask(const Sim::Scenario& s) {
    Sim::Host sim(s);
    sim.Install();
    const std::vector<std::uint8_t> status = Read(sim, 0x12, Status::structureSize);
    const std::vector<std::uint8_t> config = Read(sim, 0x50, Config::structureSize);
    const Payload::Typed<Status> st(static_cast<const void*>(status.data()), status.size());
    const Payload::Typed<Config> cf(static_cast<const void*>(config.data()), config.size());
    Answered a;
    a.unitStatus = static_cast<std::uint8_t>(st.value(Status::bUnitStatus));
    a.failureMap = static_cast<std::uint32_t>(st.value(Status::dwDriveFailureMap));
    for (unsigned int i = 0; i < 4; ++i)
        a.replacementMap |= static_cast<std::uint32_t>(st.valueAt(Status::pbBigReplacementDriveMap, i)) << (8 * i);
    a.rebuilding = st.value(Status::bBigDriveRebuilding);
    a.blocksLeft = st.value(Status::dwBlocksLeftToRecover);
    a.blocksPerDrive = cf.value(Config::dwBlocksPerDrive);
    a.faultTolerance = cf.value(Config::wDrivesConsumedForFaultTolerance);
    return a;
}

Answered Ask(const std::string& text) { return Ask(Parsed(text)); }

// Drive index of bay b (the scenario's drives in order, from 0).
std::uint32_t Bit(int bay) { return 1u << (bay - 1); }

TEST(SimLogicalDriveHealth, TheUnitStatusFollowsTheFailedDataDrivesAsTheLevelToleratesThem) {
    struct Case {
        const char* name;
        const char* raid;
        int data;
        int spares;
        std::vector<int> failed;
        std::uint8_t unitStatus;
    } cases[] = {
        {"healthy mirror", "1", 2, 0, {}, kOk},
        {"mirror, one failed", "1", 2, 0, {2}, kInterim},
        {"mirror, both failed", "1", 2, 0, {1, 2}, kFailed},
        {"RAID 0, one failed", "0", 2, 0, {1}, kFailed},
        {"RAID 0 with a spare, one failed", "0", 2, 1, {1}, kFailed},
        // Mirror sets pair the first half with the second: {1,3} and {2,4}.
        {"RAID 10, one of each set", "10", 4, 0, {1, 2}, kInterim},
        {"RAID 10, a whole set", "10", 4, 0, {1, 3}, kFailed},
        {"RAID 1+0, a whole set", "1+0", 4, 0, {2, 4}, kFailed},
        // Triple mirrors keep sets of three: {1,2,3} and {4,5,6}.
        {"1ADM, two of three", "1ADM", 3, 0, {1, 3}, kInterim},
        {"1ADM, all three", "1ADM", 3, 0, {1, 2, 3}, kFailed},
        {"10ADM, two of a set and one of the other", "10ADM", 6, 0, {1, 2, 6}, kInterim},
        {"10ADM, a whole set", "10ADM", 6, 0, {4, 5, 6}, kFailed},
        {"RAID 5, one failed", "5", 3, 0, {3}, kInterim},
        {"RAID 5, two failed", "5", 3, 0, {1, 3}, kFailed},
        {"RAID 6, two failed", "6", 4, 0, {1, 4}, kInterim},
        {"RAID 6, three failed", "6", 4, 0, {1, 2, 4}, kFailed},
        // Two parity groups: {1,2,3} and {4,5,6}; {1..4} and {5..8}.
        {"RAID 50, one in each group", "50", 6, 0, {1, 4}, kInterim},
        {"RAID 50, two in a group", "50", 6, 0, {1, 2}, kFailed},
        {"RAID 60, two in each group", "60", 8, 0, {1, 2, 5, 6}, kInterim},
        {"RAID 60, three in a group", "60", 8, 0, {5, 6, 8}, kFailed},
        // Three mirrored drives pair as the pairing answer does: 1-2, 2-3, 3-1.
        {"RAID 1 of three, two paired", "1", 3, 0, {2, 3}, kFailed},
        {"1TRIPLE, two of three", "1TRIPLE", 3, 0, {1, 2}, kInterim},
        {"10TRIPLE, a whole set", "10TRIPLE", 6, 0, {1, 2, 3}, kFailed},
        {"mirror with a spare, one failed", "1", 2, 1, {1}, kRecovering},
        {"mirror with a failed spare, one failed", "1", 2, 1, {1, 3}, kInterim},
        {"RAID 5 with a spare, two failed", "5", 3, 1, {1, 2}, kFailed},
    };
    for (const Case& c : cases) {
        const Answered a = Ask(Scenario(c.raid, c.data, c.spares, c.failed));
        EXPECT_EQ(c.unitStatus, a.unitStatus) << c.name;
        std::uint32_t map = 0;
        for (int bay : c.failed)
            if (bay <= c.data) map |= Bit(bay);   // the data drives
        EXPECT_EQ(map, a.failureMap) << c.name;
    }
}

TEST(SimLogicalDriveHealth, AStatusStatedOutrightStandsOverTheDrives) {
    EXPECT_EQ(kOk, Ask(Scenario("1", 2, 0, {2}, R"(, "status": "OK")")).unitStatus);
    EXPECT_EQ(kReady, Ask(Scenario("1", 2, 0, {1, 2}, R"(, "unitStatus": 4)")).unitStatus);
    EXPECT_EQ(kFailed, Ask(Scenario("1", 2, 0, {}, R"(, "status": "Failed")")).unitStatus);
}

TEST(SimLogicalDriveHealth, ASpareThatRebuiltMakesItsFailedDriveGood) {
    const std::string rebuilt = R"(, "spareTakeovers": [{"spare": "1I:1:3", "failed": "1I:1:1", "rebuilt": true}])";
    const Answered a = Ask(Scenario("1", 2, 1, {1}, "", rebuilt));
    EXPECT_EQ(kOk, a.unitStatus);
    EXPECT_EQ(Bit(1), a.failureMap);
    // The other data drive failing next leaves the rebuilt spare standing in.
    EXPECT_EQ(kInterim, Ask(Scenario("1", 2, 1, {1, 2}, "", rebuilt)).unitStatus);
    // No spare rebuilds a RAID 0.
    EXPECT_EQ(kFailed, Ask(Scenario("0", 2, 1, {1}, "", rebuilt)).unitStatus);
    // A rebuilt spare that failed holds nothing.
    EXPECT_EQ(kInterim, Ask(Scenario("1", 2, 1, {1, 3}, "", rebuilt)).unitStatus);
    EXPECT_EQ(kFailed, Ask(Scenario("1", 2, 1, {1, 2, 3}, "", rebuilt)).unitStatus);
}

// Fails the drive of that device index (F1h).
void FailDrive(Sim::Host& sim, std::uint16_t index) {
    typedef Payload::Layout::_FAIL_PHYSICAL_DRIVE_OPERATION Fail;
    std::vector<std::uint8_t> data(Fail::structureSize, 0);
    Payload::Typed<Fail>(data.data(), data.size()).set(Fail::wPhysicalDrive, index);
    Send(sim, 0xF1, true, data);
}

// What each active spare stands in for, by drive index: failed index + 1.
std::vector<std::uint64_t> StandsInFor(Sim::Host& sim, int drives) {
    const std::vector<std::uint8_t> status = Read(sim, 0x12, Status::structureSize);
    const Payload::Typed<Status> st(static_cast<const void*>(status.data()), status.size());
    std::vector<std::uint64_t> out;
    const std::uint64_t active = st.value(Status::dwActiveSpareMap);
    for (int i = 0; i < drives; ++i)
        out.push_back(active >> i & 1 ? st.valueAt(Status::pbBigSpareToReplaceMap, i) + 1 : 0);
    return out;
}

// A spare keeps the drive it took over when another data drive fails.
TEST(SimLogicalDriveHealth, ASpareKeepsTheDriveItTookOverWhenAnotherFails) {
    Sim::Host sim(Parsed(Scenario("6", 5, 2, {})));
    sim.Install();
    FailDrive(sim, 2);   // 1I:1:3
    EXPECT_EQ((std::vector<std::uint64_t>{0, 0, 0, 0, 0, 3, 0}), StandsInFor(sim, 7));
    FailDrive(sim, 0);   // 1I:1:1
    EXPECT_EQ((std::vector<std::uint64_t>{0, 0, 0, 0, 0, 3, 1}), StandsInFor(sim, 7));
}

// A spare that stood in before this run keeps its drive too; an array
// without redundancy activates no spare; a spare two arrays share stands in
// for one drive.
TEST(SimLogicalDriveHealth, EachSpareStandsInForOneDriveOfTheControllerThatARebuildCanUse) {
    {
        Sim::Host sim(Parsed(Scenario("6", 5, 2, {3})));
        sim.Install();
        FailDrive(sim, 0);
        EXPECT_EQ((std::vector<std::uint64_t>{0, 0, 0, 0, 0, 3, 1}), StandsInFor(sim, 7));
    }
    {
        Sim::Host sim(Parsed(Scenario("0", 2, 1, {1})));
        sim.Install();
        EXPECT_EQ((std::vector<std::uint64_t>{0, 0, 0}), StandsInFor(sim, 3));
    }
    std::string drives;
    for (int bay = 1; bay <= 5; ++bay)
        drives += std::string(bay > 1 ? ", " : "") + R"({"port": "1I", "box": 1, "bay": )" + std::to_string(bay) +
                  R"(, "blocks": 100000)" + (bay == 1 || bay == 3 ? R"(, "state": "Failed")" : "") + "}";
    Sim::Scenario shared = Parsed(R"({"controllers": [{"serial": "S1", "drives": [)" + drives + R"(], "arrays": [
        {"id": "A", "drives": ["1I:1:1", "1I:1:2"], "spares": ["1I:1:5"],
         "logicalDrives": [{"number": 1, "raid": "1", "blocks": 12000}]},
        {"id": "B", "drives": ["1I:1:3", "1I:1:4"], "spares": ["1I:1:5"],
         "logicalDrives": [{"number": 2, "raid": "1", "blocks": 12000}]}]}]})");
    const std::vector<Sim::SpareTakeover> a = Sim::ActiveSpares(shared.controllers[0], shared.controllers[0].arrays[0]);
    const std::vector<Sim::SpareTakeover> b = Sim::ActiveSpares(shared.controllers[0], shared.controllers[0].arrays[1]);
    ASSERT_EQ(1u, a.size());
    EXPECT_EQ("1I:1:5", a[0].spare);
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(Sim::kUnitInterimRecovery,
              Sim::UnitStatusFromDrives(shared.controllers[0], shared.controllers[0].arrays[1],
                                        shared.controllers[0].arrays[1].logicalDrives[0]));
}

// A logical drive its failures have lost is not rebuilt by the next run.
TEST(SimLogicalDriveHealth, ALostLogicalDriveStaysFailedInTheNextRun) {
    Sim::Scenario s = Parsed(Scenario("5", 3, 1, {1, 2}));
    EXPECT_EQ(kFailed, Ask(s).unitStatus);
    nlohmann::json state;
    Sim::StoreState(s, state);
    std::string error;
    ASSERT_TRUE(Sim::ApplyState(state, s, error)) << error;
    EXPECT_EQ(kFailed, Ask(s).unitStatus);
    ASSERT_EQ(1u, s.controllers[0].arrays[0].spareTakeovers.size());
    EXPECT_FALSE(s.controllers[0].arrays[0].spareTakeovers[0].rebuilt);
}

// The next run reads the state this one left: the spare has rebuilt by
// then, unless a logical drive of its array is told to keep recovering.
TEST(SimLogicalDriveHealth, ASpareRebuildingHasRebuiltByTheNextRunUnlessTheLogicalDriveKeepsRecovering) {
    for (const bool keeps : {false, true}) {
        Sim::Scenario s = Parsed(Scenario("5", 3, 1, {2}, keeps ? R"(, "keepsRecovering": true)" : ""));
        EXPECT_EQ(kRecovering, Ask(s).unitStatus) << keeps;
        nlohmann::json state;
        Sim::StoreState(s, state);
        std::string error;
        ASSERT_TRUE(Sim::ApplyState(state, s, error)) << error;
        EXPECT_EQ(keeps ? kRecovering : kOk, Ask(s).unitStatus) << keeps;
        // And a run after that keeps it so.
        Sim::StoreState(s, state);
        ASSERT_TRUE(Sim::ApplyState(state, s, error)) << error;
        EXPECT_EQ(keeps ? kRecovering : kOk, Ask(s).unitStatus) << keeps;
        ASSERT_EQ(1u, s.controllers[0].arrays[0].spareTakeovers.size()) << keeps;
        EXPECT_EQ(!keeps, s.controllers[0].arrays[0].spareTakeovers[0].rebuilt) << keeps;
    }
}

// The console's progress is (F - N) x 100 / F + P / F, F the drives for
// fault tolerance, N the drives of the replacement map and P the share of
// the blocks per drive done: within 0 to 100 only with N at least 1 and
// the blocks left within the blocks per drive.
TEST(SimLogicalDriveHealth, ARecoveringLogicalDriveNamesTheDrivesRebuiltAndBlocksLeftWithinItsDrives) {
    struct Case {
        const char* name;
        std::string scenario;
        std::uint32_t replacementMap;
    } cases[] = {
        {"a scenario's recovering mirror", Scenario("1", 2, 0, {}, R"(, "status": "Recovering")"), Bit(2)},
        {"a recovering mirror with a failed drive", Scenario("1", 2, 0, {2}, R"(, "status": "Recovering")"), Bit(1)},
        {"a heal's drive",
         Scenario("1", 2, 0, {}, R"(, "status": "Recovering", "healing": true, "healedDrives": ["1I:1:1"])"), Bit(1)},
        {"the drive the scenario names", Scenario("5", 3, 0, {}, R"(, "unitStatus": 5, "rebuildingDrive": "1I:1:2")"),
         Bit(2)},
        {"a spare taking over", Scenario("5", 3, 1, {2}), Bit(4)},
        {"a RAID 10 spare taking over", Scenario("10", 4, 2, {1}), Bit(5)},
    };
    for (const Case& c : cases) {
        const Answered a = Ask(c.scenario);
        EXPECT_EQ(kRecovering, a.unitStatus) << c.name;
        EXPECT_EQ(c.replacementMap, a.replacementMap) << c.name;
        EXPECT_EQ(static_cast<std::uint64_t>(__builtin_ctz(c.replacementMap)), a.rebuilding) << c.name;
        EXPECT_NE(0u, a.blocksPerDrive) << c.name;
        // Not stated: the recovery has just begun.
        EXPECT_EQ(a.blocksPerDrive, a.blocksLeft) << c.name;
        const std::size_t n = std::bitset<32>(a.replacementMap).count();
        EXPECT_TRUE(n >= 1 && (a.faultTolerance == 0 || n <= a.faultTolerance)) << c.name;
    }
    // Blocks left the scenario states are answered as stated.
    EXPECT_EQ(1234u, Ask(Scenario("1", 2, 0, {}, R"(, "status": "Recovering", "blocksLeft": 1234)")).blocksLeft);
}

} // namespace
