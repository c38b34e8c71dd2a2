// Joining split arrays back into one mirror on the simulated host, and the
// join request's fault tolerance by drive count.

#include <cstring>

#include "config/mirror/MirrorNames.h"
#include "config/mirror/SplitMirrorSupport.h"
#include "config/mirror/WriteJoinArray.h"
#include "config/erase/WriteSplitArray.h"
#include "tests/config/SplitMirrorFixture.h"

namespace {

using namespace SplitMirrorTest;
namespace CA = Interface::ConfigMod::Array;
namespace AR = Interface::StorageMod::Array;
namespace AC = Interface::StorageMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

// In the first row 7 is not a computed count but the value planted below: a two-way join leaves
// the field alone. A three-way join writes two thirds of the drives, 3 * 2 / 3 = 2 and 6 * 2 / 3 =
// 4, and uses mode 6 instead of 2.
TEST(JoinRequest, FaultToleranceFollowsTheJoinedDriveCount) {
    const ConcreteBMICDevice access("", 64, 128);
    const struct {
        bool threeWay;
        unsigned int drives;
        std::uint64_t mode;
        std::uint64_t consumed;
    } cases[] = {{false, 2, 2, 7}, {true, 3, 6, 2}, {true, 6, 6, 4}};
    for (const auto& c : cases) {
        SplitMirror::ConfigPtr block;
        // The block is cleared first so that no field holds a chance value when it is read back.
        std::memset(block.get(), 0, sizeof(*block));
        // Planted so that a field left untouched can be told from one written with zero.
        Payload::typed(block).set(L::wDrivesConsumedForFaultTolerance, 7);
        PhysicalDriveMap joined(access);
        for (unsigned int n = 0; n < c.drives; ++n) joined.set(n);
        // The 9 must come back as the other volume's number and the final 2 as the break-up flags;
        // the assigned drive count comes from the map.
        SplitMirror::joinRequest(block, 9, c.threeWay, joined, access, 2);
        Payload::Typed<L> f = Payload::typed(block);
        EXPECT_EQ(c.mode, f.value(L::wFaultToleranceMode)) << c.drives;
        EXPECT_EQ(c.consumed, f.value(L::wDrivesConsumedForFaultTolerance)) << c.drives;
        EXPECT_EQ(c.drives, f.value(L::wAssignedDrives));
        EXPECT_EQ(9u, f.value(L::wOtherVolumeDriveNumber));
        EXPECT_EQ(2u, f.value(L::bBreakUpFlags));
    }
}

// Tests here need an array that has already been split, since a join pairs two halves by their
// signatures. splitOff makes those halves with the real split operation, so the signatures are the
// ones a split leaves behind.
class JoinHost : public SplitMirrorHost {
protected:
    // Splits the array of the logical drive onto the drives and looks again.
    void splitOff(unsigned int logicalDrive, std::initializer_list<unsigned int> drives) {
        OperationPtr split(new Operations::WriteSplitArray());
        for (unsigned int n : drives) set(split, Dev::ATTR_NAME_UNIQUE_ID, idOf(physicalDrive(n)));
        // ASSERT_TRUE may stand only in a function that returns void, which is why this helper
        // reports nothing to its caller.
        ASSERT_TRUE(static_cast<bool>(arrayOf(logicalDrive)->perform(split)));
        // The device tree has to be read again before the new array and its logical drive can be
        // found in it.
        rediscover();
        // Drops the split's own requests, so that index 0 in a test is the first request of the
        // join.
        requests.clear();
    }
};

TEST_F(JoinHost, TheDefaultsJoinBothHalvesBackAndTheNextRunSeesOneMirror) {
    // Drive 1 leaves the mirror and becomes an array of its own with logical drive 4.
    splitOff(0, {1});
    Operations::WriteJoinArray join;
    const Common::shared_ptr<Core::Capability> offered = join.getCapabilityPtr(arrayOf(0));
    ASSERT_EQ(2u, offered->size());
    EXPECT_TRUE(static_cast<bool>(join.pFilter()->apply(arrayOf(0))));

    // Both halves are named: the other array, and this array's own logical drive 0. Naming the
    // latter makes it the target that survives.
    OperationPtr perform(new Operations::WriteJoinArray());
    set(perform, Dev::ATTR_NAME_UNIQUE_ID, idOf(arrayOf(4)));
    set(perform, Dev::ATTR_NAME_UNIQUE_ID, idOf(logicalDrive("0")));
    const Core::OperationReturn result = arrayOf(0)->perform(perform);
    ASSERT_TRUE(static_cast<bool>(result)) << statusOf(result);
    // The result reports the number of the array that the operation was performed on.
    EXPECT_EQ(arrayOf(0)->getValueFor(AR::ATTR_NAME_ARRAY_NUMBER), result.getValueFor(AR::ATTR_NAME_ARRAY_NUMBER));
    ASSERT_EQ(1u, requests.size());
    // Mode 2 with two assigned drives is the two-way mirror; logical drive 4 is given as the half
    // to be taken in.
    EXPECT_EQ(2u, requestField(0, L::wFaultToleranceMode));
    EXPECT_EQ(2u, requestField(0, L::wAssignedDrives));
    EXPECT_EQ(4u, requestField(0, L::wOtherVolumeDriveNumber));
    // The checks below need a fresh look, as they ask what the host now holds and not what the old
    // tree remembers.
    rediscover();
    EXPECT_FALSE(logicalDrive("4"));
    EXPECT_EQ(LD::ATTR_VALUE_RAID_1, logicalDrive("0")->getValueFor(LD::ATTR_NAME_RAID));
}

TEST_F(JoinHost, ThreeWayJoinConsumesTwoThirds) {
    splitOff(3, {6, 9});
    DevicePtr controller = arrayOf(3)->pParent();
    // Set by hand after splitOff has looked again, and with no further rediscovery before the
    // join, so the value is in place when the operation reads the controller.
    controller->Receive(Core::Attribute(AC::ATTR_NAME_NWAY_MIRRORING_ENABLED, Core::AttributeValue(std::string(AC::ATTR_VALUE_NWAY_MIRRORING_ENABLED_TRUE))));
    OperationPtr perform(new Operations::WriteJoinArray());
    set(perform, Dev::ATTR_NAME_UNIQUE_ID, idOf(arrayOf(4)));
    const Core::OperationReturn result = arrayOf(3)->perform(perform);
    ASSERT_TRUE(static_cast<bool>(result)) << statusOf(result);
    ASSERT_EQ(1u, requests.size());
    // Without a drive of this array named, the other array's drive is the target.
    EXPECT_EQ(6u, requestField(0, L::wFaultToleranceMode));
    // The joined mirror counts the drives of both arrays, six in all, of which 6 * 2 / 3 = 4 go to
    // fault tolerance.
    EXPECT_EQ(6u, requestField(0, L::wAssignedDrives));
    EXPECT_EQ(4u, requestField(0, L::wDrivesConsumedForFaultTolerance));
    // The roles are the reverse of the default join: logical drive 4 is the target here and 3 the
    // one absorbed.
    EXPECT_EQ(3u, requestField(0, L::wOtherVolumeDriveNumber));
    // Pairs of command code and logical drive number, compared in order. All three go to logical
    // drive 4, the target of the join.
    const std::vector<std::pair<std::uint8_t, std::uint16_t> > commands = {{0x50, 4}, {0x5E, 4}, {0x50, 4}};
    EXPECT_EQ(commands, sent);
}

TEST_F(JoinHost, NamedArraysArePairedBySignaturesAloneAndMismatchesChangeNothing) {
    splitOff(0, {1});
    // Taken after the split, so the comparison at the end covers the refused joins alone.
    const std::string before = stateText();
    const char* const mismatch = CA::ATTR_VALUE_OPERATION_FAILURE_REASON_NO_SIGNATURE_MATCH;
    // Two kinds of refusal: ids that name no device, or none at all, are invalid arguments without
    // a reason, while real arrays that do not pair fail with the signature mismatch.
    const struct {
        std::vector<std::string> ids;
        const char* status;
        const char* reason;
    } cases[] = {
        {{}, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        {{"no such device"}, Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
        // A live array of other drives: its logical drives carry no
        // signature of this array's.
        {{idOf(arrayOf(1))}, LD::ATTR_VALUE_STATUS_FAILED, mismatch},
        // An array's logical drive never names itself as its other half.
        {{idOf(arrayOf(0))}, LD::ATTR_VALUE_STATUS_FAILED, mismatch},
    };
    for (const auto& c : cases) {
        OperationPtr perform(new Operations::WriteJoinArray());
        for (const std::string& id : c.ids) set(perform, Dev::ATTR_NAME_UNIQUE_ID, id);
        const Core::OperationReturn result = arrayOf(0)->perform(perform);
        // front() on an empty vector is undefined, so the row without ids prints an empty text.
        EXPECT_EQ(c.status, statusOf(result)) << (c.ids.empty() ? "" : c.ids.front());
        EXPECT_EQ(c.reason, result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
    }
    // Fewer logical drives than this array cannot pair up.
    OperationPtr shorter(new Operations::WriteJoinArray());
    set(shorter, Dev::ATTR_NAME_UNIQUE_ID, idOf(arrayOf(0)));
    // Array 1 holds two logical drives and the named array one, so one of the two would be left
    // without a partner.
    const Core::OperationReturn result = arrayOf(1)->perform(shorter);
    EXPECT_EQ(LD::ATTR_VALUE_STATUS_FAILED, statusOf(result));
    EXPECT_EQ(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_NO_SIGNATURE_MATCH, result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
    // Checked once for all the joins above: a mismatch must be found before the first command goes
    // out.
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(before, stateText());

    Operations::WriteJoinArray join;
    // This array was never split, so its logical drives are not RAID 0 and the filter refuses it
    // before any pairing.
    EXPECT_EQ(Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0,
              join.pFilter()->apply(arrayOf(1)).getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON));
}

} // namespace
