/*
 * Checks the arithmetic behind logical drive layouts: which drive counts suit a RAID level, how
 * many drives a stripe spans, how large a volume may grow and what the drive parameter table
 * holds. The first tests call static functions of LogicalDrive with plain numbers and need no
 * devices. The later ones build a small tree of root, controller, array and logical drive, because
 * the functions they call take open arguments from the drive or limits from the controller.
 * Attributes handed to that tree before a call change its answer.
 */
#include <gtest/gtest.h>

#include "storage/schema/Array.h"
#include "storage/schema/ArrayController.h"
#include "storage/schema/LogicalDrive.h"
#include "storage/schema/ModRoot.h"
#include "tests/storage/schema/SchemaFakes.h"

namespace {

using Schema::DevicePtr;
using Schema::LogicalDrive;
namespace LD = Interface::StorageMod::LogicalDrive;

TEST(LogicalDriveGeometry, DriveCountsPerRaidLevel) {
    // A marker that no row computes as a count. Where a row expects KEEP, the function refused
    // without writing d, so d still holds what the caller put there. Other refusals do write it:
    // five drives at RAID 10 are invalid yet leave 2.
    const unsigned short KEEP = 777;
    struct Case {
        const char* raid;
        unsigned short n, g;
        bool valid;
        // Expected data drive count. RAID 50 with six drives in two groups gives 6 - 2 = 4, and
        // RAID 61 with eight gives 8 / 2 - 2 = 2. RAID 6 with one drive gives 1 - 2, which wraps
        // to 65535 in an unsigned short.
        unsigned short d;
    } cases[] = {
        {LD::ATTR_VALUE_RAID_0, 1, 0, true, 1},      {LD::ATTR_VALUE_RAID_0, 0, 0, false, 0},
        {LD::ATTR_VALUE_RAID_1, 2, 0, true, 1},      {LD::ATTR_VALUE_RAID_1, 4, 0, false, 2},
        {LD::ATTR_VALUE_RAID_10, 4, 0, true, 2},     {LD::ATTR_VALUE_RAID_10, 5, 0, false, 2},
        {LD::ATTR_VALUE_RAID_1ZUR, 3, 0, true, 1},   {LD::ATTR_VALUE_RAID_10ZUR, 6, 0, true, 2},
        {LD::ATTR_VALUE_RAID_10ZUR, 9, 0, true, 3},  {LD::ATTR_VALUE_RAID_10ZUR, 8, 0, false, 2},
        {LD::ATTR_VALUE_RAID_4, 3, 0, true, 2},      {LD::ATTR_VALUE_RAID_5, 3, 0, true, 2},
        {LD::ATTR_VALUE_RAID_5, 2, 0, false, 1},     {LD::ATTR_VALUE_RAID_6, 4, 0, true, 2},
        {LD::ATTR_VALUE_RAID_6, 1, 0, false, 65535}, {LD::ATTR_VALUE_RAID_51, 6, 0, true, 2},
        {LD::ATTR_VALUE_RAID_61, 8, 0, true, 2},     {LD::ATTR_VALUE_RAID_61, 7, 0, false, 1},
        {LD::ATTR_VALUE_RAID_50, 6, 2, true, 4},     {LD::ATTR_VALUE_RAID_50, 6, 3, false, KEEP},
        {LD::ATTR_VALUE_RAID_50, 7, 2, false, KEEP}, {LD::ATTR_VALUE_RAID_60, 8, 2, true, 4},
        {LD::ATTR_VALUE_RAID_60, 8, 1, false, KEEP}, {LD::ATTR_VALUE_RAID_1E, 4, 0, false, KEEP},
        {"RAID_UNKNOWN", 4, 0, false, KEEP},
    };
    for (const Case& c : cases) {
        unsigned short d = KEEP;
        EXPECT_EQ(c.valid, LogicalDrive::isDriveCountValidFor(c.raid, c.n, c.g, d)) << c.raid << " " << c.n;
        EXPECT_EQ(c.d, d) << c.raid << " " << c.n << "/" << c.g;
    }
    // RAID 1E leaves d unwritten above, and the multiplier for it is 0.
    EXPECT_EQ(0u, LogicalDrive::CalcTransformationStripeMultiplier(4, LD::ATTR_VALUE_RAID_1E, 0));
}

TEST(LogicalDriveGeometry, StripeMultipliers) {
    struct Case {
        const char* raid;
        unsigned short n, g;
        // Stripe width with parity included. RAID 50 with six drives in two groups gives 6 / 2 =
        // 3, and with zero groups the answer is 0 instead of a division by zero.
        unsigned long long full;
        // Width without parity, signed because the subtraction is not clamped: RAID 5 with no
        // drives gives 0 - 1 = -1. At RAID 5 the group count changes only the full width, so six
        // drives in two groups give 3 and 6 - 1 = 5.
        long long user;
    } cases[] = {
        {LD::ATTR_VALUE_RAID_5, 5, 0, 5, 4},   {LD::ATTR_VALUE_RAID_5, 6, 2, 3, 5},  {LD::ATTR_VALUE_RAID_50, 6, 0, 0, 0},
        {LD::ATTR_VALUE_RAID_50, 6, 2, 3, 2},  {LD::ATTR_VALUE_RAID_60, 8, 2, 4, 2}, {LD::ATTR_VALUE_RAID_10, 4, 0, 2, 2},
        {LD::ATTR_VALUE_RAID_1ZUR, 3, 0, 1, 1}, {LD::ATTR_VALUE_RAID_4, 5, 0, 5, 0}, {LD::ATTR_VALUE_RAID_6, 4, 0, 4, 2},
        {LD::ATTR_VALUE_RAID_0, 3, 0, 3, 3},   {LD::ATTR_VALUE_RAID_5, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.full, LogicalDrive::CalcFullStripeMultiplier(c.n, c.raid, c.g)) << c.raid << " " << c.n;
        EXPECT_EQ(c.user, LogicalDrive::CalcUserFullStripeMultiplier(c.n, c.raid, c.g)) << c.raid << " " << c.n;
    }
}

unsigned long long maxUser(bool over2TiB, bool bootMode, unsigned long long free, unsigned char sectors,
                           unsigned short strip, unsigned short n, unsigned short d, bool enforced = false) {
    // Starts at a value no case expects, so a call that left the result unwritten could not pass
    // for a computed 0.
    unsigned long long result = 12345;
    LogicalDrive::MaxUserSize(over2TiB, bootMode, false, free, sectors, strip, n, d, result, 512, enforced);
    return result;
}

TEST(LogicalDriveGeometry, MaxUserSize) {
    // 1000 blocks over 3 drives give q = 333 and r = 333 % 128 = 77, so (333 - 77) * 2 + 77 = 589.
    // That is less than one unit of 255 * 32 = 8160, and rounding down leaves 0.
    EXPECT_EQ(0u, maxUser(true, true, 1000, 32, 128, 3, 2));
    EXPECT_EQ(0u, maxUser(true, true, 1000, 32, 128, 0, 2));
    EXPECT_EQ(0u, maxUser(true, true, 1000, 32, 0, 3, 2));
    // With 16 sectors the 589 is not rounded.
    EXPECT_EQ(589u, maxUser(true, true, 1000, 16, 128, 3, 2));
    // (q - r) * d + r, then a multiple of 255 * 63.
    const unsigned long long big = 10000000000ull * 4;
    // Comes back unchanged although it is no multiple of 255 * 63 = 16065.
    EXPECT_EQ(big, maxUser(true, true, big, 63, 128, 1, 1));
    // Without over2TiB the size is held to 2^32 - 1, the largest 32-bit block count.
    EXPECT_EQ(4294967295ull, maxUser(false, true, big, 16, 128, 1, 1));
    // The tighter limit is 65535 * 255 * 63 = 1052819775. It holds when bootMode is false, and
    // also when it is true but enforced is set. With 32 sectors it becomes 65535 * 255 * 32 =
    // 534765600.
    EXPECT_EQ(1052819775ull, maxUser(false, false, big, 63, 128, 1, 1));
    EXPECT_EQ(1052819775ull, maxUser(false, true, big, 63, 128, 1, 1, true));
    EXPECT_EQ(534765600ull, maxUser(false, true, big, 32, 128, 1, 1, true));
    EXPECT_EQ(4294967295ull, maxUser(false, true, big, 32, 128, 1, 1, false));
    EXPECT_EQ(16065u * 10, maxUser(false, false, 16065 * 10 + 100, 63, 1, 1, 1));
}

TEST(LogicalDriveGeometry, DriveParameterTable) {
    _DRIVE_PARAM_TABLE table;
    // The filler shows which bytes the call leaves alone: 3 and 4 still read 0x11 afterwards. The
    // multi-byte numbers are little-endian, so 1024 appears as 0x00, 0x04.
    std::memset(table.bytes, 0x11, sizeof(table.bytes));
    LogicalDrive::SetDriveParameterTable(table, 255, 32, 1024);
    const unsigned char* b = table.bytes;
    EXPECT_EQ(0x00, b[0]);
    EXPECT_EQ(0x04, b[1]);
    EXPECT_EQ(0xFF, b[2]);
    EXPECT_EQ(0x11, b[3]);
    EXPECT_EQ(0x11, b[4]);
    EXPECT_EQ(0xFF, b[5]);
    EXPECT_EQ(0xFF, b[6]);
    EXPECT_EQ(8, b[8]);
    EXPECT_EQ(0x00, b[12]);
    EXPECT_EQ(0x04, b[13]);
    EXPECT_EQ(32, b[14]);
    // All bytes have to add up to a multiple of 256, the untouched filler included, so the
    // balancing byte must be worked out after the others are set.
    unsigned int sum = 0;
    for (unsigned char c : table.bytes)
        sum += c;
    EXPECT_EQ(0u, sum % 256);
    // Reuses the filled table: byte 8 goes from 8 back to 0, so it is assigned and not merged with
    // its old value.
    LogicalDrive::SetDriveParameterTable(table, 8, 32, 1024);
    EXPECT_EQ(0, table.bytes[8]);
}

// Builds the tree from the root down, each device received by its parent. The array has data
// drives 0 to 3, no spares and logical drive 0, so a drive count taken from the tree is 4.
class GeometryTree : public ::testing::Test {
protected:
    void SetUp() override {
        root = Schema::ModRoot::Create();
        controller = DevicePtr(new Schema::ArrayController("h", false, 32, 128, "X"));
        root->receive(controller);
        TestKinds::Units units(32, 128);
        PhysicalDriveMap data(units);
        for (unsigned int i = 0; i < 4; ++i)
            data.set(i);
        PhysicalDriveMap none(units);
        LogicalDriveMap lds(units);
        lds.set(0);
        array = DevicePtr(new Schema::Array(0, lds, data, none, none, none, none, Schema::Array::LogicalDriveDetailsList(),
                                            Schema::Array::SPARE_TYPE_DEDICATED, false));
        controller->receive(array);
        drive = DevicePtr(new LogicalDrive(0, "h"));
        array->receive(drive);
    }
    LogicalDrive& ld() { return *dynamic_cast<LogicalDrive*>(drive.get()); }
    void set(DevicePtr d, const char* name, const Core::AttributeValue& value) { d->Receive(Core::Attribute(name, value)); }

    DevicePtr root, controller, array, drive;
};

TEST_F(GeometryTree, GetMultipliersFillOpenArgumentsFromTheDrive) {
    set(drive, LD::ATTR_NAME_RAID, std::string(LD::ATTR_VALUE_RAID_5));
    // A count of 0 and a group count of 65535 mark open arguments. Four data drives at RAID 5 then
    // give 4 - 1 = 3 here and a full width of 4.
    EXPECT_EQ(3u, ld().GetTransformationStripeMultiplier(0, "", 65535));
    EXPECT_EQ(4u, ld().GetFullStripeMultiplier(0, "", 65535));
    EXPECT_EQ(1u, ld().GetTransformationStripeMultiplier(2, LD::ATTR_VALUE_RAID_1, 65535));
    set(drive, LD::ATTR_NAME_PARITY_GROUP_COUNT, std::string("2"));
    // Only the group count is open, and the drive supplies 2: 6 / 2 - 1 = 2.
    EXPECT_EQ(2, ld().GetUserFullStripeMultiplier(6, LD::ATTR_VALUE_RAID_50, 65535));
}

TEST_F(GeometryTree, StripeAlignmentAndTransformationMemory) {
    EXPECT_EQ(512, LogicalDrive::maxStripeAlignment(drive, 0));
    set(controller, Interface::StorageMod::ArrayController::ATTR_NAME_RAID_45_STRIPE_SIZE, (unsigned short)256);
    set(controller, Interface::StorageMod::ArrayController::ATTR_NAME_RAID_6_STRIPE_SIZE, std::string("4096"));
    // The RAID 6 size arrives as text and is not counted, else 4096 would win. The 512 seen before
    // is a fallback and not a lower bound, since 256 is now the answer.
    EXPECT_EQ(256, LogicalDrive::maxStripeAlignment(drive, 0));
    set(controller, Interface::StorageMod::ArrayController::ATTR_NAME_RAID_6_STRIPE_SIZE, (unsigned short)1024);
    EXPECT_EQ(1024, LogicalDrive::maxStripeAlignment(drive, 0));

    // Present geometry: RAID 0 over 4 drives at 64 KiB; target multiplier 3 at 256 KiB.
    set(drive, LD::ATTR_NAME_RAID, std::string(LD::ATTR_VALUE_RAID_0));
    set(drive, LD::ATTR_NAME_STRIPE_SIZE_KB, std::string("64"));
    Schema::ArrayController& ac = *dynamic_cast<Schema::ArrayController*>(controller.get());
    ac.setTransformationMemorySize(767);
    // The need is 3 * 256 = 768, so 767 is one short and exactly 768 is enough.
    EXPECT_FALSE(ld().EnoughMemoryToTransform(3, LD::ATTR_VALUE_RAID_0, 0, 256));
    ac.setTransformationMemorySize(768);
    EXPECT_TRUE(ld().EnoughMemoryToTransform(3, LD::ATTR_VALUE_RAID_0, 0, 256));
    // No change of stripe size: current times the target multiplier.
    EXPECT_TRUE(ld().EnoughMemoryToTransform(3, LD::ATTR_VALUE_RAID_0, 0, 64));
    // Even a single present strip of 64 KiB times 13 is 832, more than the 768 available.
    EXPECT_FALSE(ld().EnoughMemoryToTransform(13, LD::ATTR_VALUE_RAID_0, 0, 0));
}

} // namespace
