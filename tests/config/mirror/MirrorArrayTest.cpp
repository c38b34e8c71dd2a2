// Mirroring a RAID 0 array onto new drives: expand-existing through the
// array model on the simulated host, the temporary re-mirror's partner and
// its undo when the controller refuses the join, and the alignment rule.

#include "config/mirror/MirrorNames.h"
#include "config/mirror/SplitMirrorSupport.h"
#include "config/mirror/WriteMirrorArray.h"
#include "config/erase/WriteSplitArray.h"
#include "tests/config/SplitMirrorFixture.h"

namespace {

using namespace SplitMirrorTest;
namespace CA = Interface::ConfigMod::Array;

// Stepping two 32-bit multiples up to a common one would wrap, or never meet,
// where it passes 32 bits: such a multiple is refused, not cut.
TEST(MirrorAlignment, CommonMultipleByGcdWithin32BitsNeverWrapsOrStepsWithoutEnd) {
    // Zero means no alignment demand, so 0 with 4096 gives 4096 and two zeros give 1. 4096 and 520
    // have the common divisor 8, and 4096 / 8 * 520 = 266240. The last pair shares no factor, so
    // the multiple is the full product, close to 2^64, and is refused.
    const struct {
        unsigned int a, b;
        bool fits;
        unsigned int multiple;
    } cases[] = {{512, 4096, true, 4096}, {0, 4096, true, 4096}, {0, 0, true, 1}, {4096, 520, true, 266240},
                 {4294967291u, 4294967279u, false, 0}};
    for (const auto& c : cases) {
        unsigned int multiple = 0;
        EXPECT_EQ(c.fits, Operations::WriteMirrorArray::commonAlignment(c.a, c.b, multiple)) << c.a << " " << c.b;
        // After a refusal the output value is left unchecked; callers have to go by the return
        // value.
        if (c.fits) {
            EXPECT_EQ(c.multiple, multiple) << c.a << " " << c.b;
        }
    }
}

TEST(MirrorNumbers, TheLowestFreeNumberIsTakenAndAFullMapHasNone) {
    // The map has room for 32 logical drives, so three used numbers leave 32 - 3 = 29.
    const ConcreteBMICDevice access("", 32, 128);
    LogicalDriveMap used(access);
    for (unsigned int n : {0u, 1u, 3u}) used.set(n);
    EXPECT_EQ(29u, SplitMirror::freeNumbers(used));
    // Taking a number also marks it as used: the first call fills the gap at 2, and the next has
    // to pass 3 and gives 4.
    EXPECT_EQ(2u, SplitMirror::takeFreeNumber(used));
    EXPECT_EQ(4u, SplitMirror::takeFreeNumber(used));
    for (unsigned int n = 0; n < used.size(); ++n) used.set(n);
    EXPECT_EQ(0u, SplitMirror::freeNumbers(used));
    // A full map answers with its own size, one past the last valid number. A caller must test for
    // that before using the result as a logical drive number.
    EXPECT_EQ(used.size(), SplitMirror::takeFreeNumber(used));
}

// Mirroring starts from RAID 0, which the host gets here by splitting a mirror before each test.
// The tests then go through mirror(), which always works on the array of logical drive 0, and look
// at the recorded commands or at a freshly read tree.
class MirrorHost : public SplitMirrorHost {
protected:
    void SetUp() override {
        // The base has to come first: the split below already needs the simulated host and its
        // devices.
        SplitMirrorHost::SetUp();
        // Array A split: logical drive 0 is RAID 0 on drive 0.
        OperationPtr split(new Operations::WriteSplitArray());
        set(split, Dev::ATTR_NAME_UNIQUE_ID, idOf(physicalDrive(1)));
        ASSERT_TRUE(static_cast<bool>(arrayOf(0)->perform(split)));
        // Without this the tests would still see the mirror as it was before the split.
        rediscover();
        // Forgets the split's requests, so that a test counts its own from index 0.
        requests.clear();
    }
    // A null type or an empty drive list leaves that argument out altogether, which is how the
    // tests reach the missing argument answers.
    Core::OperationReturn mirror(const char* type, std::initializer_list<unsigned int> drives) {
        OperationPtr mirror(new Operations::WriteMirrorArray());
        for (unsigned int n : drives) set(mirror, Dev::ATTR_NAME_UNIQUE_ID, idOf(physicalDrive(n)));
        if (type != nullptr) set(mirror, CA::ATTR_NAME_MIRROR_TYPE, type);
        return arrayOf(0)->perform(mirror);
    }
};

TEST_F(MirrorHost, ExpandExistingMigratesToRaid1AndTheNextRunSeesIt) {
    const Core::OperationReturn result = mirror(CA::ATTR_VALUE_MIRROR_TYPE_EXPAND_EXISTING, {12});
    ASSERT_TRUE(static_cast<bool>(result)) << statusOf(result);
    // The RAID level is read from a new discovery, which shows that the change reached the host
    // and not just the old device object.
    rediscover();
    EXPECT_EQ(LD::ATTR_VALUE_RAID_1, logicalDrive("0")->getValueFor(LD::ATTR_NAME_RAID));
}

TEST_F(MirrorHost, OfferedDrivesLeaveOutOnlyErasingUnsupportedLockedAndSparedPredictiveDrives) {
    namespace AC = Interface::StorageMod::ArrayController;
    namespace PD = Interface::StorageMod::PhysicalDrive;
    // A failed drive or one of invalid size is still offered. The two predictive failure rows
    // differ in the controller setting alone, and that turns the offer into a refusal. The locked
    // row has an OK status, so the lock is what excludes it.
    const struct {
        const char* status;
        bool predictiveRebuild;
        bool locked;
        bool offered;
    } cases[] = {
        {PD::ATTR_VALUE_STATUS_OK, false, false, true},
        {PD::ATTR_VALUE_STATUS_FAILED, false, false, true},
        {PD::ATTR_VALUE_STATUS_SIZE_NOT_VALID, false, false, true},
        {PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE, false, false, true},
        {PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE, true, false, false},
        {PD::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS, false, false, false},
        {PD::ATTR_VALUE_STATUS_NOT_SUPPORTED, false, false, false},
        {PD::ATTR_VALUE_STATUS_OK, false, true, false},
    };
    // One device object serves all the rows, so what a row sets stays until a later row overwrites
    // it.
    DevicePtr drive = physicalDrive(12);
    ASSERT_TRUE(static_cast<bool>(drive));
    for (const auto& c : cases) {
        drive->Receive(Core::Attribute(PD::ATTR_NAME_STATUS, Core::AttributeValue(std::string(c.status))));
        // The lock is set but not cleared again. The locked row therefore has to stay last, or the
        // rows after it would be tested with a locked drive.
        if (c.locked)
            drive->Receive(Core::Attribute(PD::ATTR_NAME_DRIVE_SED_SECURITY_STATUS,
                                           Core::AttributeValue(std::string(PD::ATTR_VALUE_DRIVE_SED_SECURITY_STATUS_LOCKED))));
        // Written in both directions on each pass, so that the enabled setting does not leak into
        // the next row.
        controller()->Receive(Core::Attribute(
            AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
            Core::AttributeValue(std::string(c.predictiveRebuild ? AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED : "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED"))));
        Operations::WriteMirrorArray operation;
        // Stays false when the capability has no line of unique ids at all, which counts as not
        // offered.
        bool offered = false;
        // rfind with position 0 tests whether the line begins with the attribute name. The added
        // blank lets an id at the end of the line match " 12 ", and the blanks on both sides keep
        // a longer id such as 112 from matching.
        for (const std::string& line : describe(operation.getCapabilityPtr(arrayOf(0))))
            if (line.rfind(Dev::ATTR_NAME_UNIQUE_ID, 0) == 0)
                offered = (line + " ").find(" 12 ") != std::string::npos;
        EXPECT_EQ(c.offered, offered) << c.status << (c.predictiveRebuild ? " with predictive spare rebuild" : "")
                                      << (c.locked ? " locked" : "");
    }
}

TEST_F(MirrorHost, WrongArgumentsSendNothing) {
    const std::string before = stateText();
    // A drive is named but no mirror type; the next check has it the other way round. Both give
    // the same status.
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, statusOf(mirror(nullptr, {12})));
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, statusOf(mirror(CA::ATTR_VALUE_MIRROR_TYPE_TEMP_REMIRROR, {})));
    // As many new drives as data drives, counted once each.
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, statusOf(mirror(CA::ATTR_VALUE_MIRROR_TYPE_TEMP_REMIRROR, {12, 13})));
    // The refused calls must stop before the first command, and the host's state must read as it
    // did at the start.
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(before, stateText());
}

TEST_F(MirrorHost, ARefusedJoinGivesThePartnersDrivesBack) {
    const std::string before = stateText();
    // The controller joins split halves only: the temporary partner's join
    // is refused and the partner is emptied again.
    const Core::OperationReturn result = mirror(CA::ATTR_VALUE_MIRROR_TYPE_TEMP_REMIRROR, {12});
    EXPECT_FALSE(static_cast<bool>(result));
    // Pairs of command code and logical drive number, in order. Logical drive 5 is the partner, as
    // the split in SetUp already took 4. The same two commands go to it before and after the 0x5E
    // sent to logical drive 0: first to set it up, then to empty it.
    const std::vector<std::pair<std::uint8_t, std::uint16_t> > commands = {{0x50, 0}, {0x50, 5}, {0x51, 5}, {0x5E, 0}, {0x50, 5}, {0x51, 5}};
    EXPECT_EQ(commands, sent);
    // Six commands but one recorded request, the join that was refused.
    ASSERT_EQ(1u, requests.size());
    // The join named the partner as the other half, and its two drives are the array's own drive
    // and the new one.
    EXPECT_EQ(5u, requestField(0, L::wOtherVolumeDriveNumber));
    EXPECT_EQ(2u, requestField(0, L::wFaultToleranceMode));
    EXPECT_EQ(2u, requestField(0, L::wAssignedDrives));
    rediscover();
    // The partner must be gone from a fresh look as well, and the whole state equal to the one
    // before the attempt.
    EXPECT_FALSE(logicalDrive("5"));
    EXPECT_EQ(before, stateText());
}

} // namespace
