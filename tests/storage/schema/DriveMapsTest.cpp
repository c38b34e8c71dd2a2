#include <gtest/gtest.h>

#include <cstring>

#include "storage/discovery/DriveMapOps.h"
#include "storage/schema/DriveMap.h"
#include "tests/storage/schema/SchemaFakes.h"

namespace {

using TestKinds::Units;
typedef Payload::Layout::_LOGICAL_DRIVE_CONFIG L;
typedef Payload::Layout::_CACHE_CONFIG_STATUS C;

bool allZero(const unsigned char* p, unsigned int n) {
    for (unsigned int i = 0; i < n; ++i)
        if (p[i] != 0)
            return false;
    return true;
}

TEST(DriveMaps, SizesFollowTheControllerLimits) {
    struct Case {
        unsigned short units;
        unsigned int physicalBytes;
        unsigned int logicalBytes;
    } cases[] = {{0, 16, 4}, {32, 16, 4}, {33, 16, 5}, {128, 16, 16}, {129, 17, 17}, {1024, 128, 128}};
    for (const Case& c : cases) {
        Units controller(c.units, c.units);
        EXPECT_EQ(c.physicalBytes, PhysicalDriveMap(controller).byteSize()) << c.units;
        EXPECT_EQ(c.logicalBytes, LogicalDriveMap(controller).byteSize()) << c.units;
    }
}

TEST(DriveMaps, BitsBeyondTheMapAreIgnored) {
    Units controller(32, 128);
    PhysicalDriveMap map(controller);
    for (unsigned int n : {0u, 9u, 127u})
        map.set(n);
    map.set(128);
    map.set(1000);
    EXPECT_EQ(3u, map.count());
    EXPECT_FALSE(map.isSet(128));
    EXPECT_TRUE(map.isSet(9));
    EXPECT_EQ(0x02, map.bytes()[1]);
    map.clear(9);
    map.clear(500);
    EXPECT_EQ(2u, map.count());
    PhysicalDriveMap copy(map);
    copy.set(5);
    EXPECT_FALSE(map.isSet(5));
}

TEST(DriveMaps, FixedFormRoundTripInLogicalDriveConfiguration) {
    Units controller(64, 128);
    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> config;
    Payload::Typed<L> f = Payload::typed(config);
    f.set(L::dwDriveAssignmentMap, 0xFFFFFFFFu);
    const unsigned char big[16] = {0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80};
    f.setBytes(L::pbBigDriveAssignmentMap, big, 16);

    LogicalDriveConfigDataDriveMap data(controller, config);
    EXPECT_EQ(128u, data.size());
    EXPECT_EQ(3u, data.count());
    EXPECT_TRUE(data.isSet(0) && data.isSet(2) && data.isSet(127));

    data.set(64);
    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> out = config;
    data.WriteTo(out);
    Payload::Typed<L> o = Payload::typed(out);
    EXPECT_EQ(0u, o.value(L::dwDriveAssignmentMap));
    EXPECT_EQ(0x01, out.bytes()[98 + 8]);
    EXPECT_EQ(0x05, out.bytes()[98]);
    LogicalDriveConfigDataDriveMap back(controller, out);
    EXPECT_TRUE(back.identical(data));
}

TEST(DriveMaps, ExtendedFormUsesThePositionField) {
    Units controller(64, 200);
    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> config;
    Payload::Typed<L> f = Payload::typed(config);
    f.set(L::wOffsetToExtendedDriveAssignmentMap, 600);
    f.set(L::dwDriveAssignmentMap, 0x1);
    std::memset(config.bytes() + 98, 0xAB, 16);
    config.bytes()[600 + 24] = 0x80; // drive 199

    LogicalDriveConfigDataDriveMap data(controller, config);
    EXPECT_EQ(25u * 8, data.size());
    EXPECT_EQ(1u, data.count());
    EXPECT_TRUE(data.isSet(199));

    data.set(130);
    data.WriteTo(config);
    EXPECT_EQ(0u, f.value(L::dwDriveAssignmentMap));
    EXPECT_TRUE(allZero(config.bytes() + 98, 16));
    EXPECT_EQ(600u, f.value(L::wOffsetToExtendedDriveAssignmentMap));
    EXPECT_EQ(0x04, config.bytes()[600 + 16]);
    EXPECT_EQ(0x80, config.bytes()[600 + 24]);
}

// A map running past the end, and a position field of 0 (an unconfigured
// slot), place no map: nothing is read as drives, and writing overwrites no
// other field (at 0 it would land on the block's signature and head).
TEST(DriveMaps, ExtendedMapAtPositionZeroOrPastTheEndCorruptsNoOtherField) {
    for (unsigned int position : {1010u, 0u}) {
        Units controller(64, 200);
        Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> config;
        std::memset(config.bytes(), 0xFF, config.getSize());
        Payload::Typed<L> f = Payload::typed(config);
        f.set(L::wOffsetToExtendedDriveAssignmentMap, position);
        LogicalDriveConfigDataDriveMap data(controller, config);
        EXPECT_EQ(0u, data.count()) << position;
        data.set(3);
        Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> before = config;
        data.WriteTo(config);
        const unsigned int fixed = L::pbBigDriveAssignmentMap.offset + L::pbBigDriveAssignmentMap.size;
        EXPECT_EQ(0, std::memcmp(before.bytes() + fixed, config.bytes() + fixed, config.getSize() - fixed)) << position;
        EXPECT_EQ(0, std::memcmp(before.bytes(), config.bytes(), L::dwDriveAssignmentMap.offset)) << position;
    }
}

TEST(DriveMaps, ExtendedOnlyMapIsEmptyOnSmallControllers) {
    Units small(32, 128);
    Common::copy_ptr<_IDENTIFY_CONTROLLER> identify;
    std::memset(identify.bytes(), 0xFF, identify.getSize());
    IdentifyControllerZonedInDriveMap zoned(small, identify);
    EXPECT_EQ(0u, zoned.size());
    EXPECT_EQ(0u, zoned.count());
    EXPECT_FALSE(zoned.isSet(0));
    Common::copy_ptr<_IDENTIFY_CONTROLLER> before = identify;
    zoned.WriteTo(identify);
    EXPECT_EQ(0, std::memcmp(before.bytes(), identify.bytes(), identify.getSize()));

    Units large(32, 256);
    Common::copy_ptr<_IDENTIFY_CONTROLLER> id2;
    id2.bytes()[238] = 0x00;
    id2.bytes()[239] = 0x02; // position 512
    id2.bytes()[512 + 31] = 0x80;
    IdentifyControllerZonedInDriveMap zoned2(large, id2);
    EXPECT_EQ(256u, zoned2.size());
    EXPECT_TRUE(zoned2.isSet(255));
}

TEST(DriveMaps, CacheDisabledMapFormFollowsThePayload) {
    Units controller(200, 200);
    Common::copy_ptr<_CACHE_CONFIG_STATUS> status;
    Payload::Typed<C> f = Payload::typed(status);
    f.set(C::dwCacheDisabledMap, 0x80000001u);
    f.set(C::dwFixedStructureLength, 9);
    CacheDisabledLogicalDriveMap fixed(controller, status);
    EXPECT_EQ(32u, fixed.size());
    EXPECT_TRUE(fixed.isSet(0) && fixed.isSet(31));

    f.set(C::dwFixedStructureLength, 10);
    f.set(C::wMaximumLogicalDevicesSupported, 64);
    f.set(C::wOffsetToExtendedCacheDisabledMap, 300);
    status.bytes()[300 + 7] = 0x40; // drive 62
    CacheDisabledLogicalDriveMap extended(controller, status);
    EXPECT_EQ(64u, extended.size());
    EXPECT_EQ(1u, extended.count());
    EXPECT_TRUE(extended.isSet(62));
    extended.WriteTo(status);
    EXPECT_EQ(0u, f.value(C::dwCacheDisabledMap));
    EXPECT_EQ(0x40, status.bytes()[307]);
}

TEST(DriveMaps, TemplateBuiltFromAnArrayMap) {
    Units controller(32, 128);
    PhysicalDriveMap spares(controller);
    spares.set(4);
    spares.set(100);
    LogicalDriveConfigSpareDriveMap bound(spares, controller);
    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> config;
    Payload::typed(config).set(L::dwSpareAssignmentMap, 0xFFFFFFFFu);
    bound.WriteTo(config);
    EXPECT_EQ(0u, Payload::typed(config).value(L::dwSpareAssignmentMap));
    EXPECT_EQ(0x10, config.bytes()[114]);
    EXPECT_EQ(0x10, config.bytes()[114 + 12]);
}

// The map walks skip bytes with no bit set: bits at both ends of a byte,
// bytes between set ones, and bits past the shorter map must still come
// out as a walk bit by bit gives them.
TEST(DriveMaps, WalksOverTheShorterMapAgreeWithBitByBit) {
    Units small(32, 128), large(32, 1024);
    PhysicalDriveMap a(large), b(small), added(large), removed(large);
    for (unsigned int n : {0u, 7u, 8u, 15u, 64u, 127u, 130u, 1023u})
        a.set(n);
    for (unsigned int n : {7u, 9u, 15u, 16u, 100u, 127u})
        b.set(n);
    for (unsigned int n : {1u, 7u, 127u, 129u, 1023u}) {
        added.set(n);
        removed.set(n);
    }
    Discovery::addDrives(added, b);
    Discovery::removeDrives(removed, b);
    unsigned int common = 0;
    for (unsigned int n = 0; n < 1024; ++n) {
        const bool inB = n < 128 && b.isSet(n);
        const bool before = n == 1 || n == 7 || n == 127 || n == 129 || n == 1023;
        EXPECT_EQ(before || inB, added.isSet(n)) << n;
        EXPECT_EQ(before && !inB, removed.isSet(n)) << n;
        common += inB && a.isSet(n) ? 1 : 0;
    }
    EXPECT_EQ(common, Discovery::commonDrives(a, b));
    EXPECT_EQ(3u, common);   // 7, 15 and 127
}

} // namespace
