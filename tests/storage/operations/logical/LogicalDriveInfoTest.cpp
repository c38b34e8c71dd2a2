/*
 * Checks how raw logical drive payloads become published attributes, and how planted attributes
 * steer the result. A test writes fields into a payload through a typed view, hands the payload
 * and a LogicalDrive to a publish method, then reads the outcome back as text or as a missing
 * attribute. The publishers also read attributes already on the drive, its array or its
 * controller, so tests plant those first. Published values stay on the devices between calls:
 * table tests that publish rebuild the tree for each case, while others publish twice on purpose
 * to see old values replaced or removed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "storage/operations/controller/ControllerInfoNames.h"
#include "storage/operations/root/GlobalCapabilityMask.h"
#include "storage/operations/logical/LogicalDriveProgress.h"
#include "storage/operations/logical/ReadExpandRebuildInfo.h"
#include "storage/operations/logical/ReadLogicalDriveInfo.h"
#include "storage/schema/Array.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/ModRoot.h"
#include "storage/schema/PhysicalDrive.h"
#include "tests/storage/schema/SchemaFakes.h"

namespace {

namespace LD = Interface::StorageMod::LogicalDrive;
namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG C;
typedef Payload::Layout::_LOGICAL_DRIVE_STATUS S;
typedef Payload::Layout::_SURFACE_STATUS SF;
using Operations::ReadLogicalDriveInfo;
using Schema::DevicePtr;

// Puts a text value on a device as an earlier read would have left it, so one publisher can be
// tested without first running the ones it depends on.
void set(const DevicePtr& d, const std::string& name, const std::string& value) {
    d->Receive(Core::Attribute(name, Core::AttributeValue(value)));
}

// A controller of no host (its commands fail) with one logical drive and
// physical drives 0 to 7 below it.
class LogicalDriveInfo : public ::testing::Test {
protected:
    // Replaces the whole device tree, so attributes and drive marks of an earlier case cannot leak
    // into the next. Payloads and their typed views live outside the tree and survive a rebuild.
    // The argument goes to the controller as its number of physical units.
    void build(unsigned short physicalUnits) {
        drives.clear();
        root = Schema::ModRoot::Create();
        controller = DevicePtr(new Schema::ArrayController("h", false, 64, physicalUnits, "X"));
        root->receive(controller);
        // The logical drive has number 2. Surface tests therefore fill array entry 2, and the
        // accelerator test expects "2" where the drive names itself.
        ldPtr = DevicePtr(new Schema::LogicalDrive(2, "h"));
        controller->receive(ldPtr);
        // Drives are created in ascending order, so drives[n] is the physical drive numbered n.
        // Tests index the vector directly with the bit or byte position they set in a payload.
        for (unsigned short n = 0; n < 8; ++n) {
            DevicePtr pd(new Schema::PhysicalDrive("h", n, Schema::PhysicalDrive::DRIVE_TYPE_DATA));
            set(pd, PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_OK);
            controller->receive(pd);
            drives.push_back(pd);
        }
    }
    void SetUp() override { build(128); }
    // The capability flag is a global static, so a test that switches it on would change every
    // later test in the same process. Resetting it here also covers a test that ends early on a
    // failed assertion.
    void TearDown() override { Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental = false; }
    // Valid only after build(). The cast result is dereferenced unchecked, so ldPtr must hold a
    // LogicalDrive.
    Schema::LogicalDrive& ld() { return *dynamic_cast<Schema::LogicalDrive*>(ldPtr.get()); }
    std::string value(const char* name) { return ld().getValueFor(name); }
    bool has(const char* name) { return ld().hasAttribute(name); }

    // The raw sizes matter to the tests: offsets stored inside a status or surface payload are
    // checked against these 3584 and 7168 bytes.
    static ReadLogicalDriveInfo::Config config() { return ReadLogicalDriveInfo::Config::Raw(1024); }
    static ReadLogicalDriveInfo::Status status() { return ReadLogicalDriveInfo::Status::Raw(3584); }
    static ReadLogicalDriveInfo::Surface surface() { return ReadLogicalDriveInfo::Surface::Raw(7168); }

    DevicePtr root, controller, ldPtr;
    std::vector<DevicePtr> drives;
    ReadLogicalDriveInfo reader;
};

TEST_F(LogicalDriveInfo, EraseWords) {
    struct Case {
        unsigned short word;
        const char* status;
        const char* pattern;
        const char* percent;
    };
    // The high byte of the word is the percentage: 0x32E2 gives 0x32 = 50 and 0x7F81 gives 0x7F =
    // 127, so values above 100 are passed on uncapped. The low byte carries status and pattern. A
    // word of 0 still publishes a status, but no pattern.
    const Case cases[] = {
        {0x0003, LD::ATTR_VALUE_ERASE_STATUS_COMPLETED, nullptr, nullptr},
        {0x32E2, LD::ATTR_VALUE_ERASE_STATUS_ERASING, LD::ATTR_VALUE_ERASE_PATTERN_2, "50"},
        {0x0000, LD::ATTR_VALUE_ERASE_STATUS_ERASING, nullptr, nullptr},
        {0x7F81, LD::ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE, LD::ATTR_VALUE_ERASE_RESTRICTED_SANITIZE, "127"},
        {0x0005, LD::ATTR_VALUE_ERASE_STATUS_ABORTED, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Without a new tree the pattern published for 0x32E2 would still be there when the next
        // case expects none.
        build(128);
        ReadLogicalDriveInfo::publishEraseWord(ld(), c.word);
        EXPECT_EQ(c.status, value(LD::ATTR_NAME_ERASE_STATUS)) << c.word;
        EXPECT_EQ(c.pattern != nullptr, has(LD::ATTR_NAME_ERASE_PATTERN)) << c.word;
        // The percentage is only compared when a pattern is expected, since the other rows give no
        // percent text.
        if (c.pattern != nullptr) {
            EXPECT_EQ(c.pattern, value(LD::ATTR_NAME_ERASE_PATTERN));
            EXPECT_EQ(c.percent, value(LD::ATTR_NAME_ERASE_PERCENT_COMPLETE));
        }
    }
}

TEST_F(LogicalDriveInfo, LabelsAreCleanedFromTheEnd) {
    struct Case {
        // A std::string with an explicit length is needed because a plain literal would stop at
        // the embedded zero byte of "A\0B".
        std::string bytes;
        const char* name;
    };
    // Zero bytes after the last used byte are cut off, while a zero or control byte between
    // characters becomes one blank. So "A\0B" followed by 61 zeros reads "A B", and 64 zeros read
    // as an empty label.
    const Case cases[] = {
        {"Data", "Data"},
        {std::string("A\0B", 3), "A B"},
        {"", ""},
        {std::string("X\x01Y", 3), "X Y"},
    };
    for (const Case& c : cases) {
        // The zeroed array matters: memcpy writes only the bytes of the case, and the rest must be
        // zero to count as unused tail.
        unsigned char label[64] = {0};
        std::memcpy(label, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(c.name, ReadLogicalDriveInfo::cleanLabel(label));
    }
    // An unprintable last byte turns the whole tail into blanks.
    unsigned char label[64] = {0};
    // With a nonzero byte at index 63 there is no zero tail to cut. The 62 zeros between and the
    // 0x7F itself all turn into blanks, which gives Z and 63 blanks, 64 characters in total.
    label[0] = 'Z';
    label[63] = 0x7F;
    EXPECT_EQ("Z" + std::string(63, ' '), ReadLogicalDriveInfo::cleanLabel(label));
}

TEST_F(LogicalDriveInfo, RaidLevelsAndParityLayout) {
    struct Case {
        // The fields sit in the order the rows use: RAID code, data distribution mode, parity
        // shift factor, parity distribution mode, then the drives consumed for fault tolerance.
        unsigned char code, distribution, shift, parityMode;
        unsigned short consumed;
        const char* raid;   // nullptr: not published
        const char* shiftValue;   // nullptr: no parity attributes
        const char* distributionValue;
    };
    // Shift factor 0 means every stripe and 64 means never, while 16 has no name and reads as
    // unknown. Parity mode 0xFE yields left symmetric just as mode 2 does. Code 9 publishes no
    // RAID level yet still gets its parity attributes. The RAID 0 row has a shift and a mode set,
    // but neither is published.
    const Case cases[] = {
        {2, 0, 0, 0, 1, LD::ATTR_VALUE_RAID_1, nullptr, nullptr},
        {3, 2, 0, 2, 1, LD::ATTR_VALUE_RAID_5, LD::ATTR_VALUE_PARITY_SHIFT_EVERY_STRIPE,
         LD::ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_SYMMETRIC},
        {3, 2, 16, 0xFE, 1, LD::ATTR_VALUE_RAID_5, LD::ATTR_VALUE_PARITY_SHIFT_UNKNOWN,
         LD::ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_SYMMETRIC},
        {9, 0, 64, 1, 0, nullptr, LD::ATTR_VALUE_PARITY_SHIFT_NEVER, LD::ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_ASYMMETRIC},
        {0, 0, 4, 3, 0, LD::ATTR_VALUE_RAID_0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        build(128);
        ReadLogicalDriveInfo::Config cfg = config();
        // The view writes straight into cfg, so each set() below changes the payload that
        // publishGeneralInfo reads.
        Payload::Typed<C> t = Payload::typed(cfg);
        t.set(C::wFaultToleranceMode, c.code);
        t.set(C::bDataDistributionMode, c.distribution);
        t.set(C::wDrivesConsumedForFaultTolerance, c.consumed);
        t.set(C::bParityShiftFactor, c.shift);
        t.set(C::bParityDistributionMode, c.parityMode);
        reader.publishGeneralInfo(ld(), cfg);
        // The cast to int makes the failure message print a number, as an unsigned char would be
        // streamed as a character.
        EXPECT_EQ(c.raid != nullptr, has(LD::ATTR_NAME_RAID)) << int(c.code);
        if (c.raid != nullptr) {
            EXPECT_EQ(c.raid, value(LD::ATTR_NAME_RAID));
        }
        EXPECT_EQ(c.shiftValue != nullptr, has(LD::ATTR_NAME_PARITY_SHIFT)) << int(c.code);
        if (c.shiftValue != nullptr) {
            EXPECT_EQ(c.shiftValue, value(LD::ATTR_NAME_PARITY_SHIFT));
            EXPECT_EQ(c.distributionValue, value(LD::ATTR_NAME_PARITY_DISTRIBUTION));
        }
    }
}

TEST_F(LogicalDriveInfo, GeneralFiguresStampsAndGroups) {
    ReadLogicalDriveInfo::Config cfg = config();
    Payload::Typed<C> t = Payload::typed(cfg);
    // Stripe size is counted in blocks: 512 blocks of 512 bytes are 262144 bytes, hence 256 in the
    // KB attribute.
    t.set(C::wDistributionBlocks, 512);
    t.set(C::wBlockSize, 512);
    // Mode 7 lets the parity group count be published. The second half of the test switches to
    // mode 2 to see it removed.
    t.set(C::bDataDistributionMode, 7);
    t.set(C::bNumberOfParityGroups, 2);
    // A value above 2147483647 shows that the signature is printed as unsigned; a signed 32-bit
    // conversion would give a negative number.
    t.set(C::dwSignature, 4000000000u);
    // The stamp is packed as year from bit 20, month from bit 16, day from bit 11, hour from bit 6
    // and minute in the low six bits. Month, day, hour and minute are padded to two digits in the
    // text, so 3, 7, 9 and 5 become 03-07 09:05.
    t.set(C::dwVEKScratchPadBackupTimestamp, (2016u << 20) | (3u << 16) | (7u << 11) | (9u << 6) | 5u);
    t.set(C::bBIOSDisableFlag, 0x03);
    t.set(C::bMoreUnitFlags, 0x01);
    reader.publishGeneralInfo(ld(), cfg);
    EXPECT_EQ("512", value(LD::ATTR_NAME_STRIPE_SIZE));
    EXPECT_EQ("256", value(LD::ATTR_NAME_STRIPE_SIZE_KB));
    EXPECT_EQ("2", value(LD::ATTR_NAME_PARITY_GROUP_COUNT));
    EXPECT_EQ("4000000000", value(LD::ATTR_NAME_SIGNATURE));
    EXPECT_EQ("2016-03-07 09:05", value(LD::ATTR_NAME_BACKUP_TIMESTAMP));
    EXPECT_EQ(LD::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE, value(LD::ATTR_NAME_IS_VOLUME_HIDDEN));
    EXPECT_EQ(LD::ATTR_VALUE_BOOT_SUPPORT_DISABLED, value(LD::ATTR_NAME_BOOT_SUPPORT));
    EXPECT_EQ("ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING", value("ATTR_NAME_SPARE_REBUILD_MODE"));
    // The test never sets the data offset, so this also relies on a fresh payload reading as zero.
    EXPECT_EQ("0", value(LD::ATTR_NAME_DATA_OFFSET));

    // Mode 2 and no stamp: the group count goes, the old stamp is the visit's to clear.
    t.set(C::bDataDistributionMode, 2);
    // The view still refers to the same cfg, so the second publish sees all earlier fields with
    // only the mode and the stamp changed.
    t.set(C::dwVEKScratchPadBackupTimestamp, 0);
    reader.publishGeneralInfo(ld(), cfg);
    EXPECT_FALSE(has(LD::ATTR_NAME_PARITY_GROUP_COUNT));
}

TEST_F(LogicalDriveInfo, StatusAndProgress) {
    struct Case {
        unsigned char unit;
        std::uint32_t left;
        std::uint64_t bigLeft;
        const char* status;
        const char* rebuildLeft;   // nullptr: absent
        const char* rebuildPercent;
        const char* expandLeft;
        const char* expandPercent;
    };
    // 1000 blocks per drive, 4000 usable.
    const Case cases[] = {
        {5, 250, 0, LD::ATTR_VALUE_STATUS_RECOVERING, "250", "75.000000", nullptr, nullptr},
        {4, 1000, 0, LD::ATTR_VALUE_STATUS_READY_FOR_RECOVERY, "1000", "0.000000", nullptr, nullptr},
        {10, 1000, 0, LD::ATTR_VALUE_STATUS_EXPANDING, nullptr, nullptr, "1000", "75.000000"},
        {12, 5, 0, LD::ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION, nullptr, nullptr, "5", "0.000000"},
        {23, 0xFFFFFFFFu, 1000, LD::ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING, nullptr, nullptr, "1000", "75.000000"},
        // An all-ones count with no 64-bit count stays all ones, beyond the total: 0 % done.
        {10, 0xFFFFFFFFu, 0, LD::ATTR_VALUE_STATUS_EXPANDING, nullptr, nullptr, "4294967295", "0.000000"},
        {0, 7, 0, LD::ATTR_VALUE_STATUS_OK, nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Each case starts from a drive without progress attributes, which is what makes the
        // checks for absent ones meaningful.
        build(128);
        set(ldPtr, LD::ATTR_NAME_BLOCKS_PER_DRIVE, "1000");
        set(ldPtr, LD::ATTR_NAME_USEABLE_BLOCKS, "4000");
        set(ldPtr, LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE);
        ReadLogicalDriveInfo::Status st = status();
        Payload::Typed<S> t = Payload::typed(st);
        // The unit status picks the total. A rebuild counts against the blocks per drive: (1000 -
        // 250) / 1000 = 75 %. Expansion and rekeying count against the usable blocks: (4000 -
        // 1000) / 4000 = 75 %. A queued expansion reports 0 % even with only 5 blocks left.
        t.set(S::bUnitStatus, c.unit);
        // A 32-bit count of all ones hands over to the 64-bit count when that one is not zero, as
        // in the rekeying row, where 1000 is published.
        t.set(S::dwBlocksLeftToRecover, c.left);
        t.set(S::qwBigBlocksLeftToRecover, c.bigLeft);
        // Neither 0xFF nor 0xFFFF is the number of a drive in this tree, which only has drives 0
        // to 7.
        t.set(S::bBigDriveRebuilding, 0xFF);
        t.set(S::wExtendedDriveRebuilding, 0xFFFF);
        reader.publishStatusInfo(ld(), st);
        EXPECT_EQ(c.status, value(LD::ATTR_NAME_STATUS)) << int(c.unit);
        const std::pair<const char*, const char*> expected[] = {
            {LD::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, c.rebuildLeft},
            {LD::ATTR_NAME_REBUILD_PERCENT_COMPLETE, c.rebuildPercent},
            {LD::ATTR_NAME_BLOCKS_LEFT_TO_EXPAND, c.expandLeft},
            {LD::ATTR_NAME_EXPAND_PERCENT_COMPLETE, c.expandPercent},
        };
        // Rebuild and expand attributes are checked together for each status, so a case also fails
        // if progress lands under the wrong pair of names.
        for (const auto& e : expected) {
            EXPECT_EQ(e.second != nullptr, has(e.first)) << int(c.unit) << " " << e.first;
            if (e.second != nullptr) {
                EXPECT_EQ(e.second, value(e.first)) << int(c.unit) << " " << e.first;
            }
        }
    }
}

// The unsigned difference of a total below the blocks left would wrap to
// a percentage in the quintillions: it stays at 0.
TEST_F(LogicalDriveInfo, BlocksLeftBeyondTheTotalHoldTheDifferenceAtZeroInsteadOfWrapping) {
    // The leading :: selects the global LogicalDriveInfo; without it the name would find the test
    // class of the same name.
    EXPECT_EQ(0.0, ::LogicalDriveInfo::progressPercent(1000, 5000));
    set(ldPtr, LD::ATTR_NAME_BLOCKS_PER_DRIVE, "1000");
    set(ldPtr, LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE);
    // The same clamp is checked through the publisher. The count of 5000 is still published as it
    // came, and only the percentage is held at 0.
    ReadLogicalDriveInfo::Status st = status();
    Payload::Typed<S> t = Payload::typed(st);
    t.set(S::bUnitStatus, 5);
    t.set(S::dwBlocksLeftToRecover, 5000);
    t.set(S::bBigDriveRebuilding, 0xFF);
    t.set(S::wExtendedDriveRebuilding, 0xFFFF);
    reader.publishStatusInfo(ld(), st);
    EXPECT_EQ(LD::ATTR_VALUE_STATUS_RECOVERING, value(LD::ATTR_NAME_STATUS));
    EXPECT_EQ("5000", value(LD::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD));
    EXPECT_EQ("0.000000", value(LD::ATTR_NAME_REBUILD_PERCENT_COMPLETE));
}

TEST_F(LogicalDriveInfo, ZeroTotalsGiveZeroProgress) {
    // The total comes first, then the blocks left. A total of 0 must not be divided by, so it
    // yields 0 whatever is left, while (8 - 5) / 8 gives 37.5.
    EXPECT_EQ(0.0, ::LogicalDriveInfo::progressPercent(0, 0));
    EXPECT_EQ(0.0, ::LogicalDriveInfo::progressPercent(0, 12));
    EXPECT_EQ(37.5, ::LogicalDriveInfo::progressPercent(8, 5));
    ReadLogicalDriveInfo::Status st = status();
    Payload::Typed<S> t = Payload::typed(st);
    // The drive has no block count attributes here, so the publisher has no total for status 18
    // and must still write a percentage of zero.
    t.set(S::bUnitStatus, 18);
    t.set(S::dwBlocksLeftToRecover, 10);
    reader.publishStatusInfo(ld(), st);
    EXPECT_EQ("0.000000", value(LD::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED));
}

TEST_F(LogicalDriveInfo, RebuildMarksDrivesAndFaultTolerance) {
    set(ldPtr, LD::ATTR_NAME_BLOCKS_PER_DRIVE, "1000");
    set(ldPtr, LD::ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE, "2");
    set(drives[5], PD::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED");
    ReadLogicalDriveInfo::Status st = status();
    Payload::Typed<S> t = Payload::typed(st);
    t.set(S::bUnitStatus, 5);
    t.set(S::dwBlocksLeftToRecover, 500);
    // Drive 2 is the one being rebuilt now. The bits of the replacement map stand for drive
    // numbers, so drives 3 and 5 are also replacements, and drive 3 has to wait its turn.
    t.set(S::bBigDriveRebuilding, 2);
    t.setAt(S::pbBigReplacementDriveMap, 0, (1u << 2) | (1u << 3) | (1u << 5));
    reader.publishStatusInfo(ld(), st);
    EXPECT_EQ(PD::ATTR_VALUE_STATUS_REBUILDING, drives[2]->getValueFor(PD::ATTR_NAME_STATUS));
    EXPECT_EQ(PD::ATTR_VALUE_STATUS_REBUILD_WAIT, drives[3]->getValueFor(PD::ATTR_NAME_STATUS));
    // A failed drive keeps its status even though its bit is set in the map; drive 4 has no bit
    // and stays as it was.
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILED", drives[5]->getValueFor(PD::ATTR_NAME_STATUS));
    EXPECT_EQ(PD::ATTR_VALUE_STATUS_OK, drives[4]->getValueFor(PD::ATTR_NAME_STATUS));
    // Three replacement drives exceed a tolerance of two.
    EXPECT_FALSE(has(LD::ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE));

    // With one replacement and a tolerance of two, one tolerated loss is whole and the other is
    // half restored: (1 + 0.5) / 2 = 75 %. The plain rebuild percentage is (1000 - 500) / 1000 =
    // 50 %.
    t.setAt(S::pbBigReplacementDriveMap, 0, 1u << 2);
    reader.publishStatusInfo(ld(), st);
    EXPECT_EQ("50.000000", value(LD::ATTR_NAME_REBUILD_PERCENT_COMPLETE));
    EXPECT_EQ("75.000000", value(LD::ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE));
}

TEST_F(LogicalDriveInfo, ExtendedRebuildPercentagesStayInsideThePayload) {
    // This controller has 256 physical units, twice as many as SetUp gives it.
    build(256);
    ReadLogicalDriveInfo::Status st = status();
    Payload::Typed<S> t = Payload::typed(st);
    t.set(S::bUnitStatus, 5);
    // No current drive is named in these two fields, so the marks below can only come from the
    // percentage bytes.
    t.set(S::bBigDriveRebuilding, 0xFF);
    t.set(S::wExtendedDriveRebuilding, 0xFFFF);
    t.set(S::wOffsetToDriveRebuildPercentage, 1100);
    // The byte at offset + n belongs to drive n. Drive 6 at 40 % is marked as rebuilding, while
    // drive 7 at 100 % is done and keeps its OK status.
    st.bytes()[1100 + 6] = 40;
    st.bytes()[1100 + 7] = 100;
    reader.publishStatusInfo(ld(), st);
    EXPECT_EQ(PD::ATTR_VALUE_STATUS_REBUILDING, drives[6]->getValueFor(PD::ATTR_NAME_STATUS));
    EXPECT_EQ(PD::ATTR_VALUE_STATUS_OK, drives[7]->getValueFor(PD::ATTR_NAME_STATUS));

    // An offset whose array runs past the payload marks nothing and reads nothing outside.
    build(256);
    t.set(S::wOffsetToDriveRebuildPercentage, 3500);
    // The payload holds 3584 bytes, so exactly 84 are left from 3500 on and the memset ends at the
    // last one. The entry of drive 0 is at 3500 itself, still inside, and is therefore honoured.
    std::memset(st.bytes() + 3500, 30, 84);
    reader.publishStatusInfo(ld(), st);
    EXPECT_EQ(PD::ATTR_VALUE_STATUS_REBUILDING, drives[0]->getValueFor(PD::ATTR_NAME_STATUS));
    t.set(S::wOffsetToDriveRebuildPercentage, 0xFFFF);
    // The publish before left drive 0 marked as rebuilding, so a new tree is needed to see that
    // the offset 0xFFFF marks nothing.
    build(256);
    reader.publishStatusInfo(ld(), st);
    EXPECT_EQ(PD::ATTR_VALUE_STATUS_OK, drives[0]->getValueFor(PD::ATTR_NAME_STATUS));
    // An unusable offset only costs the drive marks; the blocks left are still published for the
    // rebuild.
    EXPECT_TRUE(has(LD::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD));
}

TEST_F(LogicalDriveInfo, SpareFlagsByTheirBits) {
    ReadLogicalDriveInfo::Status st = status();
    // The temporary view is enough, because it writes into st itself.
    Payload::typed(st).set(S::bSpareStatus, 0x03);
    reader.publishSpareInfo(ld(), st);
    // The spare attributes depend on the global experimental flag. While it is off, set bits
    // publish nothing.
    EXPECT_FALSE(has(LD::ATTR_NAME_VOLUME_SPARE_STATUS_DESIGNATED));

    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental = true;
    reader.publishSpareInfo(ld(), st);
    EXPECT_EQ(LD::ATTR_VALUE_VOLUME_SPARE_STATUS_DESIGNATED_TRUE, value(LD::ATTR_NAME_VOLUME_SPARE_STATUS_DESIGNATED));
    EXPECT_EQ(LD::ATTR_VALUE_VOLUME_SPARE_STATUS_REBUILDING_TRUE, value(LD::ATTR_NAME_VOLUME_SPARE_STATUS_REBUILDING));
    EXPECT_EQ(LD::ATTR_VALUE_VOLUME_SPARE_STATUS_ACTIVATED_FALSE, value(LD::ATTR_NAME_VOLUME_SPARE_STATUS_ACTIVATED));
    EXPECT_EQ(LD::ATTR_VALUE_VOLUME_SPARE_STATUS_AVAILABLE_FOR_ACTIVATION_FALSE,
              value(LD::ATTR_NAME_VOLUME_SPARE_STATUS_AVAILABLE_FOR_ACTIVATION));
    // The predictive attributes are missing here, where the controller has no predictive spare
    // rebuild setting, and appear below once it is enabled.
    EXPECT_FALSE(has(LD::ATTR_NAME_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_ACTIVE));

    // The complementary case: 0xE0 sets the top three bits, and the availability and both
    // predictive flags turn true.
    Payload::typed(st).set(S::bSpareStatus, 0xE0);
    set(controller, AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
    reader.publishSpareInfo(ld(), st);
    EXPECT_EQ(LD::ATTR_VALUE_VOLUME_SPARE_STATUS_AVAILABLE_FOR_ACTIVATION_TRUE,
              value(LD::ATTR_NAME_VOLUME_SPARE_STATUS_AVAILABLE_FOR_ACTIVATION));
    EXPECT_EQ(LD::ATTR_VALUE_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_ACTIVE_TRUE,
              value(LD::ATTR_NAME_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_ACTIVE));
    EXPECT_EQ(LD::ATTR_VALUE_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_COMPLETE_TRUE,
              value(LD::ATTR_NAME_VOLUME_SPARE_STATUS_PREDICTIVE_REBUILD_COMPLETE));
}

TEST_F(LogicalDriveInfo, DriveWithoutControllerStillReads) {
    // This drive is never received by a parent, so a lookup of its controller finds nothing. The
    // publishers and the boot target check have to cope with that, and the status itself must
    // still come out.
    DevicePtr alone(new Schema::LogicalDrive(0, "h"));
    Schema::LogicalDrive& drive = *dynamic_cast<Schema::LogicalDrive*>(alone.get());
    ReadLogicalDriveInfo::Status st = status();
    Payload::typed(st).set(S::bUnitStatus, 5);
    reader.publishStatusInfo(drive, st);
    reader.publishSpareInfo(drive, st);
    ReadLogicalDriveInfo::markBootTarget(drive);
    EXPECT_EQ(LD::ATTR_VALUE_STATUS_RECOVERING, drive.getValueFor(LD::ATTR_NAME_STATUS));
    // The peer search has no controller to start from and answers with null.
    EXPECT_TRUE(::mirrorPeerLogicalDriveFinder(alone) == nullptr);
}

TEST_F(LogicalDriveInfo, SurfaceStates) {
    struct Case {
        unsigned char entry;
        const char* uncorrected;
        const char* parity;   // nullptr: absent
        bool percent;
    };
    // Bits 4 and 5 hold the error state: 0x30 means both passes and 0x10 the previous one. Bit 3
    // decides whether a parity status exists at all, which is why 0x30 has none and 0x38 does.
    // With bit 3 set, 0x88 is in progress and 0x0B has failed.
    const Case cases[] = {
        {0x38, LD::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_BOTH_PASSES,
         LD::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_NOT_STARTED, false},
        {0x30, LD::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_BOTH_PASSES, nullptr, false},
        {0x0B, LD::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_NONE, LD::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_FAILED,
         false},
        {0x88, LD::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_NONE,
         LD::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS, false},
        {0x10, LD::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_PREVIOUS_PASS, nullptr, false},
    };
    for (const Case& c : cases) {
        build(128);
        ReadLogicalDriveInfo::Surface sf = surface();
        Payload::Typed<SF> t = Payload::typed(sf);
        // The arrays are indexed by logical drive number, and the drive under test is number 2.
        t.setAt(SF::pbBigSurfaceAnalysisStatus, 2, c.entry);
        t.setAt(SF::pdwSurfaceAnalysisPassCount, 2, 9);
        reader.publishSurfaceInfo(ld(), sf, 0);
        EXPECT_EQ(c.uncorrected, value(LD::ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR)) << int(c.entry);
        EXPECT_EQ(c.parity != nullptr, has(LD::ATTR_NAME_PARITY_INITIALIZATION_STATUS)) << int(c.entry);
        if (c.parity != nullptr) {
            EXPECT_EQ(c.parity, value(LD::ATTR_NAME_PARITY_INITIALIZATION_STATUS));
        }
        EXPECT_EQ("9", value(LD::ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT));
    }
}

TEST_F(LogicalDriveInfo, SurfaceExtendedArraysAndPercentages) {
    ReadLogicalDriveInfo::Surface sf = surface();
    Payload::Typed<SF> t = Payload::typed(sf);
    // Fixed length 1400: extended status and pass time, fixed pass count.
    t.set(SF::dwFixedStructureLength, 1400);
    // The extended arrays are reached through offsets stored in the payload. Status entries take
    // two bytes and pass times four, so drive 2 is found at 2000 + 4 and 3000 + 8.
    t.set(SF::wMaximumLogicalDevicesSupported, 64);
    t.set(SF::dwOffsetToExtendedSurfaceAnalysisStatus, 2000);
    t.set(SF::dwOffsetToExtendedSurfaceAnalysisPassTime, 3000);
    // The entry is little-endian: low byte 0x08 first, then 0x02. Parity initialization is in
    // progress here through a bit in the high byte, which a one-byte entry could not hold.
    sf.bytes()[2000 + 2 * 2] = 0x08;
    sf.bytes()[2000 + 2 * 2 + 1] = 0x02;   // 0x0208
    sf.bytes()[3000 + 4 * 2] = 77;
    t.setAt(SF::pdwSurfaceAnalysisPassCount, 2, 5);
    // The payload has a single percentage, valid for the current volume only. It is published
    // because that volume is number 2, the drive under test.
    t.set(SF::wCurrentVolume, 2);
    t.set(SF::bInitializationPercentageComplete, 42);
    reader.publishSurfaceInfo(ld(), sf, 0);
    EXPECT_EQ(LD::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS, value(LD::ATTR_NAME_PARITY_INITIALIZATION_STATUS));
    EXPECT_EQ("42", value(LD::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE));
    EXPECT_EQ("77", value(LD::ATTR_NAME_SURFACE_ANALYSIS_PASS_TIME));
    EXPECT_EQ("5", value(LD::ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT));

    // Another current volume: no percentage; an extended offset outside the payload: no entry.
    t.set(SF::wCurrentVolume, 3);
    // The offset itself is still inside the 7168 bytes, but the entry of drive 2 would start at
    // 7166 + 8 = 7174. The pass time of the earlier publish must go as well.
    t.set(SF::dwOffsetToExtendedSurfaceAnalysisPassTime, 7166);
    reader.publishSurfaceInfo(ld(), sf, 0);
    EXPECT_FALSE(has(LD::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE));
    EXPECT_FALSE(has(LD::ATTR_NAME_SURFACE_ANALYSIS_PASS_TIME));

    // RAID 0 clears everything.
    set(ldPtr, LD::ATTR_NAME_RAID, LD::ATTR_VALUE_RAID_0);
    reader.publishSurfaceInfo(ld(), sf, 0);
    EXPECT_FALSE(has(LD::ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR));
    EXPECT_FALSE(has(LD::ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT));
}

TEST_F(LogicalDriveInfo, BootTargetNeedsAnIdentifier) {
    set(controller, AC::ATTR_NAME_BOOT_VOLUME_PRIMARY, "600A");
    // The controller names a boot volume, but the drive has no identifier to compare with it.
    ReadLogicalDriveInfo::markBootTarget(ld());
    EXPECT_FALSE(has(LD::ATTR_NAME_BOOT_TARGET));
    set(controller, AC::ATTR_NAME_BOOT_VOLUME_PRIMARY, "");
    // An empty boot volume and a missing identifier both read as empty text. They must not count
    // as a match, or a drive without an identifier would become the boot target.
    ReadLogicalDriveInfo::markBootTarget(ld());
    EXPECT_FALSE(has(LD::ATTR_NAME_BOOT_TARGET));
    set(ldPtr, LD::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER, "600B");
    set(controller, AC::ATTR_NAME_BOOT_VOLUME_SECONDARY, "600B");
    // The secondary boot volume counts as well: the primary is still empty, and the match comes
    // from "600B" alone.
    ReadLogicalDriveInfo::markBootTarget(ld());
    EXPECT_EQ(LD::ATTR_VALUE_BOOT_TARGET_TRUE, value(LD::ATTR_NAME_BOOT_TARGET));
}

TEST_F(LogicalDriveInfo, AcceleratorWithoutSsdCachingSupport) {
    ReadLogicalDriveInfo::Config cfg = config();
    Payload::Typed<C> t = Payload::typed(cfg);
    // The cache association fields count only if the fixed structure is long enough to contain
    // them. 300 is enough, while 268 at the end of the test is not.
    t.set(C::dwFixedStructureLength, 300);
    t.set(C::bLUCacheBits, 0x02);
    // For a primary drive the other unit is its cache drive, so 5 goes to the cache attribute and
    // the drive's own number 2 to the primary one.
    t.set(C::wLUCacheOtherUnitNumber, 5);
    t.set(C::bLUCacheWritePolicy, 3);
    reader.publishAcceleratorInfo(ld(), cfg);
    // No host: the cache status sense fails and the controller cache counts as off.
    EXPECT_EQ(LD::ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED, value(LD::ATTR_NAME_ARRAY_ACCELERATOR));
    EXPECT_EQ(LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN, value(LD::ATTR_NAME_CACHING_ASSOCIATION));
    EXPECT_EQ("5", value(LD::ATTR_NAME_CACHE_LUN));
    EXPECT_EQ("2", value(LD::ATTR_NAME_PRIMARY_LUN));
    EXPECT_EQ(LD::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK, value(LD::ATTR_NAME_CACHE_WRITE_POLICY));
    EXPECT_EQ(LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_SSD_CACHE, value(LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR));

    t.set(C::bLUCacheBits, 0x01);
    // The bypass flag takes precedence here: the accelerator now reads as I/O bypass although a
    // cache association is present.
    t.set(C::bMoreUnitFlags, 0x08);
    reader.publishAcceleratorInfo(ld(), cfg);
    EXPECT_EQ(LD::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN, value(LD::ATTR_NAME_CACHING_ASSOCIATION));
    EXPECT_EQ(LD::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS, value(LD::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR));

    // The cache bits stay set, but the shorter structure makes them void. The association falls
    // back to none, and the cache number of the earlier publish is removed.
    t.set(C::dwFixedStructureLength, 268);
    reader.publishAcceleratorInfo(ld(), cfg);
    EXPECT_EQ(LD::ATTR_VALUE_CACHING_ASSOCIATION_NONE, value(LD::ATTR_NAME_CACHING_ASSOCIATION));
    EXPECT_FALSE(has(LD::ATTR_NAME_CACHE_LUN));
}

TEST_F(LogicalDriveInfo, ExpandRebuildIsOfferedOnlyWhileProgressIsKnown) {
    Operations::ReadExpandRebuildInfo operation;
    Common::shared_ptr<Core::Filter> filter = operation.pFilter();
    ASSERT_TRUE(filter != nullptr);
    // The filter is asked step by step as attributes are added. It refuses a bare drive, and also
    // one with status, blocks per drive and blocks left, until the usable blocks are known too.
    EXPECT_FALSE(static_cast<bool>(filter->apply(ldPtr)));
    set(ldPtr, LD::ATTR_NAME_STATUS, LD::ATTR_VALUE_STATUS_RECOVERING);
    set(ldPtr, LD::ATTR_NAME_BLOCKS_PER_DRIVE, "10");
    set(ldPtr, LD::ATTR_NAME_BLOCKS_LEFT_TO_REBUILD, "5");
    EXPECT_FALSE(static_cast<bool>(filter->apply(ldPtr)));
    set(ldPtr, LD::ATTR_NAME_USEABLE_BLOCKS, "30");
    EXPECT_TRUE(static_cast<bool>(filter->apply(ldPtr)));
}

// A logical drive below an array of four data drives.
struct ArrayTree {
    // Builds the chain root, controller, array, logical drive from the top down. The drive has
    // number 0 and sits below the array, so publishers can reach array attributes and the data
    // drive count.
    ArrayTree() {
        root = Schema::ModRoot::Create();
        controller = DevicePtr(new Schema::ArrayController("h", false, 32, 128, "X"));
        root->receive(controller);
        array = DevicePtr(new Schema::Array(0, TestKinds::mapOf<LogicalDriveMap>({0}), TestKinds::mapOf<PhysicalDriveMap>({0, 1, 2, 3}),
                                            TestKinds::mapOf<PhysicalDriveMap>({}), TestKinds::mapOf<PhysicalDriveMap>({}),
                                            TestKinds::mapOf<PhysicalDriveMap>({}), TestKinds::mapOf<PhysicalDriveMap>({}),
                                            Schema::Array::LogicalDriveDetailsList(), Schema::Array::SPARE_TYPE_DEDICATED, false));
        controller->receive(array);
        drive = DevicePtr(new Schema::LogicalDrive(0, "h"));
        array->receive(drive);
    }
    Schema::LogicalDrive& ld() { return *dynamic_cast<Schema::LogicalDrive*>(drive.get()); }
    DevicePtr root, controller, array, drive;
};

TEST(LogicalDriveSizes, BlockCountsGeometryAndBigVolumes) {
    ArrayTree tree;
    ReadLogicalDriveInfo::Config cfg = ReadLogicalDriveInfo::Config::Raw(1024);
    Payload::Typed<C> t = Payload::typed(cfg);
    t.set(C::dwBlocksPerDrive, 1000);
    // The total uses the assigned drives of the payload, not the four drives of the array: 1000 *
    // 3 = 3000.
    t.set(C::wAssignedDrives, 3);
    // All ones in the 32-bit count makes the 64-bit count apply. 4294967296 blocks of 512 bytes
    // are 2147483648 KB, a figure that would overflow in 32-bit byte arithmetic.
    t.set(C::dwBlocksOnVolume, 0xFFFFFFFFu);
    t.set(C::qwBigBlocksInLogicalDrive, 4294967296ull);
    t.set(C::wBlockSize, 512);
    t.set(C::bVEKScratchPadLogicalDriveProperty, 0x01);
    // The geometry is a structure nested in the configuration. The view from at() writes into the
    // same cfg.
    Payload::Typed<Payload::Layout::_DRIVE_PARAM_TABLE> geometry = t.at(C::logicalDriveParamTable);
    geometry.set(Payload::Layout::_DRIVE_PARAM_TABLE::wMaxCylinders, 1023);
    geometry.set(Payload::Layout::_DRIVE_PARAM_TABLE::bMaxHeads, 255);
    geometry.set(Payload::Layout::_DRIVE_PARAM_TABLE::bSectorsPerTrack, 32);
    ReadLogicalDriveInfo().publishSizeInfo(tree.ld(), cfg);
    const std::pair<const char*, const char*> expected[] = {
        {LD::ATTR_NAME_HEADS, "255"},
        {LD::ATTR_NAME_SECTORS, "32"},
        {LD::ATTR_NAME_CYLINDERS, "1023"},
        {LD::ATTR_NAME_TOTAL_BLOCKS, "3000"},
        {LD::ATTR_NAME_BLOCKS_PER_DRIVE, "1000"},
        {LD::ATTR_NAME_BLOCK_SIZE, "512"},
        {LD::ATTR_NAME_USEABLE_BLOCKS, "4294967296"},
        {LD::ATTR_NAME_VOLUME_SIZE_KB, "2147483648"},
        {LD::ATTR_NAME_IS_BIG_LOGICAL_DRIVE, LD::ATTR_VALUE_IS_BIG_LOGICAL_DRIVE_TRUE},
        // No alignment size on the array: aligned.
        {LD::ATTR_NAME_ALIGNED, "ATTR_VALUE_ALIGNED_TRUE"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(e.second, tree.drive->getValueFor(e.first)) << e.first;
}

TEST(LogicalDriveSizes, DataOffsetAlignedToTheArraysAlignmentSize) {
    struct Case {
        std::uint32_t offset;
        const char* alignment;   // nullptr: no attribute
        const char* aligned;
    };
    // The offset is in blocks, the alignment size in bytes. 2048 * 512 = 1048576 is a whole
    // multiple, 63 * 512 = 32256 is not. Without an alignment size nothing can be violated, and
    // the same offset 63 counts as aligned.
    const Case cases[] = {
        {2048, "1048576", "ATTR_VALUE_ALIGNED_TRUE"},
        {63, "1048576", "ATTR_VALUE_ALIGNED_FALSE"},
        {63, nullptr, "ATTR_VALUE_ALIGNED_TRUE"},
    };
    for (const Case& c : cases) {
        ArrayTree tree;
        set(tree.array, Interface::StorageMod::Array::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE, "512");
        if (c.alignment != nullptr)
            set(tree.array, Interface::StorageMod::Array::ATTR_NAME_ALIGNMENT_SIZE, c.alignment);
        ReadLogicalDriveInfo::Config cfg = ReadLogicalDriveInfo::Config::Raw(1024);
        Payload::typed(cfg).set(C::dwDataOffset, c.offset);
        ReadLogicalDriveInfo().publishSizeInfo(tree.ld(), cfg);
        EXPECT_EQ(c.aligned, tree.drive->getValueFor(LD::ATTR_NAME_ALIGNED)) << c.offset;
    }
}

TEST(LogicalDriveStripes, FullStripeAndTransformationFit) {
    struct Case {
        const char* raid;
        const char* cache;   // nullptr: no transformation cache size
        unsigned char property;
        const char* full;
        const char* fullKiB;
        const char* tooLarge;   // nullptr: absent
    };
    // Stripe 512 blocks, 256 KiB, four data drives.
    const Case cases[] = {
        {LD::ATTR_VALUE_RAID_5, "1024", 0, "1536", "768", "ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_FALSE"},
        {LD::ATTR_VALUE_RAID_5, "767", 0, "1536", "768", LD::ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_TRUE},
        {LD::ATTR_VALUE_RAID_0, "1024", 0, "2048", "1024", "ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_FALSE"},
        {LD::ATTR_VALUE_RAID_5, "1", 0x04, "1536", "768", nullptr},
        {LD::ATTR_VALUE_RAID_5, nullptr, 0, "1536", "768", nullptr},
        // No parity-group count: no multiplier.
        {LD::ATTR_VALUE_RAID_50, "1024", 0, "0", "0", "ATTR_VALUE_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM_FALSE"},
    };
    for (const Case& c : cases) {
        ArrayTree tree;
        set(tree.drive, LD::ATTR_NAME_RAID, c.raid);
        set(tree.drive, LD::ATTR_NAME_STRIPE_SIZE, "512");
        set(tree.drive, LD::ATTR_NAME_STRIPE_SIZE_KB, "256");
        set(tree.drive, LD::ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM, "stale");
        if (c.cache != nullptr)
            set(tree.controller, AC::ATTR_NAME_TRANSFORMATION_CACHE_SIZE_KB, c.cache);
        // The payload supplies only the property byte; RAID level and stripe sizes come from the
        // attributes set above.
        ReadLogicalDriveInfo::Config cfg = ReadLogicalDriveInfo::Config::Raw(1024);
        Payload::typed(cfg).set(C::bVEKScratchPadLogicalDriveProperty, c.property);
        ReadLogicalDriveInfo().publishStripeInfo(tree.ld(), cfg);
        // The full stripe names come from the controller's interface, but the values are published
        // on the logical drive.
        EXPECT_EQ(c.full, tree.drive->getValueFor(AC::ATTR_NAME_STRIPE_SIZE_FULL_VOLUME)) << c.raid;
        EXPECT_EQ(c.fullKiB, tree.drive->getValueFor(AC::ATTR_NAME_STRIPE_SIZE_FULL_VOLUME_KB)) << c.raid;
        // A stale value was planted before the call, so absence here means it was removed and not
        // merely left unwritten.
        EXPECT_EQ(c.tooLarge != nullptr, tree.drive->hasAttribute(LD::ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM)) << c.raid;
        if (c.tooLarge != nullptr) {
            EXPECT_EQ(c.tooLarge, tree.drive->getValueFor(LD::ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM)) << c.raid;
        }
    }
}

} // namespace
